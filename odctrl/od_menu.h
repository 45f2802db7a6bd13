// CODMenu: the library's self-drawn popup menu, a borderless window owned by
// the window it opens for, with columns of items and sub-menus, a border of
// edge images, decoration strips, a background image and a balloon tip; a
// chosen command is posted to the owner. CODMenuItem: one item, drawing
// itself. CODMenuStrip: one decoration strip along a side of the menu.
#pragma once

#include "odctrl/od_class_settings.h"
#include "odctrl/od_dialog.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_text_layout.h"
#include "odctrl/od_tooltip.h"

#include "afx/wnd.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

class CZQSpriteSheet;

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
constexpr int OD_MENU_PARTS = 4;
constexpr int OD_MENU_STATES = 5;
constexpr COLORREF OD_NO_COLOR = 0xFFFFFFFFu;  // -1: not painted

// An item's pictures, also the frame indexes into the menu's image strip.
enum ODMenuItemImage : int { OD_MII_ICON = 0, OD_MII_BACK = 1, OD_MII_ARROW = 2 };
constexpr WORD OD_NO_FRAME = 0xFFFF;

// An item's background painter: a two-colour fill for each item state.
struct CODMenuItemPainter {
  CODBackPainter states[OD_MENU_STATES];
  void Draw(HDC hDC, const RECT& rect, int nState) const;
};

// What CODMenuItem::GetImage hands back: the icon or the arrow image, or
// the background painter; both null out of range or when not set.
struct ODMenuItemImageRef {
  CODSkinImage* pImage = nullptr;
  CODMenuItemPainter* pPainter = nullptr;
};

class CODMenuItem {
 public:
  CODMenuItem();
  virtual ~CODMenuItem() = default;

  // attributes
  int SetState(int nState);  // the previous state; -1 refuses
  int GetState() const { return m_nState; }
  COLORREF SetColor(COLORREF cr, int nPart, int nState);  // the previous; -1 out of range
  COLORREF GetColor(int nPart, int nState) const;
  void SetFont(const LOGFONTA* pFont) {
    if (pFont) m_font = *pFont;
  }
  const LOGFONTA& GetFont() const { return m_font; }
  std::string SetText(const std::string& s);  // the previous text
  const std::string& GetText() const { return m_strText; }
  std::string SetTip(const std::string& s);  // the previous tip
  const std::string& GetTip() const { return m_strTip; }
  void SetId(UINT nId) { m_nId = nId; }
  UINT GetId() const { return m_nId; }
  void SetChecked(BOOL bOn) { m_bChecked = bOn; }
  BOOL IsChecked() const { return m_bChecked; }
  void SetEnabled(BOOL bOn) { m_bEnabled = bOn; }
  BOOL IsEnabled() const { return m_bEnabled; }
  void SetCommandWithSubMenu(BOOL bOn) { m_bCommandWithSubMenu = bOn; }
  BOOL IsCommandWithSubMenu() const { return m_bCommandWithSubMenu; }
  // The state an item returns to when it is no longer hovered.
  int RestState() const { return m_bChecked ? OD_MIS_CHECKED : OD_MIS_NORMAL; }

  // pictures: the images and the painter stay their owner's (the menu's
  // owned images, for one)
  void SetIcon(CODSkinImage* pImage) { m_pIcon = pImage; }
  void SetBackPainter(CODMenuItemPainter* pPainter) { m_pBack = pPainter; }
  void SetArrow(CODSkinImage* pImage) { m_pArrow = pImage; }
  ODMenuItemImageRef GetImage(int nWhich) const;
  void SetFrame(int nWhich, WORD nFrame);
  WORD GetFrame(int nWhich) const;
  void SetImageStrip(const CZQSpriteSheet* pStrip) { m_pStrip = pStrip; }
  // Its slot opens a sub-menu: without an arrow image or frame a plain
  // triangle shows it.
  void SetLeadsToSubMenu(BOOL bOn) { m_bLeadsToSubMenu = bOn; }
  void StartIconAnimation();
  void StopIconAnimation();

  void Draw(HDC hDC, const RECT& rect, int nIconWidth, int nTextPadding, int nArrowWidth) const;

 private:
  void DrawIcon(HDC hDC, const RECT& rect, int nIconWidth) const;
  void DrawText(HDC hDC, const RECT& rect, int nIconWidth, int nTextPadding, int nArrowWidth) const;
  void DrawArrow(HDC hDC, const RECT& rect, int nArrowWidth) const;

