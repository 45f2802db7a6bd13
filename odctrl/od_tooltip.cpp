/*
 * Shows a balloon tooltip with marked-up text, an icon and a patterned background for the tools
 * registered by window. A relayed mouse move finds the tool under the cursor and arms a timer with
 * a copy of the tool in m_current; when the timer fires and the cursor has not moved, ShowTip
 * measures the text, places the window and shapes it with regions. The first painting then moves
 * the tool from m_nPending to m_nShown, draws from those stored sizes and regions, and frees the
 * regions. Icons and bitmaps may be shared between tools and m_current, and are freed when the
 * last holder lets go.
 */
#include "odctrl/od_tooltip.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"
#include "odctrl/od_wnd_class.h"

#include "afx/module.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

IMPLEMENT_DYNAMIC(CODToolTip, CWnd)

namespace {

constexpr int kDownShift = 20;  // directions 2 and 3 sit below the cursor
constexpr int kGradientBands = 64;

// A bitmap resource of the library's module; the caller deletes it.
HBITMAP LoadModuleBitmap(UINT nId) {
  // Id 0 stands for no bitmap, which callers see as a load that failed.
  if (nId == 0) return nullptr;
  return static_cast<HBITMAP>(::LoadImageA(ODGetModuleInstance(), MAKEINTRESOURCEA(WORD(nId)),
                                           IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
}

SIZE BitmapSize(HBITMAP hBitmap) {
  BITMAP bm = {};
  // A null or unreadable bitmap counts as 0 by 0, which DrawBitmapAt takes as nothing to draw.
  if (!hBitmap || !::GetObjectA(hBitmap, sizeof bm, &bm)) return {0, 0};
  return {bm.bmWidth, bm.bmHeight};
}

// An icon's size is twice its hot spot (the centre of a cursor-less icon).
SIZE IconSize(UINT nId, int cx, int cy) {
  HICON hIcon = static_cast<HICON>(
      ::LoadImageA(ODGetModuleInstance(), MAKEINTRESOURCEA(WORD(nId)), IMAGE_ICON, cx, cy, 0));
  if (!hIcon) return {0, 0};
  ICONINFO ii = {};
  SIZE size = {0, 0};
  // GetIconInfo makes new copies of both bitmaps, so they must be deleted here or they leak with
  // each measurement. A hot spot at 16,16 gives a size of 32 by 32.
  if (::GetIconInfo(hIcon, &ii)) {
    size = {LONG(ii.xHotspot * 2), LONG(ii.yHotspot * 2)};
    if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  }
  ::DestroyIcon(hIcon);
  return size;
}

void DrawIconAt(HDC hDC, UINT nId, int x, int y, int cx, int cy) {
  HICON hIcon = static_cast<HICON>(
      ::LoadImageA(ODGetModuleInstance(), MAKEINTRESOURCEA(WORD(nId)), IMAGE_ICON, cx, cy, 0));
  if (!hIcon) return;
  ::DrawIconEx(hDC, x, y, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
  ::DestroyIcon(hIcon);
}

// The bitmap scaled to cx × cy into a screen bitmap, then copied, or drawn
// through a one-image masked list with the mask colour transparent.
void DrawBitmapAt(HDC hDC, HBITMAP hBitmap, int x, int y, int cx, int cy, bool bMask,
                  COLORREF crMask) {
  const SIZE own = BitmapSize(hBitmap);
  if (cx <= 0 || cy <= 0 || own.cx <= 0) return;
  HDC hScreen = ::GetDC(nullptr);
  // Made from the screen's context, so the scaled copy has the display's colours whatever bitmap
  // hDC holds.
  HBITMAP hScaled = ::CreateCompatibleBitmap(hScreen, cx, cy);
  ::ReleaseDC(nullptr, hScreen);
  HDC hSrc = ::CreateCompatibleDC(hDC), hDst = ::CreateCompatibleDC(hDC);
  const HGDIOBJ hOldSrc = ::SelectObject(hSrc, hBitmap);
  const HGDIOBJ hOldDst = ::SelectObject(hDst, hScaled);
  if (own.cx == cx && own.cy == cy)
    ::BitBlt(hDst, 0, 0, cx, cy, hSrc, 0, 0, SRCCOPY);
  else
    ::StretchBlt(hDst, 0, 0, cx, cy, hSrc, 0, 0, own.cx, own.cy, SRCCOPY);
  ::SelectObject(hSrc, hOldSrc);
  if (!bMask) {
    ::BitBlt(hDC, x, y, cx, cy, hDst, 0, 0, SRCCOPY);
    ::SelectObject(hDst, hOldDst);
  } else {
    ::SelectObject(hDst, hOldDst);
    // The scaled bitmap has just been taken out of hDst, because the image list cannot use a
    // bitmap that is still selected into a context. The list turns pixels of crMask into its mask.
    if (HIMAGELIST hList = ::ImageList_Create(cx, cy, ILC_COLOR32 | ILC_MASK, 1, 0)) {
      ::ImageList_AddMasked(hList, hScaled, crMask);
      ::ImageList_Draw(hList, 0, hDC, x, y, ILD_TRANSPARENT);
      ::ImageList_Destroy(hList);
    }
  }
  ::DeleteDC(hSrc);
  ::DeleteDC(hDst);
  ::DeleteObject(hScaled);
}

// The tag language's passes on a device context.
class CDCCanvas : public IODMarkupCanvas {
 public:
  // Keeps a reference to the tooltip for its image look-ups, so the canvas must not outlive it;
  // the base font is copied.
  CDCCanvas(HDC hDC, const LOGFONTA& base, const CODToolTip& tip)
      : m_hDC(hDC), m_lf(base), m_tip(tip) {}
  // The context's first font goes back before the canvas's own is deleted, since a font in use by
  // a context must not be deleted.
  ~CDCCanvas() override {
    if (m_hOld) ::SelectObject(m_hDC, m_hOld);
    if (m_hFont) ::DeleteObject(m_hFont);
  }
  ODMarkupSize TextExtent(const std::string& s) override {
    SIZE size = {};
    ::GetTextExtentPoint32A(m_hDC, s.data(), int(s.size()), &size);
    return {size.cx, size.cy};
  }
  // Gives 0 by 0 for an image that cannot be found or loaded. DrawImage relies on this answer as
  // its check before it draws.
  ODMarkupSize ImageSize(const ODMarkupToken& t) override {
    switch (t.kind) {
      case ODTagKind::kIcon: {
        if (t.dwValue == 0) return {};
        const SIZE size = IconSize(UINT(t.dwValue), t.cx, t.cy);
        return {size.cx, size.cy};
      }
      case ODTagKind::kBitmap:
        return BitmapTargetSize(UINT(t.dwValue), t.cx, t.cy);
      case ODTagKind::kImageList: {
        int cx = 0, cy = 0;
        HIMAGELIST hList = m_tip.GetImageList(&cx, &cy);
        // The count is held at 0 or more before the cast; a negative one would turn into a huge
        // DWORD and let any index pass.
        if (!hList || t.dwValue >= DWORD(std::max(::ImageList_GetImageCount(hList), 0))) return {};
        return {cx, cy};
      }
      case ODTagKind::kImage: {
        // An unknown name gives index -1, which GetImage answers with null.
        const CODToolImage* pImage = m_tip.GetImage(m_tip.FindImage(t.strText.c_str()));
        if (!pImage) return {};
        if (pImage->kind == ODToolImageKind::kIcon) {
          const SIZE size = IconSize(pImage->nResourceId, t.cx, t.cy);
          return {size.cx, size.cy};
        }
        return BitmapTargetSize(pImage->nResourceId, t.cx, t.cy);
      }
      default:
        return {};
    }
  }
  void SelectFont(const ODMarkupFont& f) override {
    // Starts again from the base font each time, so weight and style come from f alone and do not
    // add up over nested tags.
    LOGFONTA lf = m_lf;
    lf.lfWeight = f.nWeight;
    lf.lfItalic = f.bItalic, lf.lfUnderline = f.bUnderline, lf.lfStrikeOut = f.bStrike;
    HFONT hNew = ::CreateFontIndirectA(&lf);
    const HGDIOBJ hPrev = ::SelectObject(m_hDC, hNew);
    // Only the first call saves the previous font: that one belongs to the context, later ones are
    // the canvas's own.
    if (!m_hOld) m_hOld = hPrev;
    // The old font can be deleted only now that the new one has taken its place in the context.
    if (m_hFont) ::DeleteObject(m_hFont);
    m_hFont = hNew;
  }
  void SetTextColor(COLORREF cr) override { ::SetTextColor(m_hDC, cr); }
  void SetTextBack(COLORREF cr, bool bOpaque) override {
    ::SetBkColor(m_hDC, cr);
    ::SetBkMode(m_hDC, bOpaque ? OPAQUE : TRANSPARENT);
  }
  void DrawText(int x, int y, const std::string& s) override {
    ::TextOutA(m_hDC, x, y, s.data(), int(s.size()));
  }
  void DrawRule(int x, int y, int w) override {
    // The pen takes the current text colour, so a rule follows the colour tags around it. LineTo
    // leaves out its end point, which makes the rule w pixels long.
    HPEN hPen = ::CreatePen(PS_SOLID, 1, ::GetTextColor(m_hDC));
    const HGDIOBJ hOld = ::SelectObject(m_hDC, hPen);
    ::MoveToEx(m_hDC, x, y, nullptr);
    ::LineTo(m_hDC, x + w, y);
    ::SelectObject(m_hDC, hOld);
    ::DeleteObject(hPen);
  }
  void DrawImage(const ODMarkupToken& t, int x, int y) override {
    // A size above zero also proves that the image list exists and holds the index, or that the
    // named image was found. The cases below therefore use both without testing again.
    const ODMarkupSize size = ImageSize(t);
    if (size.cx <= 0 || size.cy <= 0) return;
    switch (t.kind) {
      case ODTagKind::kIcon:
        DrawIconAt(m_hDC, UINT(t.dwValue), x, y, size.cx, size.cy);
        break;
      case ODTagKind::kBitmap:
        DrawResourceBitmap(UINT(t.dwValue), x, y, size, t.bMask, t.crMask);
        break;
      case ODTagKind::kImageList:
        ::ImageList_Draw(m_tip.GetImageList(nullptr, nullptr), int(t.dwValue), m_hDC, x, y,
                         ILD_TRANSPARENT);
        break;
      case ODTagKind::kImage: {
        const CODToolImage* pImage = m_tip.GetImage(m_tip.FindImage(t.strText.c_str()));
        if (pImage->kind == ODToolImageKind::kIcon)
          DrawIconAt(m_hDC, pImage->nResourceId, x, y, size.cx, size.cy);
        else
          DrawResourceBitmap(pImage->nResourceId, x, y, size,
                             pImage->kind == ODToolImageKind::kMaskedBitmap, pImage->crMask);
        break;
      }
      default:
        break;
    }
  }

 private:
  // cx × cy, 0 for the bitmap's own size; 0 × 0 when it cannot be loaded.
  static ODMarkupSize BitmapTargetSize(UINT nId, int cx, int cy) {
    HBITMAP hBitmap = LoadModuleBitmap(nId);
    if (!hBitmap) return {};
    const SIZE own = BitmapSize(hBitmap);
    ::DeleteObject(hBitmap);
    // Width and height are chosen separately, with no care for proportion: a 32 by 16 bitmap asked
    // for with cx 100 and cy 0 becomes 100 by 16.
    return {cx > 0 ? cx : int(own.cx), cy > 0 ? cy : int(own.cy)};
  }
  void DrawResourceBitmap(UINT nId, int x, int y, ODMarkupSize size, bool bMask, COLORREF crMask) {
    HBITMAP hBitmap = LoadModuleBitmap(nId);
    if (!hBitmap) return;
    DrawBitmapAt(m_hDC, hBitmap, x, y, size.cx, size.cy, bMask, crMask);
    ::DeleteObject(hBitmap);
  }

  HDC m_hDC;
  LOGFONTA m_lf;
  const CODToolTip& m_tip;
  // Owned by the canvas, while m_hOld below is only borrowed from the context.
  HFONT m_hFont = nullptr;
  HGDIOBJ m_hOld = nullptr;
};

}  // namespace

// ---- the tooltip --------------------------------------------------------------------------

CODToolTip::CODToolTip() {
  // The window class must be registered before Create can use it.
  ODRegisterWndClass(kODToolTipClass, CS_SAVEBITS);
  ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_font, &m_font);
  ApplyThemeSettings();
}

CODToolTip::~CODToolTip() {
  FreeRegions();
  // An empty current tool drops the handles that m_current alone still holds; those a tool shares
  // wait for the loop below.
  SetCurrent(CODToolInfo());
  // Each handle is taken out of its tool before the check for other holders, so a tool does not
  // count as a holder of its own handle. An icon shared by two tools is thus freed once, at the
  // second.
  for (CODToolInfo& tool : m_tools)
    ReleaseUnheld(std::exchange(tool.hIcon, nullptr), std::exchange(tool.hBitmap, nullptr));
}

// The old handles are noted first and released after the change, so a handle that info carries
// over is still held and survives.
void CODToolTip::SetCurrent(const CODToolInfo& info) {
  const HICON hOldIcon = m_current.hIcon;
  const HBITMAP hOldBitmap = m_current.hBitmap;
  m_current = info;
  ReleaseUnheld(hOldIcon, hOldBitmap);
}

// Frees the handles that neither m_current nor a tool holds any more. The caller must first have
// overwritten or cleared the place they came from. This makes the tooltip the owner of icons and
// bitmaps given to it, and code outside must not delete them while they are in use here.
void CODToolTip::ReleaseUnheld(HICON hIcon, HBITMAP hBitmap) {
  auto forget = [&](const CODToolInfo& holder) {
    if (holder.hIcon == hIcon) hIcon = nullptr;
    if (holder.hBitmap == hBitmap) hBitmap = nullptr;
  };
  forget(m_current);
  for (const CODToolInfo& tool : m_tools) forget(tool);
  if (hIcon) ::DestroyIcon(hIcon);
  if (hBitmap) ::DeleteObject(hBitmap);
}

void CODToolTip::LoadThemeSettings() { ODToolTipSettings::LoadThemeSettings(); }

void CODToolTip::ApplyThemeSettings() {
  // The order of this list fixes the slots of the colour table. The painting code reads them by
  // number: 17 to 19 for the background, 23 for the shadow and 24 for the border.
  const ODToolTipSettings& s = g_odToolTip;
  const COLORREF theme[] = {s.crFg,      s.crBkBegin, s.crBkMid,  s.crBkEnd, s.crLink,
                            s.crVisited, s.crHover,   s.crShadow, s.crBorder};
  for (int i = 0; i < 9; ++i) m_colors[OD_TIP_COLOR_TEXT + i] = theme[i];
}

BOOL CODToolTip::Create(CWnd* pParentWnd, BOOL) {
  // Besides owning the window, the parent is the frame of reference for finding tools:
  // FindToolAtPoint takes its points in the parent's client coordinates.
  m_hParent = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
  // A popup owned by its parent: it goes with it, over it, never in the task bar.
  if (!CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kODToolTipClass, "", WS_POPUP, 0, 0, 0, 0,
                m_hParent, nullptr))
    return FALSE;
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "CODToolTip", kODPropCtrlValue + 1);
  return TRUE;
}

