// The owner-draw list and tree control's state apart from its window: columns,
// items and their strings, the virtual-mode cache, row states and selection,
// the tree and its display rows, layout and scrolling numbers, hit testing,
// searching and sorting. The window (CODListCtrl) sits on it through three
// seams: the header it shows, the parent it tells, the measurer of texts.
// Portable: no window code.
#pragma once

#include "afx/geometry.h"
#include "afx/types.h"
#include "odctrl/od_item_string.h"
#include "odctrl/od_scrollbar_model.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

// ---- style word -----------------------------------------------------------------
enum ODListStyle : DWORD {
  ODLS_SINGLESEL = 0x0001,
  ODLS_SHOWSELALWAYS = 0x0002,
  ODLS_KEEPCELLCOLORS = 0x0004,
  ODLS_STRIPES = 0x0008,
  ODLS_HGRID = 0x0010,
  ODLS_VGRID = 0x0020,
  ODLS_NOHEADER = 0x0040,
  ODLS_NOSORT = 0x0080,
  ODLS_DRAGREMOVE = 0x0100,
  ODLS_TOPROW = 0x0200,
  ODLS_OWNERDRAWCELLS = 0x0400,
  ODLS_VIRTUAL = 0x0800,
  ODLS_CELLFOCUS = 0x1000,
  ODLS_TITLETIPS = 0x2000,
  ODLS_TREE = 0x4000,
  ODLS_TREELINES = 0x8000,
};

// ---- item info mask -------------------------------------------------------------
enum ODListMask : UINT {
  ODLIF_TEXT = 0x001,
  ODLIF_COLOR = 0x002,
  ODLIF_IMAGE = 0x004,
  ODLIF_CHECK = 0x008,
  ODLIF_BKCOLOR = 0x010,
  ODLIF_EXTRA = 0x020,
  ODLIF_STATE = 0x040,
  ODLIF_DATA = 0x080,
  ODLIF_INDENT = 0x100,
  ODLIF_OVERLAY = 0x200,
};

enum ODListItemState : UINT {
  ODLIS_FOCUSED = 0x01,
  ODLIS_SELECTED = 0x02,
  ODLIS_BOLD = 0x04,
  ODLIS_READONLY = 0x08,
  ODLIS_OWNERDRAW = 0x10,
  ODLIS_COLLAPSED = 0x20,
  ODLIS_EXPANDED = 0x40,
  ODLIS_HILITE1 = 0x80,
  ODLIS_HILITE2 = 0x100,
};
// Bits SetItem never changes.
constexpr UINT kODListOwnStates = ODLIS_FOCUSED | ODLIS_SELECTED | ODLIS_COLLAPSED | ODLIS_EXPANDED;

// ---- notification codes (bit n of the mask enables -(2048 + n)) -------------------
enum ODListNotifyCode : int {
  ODLN_DRAWEXTRA = -2048,
  ODLN_CLICK = -2049,
  ODLN_DBLCLK = -2050,
  ODLN_STATECHANGING = -2051,
  ODLN_STATECHANGED = -2052,
  ODLN_COLUMNCLICK = -2053,
  ODLN_COLUMNCHANGED = -2054,
  ODLN_DELETEITEM = -2055,
  ODLN_GETITEM = -2056,
  ODLN_BEGINEDIT = -2057,
  ODLN_ENDEDIT = -2058,
  ODLN_KEYDOWN = -2059,
  ODLN_DIVIDERDBLCLK = -2060,
  ODLN_RCLICK = -2061,
  ODLN_BROWSE = -2062,
  ODLN_DRAWCELL = -2063,
  ODLN_EXPANDING = -2064,
  ODLN_EXPANDED = -2065,
  ODLN_HEADERRCLICK = -2066,
  ODLN_KILLFOCUS = -2067,
};
inline int ODListNotifyBit(int nCode) { return -(nCode + 2048); }

// ---- hit flags ------------------------------------------------------------------
enum ODListHitFlag : UINT {
  ODLHT_NOWHERE = 0x001,
  ODLHT_IMAGE = 0x002,
  ODLHT_CHECK = 0x004,
  ODLHT_LABEL = 0x008,
  ODLHT_EXTRA = 0x010,
  ODLHT_EXPAND = 0x020,
  ODLHT_TOPROW = 0x040,
  ODLHT_ABOVE = 0x100,
  ODLHT_BELOW = 0x200,
  ODLHT_TORIGHT = 0x400,
  ODLHT_TOLEFT = 0x800,
};

