// Columns, items, records, the virtual-mode cache and notifications.
#include "odctrl/od_list_model.h"

#include <algorithm>
#include <cstring>

ODListModel::ODListModel() {
  // The root is a sentinel with no item of its own, so its index is negative. It counts as
  // expanded so that nodes directly under it are shown.
  m_root.nItem = -2;
  m_root.bExpanded = TRUE;
}

ODListModel::~ODListModel() { FreeNodes(&m_root); }

void ODListModel::FreeNodes(ODListTreeNode* pNode) {
  // No call per level, so a deep tree cannot run the stack out, and nothing is
  // allocated (the destructor comes here): a node's children take its place in
  // the chain of nodes still to free before it goes.
  ODListTreeNode* p = pNode->pFirstChild;
  // The caller's node is kept and only what hangs below it is freed, so its child pointer is
  // cleared first and never points at deleted nodes.
  pNode->pFirstChild = nullptr;
  while (p) {
    ODListTreeNode* pNext = p->pNextSibling;
    if (ODListTreeNode* pChild = p->pFirstChild) {
      ODListTreeNode* pLast = pChild;
      while (pLast->pNextSibling) pLast = pLast->pNextSibling;
      // With A and D in the chain and B and C as children of A, the chain becomes B, C, D before A
      // is deleted. Each node's children are spliced in once, so the walk reaches every descendant
      // without a stack.
      pLast->pNextSibling = pNext;
      pNext = pChild;
    }
    delete p;
    p = pNext;
  }
}

void ODListModel::SetVirtualCount(int nRows) {
  if (!IsVirtual()) return;
  m_nRowCount = std::max(0, nRows);
  CacheInvalidate(-2);
  CacheInvalidate(-1);
}

// ---- columns ------------------------------------------------------------------

const ODListColumn* ODListModel::GetColumn(int nColumn) const {
  if (nColumn < 0 || nColumn >= GetColumnCount()) return nullptr;
  return &m_columns[nColumn];
}

// Each record holds one cell field per column in a single string, so a new column has to add a
// field to every item and to the top row. Cached records were built for the old column count and
// are dropped.
void ODListModel::AddBlankFieldToItems() {
  for (ODListItem& item : m_items) item.strCells += ODItemString::BlankField();
  m_topRow.strCells += ODItemString::BlankField();
  CacheInvalidate(-2);
  CacheInvalidate(-1);
}

int ODListModel::AddColumn(const char* pszTitle, int nWidth, UINT nFormat, int nMinWidth,
                           int nMaxWidth) {
  ODListColumn column;
  column.nFormat = nFormat;
  column.nMinWidth = nMinWidth;
  column.nMaxWidth = nMaxWidth;
  column.strTitle = pszTitle ? pszTitle : "";
  m_columns.push_back(column);
  const int nColumn = GetColumnCount() - 1;
  // The order matters from here on. The column must already be in m_columns for SetColumnWidth to
  // accept its index, and the width must be limited and stored before ShowColumn hands it to the
  // header. Without a header the column still exists but stays unshown.
  AddBlankFieldToItems();
  SetColumnWidth(nColumn, nWidth);
  ShowColumn(nColumn, m_pHeader ? m_pHeader->GetItemCount() : 0);
  return nColumn;
}

// Shows a column by giving it a header item whose data is the column index. That link is how every
// later lookup gets from a header item back to m_columns. A column that is already shown is
// refused, so a column index stands for at most one header item here.
bool ODListModel::ShowColumn(int nColumn, int nPosition) {
  if (!m_pHeader || !GetColumn(nColumn) || IsColumnShown(nColumn)) return false;
  const int nItem = m_pHeader->InsertItem(nPosition, m_columns[nColumn].nWidth, nColumn);
  if (nItem < 0) return false;
  m_pHeader->SetItemTitle(nItem, m_columns[nColumn].strTitle.c_str());
  m_nTotalWidth += m_columns[nColumn].nWidth;
  m_bOrderStale = TRUE;
  UpdateColumnOrder();
  return true;
}

// Three numberings meet here: the display position, the header item index and the column index.
// The order array turns a position into a header item, and the item's data gives the column. With
// order {2, 0, 1}, position 0 is header item 2, and the result is whatever column index that item
// carries.
int ODListModel::ColumnIndexAt(int nPosition) {
  const std::vector<int>& order = GetColumnOrder();
  if (nPosition < 0 || nPosition >= static_cast<int>(order.size()) || !m_pHeader) return -1;
  return m_pHeader->GetItemData(order[nPosition]);
}