void CODToolTip::SetDefaults(DWORD dwStyle, DWORD dwDirection, DWORD dwEffect, DWORD dwGranularity,
                             DWORD dwBehaviour) {
  // The mask keeps the direction within 0 to 3, so 5 becomes 1. The new defaults reach a tip when
  // it is next shown, through ResolveCurrent.
  m_dwDefStyle = dwStyle, m_dwDefDirection = dwDirection & 3, m_dwDefEffect = dwEffect;
  m_dwDefGranularity = dwGranularity, m_dwDefBehaviour = dwBehaviour;
}

// ---- tools ------------------------------------------------------------------------

BOOL CODToolTip::AddTool(CWnd* pWnd, const char* pszText, HICON hIcon, const RECT* pRect, UINT nId,
                         HBITMAP hBitmap) {
  CODToolInfo info;
  info.hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  info.nId = nId;
  if (pRect) info.rect = *pRect;
  info.hIcon = hIcon;
  info.hBitmap = hBitmap;
  info.strText = pszText ? pszText : "";
  return AddTool(info);
}

// Names are not checked for duplicates: FindImage returns the first match, so a later image of the
// same name can be reached by index only.
int CODToolTip::AddImage(const CODToolImage& image) {
  m_images.push_back(image);
  return int(m_images.size()) - 1;
}

