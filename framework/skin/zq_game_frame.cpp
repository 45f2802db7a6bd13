/*
 * Draws and runs a main window whose border, title and caption buttons all come from theme images.
 * OnNcCalcSize leaves the whole window as client area, so OnPaint draws the border itself, while
 * OnNcHitTest gives its parts non-client codes that bring the mouse back through the OnNc
 * handlers. OnCreate loads the images first, because their sizes drive the hit rectangles, the
 * outline and the room left for the view. The child m_wndBorder reserves that room during layout
 * and receives the choices of the system menu. Size, move and activation messages refresh the
 * layout or repaint the frame.
 */
#include "framework/skin/zq_game_frame.h"

#include "afx/app.h"
#include "afx/module.h"
#include "framework/paint/zq_image.h"
#include "framework/services/zq_text_utils.h"
#include "framework/services/zq_theme.h"
#include "framework/skin/zq_region_cache.h"
#include "framework/skin/zq_skin_dialog.h"
#include "framework/skin/zq_skin_theme.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kSection = "Frame";
// Indexed by ZQFramePos; the null stands for the centre, which LoadFrameImages skips.
constexpr const char* kFrameKeys[ZQFP_COUNT] = {"frame00", "frame01", "frame02", "frame10", nullptr,
                                                "frame12", "frame20", "frame21", "frame22"};
constexpr const char* kInactiveKeys[3] = {"frame00NA", "frame01NA", "frame02NA"};
constexpr const char* kSetupText = "void CZQGameFrameWnd::OnFrameSetup()";
constexpr const char* kHelpText = "void CZQGameFrameWnd::OnFrameHelp()";
constexpr int kTitleFontHeight = 12;
constexpr int kTitleFontWidth = 6;
constexpr int kTitleFontWeight = 500;
constexpr int kTitleLeftInset = 18;
constexpr int kIconSize = 16;

// Both hooks may stay null: SetAdKeys then makes no ad and the about command does nothing.
ZQFrameAdFactory g_pfnAdFactory = nullptr;
ZQFrameAboutRunner g_pfnAboutRunner = nullptr;

// A callback for EnumWindows: FALSE ends the walk at the first match. lParam points to the
// caller's bool, which must start as false because it is not written when nothing is found.
BOOL CALLBACK FindSkinDialog(HWND hWnd, LPARAM lParam) {
  if (!ZQIsSkinDialogOfThisProcess(hWnd)) return TRUE;
  *reinterpret_cast<bool*>(lParam) = true;
  return FALSE;
}

// Moves a copy because OffsetRgn changes a region in place and the stored corner shapes are needed
// again at the next size. The caller owns the result.
HRGN OffsetCopy(HRGN hSource, int dx, int dy) {
  HRGN h = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(h, hSource, nullptr, RGN_COPY);
  ::OffsetRgn(h, dx, dy);
  return h;
}

// Takes hPart over and deletes it, so a region made in the call itself does not leak. hTarget must
// be an existing region.
void UnionInto(HRGN hTarget, HRGN hPart) {
  ::CombineRgn(hTarget, hTarget, hPart, RGN_OR);
  ::DeleteObject(hPart);
}

}  // namespace

void ZQSetFrameAdFactory(ZQFrameAdFactory pfnFactory) { g_pfnAdFactory = pfnFactory; }
void ZQSetFrameAboutRunner(ZQFrameAboutRunner pfnRunner) { g_pfnAboutRunner = pfnRunner; }

// ---- the border window ------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZQFrameBorderWnd, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

LRESULT CZQFrameBorderWnd::OnSizeParent(WPARAM, LPARAM lParam) {
  // The frame's layout hands one rectangle from child to child; what is taken off here is lost to
  // the view. From 800 x 600, a top of 30 and 5 on the other sides leave 5, 30, 795, 595.
  auto* pLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  pLayout->rect.top += m_nTop;
  pLayout->rect.left += m_nLeft;
  pLayout->rect.right -= m_nRight;
  pLayout->rect.bottom -= m_nBottom;
  return 0;
}

// wParam already holds a system command or the about command's number, so it goes to the frame
// unchanged and ends in OnSysCommand.
BOOL CZQFrameBorderWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  // The system menu is tracked with this window as its owner.
  ::PostMessageA(::GetParent(m_hWnd), WM_SYSCOMMAND, wParam, lParam);
  return TRUE;
}

// ---- the frame --------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CZQGameFrameWnd, CFrameWnd)

namespace {
// The message map refers to this variable and not to a fixed number, so a lobby message reaches
// its handler once GetLobbyMessage has filled it, which OnCreate sees to.
UINT s_nLobbyMessage = 0;
}