int ODListModel::GetColumnDisplayIndex(int nColumn) {
  if (nColumn < 0 || !m_pHeader) return -1;
  const std::vector<int>& order = GetColumnOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    if (m_pHeader->GetItemData(order[i]) == nColumn) return static_cast<int>(i);
  }
  return -1;
}

int ODListModel::GetShownColumnCount() { return static_cast<int>(GetColumnOrder().size()); }

const std::vector<int>& ODListModel::GetColumnOrder() {
  if (m_bOrderStale) UpdateColumnOrder();
  return m_order;
}

void ODListModel::UpdateColumnOrder() {
  const int nCount = m_pHeader ? m_pHeader->GetItemCount() : 0;
  // Cleared before OnColumnOrderRead runs, so code called from there can use GetColumnOrder
  // without starting this update again.
  m_bOrderStale = FALSE;
  if (nCount <= 0) {
    m_order.clear();
    m_nFocusColumn = -1;
    OnColumnOrderRead();
    return;
  }
  if (m_nFocusColumn > nCount - 1) m_nFocusColumn = nCount - 1;
  // The focus is stored as a display position, which means nothing once the order changes. It is
  // turned into a column index through the old order and looked up again in the new one. If order
  // {0, 1, 2} becomes {1, 0, 2}, a focus at position 1 follows its column to position 0.
  int nFocusColumnIndex = -1;
  if (m_nFocusColumn >= 0 && m_nFocusColumn < static_cast<int>(m_order.size()))
    nFocusColumnIndex = m_pHeader->GetItemData(m_order[m_nFocusColumn]);
  std::vector<int> order;
  if (!m_pHeader->GetOrderArray(&order)) return;
  m_order = order;
  m_nFocusColumn = -1;
  for (size_t i = 0; i < m_order.size() && nFocusColumnIndex >= 0; ++i) {
    if (m_pHeader->GetItemData(m_order[i]) == nFocusColumnIndex) m_nFocusColumn = int(i);
  }
  OnColumnOrderRead();
}

// Takes the column out of the header only. Its entry in m_columns and its cells in the items stay,
// so column indexes do not shift and ShowColumn can bring it back.
BOOL ODListModel::RemoveColumn(int nColumn) {
  const int nPosition = GetColumnDisplayIndex(nColumn);
  if (nPosition < 0) return FALSE;
  const int nItem = GetColumnOrder()[nPosition];
  const int nSort = m_pHeader->GetSortIndicator();
  const bool bAscending = m_pHeader->IsSortAscending();
  if (nSort == nItem) {
    m_pHeader->SetSortIndicator(-1, bAscending);
  } else if (nSort > nItem) {
    // The later items move down one index; the mark goes with its column.
    m_pHeader->SetSortIndicator(nSort - 1, bAscending);
  }
  // The width has to be read before the deletion, because afterwards the same index belongs to the
  // next item or to none.
  const int nWidth = m_pHeader->GetItemWidth(nItem);
  const BOOL bDone = m_pHeader->DeleteItem(nItem) ? TRUE : FALSE;
  m_nTotalWidth -= nWidth;
  m_bOrderStale = TRUE;
  UpdateColumnOrder();
  if (m_bRedraw) ScrollTo(ODScrollBarId::kHorizontal, GetScrollPos(ODScrollBarId::kHorizontal));
  return bDone;
}

// A negative width asks for the default, which then goes through the same limits. The minimum is
// applied before the maximum, so the maximum wins if they conflict, and a maximum of 0 or less
// means no upper limit. With limits 50 and 200, a width of 300 is stored as 200 and 10 as 50.
BOOL ODListModel::SetColumnWidth(int nColumn, int nWidth) {
  if (nColumn < 0 || nColumn >= GetColumnCount()) return FALSE;
  ODListColumn& column = m_columns[nColumn];
  if (nWidth < 0) nWidth = m_nDefaultColumnWidth;
  nWidth = std::max(nWidth, column.nMinWidth);
  if (column.nMaxWidth > 0) nWidth = std::min(nWidth, column.nMaxWidth);
  // Stored before the header is told. Should the header report the change through
  // ColumnWidthChanged while SetItemWidth runs, the difference found there is zero and
  // m_nTotalWidth is not adjusted twice.
  column.nWidth = nWidth;
  const int nPosition = GetColumnDisplayIndex(nColumn);
  if (nPosition >= 0) {
    const int nItem = GetColumnOrder()[nPosition];
    const int nOld = m_pHeader->GetItemWidth(nItem);
    if (!m_pHeader->SetItemWidth(nItem, nWidth)) return FALSE;
    m_nTotalWidth += nWidth - nOld;
  }
  return TRUE;
}

