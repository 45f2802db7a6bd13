/*
 * Drives four page windows (backpack, buy, shop and result strip) against CefBrowser.dll with its
 * recording switched on. The suite makes the windows hidden once and every test shares them. Data
 * runs two ways: a load call ends as a line in the library's record, which the test takes and
 * compares, while JSON handed to PageCallback comes back through a window into the service
 * lambdas, which append to g_calls. SetUp empties the calls, the log and the record and restores
 * the templates, so a test sees just what it caused itself.
 */
#include "table/popups/page_windows.h"

#include "outside/cefbrowser/cef_browser.h"
#include "tests/popups/popups_fixture.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Four bytes here, but the loaded addresses must carry the six UTF-8 bytes E5 BC A0 E4 B8 89, so a
// window that escaped these bytes as they stand would be caught.
constexpr char kZhangSanAnsi[] = "\xD5\xC5\xC8\xFD";  // 张三 in code page 936
constexpr char kBagTemplate[] = "http://pages.example/bag?u=%UserName%&t=%Ticket%";
constexpr char kBuyTemplate[] = "http://pages.example/buy?u=%UserName%&t=%Ticket%";
constexpr char kShopTemplate[] = "http://pages.example/shop?u=%UserName%";

// Entry points fetched from the loaded library. They are null until SetUpTestSuite fills them, so
// TakeRecord may not be called before that.
struct Browser {
  HMODULE hLib = nullptr;
  PFN_CefTestGetRecord GetRecord = nullptr;
  PFN_CefTestPageCallback PageCallback = nullptr;
  // Asks for the length without a buffer, then fetches the text. A record of 10 characters gets an
  // 11-byte buffer, the extra byte being for the terminator, and the resize drops it again. TRUE
  // goes with the second call alone, because the tests count on the next take starting from an
  // empty record.
  std::string TakeRecord() const {
    const int n = GetRecord(nullptr, 0, FALSE);
    std::string s(size_t(n) + 1, '\0');
    GetRecord(&s[0], n + 1, TRUE);
    s.resize(size_t(n));
    return s;
  }
};
Browser g_browser;

// What the windows asked of the program, in order.
std::vector<std::string> g_calls;
std::vector<std::string> g_log;
// Variable, so that a test can change the address after the windows have been made.
std::string g_bagTemplate = kBagTemplate;
// The return address holds a colon, slashes, a question mark, an equals sign and a space, so the
// expected address shows how each is escaped when one address travels inside another.
constexpr char kShowTemplate[] = "http://pages.example/show?returnurl=http://pages.example/r?a=1 b";
std::string g_showTemplate = kShowTemplate;

// The lambdas read the globals when they are called, so a later change of template reaches windows
// that already exist. The library handle is copied at once, so the library must be loaded before
// this runs.
PageServices Services() {
  PageServices s;
  s.hBrowserLib = g_browser.hLib;
  s.templateOf = [](const char* key) -> std::string {
    const std::string k = key;
    if (k == "BackBagURL") return g_bagTemplate;
    if (k == "BuyURL") return kBuyTemplate;
    if (k == "ShopURL") return kShopTemplate;
    // Every key not named above gets this template, the result strip's among them.
    return g_showTemplate;
  };
  s.userNameAnsi = [] { return std::string(kZhangSanAnsi); };
  // The slash and the equals sign have a meaning of their own in an address, so the ticket must
  // arrive as T0k3n%2F%3D.
  s.ticket = [] { return std::string("T0k3n/="); };
  s.refreshProps = [](int id) { g_calls.push_back("refresh " + std::to_string(id)); };
  s.useProp = [](int id, int type) {
    g_calls.push_back("use " + std::to_string(id) + " " + std::to_string(type));
  };
  s.switchProp = [](int id, int type) {
    g_calls.push_back("switch " + std::to_string(id) + " " + std::to_string(type));
  };
  s.log = [](const std::string& line) { g_log.push_back(line); };
  return s;
}

