/*
 * Holds the records of a list box and answers where they lie and what clicks, keys and the mouse
 * do to them, without touching a window. A change of items or heights only marks the table of tops
 * stale; the next position query rebuilds it in one pass, and the lookups by height then search it
 * by halving. The selection is a bit in each record and so moves along with it, while the hot item
 * and the anchor are plain indices that inserts and deletes must shift.
 */
#include "odctrl/od_list_box_model.h"

#include <algorithm>

namespace {

// An index that pointed at or past a removed item.
int AfterDelete(int nIndex, int nDeleted) {
  // kNone is -1, below each valid index, and passes through unchanged. With item 2 deleted, 4
  // becomes 3 and 1 stays.
  if (nIndex == nDeleted) return CODListBoxModel::kNone;
  return nIndex > nDeleted ? nIndex - 1 : nIndex;
}

}  // namespace

const CODListBoxItem* CODListBoxModel::GetItem(int nIndex) const {
  // The pointer leads into the vector, so it must not be kept across an insert, a delete or a
  // clear.
  return IsIndex(nIndex) ? &m_items[static_cast<size_t>(nIndex)] : nullptr;
}

int CODListBoxModel::Insert(int nIndex, const char* pszText, DWORD dwData) {
  if (!IsIndex(nIndex)) nIndex = GetCount();
  CODListBoxItem item;
  // With variable heights this is what the item counts for until SetMeasuredHeight replaces it.
  item.nHeight = m_nFixedHeight;
  item.dwData = dwData;
  if (pszText) {
    item.strText = pszText;
    item.nFlags |= OD_LBIF_TEXT;
  }
  m_items.insert(m_items.begin() + nIndex, item);
  // Both indices go on naming the same records: an insert at 2 moves a hot item 2 to 3. kNone
  // stays, as nIndex is at least 0 here.
  if (m_nHot >= nIndex) ++m_nHot;
  if (m_nAnchor >= nIndex) ++m_nAnchor;
  m_bTopsValid = false;
  return nIndex;
}

bool CODListBoxModel::Delete(int nIndex) {
  if (!IsIndex(nIndex)) return false;
  m_items.erase(m_items.begin() + nIndex);
  m_nHot = AfterDelete(m_nHot, nIndex);
  m_nAnchor = AfterDelete(m_nAnchor, nIndex);
  m_bTopsValid = false;
  return true;
}

void CODListBoxModel::Clear() {
  m_items.clear();
  m_nHot = m_nAnchor = kNone;
  m_bTopsValid = false;
}

bool CODListBoxModel::SetImage(int nIndex, int nImage, ODListBoxImagePos pos) {
  if (!IsIndex(nIndex)) return false;
  CODListBoxItem& item = m_items[static_cast<size_t>(nIndex)];
  item.nImage = nImage;
  item.imagePos = pos;
  item.nFlags |= OD_LBIF_IMAGE;
  return true;
}

// ---- heights ----------------------------------------------------------------------------

void CODListBoxModel::SetFixedHeight(int nHeight) {
  // Heights are never negative, so the tops never fall; the searches by halving need them in that
  // order.
  m_nFixedHeight = std::max(nHeight, 0);
  m_bTopsValid = false;
}

void CODListBoxModel::SetVariable(bool bVariable) {
  m_bVariable = bVariable;
  m_bTopsValid = false;
}

bool CODListBoxModel::SetMeasuredHeight(int nIndex, int nHeight) {
  if (!IsIndex(nIndex)) return false;
  m_items[static_cast<size_t>(nIndex)].nHeight = std::max(nHeight, 0);
  m_bTopsValid = false;
  return true;
}

int CODListBoxModel::GetItemHeight(int nIndex) const {
  if (!IsIndex(nIndex)) return 0;
  return m_bVariable ? m_items[static_cast<size_t>(nIndex)].nHeight : m_nFixedHeight;
}

const std::vector<int>& CODListBoxModel::Tops() const {
  if (m_bTopsValid) return m_tops;
  // One entry more than there are items: heights 10, 0 and 5 give 0, 10, 10, 15. An empty list
  // still has the single 0, so back() is valid.
  m_tops.assign(m_items.size() + 1, 0);
  for (int i = 0; i < GetCount(); ++i)
    m_tops[static_cast<size_t>(i) + 1] = m_tops[static_cast<size_t>(i)] + GetItemHeight(i);
  m_bTopsValid = true;
  return m_tops;
}

int CODListBoxModel::GetItemTop(int nIndex) const {
  if (nIndex <= 0) return 0;
  return Tops()[static_cast<size_t>(std::min(nIndex, GetCount()))];
}

int CODListBoxModel::GetTotalHeight() const { return Tops().back(); }