enum ODListFindFlag : UINT {
  ODLFI_TEXT = 0x001,
  ODLFI_PARTIAL = 0x002,
  ODLFI_IMAGE = 0x004,
  ODLFI_CHECK = 0x008,
  ODLFI_DATA = 0x010,
  ODLFI_WRAP = 0x100,
  ODLFI_BACKWARDS = 0x200,
};

// Column formats.
enum ODListColumnFormat : UINT {
  ODLCF_ALIGNMASK = 0x3,
  ODLCF_FIXEDWIDTH = 0x40000,
  ODLCF_KEEPIMAGESPACE = 0x1000000,
  ODLCF_KEEPCHECKSPACE = 0x2000000,
  ODLCF_NOFOCUS = 0x4000000,
};

enum class ODExpandAction : int { kCollapse = 0, kExpand = 1, kToggle = 2 };
enum class ODNodeRelation : int {
  kRoot = 0,
  kNext = 1,
  kPrevious = 2,
  kParent = 3,
  kChild = 4,
  kFocus = 5,
};
enum class ODScrollBarId : int { kHorizontal = 0, kVertical = 1 };
// The thumb's release among the scroll codes (the skinned bar's own codes
// leave it out).
constexpr int kODScrollThumbPosition = 4;

// Special display rows and item indices.
constexpr int kODNoRow = -2;
constexpr int kODTopRow = -1;
constexpr int kODCacheSize = 128;
constexpr int kODTextBuffer = 256;

// Insert positions of the tree.
struct ODListTreeNode;
inline ODListTreeNode* const kODTreeRoot =
    reinterpret_cast<ODListTreeNode*>(static_cast<uintptr_t>(0xFFFF0000u));
constexpr uintptr_t kODInsertFirst = 0xFFFF0001u;
constexpr uintptr_t kODInsertLast = 0xFFFF0002u;
constexpr uintptr_t kODInsertSort = 0xFFFF0003u;

struct ODListTreeNode {
  ODListTreeNode* pParent = nullptr;
  ODListTreeNode* pFirstChild = nullptr;
  ODListTreeNode* pNextSibling = nullptr;
  int nItem = -1;
  int nSpanColumn = -1;  // >= 0: the row is one cell of this column
  BOOL bExpanded = TRUE;
  int nDepth = 0;
};

struct ODListItem {
  std::string strCells;
  int nBkColor = -1;
  int nExtraHeight = 0;
  int nIndent = -1;
  UINT nState = 0;
  DWORD dwData = 0;
  ODListTreeNode* pNode = nullptr;
};

// The exchange record of GetItem, SetItem and the virtual-mode request.
struct ODListItemInfo {
  UINT mask = 0;
  int iItem = 0;
  int iSubItem = 0;
  char* pszText = nullptr;
  int cchTextMax = 0;
  int nColor = -1;
  int nImage = -1;
  int nCheck = -1;
  int nBkColor = -1;
  int nExtraHeight = 0;
  int nIndent = -1;
  UINT nState = 0;
  DWORD dwData = 0;
  int nOverlay = -1;
};

struct ODListColumn {
  UINT nFormat = 0;
  int nWidth = 0;
  int nMinWidth = 0;
  int nMaxWidth = 0;  // 0: none
  std::string strTitle;
};

struct ODListCacheEntry {
  int nItem = kODNoRow;  // -2: free
  ODListItem record;
};

// What the parent is told: explicit values, or a hit test's.
struct ODListNotify {
  int nCode = 0;
  UINT nValue = 0;  // mouse key flags in the handlers' notices
  CPoint pt;
  UINT nHitFlags = 0;
  ODListTreeNode* pNode = nullptr;
  int nItem = -1;
  int nSubItem = -1;
  DWORD dwValueA = 0;
  DWORD dwValueB = 0;
};

struct ODListHitTest {
  CPoint pt;
  UINT nFlags = 0;
  ODListTreeNode* pNode = nullptr;
  int nItem = kODNoRow;
  int nColumn = -1;
  int nRow = kODNoRow;
  int nPosition = -1;
  CRect rect;
};

struct ODListFindInfo {
  UINT nFlags = 0;
  const char* pszText = nullptr;
  int nImage = -1;
  int nCheck = -1;
  DWORD dwData = 0;
};

