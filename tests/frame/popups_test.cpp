// The web notice of message 585 and the help dialog on the display, over a
// recording browser (no page renders under Wine) and the owner-draw scroll bar.
#include "afx/olecontrol.h"
#include "framework/widgets/zq_help_dlg.h"
#include "framework/widgets/zq_popup_frame_dlg.h"
#include "outside/cefbrowser/cef_browser.h"
#include "tests/art/dib_builder.h"
#include "tests/frame/frame_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the notice popup and the help dialog as real windows, checking what they show, where they
// send their browser and how they answer mouse, scroll and close messages. WebNotice tests share
// one dialog object but make its window anew with CreatePopup, and SetUp empties the navigation
// list that the recording browsers append to. HelpPicture tests share one dialog from MakeHelp, so
// a test that scrolls or hides it puts it back. The remaining tests build their own objects, and
// one replaces the recording browser with the program's wrapper until it ends.
class WebNotice : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Called for its effect alone: the theme has to be in place before the dialog is built.
    FrameTheme();
    s_notice = new CZQWebNoticeDlg(nullptr);
  }
  static void TearDownTestSuite() {
    delete s_notice;
    s_notice = nullptr;
  }
  // The list is one static for the whole program, so addresses left by earlier tests would upset
  // the exact counts below.
  void SetUp() override { RecordedNavigations().clear(); }
  static CZQWebNoticeDlg* s_notice;
};
CZQWebNoticeDlg* WebNotice::s_notice = nullptr;

TEST_F(WebNotice, PushedPage_IsShownInAPopupOfItsSizeWithTheServersTitle) {
  ASSERT_TRUE(s_notice->CreatePopup(400, 300));
  s_notice->SetTitle("活动公告");
  ASSERT_TRUE(s_notice->Navigate("https://notice.example/a"));
  EXPECT_TRUE(s_notice->IsWindowVisible());
  CRect rc;
  s_notice->GetWindowRect(&rc);
  EXPECT_EQ(400, rc.Width());
  EXPECT_EQ(300, rc.Height());
  EXPECT_STREQ("温馨提示 - 活动公告", s_notice->GetTitle());
  // An assertion rather than an expectation, because the next line indexes the first entry.
  ASSERT_EQ(1u, RecordedNavigations().size());
  EXPECT_EQ("https://notice.example/a", RecordedNavigations()[0]);
  // The browser fills the frame's inner rectangle (borders 5, caption 25).
  CRect inner;
  // The caption takes the place of a top border, so the height loses 25 and one 5 (270 left) while
  // the width loses a 5 on both sides (390 left).
  s_notice->GetBrowser()->GetWnd()->GetWindowRect(&inner);
  EXPECT_EQ(400 - 10, inner.Width());
  EXPECT_EQ(300 - 25 - 5, inner.Height());
  auto shot = CaptureWindow(s_notice->m_hWnd);
  // The picture is for looking at; no check compares it.
  WritePng(*shot, "web_notice.png");
}

TEST_F(WebNotice, EmptyTitle_KeepsThePreviousOne) {
  ASSERT_TRUE(s_notice->CreatePopup(300, 200));
  s_notice->SetTitle("一");
  s_notice->SetTitle("");
  EXPECT_STREQ("温馨提示 - 一", s_notice->GetTitle());
}

TEST_F(WebNotice, NonWebAddress_IsNotShown) {
  ASSERT_TRUE(s_notice->CreatePopup(300, 200));
  // A refused address returns FALSE before the browser is reached. The popup stays hidden too,
  // because CreatePopup does not show it: an accepted Navigate does.
  EXPECT_FALSE(s_notice->Navigate("file:///c:/windows/win.ini"));
  EXPECT_FALSE(s_notice->Navigate("javascript:alert(1)"));
  EXPECT_TRUE(RecordedNavigations().empty());
  EXPECT_FALSE(s_notice->IsWindowVisible());
}

TEST_F(WebNotice, HugeSize_IsHeldWithinTheScreen) {
  // Both limits in one call: the width of 100000 is cut to the screen's, and the height of -20 is
  // raised to at least 1.
  ASSERT_TRUE(s_notice->CreatePopup(100000, -20));
  CRect rc;
  s_notice->GetWindowRect(&rc);
  EXPECT_EQ(::GetSystemMetrics(SM_CXSCREEN), rc.Width());
  EXPECT_GE(rc.Height(), 1);
}