UINT CZQGameFrameWnd::GetLobbyMessage() {
  if (!s_nLobbyMessage) s_nLobbyMessage = ::RegisterWindowMessageA(ZQ_LOBBY_MESSAGE_NAME);
  return s_nLobbyMessage;
}

BEGIN_MESSAGE_MAP(CZQGameFrameWnd, CFrameWnd)
  ON_REGISTERED_MESSAGE(s_nLobbyMessage, OnLobbyMessage)
  ON_COMMAND(ID_ZQ_FRAME_SETUP, OnFrameSetup)
  ON_COMMAND(ID_ZQ_FRAME_HELP, OnFrameHelp)
  ON_COMMAND(ID_ZQ_FRAME_MIN, OnFrameMin)
  ON_COMMAND(ID_ZQ_FRAME_MAX, OnFrameMax)
  ON_COMMAND(ID_ZQ_FRAME_CLOSE, OnFrameClose)
END_MESSAGE_MAP()

CZQGameFrameWnd::CZQGameFrameWnd() = default;

CZQGameFrameWnd::~CZQGameFrameWnd() {
  // ResetLook leaves the icon alone, so it lasts through a window made again and is released here.
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  for (HRGN& h : m_hCornerRgn)
    if (h) ::DeleteObject(h);
  if (m_hSysMenuRgn) ::DeleteObject(m_hSysMenuRgn);
}

const char* CZQGameFrameWnd::GetTip(int nIndex) const {
  return nIndex >= 0 && nIndex < ZQ_FRAME_CUSTOM_BUTTONS ? m_szTips[nIndex] : "";
}

BOOL CZQGameFrameWnd::LoadThemeImage(CZQBitmap& bitmap, const char* pszSection,
                                     const char* pszKey) {
  const CString value = ZQSkinString(pszSection, pszKey, FALSE);
  if (value.IsEmpty()) return FALSE;
  // A colon marks a path with a drive, which is used as it stands; a plain file name is looked up
  // under the theme folder.
  const CString path = value.Find(':') >= 0 ? value : ZQThemePath(value);
  return bitmap.LoadFile(path);
}

