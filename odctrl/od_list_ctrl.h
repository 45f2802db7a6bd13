// CODListCtrl: the owner-drawn list and tree control, a window of its own
// class "ODListCtrl" over ODListModel, with its own column header
// (CODListHeaderCtrl), an in-place cell editor (CODCellEdit), its parent told
// through WM_NOTIFY records. The window only turns messages into model calls
// and paints what the model holds, in the theme's colours.
#pragma once

#include "odctrl/od_header_model.h"
#include "odctrl/od_list_model.h"

#include "framework/paint/zq_dib_surface.h"

#include "afx/controls.h"
#include "afx/gdi.h"
#include "afx/msgmap.h"
#include "afx/wnd.h"

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

constexpr const char* kODListCtrlClass = "ODListCtrl";

// WM_NOTIFY records as the parent reads them.
struct ODListNotifyRecord {
  NMHDR hdr;
  UINT nValue;
  POINT pt;
  UINT nHitFlags;
  ODListTreeNode* pNode;
  int nItem;
  int nSubItem;
  DWORD dwValueA;
  DWORD dwValueB;
};
struct ODListColumnNotify {
  NMHDR hdr;
  int nColumn;
};
struct ODListRequestRecord {
  NMHDR hdr;
  ODListItemInfo item;
  char szText[kODTextBuffer];
};
struct ODListBeginEdit {
  NMHDR hdr;
  int nReserved;
  int nItem;
  int nColumn;
  BOOL bBrowse;
  HWND hEditor;
  RECT rcCell;
  UINT nStartKey;
  const char* pszText;
  DWORD dwData;
};
// -2058 (end of editing) and -2062 (browse): the begin-edit record's layout.
struct ODListEndEdit {
  NMHDR hdr;
  int nReserved;
  int nItem;
  int nColumn;
  BOOL bBrowse;
  HWND hEditor;
  RECT rcCell;  // 0 from the editors
  UINT nEndKey;
  const char* pszText;  // -2062: a 256-byte buffer holding the current text
  DWORD dwField;
};
// -2048: the parent paints the extra area below a row's first row height.
struct ODListDrawExtra {
  NMHDR hdr;
  int nReserved;
  int nItem;
  UINT nState;
  HDC hDC;
  RECT rcExtra;
  DWORD dwData;
};
// -2063: the parent paints a cell's content inside its margins.
struct ODListDrawCell {
  NMHDR hdr;
  ODListItemInfo* pItem;
  HDC hDC;
  RECT rcCell;
};
#ifndef _WIN64
static_assert(sizeof(ODListDrawExtra) == 48, "draw-extra record is 48 bytes");
static_assert(sizeof(ODListDrawCell) == 36, "draw-cell record is 36 bytes");
static_assert(offsetof(ODListDrawExtra, hDC) == 24, "DC at 24");
static_assert(sizeof(ODListNotifyRecord) == 48, "ODListNotify is 48 bytes");
static_assert(sizeof(ODListColumnNotify) == 16, "ODListColumnNotify is 16 bytes");
static_assert(offsetof(ODListNotifyRecord, nItem) == 32, "item at 32");
static_assert(offsetof(ODListBeginEdit, hEditor) == 28, "editor at 28");
static_assert(offsetof(ODListBeginEdit, pszText) == 52, "text at 52");
static_assert(sizeof(ODListEndEdit) == 60, "end-edit record is 60 bytes");
static_assert(offsetof(ODListEndEdit, hEditor) == 28, "editor at 28");
static_assert(offsetof(ODListEndEdit, nEndKey) == 48, "end key at 48");
#endif

class CODHeaderCtrl;

// The floating picture of a dragged column ("MFCODFHDragWnd"): the pressed
// item drawn over the header's background. Once its window exists it deletes
// itself when the window goes; a failed Create leaves it its maker's to delete.
class CODFHDragWnd : public CWnd {
 public:
  CODFHDragWnd();
  BOOL Create(const RECT& rcScreen, CODHeaderCtrl* pHeader, int nItem, const HDITEMA& item);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override {
    if (m_bCreated) delete this;
  }

 private:
  void Paint();

  BOOL m_bCreated = FALSE;
  CODHeaderCtrl* m_pHeader = nullptr;
  int m_nItem = -1;
  HDITEMA m_item = {};
  char m_szText[81] = {};
};

