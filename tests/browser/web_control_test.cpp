// The control container's event sink, with the browser library's recording
// WebBrowser control firing the events: a hosted control's WindowClosing
// reaches the parent's map entry for that control, event and argument list,
// and nothing reaches it once the control is gone.
#include "afx/olecontrol.h"
#include "afx/wnd.h"
#include "outside/cefbrowser/cef_browser.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <exdisp.h>
#include <ocidl.h>
#include <olectl.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// {8856F961-340A-11D0-A96B-00C04FD705A2}
constexpr CLSID kClsidWebBrowser = {
    0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};
// The ids belong to two interfaces: Navigate is invoked on the control, while WindowClosing is
// fired by it through DWebBrowserEvents2.
constexpr DISPID kDispNavigate = 104;
constexpr DISPID kDispWindowClosing = 263;
// No control is created with kOtherId, which only has a map entry; kUnmappedId is the reverse, a
// control without an entry.
constexpr UINT kBrowserId = 101, kOtherId = 102, kUnmappedId = 103;

// Entries that must not take the event come before the one that must.
class CEventParent : public CWnd {
 public:
  // Gets one text per handler run, in order, so it shows both which entry took the event and how
  // often.
  std::vector<std::string> events;

 protected:
  void OnWrongArguments() { events.push_back("wrong arguments"); }
  void OnOtherControl() { events.push_back("other control"); }
  void OnOtherEvent() { events.push_back("other event"); }
  void OnClosing() { events.push_back("closing"); }
  DECLARE_MESSAGE_MAP()
};

// Each of the first three entries differs from the last in one point: argument list, control id or
// event id. A lookup that ignored that point would stop at the earlier entry and record its text
// instead of "closing".
BEGIN_MESSAGE_MAP(CEventParent, CWnd)
  ON_EVENT(CEventParent, kBrowserId, kDispWindowClosing, OnWrongArguments, VTS_BOOL)
  ON_EVENT(CEventParent, kOtherId, kDispWindowClosing, OnOtherControl, VTS_BOOL VTS_PBOOL)
  ON_EVENT(CEventParent, kBrowserId, kDispWindowClosing + 1, OnOtherEvent, VTS_BOOL VTS_PBOOL)
  ON_EVENT(CEventParent, kBrowserId, kDispWindowClosing, OnClosing, VTS_BOOL VTS_PBOOL)
END_MESSAGE_MAP()

HMODULE g_lib = nullptr;
PFN_CefTestGetRecord g_pfnGetRecord = nullptr;

// The caller must name T, since nothing in the arguments lets it be deduced. The pointer is good
// only while g_lib stays loaded.
template <typename T>
T Bound(const char* pszName) {
  return reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(g_lib, pszName)));
}

// Reads the length first, then copies and empties the record. Splitting drops the line ends, and
// the final one adds no empty line.
std::vector<std::string> TakeRecord() {
  const int n = g_pfnGetRecord(nullptr, 0, FALSE);
  std::string s(size_t(n) + 1, '\0');
  g_pfnGetRecord(&s[0], n + 1, TRUE);
  s.resize(size_t(n));
  std::vector<std::string> lines;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The control's number in its record lines ("control K create ...").
std::string ControlOf(const std::vector<std::string>& lines) {
  if (lines.empty()) return std::string();
  std::istringstream in(lines[0]);
  std::string word, k;
  in >> word >> k;
  // "control 3 create 5,6,105,56" gives "3"; a line that starts with another word gives an empty
  // string, so the caller's comparison fails.
  return word == "control" ? k : std::string();
}

// Registering the message by name gives this program and the library the same number. It is sent,
// not posted, so the event has run its course when this returns.
LRESULT PageClosesItself(const CWnd& control) {
  return ::SendMessageA(control.m_hWnd, ::RegisterWindowMessageA(CEF_TEST_WINDOW_CLOSE_MESSAGE), 0,
                        0);
}

class HostedControlEvents : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_lib = ::LoadLibraryA("CefBrowser.dll");
    ASSERT_NE(nullptr, g_lib);
    g_pfnGetRecord = Bound<PFN_CefTestGetRecord>("CefTestGetRecord");
    ASSERT_NE(nullptr, g_pfnGetRecord);
    // Must come before the first CreateControl, which needs the container support.
    ASSERT_TRUE(AfxEnableControlContainer());
    Bound<PFN_CefTestSetRecording>("CefTestSetRecording")(TRUE);
    ASSERT_TRUE(Bound<PFN_Initialize>("Initialize")(::GetModuleHandleA(nullptr)));
    s_parent = new CEventParent;
    ASSERT_TRUE(s_parent->CreateEx(0, AfxRegisterWndClass(0), "events", WS_POPUP, 0, 0, 400, 300,
                                   nullptr, nullptr));
  }
  static void TearDownTestSuite() {
    // The parent goes while the library is still loaded; Shutdown is looked up by name here, so
    // the library can be freed only after it.
    delete s_parent;
    Bound<PFN_Shutdown>("Shutdown")();
    ::FreeLibrary(g_lib);
  }
  void SetUp() override {
    s_parent->events.clear();
    // Clearing matters for ControlOf, which takes the control's number from the first line and
    // would otherwise read one left by an earlier control.
    TakeRecord();
  }
  static CEventParent* s_parent;
};
CEventParent* HostedControlEvents::s_parent = nullptr;

