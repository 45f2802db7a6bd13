// The skinned game frame on the display: creation from the theme, hit codes,
// the sizing modes, caption buttons and tips, the system menu's About item,
// the lobby's show/hide message and the shared region cache.
#include "framework/skin/zq_game_frame.h"
#include "framework/skin/zq_region_cache.h"
#include "framework/skin/zq_skin_dialog.h"
#include "tests/frame/frame_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kW = 800, kH = 600;
constexpr UINT IDS_ABOUT_ITEM = 29937;  // any non-empty string of the library

using Keys = std::vector<std::pair<const char*, const char*>>;

std::unique_ptr<CZQGameFrameWnd> MakeFrame(const Keys& keys) {
  // The theme copy is shared by the whole process and keeps what the last test wrote, so it is
  // reset before the overrides go in. Both steps come before CreateEx, which builds the frame from
  // the theme. A failed creation gives null, and the tests of missing images rely on that.
  FrameTheme().Reset();
  for (const auto& kv : keys) FrameTheme().Write("Frame", kv.first, kv.second);
  auto frame = std::make_unique<CZQGameFrameWnd>();
  frame->m_sizeMinTrack = {100, 100};
  if (!frame->CreateEx(0, nullptr, "Zendral 测试", 0, 30, 30, kW, kH, nullptr, nullptr))
    return nullptr;
  frame->ShowWindow(SW_SHOWNORMAL);
  frame->UpdateWindow();
  // Messages still queued after the first paint are handled here, so that callers see a settled
  // window.
  PumpPending();
  return frame;
}

LRESULT HitAt(CZQGameFrameWnd* pFrame, int x, int y) {
  // WM_NCHITTEST carries screen coordinates, so the point is converted first. The client area
  // covers the whole window, so x and y also count from the window's own corner.
  POINT pt = {x, y};
  pFrame->ClientToScreen(&pt);
  return pFrame->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
}

int FindCommand(CZQCaptionButtons& b, UINT nCmd) {
  // A button left out of the strip shows as -1, which is how the tests below prove that one is
  // absent.
  for (int i = 0; i < b.GetCount(); ++i)
    if (b.GetCommand(i) == nCmd) return i;
  return -1;
}

// A top-level window of this process marked as a skinned dialog, recording
// the lobby commands it gets.
struct MarkedWindow {
  // The window procedure has no object to write to, so the records are static and shared by every
  // MarkedWindow. They outlive each window, and a test clears them before it counts.
  static std::vector<ULONG_PTR>& Got() {
    static std::vector<ULONG_PTR> s_got;
    return s_got;
  }
  static std::vector<WPARAM>& Senders() {
    static std::vector<WPARAM> s_senders;
    return s_senders;
  }
  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // The COPYDATASTRUCT belongs to the sender and is valid only during the call, so the code is
    // copied out at once. WPARAM holds the sending window's handle.
    if (m == WM_COPYDATA) {
      Got().push_back(reinterpret_cast<COPYDATASTRUCT*>(l)->dwData);
      Senders().push_back(w);
      return TRUE;
    }
    return ::DefWindowProcA(h, m, w, l);
  }
  MarkedWindow() {
    // The class stays registered after the first window. A later registration fails harmlessly,
    // its result is not read, and creation finds the class already there.
    WNDCLASSA wc{};
    wc.lpfnWndProc = &Proc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZQFrameTestMarked";
    ::RegisterClassA(&wc);
    // With no parent or owner this popup is a top-level window, where a search for marked windows
    // can find it. It is never shown; the mark set below is what makes it count as a skinned
    // dialog.
    hWnd = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             wc.hInstance, nullptr);
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, ZQ_SKIN_DIALOG_MARK);
  }
  ~MarkedWindow() { ::DestroyWindow(hWnd); }
  HWND hWnd;
};