// One bar's numbers as the window should show them.
struct ODListScrollInfo {
  int nMin = 0;
  int nMax = 0;
  int nPage = 0;
  int nPos = 0;
  bool Shown() const { return nMax > nMin; }
};

// ---- seams ------------------------------------------------------------------------

// The column header as the list sees it: items whose data value is a column index.
class IODListHeader {
 public:
  virtual ~IODListHeader() = default;
  virtual int GetItemCount() const = 0;
  virtual bool GetOrderArray(std::vector<int>* pOrder) const = 0;
  virtual int GetItemData(int nItem) const = 0;
  // Header client coordinates (the header sits at the item area's left - scroll).
  virtual bool GetItemRect(int nItem, CRect* pRect) const = 0;
  virtual int InsertItem(int nIndex, int nWidth, int nData) = 0;  // -1 on failure
  // The title a shown column carries; headers without text ignore it.
  virtual void SetItemTitle(int /*nItem*/, const char* /*pszTitle*/) {}
  virtual bool DeleteItem(int nItem) = 0;
  virtual bool SetItemWidth(int nItem, int nWidth) = 0;
  virtual int GetItemWidth(int nItem) const = 0;
  virtual int GetHeight() const = 0;
  virtual void SetSortIndicator(int nItem, bool bAscending) = 0;
  virtual int GetSortIndicator() const = 0;
  virtual bool IsSortAscending() const = 0;
};

// The parent window: answers notifications (SendMessage's result).
class IODListParent {
 public:
  virtual ~IODListParent() = default;
  virtual intptr_t OnListNotify(const ODListNotify& n) = 0;
  // -2056: info.pszText points at a 256-byte buffer when a sub-item is asked.
  virtual intptr_t OnListRequestItem(ODListItemInfo* pInfo) = 0;
};

class IODListMeasurer {
 public:
  virtual ~IODListMeasurer() = default;
  virtual int TextWidth(const std::string& text, bool bBold) = 0;
};

// ---- the model --------------------------------------------------------------------
class ODListModel {
 public:
  ODListModel();
  virtual ~ODListModel();
  ODListModel(const ODListModel&) = delete;
  ODListModel& operator=(const ODListModel&) = delete;

  // Attributes
  void SetHeader(IODListHeader* pHeader) { m_pHeader = pHeader; }
  void SetParent(IODListParent* pParent) { m_pParent = pParent; }
  void SetMeasurer(IODListMeasurer* pMeasurer) { m_pMeasurer = pMeasurer; }
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  DWORD GetStyle() const { return m_dwStyle; }
  bool IsVirtual() const { return (m_dwStyle & ODLS_VIRTUAL) != 0; }
  bool IsTree() const { return (m_dwStyle & (ODLS_TREE | ODLS_TREELINES)) != 0; }
  void SetRowHeight(int nHeight) { m_nRowHeight = nHeight; }
  int GetRowHeight() const { return m_nRowHeight; }
  void SetMargin(int nMargin) { m_nMargin = nMargin; }
  int GetMargin() const { return m_nMargin; }
  void SetImageSize(int cx, int cy) { m_nImageWidth = cx, m_nImageHeight = cy; }
  void SetCheckSize(int cx, int cy) { m_nCheckWidth = cx, m_nCheckHeight = cy; }
  int GetCheckWidth() const { return m_nCheckWidth; }
  int GetImageWidth() const { return m_nImageWidth; }
  int GetImageHeight() const { return m_nImageHeight; }
  int GetCheckHeight() const { return m_nCheckHeight; }
  void SetNotifyMask(DWORD dwMask) { m_dwNotifyMask = dwMask; }
  DWORD GetNotifyMask() const { return m_dwNotifyMask; }
  bool IsNotifyOn(int nCode) const {
    const int nBit = ODListNotifyBit(nCode);
    return nBit >= 0 && nBit < 32 && (m_dwNotifyMask & (1u << nBit)) != 0;
  }
  bool HasExtraHeights() const { return m_bExtraHeights != 0; }
  void SetRedraw(bool bRedraw) { m_bRedraw = bRedraw; }
  bool IsRedrawOn() const { return m_bRedraw != 0; }
  void SetCacheEnabled(bool bOn) { m_bCache = bOn; }
  void SetVirtualCount(int nRows);

