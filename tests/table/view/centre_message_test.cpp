// The centre message on a view of its own whose timers run on the test's clock:
// each message stays three seconds from its own arrival.
#include "tests/table/view/game_view_fixture.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// The client as the view shows it, top row first.
struct ClientPixels {
  int cx = 0, cy = 0;
  std::vector<uint32_t> px;  // 0x00RRGGBB
  uint32_t At(int x, int y) const { return px[size_t(y) * size_t(cx) + size_t(x)]; }
};
ClientPixels Composed(CGameView& view) {
  ClientPixels c;
  HBITMAP hbm = view.ComposeClient();
  DIBSECTION ds = {};
  if (!hbm || !::GetObjectA(hbm, sizeof ds, &ds)) return c;
  c.cx = ds.dsBm.bmWidth;
  c.cy = ds.dsBm.bmHeight;
  const uint32_t* p = static_cast<const uint32_t*>(ds.dsBm.bmBits);
  c.px.reserve(size_t(c.cx) * size_t(c.cy));
  for (size_t i = 0, n = size_t(c.cx) * size_t(c.cy); i < n; ++i) c.px.push_back(p[i] & 0xFFFFFFu);
  ::DeleteObject(hbm);
  return c;
}

// Where a message's white text lies: the pixels that it turned bright.
struct Ink {
  int left = INT32_MAX, right = INT32_MIN, top = INT32_MAX;
  int nLines = 0;  // runs of rows with ink
};
Ink InkBetween(const ClientPixels& without, const ClientPixels& with) {
  constexpr uint32_t kBright = 0xC0;
  Ink ink;
  bool bInLine = false;
  for (int y = 0; y < with.cy; ++y) {
    bool bRow = false;
    for (int x = 0; x < with.cx; ++x) {
      const uint32_t c = with.At(x, y);
      if (c == without.At(x, y) || (c >> 16 & 0xFF) < kBright || (c >> 8 & 0xFF) < kBright ||
          (c & 0xFF) < kBright)
        continue;
      bRow = true;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x + 1);
      ink.top = std::min(ink.top, y);
    }
    if (bRow && !bInLine) ++ink.nLines;
    bInLine = bRow;
  }
  return ink;
}

TEST_F(TableViewWindow, CentreMessage_WrapsInsideTheBoxWidthCentredFromTwentyBelowItsTop) {
  const struct {
    const char* pszText;
    int nLines;
  } cases[] = {
      {"您的牌型选择错误，请重新选择", 1},
      // On one line wider than the box.
      {"您在本局游戏中的托管次数已经超过了3次，不能再解除托管!", 2},
  };
  const ZQRect box = view().Layout().CentreMessageRect();
  const ClientPixels without = Composed(view());
  ASSERT_FALSE(without.px.empty());
  for (const auto& c : cases) {
    view().m_strGameMsg = c.pszText;
    const Ink ink = InkBetween(without, Composed(view()));
    view().m_strGameMsg.Empty();
    EXPECT_EQ(c.nLines, ink.nLines) << c.pszText;
    EXPECT_GE(ink.left, box.left) << c.pszText;
    EXPECT_LE(ink.right, box.right) << c.pszText;
    EXPECT_GE(ink.top, box.top + 20) << c.pszText;
    EXPECT_LE(ink.top, box.top + 26) << c.pszText;
    // Centred: as much room on either side, but for a pixel or two of rounding.
    EXPECT_LE(std::abs((ink.left - box.left) - (box.right - ink.right)), 3) << c.pszText;
  }
}

TEST_F(TableViewWindow, CentreMessageEmpty_TheBoxShowsTheTableAsTheBackBufferHoldsIt) {
  view().m_strGameMsg.Empty();
  const ClientPixels shown = Composed(view());
  ASSERT_FALSE(shown.px.empty());
  const ZQRect box = view().Layout().CentreMessageRect();
  HDC hBack = view().GetBackDC();
  int nDiffer = 0;
  for (int y = box.top; y < box.bottom; y += 3)
    for (int x = box.left; x < box.right; x += 3) {
      const COLORREF cr = ::GetPixel(hBack, x, y);
      const uint32_t back =
          uint32_t(GetRValue(cr)) << 16 | uint32_t(GetGValue(cr)) << 8 | GetBValue(cr);
      nDiffer += shown.At(x, y) != back;
    }
  EXPECT_EQ(0, nDiffer);
}

}  // namespace