class FrameWindow : public ::testing::Test {
 protected:
  // One frame serves the whole suite, so a test that hides it or gives it a child has to undo
  // that. If creation fails the pointer is null, which each test asserts against before using it.
  static void SetUpTestSuite() { s_frame = MakeFrame({}).release(); }
  static void TearDownTestSuite() {
    delete s_frame;
    s_frame = nullptr;
  }
  static CZQGameFrameWnd* s_frame;
};
CZQGameFrameWnd* FrameWindow::s_frame = nullptr;

TEST_F(FrameWindow, Created_IsMarkedAndHasNoSystemFrame) {
  ASSERT_TRUE(s_frame);
  EXPECT_EQ(ZQ_GAME_FRAME_MARK, ::GetWindowLongPtrA(s_frame->m_hWnd, GWLP_USERDATA));
  CRect rcWindow, rcClient;
  s_frame->GetWindowRect(&rcWindow);
  s_frame->GetClientRect(&rcClient);
  // Equal widths show that the client area takes the full window and no system border is left
  // beside it. The skin's border is therefore painted, and hit-tested, inside the client area.
  EXPECT_EQ(rcWindow.Width(), rcClient.Width());
  EXPECT_EQ(0u, s_frame->GetExStyle() & WS_EX_CLIENTEDGE);
  EXPECT_TRUE(s_frame->GetStyle() & WS_MAXIMIZEBOX);
}

TEST_F(FrameWindow, TopStrip_IsTwoPixelsHighThenTheTitleDrags) {
  ASSERT_TRUE(s_frame);
  // Rows 0 and 1 size the window and row 2 already drags it. The last call takes the very last
  // pixel, (799, 599), which belongs to the bottom-right grip.
  EXPECT_EQ(HTTOP, HitAt(s_frame, kW / 2, 1));
  EXPECT_EQ(HTCAPTION, HitAt(s_frame, kW / 2, 2));
  EXPECT_EQ(HTLEFT, HitAt(s_frame, 0, kH / 2));
  EXPECT_EQ(HTBOTTOMRIGHT, HitAt(s_frame, kW - 1, kH - 1));
}

TEST_F(FrameWindow, CaptionButtons_InThemeOrderAndAnswerTheirCodes) {
  ASSERT_TRUE(s_frame);
  CZQCaptionButtons& b = s_frame->GetCaptionButtons();
  const UINT expected[] = {ID_ZQ_FRAME_CUSTOM_BASE + 1,
                           ID_ZQ_FRAME_CUSTOM_BASE + 2,
                           ID_ZQ_FRAME_SETUP,
                           ID_ZQ_FRAME_HELP,
                           ID_ZQ_FRAME_MIN,
                           ID_ZQ_FRAME_MAX,
                           ID_ZQ_FRAME_CLOSE};
  ASSERT_EQ(int(std::size(expected)), b.GetCount());
  for (int i = 0; i < b.GetCount(); ++i) EXPECT_EQ(expected[i], b.GetCommand(i)) << i;
  // The maximise button is sixth in the list, hence index 5.
  EXPECT_EQ(5, s_frame->GetMaxButtonIndex());
  const LRESULT codes[] = {101, 102, 100, HTHELP, HTMINBUTTON, HTMAXBUTTON, HTCLOSE};
  // Each button is probed at its centre. The custom buttons answer 100 plus their number, 101 and
  // 102, setup answers 100 itself, and the rest use the standard Windows hit codes.
  for (int i = 0; i < b.GetCount(); ++i) {
    const RECT r = b.GetButtonRect(i);
    EXPECT_EQ(codes[i], HitAt(s_frame, (r.left + r.right) / 2, (r.top + r.bottom) / 2)) << i;
  }
  // The strip ends SysBtnRight (6) from the right edge, SysBtnTop (3) down.
  EXPECT_EQ(kW - 6, b.GetButtonRect(b.GetCount() - 1).right);
  EXPECT_EQ(3, b.GetButtonRect(0).top);
}