void CZQGameFrameWnd::SetFrameIcon(UINT nIconId) {
  if (nIconId == 0) nIconId = IDI_ZQ_FRAME_ICON;
  const LPCSTR name = MAKEINTRESOURCEA(nIconId);
  HINSTANCE hRes = AfxFindResourceHandle(name, RT_GROUP_ICON);
  HICON hIcon = HICON(::LoadImageA(hRes, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  // The old icon is given up once the new one has loaded, so an id that fails leaves the handle,
  // m_nIconId and the window's icon as they were.
  if (!hIcon) return;
  if (m_hIcon) ::DestroyIcon(m_hIcon);
  m_hIcon = hIcon;
  m_nIconId = nIconId;
  SetIcon(m_hIcon, FALSE);
  SetIcon(m_hIcon, TRUE);
}

void CZQGameFrameWnd::AddAboutMenu(UINT nStringId) {
  CString text;
  text.LoadString(nStringId);
  if (text.IsEmpty()) return;
  // FALSE asks for this window's own copy of the system menu, so the window must exist by now and
  // other windows' menus do not change.
  HMENU hMenu = ::GetSystemMenu(m_hWnd, FALSE);
  if (!hMenu) return;
  ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
  ::AppendMenuA(hMenu, MF_STRING, nStringId, text);
  // The string's id doubles as the menu command; OnSysCommand compares against it.
  m_nAboutCmd = nStringId;
}

void CZQGameFrameWnd::SetAdKeys(DWORD dwKey1, DWORD dwKey2, DWORD dwKey3) {
  const DWORD keys[3] = {dwKey1, dwKey2, dwKey3};
  static const char* const kNames[3] = {"KeyValue1", "KeyValue2", "KeyValue3"};
  CWinApp* pApp = AfxGetApp();
  for (int i = 0; i < 3; ++i) {
    m_dwKey[i] = keys[i];
    // A zero key is stored in the object but not written, so a value saved earlier in the profile
    // survives.
    if (keys[i] && pApp) pApp->WriteProfileInt("", kNames[i], int(keys[i]));
  }
  if (!dwKey1 || !g_pfnAdFactory) return;
  m_pAd = g_pfnAdFactory();
  // The ad is kept when CreateAd succeeds and dropped at once otherwise, so no half-made ad stays
  // in m_pAd.
  if (m_pAd && m_pAd->CreateAd(this, ID_ZQ_FRAME_AD))
    m_pAd->CheckAd(this, long(dwKey1));
  else
    m_pAd.reset();
}

// ---- creation ---------------------------------------------------------------------

BOOL CZQGameFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  // The present member is the default, so a mode set before creation holds when the theme names
  // none.
  m_nCanNotChangeWidth = ZQSkinInt(kSection, "CanNotChangeWidth", m_nCanNotChangeWidth, FALSE);
  // Replaces the caller's style outright. WS_VISIBLE is not among the flags, so the window starts
  // hidden and has to be shown afterwards.
  cs.style =
      WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
  if (ZQFrameSizingOf(m_nCanNotChangeWidth) == ZQFrameSizing::Both) cs.style |= WS_MAXIMIZEBOX;
  cs.hMenu = nullptr;
  if (!cs.lpszClass) cs.lpszClass = AfxRegisterWndClass(0);
  if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
  // Must follow the base call, which is where MFC adds the sunken edge.
  cs.dwExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
  EnableToolTips(TRUE);
  return TRUE;
}

// A window made again on this object reads the theme afresh: nothing of the
// last window's look is kept or added to.
void CZQGameFrameWnd::ResetLook() {
  m_captionButtons.RemoveAll();
  // An index left from the last window could point at a different button, or past the end, under
  // another theme.
  m_nMaxButton = -1;
  std::memset(m_szTips, 0, sizeof m_szTips);
  for (HRGN& h : m_hCornerRgn) {
    if (h) ::DeleteObject(h);
    // Cleared as well as deleted, because the next theme may not build this corner, and
    // CreateFrameRgn takes any non-null handle for a usable shape.
    h = nullptr;
  }
  if (m_hSysMenuRgn) ::DeleteObject(m_hSysMenuRgn);
  m_hSysMenuRgn = nullptr;
  m_bmpSplitter.DeleteObject();
  for (CZQBitmap& bmp : m_bmpInactive) bmp.DeleteObject();
  m_bLobbyHidden = FALSE;
}

int CZQGameFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  ResetLook();
  // Returning -1 makes the creation of the window fail. The images go first: the border widths and
  // the corner shapes are taken from them.
  if (!LoadFrameImages() || !AddCaptionButtons()) return -1;
  const ZQSysMenuSpot spot = ZQParseSysMenuStyle(ZQSkinString(kSection, "SysmenuStyle", FALSE));
  const ZQSkinRect& r = spot.rect;
  m_hSysMenuRgn = spot.bEllipse ? ::CreateEllipticRgn(r.left, r.top, r.right, r.bottom)
                                : ::CreateRectRgn(r.left, r.top, r.right, r.bottom);
  ReadTitleSettings();
  CString face;
  face.LoadString(IDS_ZQ_TITLE_FONT);
  m_fontTitle.CreateFont(kTitleFontHeight, kTitleFontWidth, 0, 0, kTitleFontWeight, FALSE, FALSE,
                         FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                         DEFAULT_QUALITY, DEFAULT_PITCH, face);
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // Empty and without WS_VISIBLE, for this child matters through the messages it answers and not
  // through anything it shows.
  if (!m_wndBorder.CreateEx(0, AfxRegisterWndClass(0), "",
                            WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0), this,
                            ID_ZQ_FRAME_BORDER))
    return -1;
  GetLobbyMessage();
  // Not the dialogs' mark, so the command the frame forwards never comes back to it.
  ::SetWindowLongPtrA(m_hWnd, GWLP_USERDATA, ZQ_GAME_FRAME_MARK);
  // The border window was made after the base class had set up its children, so the layout runs
  // again to move the view inside the margins.
  RecalcLayout();
  return 0;
}

BOOL CZQGameFrameWnd::LoadFrameImages() {
  m_bAnomalyFrame = ZQSkinInt(kSection, "AnomalyFrame", 1, FALSE);
  m_bAnomalyFrameBottom = ZQSkinInt(kSection, "AnomalyFrameBottom", 0, FALSE);
  LoadThemeImage(m_bmpSplitter, kSection, "SplitterFile");
  for (int i = 0; i < ZQFP_COUNT; ++i) {
    if (!kFrameKeys[i]) continue;
    // The eight border images are required and a missing one stops creation; the splitter and
    // inactive images are optional, so their results are ignored.
    if (!LoadThemeImage(m_bmpFrame[i], kSection, kFrameKeys[i])) return FALSE;
    m_bmpFrame[i].GetSize(m_sizes.a[i].cx, m_sizes.a[i].cy);
  }
  // Has to wait for the loop above, since the shapes are cut from the loaded corner images.
  if (m_bAnomalyFrame) BuildCornerRegions();
  for (int i = 0; i < 3; ++i) LoadThemeImage(m_bmpInactive[i], kSection, kInactiveKeys[i]);
  // The margins are the thickness of the four edge images: a frame01 that is 30 high puts the view
  // 30 pixels down.
  m_wndBorder.m_nTop = m_sizes[ZQFP_01].cy;
  m_wndBorder.m_nLeft = m_sizes[ZQFP_10].cx;
  m_wndBorder.m_nRight = m_sizes[ZQFP_12].cx;
  m_wndBorder.m_nBottom = m_sizes[ZQFP_21].cy;
  m_bShowTitleIcon = ZQSkinInt(kSection, "ShowTitleIcon", 1, FALSE);
  return TRUE;
}