int CODToolTip::FindImage(const char* pszName) const {
  if (!pszName) return -1;
  for (size_t i = 0; i < m_images.size(); ++i)
    if (::lstrcmpiA(m_images[i].strName.c_str(), pszName) == 0) return int(i);
  return -1;
}

// The pointer leads into the vector, so a later AddImage can make it invalid; use it at once and
// do not store it.
const CODToolImage* CODToolTip::GetImage(int nIndex) const {
  return nIndex >= 0 && nIndex < int(m_images.size()) ? &m_images[size_t(nIndex)] : nullptr;
}

void CODToolTip::SetImageList(HIMAGELIST hList, int cx, int cy) {
  // The list is only borrowed: the tooltip does not destroy it, so the caller must keep it alive
  // while tips can draw from it.
  m_hImageList = hList;
  m_nListCx = cx, m_nListCy = cy;
}

HIMAGELIST CODToolTip::GetImageList(int* pcx, int* pcy) const {
  if (pcx) *pcx = m_nListCx;
  if (pcy) *pcy = m_nListCy;
  return m_hImageList;
}

// The window is the key, so there is at most one tool for each. Adding a window again replaces its
// tool in place, and the indices in m_nPending and m_nShown stay valid.
BOOL CODToolTip::AddTool(const CODToolInfo& info) {
  for (CODToolInfo& tool : m_tools) {
    if (tool.hWnd == info.hWnd) {
      const HICON hOldIcon = tool.hIcon;
      const HBITMAP hOldBitmap = tool.hBitmap;
      tool = info;
      // Runs after the assignment, so an icon that the new info carries on is not destroyed.
      ReleaseUnheld(hOldIcon, hOldBitmap);
      return TRUE;
    }
  }
  m_tools.push_back(info);
  return TRUE;
}

