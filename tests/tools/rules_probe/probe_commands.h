// The rules probe's command interpreter: one command line in, its answer out.
//   type L c1 c2 ...              -> "CODE c1 c2 ..." in the order GetCardType leaves them
//   hints L | last | hand         -> "N", then N lines "CODE c1 c2 ..." in the order
//                                    Search offers them
// The last play is put on the table exactly as given (its order and any roles such
// as "h7>s4"), as the document holds a play it has received; "-" is no play.
#pragma once

#include "game/rules/zendral_rules.h"

#include <string>

class CRulesProbe {
 public:
  // The answer lines, each ending in "\n"; a blank or "#" line answers nothing.
  std::string Answer(const std::string& line);

 private:
  std::string Type(const std::string& args);
  std::string Hints(const std::string& args);
  bool SetLevel(const std::string& level, std::string* pError);

  CZendralRules m_rules;
};
