// CefBrowser.dll bound by name as the program binds it: browsers in recording
// mode (pages cannot render under Wine here), the page callback's road to the
// parent window, and the calls that must fail.
#include "outside/cefbrowser/cef_browser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

// Loads CefBrowser.dll at run time, binds its exports by name and drives browsers inside a hidden
// popup window, checking both the return values and the text record the library keeps. A page
// callback arrives as a WM_CEF_CALLBACK message at ParentProc, which asks the library whether the
// message is its own and appends a Callback to g_callbacks for the test to read. Library, function
// table and parent window are shared by the suite, so SetUp switches recording on and empties
// record and list before each test. A new browser's window is found by comparing the parent's
// children before and after its creation.
struct Callback {
  HWND to;
  WPARAM wParam;
  bool fromLibrary;
  std::string text;  // read only when fromLibrary
};

// Differs from the 0 that DefWindowProcW gives for an unknown message and that PageCallback gives
// when it reaches no window, so 77 coming back proves that ParentProc's own answer made the whole
// trip.
constexpr LRESULT kHandled = 77;

// Filled in SetUpTestSuite; the pointers are good until TearDownTestSuite frees the library.
struct Api {
  PFN_Initialize Initialize;
  PFN_Shutdown Shutdown;
  PFN_CreateBrowser CreateBrowser;
  PFN_MoveBrowseWindow MoveBrowseWindow;
  PFN_LoadURL LoadURL;
  PFN_ExecuteJavaScript ExecuteJavaScript;
  PFN_IsBrowserCallback IsBrowserCallback;
  PFN_CefTestSetRecording SetRecording;
  PFN_CefTestGetRecord GetRecord;
  PFN_CefTestPageCallback PageCallback;
  PFN_CefTestGetExternal GetExternal;
};

HMODULE g_lib = nullptr;
Api g_api{};
std::vector<Callback> g_callbacks;

// T is deduced from the member passed in, so each export gets the type its PFN_ typedef declares.
// The result goes out through a parameter because ASSERT_NE can stand only in a function returning
// void.
template <typename T>
void Bind(T* fn, const char* name) {
  *fn = reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(g_lib, name)));
  ASSERT_NE(nullptr, reinterpret_cast<void*>(*fn)) << name;
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CEF_CALLBACK) {
    // The library must be asked here, while the message is being handled: it vouches for the text
    // only during its own call.
    Callback c{hwnd, wParam, g_api.IsBrowserCallback(wParam, lParam) != FALSE, std::string()};
    // lParam is treated as a pointer only after the library has confirmed it, since another sender
    // could put any number there. The text is copied because it need not outlive the message.
    if (c.fromLibrary) c.text = reinterpret_cast<const char*>(lParam);
    g_callbacks.push_back(c);
    return kHandled;
  }
  return ::DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Needs the window class that SetUpTestSuite registers. The window belongs to the thread that
// calls this, which the test with a foreign parent depends on.
HWND MakeParent() {
  return ::CreateWindowExW(0, L"CefTestParent", L"", WS_POPUP, 0, 0, 1000, 700, nullptr, nullptr,
                           ::GetModuleHandleW(nullptr), nullptr);
}

// The child's rectangle in its parent's client coordinates.
RECT ChildRect(HWND child) {
  // GetWindowRect answers in screen coordinates; mapping from the null window turns both corners,
  // read as two POINTs, into client coordinates of the parent.
  RECT rc;
  ::GetWindowRect(child, &rc);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

std::string Show(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) +
         "," + std::to_string(rc.bottom);
}

// Asks twice: the null buffer with FALSE yields the length and leaves the record alone, then TRUE
// empties it after copying. For "shutdown\n" n is 9, the buffer holds 10 with the terminator, and
// the string is cut back to 9.
std::string TakeRecord() {
  const int n = g_api.GetRecord(nullptr, 0, FALSE);
  std::string s(size_t(n) + 1, '\0');
  g_api.GetRecord(&s[0], n + 1, TRUE);
  s.resize(size_t(n));
  return s;
}

std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> out;
  // Visits direct children only, so a control inside a browser's host window is not counted.
  for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

