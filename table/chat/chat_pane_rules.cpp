#include "table/chat/chat_pane_rules.h"

#include <cstdio>

int ZQClampChatHeight(int nHeight) {
  return nHeight > ZQ_CHAT_HEIGHT_MOST ? ZQ_CHAT_HEIGHT_MOST : nHeight;
}

std::string ZQChatLineMarkup(const char* pszText, COLORREF crText, int nFontSize) {
  char szMarkup[64];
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