// Changes the tool table but not m_current. A tip on show keeps its old text until the next mouse
// move, when RelayMouseMove sees the difference, hides it and starts the delay again.
void CODToolTip::UpdateTipText(const char* pszText, CWnd*, UINT nId) {
  const int n = FindToolById(nId);
  if (n >= 0) m_tools[size_t(n)].strText = pszText ? pszText : "";
}

int CODToolTip::FindToolByWindow(CWnd* pWnd) const {
  const HWND h = pWnd ? pWnd->GetSafeHwnd() : nullptr;
  for (size_t i = 0; i < m_tools.size(); ++i)
    if (m_tools[i].hWnd == h) return int(i);
  return kNoTool;
}

int CODToolTip::FindToolById(UINT nId) const {
  for (size_t i = 0; i < m_tools.size(); ++i)
    if (m_tools[i].nId == nId) return int(i);
  return kNoTool;
}

BOOL CODToolTip::GetTool(int nIndex, CODToolInfo& out) const {
  if (!IsValidTool(nIndex)) return FALSE;
  // The copy shares the icon and bitmap handles, which remain the tooltip's to free.
  out = m_tools[size_t(nIndex)];
  return TRUE;
}

// A tool's own direction counts only with its mask bit set. An index that is no valid tool gives
// the default as well.
DWORD CODToolTip::GetToolDirection(int nIndex) const {
  if (IsValidTool(nIndex) && (m_tools[size_t(nIndex)].dwMask & OD_TTM_DIRECTION))
    return m_tools[size_t(nIndex)].dwDirection;
  return m_dwDefDirection;
}

int CODToolTip::FindToolAtPoint(POINT ptParent) const {
  POINT pt = ptParent;
  ::ClientToScreen(m_hParent, &pt);
  HWND hUnder = ::WindowFromPoint(pt);
  // WindowFromPoint passes over disabled children and reports their parent, so the children are
  // searched again. With OD_TTS_DISABLED_CHILDREN disabled ones are found too and can show a tip.
  if (hUnder == m_hParent) {
    const UINT uFlags = (m_dwDefStyle & OD_TTS_DISABLED_CHILDREN)
                            ? CWP_SKIPINVISIBLE
                            : CWP_SKIPINVISIBLE | CWP_SKIPDISABLED;
    HWND hChild = ::ChildWindowFromPointEx(m_hParent, ptParent, uFlags);
    // With no child at the point, the tool may be the parent itself.
    hUnder = hChild ? hChild : m_hParent;
  }
  for (size_t i = 0; i < m_tools.size(); ++i) {
    const CODToolInfo& tool = m_tools[i];
    if (tool.hWnd != hUnder) continue;
    POINT local = pt;
    ::ScreenToClient(hUnder, &local);
    // An empty rectangle stands for the whole window; otherwise the point must lie inside it, in
    // the client coordinates of the tool's window.
    if (::IsRectEmpty(&tool.rect) || ::PtInRect(&tool.rect, local)) return int(i);
  }
  return kNoTool;
}

LRESULT CODToolTip::NotifyDisplay(POINT& ptAnchor, CODToolInfo& info) {
  // Without a window or a receiver the tip goes out as it stands.
  if (!m_hWnd || !m_hNotify) return 0;
  // The receiver gets a copy whose rectangle is in the parent's coordinates. It may change the
  // copy's text, looks and handles, and it can move the anchor directly through pAnchor.
  CODToolInfo copy = info;
  ::MapWindowPoints(copy.hWnd, m_hParent, reinterpret_cast<POINT*>(&copy.rect), 2);
  ODTTDISPLAY display = {};
  display.hdr.hwndFrom = m_hWnd;
  display.hdr.idFrom = UINT_PTR(GetDlgCtrlID());
  display.hdr.code = ODTTN_DISPLAY;
  display.pAnchor = &ptAnchor;
  display.pInfo = &copy;
  ::SendMessageA(m_hNotify, WM_NOTIFY, display.hdr.idFrom, LPARAM(&display));
  // Puts the rectangle back in the tool window's coordinates, so changes the receiver made to it
  // are dropped.
  copy.rect = info.rect;
  // For m_current the change goes through SetCurrent, which frees an icon or bitmap that the
  // receiver replaced if no tool holds it.
  if (&info == &m_current)
    SetCurrent(copy);
  else
    info = copy;
  return 0;
}

// ---- showing ------------------------------------------------------------------------

void CODToolTip::Arm(int nTool, POINT ptScreen, UINT nDelayMs) {
  // A copy is taken, so later changes to the tool table do not disturb the tip. For an index that
  // is no tool, m_current stays as it was set before.
  if (IsValidTool(nTool)) SetCurrent(m_tools[size_t(nTool)]);
  m_nPending = nTool;
  m_ptAnchor = ptScreen;
  SetTimer(kTimerShow, nDelayMs);
}

