// Where the time of incoming messages goes, for the benchmarks only: one service
// of the whole program, which times the socket, the inflate step, the document's
// handlers, the log and the view's repaints. Off unless the environment
// variable ZENDRAL_COST_FILE names a file: then each stretch of work is timed by
// its kind (a stretch inside another counts in its own kind only), and the
// totals are written to that file after every 500 delivered messages. Off, a
// stretch costs one test of a flag.
#pragma once

#include <chrono>
#include <cstdint>

enum class ZQCost : int { kSocket, kInflate, kDocument, kLog, kRepaint, kCount };

// Read from the environment once, while the program's statics are made.
extern bool g_bZQCostsOn;

class CZQCostScope {
 public:
  explicit CZQCostScope(ZQCost kind) : m_kind(kind), m_bOn(g_bZQCostsOn) {
    if (m_bOn) Begin();
  }
  ~CZQCostScope() {
    if (m_bOn) End();
  }
  CZQCostScope(const CZQCostScope&) = delete;
  CZQCostScope& operator=(const CZQCostScope&) = delete;

 private:
  using Clock = std::chrono::steady_clock;
  void Begin();
  void End();
  ZQCost m_kind;
  bool m_bOn;
  Clock::time_point m_start;
  int64_t m_nInnerNs = 0;
  CZQCostScope* m_pOuter = nullptr;
};

void ZQCostCountMessage();
// Counts one message handed to its handler; writes the totals when due.
inline void ZQCostMessageDelivered() {
  if (g_bZQCostsOn) ZQCostCountMessage();
}
