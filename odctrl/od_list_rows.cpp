// Row states, the focus row, the selection, the tree and deleting.
#include "odctrl/od_list_model.h"

#include <algorithm>

namespace {
bool Listed(const std::vector<int>& list, int nItem) {
  return std::find(list.begin(), list.end(), nItem) != list.end();
}
void Unlist(std::vector<int>& list, int nItem) {
  list.erase(std::remove(list.begin(), list.end(), nItem), list.end());
}

// The node after p in a depth-first walk of pTop's subtree (pTop left out),
// or null at its end; it follows the links, so a deep tree costs no stack.
ODListTreeNode* NextInSubtree(ODListTreeNode* p, const ODListTreeNode* pTop) {
  if (p->pFirstChild) return p->pFirstChild;
  while (p != pTop && !p->pNextSibling) p = p->pParent;
  return p == pTop ? nullptr : p->pNextSibling;
}

ODListTreeNode* FirstLeafUnder(ODListTreeNode* p) {
  while (p->pFirstChild) p = p->pFirstChild;
  return p;
}

// Items leaving one at a time, each announced with the index it would have if
// those before it had already gone. Counted in a Fenwick tree, so that a
// batch costs its size, not its size times the number of items.
class ItemRemoval {
 public:
  explicit ItemRemoval(int nCount) : m_gone(size_t(nCount) + 1, 0), m_bGone(size_t(nCount)) {}
  bool Covers(int nItem) const { return nItem >= 0 && nItem < Count(); }
  // The item's index among those still there.
  int IndexNow(int nItem) const {
    int nBelow = 0;
    for (int i = nItem; i > 0; i -= i & -i) nBelow += m_gone[size_t(i)];
    return nItem - nBelow;
  }
  void Remove(int nItem) {
    m_bGone[size_t(nItem)] = true;
    for (int i = nItem + 1; i <= Count(); i += i & -i) ++m_gone[size_t(i)];
  }
  bool IsRemoved(int nItem) const { return Covers(nItem) && m_bGone[size_t(nItem)]; }
  const std::vector<bool>& Removed() const { return m_bGone; }

 private:
  int Count() const { return static_cast<int>(m_bGone.size()); }
  std::vector<int> m_gone;  // the tree's counts, indexed from 1
  std::vector<bool> m_bGone;
};
}  // namespace

void ODListModel::SetRowState(int nRow, UINT nValue, UINT nMask) {
  ODListItem* pRecord = nullptr;
  if (nRow == kODTopRow) {
    pRecord = &m_topRow;
  } else if (!IsVirtual()) {
    const int nItem = GetItemAtRow(nRow);
    if (nItem >= 0 && nItem < static_cast<int>(m_items.size())) pRecord = &m_items[nItem];
  }
  if (pRecord) pRecord->nState = (pRecord->nState & ~nMask) | (nValue & nMask);
  InvalidateCacheEntry(GetItemAtRow(nRow));
}

UINT ODListModel::GetRowState(int nRow) {
  const int nItem = GetItemAtRow(nRow);
  if (nItem == kODNoRow || GetColumnCount() == 0) {
    if (nItem >= 0 && nItem < static_cast<int>(m_items.size())) return m_items[nItem].nState;
    return nItem == kODTopRow ? m_topRow.nState : 0;
  }
  ODListItemInfo info;
  info.mask = ODLIF_STATE;
  info.iItem = nItem;
  info.iSubItem = 0;
  return GetItem(&info) ? info.nState : 0;
}

void ODListModel::SetItemState(int nItem, UINT nValue, UINT nMask) {
  // The list of selected items follows the selected bit only when the bit is
  // written, so it always agrees with the rows.
  if (nMask & ODLIS_SELECTED) {
    if (nValue & ODLIS_SELECTED) {
      if (!Listed(m_selected, nItem)) m_selected.push_back(nItem);
    } else {
      Unlist(m_selected, nItem);
    }
  }
  const int nRow = ItemToDisplayIndex(nItem);
  if (nRow != kODNoRow) {
    SetRowState(nRow, nValue, nMask);
    InvalidateRow(nRow);
  } else if (!IsVirtual() && nItem >= 0 && nItem < static_cast<int>(m_items.size())) {
    // An item under a collapsed node keeps its state for when it shows again.
    UINT& state = m_items[nItem].nState;
    state = (state & ~nMask) | (nValue & nMask);
  }
}

