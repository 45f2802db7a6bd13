/*
 * Gives a dialog its own frame, caption and client background in place of the system's, driven by
 * theme settings. ApplyTheme loads the images and derives the border widths and caption height;
 * OnNcCalcSize then reserves that space, OnNcPaint draws into it and UpdateRegion cuts the
 * window's outline to match. The frame code works in window coordinates with the origin at the
 * window's top left, so screen points are shifted before a hit test. The non-client mouse handlers
 * turn hits into button states and window commands, repainting through RedrawFrame. Frame sizes
 * depend on the cached window style, which therefore has to be read before any of them is worked
 * out.
 */
#include "odctrl/od_dialog.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_theme_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(CODDialog, CDialog)

namespace {

// A caption without a centre image keeps this height.
constexpr int kDefaultCaptionHeight = 24;
// Image states: the caption's background draws state 1 while inactive, a
// button in its normal state state 3.
constexpr int kInactiveBackState = 1;
constexpr int kInactiveButtonState = 3;
// Title alignments of the theme.
enum ODTitleAlign : int { OD_ALIGN_LEFT = 0, OD_ALIGN_CENTRE = 1, OD_ALIGN_RIGHT = 2 };
// Floor, in milliseconds, for the period of the moving title's timer.
constexpr int kMinMoveStep = 20;

BOOL Has(const CODSkinImage& image) { return !image.IsEmpty(); }

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

// Adds hPart to the union in *phAll and takes ownership of it: the first part becomes the
// accumulator itself, later ones are merged and deleted. A null part is skipped, so *phAll stays
// null until some part exists. Callers must not use or delete hPart afterwards.
void OrInto(HRGN* phAll, HRGN hPart) {
  if (!hPart) return;
  if (!*phAll) {
    *phAll = hPart;
    return;
  }
  ::CombineRgn(*phAll, *phAll, hPart, RGN_OR);
  ::DeleteObject(hPart);
}

}  // namespace

// ---- the border -------------------------------------------------------------------------

RECT CODBorder::ImageRect(const RECT& rc, int nImage) const {
  // Corners keep their own cell size and the sides fill what is left between them. For a rectangle
  // of 300 by 200 with 8 by 8 corners and a left image 4 wide, the left side gets {0, 8, 4, 192}.
  auto size = [this](int n) { return m_images[n].GetCellSize(); };
  const SIZE lt = size(kImgLeftTop), rt = size(kImgRightTop);
  const SIZE lb = size(kImgLeftBottom), rb = size(kImgRightBottom);
  switch (nImage) {
    case kImgLeftTop:
      return {rc.left, rc.top, rc.left + lt.cx, rc.top + lt.cy};
    case kImgRightTop:
      return {rc.right - rt.cx, rc.top, rc.right, rc.top + rt.cy};
    case kImgLeftBottom:
      return {rc.left, rc.bottom - lb.cy, rc.left + lb.cx, rc.bottom};
    case kImgRightBottom:
      return {rc.right - rb.cx, rc.bottom - rb.cy, rc.right, rc.bottom};
    case kImgLeft:
      return {rc.left, rc.top + lt.cy, rc.left + size(kImgLeft).cx, rc.bottom - lb.cy};
    case kImgRight:
      return {rc.right - size(kImgRight).cx, rc.top + rt.cy, rc.right, rc.bottom - rb.cy};
    case kImgTop:
      return {rc.left + lt.cx, rc.top, rc.right - rt.cx, rc.top + size(kImgTop).cy};
    // Stands for kImgBottom, the one index without a case of its own.
    default:
      return {rc.left + lb.cx, rc.bottom - size(kImgBottom).cy, rc.right - rb.cx, rc.bottom};
  }
}

// The top and bottom bands run the full width and are filled after the left and right ones, so
// their colours win in the corner pixels.
void CODBorder::Draw(HDC hDC, const RECT& rc) const {
  ODFillSolid(hDC, {rc.left, rc.top, rc.left + m_nWidth[kLeft], rc.bottom}, m_crColor[kLeft]);
  ODFillSolid(hDC, {rc.right - m_nWidth[kRight], rc.top, rc.right, rc.bottom}, m_crColor[kRight]);
  ODFillSolid(hDC, {rc.left, rc.top, rc.right, rc.top + m_nWidth[kTop]}, m_crColor[kTop]);
  ODFillSolid(hDC, {rc.left, rc.bottom - m_nWidth[kBottom], rc.right, rc.bottom},
              m_crColor[kBottom]);
  // Sides first, so the corners lie over their ends.
  for (int n = 0; n < kImageCount; ++n)
    if (Has(m_images[n])) ODDrawSkinImage(hDC, m_images[n], ImageRect(rc, n), 0);
}