TEST_F(FrameWindow, CustomButtonTips_ComeFromTheThemeAndSetupFromItsString) {
  ASSERT_TRUE(s_frame);
  CZQCaptionButtons& b = s_frame->GetCaptionButtons();
  const RECT r1 = b.GetButtonRect(0), rs = b.GetButtonRect(2);
  TOOLINFOA ti{};
  // A custom button's tool id counts up from the first tip id, while setup's is the id of its
  // string. A point on no button gives -1, the framework's answer for no tool.
  EXPECT_EQ(INT_PTR(ID_ZQ_FRAME_CUSTOM_TIP_FIRST),
            s_frame->OnToolHitTest(CPoint(r1.left + 1, r1.top + 1), &ti));
  EXPECT_EQ(INT_PTR(IDS_ZQ_FRAME_SETUP_TIP),
            s_frame->OnToolHitTest(CPoint(rs.left + 1, rs.top + 1), &ti));
  EXPECT_EQ(-1, s_frame->OnToolHitTest(CPoint(kW / 2, kH / 2), &ti));

  NMTTDISPINFOA a{};
  a.hdr.hwndFrom = s_frame->m_hWnd;
  // First id plus one is the second custom button. This request is in the ANSI form and the next
  // in the wide form; a tooltip control may send either, so the frame has to answer both.
  a.hdr.idFrom = ID_ZQ_FRAME_CUSTOM_TIP_FIRST + 1;
  a.hdr.code = TTN_NEEDTEXTA;
  s_frame->SendMessage(WM_NOTIFY, 0, LPARAM(&a));
  EXPECT_STREQ("商城", a.lpszText);

  NMTTDISPINFOW w{};
  w.hdr.hwndFrom = s_frame->m_hWnd;
  w.hdr.idFrom = IDS_ZQ_FRAME_SETUP_TIP;
  w.hdr.code = TTN_NEEDTEXTW;
  s_frame->SendMessage(WM_NOTIFY, 0, LPARAM(&w));
  EXPECT_STREQ(L"设置", w.lpszText);

  // A tool that is the window itself is not the frame's to answer.
  NMTTDISPINFOA self{};
  self.hdr.idFrom = ID_ZQ_FRAME_CUSTOM_TIP_FIRST;
  self.hdr.code = TTN_NEEDTEXTA;
  // This flag makes idFrom a window handle. The number equals the first custom tip's id, yet it
  // must not be read as one, so the text buffer stays empty.
  self.uFlags = TTF_IDISHWND;
  s_frame->SendMessage(WM_NOTIFY, 0, LPARAM(&self));
  EXPECT_EQ(0, self.szText[0]);
}

TEST_F(FrameWindow, BorderWindow_KeepsThePaneInsideThePaintedBorder) {
  ASSERT_TRUE(s_frame);
  CWnd pane;
  ASSERT_TRUE(pane.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), s_frame,
                            AFX_IDW_PANE_FIRST));
  // The pane starts as a single pixel, so only the layout can have given it its final place: 6, 30
  // to 793, 592.
  s_frame->RecalcLayout();
  CRect rc;
  pane.GetWindowRect(&rc);
  s_frame->ScreenToClient(&rc);
  // top = height of frame01, left = width of frame10, right = frame12, bottom = frame21.
  EXPECT_EQ(CRect(6, 30, kW - 7, kH - 8), rc);
  // The pane is a local object and the frame is shared, so its window goes before the object does
  // and later tests find no extra child.
  pane.DestroyWindow();
}