// The one child of the parent that is not among those it had before.
HWND NewChild(HWND parent, const std::vector<HWND>& before) {
  HWND found = nullptr;
  for (HWND c : Children(parent)) {
    bool old = false;
    for (HWND b : before) old = old || b == c;
    if (!old) {
      // Two new children are as wrong as none: both give null, and the caller's assertion fails.
      if (found) return nullptr;
      found = c;
    }
  }
  return found;
}

class CefBrowserTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_lib = ::LoadLibraryW(L"CefBrowser.dll");
    ASSERT_NE(nullptr, g_lib);
    Bind(&g_api.Initialize, "Initialize");
    Bind(&g_api.Shutdown, "Shutdown");
    Bind(&g_api.CreateBrowser, "CreateBrowser");
    Bind(&g_api.MoveBrowseWindow, "MoveBrowseWindow");
    Bind(&g_api.LoadURL, "LoadURL");
    Bind(&g_api.ExecuteJavaScript, "ExecuteJavaScript");
    Bind(&g_api.IsBrowserCallback, "IsBrowserCallback");
    Bind(&g_api.SetRecording, "CefTestSetRecording");
    Bind(&g_api.GetRecord, "CefTestGetRecord");
    Bind(&g_api.PageCallback, "CefTestPageCallback");
    Bind(&g_api.GetExternal, "CefTestGetExternal");
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CefTestParent";
    ::RegisterClassW(&wc);
    // Set before Initialize, so the library starts up already in recording mode.
    g_api.SetRecording(TRUE);
    ASSERT_TRUE(g_api.Initialize(::GetModuleHandleW(nullptr)));
    s_parent = MakeParent();
    ASSERT_NE(nullptr, s_parent);
  }
  // Shutdown comes first, while the parent window and the library's code still exist; unloading
  // comes last because it leaves the pointers in g_api dangling.
  static void TearDownTestSuite() {
    g_api.Shutdown();
    ::DestroyWindow(s_parent);
    ::FreeLibrary(g_lib);
  }
  void SetUp() override {
    // Needed each time because the real-control test switches recording off and leaves it so.
    g_api.SetRecording(TRUE);
    // The result is dropped on purpose: this clears lines left by an earlier test.
    TakeRecord();
    g_callbacks.clear();
  }

  // Browsers of earlier tests stay in this window until a Shutdown, so a test that looks for its
  // own child must list the children before creating it.
  static HWND s_parent;
};
HWND CefBrowserTest::s_parent = nullptr;

}  // namespace

TEST_F(CefBrowserTest, CreateBrowser_ChildWindowFromLeftTopToRightBottom) {
  const std::vector<HWND> before = Children(s_parent);
  // The numbers are left, top, right and bottom, not a size: this child is 796 wide and 502 high.
  const CEFBROWSER h = g_api.CreateBrowser(s_parent, 2, 86, 798, 588, "");
  ASSERT_NE(0, h);
  HWND child = NewChild(s_parent, before);
  ASSERT_NE(nullptr, child);
  EXPECT_EQ("2,86,798,588", Show(ChildRect(child)));
  EXPECT_EQ("create " + std::to_string(h) + " 2,86,798,588 url=\n", TakeRecord());
}

TEST_F(CefBrowserTest, Calls_AreRecordedInTheirOrder) {
  const CEFBROWSER h = g_api.CreateBrowser(s_parent, 0, 0, 956, 174, "http://a.example/show");
  ASSERT_NE(0, h);
  EXPECT_TRUE(g_api.MoveBrowseWindow(h, 0, 0, 956, 174));
  // The escapes must reach the record as written, neither decoded nor cut at the ampersand.
  EXPECT_TRUE(g_api.LoadURL(h, "http://a.example/p?u=%E5%BC%A0&t=T1"));
  EXPECT_TRUE(g_api.ExecuteJavaScript(h, "OnClientCommand('{\"result\":\"3\"}')"));
  const std::string n = std::to_string(h);
  const std::string expected[] = {
      "create " + n + " 0,0,956,174 url=http://a.example/show",
      "move " + n + " 0,0,956,174",
      "load " + n + " http://a.example/p?u=%E5%BC%A0&t=T1",
      "js " + n + " OnClientCommand('{\"result\":\"3\"}')",
  };
  // Joined into one string so that a lost line, an extra one or a changed order fails the
  // comparison.
  std::string all;
  for (const std::string& line : expected) all += line + "\n";
  EXPECT_EQ(all, TakeRecord());
}

