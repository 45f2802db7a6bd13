// The countdown clock on a real host window. Most cases drive the ticks
// themselves (no worker), so they count ticks, not time; a few run the real
// worker and the fallback timer and only check what arrives and in which order.
#include "framework/widgets/zq_clock_static.h"

#include "framework/services/zq_sound_manager.h"
#include "tests/art/png_writer.h"
#include "tests/support/recording_sound.h"
#include "tests/support/widget_host.h"
#include "tests/widgets/widgets_test_ids.h"

#include "afx/module.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Checks the countdown clock through the time left, the sounds it asks for and the commands its
// host window gets. SetUp routes the recorded sound lines into asked, MakeClock builds a clock
// child on the host shared by the suite, and a test then calls Start and feeds it ticks.
// Hand-driven tests run without waiting, while the worker and timer tests have to pump messages
// through PumpUntil until the result arrives. Others cover the cell layout, the painted pixels and
// which window a tick marks for repainting.
constexpr UINT kClockId = 1057;
constexpr UINT kWarnSound = 173;
constexpr UINT kEndSound = 177;

// The sound a line asks for, with the time left when it asked.
struct Asked {
  UINT nId;
  int nRemainingMs;
  bool operator==(const Asked& o) const { return nId == o.nId && nRemainingMs == o.nRemainingMs; }
};
// GoogleTest finds this by argument type and uses it in failure messages, so a mismatch reads like
// 173@10000 rather than raw bytes.
void PrintTo(const Asked& a, std::ostream* os) { *os << a.nId << "@" << a.nRemainingMs; }

void Pump() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
}

// Pumps until fnDone; false when 20 s pass first (a hang, not a speed check).
template <class Done>
bool PumpUntil(Done fnDone) {
  // The unsigned subtraction from this start stays right when the tick count wraps: a start of
  // 0xFFFFFFF0 and a reading of 0x10 give 32 ms.
  const DWORD dwStart = ::GetTickCount();
  while (!fnDone()) {
    if (::GetTickCount() - dwStart > 20000) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    Pump();
  }
  return true;
}

class ClockTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    AfxSetResourceHandle(::GetModuleHandleA(nullptr));
    s_pHost = new CWidgetHost();
    ASSERT_TRUE(s_pHost->Create(40, 40, 320, 120));
  }
  static void TearDownTestSuite() {
    delete s_pHost;
    s_pHost = nullptr;
  }

  void SetUp() override {
    // The host outlives single tests, so commands left by the previous one are dropped here, and
    // its handler too, because that handler may hold references to locals that no longer exist.
    s_pHost->m_commands.clear();
    s_pHost->m_fnOnCommand = nullptr;
    // Keeps just the lines that name a sound resource and notes the clock's time at the moment of
    // the request; -1 marks a request made with no clock.
    sounds.m_fnOnLine = [this](const std::string& line) {
      unsigned id = 0;
      if (std::sscanf(line.c_str(), "PlaySound resource %u", &id) == 1)
        asked.push_back({id, clock ? clock->GetRemainingMs() : -1});
    };
  }
  void TearDown() override {
    // The clock goes first, then the queue is emptied, so messages it left behind don't run during
    // the next test.
    clock.reset();
    Pump();
  }

  // A clock child of the host, ticked by hand unless told otherwise.
  CZQClockStatic& MakeClock(int nWarnInterval, int nChars = 2, UINT nStrip = IDB_TEST_STRIP11,
                            int nFrames = 11,
                            CZQClockStatic::TickDriver driver = CZQClockStatic::TickDriver::kManual,
                            const int* pPause = nullptr) {
    clock = std::make_unique<CZQClockStatic>();
    clock->SetSoundManager(&manager);
    clock->SetTickDriver(driver);
    RECT rc = {10, 10, 11, 11};
    EXPECT_TRUE(clock->Create("", WS_CHILD, rc, s_pHost, kClockId));
    EXPECT_TRUE(clock->Setup(s_pHost, kClockId, nStrip, pPause, kWarnSound, kEndSound,
                             nWarnInterval, FALSE, nChars, 0, nFrames, FALSE));
    return *clock;
  }
  // A tick takes 250 ms off the count, so four make a second and Start(3) reaches zero on the
  // twelfth.
  static void Ticks(CZQClockStatic& c, int n) {
    for (int i = 0; i < n; ++i) c.Tick();
  }

  static CWidgetHost* s_pHost;
  CRecordingSoundBackend sounds{nullptr};
  CZQSoundManager manager{&sounds};
  std::unique_ptr<CZQClockStatic> clock;
  std::vector<Asked> asked;
};
CWidgetHost* ClockTest::s_pHost = nullptr;