  // Columns
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  const ODListColumn* GetColumn(int nColumn) const;
  // Appends a column record (a blank field in every item) and shows it at the end.
  int AddColumn(const char* pszTitle, int nWidth, UINT nFormat = 0, int nMinWidth = 0,
                int nMaxWidth = 0);
  bool ShowColumn(int nColumn, int nPosition);
  BOOL RemoveColumn(int nColumn);
  BOOL SetColumnWidth(int nColumn, int nWidth);
  // The header changed a shown column's alignment (format bits 0-1).
  void SetColumnAlignment(int nColumn, UINT nAlign);
  // The header changed a shown column's width itself (a divider drag).
  void ColumnWidthChanged(int nColumn, int nWidth);
  int ColumnIndexAt(int nPosition);
  int GetColumnDisplayIndex(int nColumn);
  bool IsColumnShown(int nColumn) { return GetColumnDisplayIndex(nColumn) >= 0; }
  int GetShownColumnCount();
  int GetTotalWidth() const { return m_nTotalWidth; }
  void UpdateColumnOrder();
  void MarkColumnOrderStale() { m_bOrderStale = TRUE; }
  const std::vector<int>& GetColumnOrder();

  // Items
  int GetItemCount() const;
  int GetRowCount() const { return m_nRowCount; }
  // Appends an item with blank fields and its row (plain mode); returns its index.
  int InsertItem(const char* pszText, DWORD dwData = 0);
  // Tree mode: an item with blank fields hung under pParent (null or kODTreeRoot:
  // top level) at an insert position; returns its node.
  ODListTreeNode* InsertTreeItem(const char* pszText, ODListTreeNode* pParent,
                                 uintptr_t nInsertAfter = kODInsertLast, int nSpanColumn = -1);
  BOOL GetItem(ODListItemInfo* pInfo);
  BOOL SetItem(const ODListItemInfo* pInfo, bool bUpdateScroll = false);
  int GetItemText(int nItem, int nSubItem, char* pszBuf, int nSize);
  std::string GetItemText(int nItem, int nSubItem);
  BOOL SetItemText(int nItem, int nSubItem, const char* pszText);
  virtual std::string GetRowText(int nItem, char chSeparator);
  int GetItemAtRow(int nRow) const;
  int DisplayToItemIndex(int nRow) const { return GetItemAtRow(nRow); }
  int ItemToDisplayIndex(int nItem);
  int GetRowRecord(int nRow, ODListItem* pOut);

  // Records and the virtual-mode cache (a derived list may replace each)
  virtual ODListItem* GetItemRecord(int nItem, int nSubItem, UINT nMask);
  virtual void SetItemRecord(int nItem, const ODListItem& record);
  virtual ODListItem* CacheLookup(int nItem);
  virtual ODListItem* CacheClaim(int nItem);
  virtual void CacheInvalidate(int nItem);
  void InvalidateCacheEntry(int nItem);
  virtual BOOL RequestItemData(ODListItem* pRecord, int nItem, int nSubItem, UINT nMask);

  // Notifications: every one goes through SendNotify (a derived list may replace it)
  virtual intptr_t SendNotify(const ODListNotify& n);
  intptr_t NotifyItem(int nCode, int nItem, int nSubItem, DWORD dwA, DWORD dwB);
  intptr_t NotifyHit(int nCode, UINT nValue, const ODListHitTest& hit);

  // Rows, focus and selection
  void SetRowState(int nRow, UINT nValue, UINT nMask);
  UINT GetRowState(int nRow);
  int GetFocusCell(int* pColumn) const;
  BOOL SetFocusCell(int nRow, int nPosition);
  // Cell navigation: the focus column moves to the previous (or next) shown
  // column that takes the focus; left of the first one is the whole row (-1),
  // past the last one it stays. Returns the new focus column.
  int MoveFocusColumn(bool bLeft);
  virtual BOOL SelectRange(int nFocus, int nAnchor, bool bSelect, bool bKeepOthers, bool bToggle,
                           bool bNotify);
  void ClearSelection();
  void SetItemState(int nItem, UINT nValue, UINT nMask);
  // The state bits of the item's row (0 when it is not shown).
  UINT GetItemState(int nItem);
  const std::vector<int>& GetSelectedItems() const { return m_selected; }
  int GetAnchorRow() const { return m_nAnchorRow; }
  void SetAnchorRow(int nRow) { m_nAnchorRow = nRow; }

