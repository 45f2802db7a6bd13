// Speed of the card rules: recognition of 1 to 27 cards, and the full hint search
// against every family of last play with 27-card hands.
//
// The hint cases come from a text file of "LEVEL | LAST | HAND" lines (the first
// argument --cases=PATH, else $ZENDRAL_HINT_CASES, else the copy in tests/data).
// Before the benchmarks run, every case is timed on its own and a summary of the
// median and the slowest case per family is printed; the slowest hand of each
// family is then also run as its own benchmark.
#include "game/rules/card_notation.h"
#include "game/rules/zendral_rules.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

struct HintCase {
  int nLevel;
  std::vector<CardRecord> last;
  std::vector<CardRecord> hand;
  int nWild;
};

struct Family {
  std::string name;
  std::vector<HintCase> cases;
};

std::vector<Family> g_families;
struct TypeSet {
  int nLevel;
  std::vector<CardRecord> cards;
};
std::vector<TypeSet> g_typeSets[28];  // by card count

std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Cases of the file, grouped by the family of their last play.
bool LoadCases(const std::string& path, std::vector<HintCase>* pAll) {
  std::ifstream in(path);
  if (!in) return false;
  CZendralRules rules;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t a = line.find('|'), b = line.find('|', a + 1);
    if (b == std::string::npos) continue;
    HintCase c;
    const std::string level = Trim(line.substr(0, a));
    c.nLevel = ParseRankLetter(level.empty() ? '?' : level[0]);
    if (c.nLevel < 0) continue;
    rules.m_nLevel = c.nLevel;
    CardCopies copies;
    std::string lastText = Trim(line.substr(a + 1, b - a - 1)), error;
    if (lastText == "-") lastText.clear();
    if (!ParseCards(lastText, rules, &copies, &c.last, &error) ||
        !ParseCards(line.substr(b + 1), rules, &copies, &c.hand, &error)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      return false;
    }
    c.nWild = rules.CountHun(c.hand.data(), int(c.hand.size()));
    pAll->push_back(std::move(c));
  }
  return true;
}

const char* FamilyName(CZendralRules& rules, std::vector<CardRecord> last) {
  const int n = int(last.size());
  switch (rules.GetCardType(last.data(), n)) {
    case CARDTYPE_SINGLE:
      return "single";
    case CARDTYPE_PAIR:
      return n == 2 ? "pair" : "three-pairs";
    case CARDTYPE_TRIPLE:
      return n == 3 ? "triple" : "two-triples";
    case CARDTYPE_STRAIGHT:
      return "straight";
    case CARDTYPE_FULLHOUSE:
      return "full-house";
    case CARDTYPE_FOUR:
      return "four";
    case CARDTYPE_FIVE:
      return "five";
    case CARDTYPE_STRAIGHTFLUSH:
      return "straight-flush";
    case CARDTYPE_SIX:
      return "six";
    case CARDTYPE_FOURJOKERS:
      return "four-jokers";
    default:
      return nullptr;
  }
}

// The families the file lacks: low plays of each (so that much beats them),
// against the file's hands that hold both wild cards.
const char* const kLowPlays[] = {
    "c3 d3 s3",       "c3 d3 s3 c4 d4", "c3 d3 c4 d4 c5 d5", "c3 d3 s3 c4 d4 s4",
    "c3 c4 c5 c6 c7", "c3 d3 s3 c3 d3", "c3 d3 s3 c3 d3 s3", "SJ SJ BJ BJ",
};

void BuildFamilies(const std::vector<HintCase>& all) {
  CZendralRules rules;
  const auto family = [](const std::string& name) -> Family& {
    for (Family& f : g_families) {
      if (f.name == name) return f;
    }
    g_families.push_back({name, {}});
    return g_families.back();
  };
  for (const HintCase& c : all) {
    if (c.last.empty()) continue;
    rules.m_nLevel = c.nLevel;
    if (const char* name = FamilyName(rules, c.last)) family(name).cases.push_back(c);
  }
  for (const char* pszLast : kLowPlays) {
    for (const HintCase& c : all) {
      if (c.nWild != 2 || !c.last.empty()) continue;  // one per deal: its lead case
      HintCase x = c;
      rules.m_nLevel = c.nLevel;
      CardCopies copies;  // the table's cards are other copies; only speed matters here
      std::string error;
      x.last.clear();
      ParseCards(pszLast, rules, &copies, &x.last, &error);
      if (const char* name = FamilyName(rules, x.last)) family(name).cases.push_back(x);
    }
  }
}

// Sets for recognition: runs of neighbouring cards of the sorted hands (pairs,
// straights, groups) and random picks.
void BuildTypeSets(const std::vector<HintCase>& all) {
  std::mt19937 rng(4242);
  for (int n = 1; n <= 27; ++n) {
    for (int k = 0; k < 512 && !all.empty(); ++k) {
      const HintCase& c = all[rng() % all.size()];
      std::vector<CardRecord> set;
      if (k % 2 == 0) {
        const size_t at = rng() % (c.hand.size() - size_t(n) + 1);
        set.assign(c.hand.begin() + long(at), c.hand.begin() + long(at) + n);
      } else {
        std::vector<CardRecord> h = c.hand;
        std::shuffle(h.begin(), h.end(), rng);
        set.assign(h.begin(), h.begin() + n);
      }
      g_typeSets[n].push_back({c.nLevel, set});
    }
  }
}

