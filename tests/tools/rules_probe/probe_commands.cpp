/*
 * Turns a line of text into a rules call and the result back into text: it sets the level, parses
 * the cards, then runs recognition or the hint search on them. Both commands share one rules
 * object that lives on between lines, so each sets what it depends on before asking. Bad input
 * ends a command early with an error line as its answer.
 */
#include "tests/tools/rules_probe/probe_commands.h"

#include "game/rules/card_notation.h"

#include <cstring>
#include <sstream>
#include <vector>

namespace {

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  // A text of blanks alone must leave here, as substr with npos for its start would throw.
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

std::string Error(const std::string& what) { return "error " + what + "\n"; }

}  // namespace

std::string CRulesProbe::Answer(const std::string& raw) {
  const std::string line = Trim(raw);
  if (line.empty() || line[0] == '#') return "";
  const size_t sp = line.find_first_of(" \t");
  const std::string cmd = line.substr(0, sp);
  // Without a blank sp is npos, and sp + 1 would wrap to 0 and pass the command word as its own
  // arguments.
  const std::string args = sp == std::string::npos ? "" : line.substr(sp + 1);
  if (cmd == "type") return Type(args);
  if (cmd == "hints") return Hints(args);
  return Error("unknown command '" + cmd + "'");
}

bool CRulesProbe::SetLevel(const std::string& level, std::string* pError) {
  const int n = level == "10" ? 8 : level.size() == 1 ? ParseRankLetter(level[0]) : -1;
  if (n < 0) {
    *pError = "bad level '" + level + "'";
    return false;
  }
  m_rules.m_nLevel = n;
  return true;
}

std::string CRulesProbe::Type(const std::string& args) {
  std::istringstream in(args);
  std::string level, error;
  if (!(in >> level)) return Error("type needs a level and cards");
  if (!SetLevel(level, &error)) return Error(error);
  std::string rest;
  std::getline(in, rest);
  CardCopies copies;
  std::vector<CardRecord> cards;
  if (!ParseCards(rest, m_rules, &copies, &cards, &error)) return Error(error);
  if (cards.empty()) return Error("type needs cards");
  // Called in a statement of its own: it may reorder the cards, and FormatCards must see them
  // afterwards.
  const int nType = m_rules.GetCardType(cards.data(), int(cards.size()));
  return std::to_string(nType) + " " + FormatCards(cards.data(), int(cards.size())) + "\n";
}

std::string CRulesProbe::Hints(const std::string& args) {
  const size_t bar1 = args.find('|');
  const size_t bar2 = bar1 == std::string::npos ? bar1 : args.find('|', bar1 + 1);
  if (bar2 == std::string::npos) return Error("hints needs 'L | last cards | hand cards'");
  std::string error;
  if (!SetLevel(Trim(args.substr(0, bar1)), &error)) return Error(error);
  std::string lastText = Trim(args.substr(bar1 + 1, bar2 - bar1 - 1));
  if (lastText == "-") lastText.clear();
  CardCopies copies;
  std::vector<CardRecord> last, hand;
  if (!ParseCards(lastText, m_rules, &copies, &last, &error)) return Error(error);
  if (!ParseCards(args.substr(bar2 + 1), m_rules, &copies, &hand, &error)) return Error(error);
  // Both sizes are checked before the copies below, which write into the rules' arrays with no
  // bound of their own.
  if (last.size() > size_t(kTableCapacity)) return Error("more cards than the table holds");
  if (hand.size() > size_t(kHandCapacity)) return Error("more cards than a hand holds");

  // Side 0 made the last play; the own hand is side 3.
  if (!last.empty()) {
    std::memcpy(m_rules.m_aTableCards[0], last.data(), sizeof(CardRecord) * last.size());
  }
  // Set for an empty play too, or the count of an earlier command would stand.
  m_rules.SetPlayedCount(0, int(last.size()));
  m_rules.m_nLastSide = last.empty() ? -1 : 0;
  if (!hand.empty()) {
    std::memcpy(m_rules.m_aHands[kOwnSide], hand.data(), sizeof(CardRecord) * hand.size());
  }
  m_rules.SetHandCount(kOwnSide, int(hand.size()));
  // The cards were written straight into the arrays, so the hints are marked stale before the
  // search.
  m_rules.SetHintStale();

  const int n = m_rules.Search(kOwnSide);
  std::string out = std::to_string(n) + "\n";
  for (int i = 0; i < n; ++i) {
    const CardHint& e = m_rules.GetHint(i);
    out += std::to_string(e.nCode) + " " + FormatCards(e.aCards, e.nCardCount) + "\n";
  }
  return out;
}