TEST_F(WebNotice, SecondPage_ReplacesTheWindow) {
  ASSERT_TRUE(s_notice->CreatePopup(300, 200));
  // Kept apart because the second CreatePopup overwrites m_hWnd; the old window must be destroyed,
  // not left behind.
  const HWND hFirst = s_notice->m_hWnd;
  ASSERT_TRUE(s_notice->CreatePopup(320, 240));
  EXPECT_FALSE(::IsWindow(hFirst));
  CRect rc;
  s_notice->GetWindowRect(&rc);
  EXPECT_EQ(320, rc.Width());
}

TEST_F(WebNotice, CloseBox_SendsTheBrowserToBlankAndHides) {
  ASSERT_TRUE(s_notice->CreatePopup(300, 200));
  ASSERT_TRUE(s_notice->Navigate("http://notice.example/"));
  CRect rc;
  s_notice->GetWindowRect(&rc);
  // The box is measured from the window's top left corner, while non-client mouse messages carry
  // screen coordinates, so the window's origin is added.
  const CRect box = s_notice->GetCloseBoxRect();
  const CPoint pt(rc.left + box.CenterPoint().x, rc.top + box.CenterPoint().y);
  // HTSYSMENU is the popup's hit code for its close box, and the button messages below have to
  // carry the same code.
  EXPECT_EQ(HTSYSMENU, s_notice->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
  // The press only marks the box; closing waits for the release.
  s_notice->SendMessage(WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(pt.x, pt.y));
  EXPECT_TRUE(s_notice->IsClosePressed());
  s_notice->SendMessage(WM_NCLBUTTONUP, HTSYSMENU, MAKELPARAM(pt.x, pt.y));
  EXPECT_FALSE(s_notice->IsWindowVisible());
  // GetUrl gives the popup's own idea of the address and the recorded list what the browser was
  // told, so both are checked.
  EXPECT_STREQ("about:blank", s_notice->GetUrl());
  EXPECT_EQ("about:blank", RecordedNavigations().back());
  // The next page shows it again.
  ASSERT_TRUE(s_notice->Navigate("http://notice.example/2"));
  EXPECT_TRUE(s_notice->IsWindowVisible());
}

TEST_F(WebNotice, CloseBoxReleasedElsewhere_LeavesThePopupOpen) {
  ASSERT_TRUE(s_notice->CreatePopup(300, 200));
  ASSERT_TRUE(s_notice->Navigate("http://notice.example/"));
  CRect rc;
  s_notice->GetWindowRect(&rc);
  const CRect box = s_notice->GetCloseBoxRect();
  const CPoint in(rc.left + box.CenterPoint().x, rc.top + box.CenterPoint().y);
  s_notice->SendMessage(WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(in.x, in.y));
  // This point lies in the caption outside the box, which the HTCAPTION answer at the end
  // confirms.
  const CPoint out(rc.left + 20, rc.top + 12);
  s_notice->SendMessage(WM_NCLBUTTONUP, HTCAPTION, MAKELPARAM(out.x, out.y));
  EXPECT_TRUE(s_notice->IsWindowVisible());
  // The release ends the press even where it does not close the popup.
  EXPECT_FALSE(s_notice->IsClosePressed());
  EXPECT_EQ(HTCAPTION, s_notice->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(out.x, out.y)));
}

TEST_F(WebNotice, PageClosingItself_HidesLikeTheCloseBox) {
  ASSERT_TRUE(s_notice->CreatePopup(300, 200));
  ASSERT_TRUE(s_notice->Navigate("http://notice.example/"));
  // Calls the handler directly; the WebNoticeControl test reaches it through the control's event.
  s_notice->OnWindowClosing();
  EXPECT_FALSE(s_notice->IsWindowVisible());
  EXPECT_STREQ("about:blank", s_notice->GetUrl());
}