void CZQGameFrameWnd::BuildCornerRegions() {
  // Each corner's key pixel is its image's outermost corner.
  auto make = [this](ZQFramePos pos, bool bRight, bool bBottom) {
    return BitmapToRegion(HBITMAP(m_bmpFrame[pos].m_hObject), bRight ? -1 : 0, bBottom ? -1 : 0);
  };
  m_hCornerRgn[0] = make(ZQFP_00, false, false);
  m_hCornerRgn[1] = make(ZQFP_02, true, false);
  // Otherwise the two lower handles stay null and the frame's bands cover those corners square.
  if (m_bAnomalyFrameBottom) {
    m_hCornerRgn[2] = make(ZQFP_20, false, true);
    m_hCornerRgn[3] = make(ZQFP_22, true, true);
  }
}

BOOL CZQGameFrameWnd::AddCaptionButtons() {
  m_nSysBtnRight = ZQSkinInt(kSection, "SysBtnRight", 6, FALSE);
  m_nSysBtnTop = ZQSkinInt(kSection, "SysBtnTop", 3, FALSE);
  m_captionButtons.SetOwner(this);
  char key[32];
  // Custom buttons must be numbered without gaps: the first strip that is missing or fails to load
  // ends the loop, so a theme with 1, 2 and 4 gets two buttons. The tip of button n lies in slot n
  // - 1.
  for (int n = 1; n <= ZQ_FRAME_CUSTOM_BUTTONS; ++n) {
    std::snprintf(key, sizeof key, "framesysbt_%d", n);
    if (!m_captionButtons.AddButton(ID_ZQ_FRAME_CUSTOM_BASE + n, kSection, key, ZQHT_SETUP + n))
      break;
    std::snprintf(key, sizeof key, "framesysbtTips_%d", n);
    const CString tip = ZQSkinString(kSection, key, FALSE);
    ZQCopyText(m_szTips[n - 1], ZQ_FRAME_TIP_CHARS, tip);  // never half a character
  }
  // The order of these calls is the order on screen, with close at the right end. A strip the
  // theme lacks is left out, and the next button moves up into its place.
  m_captionButtons.AddButton(ID_ZQ_FRAME_SETUP, kSection, "framesetup", ZQHT_SETUP);
  m_captionButtons.AddButton(ID_ZQ_FRAME_HELP, kSection, "framehelp", ZQHT_HELP);
  m_captionButtons.AddButton(ID_ZQ_FRAME_MIN, kSection, "framemin", ZQHT_MINBUTTON);
  // Every other value of the switch forbids maximising, even one that sizes both ways.
  if (m_nCanNotChangeWidth == 0 &&
      m_captionButtons.AddButton(ID_ZQ_FRAME_MAX, kSection, "framemax", ZQHT_MAXBUTTON)) {
    // Taken right after adding, because the number of buttons in front depends on the theme.
    m_nMaxButton = m_captionButtons.GetCount() - 1;
    const CString restore = ZQFileAfterComma(ZQSkinString(kSection, "framerestore"));
    if (!restore.IsEmpty())
      m_captionButtons.LoadAlternateBitmap(m_nMaxButton, ZQThemePath(restore));
  }
  m_captionButtons.AddButton(ID_ZQ_FRAME_CLOSE, kSection, "frameclose", ZQHT_CLOSE);
  return TRUE;
}

void CZQGameFrameWnd::ReadTitleSettings() {
  const char* pszTheme = ZQGetThemeFile();
  m_crTitle = COLORREF(GetThemeColor(kSection, "TitleColor", 0, pszTheme));
  m_nTitleHeight = ZQSkinInt(kSection, "TitleHeight", 21, FALSE);
  m_bTitleAlignLeft = ZQSkinInt(kSection, "titlealignleft", 0, FALSE);
  // A part missing from titlepoint leaves its coordinate as it was.
  if (m_bTitleAlignLeft) GetThemePair(kSection, "titlepoint", &m_nTitleX, &m_nTitleY, pszTheme);
}

// ---- shape, layout and painting ---------------------------------------------------

