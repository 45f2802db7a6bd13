// The chat pane's rules that need no window: the stored chat height, the
// markup of an added chat line and the score written back into the list.
#pragma once

#include "afx/types.h"
#include "table/frame/frame_metrics.h"
#include "table/layout/table_geometry.h"

#include <string>

// The control's chat height is kept at most this.
constexpr int ZQ_CHAT_HEIGHT_MOST = 150;
// Without a stored value the control chooses its own height.
constexpr int ZQ_CHAT_HEIGHT_DEFAULT = -1;
// The start-score command the control sends when its user list changed.
constexpr int ZQ_CHAT_CMD_READ_START_SCORES = -100;
// The list's nickname and score columns, and the size of the score text read
// from or written to it.
constexpr int ZQ_CHAT_NICKNAME_SUBITEM = 1;
constexpr int ZQ_CHAT_SCORE_SUBITEM = 2;
constexpr int ZQ_CHAT_SCORE_TEXT = 20;

// A stored or reported chat height as the pane keeps it: above the most is
// cut; anything else (a negative one too) stays.
int ZQClampChatHeight(int nHeight);

// The line the chat gets for an added text: a line break, then the size, the
// colour's red, green and blue bytes and bold, then the text.
std::string ZQChatLineMarkup(const char* pszText, COLORREF crText, int nFontSize);

// The start scores of the four players, each read once from the list.
struct ZQStartScores {
  BOOL abRead[4] = {};
  int anScore[4] = {};
};

// The score column's text after a game: the start score and the total.
std::string ZQChatScoreText(int nStartScore, int nTotalScore);

// The advertisement area: the pane's top-left corner inset by one pixel, the
// display mode's size (1: 160 x 120, 2: 240 x 250) less the inset.
constexpr int ZQ_CHAT_AD_HEIGHT_NARROW = 120;
constexpr int ZQ_CHAT_AD_HEIGHT_WIDE = 250;
ZQRect ZQChatAdRect(ZQDisplayMode mode);
// The chat host: the client shrunk by one pixel; below the advertisement area
// (one pixel apart) while an advertisement control shows there.
ZQRect ZQChatHostRect(int cx, int cy, const ZQRect* pAd);