TEST_F(WebNotice, FrameEdges_RunUnderTheCornersTransparentPixels) {
  ASSERT_TRUE(s_notice->CreatePopup(300, 200));
  // The frame drawn onto green: a corner's magenta pixels show what lies below them.
  constexpr COLORREF kGround = RGB(0, 255, 0);
  // The bitmap is made to match the screen because a new memory DC holds a monochrome bitmap, and
  // one made to match that could not keep the green.
  HDC hScreen = ::GetDC(nullptr);
  CDC dc;
  CBitmap bitmap;
  ASSERT_TRUE(dc.CreateCompatibleDC(hScreen));
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(hScreen, 300, 200));
  ::ReleaseDC(nullptr, hScreen);
  CSelectScope sel(dc);
  ASSERT_TRUE(sel.Select(bitmap));
  CBrush ground;
  ground.CreateSolidBrush(kGround);
  const RECT all = {0, 0, 300, 200};
  ::FillRect(dc, &all, ground);
  // Drawn into the bitmap instead of the window, so whatever the frame leaves unpainted stays
  // green.
  s_notice->DrawCaption(CDCHandle(dc));
  // The outermost pixel of each shipped corner is magenta.
  EXPECT_EQ(kGround, dc.GetPixel(0, 0)) << "the top-left corner comes first: nothing below it";
  struct Corner {
    const char* name;
    int x, y;
  };
  // In a 300 x 200 frame the last pixel is (299, 199). At these three corners an edge must already
  // lie below the magenta, so green here means that the edge stopped short or was drawn too late.
  for (const Corner& c : {Corner{"top-right", 299, 0}, Corner{"bottom-left", 0, 199},
                          Corner{"bottom-right", 299, 199}})
    EXPECT_NE(kGround, dc.GetPixel(c.x, c.y)) << c.name << " shows the edge under it";
}

// The wrapper is made by its run-time class, as the library's other windows are.
TEST(WebBrowser, RuntimeClass_CreatesTheWrapper) {
  const CRuntimeClass* pOwn = RUNTIME_CLASS(CWebBrowser2);
  // The class is reached both directly and by its registered name, and either way must make the
  // same object.
  for (const CRuntimeClass* pClass : {pOwn, CRuntimeClass::FromName("CWebBrowser2")}) {
    ASSERT_NE(nullptr, pClass);
    std::unique_ptr<CObject> p(pClass->CreateObject());
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("CWebBrowser2", p->GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CWnd)));
    // A cross-cast: CObject and the interface are not related by inheritance, so only the run-time
    // type of the object can connect them.
    EXPECT_NE(nullptr, dynamic_cast<IZQWebBrowser*>(p.get()));
  }
}

// A dispatch interface that keeps what Navigate handed it.
class CRecordingDispatch : public IDispatch {
 public:
  DISPID nDispId = 0;
  WORD wFlags = 0;
  std::vector<VARTYPE> types;  // the arguments in the order of the call
  // What the by-reference arguments point to, since types shows only that they are references.
  std::vector<VARTYPE> referred;
  // A copy, because the string handed to Invoke belongs to the caller, who may free it after the
  // call.
  std::wstring strUrl;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
    if (riid != IID_IUnknown && riid != IID_IDispatch) return E_NOINTERFACE;
    *ppv = this;
    return S_OK;
  }
  // The count stays at 1 and nothing is deleted, because the object lives on the test's stack.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pn) override {
    *pn = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  // Looking the method up by name fails here, so the caller has to use the fixed dispatch id.
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* pParams,
                                   VARIANT*, EXCEPINFO*, UINT*) override {
    nDispId = id;
    wFlags = flags;
    // DISPPARAMS holds its arguments last first, so walking down gives the order of the call: of
    // five arguments, index 4 is the address and index 0 the last option. Testing before the
    // decrement keeps the unsigned index from wrapping, also with no arguments.
    for (UINT i = pParams->cArgs; i-- > 0;) {
      const VARIANT& v = pParams->rgvarg[i];
      types.push_back(v.vt);
      // A null BSTR counts as an empty string, but a wstring must not be assigned from a null
      // pointer.
      if (v.vt == VT_BSTR) strUrl = v.bstrVal ? v.bstrVal : L"";
      if (v.vt == (VT_BYREF | VT_VARIANT)) referred.push_back(v.pvarVal->vt);
    }
    return S_OK;
  }
};