TEST_F(ClockTest, StartThree_SendsOneCommandWithItsWindowAndAsksOnceForTheEndSound) {
  CZQClockStatic& c = MakeClock(20);
  c.Start(3);
  Ticks(c, 20);  // 5 s of ticks: the last eight find the clock at zero
  ASSERT_EQ(1u, s_pHost->m_commands.size());
  // The command has the form of a control notification: the id in the low word, code 0 in the high
  // word and the clock's window in lParam.
  EXPECT_EQ(MAKEWPARAM(kClockId, 0), s_pHost->m_commands[0].wParam);
  EXPECT_EQ(reinterpret_cast<LPARAM>(c.GetSafeHwnd()), s_pHost->m_commands[0].lParam);
  const std::vector<Asked> expected = {{kEndSound, 0}};
  EXPECT_EQ(expected, asked);
}

TEST_F(ClockTest, EndSound_IsAskedBeforeTheCommandIsSent) {
  CZQClockStatic& c = MakeClock(0);
  // Starts at a value the handler can't store here, so a command that never comes fails the check
  // as well.
  size_t nAskedAtCommand = 99;
  s_pHost->m_fnOnCommand = [&](const CWidgetHost::Command&) { nAskedAtCommand = asked.size(); };
  c.Start(1);
  Ticks(c, 4);
  EXPECT_EQ(1u, nAskedAtCommand);
}

// The interval is measured from Start, not against the time left: after 20 s there are 10000 ms to
// go, and the next warning would fall at 40 s, past the end.
TEST_F(ClockTest, ThirtySecondsWithTwentySecondInterval_WarnsOnceAtTenLeft) {
  CZQClockStatic& c = MakeClock(20);
  c.Start(30);
  Ticks(c, 30 * 4);
  const std::vector<Asked> expected = {{kWarnSound, 10000}, {kEndSound, 0}};
  EXPECT_EQ(expected, asked);
  EXPECT_EQ(1u, s_pHost->m_commands.size());
}

struct IntervalCase {
  int nInterval;
  std::vector<Asked> expected;  // over a 3-second count
};

// Interval 1 warns after one and two seconds, with 2000 and 1000 ms left; the third second is
// zero, where the end sound takes the warning's place. Interval 2 fits once. Zero, negative values
// and intervals longer than the count must give no warning, and their conversion to milliseconds
// must not overflow into a short interval.
TEST_F(ClockTest, WarningInterval_BoundedWhateverTheSettingSays) {
  // 2147483 s is 2147483000 ms, the last whole second that fits in a 32-bit int.
  const int kLargest = INT_MAX / 1000;
  const std::vector<Asked> kEndOnly = {{kEndSound, 0}};
  const IntervalCase cases[] = {
      {1, {{kWarnSound, 2000}, {kWarnSound, 1000}, {kEndSound, 0}}},
      {2, {{kWarnSound, 1000}, {kEndSound, 0}}},
      {0, kEndOnly},
      {-1, kEndOnly},
      {-3, kEndOnly},
      {INT_MIN, kEndOnly},
      {kLargest, kEndOnly},
      {kLargest + 1, kEndOnly},
      {536870913, kEndOnly},  // its milliseconds wrap to exactly one second in 32 bits
      {INT_MAX, kEndOnly},
  };
  for (const IntervalCase& ic : cases) {
    CZQClockStatic& c = MakeClock(ic.nInterval);
    asked.clear();
    c.Start(3);
    Ticks(c, 16);
    EXPECT_EQ(ic.expected, asked) << "interval " << ic.nInterval;
  }
}

