// The centre message on a view of its own whose timers run on the test's clock:
// each message stays three seconds from its own arrival.
#include "tests/table/view/game_view_fixture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using TableViewWindow = GameViewFixture;

// The view's timers on a clock the test moves: a timer ticks, as WM_TIMER to
// the window, when the clock passes its time, and again each period after
// until stopped, as Windows' timers do.
class CTestClockView : public CGameView {
 public:
  using CGameView::CGameView;

  void StartTimer(UINT nId, UINT nMilliseconds) override {
    m_timers[nId] = Timer{m_nNow + nMilliseconds, nMilliseconds};
  }
  void StopTimer(UINT nId) override { m_timers.erase(nId); }

  // The clock to nNow (milliseconds since the view was made), the due ticks in
  // their order on the way.
  void RunUntil(uint64_t nNow) {
    for (;;) {
      auto next = m_timers.end();
      for (auto it = m_timers.begin(); it != m_timers.end(); ++it)
        if (it->second.nDue <= nNow &&
            (next == m_timers.end() || it->second.nDue < next->second.nDue))
          next = it;
      if (next == m_timers.end()) break;
      const UINT nId = next->first;
      m_nNow = next->second.nDue;
      next->second.nDue += next->second.nPeriod;
      ::SendMessageA(GetSafeHwnd(), WM_TIMER, nId, 0);
    }
    m_nNow = nNow;
  }

 private:
  struct Timer {
    uint64_t nDue;
    UINT nPeriod;
  };
  std::map<UINT, Timer> m_timers;
  uint64_t m_nNow = 0;
};

// The pixels of the centre message's box as the view shows it.
std::vector<uint32_t> BoxPixels(CTestClockView& view) {
  const ZQRect box = view.Layout().CentreMessageRect();
  HBITMAP hbm = view.ComposeClient();
  HDC hDC = ::CreateCompatibleDC(nullptr);
  const HGDIOBJ hOld = ::SelectObject(hDC, hbm);
  std::vector<uint32_t> px;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) px.push_back(::GetPixel(hDC, x, y));
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  ::DeleteObject(hbm);
  return px;
}

TEST_F(TableViewWindow, CentreMessage_ASecondWithinThreeSeconds_StaysThreeSecondsFromItsOwn) {
  constexpr const char* kFirst = "您的牌型选择错误，请重新选择";
  constexpr const char* kSecond = "理牌最多不能超出10张请重新选择";
  struct Step {
    uint64_t nAt;       // milliseconds after the first message
    const char* pszIn;  // the message that comes then; nullptr: none
    const char* pszShown;
  } steps[] = {
      {0, kFirst, kFirst},      {2000, nullptr, kFirst},  {2000, kSecond, kSecond},
      {2999, nullptr, kSecond}, {3000, nullptr, kSecond},  // the first one's three seconds are over
      {4999, nullptr, kSecond}, {5000, nullptr, ""},      {9000, nullptr, ""},
  };
  CTestClockView view(&doc());
  const RECT rc = {0, 0, kClientWidth, kClientHeight};
  ASSERT_TRUE(view.Create(nullptr, rc, std::string(), ZQGetProgramFolder()));
  view.m_clock.SetTickDriver(CZQClockStatic::TickDriver::kManual);
  std::map<std::string, std::vector<uint32_t>> shown;  // the box, by message
  shown[""] = BoxPixels(view);
  for (const Step& step : steps) {
    view.RunUntil(step.nAt);
    if (step.pszIn) {
      view.SendGameMessage(step.pszIn);
      shown[step.pszIn] = BoxPixels(view);
      EXPECT_NE(shown[""], shown[step.pszIn]) << step.pszIn;
    }
    EXPECT_STREQ(step.pszShown, static_cast<const char*>(view.m_strGameMsg)) << step.nAt;
    EXPECT_TRUE(shown[step.pszShown] == BoxPixels(view)) << step.nAt;
  }
  EXPECT_NE(shown[kFirst], shown[kSecond]);
}

}  // namespace
