// The paint pipeline: the back buffer's rebuild from the layout, the copy to the
// screen and the overlays drawn on the screen DC.
#include "framework/paint/zq_bitmap.h"
#include "framework/services/zq_memory_report.h"
#include "framework/services/zq_sound_manager.h"
#include "game/game_socket.h"
#include "game/player_info.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/logic/table_text.h"
#include "table/view/game_view.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TI = TableImage;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kCounterGrey = RGB(0x99, 0x99, 0x99);
constexpr COLORREF kCounterRed = RGB(0xCA, 0x27, 0x24);
constexpr const char* kHei = "黑体";
constexpr const char* kArial = "Arial";
// The centre message's text: its layout box below the message box's top.
constexpr int kCentreTextTop = 20, kCentreTextWidth = 440, kCentreTextHeight = 50;
constexpr int kCentreTextSize = 18;

RECT ToRect(const ZQRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

}  // namespace

// The card-face code of a card key (0..53): rows 4..1 for clubs..spades, columns
// with the ace first; the jokers have their own codes.
int CardFaceCode(int nKey) {
  if (nKey < 0 || nKey > 53) return 0;
  if (nKey == 52) return 0x2E;
  if (nKey == 53) return 0x1E;
  const int nRow = 4 - nKey / 13;
  int nCol = nKey % 13 + 2;
  if (nCol > 13) nCol -= 13;
  return nRow * 16 + nCol;
}

int CardKey(const CardRecord& c) { return c.byColor >= 52 ? c.byColor : c.byColor * 13 + c.byWhat; }

// ---- buffers -----------------------------------------------------------------------------------

void CGameView::SizeBuffers(int cx, int cy) {
  if (cx <= 0 || cy <= 0 || !m_wnd.GetSafeHwnd()) return;
  // Made at the first rebuild at this size: the sizes the window passes
  // through before it is painted cost nothing.
  if (m_hBackDC && (m_sizeBuffers.cx != cx || m_sizeBuffers.cy != cy)) FreeBuffers();
  m_sizeBuffers = ZQSize{cx, cy};
  // The band's bitmap is made when a floating text first needs it.
  m_nBandWidth = cx;
  m_nBandHeight = cy * 55 / 100;
  m_nBandTop = cy * 30 / 100;
  m_bReDraw = TRUE;
}

BOOL CGameView::CreateBuffers() {
  if (m_hBackDC) return TRUE;
  const int cx = m_sizeBuffers.cx, cy = m_sizeBuffers.cy;
  if (cx <= 0 || cy <= 0 || !m_wnd.GetSafeHwnd()) return FALSE;
  // Compatible with the window's DC: a memory DC's own bitmap is monochrome.
  HDC hWndDC = ::GetDC(m_wnd);
  m_hBackDC = ::CreateCompatibleDC(hWndDC);
  m_hBackBitmap = ::CreateCompatibleBitmap(hWndDC, cx, cy);
  m_hOldBack = ::SelectObject(m_hBackDC, m_hBackBitmap);
  ::ReleaseDC(m_wnd, hWndDC);
  m_bReDraw = TRUE;
  if (!m_hShade) {
    // A card's shade: black at alpha 70 inside the card's round corners.
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kCardWidth;
    bi.bmiHeader.biHeight = -kCardHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    m_hShade = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (pBits) {
      DWORD* p = static_cast<DWORD*>(pBits);
      for (int y = 0; y < kCardHeight; ++y)
        for (int x = 0; x < kCardWidth; ++x) {
          const int dx = std::max({0, 5 - x, x - (kCardWidth - 6)});
          const int dy = std::max({0, 5 - y, y - (kCardHeight - 6)});
          p[y * kCardWidth + x] = dx * dx + dy * dy <= 25 ? 70u << 24 : 0u;
        }
    }
    if (m_hShade) {
      m_hShadeDC = ::CreateCompatibleDC(nullptr);
      m_hShadeOld = ::SelectObject(m_hShadeDC, m_hShade);
    }
  }
  return TRUE;
}

BOOL CGameView::CreateBand() {
  if (m_hBandDC) return TRUE;
  if (!m_hBackDC) return FALSE;
  m_hBandDC = ::CreateCompatibleDC(m_hBackDC);
  m_hBandBitmap = ::CreateCompatibleBitmap(m_hBackDC, m_nBandWidth, std::max(1, m_nBandHeight));
  if (!m_hBandDC || !m_hBandBitmap) {
    if (m_hBandDC) ::DeleteDC(m_hBandDC);
    if (m_hBandBitmap) ::DeleteObject(m_hBandBitmap);
    m_hBandDC = nullptr;
    m_hBandBitmap = nullptr;
    return FALSE;
  }
  m_hOldBand = ::SelectObject(m_hBandDC, m_hBandBitmap);
  m_bBandStale = TRUE;
  return TRUE;
}

void CGameView::FreeBuffers() {
  if (m_hBackDC) {
    ::SelectObject(m_hBackDC, m_hOldBack);
    ::DeleteDC(m_hBackDC);
  }
  if (m_hBandDC) {
    ::SelectObject(m_hBandDC, m_hOldBand);
    ::DeleteDC(m_hBandDC);
  }
  if (m_hBackBitmap) ::DeleteObject(m_hBackBitmap);
  if (m_hBandBitmap) ::DeleteObject(m_hBandBitmap);
  m_hBackDC = m_hBandDC = nullptr;
  m_hBackBitmap = m_hBandBitmap = nullptr;
  m_hOldBack = m_hOldBand = nullptr;
}

void CGameView::ReportMemory(CZQMemoryReport& r) const {
  m_pictures.ReportMemory(r);
  uint64_t nFaceBytes = 0;
  int nFaces = 0;
  for (HBITMAP h : m_ahFaces) {
    if (!h) continue;
    nFaceBytes += ZQBitmapBytes(h);
    ++nFaces;
  }
  r.Add("card faces", "faces drawn so far", nFaceBytes, nFaces);
  if (const CZQBitmap* pSheet = m_cardRenderer.GetSheet(8))
    r.AddBitmap("card faces", "card sheet", pSheet->GetSafeHandle());
  r.AddBitmap("card faces", "card shade", m_hShade);
  r.AddBitmap("buffers", "back buffer", m_hBackBitmap);
  r.AddBitmap("buffers", "band copy", m_hBandBitmap);
  r.AddBitmap("buffers", "palette picture", m_bmpPalette.GetSafeHandle());
  const int nViewFonts = (m_fontSmall ? 1 : 0) + (m_fontButton ? 1 : 0) + (m_fontTable ? 1 : 0);
  r.Add("fonts", "table fonts", 0, int(m_fonts.size()) + nViewFonts);
  r.Add("sound", "effects cached", 0, g_soundManager.GetWaveCount());
}

// ---- the pipeline
// ---------------------------------------------------------------------------------