  // Tree
  ODListTreeNode* GetItemNode(int nItem);
  int GetNodeItem(const ODListTreeNode* pNode) const { return pNode ? pNode->nItem : -1; }
  bool NodeHasChildren(const ODListTreeNode* pNode) const { return pNode && pNode->pFirstChild; }
  ODListTreeNode* GetRelatedNode(ODListTreeNode* pNode, ODNodeRelation relation);
  ODListTreeNode* GetVisibleAncestor(ODListTreeNode* pNode);
  ODListTreeNode* GetRoot() { return &m_root; }
  ODListTreeNode* TakeFocusNode();
  void SetFocusNode(ODListTreeNode* pNode);
  void DeselectDescendants(ODListTreeNode* pNode);
  BOOL ExpandNode(ODListTreeNode* pNode, ODExpandAction action);
  void RebuildTreeRows();
  void InsertNodeAt(int nColumn, ODListTreeNode* pParent, uintptr_t nPosition,
                    ODListTreeNode* pNode, bool bAscending);

  // Deleting
  BOOL DeleteAllItems();
  BOOL DeleteItemAt(int nItem);
  void DeleteNode(ODListTreeNode* pNode, bool bChildrenOnly);

  // Layout and scrolling
  void RecalcLayout(int nWidth, int nHeight);
  const CRect& GetItemArea() const { return m_rcItems; }
  const CRect& GetHeaderRect() const { return m_rcHeader; }
  const CRect& GetTopRowRect() const { return m_rcTopRow; }
  int GetScrollPos(ODScrollBarId bar) const;
  // The bar's position alone (range and page stay), drawn again when asked.
  void SetScrollPosOnly(ODScrollBarId bar, int nPos, bool bRedraw = true);
  void ScrollTo(ODScrollBarId bar, int nPos);
  const ODListScrollInfo& GetScrollInfo(ODScrollBarId bar) const {
    return m_scroll[static_cast<int>(bar)];
  }
  int RowHeightOf(int nRow);
  int CountVisibleRows(bool bFully, int* pFirst, int* pLast, bool bBackwards);
  // The first row of a full page whose last row is the last fully visible one
  // from nFirst: at the end of the rows the page moves up until it is full.
  int FullPageTop(int nFirst);
  // Where a scroll code moves: the first row (vertical; nTrack is the bar's
  // track position) or the pixel position before the scroll holds it to the
  // last page (horizontal; nPos the message's). False for codes that move nothing.
  bool VScrollTarget(int nCode, int nTrack, int* pTarget);
  bool HScrollTarget(int nCode, int nPos, int* pTarget);
  BOOL EnsureVisible(int nItem, bool bFully);
  void EnsureColumnVisible(int nPosition);
  // The row's rectangle in client coordinates (full column width); false when not shown.
  bool GetRowRect(int nRow, CRect* pRect);
  // Rectangles of rows in view: the row (position below 0, kind 0) or a
  // cell's part by kind (0 cell, 1 image, 2 check box, 3 label, 4 label to the
  // row's end); GetSubItemRect takes an item and a column index.
  BOOL GetItemRect(int nRow, int nPosition, CRect* pRect, int nKind);
  BOOL GetSubItemRect(int nItem, int nColumn, CRect* pRect, int nKind);
  // Rectangles counted from row 0 (rows out of view allowed): the whole row
  // (position below 0, type 0), a column's cell, or with type 4 from that
  // column to the full width. Cell types: 0 cell, 1 image, 2 check box, 3 and 4 label.
  BOOL GetRowRectAbsolute(int nRow, int nPosition, CRect* pRect, int nType);
  BOOL GetCellRectAbsolute(int nItem, int nColumn, CRect* pRect, int nType);

  // Hit testing, searching, sorting
  int HitTest(ODListHitTest* pHit);
  int FindItem(const ODListFindInfo* pFind, int nColumn, int nStart);
  BOOL SortItems(int nColumn, bool bAscending);
  virtual void SortRange(int nColumn, int nLow, int nHigh, bool bAscending);
  virtual void SortChildren(int nColumn, ODListTreeNode* pNode, bool bAscending, bool bAllLevels);
  virtual int CompareItems(int nItem1, int nSub1, int nItem2, int nSub2);
  // The width the cell needs in pRect (from 0, one row high): margins, image
  // and check box (unless bLabelOnly) and its text; column -1 gives the default.
  BOOL GetCellFitWidth(int nItem, int nColumn, CRect* pRect, bool bLabelOnly);