UINT ODListModel::GetItemState(int nItem) { return GetRowState(ItemToDisplayIndex(nItem)); }

int ODListModel::GetFocusCell(int* pColumn) const {
  if (pColumn) *pColumn = m_nFocusColumn;
  return m_nFocusRow;
}

BOOL ODListModel::SetFocusCell(int nRow, int nPosition) {
  // The header's stored value names a column only when it is one of ours.
  const ODListColumn* pColumn = GetColumn(ColumnIndexAt(nPosition));
  if (pColumn && (pColumn->nFormat & ODLCF_NOFOCUS)) return FALSE;
  if (nRow < kODNoRow || nRow >= m_nRowCount) return FALSE;
  if (nPosition < -1 || nPosition >= GetShownColumnCount()) return FALSE;
  if (m_nFocusRow >= kODTopRow && m_nFocusRow != nRow) {
    SetRowState(m_nFocusRow, 0, ODLIS_FOCUSED);
    InvalidateRow(m_nFocusRow);
  }
  m_nFocusColumn = nPosition;
  m_nFocusRow = nRow;
  if (nRow >= kODTopRow) {
    SetRowState(nRow, ODLIS_FOCUSED, ODLIS_FOCUSED);
    InvalidateRow(nRow);
  }
  return TRUE;
}

int ODListModel::MoveFocusColumn(bool bLeft) {
  const int nCount = GetShownColumnCount();
  auto focusable = [this](int nPosition) {
    const ODListColumn* pColumn = GetColumn(ColumnIndexAt(nPosition));
    return pColumn && !(pColumn->nFormat & ODLCF_NOFOCUS);
  };
  int nTo = m_nFocusColumn;
  if (bLeft) {
    nTo = -1;
    for (int p = m_nFocusColumn - 1; p >= 0; --p) {
      if (focusable(p)) {
        nTo = p;
        break;
      }
    }
  } else if (m_nFocusColumn >= nCount - 1) {
    nTo = nCount - 1;
  } else {
    for (int p = m_nFocusColumn + 1; p < nCount; ++p) {
      if (focusable(p)) {
        nTo = p;
        break;
      }
    }
  }
  m_nFocusColumn = nTo;
  return nTo;
}

BOOL ODListModel::SelectRange(int nFocus, int nAnchor, bool bSelect, bool bKeepOthers, bool bToggle,
                              bool bNotify) {
  if ((m_dwStyle & ODLS_SINGLESEL) && bSelect) {
    nAnchor = nFocus;
    bKeepOthers = false;
    for (int nItem = 0; nItem < static_cast<int>(m_items.size()); ++nItem)
      SetItemState(nItem, 0, ODLIS_SELECTED);
    m_selected.clear();
    OnInvalidateAll();
  }
  if (m_nFocusRow >= kODTopRow && m_nFocusRow != nFocus) {
    SetRowState(m_nFocusRow, 0, ODLIS_FOCUSED);
    InvalidateRow(m_nFocusRow);
  }
  m_nFocusRow = nFocus;
  if (nFocus >= kODTopRow) SetRowState(nFocus, ODLIS_FOCUSED, ODLIS_FOCUSED);
  const int nLow = std::min(nFocus, nAnchor), nHigh = std::max(nFocus, nAnchor);
  if (bSelect) {
    // The top row is a row of the range when the list has one.
    const int nFirstRow = (m_dwStyle & ODLS_TOPROW) ? kODTopRow : 0;
    for (int nRow = std::max(nLow, nFirstRow); nRow <= nHigh && nRow < m_nRowCount; ++nRow) {
      const int nItem = GetItemAtRow(nRow);
      const UINT nOld = GetRowState(nRow);
      const UINT nNew = bToggle ? (nOld ^ ODLIS_SELECTED) : (nOld | ODLIS_SELECTED);
      if (nNew == nOld) continue;
      if (bNotify && NotifyItem(ODLN_STATECHANGING, nItem, -1, nNew, 0) != 0) continue;
      if (nNew & ODLIS_SELECTED) {
        if (!Listed(m_selected, nItem)) m_selected.push_back(nItem);
      } else {
        Unlist(m_selected, nItem);
      }
      SetRowState(nRow, nNew, ODLIS_SELECTED);
      if (bNotify) NotifyItem(ODLN_STATECHANGED, nItem, -1, nNew, 0);
    }
    OnInvalidateRows(nLow, nHigh);
  } else {
    InvalidateRow(nLow);
  }
  if (!bKeepOthers && bSelect) {
    const std::vector<int> listed = m_selected;
    for (int nItem : listed) {
      const int nRow = ItemToDisplayIndex(nItem);
      if (nRow >= nLow && nRow <= nHigh) continue;
      const UINT nOld = nRow == kODNoRow ? (nItem < int(m_items.size()) ? m_items[nItem].nState : 0)
                                         : GetRowState(nRow);
      if (!(nOld & ODLIS_SELECTED)) continue;
      const UINT nNew = nOld & ~ODLIS_SELECTED;
      if (bNotify && NotifyItem(ODLN_STATECHANGING, nItem, -1, nNew, 0) != 0) continue;
      if (nRow != kODNoRow) {
        SetRowState(nRow, nNew, ODLIS_SELECTED);
      } else if (nItem >= 0 && nItem < static_cast<int>(m_items.size())) {
        m_items[nItem].nState = nNew;
      }
      if (bNotify) NotifyItem(ODLN_STATECHANGED, nItem, -1, nNew, 0);
      if (nRow != kODNoRow) InvalidateRow(nRow);
      Unlist(m_selected, nItem);
    }
  }
  return OnUpdateWindow();
}

