/*
 * Pure calculations for the chat pane: text for the control and the list, and the rectangles of
 * banner and chat host.
 */
#include "table/chat/chat_pane_rules.h"

#include <algorithm>
#include <cstdio>

int ZQClampChatHeight(int nHeight) {
  return nHeight > ZQ_CHAT_HEIGHT_MOST ? ZQ_CHAT_HEIGHT_MOST : nHeight;
}

std::string ZQChatLineMarkup(const char* pszText, COLORREF crText, int nFontSize) {
  char szMarkup[64];
  // A COLORREF holds red in its lowest byte, so RGB(255, 128, 0) comes out as #FF#80#00.
  std::snprintf(szMarkup, sizeof szMarkup, "\r\n<s=%d,c=#%02X#%02X#%02X,b>", nFontSize,
                unsigned(crText & 0xFF), unsigned((crText >> 8) & 0xFF),
                unsigned((crText >> 16) & 0xFF));
  return std::string(szMarkup) + (pszText ? pszText : "");
}

std::string ZQChatScoreText(int nStartScore, int nTotalScore) {
  char sz[ZQ_CHAT_SCORE_TEXT];
  // Wrapping, not overflowing, for totals a server could send at the bounds.
  std::snprintf(sz, sizeof sz, "%d",
                int(static_cast<unsigned>(nStartScore) + static_cast<unsigned>(nTotalScore)));
  return sz;
}

ZQRect ZQChatAdRect(ZQDisplayMode mode) {
  constexpr int kInset = 1;
  // As wide as the mode's right pane.
  const bool bWide = mode == ZQDisplayMode::Wide;
  const int cx = bWide ? ZQ_RIGHT_PANE_WIDE : ZQ_RIGHT_PANE_NARROW;
  const int cy = bWide ? ZQ_CHAT_AD_HEIGHT_WIDE : ZQ_CHAT_AD_HEIGHT_NARROW;
  return ZQRect{kInset, kInset, cx - kInset, cy - kInset};
}

ZQRect ZQChatHostRect(int cx, int cy, const ZQRect* pAd) {
  ZQRect rc{1, 1, cx - 1, cy - 1};
  // The narrow banner ends at 119, so the host starts at 120. In a pane only 100 high the minimum
  // stops the top at 99, which leaves an empty host instead of an inverted one.
  if (pAd) rc.top = std::min(pAd->bottom + 1, rc.bottom);
  return rc;
}
