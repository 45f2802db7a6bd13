/*
 * Shows a text bubble with a pointer towards a target, as a translucent popup cut to its own
 * shape. Show drives the work in a fixed order: Hide clears the former state, Measure wraps the
 * text and sizes the box, BuildShape places box and pointer and makes the regions, and the window
 * is then cut, moved and shown. OnPaint only draws from the stored lines, text rectangle and
 * regions. Timers hide the bubble or repeat a Show that got no device context.
 */
#include "table/view/bubble_tip.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT_PTR kHideTimer = 1;
constexpr UINT_PTR kRetryTimer = 2;

bool IsLeadByte(unsigned char c) { return ::IsDBCSLeadByte(c) != FALSE; }

}  // namespace

// Finds the box's top-left X from the anchor A, picks one of twelve placements by where the target
// T lies, and returns the window's origin with the pointer and box relative to it. For A (100,100)
// at corner 0, T (80,60), W 100, H 40, a 16 and o 10, the placement is 0: origin (80,60), tip
// (0,0), base from (30,40) to (46,40), box (20,40,120,80).
BubbleShape ComputeBubbleShape(POINT A, int nCorner, POINT T, int W, int H, int a, int o) {
  BubbleShape s;
  POINT X = {0, 0};
  switch (nCorner) {
    case 0:
      X = A;
      break;
    case 1:
      // The anchor is the last pixel inside the box, hence the + 1: with A.x 200 and W 100 the box
      // starts at 101.
      X = POINT{A.x - W + 1, A.y};
      break;
    case 2:
      X = POINT{A.x, A.y - H + 1};
      break;
    case 3:
      X = POINT{A.x - W + 1, A.y - H + 1};
      break;
    default:
      break;
  }
  const bool left = T.x<X.x, right = T.x> X.x + W, above = T.y<X.y, below = T.y> X.y + H;
  // Stays 7, the pointer from the middle of the bottom edge, when the target is straight below or
  // within the box.
  int p = 7;
  // At a diagonal the larger distance picks the edge: a target 30 left and 10 above leaves by the
  // left edge (3), one 10 left and 30 above by the top (0). A tie goes to the top or bottom edge.
  if (left && above)
    p = X.x - T.x > X.y - T.y ? 3 : 0;
  else if (left && below)
    p = X.x - T.x > T.y - (X.y + H) ? 5 : 6;
  else if (left)
    p = 4;
  else if (right && above)
    p = T.x - (X.x + W) > X.y - T.y ? 9 : 2;
  else if (right && below)
    p = T.x - (X.x + W) > T.y - (X.y + H) ? 11 : 8;
  else if (right)
    p = 10;
  else if (above)
    p = 1;
  const int dx = X.x - T.x, dy = X.y - T.y, ex = T.x - X.x, ey = T.y - X.y;
  const int W2 = W / 2, H2 = H / 2, a2 = a / 2;
  struct Row {
    POINT origin, tip, b1, b2;
    RECT box;
  };
  // Indexed by placement, so the order of the rows matters. Each origin is the upper left of box
  // and tip together, which keeps every coordinate in the window from being negative. In the
  // middle placements (1, 4, 7, 10) o shifts the base from the edge's centre; in the others it is
  // the distance from the nearest corner.
  const Row rows[12] = {
      {T, {0, 0}, {dx + o, dy}, {dx + o + a, dy}, {dx, dy, dx + W, dy + H}},
      {{X.x, T.y}, {ex, 0}, {W2 + o - a2, dy}, {W2 + o + a2, dy}, {0, dy, W, dy + H}},
      {{X.x, T.y}, {ex, 0}, {W - o, dy}, {W - o - a, dy}, {0, dy, W, dy + H}},
      {T, {0, 0}, {dx, dy + o}, {dx, dy + o + a}, {dx, dy, dx + W, dy + H}},
      {{T.x, X.y}, {0, ey}, {dx, H2 + o - a2}, {dx, H2 + o + a2}, {dx, 0, dx + W, H}},
      {{T.x, X.y}, {0, ey}, {dx, H - o}, {dx, H - o - a}, {dx, 0, dx + W, H}},
      {{T.x, X.y}, {0, ey}, {dx + o, H - 1}, {dx + o + a, H - 1}, {dx, 0, dx + W, H}},
      {X, {ex, ey}, {W2 + o - a2, H - 1}, {W2 + o + a2, H - 1}, {0, 0, W, H}},
      {X, {ex, ey}, {W - o - a, H - 1}, {W - o, H - 1}, {0, 0, W, H}},
      {{X.x, T.y}, {ex, 0}, {W - 1, dy + o + a}, {W - 1, dy + o}, {0, dy, W, dy + H}},
      {X, {ex, ey}, {W - 1, H2 + o - a2}, {W - 1, H2 + o + a2}, {0, 0, W, H}},
      {X, {ex, ey}, {W - 1, H - o - a}, {W - 1, H - o}, {0, 0, W, H}},
  };
  const Row& r = rows[p];
  s.nPlacement = p;
  s.ptOrigin = r.origin;
  s.aPointer[0] = r.tip;
  s.aPointer[1] = r.b1;
  s.aPointer[2] = r.b2;
  s.rcBox = r.box;
  return s;
}

