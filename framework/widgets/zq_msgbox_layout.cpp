/*
 * Does a message box's text splitting and geometry as plain arithmetic, without touching a window.
 * ZQLayoutBox takes sizes already measured, places icon and text against each other, derives the
 * button row from the taller of the two, and sets the answer field, buttons and countdown from
 * there. CZQBoxCountdown keeps separate state, driven by timer ids passed to it.
 */
#include "framework/widgets/zq_msgbox_layout.h"

#include <algorithm>

namespace {

bool IsBreak(char c) { return c == '\r' || c == '\n'; }
bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Spacing of the box's pieces, in pixels.
constexpr int kMargin = 8;
constexpr int kIconGap = 16;
constexpr int kLineGap = 2;
constexpr int kTextToButtons = 16;  // plain: from the text bottom to the button row
constexpr int kSkinTextToButtons = 8;
constexpr int kButtonGap = 10;
constexpr int kRowSpare = 54;
constexpr int kFirstButtonShift = 32;
constexpr int kAnswerGap = 4;
constexpr int kSkinIconMax = 32;

}  // namespace

std::vector<std::string> ZQSplitBoxLines(const char* pszText) {
  std::vector<std::string> lines;
  std::string line;
  const char* p = pszText ? pszText : "";
  while (*p) {
    // A lone lead byte at the very end is kept as an ordinary character, so the scan cannot step
    // over the terminator.
    if (IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != 0) {
      line.append(p, 2);
      p += 2;
      continue;
    }
    if (IsBreak(*p)) {
      lines.push_back(line);
      line.clear();
      p += IsBreak(p[1]) ? 2 : 1;
      continue;
    }
    if (p[0] == '\\' && p[1] == 'n') {
      lines.push_back(line);
      line.clear();
      p += 2;
      continue;
    }
    line += *p++;
  }
  lines.push_back(line);
  return lines;
}

ZQBoxLayout ZQLayoutBox(const ZQBoxLayoutInput& in) {
  ZQBoxLayout out;
  const int W = in.nTextWidth, H = in.nTextHeight;
  const int IL = in.bSkinned ? in.nInnerLeft : 0, IT = in.bSkinned ? in.nInnerTop : 0;
  int iw = in.bIcon ? in.nIconWidth : 0, ih = in.bIcon ? in.nIconHeight : 0;
  if (in.bSkinned) {
    iw = std::min(iw, kSkinIconMax);
    ih = std::min(ih, kSkinIconMax);
  }
  const int bw = in.nButtonWidth, bh = in.nButtonHeight;
  const int n = std::max(1, std::min(3, in.nButtons));

  out.icon = {IL + kMargin, IT + kMargin, iw, ih};
  int X = kMargin + IL;
  if (in.bIcon) X = in.bSkinned ? 2 * IL + iw + kIconGap : iw + kIconGap;
  int Y = IT + kMargin;
  int textBottom = IT + H + 10;
  int rowTop = IT + H + (in.bSkinned ? kSkinTextToButtons + 10 : kTextToButtons + 10);
  // The smaller of icon and text is centred on the other. Plain look, icon 32 high, text 12: Y =
  // (32 - 14) / 2 + 8 = 17 and the button row starts at 32 + 16 = 48.
  if (in.bIcon) {
    if (H + kLineGap < ih) {
      Y = (ih - (H + kLineGap)) / 2 + IT + kMargin;
      textBottom = Y + H + kLineGap;
      rowTop = IT + ih + kIconGap;
    } else {
      out.icon.y = (H + kLineGap - ih) / 2 + IT + kMargin;
    }
  }
  // One 60-pixel button gives T = 70 + 54 = 124. If the text needs less, the button spans 32 to 92
  // and the countdown is centred in the 32 pixels left.
  const int T = (bw + kButtonGap) * n + kRowSpare;
  const int CW = std::max(X + W + kMargin, T);
  const int A = in.bAnswer ? bh + kMargin : 0;

  out.text = {X, Y, W, textBottom - Y};
  out.answer = {X, textBottom + kAnswerGap, W, bh};
  const int buttonTop = rowTop + A;
  int x = (CW - T) / 2 + kFirstButtonShift;
  for (int i = 0; i < n; ++i, x += bw + kButtonGap) out.buttons[i] = {x, buttonTop, bw, bh};
  const int lastRight = out.buttons[n - 1].x + bw;
  out.countdown = {lastRight + (CW - lastRight - in.nCountdownWidth) / 2,
                   buttonTop + (bh - in.nCountdownHeight) / 2, in.nCountdownWidth,
                   in.nCountdownHeight};
  out.nWidth = CW;
  out.nHeight = (rowTop - IT) + A + bh + kMargin;
  return out;
}

// A count of 2 yields Counted, then Expired; at 0 later ticks are ignored, so Expired is reported
// once.
CZQBoxCountdown::Tick CZQBoxCountdown::OnTimer(uintptr_t nIdEvent) {
  if (nIdEvent != kTimerId || m_nSeconds <= 0) return Tick::Ignored;
  return --m_nSeconds == 0 ? Tick::Expired : Tick::Counted;
}