HRGN CODBorder::GetRegion(const RECT& rc) const {
  HRGN hAll = nullptr;
  // Uses the same ImageRect as Draw, so the cut-out parts line up with the images as painted.
  for (int n = 0; n < kImageCount; ++n)
    if (Has(m_images[n])) OrInto(&hAll, m_images[n].GetWindowRegion(ImageRect(rc, n), 0));
  return hAll;
}

// ApplyTheme gives each image its own timer id, so the search can stop at the first image that
// accepts nId. TRUE tells the dialog that the frame needs a repaint.
BOOL CODBorder::OnTimer(UINT_PTR nId) {
  for (CODWndSkinImage& image : m_images)
    if (image.OnTimer(nId)) return TRUE;
  return FALSE;
}

// ---- the caption ---------------------------------------------------------------------

void CODDialogCaption::LoadThemeSettings() { ODDialogCaptionSettings::LoadThemeSettings(); }

// Safe to repeat on a theme change: images, positions and colours are all replaced, and the
// title's timer is restarted with the new period or killed. Without an owner window the title's
// timer is left alone.
void CODDialogCaption::ApplyTheme(HWND hOwner) {
  const ODDialogCaptionSettings& s = g_odDialogCaption;
  // Both arrays are indexed by Image, so their order must follow that enum: minimise, maximise,
  // close. The hit codes run the other way, from close to minimise.
  const char* const specs[kImageCount] = {
      s.szTitleStartImg,  s.szTitleCenterImg, s.szTitleEndImg,     s.szTitleSysMenuImg,
      s.szTitleMinBtnImg, s.szTitleMaxBtnImg, s.szTitleExitBtnImg, s.szTitleZoomBtnImg};
  // 60001..60003 the background, 60006..60010 the icon and the buttons.
  static const UINT_PTR kTimers[kImageCount] = {60001, 60002, 60003, 60006,
                                                60007, 60008, 60009, 60010};
  for (int n = 0; n < kImageCount; ++n) {
    m_images[n].SetOwner(hOwner, kTimers[n]);
    // Only the centre is tiled, since it has to cover whatever width the caption has.
    m_images[n].LoadSpec(specs[n], n == kImgCenter ? OD_DRAW_TILE : OD_DRAW_CELL);
  }
  m_ptSysMenu = {s.ptTitleSysMenu.x, s.ptTitleSysMenu.y};
  m_ptMinimize = {s.ptTitleMinBtn.x, s.ptTitleMinBtn.y};
  m_ptMaximize = {s.ptTitleMaxBtn.x, s.ptTitleMaxBtn.y};
  m_ptClose = {s.ptTitleExitBtn.x, s.ptTitleExitBtn.y};
  m_ptText = {s.ptTitleText.x, s.ptTitleText.y};
  m_nBkMode = s.nTitleBkMode;
  m_painter = {s.crTitleStart, s.crTitleEnd};
  m_crText = s.crTitleText;
  m_nAlign = s.nTitleAlign;
  // "steps.x": the whole part is the moving step's period; 0 keeps the title still.
  const int nStep = std::atoi(s.szTitleMove);
  // atoi stops at the dot, so "50.2" gives a period of 50 ms. A value of 5 is raised to 20, while
  // zero, negative or non-numeric text gives 0 and a still title.
  m_nMoveStep = nStep > 0 ? std::max(nStep, kMinMoveStep) : 0;
  m_title.SetMoving(m_nMoveStep > 0);
  if (hOwner) {
    if (m_nMoveStep > 0)
      ::SetTimer(hOwner, CODDialog::kTimerTitleText, UINT(m_nMoveStep), nullptr);
    else
      ::KillTimer(hOwner, CODDialog::kTimerTitleText);
  }
}

int CODDialogCaption::SetButtonState(int nIndex, int nState) {
  if (nIndex < 0 || nIndex > 2) return 0;
  return std::exchange(m_nState[nIndex], nState);
}

int CODDialogCaption::GetButtonState(int nIndex) const {
  return nIndex < 0 || nIndex > 2 ? 0 : m_nState[nIndex];
}

int CODDialogCaption::GetImageHeight() const {
  return Has(m_images[kImgCenter]) ? m_images[kImgCenter].GetCellSize().cy : 0;
}