TEST_F(FrameWindow, Screenshot_ShowsBorderImagesAndCaptionButtons) {
  ASSERT_TRUE(s_frame);
  // The picture is read back from the screen, so the frame is brought forward and its messages
  // handled first. Otherwise another window or an unfinished paint could end up in the shot.
  s_frame->SetForegroundWindow();
  PumpPending();
  auto shot = CaptureWindow(s_frame->m_hWnd);
  WritePng(*shot, "frame_caption_buttons.png");
  CZQCaptionButtons& b = s_frame->GetCaptionButtons();
  struct Probe {
    int index;
    COLORREF colour;
  } probes[] = {{0, RGB(230, 120, 20)},
                {1, RGB(20, 200, 120)},
                {2, RGB(120, 20, 230)},
                {4, RGB(230, 230, 20)},
                {6, RGB(230, 20, 20)}};
  for (const Probe& p : probes) {
    // The sample point is one pixel in from the button's top-left corner.
    const RECT r = b.GetButtonRect(p.index);
    EXPECT_TRUE(NearColour(p.colour, shot->Pixel(r.left + 1, r.top + 1))) << "button " << p.index;
  }
  EXPECT_TRUE(NearColour(RGB(30, 80, 150), shot->Pixel(kW / 3, 20)));       // frame01 tiled
  EXPECT_TRUE(NearColour(RGB(150, 40, 40), shot->Pixel(2, kH / 2)));        // frame10
  EXPECT_TRUE(NearColour(RGB(40, 150, 40), shot->Pixel(kW - 2, kH / 2)));   // frame12
  EXPECT_TRUE(NearColour(RGB(40, 150, 150), shot->Pixel(kW / 2, kH - 2)));  // frame21
  EXPECT_TRUE(NearColour(RGB(20, 60, 120), shot->Pixel(20, 20)));           // frame00
  // The four shaped corners paint nothing of their images' key colour: the
  // region of each corner lies where its image is drawn.
  constexpr int kCorner = 10;
  // Four squares of 10 by 10 pixels are scanned, starting at columns 0 and 790 and rows 0 and 590.
  // The tolerance is 40 and not the usual 12, so a shade merely close to the key colour fails too.
  for (int x0 : {0, kW - kCorner})
    for (int y0 : {0, kH - kCorner})
      for (int y = y0; y < y0 + kCorner; ++y)
        for (int x = x0; x < x0 + kCorner; ++x)
          EXPECT_FALSE(NearColour(RGB(255, 0, 255), shot->Pixel(x, y), 40)) << x << "," << y;
}

TEST_F(FrameWindow, LobbyHide_HidesAndTellsThisProcessesSkinnedDialogs) {
  ASSERT_TRUE(s_frame);
  MarkedWindow marked;
  MarkedWindow::Got().clear();
  MarkedWindow::Senders().clear();
  const UINT msg = CZQGameFrameWnd::GetLobbyMessage();
  // Registering the same string again returns the same number, so another program that knows the
  // string can reach the frame without sharing a constant.
  ASSERT_EQ(::RegisterWindowMessageA("ZQ_LOBBYFINDGAME_MESSAGE_ID"), msg);

  // LPARAM 0 hides and 1 shows. The dialogs are told before SendMessage returns, so the records
  // can be read straight away with no pumping.
  EXPECT_EQ(0, s_frame->SendMessage(msg, 0, 0));
  EXPECT_FALSE(s_frame->IsWindowVisible());
  EXPECT_TRUE(s_frame->IsLobbyHidden());
  ASSERT_EQ(1u, MarkedWindow::Got().size());
  // The low byte carries the state, 00 for hidden and 01 for shown. The size is asserted first
  // because reading an empty vector here would be undefined.
  EXPECT_EQ(ULONG_PTR(0xEBEBEB00), MarkedWindow::Got()[0]);
  EXPECT_EQ(WPARAM(s_frame->m_hWnd), MarkedWindow::Senders()[0]);

  // Showing the frame again is half of the test and also leaves the shared window visible for the
  // tests that follow.
  EXPECT_EQ(0, s_frame->SendMessage(msg, 0, 1));
  EXPECT_TRUE(s_frame->IsWindowVisible());
  EXPECT_FALSE(s_frame->IsLobbyHidden());
  ASSERT_EQ(2u, MarkedWindow::Got().size());
  EXPECT_EQ(ULONG_PTR(0xEBEBEB01), MarkedWindow::Got()[1]);
}

TEST_F(FrameWindow, LobbyOtherValue_DoesNothing) {
  ASSERT_TRUE(s_frame);
  MarkedWindow marked;
  MarkedWindow::Got().clear();
  // The value is not treated as true or false: 2 neither shows nor hides the frame, and no dialog
  // hears of it.
  EXPECT_EQ(0, s_frame->SendMessage(CZQGameFrameWnd::GetLobbyMessage(), 0, 2));
  EXPECT_TRUE(s_frame->IsWindowVisible());
  EXPECT_FALSE(s_frame->IsLobbyHidden());
  EXPECT_TRUE(MarkedWindow::Got().empty());
}