void CGameView::RebuildBackBuffer() {
  if (!CreateBuffers()) return;
  m_bReDraw = FALSE;
  ++m_nRebuilds;
  PlaceChildWindows();
  const HGDIOBJ hOldFont = m_fontTable ? ::SelectObject(m_hBackDC, m_fontTable) : nullptr;
  m_bRebuilding = TRUE;
  m_hBackFont = m_fontTable;
  ::SetBkMode(m_hBackDC, TRANSPARENT);
  RefreshPlayerNames();
  DrawTable(m_hBackDC);
  DrawAllTableCards(m_hBackDC);
  for (int side : {1, 2, 0, 3}) DrawSeatPanel(m_hBackDC, side);
  for (int side = 0; side < kSideCount; ++side) DrawDecorationTip(m_hBackDC, side);
  if (m_pDoc->m_nSchedule >= SCHEDULE_DEAL) DrawLevels(m_hBackDC);
  // The band's clean copy is taken when a floating text first needs it.
  m_bBandStale = TRUE;
  m_bRebuilding = FALSE;
  if (hOldFont)
    ::SelectObject(m_hBackDC, hOldFont);
  else if (m_hBackFont)
    ::SelectObject(m_hBackDC, ::GetStockObject(SYSTEM_FONT));
  m_hBackFont = nullptr;
}

void CGameView::OnDraw(HDC hDC) {
  // By the view's own style: shown in a hidden frame, it still paints.
  if (!m_wnd.GetSafeHwnd() || !(m_wnd.GetStyle() & WS_VISIBLE)) return;
  RECT rc;
  m_wnd.GetClientRect(&rc);
  if (!::RectVisible(hDC, &rc)) return;
  // Nothing at all while the connection is closed, not even the stale table.
  if (!m_pDoc->Socket().IsOpen()) return;
  if (!CreateBuffers()) return;
  if (m_bReDraw) RebuildBackBuffer();
  BOOL bFloat = FALSE;
  if (m_floatText.GetSafeHwnd() && m_floatText.IsActive() && CreateBand()) {
    if (m_bBandStale) {
      ::BitBlt(m_hBandDC, 0, 0, m_nBandWidth, m_nBandHeight, m_hBackDC, 0, m_nBandTop, SRCCOPY);
      m_bBandStale = FALSE;
    }
    CDCHandle back(m_hBackDC);
    m_floatText.Draw(&back);
    bFloat = TRUE;
  }
  // The avatars stay out of everything drawn on the screen, the overlays too:
  // the view does not clip its children, and a paint of the table alone would
  // leave them veiled.
  const int nSaved = ::SaveDC(hDC);
  ExcludeAvatarWindows(hDC);
  const int nSavedButtons = ::SaveDC(hDC);
  ExcludeChildButtons(hDC);
  // While the turn marker shows, each paint asks for a fresh table at the next,
  // so the clocks under it follow the seconds.
  if (m_blink.GetSafeHwnd() && (m_blink.GetStyle() & WS_VISIBLE) && m_blink.GetNoDraw()) {
    RECT rb;
    m_blink.GetWindowRect(&rb);
    m_wnd.ScreenToClient(&rb);
    m_blink.DrawFrame(m_hBackDC, rb.left, rb.top);
    m_bReDraw = TRUE;
  }
  // Border on the left, bottom and top.
  HPEN hPen = ::CreatePen(PS_INSIDEFRAME, 1, RGB(15, 17, 18));
  const HGDIOBJ hOldPen = ::SelectObject(m_hBackDC, hPen);
  ::MoveToEx(m_hBackDC, rc.left, rc.top, nullptr);
  ::LineTo(m_hBackDC, rc.left, rc.bottom - 1);
  ::LineTo(m_hBackDC, rc.right, rc.bottom - 1);
  ::MoveToEx(m_hBackDC, rc.right, rc.top, nullptr);
  ::LineTo(m_hBackDC, rc.left, rc.top);
  ::BitBlt(hDC, 0, 0, rc.right, rc.bottom, m_hBackDC, 0, 0, SRCCOPY);
  if (bFloat)
    ::BitBlt(m_hBackDC, 0, m_nBandTop, m_nBandWidth, m_nBandHeight, m_hBandDC, 0, 0, SRCCOPY);
  ::SelectObject(m_hBackDC, hOldPen);
  ::RestoreDC(hDC, nSavedButtons);
  const BOOL bResult = m_pDoc->m_nSchedule == SCHEDULE_RESULT && m_bShowResult;
  if (bResult) {
    m_bResultButtons = TRUE;
    DrawResult(hDC);
    PlayResultSound();
  } else {
    m_bResultSoundPlayed = FALSE;
    // The panel's pictures are drawn only while it is shown: a megabyte
    // each for the winner's and the loser's.
    for (TableImage i : {TableImage::kWinner, TableImage::kLoser, TableImage::kSelfWin,
                         TableImage::kOtherLose, TableImage::kOtherWin, TableImage::kSelfLose})
      m_pictures.LetGo(i);
  }
  PostResultStrip(bResult);
  DrawGameMessage(hDC);
  ::RestoreDC(hDC, nSaved);
  ::DeleteObject(hPen);
}

void CGameView::PlayResultSound() {
  // Once per shown result: a repaint of the panel is not a new result, but a
  // result shown with the sound off plays when the sound is switched on.
  CZendralDoc& doc = *m_pDoc;
  if (m_bResultSoundPlayed || !doc.m_bSound) return;
  m_bResultSoundPlayed = TRUE;
  const BOOL bWon = doc.Player(kOwnSide).nPlace == 1 || doc.Player(1).nPlace == 1;
  CString path = doc.m_strExeDir;
  path += bWon ? "\\sound\\3.胜利音效.mp3" : "\\sound\\4.失败音效.mp3";
  doc.PlaySoundFile(path);
}

void CGameView::PostResultStrip(BOOL bShown) {
  int x = 0, y = 0;
  if (bShown) {
    const int W = m_pictures.W(TI::kWinner), H = m_pictures.H(TI::kWinner);
    const ZQSize c = GetClientSize();
    x = c.cx > W ? (c.cx - W) / 2 : 0;
    const int y0 = c.cy > H ? (c.cy - H) / 2 + 50 : (c.cy - 340) / 2;
    const ZQPt p = ClientToScreen(ZQPt{x, y0 + H + 5});
    x = p.x;
    y = p.y;
  }
  // Told when the place changes: the frame keeps the strip where it was told,
  // until it hides the strip itself (ForgetResultStrip).
  const POINT pt = {x, y};
  if (m_bStripKnown && pt.x == m_ptStrip.x && pt.y == m_ptStrip.y) return;
  m_bStripKnown = TRUE;
  m_ptStrip = pt;
  m_pDoc->Frame().PostFrameMessage(WM_ZQ_RESULT_STRIP, WPARAM(x), LPARAM(y));
}

namespace {

// Leaves a visible child window out of the DC's clipping.
void ExcludeChild(HWND hParent, HWND hChild, HDC hDC) {
  if (!hChild || !(::GetWindowLongA(hChild, GWL_STYLE) & WS_VISIBLE)) return;
  RECT rc;
  ::GetWindowRect(hChild, &rc);
  ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
  ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
}

}  // namespace

void CGameView::ExcludeAvatarWindows(HDC hDC) {
  for (CZQAvatarFrame& f : m_avatar) ExcludeChild(m_wnd, f.GetSafeHwnd(), hDC);
}

void CGameView::ExcludeChildButtons(HDC hDC) {
  for (CCoolButton* p : {&m_btnShowCard, &m_btnDirection, &m_btnDirection2})
    ExcludeChild(m_wnd, p->GetSafeHwnd(), hDC);
}