int CODListBoxModel::ItemAtY(int y) const {
  const std::vector<int>& tops = Tops();
  if (m_items.empty() || y < 0 || y >= tops.back()) return kNone;
  // The last top at or above y: items of height 0 hold no point.
  const auto it = std::upper_bound(tops.begin(), tops.end(), y);
  // With tops 0, 10, 10, 15 and y = 10 the search stops at entry 3, which gives item 2 and skips
  // the empty item 1.
  return static_cast<int>(it - tops.begin()) - 1;
}

int CODListBoxModel::FirstIntersecting(int nTop, int nBottom) const {
  const std::vector<int>& tops = Tops();
  if (m_items.empty() || nBottom <= nTop) return kNone;
  // The first item whose bottom passes the top of the area.
  const auto it = std::upper_bound(tops.begin() + 1, tops.end(), nTop);
  if (it == tops.end()) return kNone;
  // Entry k is the bottom of item k - 1. With tops 0, 10, 20 and nTop = 10 this gives item 1, as
  // item 0 ends just before the area.
  const int n = static_cast<int>(it - tops.begin()) - 1;
  return tops[static_cast<size_t>(n)] < nBottom ? n : kNone;
}

// ---- selection ----------------------------------------------------------------------------

int CODListBoxModel::GetCurSel() const {
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[static_cast<size_t>(i)].IsSelected()) return i;
  return kNone;
}

bool CODListBoxModel::IsSelected(int nIndex) const {
  return IsIndex(nIndex) && m_items[static_cast<size_t>(nIndex)].IsSelected();
}

bool CODListBoxModel::SetSel(int nIndex, bool bSelect) {
  if (!IsIndex(nIndex)) return false;
  UINT& nState = m_items[static_cast<size_t>(nIndex)].nState;
  nState = bSelect ? (nState | OD_LBIS_SELECTED) : (nState & ~OD_LBIS_SELECTED);
  return true;
}

void CODListBoxModel::ClearSelection() {
  for (CODListBoxItem& item : m_items) item.nState &= ~OD_LBIS_SELECTED;
}

void CODListBoxModel::SelectOnly(int nIndex) {
  ClearSelection();
  SetSel(nIndex, true);
}

std::vector<int> CODListBoxModel::GetSelection() const {
  std::vector<int> out;
  for (int i = 0; i < GetCount(); ++i)
    if (m_items[static_cast<size_t>(i)].IsSelected()) out.push_back(i);
  return out;
}

void CODListBoxModel::Click(int nIndex, ODListBoxSelMode mode, bool bCtrl, bool bShift) {
  if (!IsIndex(nIndex)) return;
  switch (mode) {
    case ODListBoxSelMode::kMultiple:
      SetSel(nIndex, !IsSelected(nIndex));
      break;
    case ODListBoxSelMode::kExtended:
      if (bCtrl) {
        SetSel(nIndex, !IsSelected(nIndex));
        m_nAnchor = nIndex;
      } else if (bShift) {
        // The anchor itself stays, so with anchor 5 a Shift click on 2 and then on 8 selects 2 to
        // 5 and then 5 to 8.
        const int nFrom = m_nAnchor == kNone ? 0 : m_nAnchor;
        ClearSelection();
        for (int i = std::min(nFrom, nIndex); i <= std::max(nFrom, nIndex); ++i) SetSel(i, true);
      } else {
        SelectOnly(nIndex);
        m_nAnchor = nIndex;
      }
      break;
    case ODListBoxSelMode::kSingle:
      SelectOnly(nIndex);
      break;
  }
}

bool CODListBoxModel::Hover(int nIndex, bool bSelectHot) {
  if (!IsIndex(nIndex)) nIndex = kNone;
  if (nIndex == m_nHot) return false;
  m_nHot = nIndex;
  // Leaving the items clears the hot item but keeps the last selection.
  if (bSelectHot && nIndex != kNone) SelectOnly(nIndex);
  return true;
}

ODListBoxKeyMove CODListBoxModel::Key(ODListBoxKey key) {
  // Read before the selection is cleared. With nothing selected it is -1, so Down gives 0 and Up
  // gives -2, which wraps to the last item.
  const int nCurrent = GetCurSel();
  ClearSelection();
  int nNew = nCurrent;
  if (key == ODListBoxKey::kUp) nNew = nCurrent - 1;
  if (key == ODListBoxKey::kDown) nNew = nCurrent + 1;
  if (m_items.empty()) return {nCurrent, kNone, nNew != nCurrent};
  if (nNew < 0) nNew = GetCount() - 1;
  if (nNew >= GetCount()) nNew = 0;
  m_nHot = nNew;
  SetSel(nNew, true);
  return {nCurrent, nNew, nNew != nCurrent};
}
