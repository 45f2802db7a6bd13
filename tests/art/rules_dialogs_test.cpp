// The lobby's rules dialogs, driven through the resource library's two exports. The
// tests act on the dialogs as a person would, by posting to their controls from a
// timer that the dialogs' own message loops run.
#include "tests/art/dialog_template.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {
// Callback for Dialogs(); l is the vector that receives the handles. The class #32770 is the
// system's dialog class, which message boxes share, so the validation box is collected along with
// the rules dialogs.
BOOL CALLBACK CollectDialog(HWND h, LPARAM l) {
  char cls[32] = {};
  ::GetClassNameA(h, cls, sizeof cls);
  if (std::strcmp(cls, "#32770") == 0 && ::IsWindowVisible(h))
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
  return TRUE;
}

// Runs the texts of a window's children together in the wstring behind l, with no separator, so
// button captions are mixed in and callers search for a substring. Each text is cut at 255
// characters.
BOOL CALLBACK AppendText(HWND h, LPARAM l) {
  wchar_t t[256] = {};
  ::GetWindowTextW(h, t, 256);
  *reinterpret_cast<std::wstring*>(l) += t;
  return TRUE;
}

using GetPropertyFn = int(__cdecl*)(char*);
using ShowPropertyFn = int(__cdecl*)(const char*);

// Runs steps from a thread timer; a step returns true when it has acted. When the
// steps stall, every dialog of the thread is cancelled so no test hangs.
class DialogDriver {
 public:
  using Step = std::function<bool()>;
  // Build the driver before calling m_get or m_show: those calls block in the dialog's message
  // loop, and that loop dispatches the timer to Tick. The timer callback carries no user pointer,
  // so Tick finds its driver through s_current, which allows one live driver at a time.
  explicit DialogDriver(std::vector<Step> steps) : m_steps(std::move(steps)) {
    s_current = this;
    m_timer = ::SetTimer(nullptr, 0, 20, &DialogDriver::Tick);
  }
  // KillTimer does not remove a WM_TIMER already in the queue. With s_current cleared, a late Tick
  // returns without touching the destroyed driver.
  ~DialogDriver() {
    ::KillTimer(nullptr, m_timer);
    s_current = nullptr;
  }
  DialogDriver(const DialogDriver&) = delete;
  DialogDriver& operator=(const DialogDriver&) = delete;
  // True once each step has acted. It does not say that the dialog handled what the last step
  // posted.
  bool finished() const { return m_next == m_steps.size(); }
  bool stalled() const { return m_stalled; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* d = s_current;
    // If a step pumps messages, a nested tick stops here, so the same step is not entered twice.
    if (!d || d->m_busy) return;
    d->m_busy = true;
    if (d->m_next < d->m_steps.size()) {
      // At most one step advances per tick, which gives the dialog's loop a chance to handle what
      // the step posted. A step that returns false is tried again on the next tick.
      if (d->m_steps[d->m_next]()) {
        ++d->m_next;
        d->m_idle = 0;
      } else if (++d->m_idle > 500) {
        // Reached on the 501st failure in a row, about 10 seconds at 20 ms a tick. m_idle keeps
        // its value, so later failing ticks post the cancel again and also reach a dialog that
        // opens afterwards.
        d->m_stalled = true;
        for (HWND h : Dialogs()) ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
      }
    }
    d->m_busy = false;
  }

 public:
  // Looks only at windows of the calling thread, so the dialogs have to run on the thread of the
  // test.
  static std::vector<HWND> Dialogs() {
    std::vector<HWND> out;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectDialog, LPARAM(&out));
    return out;
  }
  // The caption must match in full, and null means the dialog is not up yet, which steps turn into
  // a retry.
  static HWND Find(const char* utf8Caption) {
    for (HWND h : Dialogs()) {
      wchar_t title[128] = {};
      ::GetWindowTextW(h, title, 128);
      if (Wide(utf8Caption) == title) return h;
    }
    return nullptr;
  }
  // Finds the message box raised over a known dialog: the first visible dialog that is not hNot,
  // or null when there is none.
  static HWND FindOther(HWND hNot) {
    for (HWND h : Dialogs())
      if (h != hNot) return h;
    return nullptr;
  }

 private:
  std::vector<Step> m_steps;
  size_t m_next = 0;
  int m_idle = 0;
  bool m_busy = false;
  bool m_stalled = false;
  UINT_PTR m_timer = 0;
  static DialogDriver* s_current;
};
DialogDriver* DialogDriver::s_current = nullptr;

