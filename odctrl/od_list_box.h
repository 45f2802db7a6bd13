// CODListBox: the library's self-drawn list box (window class "ODListBox")
// with its hot item following the mouse; CODComboBox: an edit box, a drop
// button and a drop-down (CODComboLB) holding a CODListBox, talking to its
// parent with the combo-box notifications.
#pragma once

#include "afx/wnd.h"

#include <windows.h>

#include <string>
#include <vector>

constexpr const char* kODListBoxClass = "ODListBox";
constexpr WORD ODLBN_CLICK = 1006;
constexpr UINT kODComboDropButtonId = 4317;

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

class CODComboBox;

// The drop-down popup of CODComboBox.
class CODComboLB : public CWnd {
 public:
  BOOL Create(CODComboBox* pOwner);
  CODListBox& List() { return m_list; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CODComboBox* m_pOwner = nullptr;
  CODListBox m_list;
};

class CODComboBox : public CWnd {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID, int nDropHeight = 120);
  static void LoadThemeSettings();
  CODListBox& List() { return m_dropDown.List(); }
  HWND GetEdit() const { return m_hEdit; }
  HWND GetDropButton() const { return m_hButton; }
  BOOL IsDropped() const { return m_bDropped; }
  void Toggle();
  // Closing sends CBN_SELENDOK (OK path) or CBN_SELENDCANCEL, then CBN_CLOSEUP.
  void MarkClosed(bool bOk);
  void Notify(WORD nCode);
  void TakeSelectionText();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  RECT DropRect() const;

  HWND m_hEdit = nullptr;
  HWND m_hButton = nullptr;
  CODComboLB m_dropDown;
  int m_nDropWidth = 0;
  int m_nDropHeight = 120;
  int m_nButtonWidth = 16;
  BOOL m_bDropped = FALSE;
  COLORREF m_crBack = 0;
};