HRGN CZQGameFrameWnd::CreateFrameRgn() const {
  // The result is in client coordinates and belongs to the caller, who must delete it. It is built
  // anew on each call and so fits the present size.
  CRect rc;
  GetClientRect(&rc);
  const int W = rc.Width(), H = rc.Height();
  if (!m_bAnomalyFrame) return ::CreateRectRgn(0, 0, W, H);
  // Starts empty and gathers the corner shapes and then the bands. The 16-pixel squares the bands
  // leave out get whatever their corner shape covers.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  if (m_hCornerRgn[0]) UnionInto(hRgn, OffsetCopy(m_hCornerRgn[0], 0, 0));
  // The right-hand corners' shapes lie exactly where their images are painted:
  // one pixel further right would let the images' key colour show at the rounding.
  if (m_hCornerRgn[1]) UnionInto(hRgn, OffsetCopy(m_hCornerRgn[1], W - m_sizes[ZQFP_02].cx, 0));
  if (m_bAnomalyFrameBottom) {
    if (m_hCornerRgn[2]) UnionInto(hRgn, OffsetCopy(m_hCornerRgn[2], 0, H - m_sizes[ZQFP_20].cy));
    // The bottom-right corner comes from its own image, "frame22".
    if (m_hCornerRgn[3])
      UnionInto(hRgn,
                OffsetCopy(m_hCornerRgn[3], W - m_sizes[ZQFP_22].cx, H - m_sizes[ZQFP_22].cy));
  }
  for (const ZQSkinRect& b : ZQFrameRegionBands(W, H, m_bAnomalyFrameBottom != FALSE))
    UnionInto(hRgn, ::CreateRectRgn(b.left, b.top, b.right, b.bottom));
  return hRgn;
}

void CZQGameFrameWnd::InvalidateFrame() {
  if (!m_hWnd) return;
  HRGN hRgn = CreateFrameRgn();
  InvalidateRgn(hRgn, FALSE);
  ::DeleteObject(hRgn);
}

void CZQGameFrameWnd::LayoutHitRects() {
  CRect rc;
  GetClientRect(&rc);
  CPoint origin(0, 0);
  ClientToScreen(&origin);
  // Kept in screen coordinates, as OnNcHitTest receives its point in them. The rectangles are
  // therefore stale as soon as the window moves.
  m_hitRects = ZQComputeFrameHitRects(rc.Width(), rc.Height(), m_sizes).Offset(origin.x, origin.y);
  // The strip's width is known once its buttons stand side by side.
  m_captionButtons.Layout(0, 0);
  RECT strip;
  m_captionButtons.GetStripRect(&strip);
  // In a client area 800 wide, a strip of 80 with SysBtnRight 6 starts at x = 714.
  m_captionButtons.Layout(rc.Width() - m_nSysBtnRight - (strip.right - strip.left), m_nSysBtnTop);
}

void CZQGameFrameWnd::OnPaint() {
  CPaintDC dc(this);
  HRGN hRgn = CreateFrameRgn();
  ::SelectClipRgn(dc.m_hDC, hRgn);
  ::DeleteObject(hRgn);
  // Leaves after CPaintDC has validated the window; an earlier return would make Windows send
  // WM_PAINT again and again.
  if (m_bLobbyHidden) return;
  CRect rc;
  GetClientRect(&rc);
  // The order counts: the buttons are cut out of the clipping, the border is painted round them,
  // which avoids flicker, and DrawButtons lifts the cut before it draws. The title comes last, on
  // top of the border.
  m_captionButtons.ExcludeButtons(dc.m_hDC);
  DrawBorder(dc, rc.Width(), rc.Height());
  m_captionButtons.DrawButtons(dc.m_hDC);
  DrawTitle(dc, rc.Width());
}

void CZQGameFrameWnd::DrawBorder(CDCHandle dc, int W, int H) {
  const bool bInactive = ::GetActiveWindow() != m_hWnd && m_bmpInactive[0].m_hObject;
  for (const ZQFramePiece& p : ZQLayoutFramePieces(W, H, m_sizes)) {
    // The top row's positions are 0 to 2 and so index the inactive images directly; the sides and
    // the bottom have a single look.
    CZQBitmap& bmp = (bInactive && p.pos <= ZQFP_02) ? m_bmpInactive[p.pos] : m_bmpFrame[p.pos];
    const int cx = p.rect.right - p.rect.left, cy = p.rect.bottom - p.rect.top;
    // When the frame is smaller than its corner images, the edge between them has no width or
    // height left to tile.
    if (cx <= 0 || cy <= 0) continue;
    bmp.Draw(dc.m_hDC, p.rect.left, p.rect.top, cx, cy, p.bTile ? UINT(CZQBitmap::DRAW_TILE) : 0u);
  }
}