// The About item: a recording runner stands in for the dialog.
UINT g_nAboutIcon = 0;
// The runner is a plain function pointer and cannot capture anything, so the icon id goes out
// through a global.
void RecordAbout(CWnd*, UINT nIconId) { g_nAboutIcon = nIconId; }

TEST_F(FrameWindow, AboutItem_IsAddedAndRunsWithTheIcon) {
  ASSERT_TRUE(s_frame);
  // Icon 0 means none was chosen, and the runner is then handed IDI_ZQ_FRAME_ICON.
  s_frame->SetFrameIcon(0);
  s_frame->AddAboutMenu(IDS_ABOUT_ITEM);
  EXPECT_EQ(IDS_ABOUT_ITEM, s_frame->GetAboutCommand());
  HMENU hMenu = ::GetSystemMenu(s_frame->m_hWnd, FALSE);
  const int n = ::GetMenuItemCount(hMenu);
  // The item is last in the window's own copy of the system menu, with a separator just before it.
  EXPECT_EQ(IDS_ABOUT_ITEM, ::GetMenuItemID(hMenu, n - 1));
  EXPECT_EQ(MF_SEPARATOR, ::GetMenuState(hMenu, n - 2, MF_BYPOSITION) & MF_SEPARATOR);
  ZQSetFrameAboutRunner(&RecordAbout);
  // The id is odd. Masking it with 0xFFF0, as is usual for the SC_ commands, would turn 29937 into
  // 29936, so the frame has to recognise the full number.
  s_frame->SendMessage(WM_SYSCOMMAND, IDS_ABOUT_ITEM, 0);
  EXPECT_EQ(IDI_ZQ_FRAME_ICON, g_nAboutIcon);
  ZQInstallFrameWindows();
}

// The advertisement slot with a recording control.
struct AdCalls {
  // The frame gets its advertisement from a factory and the test never holds the object, so the
  // calls are counted in a global.
  int nCreated = 0;
  long nCheckedKey = 0;
};
AdCalls g_ad;
class CRecordingAd : public IZQFrameAd {
 public:
  BOOL CreateAd(CWnd*, UINT nID) override {
    ++g_ad.nCreated;
    // Creation succeeds only under the frame's own child id, so a wrong id counts as a failed
    // creation.
    return nID == ID_ZQ_FRAME_AD;
  }
  BOOL CheckAd(CWnd*, long nKey) override {
    g_ad.nCheckedKey = nKey;
    return TRUE;
  }
};
std::unique_ptr<IZQFrameAd> MakeRecordingAd() { return std::make_unique<CRecordingAd>(); }

TEST_F(FrameWindow, AdKeys_KeyOneCreatesAndChecksTheAdvertisement) {
  ASSERT_TRUE(s_frame);
  ZQSetFrameAdFactory(&MakeRecordingAd);
  g_ad = {};
  // The first key alone decides. With 0 there nothing is created, even though the other two are
  // set; with 77 one advertisement is created and 77 is the key it checks.
  s_frame->SetAdKeys(0, 5, 6);
  EXPECT_EQ(0, g_ad.nCreated);
  s_frame->SetAdKeys(77, 0, 0);
  EXPECT_EQ(1, g_ad.nCreated);
  EXPECT_EQ(77, g_ad.nCheckedKey);
  // The factory setting outlasts this test, so the recording one is taken out again.
  ZQSetFrameAdFactory(nullptr);
}