void ODListModel::SetColumnAlignment(int nColumn, UINT nAlign) {
  if (nColumn < 0 || nColumn >= GetColumnCount()) return;
  UINT& nFormat = m_columns[size_t(nColumn)].nFormat;
  // Only the alignment bits are replaced; other format bits survive, and stray bits in nAlign are
  // dropped.
  nFormat = (nFormat & ~UINT(ODLCF_ALIGNMASK)) | (nAlign & ODLCF_ALIGNMASK);
  OnInvalidateAll();
}

// Takes over a width the header already has, so it applies no limits and does not call the header.
// The total moves by the difference from the stored width, which must therefore be read before it
// is overwritten.
void ODListModel::ColumnWidthChanged(int nColumn, int nWidth) {
  if (nColumn < 0 || nColumn >= GetColumnCount() || !IsColumnShown(nColumn)) return;
  m_nTotalWidth += nWidth - m_columns[nColumn].nWidth;
  m_columns[nColumn].nWidth = nWidth;
}

// ---- items ----------------------------------------------------------------------

int ODListModel::GetItemCount() const {
  // Outside virtual mode this counts stored items, not rows: in a tree, items under a collapsed
  // node are counted although they have no row.
  return IsVirtual() ? m_nRowCount : static_cast<int>(m_items.size());
}

// Appends an item and returns its index, or -1 in virtual mode, where no items are stored. A plain
// list gets its row here; in a tree the row depends on the node's place, so InsertTreeItem settles
// it afterwards.
int ODListModel::InsertItem(const char* pszText, DWORD dwData) {
  if (IsVirtual()) return -1;
  ODListItem item;
  item.strCells = ODItemString::Blank(GetColumnCount());
  item.dwData = dwData;
  m_items.push_back(item);
  const int nItem = static_cast<int>(m_items.size()) - 1;
  if (!IsTree()) {
    m_rows.push_back(nItem);
    m_nRowCount = static_cast<int>(m_rows.size());
    // The new last row joins a map that is up to date; building it again for
    // each new item would make filling a list cost the square of its rows.
    if (!m_bDisplayStale && !m_itemToRow.empty()) {
      m_itemToRow.emplace(nItem, m_nRowCount - 1);
    } else {
      MarkDisplayStale();
    }
  }
  // The text goes in last because SetItem refuses an index that is not yet in m_items and, when
  // redrawing, looks up the item's row.
  if (pszText && GetColumnCount() > 0) SetItemText(nItem, 0, pszText);
  return nItem;
}

// The returned node belongs to the model, which frees the tree in its destructor; callers must not
// delete it. A null parent and kODTreeRoot both mean the top level.
ODListTreeNode* ODListModel::InsertTreeItem(const char* pszText, ODListTreeNode* pParent,
                                            uintptr_t nInsertAfter, int nSpanColumn) {
  // Turning virtual mode away here also guarantees that InsertItem below returns a valid index for
  // m_items.
  if (!IsTree() || IsVirtual()) return nullptr;
  if (!pParent || pParent == kODTreeRoot) pParent = &m_root;
  const int nItem = InsertItem(pszText, 0);
  ODListTreeNode* pNode = new ODListTreeNode;
  pNode->nItem = nItem;
  pNode->nSpanColumn = nSpanColumn;
  pNode->bExpanded = FALSE;
  // Item and node point at each other: the node carries the item index and the item carries the
  // node.
  m_items[nItem].pNode = pNode;
  InsertNodeAt(0, pParent, nInsertAfter, pNode, true);
  // Must come after InsertNodeAt, since AppendTreeRow reads the sibling and parent links to decide
  // whether adding at the end is enough.
  if (!AppendTreeRow(pNode)) RebuildTreeRows();
  return pNode;
}