TEST_F(CefBrowserTest, MoveBrowseWindow_PlacesTheChild) {
  const std::vector<HWND> before = Children(s_parent);
  // A null address is accepted just as an empty one is.
  const CEFBROWSER h = g_api.CreateBrowser(s_parent, 0, 0, 10, 10, nullptr);
  ASSERT_NE(0, h);
  HWND child = NewChild(s_parent, before);
  ASSERT_NE(nullptr, child);
  EXPECT_TRUE(g_api.MoveBrowseWindow(h, 4, 46, 364, 588));
  EXPECT_EQ("4,46,364,588", Show(ChildRect(child)));
  // Right before left is an empty area, not a negative one.
  EXPECT_TRUE(g_api.MoveBrowseWindow(h, 50, 50, 40, 40));
  // Width and height would both be 40 - 50 = -10; they become 0 while the origin stays at 50,50.
  EXPECT_EQ("50,50,50,50", Show(ChildRect(child)));
}

TEST_F(CefBrowserTest, PageCallback_ReachesTheParentMarkedAndValidOnlyDuringTheCall) {
  const CEFBROWSER h = g_api.CreateBrowser(s_parent, 0, 0, 100, 100, "");
  const std::string json = u8R"({"data":{"MsgId":7,"itemguid":12,"proptype":3,"effectType":1}})";
  // The parent's answer comes back as the return value, so the message has been handled by then
  // and g_callbacks can be read without a message loop.
  EXPECT_EQ(kHandled, g_api.PageCallback(h, json.c_str()));
  ASSERT_EQ(1u, g_callbacks.size());
  EXPECT_EQ(s_parent, g_callbacks[0].to);
  EXPECT_EQ(kCefCallbackMark, g_callbacks[0].wParam);
  EXPECT_TRUE(g_callbacks[0].fromLibrary);
  EXPECT_EQ(json, g_callbacks[0].text);
  // The right mark is not enough: once PageCallback has returned, the same text under the same
  // mark is refused.
  EXPECT_FALSE(g_api.IsBrowserCallback(kCefCallbackMark, reinterpret_cast<LPARAM>(json.c_str())));
}

TEST_F(CefBrowserTest, ForgedMessage_IsNoCallback) {
  static const char forged[] = "{\"data\":{\"action\":0}}";
  ::SendMessageW(s_parent, WM_CEF_CALLBACK, kCefCallbackMark, reinterpret_cast<LPARAM>(forged));
  ::PostMessageW(s_parent, WM_CEF_CALLBACK, kCefCallbackMark, reinterpret_cast<LPARAM>(forged));
  // The sent message was handled at once, but the posted one waits in the queue until this loop
  // dispatches it; together they make the two entries expected below.
  MSG msg;
  while (::PeekMessageW(&msg, s_parent, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
  ASSERT_EQ(2u, g_callbacks.size());
  EXPECT_FALSE(g_callbacks[0].fromLibrary);
  EXPECT_FALSE(g_callbacks[1].fromLibrary);
}

TEST_F(CefBrowserTest, ExternalCalledLikeAPageScript_TakesTheSameRoad) {
  const CEFBROWSER h = g_api.CreateBrowser(s_parent, 0, 0, 100, 100, "");
  IDispatch* ext = g_api.GetExternal(h);
  ASSERT_NE(nullptr, ext);
  wchar_t name[] = L"SendClientMessage";
  LPOLESTR names[] = {name};
  DISPID id = DISPID_UNKNOWN;
  // A script host works in the same two steps: it turns the name into an id, then invokes that id.
  ASSERT_EQ(S_OK, ext->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id));

  VARIANT arg;
  ::VariantInit(&arg);
  V_VT(&arg) = VT_BSTR;
  // The string goes in as UTF-16 and must reach the parent as UTF-8, where these two characters
  // take three bytes each.
  V_BSTR(&arg) = ::SysAllocString(L"{\"data\":{\"name\":\"\u5f20\u4e09\"}}");
  DISPPARAMS params{&arg, nullptr, 1, 0};
  VARIANT result;
  ::VariantInit(&result);
  EXPECT_EQ(S_OK, ext->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result,
                              nullptr, nullptr));
  EXPECT_EQ(VT_I4, V_VT(&result));
  // ParentProc's answer travels back to the script as the method's result.
  EXPECT_EQ(kHandled, V_I4(&result));
  ASSERT_EQ(1u, g_callbacks.size());
  EXPECT_TRUE(g_callbacks[0].fromLibrary);
  EXPECT_EQ(u8"{\"data\":{\"name\":\"张三\"}}", g_callbacks[0].text);

  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(DISP_E_BADPARAMCOUNT, ext->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                                              &none, nullptr, nullptr, nullptr));
  EXPECT_EQ(DISP_E_MEMBERNOTFOUND,
            ext->Invoke(id + 1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr,
                        nullptr, nullptr));
  wchar_t other[] = L"Navigate";
  LPOLESTR otherNames[] = {other};
  EXPECT_EQ(DISP_E_UNKNOWNNAME, ext->GetIDsOfNames(IID_NULL, otherNames, 1, 0, &id));
  ::VariantClear(&arg);
  ext->Release();
  // Still the single entry of the good call: the wrong argument count, the unknown id and the
  // unknown name sent nothing.
  EXPECT_EQ(1u, g_callbacks.size());
}