void CZQGameFrameWnd::DrawTitle(CDCHandle dc, int W) {
  CString title;
  GetWindowText(title);
  CSelectScope scope(dc.m_hDC);
  scope.Select(m_fontTitle.m_hObject);
  ::SetTextColor(dc.m_hDC, m_crTitle);
  ::SetBkMode(dc.m_hDC, TRANSPARENT);
  SIZE ext{};
  ::GetTextExtentPoint32A(dc.m_hDC, title, title.GetLength(), &ext);
  const char* pszText = title;
  int x = 0, y = 0, iconX = 0;
  if (m_bTitleAlignLeft) {
    // The icon stands at the theme's point and the text 18 pixels further right: 16 for the icon
    // and 2 of space. A title in this mode is not shortened.
    x = m_nTitleX + kTitleLeftInset;
    y = m_nTitleY;
    iconX = m_nTitleX;
  } else {
    RECT strip;
    m_captionButtons.GetStripRect(&strip);
    const ZQTitleLayout lay =
        ZQLayoutCentredTitle(W, m_sizes[ZQFP_00].cx, m_sizes[ZQFP_02].cx, strip.right - strip.left,
                             m_nTitleHeight, ext.cx, ext.cy);
    // Measured with the title font selected above. The result may lie in a static buffer, so it is
    // drawn below before another call can replace it.
    if (lay.bShorten) pszText = EllipsisText(dc.m_hDC, title, lay.nFitWidth, 0);
    x = lay.x;
    y = lay.y;
    iconX = lay.nIconX;
  }
  ::TextOutA(dc.m_hDC, x, y, pszText, int(std::strlen(pszText)));
  if (!m_bShowTitleIcon) return;
  // With the default title height of 21 the icon's top is (21 - 16) / 2 - 1 = 1.
  if (HICON hIcon = GetIcon(FALSE))
    ::DrawIconEx(dc.m_hDC, iconX, (m_nTitleHeight - kIconSize) / 2 - 1, hIcon, kIconSize, kIconSize,
                 0, nullptr, DI_NORMAL);
}

// TRUE reports the background as done, so nothing is wiped before OnPaint covers it.
BOOL CZQGameFrameWnd::OnEraseBkgnd(CDCHandle*) { return TRUE; }
// Taking nothing off the proposed rectangle makes the client area as large as the window, which
// the client coordinates used for the border rely on.
void CZQGameFrameWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) {}
// The default would paint the system's own frame over the images.
void CZQGameFrameWnd::OnNcPaint() {}

void CZQGameFrameWnd::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
  // Plain moves arrive here too, though they bring no WM_SIZE, and they shift the screen
  // rectangles. It runs before the base call, whose default handling sends WM_SIZE, so the buttons
  // are in place when OnSize repaints.
  LayoutHitRects();
  CFrameWnd::OnWindowPosChanged(lpwndpos);
}

void CZQGameFrameWnd::OnSize(UINT nType, int cx, int cy) {
  InvalidateFrame();
  // Keeps the button's picture in step however the window was maximised; without a restore image
  // SetAlternate changes nothing.
  if (m_nMaxButton >= 0) m_captionButtons.SetAlternate(nType == SIZE_MAXIMIZED, m_nMaxButton);
  CFrameWnd::OnSize(nType, cx, cy);
}

void CZQGameFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  InvalidateFrame();
  CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
}

void CZQGameFrameWnd::OnActivateApp(BOOL bActive, DWORD dwThreadId) {
  InvalidateFrame();
  CFrameWnd::OnActivateApp(bActive, dwThreadId);
}

BOOL CZQGameFrameWnd::OnNcActivate(BOOL bActive) {
  InvalidateFrame();
  return CFrameWnd::OnNcActivate(bActive);
}

void CZQGameFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  RECT work{};
  ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  lpMMI->ptMaxPosition = {work.left, work.top};
  // The height stays at least one pixel under the screen's even when the work area fills it: a
  // screen of 1080 gives at most 1079.
  lpMMI->ptMaxSize = {work.right - work.left,
                      std::min<LONG>(work.bottom - work.top, ::GetSystemMetrics(SM_CYSCREEN) - 1)};
  lpMMI->ptMinTrackSize = {m_sizeMinTrack.cx, m_sizeMinTrack.cy};
}

// ---- hit testing and the mouse ----------------------------------------------------

CPoint CZQGameFrameWnd::ToClient(CPoint ptScreen) const {
  POINT pt = {ptScreen.x, ptScreen.y};
  ScreenToClient(&pt);
  return CPoint(pt.x, pt.y);
}

LRESULT CZQGameFrameWnd::OnNcHitTest(CPoint point) {
  const CPoint client = ToClient(point);
  HRGN hRgn = CreateFrameRgn();
  const bool bInFrame = ::PtInRegion(hRgn, client.x, client.y) != FALSE;
  ::DeleteObject(hRgn);
  // Two coordinate systems meet here: the sizing rectangles are compared with the screen point,
  // the buttons and the frame region with the client point.
  const int nCode =
      ZQFrameHitTest(m_hitRects, point.x, point.y, ZQFrameSizingOf(m_nCanNotChangeWidth),
                     m_captionButtons.HitTest(POINT{client.x, client.y}), bInFrame);
  return nCode == ZQHT_DEFAULT ? CFrameWnd::OnNcHitTest(point) : LRESULT(nCode);
}