void CODToolTip::RelayMouseMove(HWND hFrom, POINT ptClient) {
  if (!m_hWnd) return;
  // The point comes in the client coordinates of hFrom and is moved to the parent's, which
  // FindToolAtPoint expects.
  POINT pt = ptClient;
  ::MapWindowPoints(hFrom, m_hParent, &pt, 1);
  const int nTool = FindToolAtPoint(pt);
  if (::IsWindowVisible(m_hWnd)) {
    // A shown tip stays while the cursor stays on its tool and the tool's text
    // is the same; until its first painting the tip's tool is still the pending one.
    const int nOnShow = m_nPending != kNoTool ? m_nPending : m_nShown;
    if (nTool == nOnShow && IsValidTool(nTool) &&
        m_tools[size_t(nTool)].strText == m_current.strText)
      return;
    Pop();
  }
  // Off the tools, a show still waiting is cancelled, or the tip could come up for a tool the
  // cursor has left.
  if (!IsValidTool(nTool)) {
    KillTimers(kTimerShow);
    m_nPending = kNoTool;
    return;
  }
  POINT ptScreen = ptClient;
  ::ClientToScreen(hFrom, &ptScreen);
  // Every move starts the delay again: the tip comes once the cursor rests.
  Arm(nTool, ptScreen, m_nShowDelay);
}

void CODToolTip::RelayMouseLeave() {
  if (!m_hWnd) return;
  Pop();
  // Pop leaves m_nPending alone, so it is cleared here.
  m_nPending = kNoTool;
}

// 0 stands for both timers.
void CODToolTip::KillTimers(UINT_PTR nId) {
  if (nId == 0 || nId == kTimerShow) KillTimer(kTimerShow);
  if (nId == 0 || nId == kTimerHide) KillTimer(kTimerHide);
}

// Hides the tip and stops both timers. A tool's index stays in m_nShown; only a loose tip is
// forgotten. m_nPending is left for the caller to settle.
void CODToolTip::Pop() {
  if (m_nShown == kLooseTip) m_nShown = kNoTool;
  KillTimers(0);
  ShowWindow(SW_HIDE);
}

void CODToolTip::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerShow) {
    // Read before Pop, which also stops the show timer and so makes it fire once only.
    const int nPending = m_nPending;
    Pop();
    POINT pt = m_ptAnchor;
    // A loose tip keeps its given anchor and skips the cursor tests. For a tool the real cursor
    // position counts, which may have changed without a move being relayed.
    if (nPending != kLooseTip) {
      ::GetCursorPos(&pt);
      POINT local = pt;
      ::ScreenToClient(m_hParent, &local);
      if (FindToolAtPoint(local) != nPending) return;
    }
    // The cursor must rest exactly where Arm saw it; otherwise no tip comes and the next relayed
    // move starts the delay again.
    if (pt.x != m_ptAnchor.x || pt.y != m_ptAnchor.y) return;
    if (!IsValidTool(nPending) && nPending != kLooseTip) return;
    // OnPaint draws only while m_nPending names something to show, so it must be set before the
    // window appears.
    m_nPending = nPending;
    // Moves the anchor down to clear the cursor: y 300 becomes 320.
    if (GetToolDirection(nPending) >= 2) pt.y += kDownShift;
    ShowTip(pt);
    // Read after ShowTip on purpose of order: ResolveCurrent has by then filled in dwBehaviour for
    // a tool without its own.
    if (m_nHideDelay && !(m_current.dwBehaviour & OD_TTB_NEVER_HIDE))
      SetTimer(kTimerHide, m_nHideDelay);
  } else if (nIDEvent == kTimerHide) {
    POINT pt;
    ::GetCursorPos(&pt);
    // While the cursor stays over such a tip the timer is not stopped, so this test is repeated
    // after each further hide delay until the cursor leaves.
    const bool bStay = ::IsWindowVisible(m_hWnd) && IsOverTip(pt) &&
                       (m_current.dwBehaviour & OD_TTB_STAY_OVER_TIP);
    if (!bStay) Pop();
  }
  CWnd::OnTimer(nIDEvent);
}

bool CODToolTip::IsOverTip(POINT ptScreen) const {
  RECT rc;
  if (!::GetWindowRect(m_hWnd, &rc) || !::PtInRect(&rc, ptScreen)) return false;
  HRGN hShape = ::CreateRectRgn(0, 0, 0, 0);
  // Window regions are relative to the window's corner, hence the shift of the point below. ERROR
  // means that no region is set, and then the rectangle test alone decides.
  const int nKind = ::GetWindowRgn(m_hWnd, hShape);
  const bool bOver =
      nKind == ERROR || ::PtInRegion(hShape, ptScreen.x - rc.left, ptScreen.y - rc.top);
  ::DeleteObject(hShape);
  return bOver;
}

// Fills in the defaults for what the tool does not set itself, as told by its mask bits. Only the
// copy in m_current changes, so the tool takes up new defaults at its next show. Effect and
// granularity share one bit.
void CODToolTip::ResolveCurrent() {
  CODToolInfo& c = m_current;
  if (!(c.dwMask & OD_TTM_STYLE)) c.dwStyle = m_dwDefStyle;
  if (!(c.dwMask & OD_TTM_EFFECT)) c.dwEffect = m_dwDefEffect, c.dwGranularity = m_dwDefGranularity;
  if (!(c.dwMask & OD_TTM_COLORS)) {
    c.crBegin = m_colors[17], c.crMid = m_colors[18], c.crEnd = m_colors[19];
  }
  if (!(c.dwMask & OD_TTM_DIRECTION)) c.dwDirection = m_dwDefDirection;
  if (!(c.dwMask & OD_TTM_BEHAVIOUR)) c.dwBehaviour = m_dwDefBehaviour;
}