// The drop marker ("MFCODFHDropWnd"): two arrows, above and below the header,
// in the marker colour; deletes itself as the drag picture does.
class CODFHDropWnd : public CWnd {
 public:
  static constexpr int kWidth = 12;
  explicit CODFHDropWnd(COLORREF cr);
  ~CODFHDropWnd() override;
  BOOL Create(int nHeaderHeight);
  void MoveTo(int x, int y);
  int GetHeight() const { return m_nHeight; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override {
    if (m_bCreated) delete this;
  }

 private:
  BOOL m_bCreated = FALSE;
  COLORREF m_cr;
  HBRUSH m_hBrush;
  int m_nHeight = 0;
};

// The header over a system header window, painted from the theme, with the
// column drag of the library's own rules.
class CODHeaderCtrl : public CWnd, public IODListHeader {
 public:
  CODHeaderCtrl();
  // A drag's picture and marker are top-level windows: they go with the header.
  ~CODHeaderCtrl() override;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  static void LoadThemeSettings();

  // IODListHeader over HDM_* messages
  int GetItemCount() const override;
  bool GetOrderArray(std::vector<int>* pOrder) const override;
  int GetItemData(int nItem) const override;
  bool GetItemRect(int nItem, CRect* pRect) const override;
  int InsertItem(int nIndex, int nWidth, int nData) override;
  void SetItemTitle(int nItem, const char* pszTitle) override { SetItemText(nItem, pszTitle); }
  bool DeleteItem(int nItem) override;
  bool SetItemWidth(int nItem, int nWidth) override;
  int GetItemWidth(int nItem) const override;
  int GetHeight() const override;
  void SetSortIndicator(int nItem, bool bAscending) override;
  int GetSortIndicator() const override { return m_nSortItem; }
  bool IsSortAscending() const override { return m_bSortAscending; }
  // The sort item's arrow is drawn only while this is on.
  void SetSortArrowVisible(BOOL bOn, BOOL bRepaint);
  BOOL IsSortArrowVisible() const { return m_bSortArrow; }
  // On: painting goes through an off-screen bitmap of the paint box.
  void SetDoubleBuffer(BOOL bOn) { m_bDoubleBuffer = bOn; }
  BOOL IsDoubleBuffer() const { return m_bDoubleBuffer; }
  void SetItemText(int nItem, const char* pszText);
  int GetDropState() const { return m_nDropState; }
  BOOL IsFitting() const { return m_bFitting; }
  void FitColumns(int nAfterItem);
  void SetFitMode(BOOL bOn) { m_bFitMode = bOn; }
  int GetDropPosition() const { return m_nDropPosition; }
  // Own item records: flags (ODHeaderItemFlag), width limits, tooltip text.
  struct ItemInfo {
    UINT nFlags = 0;
    int nMinWidth = 0;
    int nMaxWidth = 0;  // 0 or less: none
    std::string strTip;
    int nValue1 = 0;
    int nValue2 = 0;
  };
  BOOL GetItemInfo(int nItem, ItemInfo* pInfo) const;
  BOOL SetItemFlags(int nItem, UINT nFlags);
  BOOL SetItemWidthLimits(int nItem, int nMin, int nMax);
  // A window a column may be dragged onto (drop state 1); none by default.
  void SetDropTarget(HWND hWnd) { m_hDropTarget = hWnd; }
  HWND GetDragWindow() const { return m_pDragWnd ? m_pDragWnd->GetSafeHwnd() : nullptr; }
  HWND GetDropMarker() const { return m_pDropWnd ? m_pDropWnd->GetSafeHwnd() : nullptr; }
  COLORREF GetBackColor() const { return m_crBack; }
  COLORREF GetTextColor() const { return m_crText; }
  COLORREF GetDropMarkerColor() const { return m_crDropMarker; }
  // Size of the header image list's image 0 (taken at HDM_SETIMAGELIST).
  SIZE GetImageSize() const { return SIZE{m_nImageWidth, m_nImageHeight}; }
  // The owner-draw slot: items with HDF_OWNERDRAW come here; nothing is drawn.
  virtual void DrawItem(LPDRAWITEMSTRUCT /*lpDrawItemStruct*/) {}
  // One item's image, bitmap, text and sort arrow placed by its alignment
  // inside rc; the header and its drag picture both draw with it.
  virtual void DrawItem(HDC hDC, const RECT& rc, const HDITEMA& item, BOOL bSortItem,
                        BOOL bAscending);
  // The background image in its mode over rc, or the background colour.
  void DrawBackground(HDC hDC, const RECT& rc) const;
  // The font the items are drawn in: the header's own copy of the one it was
  // given, else the stock GUI font.
  HFONT DrawFont() const;
  BOOL SetItemTipText(int nItem, const char* pszText);
  // The item under the point as a tool whose text is asked by callback; its
  // index, or -1 over no item.
  INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const;
  // The images are copied into surfaces; the bitmap goes when bDelete is set.
  void SetBackgroundImage(BOOL bDelete, HBITMAP hBitmap, int nMode, BOOL bRepaint);
  void SetLeftShadowImage(BOOL bDelete, HBITMAP hBitmap, BOOL bRepaint);
  const CZQDibSurface& GetBackgroundImage() const { return m_bkImage; }
  int GetBackgroundMode() const { return m_nBkMode; }
  // The border widens the layout by two borders; a positive fixed height
  // replaces the system's.
  void SetBorder(BOOL bOn) { m_bBorder = bOn; }
  void SetFixedHeight(int nHeight) { m_nFixedHeight = nHeight; }
  BOOL IsTracking() const { return m_bTracking; }
  // The cursor clip a divider press of the item takes: [left, right] in
  // header coordinates, or FALSE when the item has no limits.
  BOOL DividerClip(int nItem, int* pLeft, int* pRight) const;
  // The tool id of the header's item tips.
  static constexpr UINT_PTR kToolId = 0xFF37ED5D;