  // Seams for the window: repaint requests; the model only says what changed.
  virtual void OnInvalidateRows(int /*nRow1*/, int /*nRow2*/) {}
  virtual void OnInvalidateAll() {}
  virtual void OnScrollChanged(ODScrollBarId /*bar*/, bool /*bRedraw*/) {}
  virtual BOOL OnUpdateWindow() { return TRUE; }
  // The column order was read from the header again.
  virtual void OnColumnOrderRead() {}

 protected:
  void InvalidateRow(int nRow) { OnInvalidateRows(nRow, nRow); }
  void ClearFocusBit();
  void KeepFocusInView();
  void MarkDisplayStale() { m_bDisplayStale = TRUE; }
  void AddBlankFieldToItems();
  bool AppendTreeRow(ODListTreeNode* pNode);
  void FreeNodes(ODListTreeNode* pNode);
  void DeleteNodeItems(ODListTreeNode* pNode, bool bChildrenOnly);
  // Drops the items marked in removed (by index), renumbering the later ones.
  void DropRemovedItems(const std::vector<bool>& removed);
  void DeselectDescendantsOf(ODListTreeNode* pNode);
  int ColumnOf(const ODListTreeNode* pNode, int nColumn) const;
  bool CellHits(int nItem, int nColumn, const CRect& rcCell, int nIndent, ODListHitTest* pHit);
  // pRect is a row's rectangle (its left the row's left): narrows it to the
  // column at nPosition, or for kind 4 from there to the row's end.
  BOOL ColumnSpanOf(int nPosition, int nKind, CRect* pRect);
  // pRect is the cell of nColumn at nPosition: narrows it to the part of nKind.
  BOOL CellPartOf(int nItem, int nColumn, int nPosition, int nKind, CRect* pRect);

  IODListHeader* m_pHeader = nullptr;
  IODListParent* m_pParent = nullptr;
  IODListMeasurer* m_pMeasurer = nullptr;

  DWORD m_dwStyle = 0;
  BOOL m_bRedraw = TRUE;
  int m_nMargin = 6;
  BOOL m_bExtraHeights = TRUE;
  int m_nImageWidth = 0, m_nImageHeight = 0;
  int m_nCheckWidth = 8, m_nCheckHeight = 8;
  int m_nDefaultColumnWidth = 200;
  int m_nRowHeight = 10;
  int m_nTotalWidth = 0;
  int m_nRowCount = 0;
  std::vector<ODListColumn> m_columns;
  std::vector<ODListItem> m_items;
  ODListTreeNode m_root;
  ODListItem m_topRow;
  BOOL m_bTopRowCached = FALSE;
  BOOL m_bCache = TRUE;
  std::array<ODListCacheEntry, kODCacheSize> m_cache;
  std::vector<int> m_selected;
  BOOL m_bOrderStale = FALSE;
  std::vector<int> m_order;
  int m_nFocusRow = -1;
  int m_nFocusColumn = -1;
  int m_nAnchorRow = 0;
  std::vector<int> m_rows;
  BOOL m_bDisplayStale = FALSE;
  std::unordered_map<int, int> m_itemToRow;
  DWORD m_dwNotifyMask = 0xFFFFFFFFu;
  CRect m_rcFixed, m_rcHeader, m_rcTopRow, m_rcItems;
  int m_nDlgFrame = 3;  // SM_CYDLGFRAME; the window sets the system's
  std::array<ODListScrollInfo, 2> m_scroll{};
  BOOL m_bLayoutGuard = FALSE;

 public:
  void SetDialogFrame(int cy) { m_nDlgFrame = cy; }
};

// Wheel: the scroll code and how many times it is posted for one wheel message.
struct ODWheelSteps {
  int nCode;   // SB_LINEUP 0, SB_LINEDOWN 1, SB_PAGEUP 2, SB_PAGEDOWN 3
  int nCount;  // 0: nothing
};
ODWheelSteps ODListWheelSteps(int nDelta, int nWheelLines);

// Two exchange records compared: -1 when either is missing; the texts
// (multibyte order, its sign) when either has one; else the check values when
// either has one, else the images.
int ODListCompareRecords(const ODListItemInfo* p1, const ODListItemInfo* p2);