void SetUpSearch(CZendralRules& rules, const HintCase& c) {
  rules.m_nLevel = c.nLevel;
  std::memcpy(rules.m_aTableCards[0], c.last.data(), sizeof(CardRecord) * c.last.size());
  rules.SetPlayedCount(0, int(c.last.size()));
  rules.m_nLastSide = 0;
  std::memcpy(rules.m_aHands[3], c.hand.data(), sizeof(CardRecord) * c.hand.size());
  rules.SetHandCount(3, int(c.hand.size()));
}

void BM_GetCardType(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::vector<TypeSet>& sets = g_typeSets[n];
  if (sets.empty()) {
    state.SkipWithError("no sets");
    return;
  }
  CZendralRules rules;
  CardRecord work[kMaxHandCards];
  size_t i = 0;
  for (auto _ : state) {
    const TypeSet& set = sets[i++ % sets.size()];
    rules.m_nLevel = set.nLevel;
    std::memcpy(work, set.cards.data(), sizeof(CardRecord) * size_t(n));
    benchmark::DoNotOptimize(rules.GetCardType(work, n));
  }
}

void BM_Search(benchmark::State& state, const Family* pFamily, bool bTwoWildOnly) {
  std::vector<const HintCase*> cases;
  for (const HintCase& c : pFamily->cases) {
    if (!bTwoWildOnly || c.nWild == 2) cases.push_back(&c);
  }
  if (cases.empty()) {
    state.SkipWithError("no cases");
    return;
  }
  CZendralRules rules;
  size_t i = 0;
  // Setting up a case copies some 70 records, a small part of a search.
  for (auto _ : state) {
    SetUpSearch(rules, *cases[i++ % cases.size()]);
    rules.SetHintStale();
    benchmark::DoNotOptimize(rules.Search(3));
  }
}

void BM_SearchOne(benchmark::State& state, const HintCase* pCase) {
  CZendralRules rules;
  SetUpSearch(rules, *pCase);
  for (auto _ : state) {
    rules.SetHintStale();
    benchmark::DoNotOptimize(rules.Search(3));
  }
}

// Nanoseconds per call of fn, the best of a few batches.
template <class Fn>
double TimePerCall(Fn&& fn, int nCalls) {
  double best = 1e18;
  for (int b = 0; b < 3; ++b) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < nCalls; ++k) fn();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / nCalls);
  }
  return best;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void PrintSummaryAndRegisterWorst() {
  CZendralRules rules;
  std::printf("Recognition, median per call over the sets of each size:\n");
  for (int n = 1; n <= 27; ++n) {
    std::vector<double> times;
    CardRecord work[kMaxHandCards];
    for (const TypeSet& set : g_typeSets[n]) {
      rules.m_nLevel = set.nLevel;
      times.push_back(TimePerCall(
          [&] {
            std::memcpy(work, set.cards.data(), sizeof(CardRecord) * size_t(n));
            benchmark::DoNotOptimize(rules.GetCardType(work, n));
          },
          200));
    }
    std::printf("  %2d cards: %7.1f ns\n", n, Median(times));
  }
  std::printf("Hint search per call (hands with both wild cards: median; all hands: slowest):\n");
  for (const Family& f : g_families) {
    std::vector<double> twoWild;
    double worst = 0;
    const HintCase* pWorst = nullptr;
    for (const HintCase& c : f.cases) {
      SetUpSearch(rules, c);
      const double t = TimePerCall(
          [&] {
            rules.SetHintStale();
            benchmark::DoNotOptimize(rules.Search(3));
          },
          20);
      if (c.nWild == 2) twoWild.push_back(t);
      if (t > worst) {
        worst = t;
        pWorst = &c;
      }
    }
    std::printf("  %-15s %5zu cases  median %7.2f us  slowest %7.2f us\n", f.name.c_str(),
                f.cases.size(), Median(twoWild) / 1000, worst / 1000);
    if (pWorst) {
      benchmark::RegisterBenchmark(("BM_SearchSlowest/" + f.name).c_str(), BM_SearchOne, pWorst);
    }
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = ZENDRAL_HINT_CASES_DEFAULT;
  if (const char* env = std::getenv("ZENDRAL_HINT_CASES")) path = env;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (std::strncmp(argv[i], "--cases=", 8) == 0) {
      path = argv[i] + 8;
    } else {
      args.push_back(argv[i]);
    }
  }
  int nArgs = int(args.size());
  benchmark::Initialize(&nArgs, args.data());
  if (benchmark::ReportUnrecognizedArguments(nArgs, args.data())) return 1;

  std::vector<HintCase> all;
  if (!LoadCases(path, &all) || all.empty()) {
    std::fprintf(stderr, "no hint cases in %s (use --cases=PATH)\n", path.c_str());
    return 1;
  }
  BuildFamilies(all);
  BuildTypeSets(all);

  benchmark::RegisterBenchmark("BM_GetCardType", BM_GetCardType)->DenseRange(1, 27);
  for (const Family& f : g_families) {
    benchmark::RegisterBenchmark(("BM_Search/" + f.name).c_str(), BM_Search, &f, true);
  }
  PrintSummaryAndRegisterWorst();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
