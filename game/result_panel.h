// What the result panel of a game shows, from the four places of the game by
// side (own side 3, partner 1): which team won, the rows of both teams, the
// badge of levels gained and the own part in the next game's tribute. The
// document computes it when the result arrives; the view only paints it.
// Portable.
#pragma once

// The own player's part in the next game's tribute.
enum ZQTributeRole : int {
  kTributeNone = -1,
  kTributeGives = 0,
  kTributeReceives = 1,
  kTributeReturnDone = -2,  // the return-tribute results have arrived
};

struct ZQResultRow {
  int nSide = -1;
  int nPlace = 0;
};

struct ZQResultPanel {
  bool bOwnWon = false;
  int nLevelUp = -1;  // the own team's gain: 3, 2, 1, else -1
  ZQResultRow aWinners[2];
  ZQResultRow aLosers[2];
  int nBadge = 0;  // 3, 2, 1 levels for the winners; 0 none
  int nTributeRole = kTributeNone;
};

// The levels the own team gains from its two places: 3 for 1 and 2, 2 for 1
// and 3, 1 for 1 and 4 (either order), else -1.
int ZQLevelUp(int nOwnPlace, int nPartnerPlace);

// anPlace by side, 1..4 each; nLevelUp the own team's gain as the document
// gives it (ZQLevelUp of the own places when not given).
ZQResultPanel ComputeResultPanel(const int anPlace[4], int nLevelUp);
ZQResultPanel ComputeResultPanel(const int anPlace[4]);

// The panel's score lines, wide enough for any score the server sends: what the
// winners gain (what the own team won, or lost when the others won), what the
// losers' line shows and the extra reward line (0: none).
struct ZQResultScores {
  long long nWinners = 0;
  long long nLosers = 0;
  long long nExtra = 0;
};
// anScore by side. A player on trust (the own at side 3, side 2 of the others)
// counts by the partner's score. The decoration score counts only in a won game.
ZQResultScores ComputeResultScores(bool bOwnWon, const int anScore[4], bool bOwnOnTrust,
                                   bool bSide2OnTrust, int nPassReward, int nDecScore);