TEST_F(CefBrowserTest, ReparentedBrowser_CallsBackOnlyTheWindowItWasCreatedIn) {
  const std::vector<HWND> before = Children(s_parent);
  const CEFBROWSER h = g_api.CreateBrowser(s_parent, 0, 0, 100, 100, "");
  HWND child = NewChild(s_parent, before);
  ASSERT_NE(nullptr, child);
  // The second window has the same class, so a callback sent there would also land in ParentProc;
  // the recorded window handle tells the two apart.
  HWND other = MakeParent();
  ::SetParent(child, other);
  EXPECT_EQ(kHandled, g_api.PageCallback(h, "{}"));
  ASSERT_EQ(1u, g_callbacks.size());
  EXPECT_EQ(s_parent, g_callbacks[0].to);
  ::DestroyWindow(other);
}

TEST_F(CefBrowserTest, ParentDestroyed_CallbackGoesNowhereAndCallsFail) {
  HWND gone = MakeParent();
  const CEFBROWSER h = g_api.CreateBrowser(gone, 0, 0, 100, 100, "");
  ASSERT_NE(0, h);
  ::DestroyWindow(gone);
  // Destroying the parent took its child windows along, so the handle is known but has no window
  // left to serve.
  EXPECT_EQ(0, g_api.PageCallback(h, "{}"));
  EXPECT_TRUE(g_callbacks.empty());
  EXPECT_FALSE(g_api.LoadURL(h, "http://a.example/"));
  EXPECT_FALSE(g_api.MoveBrowseWindow(h, 0, 0, 1, 1));
}

TEST_F(CefBrowserTest, BadArguments_FailWithoutACrash) {
  EXPECT_EQ(0, g_api.CreateBrowser(nullptr, 0, 0, 10, 10, ""));
  EXPECT_EQ(0, g_api.CreateBrowser(::GetDesktopWindow(), 0, 0, 10, 10, ""));
  // Handles rise by one from browser to browser, as the Shutdown test shows, so this number is far
  // beyond those given out here.
  const CEFBROWSER unknown = 999999;
  EXPECT_FALSE(g_api.LoadURL(unknown, "x"));
  EXPECT_FALSE(g_api.ExecuteJavaScript(unknown, "x"));
  EXPECT_FALSE(g_api.MoveBrowseWindow(unknown, 0, 0, 1, 1));
  EXPECT_EQ(0, g_api.PageCallback(unknown, "{}"));
  EXPECT_EQ(nullptr, g_api.GetExternal(unknown));
  // With a valid handle, the null text alone must make the next three calls fail.
  const CEFBROWSER h = g_api.CreateBrowser(s_parent, 0, 0, 10, 10, "");
  EXPECT_FALSE(g_api.LoadURL(h, nullptr));
  EXPECT_FALSE(g_api.ExecuteJavaScript(h, nullptr));
  EXPECT_EQ(0, g_api.PageCallback(h, nullptr));
  EXPECT_TRUE(g_callbacks.empty());
}