const char kSetCaption[] = u8"设置游戏规则";
const char kViewCaption[] = u8"默认游戏规则";

void SetText(HWND dlg, int id, const char* text) { ::SetDlgItemTextA(dlg, id, text); }
std::string GetText(HWND dlg, int id) {
  char buf[256] = {};
  ::GetDlgItemTextA(dlg, id, buf, sizeof buf);
  return buf;
}
// BM_SETCHECK changes the state without sending the dialog a BN_CLICKED, unlike a click by a
// person.
void Check(HWND dlg, int id, bool on) {
  ::SendDlgItemMessageA(dlg, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}
int Checked(HWND dlg, int id) { return int(::SendDlgItemMessageA(dlg, id, BM_GETCHECK, 0, 0)); }
int ComboIndex(HWND dlg) { return int(::SendDlgItemMessageA(dlg, 1068, CB_GETCURSEL, 0, 0)); }
// Posted, not sent: an OK that raises the validation box runs that box's loop inside the handler.
// Sent from a step, it would keep Tick busy and the step that closes the box could not run.
void Press(HWND dlg, int id) { ::PostMessageA(dlg, WM_COMMAND, WPARAM(id), 0); }

class RulesDialogs : public ::testing::Test {
 protected:
  // The derived parameterized suites inherit this pair, so each suite loads the library and
  // releases it again through the same static handle.
  static void SetUpTestSuite() {
    s_hLib = ::LoadLibraryA((ProgramFolder() + "Zendral_Res_936.dll").c_str());
  }
  static void TearDownTestSuite() {
    if (s_hLib) ::FreeLibrary(s_hLib);
  }
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so no test calls through a null
    // pointer.
    ASSERT_NE(nullptr, s_hLib);
    m_get = reinterpret_cast<GetPropertyFn>(
        reinterpret_cast<void*>(::GetProcAddress(s_hLib, "GetProperty")));
    m_show = reinterpret_cast<ShowPropertyFn>(
        reinterpret_cast<void*>(::GetProcAddress(s_hLib, "ShowProperty")));
    ASSERT_NE(nullptr, m_get);
    ASSERT_NE(nullptr, m_show);
  }
  static HMODULE s_hLib;
  GetPropertyFn m_get = nullptr;
  ShowPropertyFn m_show = nullptr;
};
HMODULE RulesDialogs::s_hLib = nullptr;
}  // namespace

TEST_F(RulesDialogs, GetProperty_DefaultsAndOk_Writes1_0_100_1_0) {
  DialogDriver driver({[] {
    HWND d = DialogDriver::Find(kSetCaption);
    if (d) Press(d, IDOK);
    return d != nullptr;
  }});
  char buf[64];
  // The fill leaves no zero byte in the buffer, so the string comparison also depends on
  // GetProperty writing the terminator.
  std::memset(buf, '#', sizeof buf);
  // The count includes the terminator: "1 0 100 1 0" has 11 characters, which gives 12.
  EXPECT_EQ(12, m_get(buf));
  EXPECT_STREQ("1 0 100 1 0", buf);
  EXPECT_TRUE(driver.finished());
}

TEST_F(RulesDialogs, GetProperty_RoundScoring10_30Seconds_RecordOff_Chat2) {
  DialogDriver driver({[] {
    HWND d = DialogDriver::Find(kSetCaption);
    if (!d) return false;
    // After the leading 1, the result lists the rounds (1004, here 10), the seconds (1069, 30),
    // the record box (1066, off gives 0) and the chat index (1068, 2).
    Check(d, 1001, true);
    SetText(d, 1004, "10");
    SetText(d, 1069, "30");
    Check(d, 1066, false);
    ::SendDlgItemMessageA(d, 1068, CB_SETCURSEL, 2, 0);
    Press(d, IDOK);
    return true;
  }});
  char buf[64] = {};
  EXPECT_EQ(12, m_get(buf));
  EXPECT_STREQ("1 10 30 0 2", buf);
}