// A node that lands after every shown row, or under a hidden one, changes the
// rows only at their end: building a tree in order stays linear.
bool ODListModel::AppendTreeRow(ODListTreeNode* pNode) {
  // A later sibling of the node or of any ancestor means rows may follow the new one. If A is
  // followed by B, a new last child of A fails at A, and the caller rebuilds all rows.
  for (const ODListTreeNode* p = pNode; p != &m_root; p = p->pParent) {
    if (p->pNextSibling) return false;  // rows follow it: they move down
  }
  bool bShown = true;
  for (const ODListTreeNode* p = pNode->pParent; p != &m_root; p = p->pParent)
    bShown = bShown && p->bExpanded;
  ODListTreeNode* pParent = pNode->pParent;
  if (pParent != &m_root && pParent->nItem >= 0 && pParent->nItem < GetItemCount()) {
    // The parent may just have gained its first child, so its mark is set again even when the
    // parent itself is not shown.
    UINT& nState = m_items[size_t(pParent->nItem)].nState;
    nState = (nState & ~UINT(ODLIS_COLLAPSED | ODLIS_EXPANDED)) |
             (pParent->bExpanded ? ODLIS_EXPANDED : ODLIS_COLLAPSED);
  }
  // A collapsed ancestor hides the node, so the row list is already right and the caller need not
  // rebuild it.
  if (!bShown) return true;
  ODListItem& item = m_items[size_t(pNode->nItem)];
  item.nIndent = pNode->nDepth;
  item.nState &= ~UINT(ODLIS_COLLAPSED | ODLIS_EXPANDED);
  m_rows.push_back(pNode->nItem);
  m_nRowCount = static_cast<int>(m_rows.size());
  // An empty or stale map needs no entry, because ItemToDisplayIndex builds it from m_rows before
  // using it.
  if (!m_bDisplayStale && !m_itemToRow.empty()) m_itemToRow.emplace(pNode->nItem, m_nRowCount - 1);
  return true;
}

// The mask works both ways: on entry it says what is wanted, on return it names the values that
// are actually set. Numeric values are written whether asked for or not, so callers should test
// the returned mask before using them. In virtual mode the call may ask the parent for the data.
BOOL ODListModel::GetItem(ODListItemInfo* pInfo) {
  if (!pInfo) return FALSE;
  if (pInfo->iItem < -1 || pInfo->iItem >= GetItemCount()) return FALSE;
  if (pInfo->iSubItem < 0 || pInfo->iSubItem >= GetColumnCount()) return FALSE;
  const ODListItem* pRecord = GetItemRecord(pInfo->iItem, pInfo->iSubItem, pInfo->mask);
  if (!pRecord) return FALSE;
  // Kept aside because the caller's mask is overwritten, while the text step still needs to know
  // what was asked.
  const UINT nAsked = pInfo->mask;
  UINT mask = 0;
  pInfo->nBkColor = pRecord->nBkColor;
  pInfo->nExtraHeight = pRecord->nExtraHeight;
  pInfo->nIndent = pRecord->nIndent;
  if (pInfo->nBkColor >= 0) mask |= ODLIF_BKCOLOR;
  if (pInfo->nExtraHeight != 0) mask |= ODLIF_EXTRA;
  if (pInfo->nIndent >= 0) mask |= ODLIF_INDENT;
  ODCellField field;
  ODItemString::ReadField(pRecord->strCells, pInfo->iSubItem, &field);
  pInfo->nImage = field.nImage;
  pInfo->nOverlay = field.nOverlay;
  pInfo->nCheck = field.nCheck;
  pInfo->nColor = field.nColor;
  const bool bBuffer = (nAsked & ODLIF_TEXT) && pInfo->pszText && pInfo->cchTextMax > 0;
  if (bBuffer) {
    // One place is kept for the terminator, so "hello" read into a buffer of 4 gives "hel". The
    // text is cut without any sign to the caller.
    const size_t nCopy = std::min(field.strText.size(), size_t(pInfo->cchTextMax - 1));
    std::memcpy(pInfo->pszText, field.strText.data(), nCopy);
    pInfo->pszText[nCopy] = '\0';
    if (field.nLength >= 0) mask |= ODLIF_TEXT;
  } else if (!(nAsked & ODLIF_TEXT)) {
    pInfo->pszText = nullptr;
  }
  if (field.nImage >= 0) mask |= ODLIF_IMAGE;
  if (field.nOverlay >= 0) mask |= ODLIF_OVERLAY;
  if (field.nCheck >= 0) mask |= ODLIF_CHECK;
  if (field.nColor >= 0) mask |= ODLIF_COLOR;
  mask |= ODLIF_STATE | ODLIF_DATA;
  pInfo->nState = pRecord->nState;
  pInfo->dwData = pRecord->dwData;
  pInfo->mask = mask;
  return TRUE;
}