// Serves both measuring and drawing, so the size ShowTip reserves and the text DrawTip draws come
// from the same layout code. With bMeasure the size is what counts.
ODMarkupSize CODToolTip::DrawMarkup(HDC hDC, const RECT& rect, const std::string& strText,
                                    BOOL bMeasure) {
  TEXTMETRICA tm = {};
  ODMarkupSize size;
  {
    // The inner block ends the canvas before the return, which puts the context's own font back
    // and deletes the last one made.
    CDCCanvas canvas(hDC, m_font, *this);
    // The base font must be in the context before its metrics are read, or height and average
    // width would be those of another font.
    canvas.SelectFont({int(m_font.lfWeight), m_font.lfItalic != 0, m_font.lfUnderline != 0,
                       m_font.lfStrikeOut != 0});
    ::GetTextMetricsA(hDC, &tm);
    ODMarkupPass pass;
    pass.nLeft = rect.left, pass.nTop = rect.top, pass.nRight = rect.right;
    pass.nBottom = rect.bottom;
    pass.bMeasure = bMeasure != FALSE;
    pass.baseFont = {int(m_font.lfWeight), m_font.lfItalic != 0, m_font.lfUnderline != 0,
                     m_font.lfStrikeOut != 0};
    pass.nBaseHeight = tm.tmHeight;
    pass.nAveWidth = tm.tmAveCharWidth;
    pass.pColors = m_colors;
    size = ODLayoutMarkup(strText, pass, m_lines, canvas);
  }
  return size;
}

void CODToolTip::ShowTip(POINT ptAnchor) {
  if (!m_bActive) return;
  // Runs before the notification, so the receiver sees the values that will be used and can
  // override them.
  ResolveCurrent();
  NotifyDisplay(ptAnchor, m_current);
  // Tested after the notification, so the receiver can supply a missing text or stop the tip by
  // emptying it. A bitmap alone does not bring up a tip.
  if (!m_current.hIcon && m_current.strText.empty()) return;
  {
    HDC hScreen = ::GetDC(nullptr);
    // Measuring needs no bitmap in the context: extents do not depend on one.
    HDC hMem = ::CreateCompatibleDC(hScreen);
    const ODMarkupSize text = DrawMarkup(hMem, RECT{0, 0, 0, 0}, m_current.strText, TRUE);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    m_nTextW = text.cx, m_nTextH = text.cy;
  }
  m_nIconW = m_nIconH = 0;
  if (m_current.hIcon) {
    ICONINFO ii = {};
    if (::GetIconInfo(m_current.hIcon, &ii)) {
      // The size is twice the hot spot, as in IconSize; if the icon cannot be read, it stays 0 and
      // no room is kept for it.
      m_nIconW = int(ii.xHotspot) * 2, m_nIconH = int(ii.yHotspot) * 2;
      if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
      if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
    }
  }
  int w = m_nTextW, h = m_nTextH;
  if (m_nIconW) {
    // The gap between icon and text is added only when there is text. A 32 by 32 icon, a 100 by 14
    // text and a margin of 10 give w 142 and h 32.
    w = m_nIconW + m_nTextW + (m_nTextW ? m_nMarginX : 0);
    h = std::max(m_nIconH, m_nTextH);
  }
  const bool bShadow = (m_current.dwStyle & OD_TTS_SHADOW) != 0;
  m_nTipW = w + 2 * m_nMarginX + (bShadow ? m_nShadowX : 0);
  // The tail's height is included even without OD_TTS_TAIL; MakeBalloonRegion then leaves that
  // strip out of the body.
  m_nTipH = h + m_nTailH + 2 * m_nMarginY + (bShadow ? m_nShadowY : 0);
  // The pattern is computed once here for the full tip size, and FillBackground only copies it.
  if (m_current.dwEffect >= 7 && m_current.dwEffect <= 15) BuildEffect(m_nTipW, m_nTipH);
  HDC hScreen = ::GetDC(nullptr);
  const int nScreenW = ::GetDeviceCaps(hScreen, HORZRES);
  const int nScreenH = ::GetDeviceCaps(hScreen, VERTRES);
  ::ReleaseDC(nullptr, hScreen);
  ODTipPlacement place = ODPlaceTip(m_current.dwDirection, ptAnchor.x, ptAnchor.y, m_nTipW, m_nTipH,
                                    m_nTailOffset, nScreenW, nScreenH);
  // The placement reports its own direction, and the shape and the painting follow this one
  // instead of the direction asked for.
  m_uPlaced = place.uDirection;
  if (bShadow && (m_uPlaced == 0 || m_uPlaced == 2))
    place.nLeft += m_nShadowX, place.nTop += m_nShadowY;
  ::SetWindowPos(m_hWnd, nullptr, place.nLeft, place.nTop, m_nTipW + 2, m_nTipH + 2,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | SWP_SHOWWINDOW);
  FreeRegions();
  // Converted only after SetWindowPos, because the tail's point is relative to the window's new
  // place.
  POINT ptLocal = ptAnchor;
  ::ScreenToClient(m_hWnd, &ptLocal);
  // The balloon is smaller than the tip by the shadow's offset, which leaves room for the shifted
  // copy.
  const int bw = m_nTipW - (bShadow ? m_nShadowX : 0);
  const int bh = m_nTipH - (bShadow ? m_nShadowY : 0);
  m_hBalloon = MakeBalloonRegion(bw, bh, ptLocal);
  // A separate region for the window: the system takes over the one it is given, while m_hBalloon
  // and m_hShadow stay here for painting.
  HRGN hWindow = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(hWindow, m_hBalloon, nullptr, RGN_COPY);
  if (bShadow) {
    m_hShadow = ::CreateRectRgn(0, 0, 0, 0);
    ::CombineRgn(m_hShadow, m_hBalloon, nullptr, RGN_COPY);
    ::OffsetRgn(m_hShadow, m_nShadowX, m_nShadowY);
    ::CombineRgn(hWindow, hWindow, m_hShadow, RGN_OR);
  }
  ::SetWindowRgn(m_hWnd, hWindow, FALSE);  // the window owns it now
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

HRGN CODToolTip::MakeBalloonRegion(int w, int h, POINT ptAnchor) const {
  RECT body = {0, 0, w, h};
  // Directions 2 and 3 put the tip below its anchor, so the tail's strip is at the top of the
  // body; otherwise it is at the bottom.
  const bool bBelow = m_uPlaced >= 2;
  if (bBelow)
    body.top += m_nTailH;
  else
    body.bottom -= m_nTailH;
  // Regions leave out their right and bottom edges, hence the added 1.
  HRGN hBody = (m_current.dwStyle & OD_TTS_ROUNDED)
                   ? ::CreateRoundRectRgn(body.left, body.top, body.right + 1, body.bottom + 1,
                                          m_nCornerW, m_nCornerH)
                   : ::CreateRectRgn(body.left, body.top, body.right + 1, body.bottom + 1);
  if (m_current.dwStyle & OD_TTS_TAIL) {
    const int yEdge = bBelow ? body.top : body.bottom;
    // A triangle with its point at the anchor and its base on the body's edge. For directions 1
    // and 3 the base is measured from the left, otherwise from the right: with w 200, offset 20
    // and tail width 15 it runs from 180 to 165.
    POINT tri[3] = {ptAnchor, {0, yEdge}, {0, yEdge}};
    if (m_uPlaced == 1 || m_uPlaced == 3)
      tri[1].x = m_nTailOffset, tri[2].x = m_nTailOffset + m_nTailW;
    else
      tri[1].x = w - m_nTailOffset, tri[2].x = w - m_nTailOffset - m_nTailW;
    HRGN hTail = ::CreatePolygonRgn(tri, 3, ALTERNATE);
    ::CombineRgn(hBody, hBody, hTail, RGN_OR);
    ::DeleteObject(hTail);
  }
  return hBody;
}

// Clears the handles as it frees them, so it can be called again at any time, as ShowTip, DrawTip
// and the destructor do.
void CODToolTip::FreeRegions() {
  if (m_hBalloon) ::DeleteObject(m_hBalloon), m_hBalloon = nullptr;
  if (m_hShadow) ::DeleteObject(m_hShadow), m_hShadow = nullptr;
}

// ---- painting -------------------------------------------------------------------------

void CODToolTip::OnPaint() {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even when nothing is drawn; without them the area would stay
  // invalid and paint messages would keep coming.
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  // The first painting of a show takes the pending tool over to m_nShown. Later ones find nothing
  // pending and leave the window's picture as it is.
  if (IsValidTool(m_nPending) || m_nPending == kLooseTip) {
    m_nShown = m_nPending;
    m_nPending = kNoTool;
    if (::IsWindowVisible(m_hWnd) && m_hBalloon) {
      RECT rc;
      ::GetClientRect(m_hWnd, &rc);
      rc.right -= 1, rc.bottom -= 1;
      // Drawn in memory to avoid flicker. The bitmap starts with what the context shows now,
      // because the shadow is mixed with it.
      HDC hMem = ::CreateCompatibleDC(hDC);
      HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, rc.right, rc.bottom);
      const HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
      ::BitBlt(hMem, 0, 0, rc.right, rc.bottom, hDC, 0, 0, SRCCOPY);
      DrawTip(hMem, rc);
      ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, hMem, 0, 0, SRCCOPY);
      ::SelectObject(hMem, hOld);
      ::DeleteObject(hBitmap);
      ::DeleteDC(hMem);
      ++m_nPaints;
    }
  }
  ::EndPaint(m_hWnd, &ps);
}