// A value out of range shows the validation box and keeps the dialog open; a good
// value then confirms it.
struct Refused {
  const char* name;
  int id;
  const char* bad;
  const char* good;
  const char* range;  // as the box names it (UTF-8)
  const char* result;
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class RulesValidation : public RulesDialogs, public ::testing::WithParamInterface<Refused> {};

TEST_P(RulesValidation, GetProperty_OutOfRange_DialogStaysOpen) {
  const Refused& c = GetParam();
  // Filled by the first step and used by the later ones to tell the rules dialog from the
  // validation box.
  HWND rules = nullptr;
  std::wstring boxText;
  bool stillOpen = false;
  DialogDriver driver({[&] {
                         rules = DialogDriver::Find(kSetCaption);
                         if (!rules) return false;
                         SetText(rules, c.id, c.bad);
                         Press(rules, IDOK);
                         return true;
                       },
                       [&] {
                         HWND box = DialogDriver::FindOther(rules);
                         if (!box) return false;
                         ::EnumChildWindows(box, AppendText, LPARAM(&boxText));
                         Press(box, IDOK);
                         return true;
                       },
                       [&] {
                         if (DialogDriver::FindOther(rules))
                           return false;  // the box is still closing
                         // Sampled only once the box is gone. Had the rules dialog closed as well,
                         // m_get could return before this step ran, and finished() would then fail
                         // the test.
                         stillOpen = ::IsWindow(rules) && ::IsWindowVisible(rules);
                         SetText(rules, c.id, c.good);
                         Press(rules, IDOK);
                         return true;
                       }});
  char buf[64] = {};
  const int n = m_get(buf);
  EXPECT_TRUE(driver.finished());
  EXPECT_TRUE(stillOpen);
  EXPECT_NE(std::wstring::npos, boxText.find(Wide(c.range))) << c.name;
  EXPECT_STREQ(c.result, buf);
  EXPECT_EQ(int(std::strlen(c.result)) + 1, n);
}

// The good values are the limits themselves: 4 and 100 rounds, 10 and 600 seconds. Check box 1001
// is left alone in these cases, so the rounds cases expect 0 in the result although 4 or 100 was
// entered, while the range is still enforced.
INSTANTIATE_TEST_SUITE_P(
    Ranges, RulesValidation,
    ::testing::Values(
        Refused{"Rounds3", 1004, "3", "4", u8"介于 4 和 100 之间", "1 0 100 1 0"},
        Refused{"Rounds101", 1004, "101", "100", u8"介于 4 和 100 之间", "1 0 100 1 0"},
        Refused{"Seconds5", 1069, "5", "10", u8"介于 10 和 600 之间", "1 0 10 1 0"},
        Refused{"Seconds601", 1069, "601", "600", u8"介于 10 和 600 之间", "1 0 600 1 0"}),
    [](const ::testing::TestParamInfo<Refused>& info) { return std::string(info.param.name); });

TEST_F(RulesDialogs, GetProperty_Cancel_ReturnsZeroBufferUntouched) {
  DialogDriver driver({[] {
    HWND d = DialogDriver::Find(kSetCaption);
    if (!d) return false;
    // The edit gives the dialog a changed value to drop, so Cancel is tested with something
    // pending.
    SetText(d, 1069, "30");
    Press(d, IDCANCEL);
    return true;
  }});
  char buf[16] = "untouched text";
  EXPECT_EQ(0, m_get(buf));
  EXPECT_STREQ("untouched text", buf);
}

TEST_F(RulesDialogs, GetProperty_NullBuffer_ShowsNothingReturnsZero) {
  // No driver runs here, so a dialog opened by this call would hold the test in its loop.
  EXPECT_EQ(0, m_get(nullptr));
  EXPECT_TRUE(DialogDriver::Dialogs().empty());
}

TEST_F(RulesDialogs, GetProperty_ChatModesFromInitData) {
  std::vector<std::string> items;
  // CB_GETCURSEL gives -1 for no selection, so a remaining -2 means the step did not run.
  int selected = -2;
  DialogDriver driver({[&] {
    HWND d = DialogDriver::Find(kSetCaption);
    if (!d) return false;
    const int n = int(::SendDlgItemMessageA(d, 1068, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char t[128] = {};
      ::SendDlgItemMessageA(d, 1068, CB_GETLBTEXT, WPARAM(i), LPARAM(t));
      items.push_back(t);
    }
    selected = ComboIndex(d);
    Press(d, IDCANCEL);
    return true;
  }});
  char buf[64] = {};
  EXPECT_EQ(0, m_get(buf));
  ASSERT_EQ(4u, items.size());
  // 谁都能说话，谁都能看见 / 禁止游戏者说话 / ...互不干扰 / ...看不到旁观者的话, in code page 936
  EXPECT_EQ(
      "\xCB\xAD\xB6\xBC\xC4\xDC\xCB\xB5\xBB\xB0\xA3\xAC\xCB\xAD\xB6\xBC\xC4\xDC\xBF\xB4\xBC\xFB",
      items[0]);
  // Seven characters at two bytes each, 14 bytes. The two longer items below are checked by byte
  // length only.
  EXPECT_EQ("\xBD\xFB\xD6\xB9\xD3\xCE\xCF\xB7\xD5\xDF\xCB\xB5\xBB\xB0", items[1]);
  EXPECT_EQ(34u, items[2].size());
  EXPECT_EQ(48u, items[3].size());
  EXPECT_EQ(0, selected);
}

namespace {
struct Shown {
  int roundCheck;
  std::string rounds;
  int record;
  std::string seconds;
  int chat;
  bool anyEnabled;
};

// Everything is read before OK is posted, while the controls still exist. anyEnabled becomes true
// if even one of the five controls accepts input.
Shown ReadAndConfirm(HWND d) {
  Shown s{Checked(d, 1001), GetText(d, 1004), Checked(d, 1066),
          GetText(d, 1069), ComboIndex(d),    false};
  for (int id : {1066, 1069, 1001, 1004, 1068})
    s.anyEnabled |= ::IsWindowEnabled(::GetDlgItem(d, id)) != 0;
  Press(d, IDOK);
  return s;
}
}  // namespace

TEST_F(RulesDialogs, ShowProperty_Null_ShowsDefaults) {
  // The zeroed values differ from the expected record flag and seconds, so the checks fail if the
  // step does not run.
  Shown s{};
  DialogDriver driver({[&] {
    HWND d = DialogDriver::Find(kViewCaption);
    if (d) s = ReadAndConfirm(d);
    return d != nullptr;
  }});
  EXPECT_EQ(1, m_show(nullptr));
  EXPECT_TRUE(driver.finished());
  EXPECT_EQ(0, s.roundCheck);
  // These are the defaults GetProperty writes as "1 0 100 1 0"; zero rounds appear as a cleared
  // check box and an empty field.
  EXPECT_EQ("", s.rounds);
  EXPECT_EQ(1, s.record);
  EXPECT_EQ("100", s.seconds);
  EXPECT_EQ(0, s.chat);
  EXPECT_FALSE(s.anyEnabled);
}

struct ShowCase {
  const char* name;
  const char* text;
  int roundCheck;
  const char* rounds;
  int record;
  const char* seconds;
  int chat;
};

void PrintTo(const ShowCase& c, std::ostream* os) { *os << c.name; }

class ShowPropertyText : public RulesDialogs, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowPropertyText, ShowsTheValues) {
  const ShowCase& c = GetParam();
  Shown s{};
  DialogDriver driver({[&] {
    HWND d = DialogDriver::Find(kViewCaption);
    if (d) s = ReadAndConfirm(d);
    return d != nullptr;
  }});
  EXPECT_EQ(1, m_show(c.text));
  EXPECT_EQ(c.roundCheck, s.roundCheck);
  EXPECT_EQ(c.rounds, s.rounds);
  EXPECT_EQ(c.record, s.record);
  EXPECT_EQ(c.seconds, s.seconds);
  EXPECT_EQ(c.chat, s.chat);
}

// Numbers absent from the text keep their defaults: "1 7" sets the rounds to 7 and leaves 100
// seconds, recording on and chat 0. A run of spaces counts as one separator.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShowPropertyText,
    ::testing::Values(ShowCase{"Full", "1 10 30 0 2", 1, "10", 0, "30", 2},
                      ShowCase{"RoundsOff", "1 0 45 1 3", 0, "", 1, "45", 3},
                      ShowCase{"MissingNumbersKeepStart", "1 7", 1, "7", 1, "100", 0},
                      ShowCase{"ExtraSpaces", "  1   12  60 0   1  ", 1, "12", 0, "60", 1},
                      ShowCase{"Empty", "", 0, "", 1, "100", 0}),
    [](const ::testing::TestParamInfo<ShowCase>& info) { return std::string(info.param.name); });

TEST_F(RulesDialogs, ShowProperty_LongText_CutAndRead) {
  std::string text = "1 20 300 0 1";
  // The text grows to 5014 characters, but its five values lie in the first 12, so a cut within
  // the spaces loses none of them.
  text += std::string(5000, ' ') + "99";
  Shown s{};
  DialogDriver driver({[&] {
    HWND d = DialogDriver::Find(kViewCaption);
    if (d) s = ReadAndConfirm(d);
    return d != nullptr;
  }});
  EXPECT_EQ(1, m_show(text.c_str()));
  EXPECT_EQ("20", s.rounds);
  EXPECT_EQ("300", s.seconds);
  EXPECT_EQ(1, s.chat);
}