void CGameView::DrawChildButtons(HDC hDC) {
  for (CCoolButton* p : {&m_btnShowCard, &m_btnDirection, &m_btnDirection2}) {
    if (!p->GetSafeHwnd() || !(p->GetStyle() & WS_VISIBLE)) continue;
    RECT rc;
    p->GetWindowRect(&rc);
    m_wnd.ScreenToClient(&rc);
    // The button's own drawing, into the copy at its place.
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = p->GetCommandId();
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hwndItem = p->GetSafeHwnd();
    dis.hDC = hDC;
    dis.rcItem = RECT{0, 0, rc.right - rc.left, rc.bottom - rc.top};
    POINT ptOld;
    ::SetViewportOrgEx(hDC, rc.left, rc.top, &ptOld);
    p->DrawItem(&dis);
    ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
  }
}

void CGameView::PrintAvatarWindows(HDC hDC) {
  // The paint leaves the avatars' places to their controls: they print themselves
  // there, each only as far as its frame's inner window shows it (the control is
  // larger than the seat's frame).
  for (CZQAvatarFrame& f : m_avatar) {
    const HWND hControl = f.m_avatar.GetSafeHwnd();
    const HWND hInner = f.m_wndInner.GetSafeHwnd();
    if (!hControl || !hInner || !::IsWindowVisible(hControl)) continue;
    RECT rc, rcShown;
    ::GetWindowRect(hControl, &rc);
    m_wnd.ScreenToClient(&rc);
    ::GetWindowRect(hInner, &rcShown);
    m_wnd.ScreenToClient(&rcShown);
    const int nSaved = ::SaveDC(hDC);
    ::SelectClipRgn(hDC, nullptr);
    ::IntersectClipRect(hDC, rcShown.left, rcShown.top, rcShown.right, rcShown.bottom);
    ::SetViewportOrgEx(hDC, rc.left, rc.top, nullptr);
    ::SendMessageA(hControl, WM_PRINTCLIENT, WPARAM(hDC), PRF_CLIENT);
    ::RestoreDC(hDC, nSaved);
  }
}

// ---- text and fonts
// -------------------------------------------------------------------------------

HFONT CGameView::Font(const char* pszFace, int nHeight, BOOL bBold) {
  char key[64];
  std::snprintf(key, sizeof key, "%s/%d/%d", pszFace, nHeight, bBold ? 1 : 0);
  auto it = m_fonts.find(key);
  if (it != m_fonts.end()) return it->second;
  HFONT h = ::CreateFontA(-nHeight, 0, 0, 0, bBold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                          DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, pszFace);
  m_fonts[key] = h;
  return h;
}

void CGameView::Text(HDC hDC, const char* pszText, int x, int y, int nHeight, BOOL bBold,
                     COLORREF cr, UINT nAlign, const char* pszFace) {
  if (!pszText || !*pszText) return;
  HFONT hFont = Font(pszFace ? pszFace : kHei, nHeight, bBold);
  // While the table is rebuilt the back buffer keeps the last font: selecting a
  // font is dear, and the rebuild puts the buffer's own font back at its end.
  const BOOL bKeep = hDC == m_hBackDC && m_bRebuilding;
  HGDIOBJ hOld = nullptr;
  if (!bKeep)
    hOld = ::SelectObject(hDC, hFont);
  else if (m_hBackFont != hFont)
    ::SelectObject(hDC, m_hBackFont = hFont);
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, cr);
  const UINT nOldAlign = ::SetTextAlign(hDC, nAlign | TA_TOP);
  ::TextOutA(hDC, x, y, pszText, int(std::strlen(pszText)));
  ::SetTextAlign(hDC, nOldAlign);
  if (!bKeep) ::SelectObject(hDC, hOld);
}

void CGameView::DrawSeconds(HDC hDC, int x, int y, int nSeconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", nSeconds);
  Text(hDC, buf, x + 30, y + 20, 22, FALSE, kBlack, TA_CENTER);
}

// ---- the still layer
// ---------------------------------------------------------------------------------

void CGameView::DrawTable(HDC hDC) {
  CZendralDoc& doc = *m_pDoc;
  const CZendralApp& app = doc.App();
  const ZQSize c = GetClientSize();
  const int R = c.cx;
  if (m_bFirstPaint) InitPaintOnce();
  m_pictures.DrawBackground(hDC, c.cx, c.cy);
  const BOOL bPlayer = !app.m_bTrueWatch;
  const int phase = doc.m_nSchedule;

  // Card-counter button, the owned count and the use-prop button.
  const int cx0 = 25, cy0 = 25;
  m_pictures.Draw(hDC, TI::kRememberCard, cx0, cy0);
  m_hot.rcCounterIcon =
      ZQRect::At(cx0, cy0, m_pictures.W(TI::kRememberCard), m_pictures.H(TI::kRememberCard));
  if (doc.m_nJipaiNumbers > 0 && phase > SCHEDULE_READY && bPlayer) {
    m_pictures.Draw(hDC, TI::kNumber, cx0 + 28, cy0 - 11);
    char buf[16];
    const int n = doc.m_nJipaiNumbers;
    std::snprintf(buf, sizeof buf, n > 99 ? "99+" : "%d", n);
    const int x = n > 99 ? cx0 + 28 : n < 10 ? cx0 + 34 : cx0 + 31;
    Text(hDC, buf, x, cy0 - 6, 12, FALSE, kWhite, TA_LEFT, kArial);
  }
  m_hot.rcUseItem = ZQRect();
  if (doc.m_bCounterOwned == 1 && !doc.m_bUsingJipai && phase > SCHEDULE_READY && bPlayer) {
    const int y = m_hot.rcCounterIcon.bottom + 10;
    m_pictures.Draw(hDC, TI::kUseItem, cx0, y);
    m_hot.rcUseItem = ZQRect::At(cx0, y, m_pictures.W(TI::kUseItem), m_pictures.H(TI::kUseItem));
  }
  if (doc.m_bUsingJipai && bPlayer) DrawCardCounter(hDC);

  // The partnerships and their bomb multipliers.
  m_pictures.Draw(hDC, TI::kSelf, 20, 80);
  m_pictures.Draw(hDC, TI::kColon, 88, 98);
  m_pictures.Draw(hDC, TI::kOther, 110, 80);
  char buf[32];
  if (doc.m_nOwnMultiple > 1) {
    m_pictures.Draw(hDC, TI::kBombSelf, 23, 150);
    std::snprintf(buf, sizeof buf, "x %d", doc.m_nOwnMultiple);
    Text(hDC, buf, 41, 153, 16, TRUE, kWhite);
  }
  if (doc.m_nOppMultiple > 1) {
    m_pictures.Draw(hDC, TI::kBombOther, 115, 150);
    std::snprintf(buf, sizeof buf, "x %d", doc.m_nOppMultiple);
    Text(hDC, buf, 133, 153, 16, TRUE, kWhite);
  }

  // The top-right row. Each picture gets a place of its own, so the row never
  // overlaps itself whatever the pictures' widths: from the right edge leftwards.
  const BOOL bOpen = m_bIconBarOpen;
  int x = R - 10;
  auto place = [&](TI img) {
    x -= m_pictures.W(img);
    const ZQRect r = ZQRect::At(x, 5, m_pictures.W(img), m_pictures.H(img));
    x -= 2;
    return r;
  };
  m_hot.rcHelp = m_hot.rcSetup = ZQRect();
  if (bOpen) {
    m_hot.rcHelp = place(TI::kHelp);
    m_pictures.Draw(hDC, TI::kHelp, m_hot.rcHelp.left, m_hot.rcHelp.top);
  }
  const BOOL bWatch = doc.Player(kOwnSide).bEnableWatch;
  m_hot.rcWatch = place(TI::kWatch);
  m_pictures.Draw(hDC, bWatch ? TI::kWatch : TI::kNoWatch, m_hot.rcWatch.left, m_hot.rcWatch.top);
  if (bOpen) {
    m_hot.rcSetup = place(TI::kSetup);
    m_pictures.Draw(hDC, TI::kSetup, m_hot.rcSetup.left, m_hot.rcSetup.top);
  }
  m_hot.rcBackpack = place(TI::kBackbag);
  m_pictures.Draw(hDC, TI::kBackbag, m_hot.rcBackpack.left, m_hot.rcBackpack.top);
  m_hot.rcIconToggle = place(TI::kOpenSetup);
  m_pictures.Draw(hDC, bOpen ? TI::kCloseSetup : TI::kOpenSetup, m_hot.rcIconToggle.left,
                  m_hot.rcIconToggle.top);

  // The right column: trust, history, shop.
  const int wt = m_pictures.W(TI::kTrust);
  m_hot.rcTrust = ZQRect::At(R - wt - 10, 50, wt, m_pictures.H(TI::kTrust));
  m_pictures.DrawIn(hDC, (doc.m_bTrustPlay || doc.m_bTrustExit) ? TI::kTrusting : TI::kTrust,
                    m_hot.rcTrust.left, m_hot.rcTrust.top, m_hot.rcTrust.Width(),
                    m_hot.rcTrust.Height());
  m_hot.rcHistory = ZQRect::At(R - m_pictures.W(TI::kHistory) - 15, 140, m_pictures.W(TI::kHistory),
                               m_pictures.H(TI::kHistory));
  m_pictures.Draw(hDC, TI::kHistory, m_hot.rcHistory.left, m_hot.rcHistory.top);
  m_hot.rcShop = ZQRect::At(R - m_pictures.W(TI::kShop) - 15, 230, m_pictures.W(TI::kShop),
                            m_pictures.H(TI::kShop));
  m_pictures.Draw(hDC, TI::kShop, m_hot.rcShop.left, m_hot.rcShop.top);

  DrawCentre(hDC);
}

