/*
 * Converts card text to decoded records and back, using the same two letter tables in both
 * directions. Reading checks each token's face, takes the next unused copy from the caller's
 * counters, has the rules decode the resulting server value, then applies any role. The counters
 * and the output list are only added to, so cards accepted before a failure stay in both.
 */
#include "game/rules/card_notation.h"

#include "game/rules/zendral_rules.h"

#include <sstream>

namespace {

const char kRanks[] = "23456789TJQKA";
const char kSuits[] = "cdhs";

int ParseSuitLetter(char c) {
  for (int i = 0; i < 4; ++i) {
    if (kSuits[i] == c) return i;
  }
  return -1;
}

// One face: "h7", "SJ", "BJ" → suit and rank (jokers: both 52 or 53).
bool ParseFace(const std::string& s, int* pnColor, int* pnWhat) {
  if (s == "SJ" || s == "BJ") {
    *pnColor = *pnWhat = s[0] == 'S' ? kSmallJoker : kBigJoker;
    return true;
  }
  if (s.size() != 2) return false;
  *pnColor = ParseSuitLetter(s[0]);
  *pnWhat = ParseRankLetter(s[1]);
  return *pnColor >= 0 && *pnWhat >= 0;
}

}  // namespace

int ParseRankLetter(char c) {
  for (int i = 0; i < 13; ++i) {
    if (kRanks[i] == c) return i;
  }
  return -1;
}

std::string FormatFace(int nColor, int nWhat) {
  if (nWhat == kSmallJoker) return "SJ";
  if (nWhat == kBigJoker) return "BJ";
  std::string s;
  // SearchSameEx sets a role's rank but no suit, so a suit of 255 can arrive here and print as
  // "?9".
  s += nColor >= 0 && nColor < 4 ? kSuits[nColor] : '?';
  s += nWhat >= 0 && nWhat < 13 ? kRanks[nWhat] : '?';
  return s;
}

std::string FormatCard(const CardRecord& c) {
  std::string s = FormatFace(c.byColor, c.byWhat);
  if (c.bHun) s += ">" + FormatFace(c.nReplacedColor, c.nReplacedWhat);
  return s;
}

std::string FormatCards(const CardRecord* p, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) {
    if (i) s += ' ';
    s += FormatCard(p[i]);
  }
  return s;
}

bool ParseCards(const std::string& text, const CZendralRules& rules, CardCopies* pCopies,
                std::vector<CardRecord>* pOut, std::string* pError) {
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    // Without an arrow this is npos, and substr then yields the whole token.
    const size_t arrow = tok.find('>');
    int nColor, nWhat;
    if (!ParseFace(tok.substr(0, arrow), &nColor, &nWhat)) {
      *pError = "bad card '" + tok + "'";
      return false;
    }
    // A joker's rank is already its face number; "h7" gives 2 * 13 + 5 = 31.
    const int nFace = nWhat >= kSmallJoker ? nWhat : nColor * 13 + nWhat;
    int& nUsed = pCopies->anUsed[nFace];
    if (nUsed >= 2) {
      *pError = "third copy of '" + tok.substr(0, arrow) + "'";
      return false;
    }
    CardRecord c;
    // The first h7 decodes from 31, the second from 31 + 54 = 85.
    rules.DecodeCard(&c, nFace + 54 * nUsed++);
    if (arrow != std::string::npos) {
      int nRoleColor, nRoleWhat;
      if (!ParseFace(tok.substr(arrow + 1), &nRoleColor, &nRoleWhat)) {
        *pError = "bad role in '" + tok + "'";
        return false;
      }
      if (!rules.IsHun(&c)) {
        *pError = "'" + tok + "': only the wild card stands for another card";
        return false;
      }
      c.bHun = 1;
      // A joker role has no suit, so the wild card's own is kept.
      c.nReplacedColor = uint8_t(nRoleWhat >= kSmallJoker ? c.byColor : nRoleColor);
      c.nReplacedWhat = uint8_t(nRoleWhat);
    }
    pOut->push_back(c);
  }
  return true;
}