// Changes only the values named in the mask. The cell and the record are read whole, altered and
// written back, so everything else keeps its value. Virtual mode is refused because there is no
// stored item to change.
BOOL ODListModel::SetItem(const ODListItemInfo* pInfo, bool bUpdateScroll) {
  if (IsVirtual() || !pInfo) return FALSE;
  char szCurrent[kODTextBuffer] = {};
  ODListItemInfo current;
  current.mask = ODLIF_TEXT | ODLIF_STATE;
  current.iItem = pInfo->iItem;
  current.iSubItem = pInfo->iSubItem;
  current.pszText = szCurrent;
  current.cchTextMax = kODTextBuffer;
  // Out of range is refused rather than written past the items.
  if (!GetItem(&current)) return FALSE;
  ODListItem* pRecord = GetItemRecord(pInfo->iItem, pInfo->iSubItem, 0);
  ODCellField field;
  ODItemString::ReadField(pRecord->strCells, pInfo->iSubItem, &field);
  if (pInfo->mask & ODLIF_TEXT) {
    // A null pointer removes the text: length -1 is what GetItem takes as no text. An empty string
    // still counts as a text.
    field.nLength = pInfo->pszText ? 0 : -1;
    field.strText = pInfo->pszText ? pInfo->pszText : "";
  }
  if (pInfo->mask & ODLIF_COLOR) field.nColor = pInfo->nColor;
  if (pInfo->mask & ODLIF_IMAGE) field.nImage = pInfo->nImage;
  if (pInfo->mask & ODLIF_OVERLAY) field.nOverlay = pInfo->nOverlay;
  if (pInfo->mask & ODLIF_CHECK) field.nCheck = pInfo->nCheck;
  ODListItem record = *pRecord;
  if (pInfo->mask & ODLIF_BKCOLOR) record.nBkColor = pInfo->nBkColor;
  if (pInfo->mask & ODLIF_EXTRA) record.nExtraHeight = pInfo->nExtraHeight;
  if (pInfo->mask & ODLIF_INDENT) record.nIndent = pInfo->nIndent;
  if (pInfo->mask & ODLIF_DATA) record.dwData = pInfo->dwData;
  if (pInfo->mask & ODLIF_STATE)
    record.nState = (pInfo->nState & ~kODListOwnStates) | (record.nState & kODListOwnStates);
  ODItemString::ReplaceField(record.strCells, pInfo->iSubItem, field);
  SetItemRecord(pInfo->iItem, record);
  if (m_bRedraw) {
    if (bUpdateScroll) ScrollTo(ODScrollBarId::kVertical, GetScrollPos(ODScrollBarId::kVertical));
    // An item under a collapsed node has no row, so there is nothing to repaint.
    const int nRow = ItemToDisplayIndex(pInfo->iItem);
    if (nRow != kODNoRow) InvalidateRow(nRow);
  }
  return TRUE;
}

int ODListModel::GetItemText(int nItem, int nSubItem, char* pszBuf, int nSize) {
  if (!pszBuf || nSize <= 0) return 0;
  // Cleared first, so a failed read leaves an empty string instead of the buffer's old contents.
  pszBuf[0] = '\0';
  ODListItemInfo info;
  info.mask = ODLIF_TEXT;
  info.iItem = nItem;
  info.iSubItem = nSubItem;
  info.pszText = pszBuf;
  info.cchTextMax = nSize;
  if (!GetItem(&info)) return 0;
  return static_cast<int>(std::strlen(pszBuf));
}

// Goes through a fixed buffer, so the result holds at most kODTextBuffer - 1 characters; a bad
// index gives an empty string.
std::string ODListModel::GetItemText(int nItem, int nSubItem) {
  char sz[kODTextBuffer] = {};
  GetItemText(nItem, nSubItem, sz, sizeof sz);
  return sz;
}