void CODToolTip::DrawTip(HDC hDC, RECT rect) {
  ::SetBkMode(hDC, TRANSPARENT);
  if ((m_current.dwStyle & OD_TTS_SHADOW) && m_hShadow) {
    HBRUSH hShadow = ::CreateSolidBrush(m_colors[23]);
    // R2_MASKPEN combines the shadow colour with the pixels below by AND: white becomes the shadow
    // colour and black stays black.
    const int nOldRop = ::SetROP2(hDC, R2_MASKPEN);
    ::FillRgn(hDC, m_hShadow, hShadow);
    ::SetROP2(hDC, nOldRop);
    ::DeleteObject(hShadow);
    // Takes the shadow's room off, so that the steps below work within the balloon itself.
    rect.right -= m_nShadowX, rect.bottom -= m_nShadowY;
  }
  ::SelectClipRgn(hDC, m_hBalloon);
  // The clip region keeps the background inside the balloon, tail included; the border is drawn
  // after the clip is lifted.
  FillBackground(hDC, rect);
  ::SelectClipRgn(hDC, nullptr);
  HBRUSH hBorder = ::CreateSolidBrush(m_colors[24]);
  ::FrameRgn(hDC, m_hBalloon, hBorder, m_nBorderW, m_nBorderH);
  ::DeleteObject(hBorder);
  ::InflateRect(&rect, -m_nMarginX, -m_nMarginY);
  // Takes the tail's strip off on the side where it lies, so that icon and text stay within the
  // body.
  if (m_uPlaced >= 2)
    rect.top += m_nTailH;
  else
    rect.bottom -= m_nTailH;
  if (m_current.hIcon) {
    // The icon sits at the top unless a style moves it; centring wins when both style bits are
    // set.
    int y = rect.top;
    if (m_current.dwStyle & OD_TTS_ICON_VCENTER)
      y += (rect.bottom - m_nIconH - rect.top) / 2;
    else if (m_current.dwStyle & OD_TTS_ICON_BOTTOM)
      y = rect.bottom - m_nIconH;
    ::DrawIconEx(hDC, rect.left, y, m_current.hIcon, m_nIconW, m_nIconH, 0, nullptr, DI_NORMAL);
    // The same icon width and gap as in ShowTip's sum; the two must agree or the text will not
    // fit.
    rect.left += m_nMarginX + m_nIconW;
  }
  // Here the bottom style wins over centring. In a body 60 high, a centred text of 14 starts 23
  // lower.
  if (m_current.dwStyle & OD_TTS_TEXT_BOTTOM)
    rect.top = rect.bottom - m_nTextH;
  else if (m_current.dwStyle & OD_TTS_TEXT_VCENTER)
    rect.top += (rect.bottom - rect.top - m_nTextH) / 2;
  DrawMarkup(hDC, rect, m_current.strText, FALSE);
  FreeRegions();  // the regions serve one painting per show
}