TEST(WebBrowser, Navigate_PassesTheAddressAndFourEmptyOptionalArguments) {
  CRecordingDispatch dispatch;
  ASSERT_EQ(S_OK, ZQInvokeNavigate(&dispatch, "https://notice.example/活动"));
  EXPECT_EQ(CWebBrowser2::kDispNavigate, dispatch.nDispId);
  EXPECT_EQ(DISPATCH_METHOD, dispatch.wFlags);
  const std::vector<VARTYPE> expected = {VT_BSTR, VT_BYREF | VT_VARIANT, VT_BYREF | VT_VARIANT,
                                         VT_BYREF | VT_VARIANT, VT_BYREF | VT_VARIANT};
  EXPECT_EQ(expected, dispatch.types);
  // The options are passed as references to empty variants, not left out of the call.
  EXPECT_EQ(std::vector<VARTYPE>(4, VT_EMPTY), dispatch.referred);
  // The address goes in as narrow text and must come out as UTF-16, its two Chinese characters as
  // 6D3B and 52A8.
  EXPECT_EQ(L"https://notice.example/\u6D3B\u52A8", dispatch.strUrl);
  EXPECT_EQ(E_UNEXPECTED, ZQInvokeNavigate(nullptr, "https://notice.example/"));
}

// The program's own browser wrapper, over the browser library's recording
// control: the page's window.close() arrives as the control's WindowClosing.
TEST(WebNoticeControl, PageClosingItselfByScript_HidesThePopupThroughTheControlsEvent) {
  FrameTheme();
  HMODULE hLib = ::LoadLibraryA("CefBrowser.dll");
  ASSERT_NE(nullptr, hLib);
  // Returns an untyped pointer, so each use casts it to the type of the function it names.
  auto bound = [&](const char* pszName) {
    return reinterpret_cast<void*>(::GetProcAddress(hLib, pszName));
  };
  auto pfnGetRecord = reinterpret_cast<PFN_CefTestGetRecord>(bound("CefTestGetRecord"));
  reinterpret_cast<PFN_CefTestSetRecording>(bound("CefTestSetRecording"))(TRUE);
  ASSERT_TRUE(reinterpret_cast<PFN_Initialize>(bound("Initialize"))(::GetModuleHandleA(nullptr)));
  ASSERT_TRUE(AfxEnableControlContainer());
  // With no factory set the popup makes the program's own wrapper in place of the recording
  // browser.
  ZQSetWebBrowserFactory(nullptr);
  {
    // The inner block destroys the popup and its control before the library is shut down and
    // unloaded.
    CZQWebNoticeDlg notice(nullptr);
    ASSERT_TRUE(notice.CreatePopup(300, 200));
    // Empties the record, so that it starts with the navigation under test.
    pfnGetRecord(nullptr, 0, TRUE);
    ASSERT_TRUE(notice.Navigate("https://notice.example/closes"));
    ASSERT_TRUE(notice.IsWindowVisible());
    // Registering the same string gives the same message number to every caller in the session,
    // which is how the test and the library agree on it.
    const UINT nClose = ::RegisterWindowMessageA(CEF_TEST_WINDOW_CLOSE_MESSAGE);
    // SendMessage returns only when the control has handled the message, so the popup's reaction
    // can be checked at once.
    EXPECT_EQ(1, ::SendMessageA(notice.GetBrowser()->GetWnd()->m_hWnd, nClose, 0, 0));
    EXPECT_FALSE(notice.IsWindowVisible());
    EXPECT_STREQ("about:blank", notice.GetUrl());
    // The first call only asks for the length and leaves the record alone. The extra byte is room
    // for the terminator, and the resize after the second call drops it again.
    std::string record(size_t(pfnGetRecord(nullptr, 0, FALSE)) + 1, '\0');
    record.resize(size_t(pfnGetRecord(&record[0], int(record.size()), TRUE)));
    // The popup sends its browser to the blank page while the event is on.
    const std::vector<std::string> steps = {"navigate https://notice.example/closes",
                                            "window.close", "navigate about:blank",
                                            "closing not cancelled"};
    size_t at = 0;
    for (const std::string& step : steps) {
      // Searching on from the previous hit checks the order of the steps, while other entries may
      // lie between them. This works because no two steps share the same text.
      at = record.find(step, at);
      ASSERT_NE(std::string::npos, at) << step << " in\n" << record;
    }
  }
  // Later tests expect the recording browser again.
  InstallRecordingBrowser();
  // Shutdown has to run before FreeLibrary, as its code lies in the library.
  reinterpret_cast<PFN_Shutdown>(bound("Shutdown"))();
  ::FreeLibrary(hLib);
}

TEST(WebNoticeFactory, TheProgramsFactory_MakesTheRealNotice) {
  FrameTheme();
  CZQFrameNetWindowFactory factory;
  auto notice = factory.CreateWebNotice(nullptr);
  EXPECT_NE(nullptr, dynamic_cast<CZQWebNoticeDlg*>(notice.get()));
}