TEST_F(CefBrowserTest, ParentOfAnotherThread_GetsNoBrowser) {
  HANDLE made = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HWND foreign = nullptr;
  // A window can be destroyed only by the thread that made it, so the owner waits until the
  // attempt is over and then cleans up itself. The first event also makes sure that foreign is set
  // before it is used.
  std::thread owner([&] {
    foreign = MakeParent();
    ::SetEvent(made);
    ::WaitForSingleObject(done, 10000);
    ::DestroyWindow(foreign);
  });
  ::WaitForSingleObject(made, 10000);
  EXPECT_EQ(0, g_api.CreateBrowser(foreign, 0, 0, 10, 10, ""));
  ::SetEvent(done);
  owner.join();
  ::CloseHandle(made);
  ::CloseHandle(done);
  EXPECT_EQ("", TakeRecord());
}

TEST_F(CefBrowserTest, CallsFromAnotherThread_Fail) {
  const CEFBROWSER h = g_api.CreateBrowser(s_parent, 0, 0, 10, 10, "");
  // Drops the create line, so that the last check sees only what the other thread's calls add.
  TakeRecord();
  // Both results start out as successes, so the checks fail unless the thread really overwrites
  // them.
  BOOL loaded = TRUE;
  CEFBROWSER made = 1;
  std::thread([&] {
    loaded = g_api.LoadURL(h, "http://a.example/");
    made = g_api.CreateBrowser(s_parent, 0, 0, 10, 10, "");
  }).join();
  EXPECT_FALSE(loaded);
  EXPECT_EQ(0, made);
  EXPECT_EQ("", TakeRecord());
}

// Under Wine here mshtml is disabled, so the real control may not come up.
// Without a page the browser is its host window alone; the control comes up
// with the first page, or the load fails and the host stays as it was.
TEST_F(CefBrowserTest, RealControl_ComesUpWithTheFirstPageOrItsLoadFailsCleanly) {
  g_api.SetRecording(FALSE);
  const std::vector<HWND> before = Children(s_parent);
  const CEFBROWSER h = g_api.CreateBrowser(s_parent, 2, 86, 798, 588, "");
  ASSERT_NE(0, h);
  HWND host = NewChild(s_parent, before);
  ASSERT_NE(nullptr, host);
  EXPECT_EQ(nullptr, ::GetWindow(host, GW_CHILD));  // no control yet
  EXPECT_EQ("2,86,798,588", Show(ChildRect(host)));
  EXPECT_TRUE(g_api.MoveBrowseWindow(h, 4, 46, 364, 588));
  EXPECT_EQ("4,46,364,588", Show(ChildRect(host)));
  // No page yet: no document for a script to run in.
  EXPECT_FALSE(g_api.ExecuteJavaScript(h, "1"));
  // Either outcome passes; the later checks hold for both.
  const BOOL bLoaded = g_api.LoadURL(h, "about:blank");
  std::printf("the real control %s\n", bLoaded ? "came up" : "is not available");
  // A second load neither makes a second control nor retries a failed one.
  EXPECT_EQ(bLoaded, g_api.LoadURL(h, "about:blank"));
  // A control would live inside the host window, so the parent gains one child in either case.
  EXPECT_EQ(before.size() + 1, Children(s_parent).size());
  EXPECT_EQ(kHandled, g_api.PageCallback(h, "{}"));
  EXPECT_EQ("", TakeRecord());
}

TEST_F(CefBrowserTest, Shutdown_DestroysTheBrowsersAndInitializeStartsAgain) {
  const std::vector<HWND> before = Children(s_parent);
  const CEFBROWSER h = g_api.CreateBrowser(s_parent, 0, 0, 10, 10, "");
  ASSERT_NE(nullptr, NewChild(s_parent, before));
  g_api.Shutdown();
  // Browsers left by earlier tests must be gone too, not just the one made here.
  EXPECT_TRUE(Children(s_parent).empty());
  EXPECT_FALSE(g_api.LoadURL(h, "x"));
  EXPECT_EQ(0, g_api.CreateBrowser(s_parent, 0, 0, 10, 10, ""));
  ASSERT_TRUE(g_api.Initialize(::GetModuleHandleW(nullptr)));
  EXPECT_NE(0, g_api.CreateBrowser(s_parent, 0, 0, 10, 10, ""));
  const std::string n = std::to_string(h);
  // Numbering continues across the restart with h + 1, so the old handle does not come to mean the
  // new browser. The calls refused in between leave no line.
  EXPECT_EQ("create " + n + " 0,0,10,10 url=\nshutdown\ninitialize\ncreate " +
                std::to_string(h + 1) + " 0,0,10,10 url=\n",
            TakeRecord());
}