void CODToolTip::FillGradient(HDC hDC, const RECT& rect, COLORREF crFrom, COLORREF crTo,
                              bool bHorizontal) {
  // One band ends at the edge where the next begins, so no gap opens between them through
  // rounding.
  for (int k = 0; k < kGradientBands; ++k) {
    RECT band = rect;
    if (bHorizontal) {
      band.left = ODGradientBandEdge(rect.left, rect.right, k);
      band.right = ODGradientBandEdge(rect.left, rect.right, k + 1);
    } else {
      band.top = ODGradientBandEdge(rect.top, rect.bottom, k);
      band.bottom = ODGradientBandEdge(rect.top, rect.bottom, k + 1);
    }
    // A rectangle narrower than the number of bands leaves some of them empty, and these are
    // skipped.
    if (band.left >= band.right || band.top >= band.bottom) continue;
    ODFillSolid(hDC, band, ODGradientBandColor(crFrom, crTo, k));
  }
}

void CODToolTip::BuildEffect(int nWidth, int nHeight) {
  if (!m_dib.Create(nWidth, nHeight, 8)) return;
  ODFillEffectPalette(m_dib, m_current.crBegin, m_current.crMid, m_current.crEnd);
  const std::vector<BYTE> pixels =
      ODEffectPixels(m_current.dwEffect, nWidth, nHeight, m_current.dwGranularity, ::rand);
  // The loops below trust the list to hold one byte for each pixel, row by row: in a width of 10,
  // pixel x 3, y 2 is at 23. A list of another size is not used.
  if (pixels.size() != size_t(nWidth) * size_t(nHeight)) return;
  for (int y = 0; y < nHeight; ++y)
    for (int x = 0; x < nWidth; ++x)
      m_dib.SetPixelIndex(x, y, pixels[size_t(y) * size_t(nWidth) + size_t(x)]);
}

void CODToolTip::FillBackground(HDC hDC, const RECT& rect) {
  const DWORD e = m_current.dwEffect;
  const COLORREF c17 = m_colors[17], c18 = m_colors[18], c19 = m_colors[19];
  // A bitmap takes the place of any gradient or pattern. The effect then only says how it is laid:
  // 16 copies, 18 tiles and others stretch.
  if (m_current.hBitmap) {
    ODDrawBitmap(hDC, RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}, m_current.hBitmap,
                 e == 16   ? OD_BITMAP_COPY
                 : e == 18 ? OD_BITMAP_TILE
                           : OD_BITMAP_STRETCH);
    return;
  }
  RECT a = rect, b = rect;
  const int xMid = rect.left + (rect.right - rect.left) / 2;
  const int yMid = rect.top + (rect.bottom - rect.top) / 2;
  switch (e) {
    case 1:
      FillGradient(hDC, rect, c17, c19, true);
      break;
    case 2:
      FillGradient(hDC, rect, c17, c19, false);
      break;
    case 3:
    case 5:
      // Both halves meet at the middle. Effect 3 runs from c17 to c19 and back, effect 5 from c17
      // through c18 to c19.
      a.right = b.left = xMid;
      FillGradient(hDC, a, c17, e == 3 ? c19 : c18, true);
      FillGradient(hDC, b, e == 3 ? c19 : c18, e == 3 ? c17 : c19, true);
      break;
    case 4:
    case 6:
      // The same two patterns from top to bottom: 4 goes there and back, 6 passes through c18.
      a.bottom = b.top = yMid;
      FillGradient(hDC, a, c17, e == 4 ? c19 : c18, false);
      FillGradient(hDC, b, e == 4 ? c19 : c18, e == 4 ? c17 : c19, false);
      break;
    default:
      // Effects 7 to 15 copy the pattern that ShowTip prepared through BuildEffect; what is left,
      // such as 0, is one plain colour.
      if (e >= 7 && e <= 15)
        m_dib.Draw(hDC, 0, 0);
      else
        ODFillSolid(hDC, rect, c17);
      break;
  }
}

void CODToolTip::OnDestroy() {
  KillTimers(0);
  // The tool list outlives the window: a handle a tool still holds stays for a
  // window made again, and goes with the tooltip.
  CODToolInfo cleared = m_current;
  // Clearing both handles in the copy makes SetCurrent free those that no tool holds, while the
  // text and the other settings stay.
  cleared.hIcon = nullptr;
  cleared.hBitmap = nullptr;
  SetCurrent(cleared);
  CWnd::OnDestroy();
}

void CODToolTip::OnKillFocus(CWnd* pNewWnd) {
  CWnd::OnKillFocus(pNewWnd);
  // The tip goes when it loses the focus, and its timers with it.
  Pop();
}

LRESULT CODToolTip::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The tag language breaks lines only where the text says: the width is kept for the asker.
  if (message == TTM_SETMAXTIPWIDTH) return std::exchange(m_nMaxTipWidth, int(lParam));
  if (message == TTM_GETMAXTIPWIDTH) return m_nMaxTipWidth;
  // The mouse goes through the tip to the tool's window, which keeps tracking it: a
  // tip that came up under the cursor does not take the cursor from its tool.
  if (message == WM_NCHITTEST) return HTTRANSPARENT;
  // The colour table takes the reloaded theme colours.
  if (ODIsThemeMessage(message)) {
    // The shared settings are refreshed first, since ApplyThemeSettings copies from them. This
    // replaces the nine theme slots, also where a colour had been set by other means. The message
    // then still goes on to the base class.
    LoadThemeSettings();
    ApplyThemeSettings();
    Invalidate(TRUE);
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