BOOL ODListModel::SetItemText(int nItem, int nSubItem, const char* pszText) {
  ODListItemInfo info;
  info.mask = ODLIF_TEXT;
  info.iItem = nItem;
  info.iSubItem = nSubItem;
  info.pszText = const_cast<char*>(pszText);
  return SetItem(&info, false);
}

// Joins the shown columns in display order into one line. A cell gives its text, or failing that
// its image number, or its check value. With ';' as separator, cells "a;b" and "c" give "a b;c"
// and a newline.
std::string ODListModel::GetRowText(int nItem, char chSeparator) {
  std::string out;
  // A copy, not a reference: in virtual mode GetItem can call the parent, and a change to the
  // columns from there would alter m_order in the middle of the loop.
  const std::vector<int> order = GetColumnOrder();
  for (size_t i = 0; i < order.size(); ++i) {
    const int nColumn = m_pHeader->GetItemData(order[i]);
    char sz[kODTextBuffer] = {};
    ODListItemInfo info;
    info.mask = ODLIF_TEXT | ODLIF_IMAGE | ODLIF_CHECK | ODLIF_INDENT | ODLIF_STATE;
    info.iItem = nItem;
    info.iSubItem = nColumn;
    info.pszText = sz;
    info.cchTextMax = sizeof sz;
    std::string cell;
    if (GetItem(&info)) {
      if (info.mask & ODLIF_TEXT) {
        cell = sz;
        // Separators inside a cell become spaces, so the number of fields in the line always
        // matches the number of shown columns.
        std::replace(cell.begin(), cell.end(), chSeparator, ' ');
      } else if (info.mask & ODLIF_IMAGE) {
        cell = std::to_string(info.nImage);
      } else if (info.mask & ODLIF_CHECK) {
        cell = std::to_string(info.nCheck);
      }
      if (i == 0 && IsTree() && info.nIndent > 0) {
        std::string lead;
        // The first level has no lead and each further level adds two spaces. An expanded item
        // with indent 3 gets four spaces and '-' before its text.
        for (int k = 0; k < info.nIndent - 1; ++k) lead += "  ";
        const char chMark = (info.nState & ODLIS_EXPANDED)    ? '-'
                            : (info.nState & ODLIS_COLLAPSED) ? '+'
                                                              : ' ';
        cell = lead + chMark + cell;
      }
    }
    out += cell;
    out += i + 1 < order.size() ? chSeparator : '\n';
  }
  return out;
}

int ODListModel::GetItemAtRow(int nRow) const {
  // In virtual mode rows and items are the same numbers, and the value comes back without a range
  // check. Callers must check it against GetItemCount, as GetRowRecord does.
  if (nRow == kODNoRow || nRow == kODTopRow || IsVirtual()) return nRow;
  if (nRow < 0 || nRow >= static_cast<int>(m_rows.size())) return kODNoRow;
  return m_rows[nRow];
}

// The reverse of GetItemAtRow, using a map built only when needed. The first call after the rows
// change costs a pass over all rows, later ones a lookup. Items without a row give kODNoRow.
int ODListModel::ItemToDisplayIndex(int nItem) {
  if (nItem == kODTopRow || IsVirtual()) return nItem;
  if (m_rows.empty()) return kODNoRow;
  if (m_bDisplayStale || m_itemToRow.size() == 0) {
    m_itemToRow.clear();
    for (size_t r = 0; r < m_rows.size(); ++r) m_itemToRow.emplace(m_rows[r], int(r));
    m_bDisplayStale = FALSE;
  }
  auto it = m_itemToRow.find(nItem);
  return it == m_itemToRow.end() ? kODNoRow : it->second;
}

int ODListModel::GetRowRecord(int nRow, ODListItem* pOut) {
  const int nItem = GetItemAtRow(nRow);
  if (nItem == kODNoRow || nItem >= GetItemCount()) return kODNoRow;
  const ODListItem* pRecord = GetItemRecord(nItem, -1, 0);
  // Copied out because the record may sit in a cache slot that the next request for another item
  // can overwrite.
  if (pRecord && pOut) *pOut = *pRecord;
  return nItem;
}

// ---- records and the cache ---------------------------------------------------------