// ---- the help dialog --------------------------------------------------------------

// Further keys of the help section, written after the kind.
using HelpKeys = std::vector<std::pair<const char*, const char*>>;

// Makes and shows a help dialog of the given kind: 0 shows the picture, 1 the program's own help
// page and 2 the page at pszUrl. The theme file is reset first, so that keys from an earlier test
// do not linger, and the new keys are written before the dialog exists. The result is null if the
// window cannot be created.
std::unique_ptr<CZQHelpDlg> MakeHelp(int nKind, const char* pszUrl, const HelpKeys& keys = {}) {
  FrameTheme().Reset();
  FrameTheme().Write("ZQDLG_help", "HelpType", std::to_string(nKind).c_str());
  for (const auto& key : keys) FrameTheme().Write("ZQDLG_help", key.first, key.second);
  auto dlg = std::make_unique<CZQHelpDlg>(nullptr, pszUrl);
  if (!dlg->Create(IDD_ZQ_HELP, nullptr)) return nullptr;
  dlg->ShowWindow(SW_SHOW);
  dlg->UpdateWindow();
  PumpPending();
  return dlg;
}

class HelpPicture : public ::testing::Test {
 protected:
  // The static pointer takes over ownership until TearDownTestSuite. A failed creation leaves it
  // null, which is why the tests of this fixture begin by asserting it.
  static void SetUpTestSuite() { s_help = MakeHelp(0, "https://help.example/detail").release(); }
  static void TearDownTestSuite() {
    delete s_help;
    s_help = nullptr;
  }
  static CZQHelpDlg* s_help;
};
CZQHelpDlg* HelpPicture::s_help = nullptr;

TEST_F(HelpPicture, TallPicture_GetsAScrollBarOfItsHeightWithTheAreasPage) {
  ASSERT_TRUE(s_help);
  IZQHelpScrollBar* pBar = s_help->GetScrollBar();
  ASSERT_TRUE(pBar);
  // Starting at -1 makes a range that was never filled in fail the check for 0.
  int nMin = -1, nMax = -1;
  pBar->GetScrollRange(&nMin, &nMax);
  EXPECT_EQ(0, nMin);
  EXPECT_EQ(600, nMax);
  const int page = s_help->GetPictureArea().Height();
  EXPECT_LT(page, 600);
  // The window is the picture plus one scroll-bar frame (15) wide.
  CRect rc;
  s_help->GetClientRect(&rc);
  EXPECT_EQ(300 + 15, rc.Width());
  // The 70 is two rows of 35, one for the close button and one for the detail line.
  EXPECT_EQ(rc.bottom - 70, s_help->GetPictureArea().bottom);
}

TEST_F(HelpPicture, ScrollCodes_MoveByLinePageAndToTheEnd) {
  ASSERT_TRUE(s_help);
  IZQHelpScrollBar* pBar = s_help->GetScrollBar();
  ASSERT_TRUE(pBar);
  const int page = s_help->GetPictureArea().Height();
  // Starts from the top, whatever position an earlier test left.
  s_help->SendMessage(WM_VSCROLL, SB_TOP);
  EXPECT_EQ(0, pBar->GetScrollPos());
  s_help->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(16, pBar->GetScrollPos());
  // One line down is 16, less than a page, so the page up stops at 0 instead of going negative.
  s_help->SendMessage(WM_VSCROLL, SB_PAGEUP);
  EXPECT_EQ(0, pBar->GetScrollPos());
  // The bar keeps the last page in view: it holds no position past 600 - page + 1.
  const int last = 600 - page + 1;
  s_help->SendMessage(WM_VSCROLL, SB_LINEDOWN);
  s_help->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  // With a page of 400, say, last is 201, and 16 + 400 = 416 is held at 201.
  EXPECT_EQ(std::min(16 + page, last), pBar->GetScrollPos());
  s_help->SendMessage(WM_VSCROLL, SB_TOP);
  s_help->SendMessage(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(last, pBar->GetScrollPos());
  // The low word carries the scroll code and the high word the thumb's position, here 100.
  s_help->SendMessage(WM_VSCROLL, SB_THUMBTRACK | (100 << 16));
  EXPECT_EQ(std::min(100, last), pBar->GetScrollPos());
  s_help->SendMessage(WM_VSCROLL, SB_TOP);
}

TEST_F(HelpPicture, HttpsDetail_BecomesALinkAroundTheWord) {
  ASSERT_TRUE(s_help);
  EXPECT_TRUE(s_help->HasLink());
  char text[512] = {};
  ::GetDlgItemTextA(s_help->m_hWnd, IDC_ZQ_HELP_DETAIL, text, sizeof text);
  // The detail address becomes the target of the link, and only the word for "here" lies inside
  // the tag.
  EXPECT_STREQ("详细帮助请点击<A href=\"https://help.example/detail\">这里</a>。", text);
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(s_help->m_hWnd, IDC_ZQ_HELP_DETAIL)));
}

