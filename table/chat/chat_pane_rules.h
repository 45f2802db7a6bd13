// The chat pane's rules that need no window: the stored chat height, the
// markup of an added chat line and the score written back into the list.
#pragma once

#include "afx/types.h"

#include <string>

// The control's chat height is kept at most this.
constexpr int ZQ_CHAT_HEIGHT_MOST = 150;
// Without a stored value the control chooses its own height.
constexpr int ZQ_CHAT_HEIGHT_DEFAULT = -1;
// The start-score command the control sends when its user list changed.
constexpr int ZQ_CHAT_CMD_READ_START_SCORES = -100;
// The list's score column and the size of the text read from or written to it.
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