void CGameView::InitPaintOnce() {
  // The palette picture matters on a palette display only; without it (the
  // shipped library has none) nothing is realised.
  m_bmpPalette.RealizePalette(m_wnd.GetSafeHwnd(), nullptr, FALSE);
  m_bFirstPaint = FALSE;
}

int CGameView::CentreCountdown() {
  m_nClockSeconds = m_clock.GetSafeHwnd() ? m_clock.GetSeconds() : 0;
  return m_nClockSeconds;
}

void CGameView::DrawCentre(HDC hDC) {
  CZendralDoc& doc = *m_pDoc;
  const ZQSize c = GetClientSize();
  const int R = c.cx, B = c.cy;
  const int phase = doc.m_nSchedule;
  const BOOL bPlayer = !doc.App().m_bTrueWatch;
  m_hot.rcStart = ZQRect();
  if (m_bAllReady && m_pictures.Has(TI::kSelfUp) && m_pictures.Has(TI::kOtherUp)) {
    // The level announcement of a new game.
    const int w = m_pictures.W(TI::kSelfUp), h = m_pictures.H(TI::kSelfUp);
    const ZQRect banner = ZQRect::At(R / 2 - w / 2 - 50, B / 2 - h / 2 - 20, w, h);
    const BOOL bOwn = doc.m_nBanker == 1 || doc.m_nBanker == 3;
    m_pictures.DrawIn(hDC, bOwn ? TI::kSelfUp : TI::kOtherUp, banner.left, banner.top, w, h);
    const int px = banner.right + 15, py = banner.top - 30;
    m_pictures.Draw(hDC, bOwn ? TI::kSelfLevel : TI::kOtherLevel, px, py);
    Text(hDC, RankText(doc.m_nLevel).c_str(), px + (doc.m_nLevel == 8 ? 1 : 18), py + 28, 48, TRUE,
         kWhite);
    if (doc.m_bGif && !m_bLevelAnnounceEffect) {
      m_bLevelAnnounceEffect = TRUE;
      EffectRequest& e = doc.Frame().m_effectTable;
      e.x = banner.left + 60;
      e.y = banner.top - 57;
      e.cx = 274;
      e.cy = 222;
      e.strName = "打几";
      doc.Frame().PostFrameMessage(WM_ZQ_TABLE_EFFECT, 0, 0);
    }
    return;
  }
  m_bLevelAnnounceEffect = FALSE;
  // An announcement without its pictures leaves the ready centre empty.
  if (phase == SCHEDULE_READY && !m_bAllReady && bPlayer) {
    if (doc.m_bFirstStage) {
      const int w = m_pictures.W(TI::kStart), h = m_pictures.H(TI::kStart);
      m_hot.rcStart = ZQRect::At(((R - w) >> 1) - 10, ((B - h) >> 1) + 50, w, h);
      if (m_bShowStart)
        m_pictures.DrawIn(hDC, m_bStartHover ? TI::kStartClick : TI::kStart, m_hot.rcStart.left,
                          m_hot.rcStart.top, w, h);
    }
    const int s = CentreCountdown();
    if (s > 0 && s <= ZQ_CLOCK_MAX_SECONDS) {
      const int w = m_pictures.W(TI::kClock), h = m_pictures.H(TI::kClock);
      const int x = ((R - w) >> 1) - 11, y = ((B - h) >> 1) - 30;
      m_pictures.Draw(hDC, TI::kClock, x, y);
      DrawSeconds(hDC, x, y, s);
    }
    return;
  }
  if (phase != SCHEDULE_TRIBUTE && (phase != SCHEDULE_RETURN || m_bAllReady)) return;
  const int role = doc.m_nResultPanelState;
  if (role == -2) return;
  const int s = CentreCountdown();
  if (s > 0 && s <= ZQ_CLOCK_MAX_SECONDS) {
    const int w = m_pictures.W(TI::kClock), h = m_pictures.H(TI::kClock);
    const int x = ((R - w) >> 1) - 25, y = ((B - h) >> 1) - 80;
    m_pictures.Draw(hDC, TI::kClock, x, y);
    DrawSeconds(hDC, x, y, s);
  }
  const char* pszText = nullptr;
  int dy = 0;
  if (role == -1) {
    pszText = "等待玩家进贡";
  } else if (role == 0 && phase == SCHEDULE_RETURN) {
    pszText = "等待玩家给您还贡";
  } else if (role == 1 && phase == SCHEDULE_TRIBUTE) {
    pszText = "等待玩家给您进贡";
  } else if (role == 0 && doc.m_bShangGongDone) {
    pszText = "等待玩家给您还贡";
    dy = -25;
  }
  if (!pszText) return;
  const RECT box = {R / 2 - 220, B / 2 - 30 + dy, R / 2 + 220, B / 2 + 10 + dy};
  m_pictures.Veil(hDC, box, 100);
  Text(hDC, pszText, R / 2, B / 2 - 22 + dy, 18, TRUE, kWhite, TA_CENTER);
}