TEST_F(HelpPicture, Screenshot_ShowsThePictureAndTheSkinnedScrollBar) {
  ASSERT_TRUE(s_help);
  s_help->SendMessage(WM_VSCROLL, SB_TOP);
  s_help->SetForegroundWindow();
  PumpPending();
  auto top = CaptureWindow(s_help->m_hWnd);
  WritePng(*top, "help_scroll_bar.png");
  const CRect area = s_help->GetPictureArea();
  EXPECT_TRUE(NearColour(RGB(250, 220, 200), top->Pixel(area.left + 10, area.top + 10)));
  // The bar's up arrow is the skin's first cell (red), its track the fourth (yellow).
  CRect bar;
  ::GetWindowRect(s_help->GetScrollBar()->GetHwnd(), &bar);
  // Brings the bar into client coordinates, the ones the picture area is given in.
  s_help->ScreenToClient(&bar);
  EXPECT_TRUE(NearColour(RGB(200, 40, 40), top->Pixel(bar.left + 7, bar.top + 3)));
  // With the picture at its top the thumb is at the other end, so 40 pixels above the bottom there
  // is bare track.
  EXPECT_TRUE(NearColour(RGB(200, 200, 40), top->Pixel(bar.left + 7, bar.bottom - 40)));
  // A page down shows the picture's later bands at the top.
  s_help->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  PumpPending();
  auto down = CaptureWindow(s_help->m_hWnd);
  // The tolerance of 4 is tight, so that even a band of a similar shade counts as a different one.
  EXPECT_FALSE(NearColour(RGB(250, 220, 200), down->Pixel(area.left + 10, area.top + 10), 4));
  s_help->SendMessage(WM_VSCROLL, SB_TOP);
}

TEST_F(HelpPicture, CloseButton_SitsUnderThePictureAndHasTheFocus) {
  ASSERT_TRUE(s_help);
  HWND hClose = ::GetDlgItem(s_help->m_hWnd, IDOK);
  EXPECT_EQ(hClose, ::GetFocus());
  // With the link, two rows of 35 lie under the picture: the button is centred
  // in the first, above the detail line's row.
  CRect rc;
  ::GetWindowRect(hClose, &rc);
  s_help->ScreenToClient(&rc);
  const int below = s_help->GetPictureArea().bottom;
  // For example, a button 21 high starts (35 - 21) / 2 = 7 pixels below the picture.
  EXPECT_EQ(below + (35 - rc.Height()) / 2, rc.top);
  CRect client;
  s_help->GetClientRect(&client);
  EXPECT_EQ((client.Width() - rc.Width()) / 2, rc.left);
}

TEST_F(HelpPicture, Close_HidesAndTakesTheCheckBox) {
  ASSERT_TRUE(s_help);
  ::CheckDlgButton(s_help->m_hWnd, IDC_ZQ_HELP_REMIND, BST_UNCHECKED);
  // Closing hides the window without destroying it and copies the box's state to m_nRemind, so the
  // shared dialog can be shown again below.
  s_help->SendMessage(WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(s_help->IsWindowVisible());
  EXPECT_EQ(0, s_help->m_nRemind);
  s_help->ShowWindow(SW_SHOW);
}

TEST(HelpDetail, EmptyOrNonWebDetail_HidesTheLine) {
  for (const char* url : {"", "file:///c:/help.htm"}) {
    auto dlg = MakeHelp(0, url);
    ASSERT_TRUE(dlg) << url;
    EXPECT_FALSE(dlg->HasLink()) << url;
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(dlg->m_hWnd, IDC_ZQ_HELP_DETAIL))) << url;
  }
}