  CODSkinImage* m_pIcon = nullptr;
  CODMenuItemPainter* m_pBack = nullptr;
  CODSkinImage* m_pArrow = nullptr;
  COLORREF m_grid[OD_MENU_PARTS][OD_MENU_STATES];
  std::string m_strTip;
  std::string m_strText;
  LOGFONTA m_font = {};
  int m_nState = OD_MIS_NORMAL;
  UINT m_nId = 0;
  WORD m_frames[3] = {OD_NO_FRAME, OD_NO_FRAME, OD_NO_FRAME};
  const CZQSpriteSheet* m_pStrip = nullptr;
  BOOL m_bChecked = FALSE;
  BOOL m_bEnabled = TRUE;
  BOOL m_bCommandWithSubMenu = FALSE;
  BOOL m_bLeadsToSubMenu = FALSE;
};

// An image of the menu's own list: its animation runs on the menu's timer
// whose id is the image's index in the list (0 included).
class CODMenuImage : public CODSkinImage {
 public:
  void SetOwner(HWND hWnd, UINT_PTR nTimerId) {
    m_hOwner = hWnd;
    m_nTimerId = nTimerId;
  }
  void LoadSpec(const char* pszSpec);
  BOOL OnTimer(UINT_PTR nId);

 protected:
  UINT_PTR StartFrameTimer() override;
  BOOL StopFrameTimer() override;

 private:
  HWND m_hOwner = nullptr;
  UINT_PTR m_nTimerId = 0;
};

// A decoration strip along one side of the menu: a background painter, a
// skin image over it, extra images at their own places and a moving text.
struct CODMenuStrip {
  struct Extra {
    const CODSkinImage* pImage;
    RECT rect;  // relative to the strip's top-left corner
  };
  int m_nThickness = 0;
  std::vector<Extra> m_extras;
  CODWndSkinImage m_image;
  CODBackPainter m_painter = {RGB(225, 208, 175), RGB(225, 208, 175)};
  CODTextLayout m_text;
  COLORREF m_crText = 0;
  UINT m_nTextStep = 0;  // ms between moving steps; 0 keeps the text still
  int m_nTextWidth = 0;  // the width the text last moved over

  void Draw(HDC hDC, const RECT& rect, HFONT hFont);
};

class CODMenu : public CWnd {
 public:
  enum : UINT_PTR {
    kTimerBackImage = 60001,
    kTimerStripImage = 60010,  // + strip
    kTimerStripText = 60020,   // + strip
    kTimerOpenSub = 60099,
    kTimerCloseSub = 60999,
  };
  enum : UINT { kSubMenuDelayMs = 500, kMaxTipWidth = 300 };
  // A close asked for inside a sub-menu's handler runs from the message loop.
  enum : UINT { kMsgCloseTree = WM_APP + 1 };
  enum Strip : int { kStripTop, kStripBottom, kStripLeft, kStripRight, kStripCount };
  // The ten theme colours, in the theme section's order.
  enum ThemeColor : int {
    kColorColumn,
    kColorTextBk,
    kColorImageBk,
    kColorSepHiLight,
    kColorSepShadow,
    kColorItemBkNormal,
    kColorItemBkMove,
    kColorItemEdgeMove,
    kColorItemTextNormal,
    kColorItemTextDisable,
    kThemeColorCount
  };

  CODMenu();
  ~CODMenu() override;

  BOOL Create(CWnd* pParent, int nColumns, BOOL bKeepTopmost);
  int AddItem(const std::string& strText, UINT nId, const std::string& strTip,
              BOOL bCommandWithSubMenu, int nColumn);
  // A sub-menu for a slot; the menu takes it over and deletes it with its
  // items.
  BOOL SetSubMenu(int nColumn, int nSlot, std::unique_ptr<CODMenu> pSub);
  BOOL TrackPopup(UINT uFlags, int x, int y, CWnd* pOwner);
  // The menu deletes itself once its window is gone (a menu made with new).
  void SetAutoDelete(BOOL bOn) { m_bAutoDelete = bOn; }

  // looks, set by the program
  void SetMargins(const RECT& rc) { m_margins = rc; }
  const RECT& GetMargins() const { return m_margins; }
  CODBorder& GetBorder() { return m_border; }
  // An edge image's specification; it replaces the theme's from the next Create.
  void SetEdgeImage(int nImage, const char* pszSpec);
  void SetThemeColor(int nColor, COLORREF cr);
  COLORREF GetThemeColor(int nColor) const;
  BOOL IsThemeColorSet(int nColor) const;
  void SetStripOn(int nStrip, BOOL bOn);
  BOOL IsStripOn(int nStrip) const;
  CODMenuStrip& GetStrip(int nStrip) { return m_strips[ClampStrip(nStrip)]; }
  void SetStripText(int nStrip, const std::string& strText, COLORREF crText, UINT nStepMs);
  // The background image over the item area (a theme image specification).
  void SetBackImage(const char* pszSpec);
  const CODSkinImage& GetBackImage() const { return m_backImage; }
  void SetDefaultTip(const std::string& strTip) { m_strDefaultTip = strTip; }
  // The strip stays the caller's; items added from now on draw from it.
  void SetImageStrip(const CZQSpriteSheet* pStrip) { m_pImageStrip = pStrip; }
  // An image of the menu's own list from a theme image specification; its
  // index, which is also its animation timer's id; -1 when it does not load.
  int AddImage(const char* pszSpec);
  CODSkinImage* GetOwnedImage(int nIndex) const;

