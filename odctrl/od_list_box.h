// CODListBox: the library's self-drawn list box (window class "ODListBox")
// with its hot item following the mouse.
#pragma once

#include "afx/wnd.h"

#include <windows.h>

#include <string>
#include <vector>

constexpr const char* kODListBoxClass = "ODListBox";
constexpr WORD ODLBN_CLICK = 1006;

class CODListBox : public CWnd {
 public:
  CODListBox();
  ~CODListBox() override;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  static void LoadThemeSettings();
  void ApplyThemeColors();

  int AddString(const char* pszText, DWORD dwData = 0);
  int GetCount() const { return static_cast<int>(m_items.size()); }
  DWORD GetItemData(int nIndex) const;
  int GetItemHeight(int nIndex) const;
  std::string GetText(int nIndex) const;
  bool GetItemRect(int nIndex, RECT* pRect) const;
  BOOL IsItemVisible(int nIndex, RECT* pRect, BOOL bPartial) const;
  int GetFirstVisible() const;
  int ItemFromPoint(int x, int y) const;
  int GetCurSel() const;
  void SetCurSel(int nIndex);
  void SetSel(int nIndex, BOOL bSelect);
  void ClearSelection();
  void SetTopIndex(int nIndex);
  int GetHotItem() const { return m_nHot; }
  void SetNotify(BOOL bNotify) { m_bNotify = bNotify; }
  BOOL GetNotify() const { return m_bNotify; }
  COLORREF GetColor(int n) const { return m_crColors[n]; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  struct Item {
    int nHeight;
    std::string strText;
    DWORD dwData;
    UINT nState;
  };
  enum { kNormalBk, kSelBk, kNormalText, kSelText, kHotText, kColorCount };

  void Paint();
  void Notify(WORD nCode);
  void KeyDown(UINT nKey);
  void ButtonDown(UINT nFlags, CPoint pt);
  void MouseMove(CPoint pt);
  void ScrollTo(int nPos);
  int ContentHeight() const;

  std::vector<Item> m_items;
  int m_nItemHeight = 12;
  int m_nHot = -1;
  int m_nAnchor = -1;
  int m_nScrollPos = 0;
  COLORREF m_crColors[kColorCount];
  BOOL m_bFixed[kColorCount] = {};
  HFONT m_hFont = nullptr;
  BOOL m_bNotify = TRUE;
};