ODListItem* ODListModel::GetItemRecord(int nItem, int nSubItem, UINT nMask) {
  if (!IsVirtual()) {
    if (nItem == kODTopRow) return &m_topRow;
    if (nItem < 0 || nItem >= static_cast<int>(m_items.size())) return nullptr;
    return &m_items[nItem];
  }
  // With the cache off each call counts as a miss: the slot serves merely as working space and the
  // parent is asked again.
  ODListItem* pRecord = m_bCache ? CacheLookup(nItem) : nullptr;
  if (!pRecord) {
    pRecord = CacheClaim(nItem);
    *pRecord = ODListItem();
    // The row starts with blank cells, and only the requested column is filled now.
    pRecord->strCells = ODItemString::Blank(GetColumnCount());
    RequestItemData(pRecord, nItem, nSubItem, nMask);
    return pRecord;
  }
  // The cache fills cell by cell. Reading column 0 and then column 1 of an uncached item asks the
  // parent twice but uses one slot. A sub-item of -1 wants only the values of the row, so no cell
  // is checked.
  if (nSubItem >= 0 &&
      ODItemString::ReadField(pRecord->strCells, nSubItem, nullptr) != ODFieldRead::kFilled)
    RequestItemData(pRecord, nItem, nSubItem, nMask);
  return pRecord;
}

void ODListModel::SetItemRecord(int nItem, const ODListItem& record) {
  if (IsVirtual()) return;
  if (nItem == kODTopRow) {
    m_topRow = record;
  } else if (nItem >= 0 && nItem < static_cast<int>(m_items.size())) {
    m_items[nItem] = record;
  }
}

// Each item has exactly one possible slot, its index modulo kODCacheSize, so items n and n +
// kODCacheSize push each other out. The stored index tells whose data the slot holds. Negative
// indexes must be turned away before the modulo, which would give a negative slot.
ODListItem* ODListModel::CacheLookup(int nItem) {
  if (nItem == kODTopRow) return m_bTopRowCached ? &m_topRow : nullptr;
  if (nItem < 0) return nullptr;
  ODListCacheEntry& entry = m_cache[nItem % kODCacheSize];
  return entry.nItem == nItem ? &entry.record : nullptr;
}

// Takes the slot over from whichever item held it. The old contents are still in the record, so
// the caller has to reset it before filling it.
ODListItem* ODListModel::CacheClaim(int nItem) {
  if (nItem == kODTopRow || nItem < 0) {
    m_bTopRowCached = TRUE;
    return &m_topRow;
  }
  ODListCacheEntry& entry = m_cache[nItem % kODCacheSize];
  entry.nItem = nItem;
  return &entry.record;
}

void ODListModel::CacheInvalidate(int nItem) {
  // This empties the item slots but not the top row, which has its own flag; dropping everything
  // takes a second call for kODTopRow.
  if (nItem == kODNoRow) {
    for (ODListCacheEntry& entry : m_cache) entry.nItem = kODNoRow;
  } else if (nItem == kODTopRow) {
    m_bTopRowCached = FALSE;
  } else if (nItem >= 0 && m_cache[nItem % kODCacheSize].nItem == nItem) {
    m_cache[nItem % kODCacheSize].nItem = kODNoRow;
  }
}

void ODListModel::InvalidateCacheEntry(int nItem) {
  if (IsVirtual() || m_bCache) CacheInvalidate(nItem);
}