// The restore image serves two buttons: it replaces maximise while zoomed and minimise while
// iconic. A theme whose restore image has no frames keeps the ordinary image in both cases.
const CODWndSkinImage& CODDialogCaption::ButtonImage(int nHit) const {
  switch (nHit) {
    case OD_CAPTION_ICON:
      return m_images[kImgSysMenu];
    case OD_CAPTION_CLOSE:
      return m_images[kImgClose];
    case OD_CAPTION_MAXIMIZE:
      return m_bZoomed && m_images[kImgRestore].GetFrameCount() > 0 ? m_images[kImgRestore]
                                                                    : m_images[kImgMaximize];
    default:
      return m_bIconic && m_images[kImgRestore].GetFrameCount() > 0 ? m_images[kImgRestore]
                                                                    : m_images[kImgMinimize];
  }
}

RECT CODDialogCaption::ImageAt(const RECT& caption, const CODSkinImage& image, int nLeft,
                               int y) const {
  const SIZE size = image.GetCellSize();
  int nTop;
  // kCentred is a large positive number, so it has to be tested before the plain offset case. In a
  // caption from 0 to 24, a 16 pixel high image centred starts at 4; y = -20 also gives 4, and y =
  // 2 gives 2.
  if (y == kCentred)
    nTop = caption.top + (Height(caption) - size.cy) / 2;
  else if (y < 0)
    nTop = caption.bottom + y;  // measured up from the bottom
  else
    nTop = caption.top + y;
  return {nLeft, nTop, nLeft + size.cx, nTop + size.cy};
}

// Single source of the caption's layout: Draw and HitTest both call it, so a button reacts exactly
// where it is painted. An item is shown only when the window style asks for it and its image is
// loaded.
CODDialogCaption::Places CODDialogCaption::Place(const RECT& rect) const {
  Places p;
  int nLeft = rect.left, nRight = rect.right;
  if ((m_dwStyle & WS_SYSMENU) && Has(m_images[kImgSysMenu])) {
    p.rc[OD_CAPTION_ICON] =
        ImageAt(rect, m_images[kImgSysMenu], rect.left + m_ptSysMenu.x, m_ptSysMenu.y);
    p.bShown[OD_CAPTION_ICON] = true;
    // The title's left offset counts from the icon when there is one, otherwise from the caption's
    // edge.
    nLeft = p.rc[OD_CAPTION_ICON].right;
  }
  p.nTitleLeft = nLeft + m_ptText.x;
  struct Button {
    int nHit;
    DWORD dwStyle;
    POINT pt;
  };
  // Listed from right to left, because each button is placed against the one before it.
  const Button buttons[] = {{OD_CAPTION_CLOSE, WS_SYSMENU, m_ptClose},
                            {OD_CAPTION_MAXIMIZE, WS_MAXIMIZEBOX, m_ptMaximize},
                            {OD_CAPTION_MINIMIZE, WS_MINIMIZEBOX, m_ptMinimize}};
  // Each x offset is the gap to the neighbour on the right. With a right edge of 300, 16 pixel
  // buttons and offsets 4, 2, 2, close spans 280..296, maximise 262..278 and minimise 244..260,
  // and the title ends at 244. A button that is not shown takes no room, so the next one moves up.
  for (const Button& b : buttons) {
    const CODWndSkinImage& image = ButtonImage(b.nHit);
    if (!(m_dwStyle & b.dwStyle) || !Has(image)) continue;
    const int nButtonRight = nRight - b.pt.x;
    p.rc[b.nHit] = ImageAt(rect, image, nButtonRight - image.GetCellSize().cx, b.pt.y);
    p.bShown[b.nHit] = true;
    nRight = p.rc[b.nHit].left;
  }
  p.nTitleRight = nRight;
  return p;
}

void CODDialogCaption::Draw(HDC hDC, const RECT& rect) {
  const CODWndSkinImage& center = m_images[kImgCenter];
  // Without a centre image there is no picture background at all, even if the theme selects one:
  // the end images are dropped too and the colour fill is used.
  if (m_nBkMode == 0 || !Has(center)) {
    m_painter.Fill(hDC, rect);
  } else {
    const int nState = m_bInactive ? kInactiveBackState : 0;
    // The end images keep their cell width but are drawn over the full caption height; the centre
    // takes the width between them.
    const SIZE left = m_images[kImgLeft].GetCellSize(), right = m_images[kImgRight].GetCellSize();
    ODDrawSkinImage(hDC, m_images[kImgLeft],
                    {rect.left, rect.top, rect.left + left.cx, rect.bottom}, nState);
    ODDrawSkinImage(hDC, m_images[kImgRight],
                    {rect.right - right.cx, rect.top, rect.right, rect.bottom}, nState);
    ODDrawSkinImage(hDC, center,
                    {rect.left + left.cx, rect.top, rect.right - right.cx, rect.bottom}, nState);
  }
  const Places p = Place(rect);
  for (int nHit = OD_CAPTION_ICON; nHit <= OD_CAPTION_MINIMIZE; ++nHit) {
    if (!p.bShown[nHit]) continue;
    // The icon has no button state, and the buttons' states are indexed one below their hit codes.
    int nState = nHit == OD_CAPTION_ICON ? 0 : m_nState[nHit - 1];
    // Only a normal button takes the inactive look, so hot and pressed feedback still shows in an
    // inactive caption.
    if (nHit != OD_CAPTION_ICON && m_bInactive && nState == OD_BTNSTATE_NORMAL)
      nState = kInactiveButtonState;
    ODDrawSkinImage(hDC, ButtonImage(nHit), p.rc[nHit], nState);
  }
  DrawTitle(hDC, {p.nTitleLeft, rect.top, p.nTitleRight, rect.bottom});
}