TEST(HelpPage, HelpPageKind_IsAtMost580HighAndShowsTheOwnHelpPage) {
  RecordedNavigations().clear();
  auto dlg = MakeHelp(1, "");
  ASSERT_TRUE(dlg);
  CRect rc;
  dlg->GetWindowRect(&rc);
  EXPECT_EQ(580, rc.Height());
  EXPECT_EQ(780 + 2 * dlg->GetBorderWidth(), rc.Width());
  EXPECT_EQ(::GetDlgItem(dlg->m_hWnd, IDOK), ::GetFocus());
  ASSERT_EQ(1u, RecordedNavigations().size());
  const std::string& url = RecordedNavigations()[0];
  // The last 14 characters are the 5 of the folder part and the 9 of the file part; the path
  // before them is left open.
  EXPECT_EQ("\\Help\\Help.htm", url.substr(url.size() - 14));
}

TEST(HelpPage, GivenPageKind_NavigatesOnlyAWebAddress) {
  RecordedNavigations().clear();
  auto dlg = MakeHelp(2, "https://help.example/page");
  ASSERT_TRUE(dlg);
  ASSERT_EQ(1u, RecordedNavigations().size());
  EXPECT_EQ("https://help.example/page", RecordedNavigations()[0]);
  auto bad = MakeHelp(2, "file:///c:/x.htm");
  ASSERT_TRUE(bad);
  // The second dialog still opens, but the count stays at 1 because its file address never reaches
  // the browser.
  EXPECT_EQ(1u, RecordedNavigations().size());
}

TEST(HelpPage, ShapedCloseButton_LeavesOnlyItsShapeUnpainted) {
  // Five frames of 40 x 20; the fifth is the shape, white where the button is not
  // (its top-left 4 x 4 corner, and the bottom-right pixel that names the key).
  constexpr int cx = 40, cy = 20;
  // The strip is 200 x 20. Its first 160 columns are plain grey, and column 160 is fx 0 of the
  // shape frame, so (160, 0) is white and (199, 19) is the key pixel.
  const std::vector<uint8_t> strip = BmpFile(PackedDib24(5 * cx, cy, [](int x, int y) {
    if (x < 4 * cx) return 0x808080u;
    const int fx = x - 4 * cx;
    return ((fx < 4 && y < 4) || (fx == cx - 1 && y == cy - 1)) ? 0xFFFFFFu : 0x000000u;
  }));
  // MakeHelp resets only the theme file, so a bitmap put into the Theme folder beforehand is still
  // there when the dialog loads it.
  ASSERT_TRUE(TempDir::WriteAll(FrameTheme().Root() + "\\Theme\\shaped_ok.bmp",
                                std::string(strip.begin(), strip.end())));
  // A low page, so that the button's row lies below the browser.
  auto dlg = MakeHelp(1, "", {{"IDOK", "1, shaped_ok.bmp"}, {"WebHeight", "300"}});
  ASSERT_TRUE(dlg);
  HWND hClose = ::GetDlgItem(dlg->m_hWnd, IDOK);
  CRgn shape;
  // GetWindowRgn copies into a region that already exists, so an empty one is made first. It
  // returns ERROR for a window without a region.
  shape.CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(ERROR, ::GetWindowRgn(hClose, shape)) << "the strip gives the button its shape";
  CRect rc;
  ::GetWindowRect(hClose, &rc);
  dlg->ScreenToClient(&rc);

  HDC hScreen = ::GetDC(nullptr);
  CDC dc;
  CBitmap bitmap;
  ASSERT_TRUE(dc.CreateCompatibleDC(hScreen));
  // PtVisible is also false outside the bitmap, so the bitmap has to be large enough to cover the
  // button and its surroundings.
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(hScreen, 1200, 800));
  ::ReleaseDC(nullptr, hScreen);
  CSelectScope sel(dc);
  ASSERT_TRUE(sel.Select(bitmap));
  CDCHandle handle(dc);
  dlg->DrawBefore(&handle);
  // One pixel in from the button's corner lies in the white 4 x 4 block, outside the shape, so the
  // dialog must still paint there.
  EXPECT_TRUE(::PtVisible(dc, rc.left + 1, rc.top + 1)) << "the skin shows around the shape";
  EXPECT_FALSE(::PtVisible(dc, rc.left + cx / 2, rc.top + cy / 2)) << "the button draws itself";
  EXPECT_TRUE(::PtVisible(dc, rc.left - 5, rc.top + cy / 2));
  // Completes the pair begun by DrawBefore while the DC still exists.
  dlg->DrawAfter(&handle);
}

}  // namespace