// Asks the parent for one cell and the values of its row, or for the row values alone when
// nSubItem is negative. Row values are replaced on every request, so the parent should supply them
// for whichever column is asked.
BOOL ODListModel::RequestItemData(ODListItem* pRecord, int nItem, int nSubItem, UINT nMask) {
  if (!m_pParent || !pRecord) return FALSE;
  // One spare byte past what the parent is told it may fill: the buffer is
  // always read as a terminated string, whatever the parent wrote.
  char szText[kODTextBuffer + 1] = {};
  ODListItemInfo info;
  info.mask = nMask;
  info.iItem = nItem;
  info.iSubItem = nSubItem;
  // The mask already carries the bits asked for. If the parent leaves such a bit on without
  // touching the value, these defaults make it read as not set.
  info.nColor = info.nImage = info.nCheck = info.nBkColor = info.nIndent = -1;
  info.nExtraHeight = 0;
  info.nState = 0;
  info.dwData = 0;
  info.nOverlay = 0;
  if (nSubItem >= 0) {
    info.pszText = szText;
    info.cchTextMax = kODTextBuffer;
    info.mask |= ODLIF_TEXT;
  }
  m_pParent->OnListRequestItem(&info);
  szText[kODTextBuffer - 1] = '\0';
  if (nSubItem >= 0) {
    ODCellField field;
    field.nImage = (info.mask & ODLIF_IMAGE) ? info.nImage : -1;
    field.nOverlay = (info.mask & ODLIF_OVERLAY) ? info.nOverlay : -1;
    field.nCheck = (info.mask & ODLIF_CHECK) ? info.nCheck : -1;
    field.nColor = (info.mask & ODLIF_COLOR) ? info.nColor : -1;
    field.nLength = 0;
    // The text is taken from the local buffer, so a different pointer placed in info.pszText by
    // the parent has no effect.
    field.strText = szText;
    ODItemString::ReplaceField(pRecord->strCells, nSubItem, field);
  }
  pRecord->nBkColor = (info.mask & ODLIF_BKCOLOR) ? info.nBkColor : -1;
  pRecord->nExtraHeight = (info.mask & ODLIF_EXTRA) ? info.nExtraHeight : 0;
  pRecord->nState = (info.mask & ODLIF_STATE) ? info.nState : 0;
  pRecord->nIndent = (info.mask & ODLIF_INDENT) ? info.nIndent : -1;
  pRecord->dwData = 0;
  return TRUE;
}

// ---- notifications ------------------------------------------------------------------

intptr_t ODListModel::SendNotify(const ODListNotify& n) {
  const int nBit = ODListNotifyBit(n.nCode);
  // Each code has one bit in the mask, and a cleared bit keeps the parent from being called. The
  // range test comes before the shift, which is undefined for a count outside 0 to 31. An
  // undelivered notification returns 0, just as a parent answering 0 would.
  if (nBit < 0 || nBit > 31 || !(m_dwNotifyMask & (1u << nBit)) || !m_pParent) return 0;
  return m_pParent->OnListNotify(n);
}

intptr_t ODListModel::NotifyItem(int nCode, int nItem, int nSubItem, DWORD dwA, DWORD dwB) {
  ODListNotify n;
  n.nCode = nCode;
  n.nItem = nItem;
  n.nSubItem = nSubItem;
  n.dwValueA = dwA;
  n.dwValueB = dwB;
  if (IsTree() && nItem >= 0) n.pNode = GetItemNode(nItem);
  return SendNotify(n);
}

intptr_t ODListModel::NotifyHit(int nCode, UINT nValue, const ODListHitTest& hit) {
  ODListNotify n;
  n.nCode = nCode;
  n.nValue = nValue;
  n.pt = hit.pt;
  n.nHitFlags = hit.nFlags;
  n.nItem = hit.nItem;
  n.nSubItem = hit.nColumn;
  if (IsTree() && hit.nItem >= 0) n.pNode = hit.pNode;
  // The item's data goes along only where items are stored; in virtual mode m_items cannot be
  // indexed by the hit row.
  if (hit.nItem >= 0 && !IsVirtual() && hit.nItem < GetItemCount())
    n.dwValueB = m_items[hit.nItem].dwData;
  return SendNotify(n);
}

// Turns a wheel movement into a scroll code and a step count. A delta of 120 with 3 lines gives
// {0, 3}, and -240 gives {1, 6}. With nWheelLines at -1 the page codes are used, so 120 gives {2,
// 1}.
ODWheelSteps ODListWheelSteps(int nDelta, int nWheelLines) {
  // Only the low 16 bits count, read as signed: 0xFF88 becomes -120.
  const int nSigned = static_cast<int16_t>(nDelta & 0xFFFF);
  if (nWheelLines == -1) {
    const int n = nSigned / 120;
    return n > 0 ? ODWheelSteps{2, n} : ODWheelSteps{3, -n};
  }
  // Multiplying before dividing lets small movements count: 60 with 3 lines gives 1, where
  // dividing first would give 0. What is left over is dropped, so 30 with 3 lines gives {1, 0}, a
  // code with no steps.
  const int n = nSigned * nWheelLines / 120;
  return n > 0 ? ODWheelSteps{0, n} : ODWheelSteps{1, -n};
}