TEST_F(HostedControlEvents, PageClosingItself_ReachesTheParentsEntryForItsControl) {
  CWnd control;
  ASSERT_TRUE(control.CreateControl(kClsidWebBrowser, "", WS_CHILD | WS_VISIBLE,
                                    CRect(5, 6, 105, 56), s_parent, kBrowserId));
  char szClass[64] = {};
  ::GetClassNameA(control.m_hWnd, szClass, sizeof szClass);
  // Proves that the class id produced the recording control and not the system's browser, before a
  // message only the former understands is sent.
  ASSERT_STREQ(CEF_TEST_WEB_CONTROL_CLASS, szClass);
  // InvokeHelper reads its variable arguments by the VTS_ list, so the two must agree: one
  // VTS_BSTR, one narrow string. VT_EMPTY with a null pointer says that no result is wanted.
  ASSERT_TRUE(SUCCEEDED(control.InvokeHelper(kDispNavigate, DISPATCH_METHOD, VT_EMPTY, nullptr,
                                             reinterpret_cast<const BYTE*>(VTS_BSTR),
                                             "https://page.example/closes")));
  EXPECT_EQ(1, PageClosesItself(control));
  // Exactly one entry: the event reached the matching handler once and no other.
  EXPECT_EQ(std::vector<std::string>{"closing"}, s_parent->events);
  const std::vector<std::string> record = TakeRecord();
  const std::string k = "control " + ControlOf(record);
  // The last line says "not cancelled" because OnClosing takes no arguments and so leaves the
  // event's cancel flag alone.
  EXPECT_EQ((std::vector<std::string>{k + " create 5,6,105,56",
                                      k + " navigate https://page.example/closes",
                                      k + " window.close", k + " closing not cancelled"}),
            record);
  control.DestroyWindow();
}

TEST_F(HostedControlEvents, ControlWithoutAnEntry_ReachesNoHandler) {
  CWnd control;
  ASSERT_TRUE(control.CreateControl(kClsidWebBrowser, "", WS_CHILD, CRect(0, 0, 10, 10), s_parent,
                                    kUnmappedId));
  // The answer is 1 here as well, so it does not tell whether a handler was found; only the empty
  // list does.
  EXPECT_EQ(1, PageClosesItself(control));
  EXPECT_TRUE(s_parent->events.empty());
  control.DestroyWindow();
}

TEST_F(HostedControlEvents, ControlGone_ItsLateEventReachesNothing) {
  CWnd control;
  ASSERT_TRUE(control.CreateControl(kClsidWebBrowser, "", WS_CHILD, CRect(0, 0, 10, 10), s_parent,
                                    kBrowserId));
  // Fetched before DestroyWindow, because the site through which it is reached goes away with the
  // control's window.
  IDispatch* pDispatch = control.GetControlSite()->GetDispatch();
  pDispatch->AddRef();  // the control object outlives its site
  IConnectionPointContainer* pContainer = nullptr;
  ASSERT_TRUE(SUCCEEDED(pDispatch->QueryInterface(IID_IConnectionPointContainer,
                                                  reinterpret_cast<void**>(&pContainer))));
  control.DestroyWindow();
  // The site let go of its connection: no sink is left to call.
  IConnectionPoint* pPoint = nullptr;
  // The control object is still alive through the references held here, so it can be asked
  // directly whether a sink remains.
  ASSERT_TRUE(SUCCEEDED(pContainer->FindConnectionPoint(DIID_DWebBrowserEvents2, &pPoint)));
  // Unadvise reports CONNECT_E_NOCONNECTION for a cookie without a live connection; success would
  // mean the site had left its sink attached.
  EXPECT_EQ(CONNECT_E_NOCONNECTION, pPoint->Unadvise(1));
  pPoint->Release();
  pContainer->Release();
  // Gives back the reference taken above, the one that kept the control object alive past its
  // site.
  pDispatch->Release();
  EXPECT_TRUE(s_parent->events.empty());
}

}  // namespace