TEST(FrameSizing, HeightOnly_SidesDragNoMaximiseAndMaximiseRestores) {
  auto frame = MakeFrame({{"CanNotChangeWidth", "1"}});
  ASSERT_TRUE(frame);
  EXPECT_EQ(HTCAPTION, HitAt(frame.get(), 0, kH / 2));
  EXPECT_EQ(HTCAPTION, HitAt(frame.get(), kW - 1, kH / 2));
  EXPECT_EQ(HTTOP, HitAt(frame.get(), kW / 2, 1));
  EXPECT_FALSE(frame->GetStyle() & WS_MAXIMIZEBOX);
  EXPECT_EQ(-1, FindCommand(frame->GetCaptionButtons(), ID_ZQ_FRAME_MAX));
  // Hiding the button is not enough, since the system command can still arrive from the keyboard
  // or another program. The frame has to refuse it as well.
  frame->SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_FALSE(frame->IsZoomed());
  // A caption double-click does nothing either.
  POINT pt = {kW / 2, 10};
  frame->ClientToScreen(&pt);
  // The message names the hit code itself in WPARAM, so it reaches the double-click handling
  // without a hit test first.
  frame->SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(pt.x, pt.y));
  EXPECT_FALSE(frame->IsZoomed());
}

TEST(FrameSizing, OnlyAFrameThatMayChangeBothWays_HasAMaximiseButton) {
  // Any value but 1 and 2 sizes both ways, yet only 0 may maximise.
  const struct {
    const char* value;
    bool bMaxBox;
  } cases[] = {{"2", false}, {"3", true}};
  // The style follows the sizing mode, while the button and the command follow the raw value. With
  // "3" the frame sizes both ways and keeps WS_MAXIMIZEBOX, yet it has no button and ignores the
  // command.
  for (const auto& c : cases) {
    auto frame = MakeFrame({{"CanNotChangeWidth", c.value}});
    ASSERT_TRUE(frame) << c.value;
    EXPECT_EQ(c.bMaxBox, (frame->GetStyle() & WS_MAXIMIZEBOX) != 0) << c.value;
    EXPECT_EQ(-1, FindCommand(frame->GetCaptionButtons(), ID_ZQ_FRAME_MAX)) << c.value;
    frame->SendMessage(WM_COMMAND, ID_ZQ_FRAME_MAX, 0);
    EXPECT_FALSE(frame->IsZoomed()) << c.value;
  }
}

TEST(FrameSizing, BothWays_MaximiseCommandTogglesAndShowsTheRestoreImage) {
  auto frame = MakeFrame({});
  ASSERT_TRUE(frame);
  frame->SendMessage(WM_COMMAND, ID_ZQ_FRAME_MAX, 0);
  EXPECT_TRUE(frame->IsZoomed());
  // The same button switches to its second image while zoomed and back afterwards, so its index
  // stays valid through both changes.
  EXPECT_TRUE(frame->GetCaptionButtons().IsAlternate(frame->GetMaxButtonIndex()));
  frame->SendMessage(WM_COMMAND, ID_ZQ_FRAME_MAX, 0);
  EXPECT_FALSE(frame->IsZoomed());
  EXPECT_FALSE(frame->GetCaptionButtons().IsAlternate(frame->GetMaxButtonIndex()));
}

TEST(FrameCreation, MissingBottomEdgeImage_FailsAndMissingCloseDoesNot) {
  // The bottom edge is required, and without it MakeFrame returns null. The close image is
  // optional: the window is made and merely lacks that button.
  EXPECT_FALSE(MakeFrame({{"frame21", ""}}));
  auto noClose = MakeFrame({{"frameclose", ""}});
  ASSERT_TRUE(noClose);
  EXPECT_EQ(-1, FindCommand(noClose->GetCaptionButtons(), ID_ZQ_FRAME_CLOSE));
}

TEST(FrameCreation, MissingThirdCustomButton_StopsTheCustomButtons) {
  // Custom buttons are read in sequence and the first gap ends them. Number 4 has an image here
  // but is not reached, because number 3 is missing.
  auto frame = MakeFrame({{"framesysbt_3", ""}, {"framesysbt_4", "framebt1.bmp"}});
  ASSERT_TRUE(frame);
  EXPECT_EQ(-1, FindCommand(frame->GetCaptionButtons(), ID_ZQ_FRAME_CUSTOM_BASE + 4));
}