TEST_F(ClockTest, StopBeforeZero_SendsNothingAndHides) {
  CZQClockStatic& c = MakeClock(20);
  c.Start(2);
  EXPECT_TRUE(c.IsWindowVisible());
  Ticks(c, 4);
  c.Stop();
  Ticks(c, 20);
  EXPECT_TRUE(s_pHost->m_commands.empty());
  EXPECT_FALSE(c.IsWindowVisible());
  EXPECT_EQ(1000, c.GetRemainingMs());  // the time stays as it was
}

// The first run stops with 1500 ms left. The second Start replaces that time with 1000 ms, so zero
// comes on its fourth tick and the other six ticks must send nothing.
TEST_F(ClockTest, StopThenStartAgain_SendsTheCommandAtTheNewZero) {
  CZQClockStatic& c = MakeClock(0);
  c.Start(2);
  Ticks(c, 2);
  c.Stop();
  c.Start(1);
  Ticks(c, 10);
  EXPECT_EQ(1u, s_pHost->m_commands.size());
}

TEST_F(ClockTest, PauseFlag_FreezesTheTimeAndClearingItResumes) {
  // The clock is given the address of this flag and reads it as it ticks, which is why clearing it
  // after Start takes effect.
  int nPause = 1;
  CZQClockStatic& c =
      MakeClock(0, 2, IDB_TEST_STRIP11, 11, CZQClockStatic::TickDriver::kManual, &nPause);
  c.Start(1);
  Ticks(c, 10);
  EXPECT_EQ(1000, c.GetRemainingMs());
  nPause = 0;
  Ticks(c, 4);
  EXPECT_EQ(0, c.GetRemainingMs());
  EXPECT_EQ(1u, s_pHost->m_commands.size());
}

// Whole seconds are rounded down, so with 750 ms left GetSeconds already gives 0; the command
// waits for the milliseconds to run out.
TEST_F(ClockTest, LastSecond_GetSecondsIsZeroBeforeTheCommand) {
  CZQClockStatic& c = MakeClock(0);
  c.Start(1);
  Ticks(c, 1);
  EXPECT_EQ(0, c.GetSeconds());
  EXPECT_TRUE(s_pHost->m_commands.empty());
}

// With sounds on, this setup would ask for warnings at 2000 and 1000 ms and for the end sound;
// turning them off must not affect the command.
TEST_F(ClockTest, SoundsOff_NoSoundButTheCommandIsSent) {
  CZQClockStatic& c = MakeClock(1);
  c.SetSoundsOn(FALSE);
  c.Start(3);
  Ticks(c, 12);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(1u, s_pHost->m_commands.size());
}

TEST_F(ClockTest, CountTooLargeForMilliseconds_CountsDownFromTheLargestTime) {
  CZQClockStatic& c = MakeClock(0);
  const int kLargest = INT_MAX / 1000;
  const struct {
    int nSeconds, nExpected;
  } cases[] = {
      {kLargest, kLargest}, {kLargest + 1, kLargest}, {3000000, kLargest}, {INT_MAX, kLargest}};
  for (const auto& k : cases) {
    // Starting again without Stop replaces the running count. 3000000 s would need 3000000000 ms,
    // more than an int holds, so the count begins at 2147483 s instead.
    c.Start(k.nSeconds);
    EXPECT_EQ(k.nExpected, c.GetSeconds()) << k.nSeconds;
    Ticks(c, 4);
    EXPECT_EQ(k.nExpected - 1, c.GetSeconds()) << k.nSeconds;
  }
  EXPECT_TRUE(s_pHost->m_commands.empty());
  c.Stop();
}

TEST_F(ClockTest, NotStarted_TicksDoNothing) {
  CZQClockStatic& c = MakeClock(1);
  Ticks(c, 8);
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(s_pHost->m_commands.empty());
}