void CODDialogCaption::DrawTitle(HDC hDC, const RECT& rect) {
  // Kept for OnTimer, which has no rectangle of its own when it advances a moving title.
  m_nTitleWidth = Width(rect);
  if (rect.right <= rect.left) return;
  CODMemDC mem(hDC, &rect, TRUE);
  const HGDIOBJ hOld = ::SelectObject(mem.m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  auto measure = [&mem](const std::string& s) {
    SIZE size = {};
    ::GetTextExtentPoint32A(mem.m_hDC, s.data(), int(s.size()), &size);
    return ODTextSize{size.cx, size.cy};
  };
  // The first pass at 0, 0 only finds the size of the whole text; the second, below, places the
  // cells once the alignment is known.
  const ODTextSize whole = m_title.Arrange(0, 0, measure);
  int x = rect.left;
  // With 200 pixels of room and a text 80 wide, centring shifts it by 60 and right alignment by
  // 120. A text wider than the room gets a negative shift and starts left of the rectangle, which
  // is why the output is clipped below.
  if (m_nAlign == OD_ALIGN_CENTRE) x += (Width(rect) - whole.cx) / 2;
  if (m_nAlign == OD_ALIGN_RIGHT) x += Width(rect) - whole.cx;
  // Follows the same three cases as ImageAt: centred, measured up from the bottom, or down from
  // the top.
  const int y = m_ptText.y == kCentred ? rect.top + (Height(rect) - whole.cy) / 2
                : m_ptText.y < 0       ? rect.bottom + m_ptText.y
                                       : rect.top + m_ptText.y;
  m_title.Arrange(x, y, measure);
  ::IntersectClipRect(mem.m_hDC, rect.left, rect.top, rect.right, rect.bottom);
  ::SetBkMode(mem.m_hDC, TRANSPARENT);
  ::SetTextColor(mem.m_hDC, m_crText);
  for (int r = 0; r < m_title.GetRowCount(); ++r)
    for (const ODTextCell& cell : m_title.GetRow(r)->cells)
      ::TextOutA(mem.m_hDC, cell.nLeft, cell.nTop, cell.strText.data(), int(cell.strText.size()));
  ::SelectObject(mem.m_hDC, hOld);
}

int CODDialogCaption::HitTest(const RECT& rect, POINT pt) const {
  const Places p = Place(rect);
  for (int nHit = OD_CAPTION_ICON; nHit <= OD_CAPTION_MINIMIZE; ++nHit)
    if (p.bShown[nHit] && ::PtInRect(&p.rc[nHit], pt)) return nHit;
  return OD_CAPTION_NONE;
}

// Collects the transparent parts of the background images only; the icon and the buttons do not
// shape the window. Returns null for a colour fill, and otherwise a region the caller must delete,
// which may also be null.
HRGN CODDialogCaption::GetRegion(const RECT& rect) const {
  const CODWndSkinImage& center = m_images[kImgCenter];
  if (m_nBkMode == 0 || !Has(center)) return nullptr;
  const SIZE left = m_images[kImgLeft].GetCellSize(), right = m_images[kImgRight].GetCellSize();
  HRGN hAll = nullptr;
  if (Has(m_images[kImgLeft]))
    OrInto(&hAll, m_images[kImgLeft].GetWindowRegion(
                      {rect.left, rect.top, rect.left + left.cx, rect.top + left.cy}, 0));
  OrInto(&hAll, center.GetWindowRegion(
                    {rect.left + left.cx, rect.top, rect.right - right.cx, rect.bottom}, 0));
  if (Has(m_images[kImgRight]))
    OrInto(&hAll, m_images[kImgRight].GetWindowRegion(
                      {rect.right - right.cx, rect.top, rect.right, rect.top + right.cy}, 0));
  return hAll;
}

BOOL CODDialogCaption::OnTimer(UINT_PTR nId) {
  // The title's timer is claimed here even when the title stands still, so it is never offered to
  // the images.
  if (nId == CODDialog::kTimerTitleText) {
    if (m_title.IsMoving()) m_title.StepMoving(m_nTitleWidth);
    return TRUE;
  }
  for (CODWndSkinImage& image : m_images)
    if (image.OnTimer(nId)) return TRUE;
  return FALSE;
}

// ---- the dialog ---------------------------------------------------------------------------

void CODDialog::LoadThemeSettings() { ODDialogSettings::LoadThemeSettings(); }

// The order matters: ApplyTheme ends by recomputing the frame and the window region, and both
// depend on m_dwStyle. The theme is in place before the base class initialises the dialog.
BOOL CODDialog::OnInitDialog() {
  // The background is painted whole in one go: the controls keep their own pixels.
  ModifyStyle(0, WS_CLIPCHILDREN);
  m_dwStyle = GetStyle();
  m_caption.SetStyle(m_dwStyle);
  {
    char szTitle[256] = "";
    ::GetWindowTextA(m_hWnd, szTitle, sizeof szTitle);
    m_caption.GetTitle().SetText(szTitle);
  }
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  // GetRuntimeClass is virtual, so a derived class with its own runtime class is recorded under
  // its own name.
  ODSetProp(m_hWnd, GetRuntimeClass()->m_lpszClassName, kODPropCtrlValue + 1);
  ApplyTheme();
  return CDialog::OnInitDialog();
}

void CODDialog::ApplyTheme() {
  const ODDialogSettings& s = g_odDialog;
  m_caption.ApplyTheme(m_hWnd);
  // The border's images: the "Border…" ones, else the "Edge…" ones.
  for (int n = 0; n < CODBorder::kImageCount; ++n) {
    // Sides take 60011..60014 and corners 60015..60018; image 5, the right top corner, gets 60016.
    // The ids must stay clear of the caption's, because OnTimer offers an id to the caption first.
    const UINT_PTR nTimer = n < 4 ? kTimerBorderSide + n : kTimerBorderCorner + (n - 4);
    m_border.m_images[n].SetOwner(m_hWnd, nTimer);
    const char* pszSpec = s.szBorderImg[n][0] ? s.szBorderImg[n] : s.szEdgeImg[n];
    m_border.m_images[n].LoadSpec(pszSpec, n < 4 ? OD_DRAW_TILE : OD_DRAW_CELL);
  }
  // Each side as wide as its image, one pixel of the border colour without one.
  const SIZE left = m_border.m_images[CODBorder::kImgLeft].GetCellSize();
  const SIZE right = m_border.m_images[CODBorder::kImgRight].GetCellSize();
  const SIZE top = m_border.m_images[CODBorder::kImgTop].GetCellSize();
  const SIZE bottom = m_border.m_images[CODBorder::kImgBottom].GetCellSize();
  // The minimum of 1 keeps a line of border colour visible on a side without an image.
  m_border.m_nWidth[CODBorder::kLeft] = std::max<int>(1, left.cx);
  m_border.m_nWidth[CODBorder::kRight] = std::max<int>(1, right.cx);
  m_border.m_nWidth[CODBorder::kTop] = std::max<int>(1, top.cy);
  m_border.m_nWidth[CODBorder::kBottom] = std::max<int>(1, bottom.cy);
  for (COLORREF& cr : m_border.m_crColor) cr = s.crBorder;
  m_nClientBkMode = s.nClientBkMode;
  m_clientImage.SetOwner(m_hWnd, kTimerClientBk);
  m_clientImage.LoadSpec(s.szClientBkImg, OD_DRAW_STRETCH);
  m_clientPainter = {s.crClientStart, s.crClientEnd};
  // Valid only after m_caption.ApplyTheme above, which loads the centre image that sets the
  // height.
  const int nImage = m_caption.GetImageHeight();
  m_nCaptionHeight = nImage > 0 ? nImage : kDefaultCaptionHeight;
  if (m_hWnd) {
    // The frame's sizes may have changed: the system asks WM_NCCALCSIZE again.
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateRegion();
  }
}

LRESULT CODDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Settings are reloaded before ApplyTheme reads them, and the dialog's own frame is up to date
  // before its controls get the message. Only direct children are sent it here.
  if (ODIsThemeMessage(message)) {
    LoadThemeSettings();
    ApplyTheme();
    // A broadcast reaches top-level windows only: the dialog hands it to its controls.
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
      ::SendMessageA(hChild, message, wParam, lParam);
    ::RedrawWindow(m_hWnd, nullptr, nullptr,
                   RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return CDialog::WindowProc(message, wParam, lParam);
  }
  // Arrives because OnNcMouseMove asked for it; without it a button would stay hot after the
  // pointer left the window.
  if (message == WM_NCMOUSELEAVE) {
    ClearButtons();
    return CDialog::WindowProc(message, wParam, lParam);
  }
  if (message == WM_SETTEXT) {
    // A text there is no memory for is refused, not thrown through the system.
    try {
      // The caption's copy is updated before the default handling runs, so a refused text leaves
      // the window's own text as it was. A null pointer counts as an empty title.
      m_caption.GetTitle().SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    CDialog::WindowProc(message, wParam, lParam);
    // The default handling paints the system's caption: ours goes back over it.
    RedrawFrame();
    return TRUE;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

// Spans the full window width, so the caption covers the upper ends of the side borders as well.
RECT CODDialog::CaptionRect() const {
  RECT rc;
  ::GetWindowRect(m_hWnd, &rc);
  return {0, 0, Width(rc), m_nCaptionHeight};
}

// Must apply the same insets as OnNcCalcSize, or painting and hit testing would disagree with the
// real client area. A window of 300 by 200 with a 24 pixel caption and 1 pixel borders gives {1,
// 24, 299, 199}: the caption replaces the top border and does not add to it.
RECT CODDialog::ClientInWindow() const {
  RECT rc;
  ::GetWindowRect(m_hWnd, &rc);
  RECT inside = {0, 0, Width(rc), Height(rc)};
  if (HasCaption()) {
    inside.top += m_nCaptionHeight;
  } else if (m_dwStyle & WS_BORDER) {
    inside.top += m_border.m_nWidth[CODBorder::kTop];
  } else {
    return inside;
  }
  inside.left += m_border.m_nWidth[CODBorder::kLeft];
  inside.right -= m_border.m_nWidth[CODBorder::kRight];
  inside.bottom -= m_border.m_nWidth[CODBorder::kBottom];
  return inside;
}

void CODDialog::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
  // Saved first, because the base class overwrites rgrc[0] with a client area worked out for the
  // system's frame.
  const RECT proposed = lpncsp->rgrc[0];
  CDialog::OnNcCalcSize(bCalcValidRects, lpncsp);
  // The system asks for the client area while the window is still being created, when OnInitDialog
  // has not yet stored the style. Without this the dialog would first be measured as frameless.
  if (!m_dwStyle) m_dwStyle = GetStyle();  // before WM_INITDIALOG
  RECT rc = proposed;
  if (HasCaption()) {
    rc.top += m_nCaptionHeight;
  } else if (m_dwStyle & WS_BORDER) {
    rc.top += m_border.m_nWidth[CODBorder::kTop];
  } else {
    // Neither caption nor border: the client area is the whole window.
    lpncsp->rgrc[0] = proposed;
    return;
  }
  rc.left += m_border.m_nWidth[CODBorder::kLeft];
  rc.right -= m_border.m_nWidth[CODBorder::kRight];
  rc.bottom -= m_border.m_nWidth[CODBorder::kBottom];
  // A window smaller than its frame would give an inverted rectangle. At 10 pixels high with a 24
  // pixel caption the bottom lies above the top, so the client area is collapsed to nothing.
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  if (rc.right < rc.left) rc.right = rc.left;
  lpncsp->rgrc[0] = rc;
  // The frame is painted by the WM_NCPAINT that follows, at the new size: painting it
  // here would draw the window as it was before.
}

void CODDialog::OnNcPaint() {
  const BOOL bCaption = HasCaption(), bBorder = (m_dwStyle & WS_BORDER) != 0;
  if (!bCaption && !bBorder) return;
  // A window DC has its origin at the window's top left corner, which is what the rectangles here
  // are relative to.
  HDC hDC = ::GetWindowDC(m_hWnd);
  if (!hDC) return;
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  const RECT all = {0, 0, Width(window), Height(window)};
  // A minimised window shows the caption strip alone, without border or client area.
  if (bCaption && ::IsIconic(m_hWnd)) {
    const RECT caption = CaptionRect();
    CODMemDC mem(hDC, &caption, FALSE);
    m_caption.Draw(mem.m_hDC, caption);
  } else {
    // The buffer is as large as the whole window, so the client area is clipped out first to keep
    // the frame from painting over it. The caption is drawn after the border because it lies over
    // the top band.
    const RECT client = ClientInWindow();
    ::ExcludeClipRect(hDC, client.left, client.top, client.right, client.bottom);
    CODMemDC mem(hDC, &all, FALSE);
    m_border.Draw(mem.m_hDC, all);
    if (bCaption) m_caption.Draw(mem.m_hDC, CaptionRect());
  }
  ::ReleaseDC(m_hWnd, hDC);
}

void CODDialog::RedrawFrame() {
  // RDW_UPDATENOW paints before the call returns, so a pressed or hot button shows at once and
  // does not wait for the message queue.
  if (m_hWnd) ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

LRESULT CODDialog::OnNcHitTest(CPoint point) {
  // Our frame is not the system's: the caption strip drags, the rest is ours.
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  const POINT pt = {point.x - window.left, point.y - window.top};
  const RECT client = ClientInWindow();
  // The client area is tested first; what remains of the window is frame. Caption buttons also
  // report HTCAPTION, and the non-client mouse handlers tell them apart through CaptionHitAt.
  if (::PtInRect(&client, pt)) return HTCLIENT;
  if (HasCaption()) {
    const RECT caption = CaptionRect();
    if (::PtInRect(&caption, pt)) return HTCAPTION;
  }
  const RECT all = {0, 0, Width(window), Height(window)};
  // HTBORDER marks a border that cannot be dragged to resize the window.
  return ::PtInRect(&all, pt) ? HTBORDER : HTNOWHERE;
}

int CODDialog::CaptionHitAt(CPoint ptScreen) const {
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  return m_caption.HitTest(CaptionRect(), {ptScreen.x - window.left, ptScreen.y - window.top});
}

void CODDialog::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (!HasCaption()) {
    CDialog::OnNcLButtonDown(nHitTest, point);
    return;
  }
  const int nHit = CaptionHitAt(point);
  // The press stops here: passed on as HTCAPTION, it would make the system start dragging the
  // window.
  if (nHit >= OD_CAPTION_CLOSE) {
    m_caption.SetButtonState(nHit - 1, OD_BTNSTATE_PRESSED);
    RedrawFrame();
    return;
  }
  if (nHit == OD_CAPTION_ICON) return;
  if (m_caption.IsZoomed()) return;  // a maximised dialog stays where it is
  // For a caption drag the default handling runs the move loop and returns only when it ends, so
  // the repaint comes after the move.
  CDialog::OnNcLButtonDown(nHitTest, point);
  RedrawFrame();
}

void CODDialog::OnNcMouseMove(UINT nHitTest, CPoint point) {
  if (!HasCaption()) {
    CDialog::OnNcMouseMove(nHitTest, point);
    return;
  }
  const int nHit = CaptionHitAt(point);
  BOOL bChanged = FALSE;
  for (int i = OD_BTN_CLOSE; i <= OD_BTN_MINIMIZE; ++i) {
    // A normal button under the pointer turns hot, and one already hot or pressed keeps its state.
    // All others go back to normal: moving from a pressed close button to maximise leaves close
    // normal and maximise hot.
    const int nWanted = nHit == i + 1 ? (m_caption.GetButtonState(i) == OD_BTNSTATE_NORMAL
                                             ? OD_BTNSTATE_HOT
                                             : m_caption.GetButtonState(i))
                                      : OD_BTNSTATE_NORMAL;
    if (m_caption.SetButtonState(i, nWanted) != nWanted) bChanged = TRUE;
  }
  // Repainting only on a change keeps the frame from being redrawn at every mouse move.
  if (bChanged) RedrawFrame();
  // Leaving the window straight from a button must not leave it lit.
  TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE | TME_NONCLIENT, m_hWnd, 0};
  ::TrackMouseEvent(&tme);
  if (nHit == OD_CAPTION_NONE) CDialog::OnNcMouseMove(nHitTest, point);
}

void CODDialog::ClearButtons() {
  BOOL bChanged = FALSE;
  // The returned old state shows whether anything was lit. OnMouseMove calls this for every move
  // over the client area, so the usual case must not repaint.
  for (int i = OD_BTN_CLOSE; i <= OD_BTN_MINIMIZE; ++i)
    if (m_caption.SetButtonState(i, OD_BTNSTATE_NORMAL) != OD_BTNSTATE_NORMAL) bChanged = TRUE;
  if (bChanged) RedrawFrame();
}

void CODDialog::OnNcLButtonUp(UINT nHitTest, CPoint point) {
  if (!HasCaption()) {
    CDialog::OnNcLButtonUp(nHitTest, point);
    return;
  }
  const int nHit = CaptionHitAt(point);
  switch (nHit) {
    case OD_CAPTION_CLOSE:
      // Posted, not sent: this handler finishes with the caption before the close is processed.
      PostMessage(WM_CLOSE);
      break;
    case OD_CAPTION_MAXIMIZE:
      ShowWindow(m_caption.IsZoomed() ? SW_RESTORE : SW_MAXIMIZE);
      m_caption.SetZoomed(!m_caption.IsZoomed());
      break;
    case OD_CAPTION_MINIMIZE:
      ShowWindow(m_caption.IsIconic() ? SW_RESTORE : SW_MINIMIZE);
      m_caption.SetIconic(!m_caption.IsIconic());
      break;
    default:
      CDialog::OnNcLButtonUp(nHitTest, point);
      RedrawFrame();
      return;
  }
  // Only the three buttons reach this point, so nHit is 1..3 and the index 0..2.
  m_caption.SetButtonState(nHit - 1, OD_BTNSTATE_NORMAL);
  RedrawFrame();
}

void CODDialog::OnMouseMove(UINT nFlags, CPoint point) {
  // A client-area move means the pointer has left the caption, so no button may stay lit.
  if (HasCaption()) ClearButtons();
  CDialog::OnMouseMove(nFlags, point);
}

void CODDialog::OnTimer(UINT_PTR nIDEvent) {
  // The caption is asked first and the border only if it declines. A frame image needs the
  // non-client area repainted, while a client image needs an erase, since the background is drawn
  // in OnEraseBkgnd. The base class gets the timer in either case.
  if (m_caption.OnTimer(nIDEvent) || m_border.OnTimer(nIDEvent)) {
    RedrawFrame();
  } else if (m_clientImage.OnTimer(nIDEvent)) {
    Invalidate(TRUE);
  }
  CDialog::OnTimer(nIDEvent);
}

// The client area's drawing happens here, as OnPaint only validates. Returning TRUE tells the
// system the background is done, so it does not erase over it.
BOOL CODDialog::OnEraseBkgnd(CDCHandle* pDC) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  CODMemDC mem(pDC->m_hDC, &client, FALSE);
  if (m_nClientBkMode == 0 || m_clientImage.IsEmpty())
    m_clientPainter.Fill(mem.m_hDC, client);
  else
    ODDrawSkinImage(mem.m_hDC, m_clientImage, client, 0);
  // Runs after the background and into the same buffer, so a derived class's content appears
  // together with it, without flicker.
  OnDrawClient(mem.m_hDC);
  return TRUE;
}

void CODDialog::OnSize(UINT nType, int cx, int cy) {
  // Both flags are set before the redraw because they choose between the restore image and the
  // ordinary ones.
  m_caption.SetIconic(nType == SIZE_MINIMIZED);
  m_caption.SetZoomed(nType == SIZE_MAXIMIZED);
  RedrawFrame();
  UpdateRegion();
  CDialog::OnSize(nType, cx, cy);
}

// Starts from the full window rectangle and subtracts the transparent parts of the caption and
// border images. It depends on the window's size as well as the images, so both OnSize and
// ApplyTheme call it. A dialog without caption or border keeps the region it has.
void CODDialog::UpdateRegion() {
  if (!m_hWnd) return;
  RECT window;
  ::GetWindowRect(m_hWnd, &window);
  const RECT all = {0, 0, Width(window), Height(window)};
  const BOOL bCaption = HasCaption();
  if (!bCaption && !(m_dwStyle & WS_BORDER)) return;
  HRGN hRgn = ::CreateRectRgnIndirect(&all);
  if (bCaption) {
    // Null means the caption has nothing to cut away, and its strip stays fully rectangular.
    if (HRGN hCut = m_caption.GetRegion(CaptionRect())) {
      ::CombineRgn(hRgn, hRgn, hCut, RGN_DIFF);
      ::DeleteObject(hCut);
    }
  }
  if (HRGN hCut = m_border.GetRegion(all)) {
    if (bCaption) {
      // Only the part below the caption: the caption's own images shape the top.
      HRGN hBelow = ::CreateRectRgn(0, m_nCaptionHeight, all.right, all.bottom);
      ::CombineRgn(hCut, hCut, hBelow, RGN_AND);
      ::DeleteObject(hBelow);
    }
    ::CombineRgn(hRgn, hRgn, hCut, RGN_DIFF);
    ::DeleteObject(hCut);
  }
  // The window owns the region from here on.
  if (!::SetWindowRgn(m_hWnd, hRgn, TRUE)) ::DeleteObject(hRgn);
}