void CGameView::DrawCardCounter(HDC hDC) {
  CZendralDoc& doc = *m_pDoc;
  const TableLayout& l = Layout();
  const ZQPt o = l.CounterPanelOrigin();
  m_hot.rcCounterTime = CounterTimeRect(ZQPt{0, 0}, m_pictures.W(TI::kRememberCard));
  m_pictures.Draw(hDC, TI::kJipai, o.x, o.y);
  if (doc.m_nLevel >= 0 && doc.m_nLevel <= 12) {
    const ZQPt m = CounterLevelMarker(o, doc.m_nLevel);
    m_pictures.Draw(hDC, TI::kJipaiJi, m.x, m.y);
  }
  const int n = int(doc.m_vecCardCounter.GetSize());
  int counts[15] = {};
  for (int i = 0; i < n && i < 15; ++i) counts[i] = doc.m_vecCardCounter[i];
  for (const CounterCell& cell : CounterCells(o, counts, std::min(n, 15))) {
    // Grey while none of that kind is out, red once all are, black between.
    const int nCount = counts[cell.nIndex];
    const int nFull = cell.nIndex >= 13 ? 2 : 8;
    const COLORREF cr = nCount == nFull ? kCounterGrey : nCount == 0 ? kCounterRed : kBlack;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d", nCount);
    Text(hDC, buf, cell.ptTopCentre.x, cell.ptTopCentre.y, 14, TRUE, cr, TA_CENTER, kArial);
  }
  if (doc.m_bUsingJipai == 1 && doc.m_nRemeberLeftTime >= 0) DrawCounterTime(hDC);
}

void CGameView::DrawCounterTime(HDC hDC) {
  // Centred on the rectangle's left edge: under the card-counter button.
  const ZQRect& r = m_hot.rcCounterTime;
  Text(hDC, FormatSeconds(m_pDoc->m_nRemeberLeftTime).c_str(), r.left, r.top, 12, FALSE, kWhite,
       TA_CENTER, kArial);
}

// ---- played cards
// ----------------------------------------------------------------------------------

void CGameView::DrawCard(HDC hDC, const CardRecord& card, int x, int y, BOOL bShade, BOOL bBack) {
  const CardDraw one = {&card, x, y, bShade, bBack};
  DrawCardRun(hDC, &one, 1);
}

namespace {

// What of band b is left to draw when the opaque rectangle o lies over it: o cuts
// b where it spans it across; anything else of b stays (drawn and covered later).
void CutBand(RECT* b, const RECT& o) {
  if (o.right <= b->left || o.left >= b->right || o.bottom <= b->top || o.top >= b->bottom) return;
  if (o.left <= b->left && o.right >= b->right) {
    if (o.top <= b->top)
      b->top = std::min(b->bottom, o.bottom);
    else if (o.bottom >= b->bottom)
      b->bottom = std::max(b->top, o.top);
  }
  if (b->top < b->bottom && o.top <= b->top && o.bottom >= b->bottom) {
    if (o.left <= b->left)
      b->left = std::min(b->right, o.right);
    else if (o.right >= b->right)
      b->right = std::max(b->left, o.left);
  }
}

bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// Cards drawn one over the other: each card's face is drawn only where no later
// card of the run covers it with its opaque middle (the rows between its round
// corners), so an overlapped hand costs the slices that show, not whole cards.
// What is left out is painted over by an opaque later card anyway: the result is
// the same as drawing every card whole.
void CGameView::DrawCardRun(HDC hDC, const CardDraw* pCards, int nCount) {
  if (nCount <= 0) return;
  const int n = nCount;
  std::vector<int> aCode(size_t(n), 0);
  std::vector<RECT> aOpaque(size_t(n), RECT{0, 0, 0, 0});
  for (int i = 0; i < n; ++i) {
    const CardDraw& d = pCards[i];
    aCode[size_t(i)] = d.bBack ? 0x3E : CardFaceCode(CardKey(*d.pCard));
    if (d.pCard->bHidden || !CacheFace(hDC, aCode[size_t(i)])) continue;
    const std::pair<int, int> rows = m_aFaceOpaque[aCode[size_t(i)]];
    aOpaque[size_t(i)] = RECT{d.x, d.y + rows.first, d.x + kCardWidth, d.y + rows.second};
  }
  const CZendralDoc& doc = *m_pDoc;
  for (int i = 0; i < n; ++i) {
    const CardDraw& d = pCards[i];
    const CardRecord& card = *d.pCard;
    if (card.bHidden) continue;
    const RECT rc = {d.x, d.y, d.x + kCardWidth, d.y + kCardHeight};
    if (!::RectVisible(hDC, &rc)) continue;
    const std::pair<int, int> rows = m_aFaceOpaque[aCode[size_t(i)]];
    RECT aBand[3] = {{rc.left, rc.top, rc.right, rc.top + rows.first},
                     {rc.left, rc.top + rows.first, rc.right, rc.top + rows.second},
                     {rc.left, rc.top + rows.second, rc.right, rc.bottom}};
    RECT shown = {0, 0, 0, 0};
    for (RECT& b : aBand) {
      for (int j = i + 1; j < n && !IsEmptyRect(b); ++j) CutBand(&b, aOpaque[size_t(j)]);
      // A second pass: a cut across can make a later rectangle span the rest.
      for (int j = i + 1; j < n && !IsEmptyRect(b); ++j) CutBand(&b, aOpaque[size_t(j)]);
      if (IsEmptyRect(b)) continue;
      if (IsEmptyRect(shown))
        shown = b;
      else
        ::UnionRect(&shown, &shown, &b);
    }
    if (IsEmptyRect(shown)) continue;
    DrawFace(hDC, aCode[size_t(i)], d.x, d.y, aBand);
    // A card shown face down gets no wild-card marks: they would tell what it is.
    if (!d.bBack && card.byColor == 2 && card.byWhat == doc.m_nLevel) {
      m_pictures.DrawClipped(hDC, TI::kHun1, d.x + 9, d.y + 37, shown);
      m_pictures.DrawClipped(hDC, TI::kHun2, d.x + 32, d.y + 5, shown);
    }
    if (d.bShade && (card.bySelected || doc.m_bTrustPlay || doc.m_nPartnerMode > 0) && m_hShadeDC) {
      const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
      const int w = shown.right - shown.left, h = shown.bottom - shown.top;
      ::AlphaBlend(hDC, shown.left, shown.top, w, h, m_hShadeDC, shown.left - d.x, shown.top - d.y,
                   w, h, bf);
    }
  }
}

// A card face from the cache: each code is drawn by the renderer once, over black
// and over white, which gives its colours and its corners' transparency; every
// later draw is a copy of its opaque rows and a blend of its corners.
BOOL CGameView::CacheFace(HDC hDC, int nCode) {
  if (nCode <= 0 || nCode >= kFaceCodes) return FALSE;
  HBITMAP& hFace = m_ahFaces[nCode];
  if (hFace) return TRUE;
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = kCardWidth;
  bi.bmiHeader.biHeight = -kCardHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* apBits[3] = {};
  HBITMAP ah[3];
  for (int i = 0; i < 3; ++i)
    ah[i] = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &apBits[i], nullptr, 0);
  if (!ah[0] || !ah[1] || !ah[2]) {
    for (HBITMAP h : ah)
      if (h) ::DeleteObject(h);
    return FALSE;
  }
  const size_t n = size_t(kCardWidth) * size_t(kCardHeight);
  std::fill_n(static_cast<uint32_t*>(apBits[1]), n, 0x00FFFFFFu);
  HDC hMem = ::CreateCompatibleDC(hDC);
  for (int i = 0; i < 2; ++i) {
    const HGDIOBJ hOld = ::SelectObject(hMem, ah[i]);
    m_cardRenderer.DrawCardAt(hMem, nCode, 0, 0, 0, 0, 8, 0, 0, nullptr);
    ::GdiFlush();
    ::SelectObject(hMem, hOld);
  }
  ::DeleteDC(hMem);
  const BYTE* pb = static_cast<const BYTE*>(apBits[0]);
  const BYTE* pw = static_cast<const BYTE*>(apBits[1]);
  BYTE* po = static_cast<BYTE*>(apBits[2]);
  for (size_t i = 0; i < 4 * n; i += 4) {
    // Over black the colour is already premultiplied; white shows what lets it through.
    const int a = 255 - std::clamp(int(pw[i + 1]) - int(pb[i + 1]), 0, 255);
    po[i] = std::min<BYTE>(pb[i], BYTE(a));
    po[i + 1] = std::min<BYTE>(pb[i + 1], BYTE(a));
    po[i + 2] = std::min<BYTE>(pb[i + 2], BYTE(a));
    po[i + 3] = BYTE(a);
  }
  // The rows between the corners are opaque: they are copied, not blended.
  auto opaqueRow = [po](int y) {
    for (int x = 0; x < kCardWidth; ++x)
      if (po[4 * (size_t(y) * kCardWidth + size_t(x)) + 3] != 255) return false;
    return true;
  };
  int top = 0, bottom = kCardHeight;
  while (top < kCardHeight && !opaqueRow(top)) ++top;
  while (bottom > top && !opaqueRow(bottom - 1)) --bottom;
  if (bottom == top) top = bottom = kCardHeight;  // nothing opaque: all blended
  m_aFaceOpaque[nCode] = {top, bottom};
  ::DeleteObject(ah[0]);
  ::DeleteObject(ah[1]);
  hFace = ah[2];
  // Kept selected in a DC of its own: a draw of the face is its blits alone.
  m_ahFaceDC[nCode] = ::CreateCompatibleDC(hDC);
  m_ahFaceOld[nCode] = ::SelectObject(m_ahFaceDC[nCode], hFace);
  return TRUE;
}