TEST(FrameCreation, WindowMadeAgain_HasTheButtonsOfOneWindowAndIsNotLobbyHidden) {
  auto frame = MakeFrame({});
  ASSERT_TRUE(frame);
  const int nButtons = frame->GetCaptionButtons().GetCount();
  const int nMax = frame->GetMaxButtonIndex();
  // It goes while the lobby has it hidden.
  frame->SendMessage(CZQGameFrameWnd::GetLobbyMessage(), 0, 0);
  // The frame object must outlive its window, because the test goes on to create a second window
  // with it and owns the memory itself.
  ASSERT_TRUE(frame->DestroyWindow());
  ASSERT_TRUE(frame->CreateEx(0, nullptr, "Zendral 测试", 0, 30, 30, kW, kH, nullptr, nullptr));
  frame->ShowWindow(SW_SHOWNORMAL);
  PumpPending();
  CZQCaptionButtons& b = frame->GetCaptionButtons();
  // Buttons left from the first window would add to the new ones, giving 14 in place of 7. The
  // hidden flag set above has to be cleared in the same way.
  EXPECT_EQ(nButtons, b.GetCount());
  EXPECT_EQ(nMax, frame->GetMaxButtonIndex());
  EXPECT_FALSE(frame->IsLobbyHidden());
  EXPECT_NE(nullptr, frame->GetSysMenuRgn());
  const RECT r = b.GetButtonRect(b.GetCount() - 1);
  // A hit on the last button shows that the strip was laid out anew for this window, beyond having
  // the right count.
  EXPECT_EQ(HTCLOSE, HitAt(frame.get(), (r.left + r.right) / 2, (r.top + r.bottom) / 2));
}

TEST(FrameCreation, LongCustomTip_IsCutBeforeAHalfCharacter) {
  std::string strTip = "ab";
  for (int i = 0; i < 40; ++i) strTip += "商";
  auto frame = MakeFrame({{"framesysbtTips_1", strTip.c_str()}});
  ASSERT_TRUE(frame);
  // The tip is 2 + 40 * 2 = 82 bytes when each character takes two. 78 bytes keep "ab" and 38
  // whole characters; a cut at 79 would leave half of the next one.
  EXPECT_EQ(strTip.substr(0, 78), frame->GetTip(0));
}

// A skinned dialog from an in-memory template, for the region cache.
struct EmptyTemplate {
  // The three words must follow the header directly, as a dialog template is read as one run of
  // memory. Zeros there mean no menu, the standard dialog class and no title.
  DLGTEMPLATE dlg;
  WORD menu, windowClass, title;
};
class CCacheDialog : public CZQSkinDialog {
 public:
  // The resource id is 0 because the template comes from memory. The skin name is set here so that
  // it is in place before the window is created.
  CCacheDialog() : CZQSkinDialog(0, nullptr) { SetSkinName("CacheProbe"); }
  BOOL CreateEmpty() {
    static EmptyTemplate s_template = {{WS_POPUP, 0, 0, 0, 0, 100, 50}, 0, 0, 0};
    return CreateIndirect(&s_template.dlg, nullptr, ::GetModuleHandleA(nullptr));
  }
};

TEST(FrameRegionCache, FrameGoes_RegionsStayWhileASkinnedDialogUsesThem) {
  FrameTheme().Reset();
  auto dlg = std::make_unique<CCacheDialog>();
  ASSERT_TRUE(dlg->CreateEmpty());
  const int cached = ZQSkinRegionCacheSize();
  ASSERT_GT(cached, 0);
  auto frame = MakeFrame({});
  ASSERT_TRUE(frame);
  frame->DestroyWindow();
  // The dialog's window still uses the cached regions, so the frame's going must not empty the
  // cache, and the count stays as it was.
  EXPECT_EQ(cached, ZQSkinRegionCacheSize());
  dlg->DestroyWindow();
  auto second = MakeFrame({});
  ASSERT_TRUE(second);
  second->DestroyWindow();
  // With the dialog's window gone, the next frame to go empties the cache. The dialog object is
  // still alive at this point, so it is the window that counts as the user.
  EXPECT_EQ(0, ZQSkinRegionCacheSize());
}

}  // namespace