void CZQGameFrameWnd::OnNcMouseMove(UINT, CPoint point) {
  const CPoint c = ToClient(point);
  if (!m_captionButtons.OnMouseMove(POINT{c.x, c.y})) Default();
}

void CZQGameFrameWnd::OnNcLButtonUp(UINT, CPoint point) {
  const CPoint c = ToClient(point);
  if (!m_captionButtons.OnLButtonUp(POINT{c.x, c.y})) Default();
}

void CZQGameFrameWnd::OnNcLButtonDown(UINT, CPoint point) {
  const CPoint c = ToClient(point);
  // The spot is asked before the buttons, in client coordinates, while the menu is placed at the
  // screen point.
  if (m_hSysMenuRgn && ::PtInRegion(m_hSysMenuRgn, c.x, c.y)) {
    Default();
    TrackSystemMenu(point);
    return;
  }
  // A press on a button is kept from Default, since Windows would answer a code such as
  // HTMINBUTTON by tracking a caption button of its own.
  if (!m_captionButtons.OnLButtonDown(POINT{c.x, c.y})) Default();
}

void CZQGameFrameWnd::OnNcRButtonDown(UINT nHitTest, CPoint point) {
  Default();
  if (nHitTest == HTCAPTION) TrackSystemMenu(point);
}

void CZQGameFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint) {
  // Default is not called, because it would maximise by itself, with the animation that
  // ToggleMaximized leaves out.
  if (nHitTest == HTCAPTION && m_nCanNotChangeWidth == 0) ToggleMaximized();
}

void CZQGameFrameWnd::TrackSystemMenu(CPoint ptScreen) {
  HMENU hMenu = ::GetSystemMenu(m_hWnd, FALSE);
  if (!hMenu) return;
  // The choice arrives at the border window, which posts it back as WM_SYSCOMMAND.
  ::TrackPopupMenu(hMenu, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, m_wndBorder.m_hWnd, nullptr);
}

// ---- commands ---------------------------------------------------------------------

void CZQGameFrameWnd::ShowWithoutAnimation(int nShowCmd) {
  // The animation setting belongs to the whole desktop and not to this window, so it is read,
  // switched off for the one ShowWindow and then put back. Windows requires the structure's size
  // to be filled in first.
  ANIMATIONINFO saved{sizeof(ANIMATIONINFO), 0};
  ::SystemParametersInfoA(SPI_GETANIMATION, sizeof saved, &saved, 0);
  ANIMATIONINFO off{sizeof(ANIMATIONINFO), 0};
  ::SystemParametersInfoA(SPI_SETANIMATION, sizeof off, &off, 0);
  ShowWindow(nShowCmd);
  ::SystemParametersInfoA(SPI_SETANIMATION, sizeof saved, &saved, 0);
}

void CZQGameFrameWnd::ToggleMaximized() {
  if (m_nCanNotChangeWidth != 0) return;
  const int nCmd = IsZoomed() ? SW_RESTORE : SW_MAXIMIZE;
  ShowWithoutAnimation(nCmd);
  if (CWinApp* pApp = AfxGetApp()) pApp->m_nCmdShow = nCmd;
}

void CZQGameFrameWnd::OnFrameSetup() { AfxMessageBox(kSetupText, MB_OK); }
void CZQGameFrameWnd::OnFrameHelp() { AfxMessageBox(kHelpText, MB_OK); }
void CZQGameFrameWnd::OnFrameMin() { ShowWithoutAnimation(SW_MINIMIZE); }
// Posted, so the command handler has returned before closing can destroy the window.
void CZQGameFrameWnd::OnFrameClose() { PostMessage(WM_CLOSE); }

void CZQGameFrameWnd::OnFrameMax() {
  ToggleMaximized();
  // Asks the window for its real state, because ToggleMaximized may have changed nothing.
  if (m_nMaxButton >= 0) m_captionButtons.SetAlternate(IsZoomed(), m_nMaxButton);
}

void CZQGameFrameWnd::OnSysCommand(UINT nID, LPARAM lParam) {
  // The first test matters because m_nAboutCmd stays 0 until AddAboutMenu has added the item.
  if (m_nAboutCmd && nID == m_nAboutCmd) {
    if (g_pfnAboutRunner) g_pfnAboutRunner(this, m_nIconId);
    return;
  }
  switch (nID) {
    case SC_MINIMIZE:
      ShowWithoutAnimation(SW_MINIMIZE);
      return;
    case SC_MAXIMIZE:
      // With a restricted mode the system menu's maximise turns into a restore, in line with the
      // missing maximise button.
      ShowWithoutAnimation(m_nCanNotChangeWidth ? int(SW_RESTORE) : int(SW_MAXIMIZE));
      return;
    case SC_RESTORE:
      ShowWithoutAnimation(SW_RESTORE);
      return;
    default:
      CFrameWnd::OnSysCommand(nID, lParam);
  }
}