// The face's corner rows blended and its middle copied, each within its band.
void CGameView::DrawFace(HDC hDC, int nCode, int x, int y, const RECT* pBands) {
  if (!CacheFace(hDC, nCode)) return;
  const HDC hFaceDC = m_ahFaceDC[nCode];
  const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  for (int k = 0; k < 3; ++k) {
    const RECT& b = pBands[k];
    const int w = b.right - b.left, h = b.bottom - b.top;
    if (w <= 0 || h <= 0) continue;
    if (k == 1)
      ::BitBlt(hDC, b.left, b.top, w, h, hFaceDC, b.left - x, b.top - y, SRCCOPY);
    else
      ::AlphaBlend(hDC, b.left, b.top, w, h, hFaceDC, b.left - x, b.top - y, w, h, bf);
  }
}

void CGameView::DrawAllTableCards(HDC hDC) {
  for (int side : {1, 2, 0, 3}) DrawTableCards(hDC, side);
}

void CGameView::DrawTableCards(HDC hDC, int nSide) {
  CZendralDoc& doc = *m_pDoc;
  const TableLayout& l = Layout();
  const int n = std::clamp(doc.GetPlayedCount(nSide), 0, kTableCapacity);
  if (n == 0) return;
  const int p = l.Slot(nSide);
  const ZQPt o = l.TableCardsOrigin(nSide);
  const BOOL bBack = doc.IsTributeCardFaceDown(nSide);
  int x = o.x, y = o.y;
  CardRecord aCards[kTableCapacity];
  CardDraw aRun[kTableCapacity];
  for (int i = 0; i < n; ++i) {
    CardRecord& c = aCards[i];
    c = doc.m_aTableCards[nSide][i];
    c.bySelected = 0;
    c.bHidden = 0;
    aRun[i] = CardDraw{&c, x, y, FALSE, bBack};
    x += kPlayedStep;
    if ((p == kSlotRight || p == kSlotLeft) && (i + 1) % kPlayedRowCards == 0) {
      x = o.x;
      y += kCardOverlap;
    }
  }
  DrawCardRun(hDC, aRun, n);
}

// ---- seats
// ----------------------------------------------------------------------------------------------

void CGameView::DrawSeatPanel(HDC hDC, int nSide) {
  CZendralDoc& doc = *m_pDoc;
  const CZendralApp& app = doc.App();
  const TableLayout& l = Layout();
  const int k = l.Slot(nSide);
  const ZQPt P = l.ptSeatPanel[k];
  const PlayerInfo& pi = doc.Player(nSide);
  const BOOL bOwnTeam = k == kSlotTop || k == kSlotOwn;
  m_pictures.Draw(hDC, bOwnTeam ? TI::kAvatarSelf : TI::kAvatar, P.x, P.y);

  // The shown name and the bracketed user name, each cut to 10 bytes, placed by
  // slot: beside the panel at the side seats, above it at the top, under it at
  // the own seat (to its left edge once the own hand holds cards).
  const std::string name =
      SeatNameText(std::string(pi.szShowName, strnlen(pi.szShowName, sizeof pi.szShowName)),
                   std::string(pi.szUserName, strnlen(pi.szUserName, sizeof pi.szUserName)));
  const ZQPt A = l.ptSeatLabel[k];
  const BOOL bOwnCards = k == kSlotOwn && doc.Player(kOwnSide).nHandCount > 0;
  int nx = A.x + 70, ny = A.y;
  UINT nAlign = TA_CENTER;
  ZQRect box;
  switch (k) {
    case kSlotRight:
      nx = P.x + 100, ny = A.y + 122, nAlign = TA_RIGHT;
      box = ZQRect{P.x - 20, P.y + 142, P.x + 100, P.y + 172};
      break;
    case kSlotLeft:
      nx = P.x + 3, ny = A.y + 122, nAlign = TA_LEFT;
      box = ZQRect{P.x, P.y + 142, P.x + 120, P.y + 172};
      break;
    case kSlotTop:
      box = ZQRect::At(nx - 60, P.y - 55, 120, 30);
      break;
    default:
      ny = A.y + 103;
      if (bOwnCards) {
        nx = P.x + 3, nAlign = TA_LEFT;
        box = ZQRect::At(nx, ny + 17, 120, 30);
      } else {
        nx = A.x + 30;
        box = ZQRect::At(nx - 60, ny + 17, 120, 30);
      }
      break;
  }
  Text(hDC, name.c_str(), nx, ny, 14, FALSE, kWhite, nAlign, kArial);

  // The info box: score, double-score mark.
  m_hot.rcInfoBox[k] = box;
  const RECT rb = ToRect(box);
  m_pictures.Veil(hDC, rb, 80);
  m_pictures.Draw(hDC, TI::kScore, box.left + 5, box.top + 3);
  if (doc.m_nUsingDouble[nSide] > 0) {
    m_pictures.Draw(hDC, TI::kDouble, box.left + 28, box.top + 5);
    Text(hDC, "x2", box.left + 30, box.top + 7, 10, TRUE, RGB(255, 0, 0), TA_LEFT, kArial);
  }
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", doc.m_anTotalScore[nSide]);
  Text(hDC, buf, box.left + 66, box.top + 3, 14, FALSE, kWhite, TA_CENTER, kArial);

  if (k != kSlotOwn) DrawClock(hDC, k);
  if (pi.dwStatus & (ZQPS_TRUST | ZQPS_TRUST_EXIT)) DrawRobotMark(hDC, k);
  if (k == kSlotOwn && !app.m_bTrueWatch && doc.m_nPartnerMode == 0) DrawButtons(hDC);
  DrawSeatMarks(hDC, nSide);
  if (doc.m_nKangGongSide1 == nSide ||
      (doc.m_nKangGongSide2 == nSide && doc.m_nKangGongSide2 != doc.m_nKangGongSide1))
    DrawKangGongMark(hDC, k);
  if (k == kSlotOwn)
    DrawOwnHand(hDC);
  else
    DrawCardCount(hDC, nSide);
}