// A backpack whose background is the generated one cut after its header (the
// header states 800 x 600, the body holds no picture), in a folder of its own
// under the program's.
class CHeaderOnlyBackbagDlg : public CBackbagDlg {
 public:
  // The process id keeps two runs at the same time out of each other's folder.
  static std::string Folder() {
    return ZQGetProgramFolder() + "\\page_windows_test_" + std::to_string(::GetCurrentProcessId());
  }
  static std::string File() { return Folder() + "\\backbagbk.png"; }
  static bool Write() {
    ::CreateDirectoryA(Folder().c_str(), nullptr);
    const std::string whole = TempDir::ReadAll(ZQGetProgramFolder() + "\\theme\\backbagbk.png");
    // The signature and the IHDR chunk (33 bytes), and the next chunk's length and type.
    constexpr size_t kHead = 41;
    // A sample of 41 bytes or fewer is refused, since cutting it would take nothing away and the
    // picture might still decode.
    return whole.size() > kHead && TempDir::WriteAll(File(), whole.substr(0, kHead));
  }
  // The file goes first, because Windows removes a folder only when it is empty.
  static void Remove() {
    ::DeleteFileA(File().c_str());
    ::RemoveDirectoryA(Folder().c_str());
  }

 protected:
  // Drops the program's folder and the backslash after it, hence the + 1, leaving a path relative
  // to that folder. The string is static so that the returned pointer stays valid after the call.
  const char* BackgroundFile() const override {
    static const std::string relative = File().substr(ZQGetProgramFolder().size() + 1);
    return relative.c_str();
  }
};

class PageWindows : public ::testing::Test {
 protected:
  // The order matters. Resources come before the dialogs that need their templates, and recording
  // is on before Initialize. The record is emptied just before the first window, so that s_created
  // holds the lines of the four ordinary windows and nothing else.
  static void SetUpTestSuite() {
    LoadPopupResources();
    g_browser.hLib = ::LoadLibraryA("CefBrowser.dll");
    ASSERT_NE(g_browser.hLib, nullptr);
    auto setRecording = reinterpret_cast<PFN_CefTestSetRecording>(
        reinterpret_cast<void*>(::GetProcAddress(g_browser.hLib, "CefTestSetRecording")));
    auto init = reinterpret_cast<PFN_Initialize>(
        reinterpret_cast<void*>(::GetProcAddress(g_browser.hLib, "Initialize")));
    g_browser.GetRecord = reinterpret_cast<PFN_CefTestGetRecord>(
        reinterpret_cast<void*>(::GetProcAddress(g_browser.hLib, "CefTestGetRecord")));
    g_browser.PageCallback = reinterpret_cast<PFN_CefTestPageCallback>(
        reinterpret_cast<void*>(::GetProcAddress(g_browser.hLib, "CefTestPageCallback")));
    ASSERT_TRUE(setRecording && init && g_browser.GetRecord && g_browser.PageCallback);
    setRecording(TRUE);
    ASSERT_TRUE(init(::GetModuleHandleA(nullptr)));
    g_browser.TakeRecord();
    s_bag = new CBackbagDlg;
    ASSERT_TRUE(s_bag->CreateHidden(nullptr, Services()));
    s_buy = new CBuyDlg;
    ASSERT_TRUE(s_buy->CreateHidden(nullptr, Services()));
    s_shop = new CShopDlg;
    ASSERT_TRUE(s_shop->CreateHidden(nullptr, Services()));
    s_strip = new CResultExDlg;
    ASSERT_TRUE(s_strip->CreateHidden(nullptr, Services()));
    // Taken before the header-only backpack is made, whose own lines are thrown away below.
    s_created = g_browser.TakeRecord();
    // The cut picture must be on disk before the window that uses it as background is created.
    ASSERT_TRUE(CHeaderOnlyBackbagDlg::Write());
    s_headerOnly = new CHeaderOnlyBackbagDlg;
    ASSERT_TRUE(s_headerOnly->CreateHidden(nullptr, Services()));
    g_browser.TakeRecord();
  }
  // The header-only window goes before its file and folder. If the set-up stopped early some
  // pointers are still null, which delete accepts.
  static void TearDownTestSuite() {
    delete s_headerOnly;
    CHeaderOnlyBackbagDlg::Remove();
    delete s_bag;
    delete s_buy;
    delete s_shop;
    delete s_strip;
  }
  // Runs before each test, since an earlier one may have changed a template or left loads in the
  // record.
  void SetUp() override {
    g_calls.clear();
    g_log.clear();
    g_bagTemplate = kBagTemplate;
    g_showTemplate = kShowTemplate;
    g_browser.TakeRecord();
  }
  // Builds one record line the way the library writes it: Line("move", 4, "0,0,956,174") gives
  // "move 4 0,0,956,174" and a line feed.
  static std::string Line(const char* kind, int handle, const std::string& rest) {
    return std::string(kind) + " " + std::to_string(handle) + " " + rest + "\n";
  }
  static CBackbagDlg* s_bag;
  static CBuyDlg* s_buy;
  static CShopDlg* s_shop;
  static CResultExDlg* s_strip;
  static CHeaderOnlyBackbagDlg* s_headerOnly;
  static std::string s_created;
};
CHeaderOnlyBackbagDlg* PageWindows::s_headerOnly = nullptr;
CBackbagDlg* PageWindows::s_bag = nullptr;
CBuyDlg* PageWindows::s_buy = nullptr;
CShopDlg* PageWindows::s_shop = nullptr;
CResultExDlg* PageWindows::s_strip = nullptr;
std::string PageWindows::s_created;