 protected:
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  LRESULT OnNcHitTest(CPoint point) override;
  LRESULT OnCancelMode(WPARAM wParam, LPARAM lParam);
  LRESULT OnSysColorChange(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetHotDivider(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetImageList(WPARAM wParam, LPARAM lParam);
  LRESULT OnInsertItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnDeleteItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnLayout(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void Paint();
  enum { kNoDivider, kSizableDivider, kFixedDivider };
  int FixedDividerAt(CPoint pt) const;
  int SetHotDivider(BOOL bPoint, LPARAM lParam);
  void BeginDragPicture();
  void EndDrag();
  int OrderAt(CPoint pt, bool* pRight) const;
  // Reads what drawing needs of an item: width, text, format, bitmap, image.
  BOOL ReadItem(int nItem, HDITEMA* pItem, char* pszText, int nSize) const;
  void DrawEachItem(HDC hDC, const RECT& rcPaint);
  BOOL DrawImagePart(HDC hDC, RECT* pRoom, const HDITEMA& item, bool bRight) const;
  BOOL DrawBitmapPart(HDC hDC, RECT* pRoom, const HDITEMA& item, bool bRight) const;
  int DrawTextPart(HDC hDC, RECT* pRoom, const HDITEMA& item, UINT nAlign) const;
  void DrawSortArrow(HDC hDC, int x0, const RECT& rcItem, BOOL bAscending) const;
  void ButtonDown(CPoint pt);
  void MouseMove(UINT nFlags, CPoint pt);
  void ButtonUp(CPoint pt);
  void ApplyTheme(int nBkMode);
  LRESULT OnNeedText(NMHDR* pHdr);
  BOOL DividerDown(CPoint pt);
  void DividerUp();

  COLORREF m_crText;
  COLORREF m_crDividerLight;
  COLORREF m_crDividerDark;
  COLORREF m_crBack;
  BOOL m_bDoubleBuffer = TRUE;
  int m_nMargin = 6;
  int m_nImageWidth = 0;
  int m_nImageHeight = 0;
  BOOL m_bSortArrow = TRUE;
  int m_nSortItem = -1;
  bool m_bSortAscending = true;
  BOOL m_bFitMode = FALSE;
  BOOL m_bFitting = FALSE;
  BOOL m_bPressed = FALSE;
  BOOL m_bDragging = FALSE;
  int m_nPressedItem = -1;
  int m_nPressedOrder = -1;
  HDITEMA m_pressed = {};  // the pressed item as it was at the press
  char m_szPressedText[81] = {};
  int m_nDropPosition = -1;
  int m_nDropState = 0;
  CPoint m_ptPress;
  HWND m_hDropTarget = nullptr;
  RECT m_rcDropTarget = {};
  COLORREF m_crDropMarker = RGB(255, 0, 0);
  UINT m_nRemoveCursor = 0;
  CODFHDragWnd* m_pDragWnd = nullptr;
  CODFHDropWnd* m_pDropWnd = nullptr;
  std::vector<ItemInfo> m_own;  // by item index, kept by HDM_INSERTITEM and HDM_DELETEITEM
  UINT m_nPressedFlags = 0;
  CZQDibSurface m_bkImage;
  CZQDibSurface m_shadowImage;
  CFont m_font;  // a copy: whoever set the font may delete it afterwards
  int m_nBkMode = 3;
  BOOL m_bBorder = FALSE;
  int m_nFixedHeight = -1;
  BOOL m_bTracking = FALSE;
  BOOL m_bClipped = FALSE;
  int m_nTrackedItem = -1;
  int m_nHotItem = -1;  // from the last WM_NCHITTEST
};

// The list's own header: right clicks go to the list as -2066.
class CODListHeaderCtrl : public CODHeaderCtrl {
 protected:
  void OnRButtonDown(UINT nFlags, CPoint point) override;
};

class CODListCtrl;

// The in-place editor: an edit child with an optional "..." browse button
// beside it, reporting its end to the list once; it deletes itself.
class CODCellEdit : public CWnd {
 public:
  // The key that starts editing from a mouse click.
  static constexpr UINT kStartByClick = 1;

  CODCellEdit(int nItem, int nColumn, BOOL bBrowse)
      : m_nItem(nItem), m_nColumn(nColumn), m_bBrowse(bBrowse) {}
  ~CODCellEdit() override;
  // FALSE: no window is left, and the object stays the caller's to delete.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  void SelectForKey(UINT nKey);
  // The editor draws with its own copy of hFont, kept as long as the editor:
  // the list's fonts go whenever the list's font changes.
  void SetFontCopy(HFONT hFont);
  void EndEdit();
  BOOL HasBrowseButton() const { return m_bBrowse; }
  HWND GetBrowseButton() const { return m_hButton; }
  UINT GetEndKey() const { return m_nEndKey; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override { delete this; }

 private:
  void Browse();

  int m_nItem;
  int m_nColumn;
  BOOL m_bBrowse;
  HWND m_hButton = nullptr;
  UINT m_nEndKey = VK_RETURN;
  BOOL m_bEnded = FALSE;
  CFont m_font;
};

// A combo-box cell editor a parent may supply at -2057; it reports its end
// (-2058) once when it loses the focus and closes itself.
class CODCellCombo : public CComboBox {
 public:
  CODCellCombo(int nItem, int nColumn) : m_nItem(nItem), m_nColumn(nColumn) {}
  void EndEdit();
  void SetEndKey(UINT nKey) { m_nEndKey = nKey; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void PostNcDestroy() override { delete this; }

 private:
  int m_nItem;
  int m_nColumn;
  UINT m_nEndKey = VK_RETURN;
  BOOL m_bEnded = FALSE;
};

class CODListCtrl : public CWnd, private IODListParent, private IODListMeasurer {
  DECLARE_DYNCREATE(CODListCtrl)

 public:
  CODListCtrl();
  ~CODListCtrl() override;

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  // Properties, header, font, layout, colours and theme images of a window
  // that exists (created, or subclassed from a dialog template); 0 without a header.
  virtual BOOL Initialize();
  static void LoadThemeSettings();
  // The 13 class colours copied in, none of them set explicitly; 0.
  virtual BOOL InitColors();

  ODListModel& Model() { return m_model; }
  CODListHeaderCtrl& Header() { return m_header; }
  // The kept style's own bits with the window's current high 16 bits.
  DWORD GetListStyle() const;
  // The user's rows per wheel notch ("WheelScrollLines"), 3 when unreadable.
  virtual int GetWheelScrollLines();
  void SetWheelLines(int n) { m_nWheelLines = n; }
  COLORREF GetColor(int nIndex) const { return m_crColors[nIndex]; }
  // A colour set here is the control's own: theme changes leave it alone.
  void SetColor(int nIndex, COLORREF cr);
  void ApplyTheme();
  void ApplyThemeImages();
  void SetTreeLines(BOOL bOn) { m_bTreeLines = bOn; }
  void SetEmptyText(const char* psz) { m_strEmpty = psz ? psz : ""; }
  // Off: the horizontal bar is kept hidden, even when the columns are wider.
  void SetHorzBarAllowed(BOOL bOn);
  // A bar's position, or with bTrack its track position, read from the bar
  // itself; never past the total width (horizontal) or the row count.
  int GetScrollPos(ODScrollBarId bar, bool bTrack);

  // Items and the virtual-mode cache: the model asks these, so a derived list
  // can replace how records are read, kept and requested.
  virtual std::string GetRowText(int nItem, char chSeparator);
  virtual ODListItem* CacheLookup(int nItem);
  virtual ODListItem* CacheClaim(int nItem);
  virtual void CacheInvalidate(int nItem);
  virtual ODListItem* GetItemRecord(int nItem, int nSubItem, UINT nMask);
  virtual void SetItemRecord(int nItem, const ODListItem& record);
  virtual BOOL RequestItemData(ODListItem* pRecord, int nItem, int nSubItem, UINT nMask);
  // For a derived list's own orderings; the list itself sorts with CompareItems.
  virtual int CompareItemRecords(const ODListItemInfo* p1, const ODListItemInfo* p2) {
    return ODListCompareRecords(p1, p2);
  }

  // Selection, sorting and the parent's records: the model asks these too, so
  // a derived list's versions are the ones every path takes.
  virtual BOOL SelectRange(int nFocus, int nAnchor, bool bSelect, bool bKeepOthers, bool bToggle,
                           bool bNotify);
  virtual void SortRange(int nColumn, int nLow, int nHigh, bool bAscending);
  virtual void SortChildren(int nColumn, ODListTreeNode* pNode, bool bAscending, bool bAllLevels);
  virtual int CompareItems(int nItem1, int nSub1, int nItem2, int nSub2);
  // Every record the list sends its parent (WM_NOTIFY): 0 for a null record,
  // while its code's bit of the notification mask is clear, or without a
  // parent; else the parent's answer.
  virtual LRESULT SendNotify(NMHDR* pRecord);

  // editing
  virtual BOOL EditSubItem(int nRow, int nPosition, UINT nStartKey);
  virtual void EndEditSubItem(BOOL bSave, const ODListEndEdit* pEnd);
  HWND GetEditor() const { return m_hEditor; }
  // Called with the record, column and label rectangle of the cell under the
  // mouse when title tips are on; the list itself shows no tip.
  virtual void OnTitleTip(const ODListItem& /*record*/, int /*nColumn*/, const CRect& /*rcLabel*/) {
  }

  // Drawing (every step can be replaced by a subclass)
  virtual int DrawItems(HDC hDC);
  virtual void DrawRow(HDC hDC, const CRect& rcRow, const CRect& rcPaint, int nRow,
                       const ODListItem& record, bool bOdd);
  // The parent's answer when it draws the cell (-2063), else 0.
  virtual intptr_t DrawCell(HDC hDC, const CRect& rc, ODListItemInfo* pCell);
  virtual int DrawCellImage(HDC hDC, const CRect& rc, const ODListItemInfo& cell);
  virtual int DrawCellCheck(HDC hDC, const CRect& rc, const ODListItemInfo& cell);
  virtual int DrawCellText(HDC hDC, const CRect& rc, const ODListItemInfo& cell);
  virtual BOOL EraseBackground(HDC hDC, const CRect& rc, COLORREF cr);
  virtual int DrawExpandButton(HDC hDC, const CRect& rc, bool bExpanded);
  static void DrawFrameRect(HDC hDC, const RECT& rc, int nPenStyle, COLORREF cr, int nWidth);

  // Looks: palette colours named by index, image strips, background and corners
  void SetPaletteColors(const std::vector<COLORREF>& colors);
  const std::vector<COLORREF>& GetPaletteColors() const { return m_palette; }
  HPALETTE GetPalette() const { return m_hPalette; }
  BOOL SetBkImage(HBITMAP hBitmap);
  BOOL HasBkImage() const { return m_bkImage.HasPixels(); }
  BOOL BuildPalette();
  void SetCornerImages(BOOL bDelete, HBITMAP hTopLeft, HBITMAP hLeft, HBITMAP hTop);
  // The list owns the strips; image and check sizes follow their frames.
  void SetImageStrip(std::unique_ptr<CZQSpriteSheet> pStrip);
  void SetCheckStrip(std::unique_ptr<CZQSpriteSheet> pStrip);
  CZQSpriteSheet* GetImageList() const { return m_pImages.get(); }
  void SetImageHighlightMode(int nMode) { m_nImageHighlight = nMode; }
  void SetTreeLineColor(COLORREF cr) { SetColor(12, cr); }

  // The column chooser filled whenever the column order is read again.
  void SetColumnChooser(class CODColumnListBox* pChooser);
  class CODColumnListBox* GetColumnChooser() const {
    return m_pChooser;
  }
  void RefreshColumnChooser();

 protected:
  void PreSubclassWindow() override;
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* pParams) override;
  void OnNcPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnWindowPosChanging(WINDOWPOS* pPos) override;
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
  UINT OnGetDlgCode() override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnRButtonDown(UINT nFlags, CPoint point) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;
  void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnSettingChange(UINT uFlags, LPCSTR lpszSection) override;
  void OnDestroy() override;
  LRESULT OnQueryNewPalette(WPARAM wParam, LPARAM lParam);
  LRESULT OnPaletteChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  LRESULT OnFindItem(WPARAM wParam, LPARAM lParam);
  LRESULT OnGetItemTextMsg(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetItemTextMsg(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  // The model's seams: repaints, scroll bars, and the record slots above.
  class Core : public ODListModel {
   public:
    explicit Core(CODListCtrl* pOwner) : m_pOwner(pOwner) {}
    void OnInvalidateRows(int nRow1, int nRow2) override;
    void OnInvalidateAll() override;
    void OnScrollChanged(ODScrollBarId bar, bool bRedraw) override;
    BOOL OnUpdateWindow() override;
    void OnColumnOrderRead() override;
    std::string GetRowText(int nItem, char chSeparator) override {
      return m_pOwner->GetRowText(nItem, chSeparator);
    }
    ODListItem* CacheLookup(int nItem) override { return m_pOwner->CacheLookup(nItem); }
    ODListItem* CacheClaim(int nItem) override { return m_pOwner->CacheClaim(nItem); }
    void CacheInvalidate(int nItem) override { m_pOwner->CacheInvalidate(nItem); }
    ODListItem* GetItemRecord(int nItem, int nSubItem, UINT nMask) override {
      return m_pOwner->GetItemRecord(nItem, nSubItem, nMask);
    }
    void SetItemRecord(int nItem, const ODListItem& record) override {
      m_pOwner->SetItemRecord(nItem, record);
    }
    BOOL RequestItemData(ODListItem* pRecord, int nItem, int nSubItem, UINT nMask) override {
      return m_pOwner->RequestItemData(pRecord, nItem, nSubItem, nMask);
    }
    BOOL SelectRange(int nFocus, int nAnchor, bool bSelect, bool bKeepOthers, bool bToggle,
                     bool bNotify) override {
      return m_pOwner->SelectRange(nFocus, nAnchor, bSelect, bKeepOthers, bToggle, bNotify);
    }
    void SortRange(int nColumn, int nLow, int nHigh, bool bAscending) override {
      m_pOwner->SortRange(nColumn, nLow, nHigh, bAscending);
    }
    void SortChildren(int nColumn, ODListTreeNode* pNode, bool bAscending,
                      bool bAllLevels) override {
      m_pOwner->SortChildren(nColumn, pNode, bAscending, bAllLevels);
    }
    int CompareItems(int nItem1, int nSub1, int nItem2, int nSub2) override {
      return m_pOwner->CompareItems(nItem1, nSub1, nItem2, nSub2);
    }
    // The mask is the record sender's to test.
    intptr_t SendNotify(const ODListNotify& n) override { return m_pOwner->OnListNotify(n); }
    CODListCtrl* m_pOwner;
  };

  intptr_t OnListNotify(const ODListNotify& n) override;
  // A record's header: this window, its id and the code.
  NMHDR RecordHeader(int nCode) const;
  intptr_t OnListRequestItem(ODListItemInfo* pInfo) override;
  int TextWidth(const std::string& text, bool bBold) override;

  void Paint();
  bool Focused() const;
  // Width and column index shown at a display position.
  std::pair<int, int> ShownColumn(const std::vector<int>& order, size_t nPosition);
  COLORREF PaletteColor(int nIndex, COLORREF crDefault) const;
  COLORREF BackColor() const;
  void DrawTopRow(HDC hDC, const CRect& rcPaint, COLORREF crBack);
  void DrawGridAndEmptyText(HDC hDC, const CRect& rcPaint, int nBottom, bool bAllDrawn);
  void DrawFocusFrame(HDC hDC, CRect rc, COLORREF crBack, bool bBottom);
  void DrawCorners(HDC hDC);
  // False when the style or the switch leaves the lines out.
  bool DrawTreeLines(HDC hDC);
  void DottedLine(int x1, int y1, int x2, int y2, const RECT& rcClip);
  void RedrawExpandButtons(HDC hDC);
  bool RightButtonDown(UINT nFlags, CPoint pt);
  static void CALLBACK TreeLineDot(int x, int y, LPARAM lParam);
  // Key handlers: true when the default processing follows.
  bool KeyDown(UINT nKey, UINT nFlags);
  bool LeftRight(bool bLeft);
  bool TreeLeftRight(bool bLeft, int nFocus);
  void MoveFocusTo(int nRow);
  void SelectOnly(int nRow);
  void HomeEnd(int nRow, UINT nScrollCode);
  void PageKey(bool bDown, int nFocus);
  void NotifyKey(UINT nKey, UINT nFlags, int nFocus, int nFocusColumn, intptr_t* pAnswer);
  // Mouse handlers: true when the default processing follows.
  bool ButtonDown(UINT nFlags, CPoint pt);
  bool DoubleClick(UINT nFlags, CPoint pt);
  void Wheel(short nDelta);
  void MouseMove(UINT nFlags, CPoint pt);
  void KillFocus(HWND hTo);
  void FitColumnToCells(int nColumn);
  void VScroll(UINT nCode);
  void HScroll(UINT nCode, int nPos);
  LRESULT HeaderNotify(NMHDR* pHdr);
  LRESULT HeaderItemChanged(const NMHEADERA* pNm, int nColumn);
  LRESULT EndEditNotify(const ODListEndEdit* pEnd);
  void NcCalcSize(LPARAM lParam);
  void NcPaint();
  void Layout();
  void PushScrollBar(ODScrollBarId bar, bool bRedraw = true);
  // The scrolling routes: a container's skinned bars when the parent is one,
  // else the window's own bars.
  BOOL SetBarInfo(int nBar, SCROLLINFO* pInfo, BOOL bRedraw);
  BOOL GetBarInfo(int nBar, SCROLLINFO* pInfo, UINT nMask);
  void ShowBar(int nBar, BOOL bShow);
  HFONT Font(bool bBold);
  void SetFonts(HFONT hFont, bool bRedraw);
  int FindItemMessage(int nStart, const LVFINDINFOA* pInfo);

  Core m_model{this};
  CODListHeaderCtrl m_header;
  BOOL m_bCreated = FALSE;
  HFONT m_hFont = nullptr;
  HFONT m_hBoldFont = nullptr;
  COLORREF m_crColors[13];
  BOOL m_bColorSet[13] = {};
  BOOL m_bTreeLines = FALSE;
  struct TreeLinePen {
    HDC hDC;
    COLORREF cr;
    int nCounter;
  } m_treePen = {};
  int m_nWheelLines = 3;
  BOOL m_bHasFocus = FALSE;
  BOOL m_bEditOnChar = FALSE;
  int m_nEditItem = -2;
  int m_nEditColumn = -1;
  HWND m_hEditor = nullptr;
  std::string m_strEmpty;
  COLORREF m_crFocusFrame = 0;
  int m_nFocusPenStyle = PS_DOT;
  int m_nGridPenStyle = PS_SOLID;
  UINT m_nCheckFrameState = DFCS_FLAT;
  int m_nImageHighlight = 0;
  BOOL m_bDoubleBuffer = TRUE;
  // What every row of one paint asks alike, read once when the paint starts:
  // the focus and each shown column's width and index (from the header).
  struct PaintSnapshot {
    bool bActive = false;
    bool bFocus = false;
    std::vector<std::pair<int, int>> columns;  // by display position
  } m_paint;
  BOOL m_bHorzBar = TRUE;
  BOOL m_bInLayout = FALSE;
  BOOL m_bInPosChange = FALSE;
  std::vector<COLORREF> m_palette;
  HPALETTE m_hPalette = nullptr;
  CZQDibSurface m_bkImage;
  CZQDibSurface m_corners[3];  // top-left, left, top
  std::unique_ptr<CZQSpriteSheet> m_pImages;
  std::unique_ptr<CZQSpriteSheet> m_pChecks;
  class CODColumnListBox* m_pChooser = nullptr;
};
