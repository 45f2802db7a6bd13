/*
 * Times nested stretches of work and books each one's own time under its kind. Live scopes form a
 * stack through pCurrent and m_pOuter, so they must end in reverse order of their start, as local
 * objects do. Only the first thread to time a stretch is counted.
 */
#include "framework/services/zq_cost_meter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kWriteEvery = 500;
constexpr const char* kNames[] = {"socket", "inflate", "document", "log", "repaint"};
static_assert(sizeof kNames / sizeof kNames[0] == int(ZQCost::kCount), "one name per kind");

struct Totals {
  bool bOn = false;
  std::string path;
  int64_t aNs[int(ZQCost::kCount)] = {};
  int64_t aCount[int(ZQCost::kCount)] = {};
  int64_t nMessages = 0;
  CZQCostScope* pCurrent = nullptr;
};

// The first thread that times a stretch is the one counted.
std::atomic<bool> g_bClaimed{false};
thread_local int t_nOwner = -1;  // -1 not asked yet, 0 another thread, 1 the counted one

bool OnCountedThread() {
  // The exchange lets exactly one thread see false; each thread remembers its answer.
  if (t_nOwner < 0) t_nOwner = g_bClaimed.exchange(true) ? 0 : 1;
  return t_nOwner == 1;
}

Totals& TheTotals() {
  // Made on first use, so the initializer of g_bZQCostsOn can rely on it.
  static Totals t = [] {
    Totals init;
    const char* psz = std::getenv("ZENDRAL_COST_FILE");
    init.bOn = psz && *psz;
    if (init.bOn) init.path = psz;
    return init;
  }();
  return t;
}

void WriteTotals(const Totals& t) {
  std::FILE* f = std::fopen(t.path.c_str(), "w");
  if (!f) return;
  std::fprintf(f, "messages %lld\n", static_cast<long long>(t.nMessages));
  for (int i = 0; i < int(ZQCost::kCount); ++i)
    std::fprintf(f, "%s %lld %lld\n", kNames[i], static_cast<long long>(t.aNs[i]),
                 static_cast<long long>(t.aCount[i]));
  std::fclose(f);
}

}  // namespace

bool g_bZQCostsOn = TheTotals().bOn;

// The user-interface thread receives, paints and in practice logs.
void CZQCostScope::Begin() {
  Totals& t = TheTotals();
  if (!OnCountedThread()) {
    // Also keeps the destructor from calling End for a scope that never joined the stack.
    m_bOn = false;
    return;
  }
  m_pOuter = t.pCurrent;
  t.pCurrent = this;
  m_start = Clock::now();
}

void CZQCostScope::End() {
  const int64_t ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - m_start).count();
  Totals& t = TheTotals();
  t.aNs[int(m_kind)] += ns - m_nInnerNs;
  ++t.aCount[int(m_kind)];
  // The outer scope gets the full time, inner stretches included. If it lasts 10 ms around a 4 ms
  // stretch, it books 6 and the inner one 4.
  if (m_pOuter) m_pOuter->m_nInnerNs += ns;
  t.pCurrent = m_pOuter;
}

void ZQCostCountMessage() {
  Totals& t = TheTotals();
  // Each write replaces the file with the running totals, at 500, 1000 and so on.
  if (++t.nMessages % kWriteEvery == 0) WriteTotals(t);
}