void ODListModel::ClearSelection() {
  for (int nItem : m_selected) {
    const int nRow = ItemToDisplayIndex(nItem);
    if (nRow != kODNoRow) {
      SetRowState(nRow, 0, ODLIS_SELECTED);
      InvalidateRow(nRow);
    } else if (!IsVirtual() && nItem >= 0 && nItem < static_cast<int>(m_items.size())) {
      m_items[nItem].nState &= ~ODLIS_SELECTED;
    }
  }
  m_selected.clear();
}

// ---- tree ----------------------------------------------------------------------

ODListTreeNode* ODListModel::GetItemNode(int nItem) {
  if (nItem < 0 || IsVirtual() || nItem >= static_cast<int>(m_items.size())) return nullptr;
  return m_items[nItem].pNode;
}

ODListTreeNode* ODListModel::GetRelatedNode(ODListTreeNode* pNode, ODNodeRelation relation) {
  if (pNode == kODTreeRoot) pNode = &m_root;
  if (!pNode) return nullptr;
  switch (relation) {
    case ODNodeRelation::kRoot:
      while (pNode->pParent && pNode->pParent != &m_root) pNode = pNode->pParent;
      return pNode == &m_root ? nullptr : pNode;
    case ODNodeRelation::kNext:
      return pNode->pNextSibling;
    case ODNodeRelation::kPrevious: {
      if (!pNode->pParent) return nullptr;
      ODListTreeNode* p = pNode->pParent->pFirstChild;
      if (p == pNode) return nullptr;
      while (p && p->pNextSibling != pNode) p = p->pNextSibling;
      return p;
    }
    case ODNodeRelation::kParent:
      return pNode->pParent == &m_root ? nullptr : pNode->pParent;
    case ODNodeRelation::kChild:
      return pNode->pFirstChild;
    case ODNodeRelation::kFocus:
      return GetItemNode(GetItemAtRow(m_nFocusRow));
  }
  return nullptr;
}

ODListTreeNode* ODListModel::GetVisibleAncestor(ODListTreeNode* pNode) {
  ODListTreeNode* pVisible = pNode;
  for (ODListTreeNode* p = pNode ? pNode->pParent : nullptr; p && p != &m_root; p = p->pParent) {
    if (!p->bExpanded) pVisible = p;
  }
  return pVisible;
}

void ODListModel::ClearFocusBit() {
  if (m_nFocusRow >= kODTopRow) SetRowState(m_nFocusRow, 0, ODLIS_FOCUSED);
}

