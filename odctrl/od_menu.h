// CODMenu: the library's self-drawn popup menu, a borderless window owned by
// the window it opens for, with columns of items and sub-menus; a chosen
// command is posted to the owner. CODMenuItem: one item, drawing itself.
#pragma once

#include "afx/wnd.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

constexpr const char* kODMenuClass = "ODMenuWnd";
constexpr const char* kODMenuName = "ODMenu";

enum ODMenuItemState : int {
  OD_MIS_NORMAL = 0,
  OD_MIS_CHECKED = 1,
  OD_MIS_HOVER = 2,
  OD_MIS_DISABLED = 3,
  OD_MIS_SPARE = 4,
};
enum ODMenuPart : int { OD_MIP_BACK = 0, OD_MIP_FRAME = 1, OD_MIP_TEXT = 2, OD_MIP_ICON = 3 };
constexpr COLORREF OD_NO_COLOR = 0xFFFFFFFFu;  // -1: not painted

class CODMenuItem {
 public:
  CODMenuItem();
  virtual ~CODMenuItem() = default;

  int SetState(int nState);  // the previous state; -1 refuses
  int GetState() const { return m_nState; }
  COLORREF SetColor(COLORREF cr, int nPart, int nState);
  COLORREF GetColor(int nPart, int nState) const;
  void SetFont(const LOGFONTA* pFont) {
    if (pFont) m_font = *pFont;
  }
  std::string SetText(const std::string& s);
  const std::string& GetText() const { return m_strText; }
  std::string SetTip(const std::string& s);
  const std::string& GetTip() const { return m_strTip; }
  UINT m_nId = 0;
  BOOL m_bChecked = FALSE;
  BOOL m_bEnabled = TRUE;
  BOOL m_bCommandWithSubMenu = FALSE;

  void Draw(HDC hDC, const RECT& rect, int nIconWidth, int nTextPadding, int nArrowWidth,
            BOOL bHasSubMenu) const;

 private:
  int m_nState = OD_MIS_NORMAL;
  COLORREF m_grid[4][5];
  std::string m_strTip;
  std::string m_strText;
  LOGFONTA m_font = {};
};

class CODMenu : public CWnd {
 public:
  enum : UINT_PTR { kTimerOpenSub = 60099, kTimerCloseSub = 60999 };
  enum : UINT { kSubMenuDelayMs = 500 };

  CODMenu();
  ~CODMenu() override;

  BOOL Create(CWnd* pParent, int nColumns, BOOL bKeepTopmost);
  int AddItem(const std::string& strText, UINT nId, const std::string& strTip,
              BOOL bCommandWithSubMenu, int nColumn);
  // A sub-menu for a slot; the menu takes it over.
  BOOL SetSubMenu(int nColumn, int nSlot, std::unique_ptr<CODMenu> pSub);
  BOOL TrackPopup(UINT uFlags, int x, int y, CWnd* pOwner);
  // The menu deletes itself once its window is gone (a menu made with new).
  void SetAutoDelete(BOOL bOn) { m_bAutoDelete = bOn; }

  // attributes
  int GetColumnCount() const { return int(m_columns.size()); }
  int GetSlotCount(int nColumn) const;
  CODMenuItem* GetItem(int nColumn, int nSlot) const;
  CODMenu* GetSubMenu(int nColumn, int nSlot) const;
  RECT GetItemRect(int nColumn, int nSlot) const;
  int GetHoverItem() const { return m_nHoverItem; }
  BOOL IsRoot() const { return m_pParentMenu == nullptr; }

  static void LoadThemeSettings();

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKillFocus(CWnd* pNewWnd) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
  void PostNcDestroy() override;

 private:
  struct Column {
    std::vector<std::unique_ptr<CODMenuItem>> items;  // null: a separator
    std::vector<std::unique_ptr<CODMenu>> subs;
  };

  void Layout();
  RECT ItemArea() const;
  int SlotTop(int nColumn, int nSlot) const;
  CODMenu* Root();
  bool IsInMenuTree(HWND hWnd) const;
  void HideTree();
  void ClickAt(POINT pt);
  void Choose(CODMenuItem* pItem);
  void OpenSubMenu(int nColumn, int nSlot, POINT ptAt);
  void SetHover(int nColumn, int nSlot);
  void Clear();

  std::vector<Column> m_columns;
  CODMenu* m_pParentMenu = nullptr;
  HWND m_hOwner = nullptr;
  LOGFONTA m_font = {};
  // layout numbers
  int m_nTextPadding = 8, m_nLeftInset = 4, m_nRightInset = 4, m_nSpacing = 2;
  int m_nSeparatorHeight = 5, m_nColumnGap = 1;
  int m_nIconWidth = 16, m_nArrowWidth = 16, m_nItemHeight = 20;
  int m_nColumnWidth = 0, m_nMenuHeight = 0;
  RECT m_margins = {1, 1, 1, 1};  // the border
  int m_nHoverColumn = -1, m_nHoverItem = -1;
  int m_nPendingColumn = -1, m_nPendingItem = -1;
  POINT m_ptSubOpen = {};
  POINT m_ptLast = {-1, -1};
  BOOL m_bMouseInside = FALSE;
  BOOL m_bClosing = FALSE;
  BOOL m_bDestroying = FALSE;
  BOOL m_bAutoDelete = FALSE;
};