void CGameView::DrawOwnHand(HDC hDC) {
  CZendralDoc& doc = *m_pDoc;
  const TableLayout& l = Layout();
  const BOOL bBacks = doc.App().m_bTrueWatch && !doc.Player(kOwnSide).bEnableWatch;
  static const CardRecord kBack = {};
  std::vector<CardDraw> run;
  run.reserve(l.cards.size());
  for (const HandCardPlace& p : l.cards) {
    if (!p.pCard)
      run.push_back(CardDraw{&kBack, p.rcCard.left, p.rcCard.top, FALSE, TRUE});
    else
      run.push_back(CardDraw{p.pCard, p.rcCard.left, p.rcCard.top, !bBacks, bBacks});
  }
  DrawCardRun(hDC, run.data(), int(run.size()));
  // The trust and partner pictures centred over the hand's columns (an empty
  // hand has its origin for both ends); on a hand too narrow for them, at the
  // client's middle, else 200 pixels into the hand.
  const int xOrigin = l.ptHandOrigin.x;
  const int xEnd = xOrigin + int(l.columnRects.size()) * l.nColStep;
  const int y0 = l.ptHandOrigin.y + 20;
  auto centred = [&](TI img) {
    const int w = m_pictures.W(img);
    int x = xOrigin + (xEnd - w - xOrigin) / 2;
    if (x < 0) x = GetClientSize().cx / 2 - w / 2 + 40;
    if (x < 0) x = xOrigin + 200;
    return x;
  };
  m_hot.rcDetrust = ZQRect();
  if (doc.m_bTrustPlay || doc.m_bTrustExit) {
    const int x = centred(TI::kDetrust);
    m_pictures.Draw(hDC, TI::kDetrust, x, y0);
    m_hot.rcDetrust = ZQRect::At(x, y0, m_pictures.W(TI::kDetrust), m_pictures.H(TI::kDetrust));
  }
  if (doc.m_nPartnerMode > 0) {
    const int x = centred(TI::kPartner), y = y0 + 30;
    m_pictures.Draw(hDC, TI::kPartner, x, y);
    Text(hDC, "对家手牌", x + 300, y + 15, 24, FALSE, kWhite, TA_CENTER);
  }
}

void CGameView::DrawClock(HDC hDC, int nSlot) {
  const CZendralDoc& doc = *m_pDoc;
  const TableLayout& l = Layout();
  if (doc.m_nCurSide < 0 || l.Slot(doc.m_nCurSide) != nSlot) return;
  if (m_nClockSeconds < 1 || m_nClockSeconds > ZQ_CLOCK_MAX_SECONDS) return;
  // Only while the play goes round: the last side to play stays named through the
  // result, ready and tribute phases, whose seconds are the centre countdown's.
  if (doc.m_nSchedule != SCHEDULE_PLAY && doc.m_nSchedule != SCHEDULE_LASTPLAY) return;
  const ZQRect r = l.ClockRect(doc.m_nCurSide);
  m_pictures.Draw(hDC, TI::kClock, r.left, r.top);
  DrawSeconds(hDC, r.left, r.top, m_nClockSeconds);
}

void CGameView::DrawRobotMark(HDC hDC, int nSlot) {
  const ZQRect r = Layout().RobotMarkRect(nSlot, m_hot.rcInfoBox[nSlot]);
  m_pictures.Draw(hDC, TI::kRobot, r.left, r.top);
}

void CGameView::DrawKangGongMark(HDC hDC, int nSlot) {
  const ZQPt P = Layout().ptSeatPanel[nSlot];
  const int x = nSlot == kSlotRight ? P.x - 83 : nSlot == kSlotOwn ? P.x + 102 : P.x + 142;
  m_pictures.Draw(hDC, TI::kKanggong, x, P.y - m_pictures.H(TI::kKanggong) + 117);
}

void CGameView::DrawCardCount(HDC hDC, int nSide) {
  CZendralDoc& doc = *m_pDoc;
  const TableLayout& l = Layout();
  const int k = l.Slot(nSide);
  PlayerInfo& pi = doc.Player(nSide);
  const int n = pi.nHandCount;
  if (n <= 0) return;
  const ZQPt P = l.ptSeatPanel[k];
  m_pictures.Draw(hDC, TI::kLeftCard, k == kSlotRight ? P.x - 40 : P.x + 105, P.y + 10);
  if (n <= 10) {
    const TI num = TI(int(TI::kNum1) + n - 1);
    m_pictures.DrawIn(hDC, num, k == kSlotRight ? P.x - 38 : P.x + 107, P.y + 20,
                      m_pictures.W(TI::kNum1), m_pictures.H(TI::kNum1));
    if (!pi.bLastTenShown && doc.m_bGif) {
      pi.bLastTenShown = TRUE;
      EffectRequest& e = doc.Frame().m_effectCardCount;
      e.x = k == kSlotRight ? P.x - 60 : P.x + 85;
      e.y = P.y + 10;
      e.cx = e.cy = 100;
      e.strName = "最后10张牌";
      doc.Frame().PostFrameMessage(WM_ZQ_COUNT_EFFECT, 0, 0);
    }
  }
}

void CGameView::DrawSeatMarks(HDC hDC, int nSide) {
  CZendralDoc& doc = *m_pDoc;
  const TableLayout& l = Layout();
  const int k = l.Slot(nSide);
  const ZQPt P = l.ptSeatPanel[k];
  const PlayerInfo& pi = doc.Player(nSide);
  if (pi.nPlace >= 1 && pi.nPlace <= 4) {
    static const TI kPlaces[] = {TI::kFirst, TI::kSecond, TI::kThird, TI::kXiayou};
    const int x = k == kSlotTop ? P.x + m_pictures.W(TI::kAvatarSelf) + 10 : P.x + 11;
    const int y = k == kSlotTop ? P.y : P.y - m_pictures.H(TI::kFirst);
    m_pictures.DrawIn(hDC, kPlaces[pi.nPlace - 1], x, y, m_pictures.W(TI::kFirst),
                      m_pictures.H(TI::kFirst));
  }
  if (m_abPassMark[nSide] && doc.m_nSchedule == SCHEDULE_PLAY &&
      (k != kSlotOwn ||
       (m_anButtonState[ZQBTN_TAKEOUT] == 0 && m_anButtonState[ZQBTN_CANNOT_TAKE] == 0))) {
    const ZQRect r = l.PassMarkRect(nSide);
    m_pictures.Draw(hDC, TI::kBuchu, r.left, r.top);
  }
  if (doc.m_nSchedule == SCHEDULE_READY && !m_bAllReady) {
    const ZQRect r = l.ReadyMarkRect(nSide);
    m_pictures.DrawIn(hDC, doc.m_abReady[nSide] ? TI::kReady : TI::kNoReady, r.left, r.top,
                      r.Width(), r.Height());
  }
}

