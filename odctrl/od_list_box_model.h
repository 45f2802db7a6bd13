// The list box's items and selection apart from its window: the item
// records, where each item lies (one fixed height or a height per item),
// the item at a height found by halving, and what clicks, keys and the mouse
// do to the selection, the hot item and the anchor. Portable.
#pragma once

#include "afx/types.h"

#include <string>
#include <vector>

// The item's state and flags as its record keeps them.
constexpr UINT OD_LBIS_SELECTED = 0x02;
constexpr UINT OD_LBIF_TEXT = 0x01;   // background and text are drawn
constexpr UINT OD_LBIF_IMAGE = 0x02;  // a frame of the image strip is drawn

// Where the image sits: at the left with the text 2 pixels after it, or
// under the text, which starts at the item's left.
enum class ODListBoxImagePos : int { kLeft = 0, kUnderText = 1 };

// What a click does: single selection, LBS_MULTIPLESEL, LBS_EXTENDEDSEL.
enum class ODListBoxSelMode : int { kSingle, kMultiple, kExtended };

enum class ODListBoxKey : int { kUp, kDown, kOther };

// What a key did: the item before and after (kNone: none); bMoved when the
// key asked for another item, which on an empty list Up and Down still do.
struct ODListBoxKeyMove {
  int nOld;
  int nNew;
  bool bMoved;
};

struct CODListBoxItem {
  int nHeight = 0;  // with variable heights
  std::string strText;
  DWORD dwData = 0;
  UINT nState = 0;
  UINT nFlags = 0;
  int nImage = 0;
  ODListBoxImagePos imagePos = ODListBoxImagePos::kLeft;

  bool IsSelected() const { return (nState & OD_LBIS_SELECTED) != 0; }
};

class CODListBoxModel {
 public:
  static constexpr int kNone = -1;

  // Items
  int GetCount() const { return static_cast<int>(m_items.size()); }
  const CODListBoxItem* GetItem(int nIndex) const;
  // A null text makes an item without text. nIndex outside the list adds at
  // the end; the new item's index is returned.
  int Insert(int nIndex, const char* pszText, DWORD dwData);
  bool Delete(int nIndex);
  void Clear();
  bool SetImage(int nIndex, int nImage, ODListBoxImagePos pos);

  // Heights
  void SetFixedHeight(int nHeight);
  int GetFixedHeight() const { return m_nFixedHeight; }
  void SetVariable(bool bVariable);
  bool IsVariable() const { return m_bVariable; }
  bool SetMeasuredHeight(int nIndex, int nHeight);
  int GetItemHeight(int nIndex) const;  // 0 outside the list
  int GetItemTop(int nIndex) const;     // the heights of all earlier items
  int GetTotalHeight() const;
  // The item holding content height y, or kNone.
  int ItemAtY(int y) const;
  // The first item reaching into [nTop, nBottom), or kNone.
  int FirstIntersecting(int nTop, int nBottom) const;

  // Selection
  int GetCurSel() const;  // the first selected item
  bool IsSelected(int nIndex) const;
  bool SetSel(int nIndex, bool bSelect);
  void ClearSelection();
  void SelectOnly(int nIndex);  // nothing else stays selected
  std::vector<int> GetSelection() const;
  int GetHot() const { return m_nHot; }
  void SetHot(int nIndex) { m_nHot = nIndex; }
  int GetAnchor() const { return m_nAnchor; }

  // A click on an item: multiple selection toggles it; extended selection
  // toggles it with Ctrl (it becomes the anchor), selects the range from the
  // anchor (0 without one) with Shift, else selects it alone as the new
  // anchor; single selection selects it alone.
  void Click(int nIndex, ODListBoxSelMode mode, bool bCtrl, bool bShift);
  // The mouse over nIndex (kNone: over no item); with bSelectHot a new hot
  // item becomes the only selected one. TRUE when the hot item changed.
  bool Hover(int nIndex, bool bSelectHot);
  // Up and Down move from the first selected item, wrapping at both ends;
  // any key leaves only the new item selected and makes it hot.
  ODListBoxKeyMove Key(ODListBoxKey key);

 private:
  bool IsIndex(int nIndex) const { return nIndex >= 0 && nIndex < GetCount(); }
  const std::vector<int>& Tops() const;

  std::vector<CODListBoxItem> m_items;
  int m_nFixedHeight = 12;
  bool m_bVariable = false;
  int m_nHot = kNone;
  int m_nAnchor = kNone;
  // Each item's top, then the total: rebuilt after a change of items or heights.
  mutable std::vector<int> m_tops;
  mutable bool m_bTopsValid = false;
};