TEST_F(ClockTest, Setup_SizesTheWindowToTheCellsKeepingItsCorner) {
  CZQClockStatic& c = MakeClock(0, 5);
  RECT rc;
  c.GetWindowRect(&rc);
  s_pHost->ScreenToClient(&rc);
  EXPECT_EQ(10, rc.left);
  EXPECT_EQ(10, rc.top);
  EXPECT_EQ(5 * c.GetCellWidth(), rc.right - rc.left);
  EXPECT_EQ(c.GetCellHeight(), rc.bottom - rc.top);
}

TEST_F(ClockTest, Setup_MissingStripOrItem_FailsWithoutAWorker) {
  CZQClockStatic bad;
  RECT rc = {0, 0, 10, 10};
  ASSERT_TRUE(bad.Create("", WS_CHILD, rc, s_pHost, 4321));
  EXPECT_FALSE(bad.Setup(s_pHost, 4321, 7777, nullptr, 0, 0, 0, FALSE, 2, 0, 11, FALSE));
  EXPECT_FALSE(bad.HasWorker());
  CZQClockStatic missing;
  EXPECT_FALSE(
      missing.SetupDefault(s_pHost, 4999, IDB_TEST_STRIP11, nullptr, 0, 0, 0, FALSE, 2, 0, 11));
  EXPECT_FALSE(missing.HasWorker());
}

// ---- cells and pixels ----------------------------------------------------------------

struct CellCase {
  int nSeconds;
  int nChars;
  std::vector<int> cells;
};

// 125 s is 2 min 5 s, or plain 1 2 5 in three cells; 3725 s is 1 h 2 min 5 s in eight.
TEST(ClockCellsTest, SecondsBecomeTheirCells) {
  const int kColon = CZQClockStatic::kColonFrame;
  const CellCase cases[] = {
      {7, 2, {0, 7}},
      {125, 5, {0, 2, kColon, 0, 5}},
      {125, 3, {1, 2, 5}},
      {3725, 8, {0, 1, kColon, 0, 2, kColon, 0, 5}},
      {125, 4, {0, 2, kColon, 0, 5}},  // any other count shows minutes and seconds
  };
  for (const CellCase& c : cases) {
    // Eight cells hold the longest form, two colons included; the returned count may differ from
    // the request, as four asked cells come back as five.
    int an[8];
    const int n = ZQClockCells(c.nSeconds, c.nChars, an);
    EXPECT_EQ(c.cells, std::vector<int>(an, an + n)) << c.nSeconds << " s, " << c.nChars;
  }
}

// The colour at the centre of each frame of the strip resource: one per image.
std::vector<COLORREF> FrameColours(UINT nStrip, int nFrames) {
  CZQBitmap bmp;
  std::vector<COLORREF> out;
  if (!bmp.LoadResourceId(nStrip, TRUE)) return out;
  int w = 0, h = 0;
  bmp.GetSize(w, h);
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hDC, bmp.GetSafeHandle());
  const int cw = w / nFrames;
  for (int k = 0; k < 11; ++k) out.push_back(::GetPixel(hDC, k * cw + cw / 2, h / 2));
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  return out;
}

TEST_F(ClockTest, Painting_EachCellShowsItsFrame) {
  const std::vector<COLORREF> colours = FrameColours(IDB_TEST_STRIP11, 11);
  ASSERT_EQ(11u, colours.size());
  const int kColon = CZQClockStatic::kColonFrame;
  const CellCase cases[] = {{7, 2, {0, 7}}, {125, 5, {0, 2, kColon, 0, 5}}, {125, 3, {1, 2, 5}}};
  for (const CellCase& cc : cases) {
    CZQClockStatic& c = MakeClock(0, cc.nChars);
    c.Start(cc.nSeconds);
    c.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    int w = 0, h = 0;
    std::vector<uint8_t> rgb = s_pHost->Capture(&w, &h);
    png_writer::Write("clock_" + std::to_string(cc.nChars) + ".png", w, h, rgb);
    RECT rc;
    c.GetWindowRect(&rc);
    s_pHost->ScreenToClient(&rc);
    for (size_t k = 0; k < cc.cells.size(); ++k) {
      const int x = rc.left + int(k) * c.GetCellWidth() + c.GetCellWidth() / 2;
      const int y = rc.top + c.GetCellHeight() / 2;
      // The capture is read as unpadded rows of three bytes per pixel, red first: in a
      // 100-pixel-wide picture, x 2 and y 1 start at byte 306.
      const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 3;
      const COLORREF got = RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
      EXPECT_EQ(colours[size_t(cc.cells[k])], got) << cc.nSeconds << " s cell " << k;
    }
  }
}