// Compares the whole record, so the order of creation counts as well as the rectangles. Nothing
// follows "url=" on a line, which shows that no address is loaded at creation. The strip alone
// also moves its browser once.
TEST_F(PageWindows, Creation_BrowsersInTheirRectangles_FirstNavigationsEmpty) {
  const std::string expected = Line("create", s_bag->Browser().Handle(), "2,86,798,588 url=") +
                               Line("create", s_buy->Browser().Handle(), "4,46,364,288 url=") +
                               Line("create", s_shop->Browser().Handle(), "2,86,498,388 url=") +
                               Line("create", s_strip->Browser().Handle(), "0,0,956,174 url=") +
                               Line("move", s_strip->Browser().Handle(), "0,0,956,174");
  EXPECT_EQ(s_created, expected);
  EXPECT_EQ(s_created.find("%UserName%"), std::string::npos);
}

// A class without run-time class information of its own would answer with its base's name and
// still count as a CDialog, so the name is compared as well as the kind.
TEST_F(PageWindows, ShopAndStrip_AnswerTheirOwnRunTimeClasses) {
  const struct {
    const CDialog* pDlg;
    const char* pszName;
  } cases[] = {{s_shop, "CShopDlg"}, {s_strip, "CResultExDlg"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(c.pszName, c.pDlg->GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(c.pDlg->IsKindOf(RUNTIME_CLASS(CDialog))) << c.pszName;
  }
}

// The cut file still states 800 x 600 in its header, yet its window must be 0 x 0: the size has to
// come from a picture that decodes. The ordinary backpack stands beside it to show that the whole
// file does give 800 x 600.
TEST_F(PageWindows, BackgroundWhoseBodyDoesNotDecode_LeavesTheWindowWithoutSize) {
  const struct {
    CPageDlg* pDlg;
    int cx, cy;
  } cases[] = {{s_bag, 800, 600}, {s_headerOnly, 0, 0}};
  for (const auto& c : cases) {
    RECT rc{};
    ::GetWindowRect(c.pDlg->m_hWnd, &rc);
    EXPECT_EQ(c.cx, rc.right - rc.left) << c.cx;
    EXPECT_EQ(c.cy, rc.bottom - rc.top) << c.cx;
  }
}

// Name and ticket are put in escaped, the name as UTF-8. In the strip's return address the space
// becomes a plus sign and the rest of the punctuation percent codes. The log is searched for
// T0k3n, the part of the ticket that escaping leaves unchanged, so the ticket would be found there
// in either form.
TEST_F(PageWindows, LoadedAddresses_EncodeNameAndTicket_LogNoTicket) {
  s_bag->LoadBackbagPage();
  s_buy->LoadBuyPage();
  s_strip->LoadResultPage();
  EXPECT_EQ(
      g_browser.TakeRecord(),
      Line("load", s_bag->Browser().Handle(),
           "http://pages.example/bag?u=%E5%BC%A0%E4%B8%89&t=T0k3n%2F%3D") +
          Line("load", s_buy->Browser().Handle(),
               "http://pages.example/buy?u=%E5%BC%A0%E4%B8%89&t=T0k3n%2F%3D") +
          Line("load", s_strip->Browser().Handle(),
               "http://pages.example/show?returnurl=http%3A%2F%2Fpages.example%2Fr%3Fa%3D1+b"));
  for (const std::string& line : g_log) EXPECT_EQ(line.find("T0k3n"), std::string::npos) << line;
}

// The name sits inside the return address here, not in a placeholder. Its bytes must be converted
// from the code page before they are escaped; otherwise %D5%C5%C8%FD would appear in place of the
// six codes expected.
TEST_F(PageWindows, ResultStripsReturnAddress_GoesInAsUtf8) {
  g_showTemplate =
      std::string("http://pages.example/show?returnurl=http://pages.example/r?n=") + kZhangSanAnsi;
  s_strip->LoadResultPage();
  EXPECT_EQ(g_browser.TakeRecord(),
            Line("load", s_strip->Browser().Handle(),
                 "http://pages.example/show?returnurl="
                 "http%3A%2F%2Fpages.example%2Fr%3Fn%3D%E5%BC%A0%E4%B8%89"));
}

TEST_F(PageWindows, LoadLines_BeginWithTheirWindowsSourceAndLine) {
  // The tag bytes are split before "CEF" because C, E and F are hex digits and would be read as
  // part of the escape before them. In the last row a space does the same work.
  const struct {
    std::function<void()> load;
    const char* pszSource;
    const char* pszTag;
  } cases[] = {
      {[] { s_shop->LoadShopPage(); }, "ShopDlg(",
       "\xA1\xBE"
       "CEF\xBC\xD3\xD4\xD8URL\xA1\xBF"},
      {[] { s_bag->LoadBackbagPage(); }, "BackbagDlg(",
       "\xA1\xBE"
       "CEF\xBC\xD3\xD4\xD8URL\xA1\xBF"},
      {[] { s_buy->LoadBuyPage(); }, "BuyDlg(",
       "\xA1\xBE"
       "CEF\xBC\xD3\xD4\xD8URL\xA1\xBF"},
      {[] { s_strip->LoadResultPage(); }, "ResultExDlg(",
       "\xA1\xBE\xBD\xE1\xB9\xFB\xB6\xD4\xBB\xB0\xBF\xF2 CEF\xBC\xD3\xD4\xD8URL\xA1\xBF"},
  };
  for (const auto& c : cases) {
    // Cleared for each window, so that the size check below means exactly one line per load.
    g_log.clear();
    c.load();
    ASSERT_EQ(1u, g_log.size()) << c.pszSource;
    const std::string& line = g_log[0];
    EXPECT_EQ(0u, line.find(c.pszSource)) << line;
    // "Source(line)" then the tag and the address.
    const size_t close = line.find(")");
    ASSERT_NE(std::string::npos, close) << line;
    // The number is read just after the opening bracket. atoi gives 0 when no digits stand there,
    // so a missing line number fails.
    EXPECT_GT(std::atoi(line.c_str() + std::strlen(c.pszSource)), 0) << line;
    EXPECT_EQ(close + 1, line.find(c.pszTag)) << line;
    EXPECT_NE(std::string::npos, line.find(" strURL:http://pages.example/")) << line;
  }
}

struct CallbackCase {
  const char* json;
  const char* call;  // "" for none
};

// An effectType of 1 switches the item and 0 uses it, while 2 does neither. A quoted "5" is not
// taken for the number 5, and an empty object or broken JSON is passed over without a call. The
// page is loaded first so that its host matches the configured one.
TEST_F(PageWindows, BackpackCallbacks_TypedAndFromOurPage) {
  s_bag->LoadBackbagPage();
  const CallbackCase cases[] = {
      {R"({"data":{"MsgId":7,"itemguid":12,"proptype":3,"effectType":1}})", "switch 12 3"},
      {R"({"data":{"itemguid":5,"proptype":2,"effectType":0}})", "use 5 2"},
      {R"({"data":{"itemguid":5,"proptype":2,"effectType":2}})", ""},
      {R"({"data":{"itemguid":"5","proptype":2,"effectType":0}})", ""},
      {"{}", ""},
      {"not json", ""},
  };
  for (const CallbackCase& c : cases) {
    g_calls.clear();
    g_browser.PageCallback(s_bag->Browser().Handle(), c.json);
    // An empty string stands for no call and so becomes an empty list. The outer brackets keep the
    // macro from splitting its argument at the commas.
    EXPECT_EQ(g_calls, (*c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{}))
        << c.json;
  }
  // The same text sent by any other road is not our library's callback.
  g_calls.clear();
  // The second case above turned this very text into "use 5 2", so silence here comes from the way
  // it was sent and not from what it says.
  const char forged[] = R"({"data":{"itemguid":5,"proptype":2,"effectType":0}})";
  ::SendMessageA(s_bag->m_hWnd, kPageCallbackMessage, kCefCallbackMark, LPARAM(forged));
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(::IsWindow(s_bag->m_hWnd));
}

// The template is put back after the load, so the page shown is from elsewhere.example while the
// configured host is pages.example. The JSON is one that would otherwise use item 5.
TEST_F(PageWindows, CallbackFromAnotherHost_IsIgnored) {
  g_bagTemplate = "http://elsewhere.example/bag";
  s_bag->LoadBackbagPage();
  g_bagTemplate = kBagTemplate;  // configured host differs from the page loaded
  g_browser.PageCallback(s_bag->Browser().Handle(),
                         R"({"data":{"itemguid":5,"proptype":2,"effectType":0}})");
  EXPECT_TRUE(g_calls.empty());
}

// Action 1 just closes the window; action 0 uses the item and then closes it. The window is shown
// again in between, as the first callback has hidden it and the second check would otherwise prove
// nothing.
TEST_F(PageWindows, BuyCallbacks_CloseOrUseAndClose) {
  s_buy->LoadBuyPage();
  s_buy->ShowWindow(SW_SHOW);
  g_browser.PageCallback(s_buy->Browser().Handle(), R"({"data":{"action":1}})");
  EXPECT_TRUE(g_calls.empty());
  EXPECT_FALSE(::IsWindowVisible(s_buy->m_hWnd));
  s_buy->ShowWindow(SW_SHOW);
  g_browser.PageCallback(s_buy->Browser().Handle(),
                         R"({"data":{"action":0,"itemguid":5,"proptype":2}})");
  EXPECT_EQ(g_calls, std::vector<std::string>{"use 5 2"});
  EXPECT_FALSE(::IsWindowVisible(s_buy->m_hWnd));
}

// An object without data is dropped, but data without an itemguid still refreshes, with id 0. A
// direct RefreshProps ends in the same service as the page's callbacks.
TEST_F(PageWindows, ShopCallback_RefreshesProps_EmptyObjectSendsNothing) {
  s_shop->LoadShopPage();
  g_browser.PageCallback(s_shop->Browser().Handle(), "{}");
  EXPECT_TRUE(g_calls.empty());
  g_browser.PageCallback(s_shop->Browser().Handle(), R"({"data":{"MsgId":1,"itemguid":44}})");
  g_browser.PageCallback(s_shop->Browser().Handle(), R"({"data":{"MsgId":2}})");
  s_shop->RefreshProps(7);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"refresh 44", "refresh 0", "refresh 7"}));
}