void CGameView::DrawButtons(HDC hDC) {
  CZendralDoc& doc = *m_pDoc;
  const TableLayout& l = Layout();
  const ZQRect* rb = l.rcButton;
  const int phase = doc.m_nSchedule;
  if (phase == SCHEDULE_TRIBUTE && doc.m_bShangGonging && m_nShangGong == 1)
    m_pictures.DrawIn(hDC, m_nSelected == 1 ? TI::kShangGong : TI::kShangGongDisable,
                      rb[kLayTribute].left, rb[kLayTribute].top, m_pictures.W(TI::kShangGong),
                      m_pictures.H(TI::kShangGong));
  if (phase == SCHEDULE_RETURN && doc.m_bHuanGonging && m_nHuanGong == 1)
    m_pictures.DrawIn(hDC, m_nSelected == 1 ? TI::kHuanGong : TI::kHuanGongDisable,
                      rb[kLayReturn].left, rb[kLayReturn].top, m_pictures.W(TI::kHuanGong),
                      m_pictures.H(TI::kHuanGong));
  if (doc.m_bTrustPlay || doc.m_bTrustExit) return;
  if (m_bPlateChoice) {
    m_pictures.Draw(hDC, TI::kThreeDouble, rb[kLayTakeOut].left, rb[kLayTakeOut].top);
    m_pictures.Draw(hDC, TI::kGangban, rb[kLaySearch].left, rb[kLaySearch].top);
  } else {
    struct Row {
      int nButton;
      TI aImg[3];
    };
    static const Row kRows[] = {
        {ZQBTN_TAKEOUT, {TI::kTakeOut, TI::kTakeOutMouse, TI::kTakeOutDisable}},
        {ZQBTN_PASS, {TI::kPass, TI::kPassMouse, TI::kPassDisable}},
        {ZQBTN_SEARCH, {TI::kSearch, TI::kSearchMouse, TI::kSearchDisable}},
    };
    for (const Row& r : kRows) {
      const int s = m_anButtonState[r.nButton];
      if (s < ZQBS_NORMAL || s > ZQBS_DISABLED) continue;
      m_pictures.DrawIn(hDC, r.aImg[s - 1], rb[r.nButton].left, rb[r.nButton].top,
                        m_pictures.W(r.aImg[0]), m_pictures.H(r.aImg[0]));
    }
    if (m_anButtonState[ZQBTN_CANNOT_TAKE] == ZQBS_NORMAL && phase == SCHEDULE_PLAY)
      m_pictures.Draw(hDC, TI::kCannotTake, rb[kLayCannotTake].left, rb[kLayCannotTake].top);
  }
  if (phase == SCHEDULE_PLAY && doc.m_nCurSide == kOwnSide) {
    m_pictures.Draw(hDC, TI::kClock, l.rcOwnClock.left, l.rcOwnClock.top);
    DrawSeconds(hDC, l.rcOwnClock.left, l.rcOwnClock.top, m_nClockSeconds);
  }
  if (doc.Player(kOwnSide).nHandCount <= 0) return;
  const ZQRect& bar = rb[kLayFlushBar];
  m_pictures.Draw(hDC, TI::kFlushBk, bar.left, bar.top);
  m_pictures.Draw(hDC, TI::kFlushHead, bar.left + 17, bar.top + 16);
  struct Suit {
    TI img;
    int nSuit;
    int dx, dy;
  };
  static const Suit kSuits[] = {{TI::kFlushSpade, kSuitSpades, 9, 11},
                                {TI::kFlushHeart, kSuitHearts, 8, -1},
                                {TI::kFlushClub, kSuitClubs, 8, 0},
                                {TI::kFlushDiamond, kSuitDiamonds, 7, 0}};
  int x = bar.left + 17 + m_pictures.W(TI::kFlushHead), y = bar.top;
  for (const Suit& s : kSuits) {
    x += s.dx;
    y += s.dy;
    const ZQRect r = ZQRect::At(x, y, m_pictures.W(s.img), m_pictures.H(s.img));
    m_hot.rcFlush[s.nSuit] = r;
    if (doc.m_anFlushButtons[s.nSuit]) m_pictures.Draw(hDC, s.img, r.left, r.top);
    x = r.right;
  }
  m_pictures.DrawIn(hDC, m_nSelected > 0 ? TI::kSort : TI::kSortDisable, rb[kLayArrange].left,
                    rb[kLayArrange].top, m_pictures.W(TI::kSort), m_pictures.H(TI::kSort));
  m_pictures.Draw(hDC, TI::kRestore, rb[kLayRestore].left, rb[kLayRestore].top);
}

void CGameView::DrawLevels(HDC hDC) {
  const CZendralDoc& doc = *m_pDoc;
  const int own = doc.m_nOwnLevel, opp = doc.m_nOppLevel;
  Text(hDC, RankText(own).c_str(), 35 - (own == 8 ? 7 : 0), 110, 24, FALSE, kWhite, TA_LEFT,
       kArial);
  Text(hDC, RankText(opp).c_str(), 128 - (opp == 8 ? 7 : 0), 110, 24, FALSE, kWhite, TA_LEFT,
       kArial);
  const BOOL bOwn = doc.m_nBanker == 3 || doc.m_nBanker == 1;
  m_pictures.Draw(hDC, TI::kLine, bOwn ? 34 : 126, 135);
}

void CGameView::DrawDecorationTip(HDC hDC, int nSide) {
  if (!m_abOrnamentHover[nSide]) return;
  const DecorationTip tip = OrnamentTip(nSide);
  m_pictures.Veil(hDC, ToRect(tip.rcBox), 170);
  for (const DecorationTipLine& line : tip.lines)
    Text(hDC, line.text.c_str(), line.pt.x, line.pt.y, 13, FALSE, kWhite);
}

// ---- screen overlays
// -----------------------------------------------------------------------------------

void CGameView::DrawGameMessage(HDC hDC) {
  if (m_strGameMsg.IsEmpty()) return;
  const ZQRect r = Layout().CentreMessageRect();
  m_pictures.Veil(hDC, ToRect(r), 80);
  // A long message wraps inside the box's width (between double-byte
  // characters too) and may run below it.
  RECT rcText = {r.left, r.top + kCentreTextTop, r.left + kCentreTextWidth,
                 r.top + kCentreTextTop + kCentreTextHeight};
  const HGDIOBJ hOld = ::SelectObject(hDC, Font(kHei, kCentreTextSize, TRUE));
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, kWhite);
  const UINT nOldAlign = ::SetTextAlign(hDC, TA_LEFT | TA_TOP);
  ::DrawTextA(hDC, m_strGameMsg, m_strGameMsg.GetLength(), &rcText,
              DT_CENTER | DT_TOP | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
  ::SetTextAlign(hDC, nOldAlign);
  ::SelectObject(hDC, hOld);
}