ODListTreeNode* ODListModel::TakeFocusNode() {
  ODListTreeNode* pNode = nullptr;
  const int nItem = GetItemAtRow(m_nFocusRow);
  if (nItem >= kODTopRow) {
    ClearFocusBit();
    pNode = GetItemNode(nItem);
  }
  m_nFocusRow = kODNoRow;
  return pNode;
}

void ODListModel::KeepFocusInView() {
  int nFirst = GetScrollPos(ODScrollBarId::kVertical), nLast = 0;
  CountVisibleRows(true, &nFirst, &nLast, false);
  if (m_nFocusRow <= nFirst || nLast <= m_nFocusRow - 1) {
    nLast = std::max(m_nFocusRow, 0);
    int nTop = 0;
    CountVisibleRows(true, &nTop, &nLast, true);
    nFirst = nTop;
  }
  ScrollTo(ODScrollBarId::kVertical, nFirst < -1 ? 0 : std::max(nFirst, 0));
}

void ODListModel::SetFocusNode(ODListTreeNode* pNode) {
  m_nFocusRow = pNode ? ItemToDisplayIndex(pNode->nItem) : -1;
  if (pNode && m_nFocusRow == kODNoRow) {
    ScrollTo(ODScrollBarId::kVertical, 0);
    return;
  }
  if (m_nFocusRow >= kODTopRow) SetRowState(m_nFocusRow, ODLIS_FOCUSED, ODLIS_FOCUSED);
  KeepFocusInView();
}

void ODListModel::DeselectDescendantsOf(ODListTreeNode* pNode) {
  // The list of selected items is filtered once at the end: searching it for
  // every node would cost the subtree's size times the selection's.
  std::vector<int> under;
  for (ODListTreeNode* p = pNode->pFirstChild; p; p = NextInSubtree(p, pNode)) {
    if (p->nItem >= 0 && p->nItem < static_cast<int>(m_items.size()))
      m_items[p->nItem].nState &= ~ODLIS_SELECTED;
    if (!m_selected.empty()) under.push_back(p->nItem);
  }
  if (under.empty()) return;
  std::sort(under.begin(), under.end());
  m_selected.erase(std::remove_if(m_selected.begin(), m_selected.end(),
                                  [&under](int nItem) {
                                    return std::binary_search(under.begin(), under.end(), nItem);
                                  }),
                   m_selected.end());
}

void ODListModel::DeselectDescendants(ODListTreeNode* pNode) {
  if (pNode) DeselectDescendantsOf(pNode);
}

BOOL ODListModel::ExpandNode(ODListTreeNode* pNode, ODExpandAction action) {
  if (!pNode || !IsTree()) return FALSE;
  switch (action) {
    case ODExpandAction::kCollapse:
      pNode->bExpanded = FALSE;
      break;
    case ODExpandAction::kExpand:
      pNode->bExpanded = TRUE;
      break;
    case ODExpandAction::kToggle:
      pNode->bExpanded = !pNode->bExpanded;
      break;
    default:
      return FALSE;
  }
  const int nFocusItem = GetItemAtRow(m_nFocusRow);
  ClearFocusBit();
  RebuildTreeRows();
  ODListTreeNode* pFocus = GetItemNode(nFocusItem);
  if (pFocus) {
    ODListTreeNode* pVisible = GetVisibleAncestor(pFocus);
    m_nFocusRow = ItemToDisplayIndex(pVisible->nItem);
    if (m_nFocusRow >= 0) SetRowState(m_nFocusRow, ODLIS_FOCUSED, ODLIS_FOCUSED);
    DeselectDescendants(pVisible);
    KeepFocusInView();
  } else if (m_nFocusRow >= m_nRowCount) {
    m_nFocusRow = kODNoRow;
  }
  OnInvalidateAll();
  return TRUE;
}