// Splits at line feeds, then cuts what is too wide into pieces of at most nCapacity bytes. Empty
// parts give no line, so blank lines vanish. A null fits leaves the byte count alone to decide.
std::vector<std::string> WrapBubbleText(const std::string& strText, int nCapacity,
                                        bool (*pfnIsLead)(unsigned char),
                                        const std::function<bool(const std::string&)>& fits) {
  std::vector<std::string> lines;
  if (strText.empty() || nCapacity <= 0) return lines;
  size_t start = 0;
  // The equal case is a text ending in a line feed: the last part is empty and the loop ends.
  while (start <= strText.size()) {
    const size_t nl = strText.find('\n', start);
    std::string part =
        strText.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    // A part as wide as the box allows stays whole, however many bytes it has.
    if (!part.empty() && fits && fits(part)) {
      lines.push_back(part);
      part.clear();
    }
    while (int(part.size()) > nCapacity) {
      // A cut never splits a double-byte character.
      size_t cut = 0;
      while (cut < size_t(nCapacity)) {
        // With capacity 5, three double-byte characters are cut after 4 bytes, leaving 2 for the
        // next line.
        const size_t step = pfnIsLead(static_cast<unsigned char>(part[cut])) ? 2 : 1;
        if (cut + step > size_t(nCapacity)) break;
        cut += step;
      }
      // A capacity of 1 before a lead byte would cut nothing and loop forever, so one byte is
      // taken.
      if (cut == 0) cut = 1;
      lines.push_back(part.substr(0, cut));
      part.erase(0, cut);
    }
    if (!part.empty()) lines.push_back(part);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

BEGIN_MESSAGE_MAP(CBubbleTipWnd, CWnd)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_LBUTTONUP()
  ON_WM_RBUTTONUP()
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CBubbleTipWnd::CBubbleTipWnd() {
  SetFrame(RGB(0x3C, 0x3C, 0x3C), 1);
  SetAlpha(70);
}

CBubbleTipWnd::~CBubbleTipWnd() {
  if (GetSafeHwnd()) DestroyWindow();
  FreeRegions();
  if (m_hTextFont) ::DeleteObject(m_hTextFont);
  for (HFONT h : m_hFonts)
    if (h) ::DeleteObject(h);
}

// Both regions belong to this object, apart from the one handed to the window. The handles are
// nulled because OnPaint tests them.
void CBubbleTipWnd::FreeRegions() {
  for (HRGN* p : {&m_hWhole, &m_hShadow}) {
    if (*p) ::DeleteObject(*p);
    *p = nullptr;
  }
}

// Makes the window hidden and without size; Show gives it both place and shape. The owner is kept,
// as Show converts positions through it, so it must outlive the bubble's use.
BOOL CBubbleTipWnd::Create(CWnd* pOwner) {
  m_pOwner = pOwner;
  if (!CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_SYSMENU, 0, 0, 0, 0,
                pOwner ? pOwner->GetSafeHwnd() : nullptr, nullptr))
    return FALSE;
  // Positive heights ask for the height of the cell, not of the characters.
  const int heights[2] = {12, 14};
  for (int i = 0; i < 2; ++i)
    if (!m_hFonts[i])
      m_hFonts[i] = ::CreateFontA(heights[i], 0, 0, 0, 450, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                  OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, DRAFT_QUALITY,
                                  VARIABLE_PITCH, "新宋体");
  SetTextFont(m_hFonts[1]);
  return TRUE;
}

void CBubbleTipWnd::SetFrame(COLORREF crFrame, int nWidth) {
  m_crFrame = crFrame;
  m_nFrameWidth = nWidth;
}

// Keeps a copy, so the caller's font remains the caller's. The copy is made before the old font
// goes, and a failure leaves the old one in use.
void CBubbleTipWnd::SetTextFont(HFONT hFont) {
  LOGFONTA lf;
  if (!hFont || !::GetObjectA(hFont, sizeof lf, &lf)) return;
  HFONT hNew = ::CreateFontIndirectA(&lf);
  if (!hNew) return;
  if (m_hTextFont) ::DeleteObject(m_hTextFont);
  m_hTextFont = hNew;
}

void CBubbleTipWnd::SetAnchorSize(int nWidth, int nOffset) {
  // A width of 0 keeps the present one, while the offset is always taken, 0 included.
  if (nWidth) m_nPointerWidth = nWidth;
  m_nPointerOffset = nOffset;
}

// A height of -1 means no limit. Limits are raised to the minimum in force now, so set the minimum
// first: a later SetMinSize does not adjust them.
BOOL CBubbleTipWnd::SetMaxSize(int nWidth, int nHeight) {
  if (nWidth <= 0 || nHeight < -1) return FALSE;
  m_nMaxWidth = std::max(nWidth, m_nMinWidth);
  m_nMaxHeight = nHeight == -1 ? -1 : std::max(nHeight, m_nMinHeight);
  return TRUE;
}

void CBubbleTipWnd::SetMinSize(int nWidth, int nHeight) {
  if (nWidth > 0) m_nMinWidth = nWidth;
  if (nHeight > 0) m_nMinHeight = nHeight;
}

void CBubbleTipWnd::SetAlpha(int nPercent) {
  // As unsigned, a negative percentage becomes a huge number, so one comparison rejects both ends.
  if (unsigned(nPercent) <= 100u) m_nAlpha = nPercent;
}

void CBubbleTipWnd::UseFont(int n) {
  if (n == 0 || n == 1) SetTextFont(m_hFonts[n]);
}

void CBubbleTipWnd::Hide() {
  m_strText.clear();
  m_lines.clear();
  m_rcText = RECT{0, 0, 0, 0};
  if (!GetSafeHwnd()) return;
  KillTimer(kHideTimer);
  ShowWindow(SW_HIDE);
}

// The percentage is scaled to a byte: 70 gives 70 * 255 / 100 = 178.
void CBubbleTipWnd::ApplyAlpha() {
  ModifyStyleEx(WS_EX_LAYERED, 0);
  ModifyStyleEx(0, WS_EX_LAYERED);
  ::SetLayeredWindowAttributes(m_hWnd, 0, BYTE(m_nAlpha * 255 / 100), LWA_ALPHA);
}

// Wraps the text and sets the box size, the text rectangle and m_lines. The rectangle is relative
// to the box until BuildShape moves it. The text font must be selected here, or the widths would
// not match what OnPaint draws.
void CBubbleTipWnd::Measure(HDC hDC) {
  const HGDIOBJ hOld = m_hTextFont ? ::SelectObject(hDC, m_hTextFont) : nullptr;
  INT c = 0;
  SIZE ext = {0, 0};
  ::GetCharWidthA(hDC, 'a', 'a', &c);
  ::GetTextExtentPoint32A(hDC, m_strText.c_str(), int(m_strText.size()), &ext);
  const int nInner = m_nMaxWidth - 2 * m_nMarginX;
  // Each part (between line feeds) that fits the box in pixels is one line; a
  // wider one is cut by the bytes that fit.
  auto fits = [hDC, nInner](const std::string& part) {
    SIZE e = {0, 0};
    ::GetTextExtentPoint32A(hDC, part.c_str(), int(part.size()), &e);
    return e.cx <= nInner;
  };
  const std::vector<std::string> lines =
      c > 0 ? WrapBubbleText(m_strText, nInner / c, &IsLeadByte, fits) : std::vector<std::string>();
  if (hOld) ::SelectObject(hDC, hOld);
  if (lines.empty()) return;
  m_nLineHeight = ext.cy;
  if (lines.size() == 1) {
    // With a minimum width of 60 and margins of 5, a text up to 50 wide gets the box of 60, and
    // one of 80 gets 90.
    if (ext.cx <= m_nMinWidth - 2 * m_nMarginX)
      m_nBoxWidth = m_nMinWidth;
    else if (ext.cx <= nInner)
      m_nBoxWidth = ext.cx + 2 * m_nMarginX;
    else
      return;
    m_nBoxHeight = std::max(int(ext.cy) + 2 * m_nMarginY, m_nMinHeight);
    m_rcText = RECT{0, 0, m_nBoxWidth, m_nBoxHeight};
  } else {
    size_t m = 0;
    for (const std::string& l : lines) m = std::max(m, l.size());
    // Width comes from the longest line's bytes times the width of 'a', not from pixels: 20 bytes
    // at 6 with margins of 5 make 130.
    m_nBoxWidth = c * int(m) + 2 * m_nMarginX;
    // The gap is counted for every line, the last included, matching the step OnPaint uses for
    // several lines.
    m_nBoxHeight = int(lines.size()) * (m_nLineGap + ext.cy) + 2 * m_nMarginY;
    m_nBoxHeight = std::max(m_nBoxHeight, m_nMinHeight);
    if (m_nMaxHeight != -1) m_nBoxHeight = std::min(m_nBoxHeight, m_nMaxHeight);
    m_rcText = RECT{m_nMarginX, m_nMarginY, m_nBoxWidth - m_nMarginX, m_nBoxHeight - m_nMarginY};
  }
  m_lines = lines;
}

void CBubbleTipWnd::Show(const char* pszText, int xAnchor, int yAnchor, int xTarget, int yTarget,
                         int nCorner) {
  // Stored before anything can fail, since the retry timer calls Show again with these values.
  m_ptAnchor = POINT{xAnchor, yAnchor};
  m_ptTarget = POINT{xTarget, yTarget};
  m_nCorner = nCorner;
  // Copied before Hide clears m_strText, into which pszText might point.
  const std::string text = pszText ? pszText : "";
  if (!GetSafeHwnd()) return;
  HDC hDC = ::GetDC(m_hWnd);
  if (!hDC) {
    m_strText = text;
    SetTimer(kRetryTimer, 50);
    if (m_nAutoHideMs > 0) SetTimer(kHideTimer, UINT(m_nAutoHideMs));
    return;
  }
  Hide();
  ApplyAlpha();
  // Must follow Hide, which empties the text.
  m_strText = text;
  Measure(hDC);
  ::ReleaseDC(m_hWnd, hDC);
  BuildShape();
  RECT rcAll;
  ::GetRgnBox(m_hWhole, &rcAll);
  // A separate region for the window, because SetWindowRgn takes it over while OnPaint goes on
  // using m_hWhole and m_hShadow.
  HRGN hWindow = ::CreateRectRgn(0, 0, 0, 0);
  ::CombineRgn(hWindow, m_hWhole, m_hShadow, RGN_OR);
  SetWindowRgn(hWindow, TRUE);  // the window owns that copy now
  // The origin is in the owner's client coordinates, but a popup is placed on the screen. Without
  // an owner it is taken as a screen position.
  POINT pt = m_shape.ptOrigin;
  if (m_pOwner) m_pOwner->ClientToScreen(&pt);
  SetWindowPos(nullptr, pt.x, pt.y, rcAll.right + m_shadow.nOffsetX,
               rcAll.bottom + m_shadow.nOffsetY, SWP_NOZORDER | SWP_NOACTIVATE);
  // Shown without activation, so the keyboard focus stays where it was.
  ShowWindow(SW_SHOWNOACTIVATE);
  if (m_nAutoHideMs > 0) SetTimer(kHideTimer, UINT(m_nAutoHideMs));
}

// Needs a fresh Measure each time: it moves m_rcText by the box's place, and a second run on the
// same rectangle would move it twice.
void CBubbleTipWnd::BuildShape() {
  FreeRegions();
  m_shape = ComputeBubbleShape(m_ptAnchor, m_nCorner, m_ptTarget, m_nBoxWidth, m_nBoxHeight,
                               m_nPointerWidth, m_nPointerOffset);
  ::OffsetRect(&m_rcText, m_shape.rcBox.left, m_shape.rcBox.top);
  m_hWhole = ::CreateRoundRectRgn(m_shape.rcBox.left, m_shape.rcBox.top, m_shape.rcBox.right + 1,
                                  m_shape.rcBox.bottom + 1, 12, 12);
  // Joined to the box as one region, so the frame follows the common outline without a line across
  // the pointer's base.
  HRGN hPointer = ::CreatePolygonRgn(m_shape.aPointer, 3, ALTERNATE);
  ::CombineRgn(m_hWhole, m_hWhole, hPointer, RGN_OR);
  ::DeleteObject(hPointer);
  // The shadow: the whole shape moved, less the shape; nothing without an offset.
  m_hShadow = ::CreateRectRgn(0, 0, 0, 0);
  if (m_shadow.IsShown()) {
    ::CombineRgn(m_hShadow, m_hWhole, nullptr, RGN_COPY);
    ::OffsetRgn(m_hShadow, m_shadow.nOffsetX, m_shadow.nOffsetY);
    ::CombineRgn(m_hShadow, m_hShadow, m_hWhole, RGN_DIFF);
  }
}

void CBubbleTipWnd::OnTimer(UINT_PTR nId) {
  if (nId == kHideTimer) {
    Hide();
  } else if (nId == kRetryTimer) {
    // Stopped before Show, which sets it anew if there is still no device context.
    KillTimer(kRetryTimer);
    const std::string text = m_strText;
    Show(text.c_str(), m_ptAnchor.x, m_ptAnchor.y, m_ptTarget.x, m_ptTarget.y, m_nCorner);
  }
}

void CBubbleTipWnd::OnPaint() {
  CPaintDC dc(this);
  HDC hDC = dc;
  // Null until the first Show has built the shape.
  if (m_hWhole) {
    HBRUSH hBox = ::CreateSolidBrush(m_crBox);
    ::FillRgn(hDC, m_hWhole, hBox);
    ::DeleteObject(hBox);
    HBRUSH hFrame = ::CreateSolidBrush(m_crFrame);
    ::FrameRgn(hDC, m_hWhole, hFrame, m_nFrameWidth, m_nFrameWidth);
    ::DeleteObject(hFrame);
  }
  if (m_hShadow) {
    HBRUSH hShadow = ::CreateSolidBrush(m_shadow.Grey());
    ::FillRgn(hDC, m_hShadow, hShadow);
    ::DeleteObject(hShadow);
  }
  ::SetBkMode(hDC, TRANSPARENT);
  ::SetTextColor(hDC, m_crText);
  const HGDIOBJ hOld = m_hTextFont ? ::SelectObject(hDC, m_hTextFont) : nullptr;
  // Line by line: the wrapped lines as measured, centred in the text rectangle.
  // (One centred line through the whole text would run past the box it was
  // measured for.)
  const int n = int(m_lines.size());
  const int nStep = m_nLineHeight + (n > 1 ? m_nLineGap : 0);
  // Three lines with a step of 16 in a rectangle from 5 to 53 start at 29 - 24 = 5, then 21 and
  // 37.
  int y = (m_rcText.top + m_rcText.bottom) / 2 - (n * nStep) / 2;
  for (const std::string& line : m_lines) {
    RECT r = {m_rcText.left, y, m_rcText.right, y + nStep};
    ::DrawTextA(hDC, line.c_str(), int(line.size()), &r, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    y += nStep;
  }
  // The bubble's font must not stay selected in the context, as SetTextFont may delete it later.
  if (hOld) ::SelectObject(hDC, hOld);
}
