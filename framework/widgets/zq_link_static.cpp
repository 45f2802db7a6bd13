/*
 * Draws a static's text with clickable links and opens the one that is clicked. A paint reads the
 * window text, scans it into tokens, lays the runs out, draws them and records the link boxes in
 * m_links. Hit testing looks the pointer up in those boxes, notes the link and captures the mouse;
 * moves, clicks and loss of capture then work from that hover state. A new window text ends the
 * hover and has the table rebuilt at the next paint. Opening passes the address check first, then
 * one replaceable function pointer.
 */
#include "framework/widgets/zq_link_static.h"

#include "framework/services/zq_text_utils.h"

#include "afx/gdi.h"
#include "afx/module.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>

IMPLEMENT_DYNAMIC(CZQLinkStatic, CStatic)

BEGIN_MESSAGE_MAP(CZQLinkStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_MOUSEMOVE()
  ON_WM_LBUTTONDOWN()
  ON_WM_CAPTURECHANGED()
  ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

namespace {

void ShellOpen(const char* pszAddress) {
  ::ShellExecuteA(nullptr, "open", pszAddress, nullptr, nullptr, SW_SHOW);
}
ZQLinkOpener g_pfnOpener = &ShellOpen;

// The cursor resource: a 32 x 32 monochrome AND mask then XOR mask, hot spot (6, 0).
constexpr int kCursorSide = 32;
// One bit per pixel: 32 * 32 / 8 = 128 bytes a mask, so the resource must hold at least 256.
constexpr DWORD kCursorMaskBytes = kCursorSide * kCursorSide / 8;

}  // namespace

ZQLinkOpener ZQSetLinkOpener(ZQLinkOpener pfnOpener) {
  const ZQLinkOpener old = g_pfnOpener;
  // Null puts the shell back, so g_pfnOpener is never null and is called without a check.
  g_pfnOpener = pfnOpener ? pfnOpener : &ShellOpen;
  return old;
}

void ZQOpenWebAddress(const char* pszAddress) { g_pfnOpener(pszAddress); }

CZQLinkStatic::~CZQLinkStatic() {
  if (m_hHandCursor) ::DestroyCursor(m_hHandCursor);
}

void CZQLinkStatic::LoadHandCursor() {
  // One cursor serves the control's lifetime. A failed load leaves the handle null; links still
  // work, only without the hand.
  if (m_hHandCursor) return;
  HMODULE hModule = AfxGetResourceHandle();
  HRSRC hRes = ::FindResourceA(hModule, kHandCursorName, MAKEINTRESOURCEA(kHandCursorType));
  HGLOBAL hData = hRes ? ::LoadResource(hModule, hRes) : nullptr;
  const auto* pMasks = hData ? static_cast<const BYTE*>(::LockResource(hData)) : nullptr;
  if (!pMasks || ::SizeofResource(hModule, hRes) < 2 * kCursorMaskBytes) return;
  m_hHandCursor = ::CreateCursor(AfxGetInstanceHandle(), 6, 0, kCursorSide, kCursorSide, pMasks,
                                 pMasks + kCursorMaskBytes);
}

// At most 1,023 bytes, never ending inside a double-byte character.
std::string CZQLinkStatic::ReadText() const {
  // The extra byte is for the terminating null that GetWindowText writes; the returned length then
  // cuts it off.
  std::string strText(size_t(GetWindowTextLength()) + 1, '\0');
  strText.resize(size_t(GetWindowText(&strText[0], int(strText.size()))));
  strText.resize(ZQMbcsPrefixLength(strText.c_str(), kZQLinkTextMax));
  return strText;
}

// The table is built at the first paint; later paints move its boxes, in order.
void CZQLinkStatic::UpdateLinks(const std::vector<ZQLinkToken>& tokens,
                                const std::vector<ZQLinkPlacedRun>& runs) {
  size_t nLink = 0;
  for (const ZQLinkPlacedRun& run : runs) {
    const ZQLinkToken& token = tokens[run.nToken];
    if (token.nKind != ZQLINK_LINK) continue;
    // The underline is drawn on row rc.bottom, so the box reaches past it: text on rows 10 to 21
    // has its underline on row 22 and is clickable through row 23.
    const RECT rc{run.rc.left, run.rc.top, run.rc.right, run.rc.bottom + 2};
    if (m_bFirstPaint) {
      LinkRecord record{};
      record.rc = rc;
      std::snprintf(record.szAddress, sizeof record.szAddress, "%s", token.strAddress.c_str());
      if (!m_links.PushBack(record)) continue;  // drawn, but it cannot be clicked
    } else if (nLink < m_links.size()) {
      m_links[nLink].rc = rc;
    }
    ++nLink;
  }
}

void CZQLinkStatic::OnPaint() {
  CPaintDC dc(this);
  if (m_bFirstPaint) {
    LoadHandCursor();
    // Emptied before UpdateLinks appends; the flag stays set until the end of this paint so that
    // it does append.
    m_links.clear();
  }
  CWnd* pParent = GetParent();
  HFONT hFont = HFONT((pParent ? pParent : this)->SendMessage(WM_GETFONT));
  // The font must be selected before the layout, which measures the runs through this same DC.
  CSelectScope sel(dc);
  if (hFont) sel.Select(hFont);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(m_crText);

  const std::string strText = ReadText();
  const std::vector<ZQLinkToken> tokens = ZQScanLinkMarkup(strText.data(), strText.size());
  CRect rcClient;
  GetClientRect(&rcClient);
  const std::vector<ZQLinkPlacedRun> runs = ZQLayoutLinkRuns(
      tokens,
      [&](size_t nStart, size_t nLength) {
        return dc.GetTextExtent(strText.data() + nStart, int(nLength));
      },
      rcClient.Width(), rcClient.Height());

  for (const ZQLinkPlacedRun& run : runs) {
    const ZQLinkToken& token = tokens[run.nToken];
    const bool bLink = token.nKind == ZQLINK_LINK;
    dc.SetTextColor(bLink ? m_crLink : m_crText);
    dc.TextOut(run.rc.left, run.rc.top, strText.data() + token.nStart, int(token.nLength));
    if (bLink)  // the underline: one pixel under the text
      dc.FillSolidRect(run.rc.left, run.rc.bottom, run.rc.Width(), 1, m_crLink);
  }
  UpdateLinks(tokens, runs);
  m_bFirstPaint = FALSE;
}

// A new text gets its own links: the table is built again at the next paint.
LRESULT CZQLinkStatic::OnSetText(WPARAM, LPARAM) {
  // The base stores the new text first, so the repaint asked for below reads it.
  const LRESULT nResult = Default();
  if (m_bHover && ::GetCapture() == m_hWnd) ::ReleaseCapture();
  m_bHover = FALSE;
  m_nHoverLink = -1;
  m_bFirstPaint = TRUE;
  Invalidate();
  return nResult;
}

// A plain static usually answers that it is transparent to the mouse, which sends moves and clicks
// to the window below. Taking the capture over a link brings them here. During a hover no box is
// searched: OnMouseMove decides when it ends.
LRESULT CZQLinkStatic::OnNcHitTest(CPoint point) {
  const LRESULT nResult = Default();
  if (!m_bHover) {
    POINT pt = point;
    ScreenToClient(&pt);
    for (size_t i = 0; i < m_links.size(); ++i) {
      if (!::PtInRect(&m_links[i].rc, pt)) continue;
      m_nHoverLink = int(i);
      m_bHover = TRUE;
      if (m_hHandCursor) m_hPrevCursor = ::SetCursor(m_hHandCursor);
      SetCapture();
      break;
    }
  }
  return nResult;
}

void CZQLinkStatic::OnMouseMove(UINT, CPoint point) {
  Default();
  // The index is checked against the table because a repaint may have rebuilt it since the hit
  // test.
  if (!m_bHover || m_nHoverLink < 0 || m_nHoverLink >= GetLinkCount()) return;
  if (::PtInRect(&m_links[size_t(m_nHoverLink)].rc, point)) {
    // The parent's cursor may have been set after the hit test: the hand again.
    if (m_hHandCursor) ::SetCursor(m_hHandCursor);
    return;
  }
  m_bHover = FALSE;
  ::ReleaseCapture();
  if (m_hPrevCursor) ::SetCursor(m_hPrevCursor);
}

void CZQLinkStatic::OnLButtonDown(UINT, CPoint) {
  // m_nHoverLink keeps its last value after the pointer leaves, so m_bHover decides whether a
  // click counts.
  if (m_bHover) OpenLink(m_nHoverLink);
  Default();
}

void CZQLinkStatic::OnCaptureChanged(CWnd*) {
  // Another window can take the capture in mid-hover. If the flag stayed set, OnNcHitTest would
  // not look for a link again.
  m_bHover = FALSE;
  Default();
}

BOOL CZQLinkStatic::OpenLink(int i) {
  const LinkRecord* pLink = GetLink(i);
  if (!pLink) return FALSE;
  const std::string strAddress = ZQShellSafeLinkAddress(pLink->szAddress);
  if (strAddress.empty()) return FALSE;
  // The opener returns nothing, so TRUE means that the address was handed over, not that it
  // opened.
  ZQOpenWebAddress(strAddress.c_str());
  return TRUE;
}