  // attributes
  int GetColumnCount() const { return int(m_columns.size()); }
  int GetSlotCount(int nColumn) const;
  CODMenuItem* GetItem(int nColumn, int nSlot) const;
  CODMenu* GetSubMenu(int nColumn, int nSlot) const;
  RECT GetItemRect(int nColumn, int nSlot) const;
  RECT GetHoverRect(int nColumn, int nSlot) const;
  RECT GetItemArea() const;
  int GetHoverItem() const { return m_nHoverItem; }
  int GetHoverColumn() const { return m_nHoverColumn; }
  BOOL IsRoot() const { return m_bRoot; }
  const std::string& GetCurrentTip() const { return m_strCurrentTip; }
  CODToolTip& GetToolTip() { return *m_pTip; }
  int GetColumnWidth() const { return m_nColumnWidth; }
  int GetMenuHeight() const { return m_nMenuHeight; }
  // Where the hovered item's sub-menu opens (screen coordinates).
  POINT GetSubMenuPoint() const { return m_ptSubOpen; }

  // operations
  BOOL IsInMenuTree(HWND hWnd) const;
  void OpenSubMenu(int nColumn, int nSlot);
  void CloseToParent();
  void HideTree();
  void SkipSeparators(BOOL bBackward);
  void ClickAt(POINT pt);

  static void LoadThemeSettings();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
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

  static int ClampStrip(int n) { return n < 0 || n >= kStripCount ? 0 : n; }
  // set-up
  void Reset();
  void ResetColors();
  void ApplyTheme();
  void CopyGridInto(CODMenuItem& item) const;
  void SetUpToolTip();
  void SetImageOwners();
  // geometry
  void Layout();
  int StripThickness(int nStrip) const;
  int ColumnLeft(int nColumn) const;
  int SlotHeight(int nColumn, int nSlot) const;
  int SlotTop(int nColumn, int nSlot) const;
  POINT KeyboardSubMenuPoint(int nColumn, int nSlot) const;
  // painting
  void PaintStrips(HDC hDC);
  void PaintColumns(HDC hDC);
  // input
  CODMenu* Root();
  void CloseTree();
  void Choose(const CODMenuItem& item);
  void UpdateTip(const std::string& strTip);
  // The hover state moves from the old item to the hover item.
  void MoveHover(int nOldColumn, int nOldItem);
  void StepBack(int& c, int& i) const;
  void StepForward(int& c, int& i) const;
  int NthItem(int nColumn, int n) const;
  bool OnDigit(UINT nChar);
  void ResetHoverStates();

  CODBorder m_border;
  RECT m_margins = {0, 0, 0, 0};
  // layout numbers
  int m_nTextPadding = 8, m_nLeftInset = 4, m_nRightInset = 4, m_nSpacing = 2;
  int m_nSeparatorHeight = 5, m_nColumnGap = 1;
  std::string m_strDefaultTip;
  std::string m_strCurrentTip;
  CODWndSkinImage m_backImage;
  CODMenuStrip m_strips[kStripCount];
  std::unique_ptr<CODToolTip> m_pTip;
  std::vector<Column> m_columns;
  std::vector<std::unique_ptr<CODMenuImage>> m_images;
  const CZQSpriteSheet* m_pImageStrip = nullptr;
  int m_nIconWidth = 16, m_nArrowWidth = 16, m_nItemHeight = 20;
  int m_nMenuHeight = 0, m_nColumnWidth = 0;
  LOGFONTA m_font = {};
  CODMenu* m_pParentMenu = nullptr;
  HWND m_hOwner = nullptr;
  BOOL m_bStripOn[kStripCount] = {FALSE, FALSE, FALSE, FALSE};
  COLORREF m_grid[OD_MENU_PARTS][OD_MENU_STATES];
  UINT m_nSubMenuDelay = kSubMenuDelayMs;
  BOOL m_bSeparatorIndent = TRUE;
  ODSpecText m_szEdgeImg[CODBorder::kImageCount] = {};
  BOOL m_bEdgeImgSet[CODBorder::kImageCount] = {};
  COLORREF m_colors[kThemeColorCount] = {};
  BOOL m_bColorSet[kThemeColorCount] = {};
  BOOL m_bAutoDelete = FALSE;
  int m_nHoverItem = -1, m_nHoverColumn = -1;
  BOOL m_bRoot = TRUE;
  BOOL m_bDestroying = FALSE;
  BOOL m_bClosing = FALSE;
  POINT m_ptSubOpen = {};
  POINT m_ptLast = {-1, -1};
  int m_nPendingItem = -1, m_nPendingColumn = -1;
  BOOL m_bMouseInside = FALSE;
};