struct InvalidateCase {
  UINT nStrip;
  int nFrames;
  UINT nDrawFlags;
  bool bParent;  // the parent's area under the clock, else the clock itself
};

TEST_F(ClockTest, Tick_InvalidatesTheParentOnlyForMaskedTwentyTwoFrameStrips) {
  const InvalidateCase cases[] = {
      {IDB_TEST_STRIP22, 22, CZQBitmap::DRAW_MASKED, true},
      {IDB_TEST_STRIP22, 22, 0, false},
      {IDB_TEST_STRIP12, 12, CZQBitmap::DRAW_MASKED, false},
      {IDB_TEST_STRIP11, 11, CZQBitmap::DRAW_MASKED, false},  // flags dropped for 11 frames
  };
  for (const InvalidateCase& ic : cases) {
    clock = std::make_unique<CZQClockStatic>();
    clock->SetSoundManager(&manager);
    clock->SetTickDriver(CZQClockStatic::TickDriver::kManual);
    RECT rc = {10, 10, 11, 11};
    ASSERT_TRUE(clock->Create("", WS_CHILD, rc, s_pHost, kClockId));
    ASSERT_TRUE(clock->Setup(s_pHost, kClockId, ic.nStrip, nullptr, 0, 0, 0, FALSE, 2,
                             ic.nDrawFlags, ic.nFrames, FALSE));
    clock->Start(5);
    // Clears repaint areas left by Create, Setup and Start, so what GetUpdateRect finds below
    // comes from the tick alone.
    s_pHost->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    clock->Tick();
    RECT rcHost = {}, rcClock = {};
    const BOOL bHost = ::GetUpdateRect(s_pHost->GetSafeHwnd(), &rcHost, FALSE);
    const BOOL bClock = ::GetUpdateRect(clock->GetSafeHwnd(), &rcClock, FALSE);
    EXPECT_EQ(ic.bParent, bHost != FALSE) << ic.nFrames << " frames, flags " << ic.nDrawFlags;
    EXPECT_EQ(!ic.bParent, bClock != FALSE) << ic.nFrames << " frames, flags " << ic.nDrawFlags;
    if (ic.bParent) {
      EXPECT_EQ(10, rcHost.left);
      EXPECT_EQ(10, rcHost.top);
      EXPECT_EQ(10 + 2 * clock->GetCellWidth(), rcHost.right);
    }
    clock.reset();
    // Removing the clock uncovers part of the host, and that area is painted here so the next case
    // doesn't begin with it.
    s_pHost->RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

// ---- the worker and the fallback timer -------------------------------------------------

TEST_F(ClockTest, Worker_StartOne_CommandArrivesOnceOnTheUserInterfaceThread) {
  CZQClockStatic& c = MakeClock(0, 2, IDB_TEST_STRIP11, 11, CZQClockStatic::TickDriver::kWorker);
  ASSERT_TRUE(c.HasWorker());
  DWORD dwThread = 0;
  s_pHost->m_fnOnCommand = [&](const CWidgetHost::Command&) { dwThread = ::GetCurrentThreadId(); };
  c.Start(1);
  ASSERT_TRUE(PumpUntil([&] { return !s_pHost->m_commands.empty(); }));
  EXPECT_EQ(::GetCurrentThreadId(), dwThread);
  const std::vector<Asked> expected = {{kEndSound, 0}};
  EXPECT_EQ(expected, asked);
  // Ticks at zero send nothing more.
  const int nAfter = c.GetRemainingMs();
  EXPECT_EQ(0, nAfter);
  EXPECT_EQ(1u, s_pHost->m_commands.size());
}

// After the handler resets clock, c refers to a destroyed object, so the checks use only
// bDestroyed, clock and the host.
TEST_F(ClockTest, Worker_DestroyedWhileItsZeroCommandIsHandled_EndsWithoutAHang) {
  CZQClockStatic& c = MakeClock(0, 2, IDB_TEST_STRIP11, 11, CZQClockStatic::TickDriver::kWorker);
  bool bDestroyed = false;
  s_pHost->m_fnOnCommand = [&](const CWidgetHost::Command&) {
    clock.reset();  // destroys the window and the control inside the worker's send
    bDestroyed = true;
  };
  c.Start(1);
  ASSERT_TRUE(PumpUntil([&] { return bDestroyed; }));
  EXPECT_EQ(nullptr, clock.get());
  EXPECT_EQ(1u, s_pHost->m_commands.size());
}

TEST_F(ClockTest, Worker_DestroyedWhileCounting_StopsAtOnce) {
  CZQClockStatic& c = MakeClock(1, 2, IDB_TEST_STRIP11, 11, CZQClockStatic::TickDriver::kWorker);
  c.Start(60);
  ASSERT_TRUE(PumpUntil([&] { return c.GetRemainingMs() < 60000; }));
  c.DestroyWindow();
  EXPECT_FALSE(c.HasWorker());
  // The control object survives its window, so its time and sounds can be compared before and
  // after the leftover messages are handled.
  const size_t nAsked = asked.size();
  const int nLeft = c.GetRemainingMs();
  Pump();                                // whatever the worker posted before it ended
  EXPECT_EQ(nLeft, c.GetRemainingMs());  // no tick after the stop
  EXPECT_EQ(nAsked, asked.size());
}

TEST_F(ClockTest, Worker_WindowMadeAgain_CountsAndCommandsAgain) {
  CZQClockStatic& c = MakeClock(0, 2, IDB_TEST_STRIP11, 11, CZQClockStatic::TickDriver::kWorker);
  c.Start(1);
  ASSERT_TRUE(PumpUntil([&] { return !s_pHost->m_commands.empty(); }));
  c.DestroyWindow();
  RECT rc = {10, 10, 11, 11};
  // DestroyWindow ended the worker together with the window, so both Create and Setup are needed
  // again on the same object.
  ASSERT_TRUE(c.Create("", WS_CHILD, rc, s_pHost, kClockId));
  ASSERT_TRUE(c.Setup(s_pHost, kClockId, IDB_TEST_STRIP11, nullptr, kWarnSound, kEndSound, 0, FALSE,
                      2, 0, 11, FALSE));
  ASSERT_TRUE(c.HasWorker());
  c.Start(1);
  ASSERT_TRUE(PumpUntil([&] { return s_pHost->m_commands.size() == 2; }));
  EXPECT_EQ(reinterpret_cast<LPARAM>(c.GetSafeHwnd()), s_pHost->m_commands[1].lParam);
  const std::vector<Asked> expected = {{kEndSound, 0}, {kEndSound, 0}};
  EXPECT_EQ(expected, asked);
}

// With the timer there is no worker; ticks come as messages that PumpUntil has to dispatch.
TEST_F(ClockTest, FallbackTimer_DrivesTheSameTicks) {
  CZQClockStatic& c = MakeClock(0, 2, IDB_TEST_STRIP11, 11, CZQClockStatic::TickDriver::kTimer);
  EXPECT_FALSE(c.HasWorker());
  c.Start(1);
  ASSERT_TRUE(PumpUntil([&] { return !s_pHost->m_commands.empty(); }));
  const std::vector<Asked> expected = {{kEndSound, 0}};
  EXPECT_EQ(expected, asked);
}

}  // namespace