// A row's indent and its expand bits are the control's own (SetItem never
// changes them): they are written into the records here, not through the
// record slots, which would copy every record of a large tree at each rebuild.
void ODListModel::RebuildTreeRows() {
  m_rows.clear();
  m_nRowCount = 0;
  // Iterative walk: a deep tree must not run the stack out.
  std::vector<ODListTreeNode*> stack;
  for (ODListTreeNode* p = m_root.pFirstChild; p; p = p->pNextSibling) stack.push_back(p);
  std::reverse(stack.begin(), stack.end());
  while (!stack.empty()) {
    ODListTreeNode* pNode = stack.back();
    stack.pop_back();
    if (pNode->nItem >= 0 && pNode->nItem < static_cast<int>(m_items.size())) {
      ODListItem& item = m_items[pNode->nItem];
      item.nIndent = pNode->nDepth;
      item.nState &= ~(ODLIS_COLLAPSED | ODLIS_EXPANDED);
      if (pNode->pFirstChild) item.nState |= pNode->bExpanded ? ODLIS_EXPANDED : ODLIS_COLLAPSED;
      m_rows.push_back(pNode->nItem);
      ++m_nRowCount;
    }
    if (pNode->bExpanded) {
      std::vector<ODListTreeNode*> children;
      for (ODListTreeNode* c = pNode->pFirstChild; c; c = c->pNextSibling) children.push_back(c);
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
  }
  MarkDisplayStale();
}

int ODListModel::ColumnOf(const ODListTreeNode* pNode, int nColumn) const {
  return pNode->nSpanColumn >= 0 ? pNode->nSpanColumn : nColumn;
}

void ODListModel::InsertNodeAt(int nColumn, ODListTreeNode* pParent, uintptr_t nPosition,
                               ODListTreeNode* pNode, bool bAscending) {
  if (!pNode) return;
  if (!pParent || pParent == kODTreeRoot) pParent = &m_root;
  pNode->pParent = pParent;
  pNode->nDepth = pParent->nDepth + 1;  // the root is depth 0, its children 1
  pNode->pNextSibling = nullptr;
  ODListTreeNode** ppLink = &pParent->pFirstChild;
  if (!*ppLink || nPosition == kODInsertFirst) {
    pNode->pNextSibling = *ppLink;
    *ppLink = pNode;
    return;
  }
  if (nPosition == kODInsertSort) {
    while (*ppLink) {
      const int nCompare = CompareItems(pNode->nItem, ColumnOf(pNode, nColumn), (*ppLink)->nItem,
                                        ColumnOf(*ppLink, nColumn));
      if (bAscending ? nCompare <= 0 : nCompare >= 0) break;
      ppLink = &(*ppLink)->pNextSibling;
    }
  } else if (nPosition == kODInsertLast) {
    while (*ppLink) ppLink = &(*ppLink)->pNextSibling;
  } else {
    ODListTreeNode* pAfter = reinterpret_cast<ODListTreeNode*>(nPosition);
    while (*ppLink && *ppLink != pAfter) ppLink = &(*ppLink)->pNextSibling;
    if (*ppLink) ppLink = &(*ppLink)->pNextSibling;
  }
  pNode->pNextSibling = *ppLink;
  *ppLink = pNode;
}

// ---- deleting ----------------------------------------------------------------------

BOOL ODListModel::DeleteAllItems() {
  if (IsVirtual()) return FALSE;
  if (IsTree()) {
    DeleteNodeItems(&m_root, true);
  } else {
    for (int nItem = 0; nItem < static_cast<int>(m_items.size()); ++nItem)
      NotifyItem(ODLN_DELETEITEM, nItem, 0, 0, m_items[nItem].dwData);
  }
  m_rows.clear();
  m_items.clear();
  m_selected.clear();
  MarkDisplayStale();
  m_nRowCount = 0;
  m_nFocusRow = kODNoRow;
  ScrollTo(ODScrollBarId::kVertical, 0);
  OnInvalidateAll();
  return TRUE;
}

BOOL ODListModel::DeleteItemAt(int nItem) {
  if (IsVirtual() || nItem < 0 || nItem >= static_cast<int>(m_items.size())) return FALSE;
  NotifyItem(ODLN_DELETEITEM, nItem, 0, 0, m_items[nItem].dwData);
  // The nodes of the later items follow them down one index.
  for (size_t i = size_t(nItem) + 1; i < m_items.size(); ++i) {
    if (m_items[i].pNode) --m_items[i].pNode->nItem;
  }
  m_items.erase(m_items.begin() + nItem);
  if (!IsTree()) {
    m_rows.erase(std::remove(m_rows.begin(), m_rows.end(), nItem), m_rows.end());
    for (int& n : m_rows) {
      if (n > nItem) --n;
    }
    m_nRowCount = static_cast<int>(m_rows.size());
    MarkDisplayStale();
  }
  Unlist(m_selected, nItem);
  for (int& n : m_selected) {
    if (n > nItem) --n;
  }
  return TRUE;
}

// As deleting the nodes one by one would, children before their parent: each
// item is announced with its index among the items still there, and leaves
// the selection; the items then go all at once, since deleting them one by
// one renumbers the rest each time and costs the subtree's size times the
// number of items. The walk follows the links: a deep tree costs no stack.
void ODListModel::DeleteNodeItems(ODListTreeNode* pNode, bool bChildrenOnly) {
  ItemRemoval removal(IsVirtual() ? 0 : static_cast<int>(m_items.size()));
  auto remove = [this, &removal](ODListTreeNode* p) {
    if (removal.Covers(p->nItem) && !removal.IsRemoved(p->nItem)) {
      ODListNotify n;
      n.nCode = ODLN_DELETEITEM;
      n.nItem = removal.IndexNow(p->nItem);
      n.nSubItem = 0;
      n.dwValueB = m_items[size_t(p->nItem)].dwData;
      if (IsTree()) n.pNode = p;
      SendNotify(n);
      removal.Remove(p->nItem);
      m_items[size_t(p->nItem)].pNode = nullptr;
    }
    delete p;
  };
  if (pNode->pFirstChild) {
    // Post-order: by the time a node is reached its children are gone, so it
    // is its parent's first child.
    ODListTreeNode* p = FirstLeafUnder(pNode->pFirstChild);
    while (p != pNode) {
      ODListTreeNode* pNext = p->pNextSibling ? FirstLeafUnder(p->pNextSibling) : p->pParent;
      p->pParent->pFirstChild = p->pNextSibling;
      remove(p);
      p = pNext;
    }
  }
  if (!bChildrenOnly && pNode != &m_root) {
    ODListTreeNode* pParent = pNode->pParent;
    ODListTreeNode** ppLink = pParent ? &pParent->pFirstChild : nullptr;
    while (ppLink && *ppLink && *ppLink != pNode) ppLink = &(*ppLink)->pNextSibling;
    if (ppLink && *ppLink) *ppLink = pNode->pNextSibling;
    remove(pNode);
  }
  DropRemovedItems(removal.Removed());
}

// One pass over the items, the nodes, the selection and the rows, after a
// batch of items was announced and marked for removal.
void ODListModel::DropRemovedItems(const std::vector<bool>& removed) {
  constexpr int kGone = -1;
  std::vector<int> newIndex(removed.size(), kGone);
  size_t nKept = 0;
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (i < removed.size() && removed[i]) continue;
    if (nKept != i) m_items[nKept] = std::move(m_items[i]);
    if (m_items[nKept].pNode) m_items[nKept].pNode->nItem = int(nKept);
    if (i < newIndex.size()) newIndex[i] = int(nKept);
    ++nKept;
  }
  if (nKept == m_items.size()) return;
  m_items.resize(nKept);
  auto renumber = [&newIndex](std::vector<int>& list) {
    size_t nOut = 0;
    for (const int nItem : list) {
      if (nItem >= 0 && size_t(nItem) < newIndex.size()) {
        if (newIndex[size_t(nItem)] == kGone) continue;
        list[nOut++] = newIndex[size_t(nItem)];
      } else {
        list[nOut++] = nItem;  // the top row and anything not an item stay as they are
      }
    }
    list.resize(nOut);
  };
  renumber(m_selected);
  if (!IsTree()) {
    renumber(m_rows);
    m_nRowCount = static_cast<int>(m_rows.size());
    MarkDisplayStale();
  }
}

void ODListModel::DeleteNode(ODListTreeNode* pNode, bool bChildrenOnly) {
  if (pNode == kODTreeRoot) pNode = &m_root;
  if (!pNode) return;
  DeleteNodeItems(pNode, bChildrenOnly);
  // The rows shown must not name deleted or renumbered items.
  if (IsTree()) {
    if (m_nFocusRow >= 0) m_nFocusRow = kODNoRow;
    RebuildTreeRows();
  }
}