// ---- tooltips ---------------------------------------------------------------------

INT_PTR CZQGameFrameWnd::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const {
  // Custom button 3 answers 103 and so gets the third id of the custom tip range; setup has a
  // string of its own. For any other point, the remaining buttons included, -1 means no tip.
  const int nCode = m_captionButtons.HitTest(POINT{point.x, point.y});
  UINT nId = 0;
  if (nCode == ZQHT_SETUP)
    nId = IDS_ZQ_FRAME_SETUP_TIP;
  else if (nCode >= ZQHT_CUSTOM_FIRST && nCode <= ZQHT_CUSTOM_LAST)
    nId = ID_ZQ_FRAME_CUSTOM_TIP_FIRST + UINT(nCode - ZQHT_CUSTOM_FIRST);
  else
    return -1;
  if (pTI) {
    pTI->hwnd = m_hWnd;
    pTI->uId = nId;
    // The area is the whole strip, so the buttons are told apart by their ids alone.
    m_captionButtons.GetStripRect(&pTI->rect);
    // The text is asked for when the tip is about to show; that request arrives in NeedText.
    pTI->lpszText = LPSTR_TEXTCALLBACKA;
  }
  return INT_PTR(nId);
}

BOOL CZQGameFrameWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
  if ((pNMHDR->code == TTN_NEEDTEXTA || pNMHDR->code == TTN_NEEDTEXTW) && NeedText(pNMHDR, pResult))
    return TRUE;
  return CFrameWnd::OnNotify(wParam, lParam, pResult);
}

BOOL CZQGameFrameWnd::NeedText(NMHDR* pNMHDR, LRESULT* pResult) {
  const bool bWide = pNMHDR->code == TTN_NEEDTEXTW;
  const UINT uFlags = bWide ? reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags
                            : reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags;
  // With this flag idFrom is a window handle and not a tip number, so the request is left to the
  // base class.
  if (uFlags & TTF_IDISHWND) return FALSE;
  const UINT nId = UINT(pNMHDR->idFrom);
  CString text;
  // Reverses the numbering of OnToolHitTest: the first id of the range reads slot 0, the tip of
  // custom button 1. Other ids name string resources.
  if (nId >= ID_ZQ_FRAME_CUSTOM_TIP_FIRST && nId <= ID_ZQ_FRAME_CUSTOM_TIP_LAST)
    text = m_szTips[nId - ID_ZQ_FRAME_CUSTOM_TIP_FIRST];
  else
    text.LoadString(nId);
  if (bWide) {
    auto* p = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, p->szText, ZQ_FRAME_TIP_CHARS);
    // MultiByteToWideChar writes no ending zero when the text does not fit, so the last place is
    // closed by hand. ZQ_FRAME_TIP_CHARS must not exceed the 80 characters of szText.
    p->szText[ZQ_FRAME_TIP_CHARS - 1] = 0;
    p->lpszText = p->szText;
  } else {
    auto* p = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    ZQCopyText(p->szText, ZQ_FRAME_TIP_CHARS, text);
    p->lpszText = p->szText;
  }
  *pResult = 0;
  return TRUE;
}

// ---- the lobby and the end --------------------------------------------------------

LRESULT CZQGameFrameWnd::OnLobbyMessage(WPARAM, LPARAM lParam) {
  // Other commands under the same registered message are dropped here and not forwarded.
  if (lParam != LPARAM(ZQLobbyFrameCommand::Hide) && lParam != LPARAM(ZQLobbyFrameCommand::Show))
    return 0;
  const bool bShow = lParam == LPARAM(ZQLobbyFrameCommand::Show);
  if (bShow) {
    ShowWindow(SW_SHOW);
    m_bLobbyHidden = FALSE;
  } else {
    ShowWindow(SW_HIDE);
    // While this is set, OnPaint validates the window but draws nothing.
    m_bLobbyHidden = TRUE;
  }
  // Passed on after the frame itself has changed, with the same choice of show or hide.
  ZQForwardLobbyCommand(m_hWnd, bShow);
  return 0;
}

void CZQGameFrameWnd::OnDestroy() {
  // A skinned dialog that outlives the frame still cuts its shape from the
  // cached regions: they go only when none is left (else at process exit).
  bool bDialogLeft = false;
  ::EnumWindows(&FindSkinDialog, LPARAM(&bDialogLeft));
  if (!bDialogLeft) ZQClearSkinRegionCache();
  CFrameWnd::OnDestroy();
}