TEST_F(PageWindows, ShopHitTest_CloseIsClientElsewhereCaption) {
  s_shop->ShowCentred();
  // Painted before CloseRect is asked for; the assertion after it stops the test if the rectangle
  // is still empty.
  PrintClient(s_shop->m_hWnd);
  const RECT rc = s_shop->CloseRect();
  ASSERT_GT(rc.right, rc.left);
  // WM_NCHITTEST carries screen coordinates and WM_LBUTTONUP client ones, so these points are
  // converted while the click below uses the rectangle as it is.
  POINT in{rc.left + 3, rc.top + 3}, out{40, 300};
  ::ClientToScreen(s_shop->m_hWnd, &in);
  ::ClientToScreen(s_shop->m_hWnd, &out);
  EXPECT_EQ(::SendMessageA(s_shop->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(in.x, in.y)), HTCLIENT);
  EXPECT_EQ(::SendMessageA(s_shop->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(out.x, out.y)), HTCAPTION);
  ::SendMessageA(s_shop->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 3, rc.top + 3));
  EXPECT_FALSE(::IsWindowVisible(s_shop->m_hWnd));
  // The same point answered HTCLIENT while the window was shown; once it is hidden the close
  // button no longer counts.
  EXPECT_EQ(::SendMessageA(s_shop->m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(in.x, in.y)), HTCAPTION);
}

// The script must reach the browser with its quotes untouched. No page is loaded first, so the
// record holds this one line.
TEST_F(PageWindows, BackpackScript_GoesToItsBrowser) {
  s_bag->ExecuteJavaScript("OnClientCommand('{\"result\":\"3\"}')");
  EXPECT_EQ(g_browser.TakeRecord(),
            Line("js", s_bag->Browser().Handle(), "OnClientCommand('{\"result\":\"3\"}')"));
}

}  // namespace
