// The real message boxes, About and wait dialogs on the display.
#include "framework/services/zq_msgbox.h"
#include "framework/widgets/zq_about_dlg.h"
#include "framework/widgets/zq_framework_windows.h"
#include "framework/widgets/zq_msgbox_dlg.h"
#include "framework/widgets/zq_msgbox_host.h"
#include "framework/widgets/zq_wait_dlg.h"
#include "tests/skin/skin_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Expected colours are compared through Near with a tolerance, not for equality: 30 for the icon,
// 40 for the key colour, 60 for the title. A change to the sample theme's pictures has to be
// matched here.
constexpr COLORREF kMsgBoxBody = RGB(70, 160, 100);
constexpr COLORREF kExclamation = RGB(230, 200, 20);
constexpr COLORREF kTitleColor = RGB(255, 255, 0);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The buffer starts zeroed, so a control that is absent gives an empty string, and a text of 256
// bytes or more comes back cut. The tests compare the result byte for byte with literals, so the
// literals must be in the encoding that the A call returns.
std::string ItemText(HWND hBox, int nId) {
  char buf[256] = {};
  ::GetDlgItemTextA(hBox, nId, buf, sizeof buf);
  return buf;
}

// IsWindowVisible also looks at the parents, so this is false for an absent control, for a hidden
// one, and for a shown control inside a hidden box.
bool ItemVisible(HWND hBox, int nId) {
  HWND h = ::GetDlgItem(hBox, nId);
  return h && ::IsWindowVisible(h);
}

// Sends WM_TIMER straight to the box, so a countdown runs without waiting and its text can be read
// as soon as this returns. A tick may close the box, hence the IsWindow check before each further
// one. The default timer id 1 is the one the countdown listens to.
void Tick(HWND hBox, int nTimes, UINT_PTR nId = 1) {
  for (int i = 0; i < nTimes && ::IsWindow(hBox); ++i) ::SendMessageA(hBox, WM_TIMER, nId, 0);
}

// Posts instead of sending, so the driver can finish its own statements before the box handles the
// command and closes. The zero high word of WPARAM is BN_CLICKED, which makes this look like a
// button press.
void Click(HWND hBox, int nId) { ::PostMessageA(hBox, WM_COMMAND, WPARAM(nId), 0); }

// Most tests hand WithBox two callables: the first opens a modal box and its return value becomes
// the result, the second drives the open box by its handle. Everything that needs the window must
// be read inside the driver, before the click or tick that closes it, and is checked afterwards.
// No window is shared between tests.
class SkinBoxes : public testing::Test {
 protected:
  static void SetUpTestSuite() { SetUpSkinEnvironment(); }
};

TEST_F(SkinBoxes, StyleZeroShowsOkWithTheExclamationIconAndReturnsOne) {
  std::string caption;
  // Both flags start as the opposite of what is expected, so a driver that never ran makes the
  // test fail instead of passing on untouched values. The other tests here start their flags in
  // the same way.
  bool second = true, countdown = true;
  COLORREF iconPixel = 0;
  const int result =
      WithBox([] { return ZQMessageBox("hello", 0, 0); },
              [&](HWND hBox) {
                caption = ItemText(hBox, IDC_ZQ_BOX_BUTTON1);
                second = ItemVisible(hBox, IDC_ZQ_BOX_BUTTON2);
                countdown = ItemVisible(hBox, IDC_ZQ_BOX_COUNTDOWN);
                ::RedrawWindow(hBox, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
                // The grab comes after the forced repaint, because the picture must hold the
                // finished icon and not whatever was on the display before.
                const Pixels shot = GrabWindow(hBox);
                RECT rc;
                ::GetWindowRect(::GetDlgItem(hBox, IDC_ZQ_BOX_ICON), &rc);
                RECT wr;
                ::GetWindowRect(hBox, &wr);
                // Both rectangles are in screen coordinates while the picture starts at the
                // window's corner, so the window's origin is taken off. With the box at x 100 and
                // the icon at x 120, the sample is read at x 26, which is 6 pixels into the icon.
                iconPixel = shot.At(rc.left - wr.left + 6, rc.top - wr.top + 16);
                Click(hBox, IDC_ZQ_BOX_BUTTON1);
              });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ("确定(&O)", caption);
  EXPECT_FALSE(second);
  EXPECT_FALSE(countdown);
  EXPECT_TRUE(Near(iconPixel, kExclamation, 30)) << std::hex << iconPixel;
}

// 0x124 is MB_YESNO (4) with MB_ICONQUESTION (0x20) and MB_DEFBUTTON2 (0x100). From 10, three
// ticks of timer 2 leave the count alone, one tick of timer 1 makes it 9, and nine more reach 0,
// where the default button's answer, IDNO, is returned.
TEST_F(SkinBoxes, YesNoWithSecondDefaultCountsDownToNo) {
  std::string first, after, yes, no;
  bool third = true;
  const int result = WithBox([] { return ZQMessageBox("continue?", 0x124, 10); },
                             [&](HWND hBox) {
                               yes = ItemText(hBox, IDC_ZQ_BOX_BUTTON1);
                               no = ItemText(hBox, IDC_ZQ_BOX_BUTTON2);
                               third = ItemVisible(hBox, IDC_ZQ_BOX_BUTTON3);
                               first = ItemText(hBox, IDC_ZQ_BOX_COUNTDOWN);
                               Tick(hBox, 3, 2);  // another timer does not count
                               Tick(hBox, 1);
                               after = ItemText(hBox, IDC_ZQ_BOX_COUNTDOWN);
                               Tick(hBox, 9);
                             });
  EXPECT_EQ(IDNO, result);
  EXPECT_EQ("10", first);
  EXPECT_EQ("9", after);
  EXPECT_EQ("是(&Y)", yes);
  EXPECT_EQ("否(&N)", no);
  EXPECT_FALSE(third);
}

// 0x201 is MB_OKCANCEL with MB_DEFBUTTON3, a default that a box of two buttons does not have. No
// button becomes the default, yet the countdown still needs an answer when its two ticks are used
// up, and that answer is IDOK.
TEST_F(SkinBoxes, ThirdDefaultOfTwoButtonsMakesNoDefault_CountdownAnswersOk) {
  LRESULT defId = 0;
  const int result = WithBox([] { return ZQMessageBox("ok or cancel", 0x201, 2); },
                             [&](HWND hBox) {
                               defId = ::SendMessageA(hBox, DM_GETDEFID, 0, 0);
                               Tick(hBox, 2);
                             });
  EXPECT_EQ(IDOK, result);
  // DM_GETDEFID puts the button id in the low word and DC_HASDEFID in the high word when there is
  // a default. The product is the id if the flag is set and 0 otherwise, so a single comparison
  // covers both cases.
  EXPECT_NE(IDC_ZQ_BOX_BUTTON1, LOWORD(defId) * (HIWORD(defId) == DC_HASDEFID));
  EXPECT_NE(IDC_ZQ_BOX_BUTTON2, LOWORD(defId) * (HIWORD(defId) == DC_HASDEFID));
}

TEST_F(SkinBoxes, EscapeAndTheCaptionCloseButtonLeaveTheBoxOpen) {
  bool openAfter = false;
  const int result = WithBox([] { return ZQMessageBox("stay", 1, 0); },
                             [&](HWND hBox) {
                               ::PostMessageA(::GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0);
                               ::PostMessageA(hBox, WM_COMMAND, IDCANCEL, 0);
                               ::PostMessageA(hBox, WM_COMMAND, 29735, 0);  // the caption's close
                               ::PostMessageA(hBox, WM_CLOSE, 0, 0);
                               // The condition never holds, so messages are pumped for the full
                               // limit of 300. All four attempts to close were only posted, and
                               // the box must have had its chance to act on them before its state
                               // is read.
                               PumpUntil([] { return false; }, 300);
                               openAfter = ::IsWindow(hBox) && ::IsWindowVisible(hBox);
                               // The command carries the control's id, not IDCANCEL, which was
                               // ignored just above. The box turns its second button into the
                               // answer IDCANCEL for style 1.
                               Click(hBox, IDC_ZQ_BOX_BUTTON2);
                             });
  EXPECT_TRUE(openAfter);
  EXPECT_EQ(IDCANCEL, result);
}

// Style 4 is MB_YESNO. With -3 seconds the countdown field stays hidden, and the box still gives
// its answer through the button: the first one returns IDYES.
TEST_F(SkinBoxes, NegativeSecondsMeanNoCountdown) {
  bool countdown = true;
  const int result = WithBox([] { return ZQMessageBox("no countdown", 4, -3); },
                             [&](HWND hBox) {
                               countdown = ItemVisible(hBox, IDC_ZQ_BOX_COUNTDOWN);
                               Tick(hBox, 5);
                               Click(hBox, IDC_ZQ_BOX_BUTTON1);
                             });
  EXPECT_FALSE(countdown);
  EXPECT_EQ(IDYES, result);
}

// The low four bits of the style choose the button set, and 9 is none of the MB_ sets. The box
// then falls back to the single OK button with its usual caption and answer.
TEST_F(SkinBoxes, UndefinedButtonSetActsAsOk) {
  std::string caption;
  const int result = WithBox([] { return ZQMessageBox("set 9", 9, 0); },
                             [&](HWND hBox) {
                               caption = ItemText(hBox, IDC_ZQ_BOX_BUTTON1);
                               Click(hBox, IDC_ZQ_BOX_BUTTON1);
                             });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ("确定(&O)", caption);
}

// Both fields exist in every input box and exactly one is shown: the plain one by default, the
// masked one with ZQMB_PASSWORD. The answer comes back through the pointer as a string that the
// caller owns, or as null when nothing was typed.
TEST_F(SkinBoxes, InputBoxReturnsTheTypedAnswer_MaskedFieldWhenAsked) {
  char* answer = nullptr;
  bool plainShown = false, maskedShown = true;
  int result = WithBox([&] { return ZQInputBox("name?", 1, 0, &answer); },
                       [&](HWND hBox) {
                         plainShown = ItemVisible(hBox, IDC_ZQ_BOX_ANSWER);
                         maskedShown = ItemVisible(hBox, IDC_ZQ_BOX_MASKED);
                         ::SetDlgItemTextA(hBox, IDC_ZQ_BOX_ANSWER, "zhang");
                         Click(hBox, IDC_ZQ_BOX_BUTTON1);
                       });
  EXPECT_EQ(IDOK, result);
  EXPECT_TRUE(plainShown);
  EXPECT_FALSE(maskedShown);
  ASSERT_NE(nullptr, answer);
  EXPECT_STREQ("zhang", answer);
  // The string belongs to the caller and is released with free, not delete, so the box must
  // allocate it from the C heap. It has to go before the pointer is used again for the second box.
  std::free(answer);

  // A value that is neither null nor a real string shows that the box itself writes null for an
  // empty answer. It must never be dereferenced or freed.
  answer = reinterpret_cast<char*>(1);
  result = WithBox([&] { return ZQInputBox("password?", 1 | ZQMB_PASSWORD, 0, &answer); },
                   [&](HWND hBox) {
                     plainShown = ItemVisible(hBox, IDC_ZQ_BOX_ANSWER);
                     maskedShown = ItemVisible(hBox, IDC_ZQ_BOX_MASKED);
                     Click(hBox, IDC_ZQ_BOX_BUTTON1);  // nothing typed
                   });
  EXPECT_EQ(IDOK, result);
  EXPECT_FALSE(plainShown);
  EXPECT_TRUE(maskedShown);
  EXPECT_EQ(nullptr, answer);
}

// 0x101 is MB_OKCANCEL with the second button as default, and one second is a single tick. When
// the time runs out the result is IDCANCEL, and the text already in the field is not handed over:
// the answer is set to null.
TEST_F(SkinBoxes, InputBoxCountdownGivesTheDefaultAndNoAnswer) {
  char* answer = reinterpret_cast<char*>(1);
  const int result = WithBox([&] { return ZQInputBox("quick", 0x101, 1, &answer); },
                             [&](HWND hBox) {
                               ::SetDlgItemTextA(hBox, IDC_ZQ_BOX_ANSWER, "late");
                               Tick(hBox, 1);
                             });
  EXPECT_EQ(IDCANCEL, result);
  EXPECT_EQ(nullptr, answer);
}

TEST_F(SkinBoxes, PlainLookCountsDownToo) {
  std::string title;
  const int result = WithBox([] { return ZQShowBox(ZQBoxLook::Plain, "plain", 0x124, 3, nullptr); },
                             [&](HWND hBox) {
                               char buf[64] = {};
                               ::GetWindowTextA(hBox, buf, sizeof buf);
                               // The title is copied before the ticks, since the third one closes
                               // the box and its window text is gone with it.
                               title = buf;
                               Tick(hBox, 3);
                             });
  EXPECT_EQ(IDNO, result);
  EXPECT_EQ("提示信息", title);
}

// Measures against the height of one line, so the test holds for any size of the stock font. That
// font belongs to the system and is not deleted, while the screen DC has to be released.
TEST_F(SkinBoxes, BreaksMeasureAsTwoLines) {
  HDC hdc = ::GetDC(nullptr);
  HFONT hFont = HFONT(::GetStockObject(DEFAULT_GUI_FONT));
  const SIZE one = ZQMeasureBoxText(hdc, hFont, "a");
  // A carriage return with line feed, a backslash followed by the letter n, and a doubled line
  // feed each count as one break. The last one therefore gives two lines, not three. An empty text
  // still takes the height of one line.
  for (const char* text : {"a\r\nb", "a\\nb", "a\n\nb"})
    EXPECT_EQ(2 * one.cy, ZQMeasureBoxText(hdc, hFont, text).cy) << text;
  EXPECT_EQ(one.cy, ZQMeasureBoxText(hdc, hFont, "").cy);
  ::ReleaseDC(nullptr, hdc);
}

TEST_F(SkinBoxes, Screenshot_ChineseMessage_CornersTitleAndBackgroundFromTheTheme) {
  Pixels shot;
  // GetWindowRgn copies into a region that already exists, so an empty one is made first. The copy
  // stays with the test and outlives the box, which is why it can be examined after the click.
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  int nRgn = ERROR;
  WithBox([] { return ZQMessageBox("网络连接已断开，\n请稍后再试。", 0x30, 0); },
          [&](HWND hBox) {
            ::SetForegroundWindow(hBox);
            ::RedrawWindow(hBox, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
            PumpUntil([] { return false; }, 150);
            shot = GrabWindow(hBox);
            nRgn = ::GetWindowRgn(hBox, hRgn);
            Click(hBox, IDC_ZQ_BOX_BUTTON1);
          });
  ASSERT_TRUE(SavePng(shot, "message_box_chinese.png"));
  ASSERT_NE(ERROR, nRgn);
  EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
  EXPECT_FALSE(::PtInRegion(hRgn, shot.width - 1, shot.height - 1));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_FALSE(Near(shot.At(x, y), kMagenta, 40)) << x << "," << y;
  ::DeleteObject(hRgn);
  int nTitle = 0;
  // Title pixels are counted over the top 20 rows instead of being looked up at fixed places, so
  // the check does not depend on the font's exact shapes. The wide tolerance also takes in
  // softened letter edges.
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < shot.width; ++x) nTitle += Near(shot.At(x, y), kTitleColor, 60) ? 1 : 0;
  EXPECT_GT(nTitle, 10);
  // The message box's own background (its skin names one).
  EXPECT_TRUE(Near(shot.At(shot.width / 2, shot.height - 6), kMsgBoxBody))
      << std::hex << shot.At(shot.width / 2, shot.height - 6);
}

TEST_F(SkinBoxes, AboutBoxIsSizedFromTheSkinsBorderAndCaption) {
  CZQAboutDlg about(128);
  ASSERT_TRUE(about.Create(IDD_ZQ_ABOUT, nullptr));
  RECT rc;
  ::GetWindowRect(about.m_hWnd, &rc);
  EXPECT_EQ(340, rc.right - rc.left);
  EXPECT_EQ(109, rc.bottom - rc.top);
  char title[64] = {};
  ::GetWindowTextA(about.m_hWnd, title, sizeof title);
  // A position of 0 means that the title starts with this word. What follows it is left open, and
  // a title without the word gives npos.
  EXPECT_EQ(0, std::string(title).find("关于"));
}

// ShowText sizes the window to its text and its second argument shows or hides the cancel button.
// Cancelling only sets m_bCancelled: the window stays up, and the next ShowText clears the flag.
TEST_F(SkinBoxes, WaitDialogSizesToItsTextAndOnlyRecordsCancel) {
  CZQWaitDlg wait;
  wait.ShowText("short", FALSE);
  ASSERT_TRUE(wait.IsCreated());
  RECT rc;
  ::GetWindowRect(wait.m_hWnd, &rc);
  // The inner area of 200 by 48 has 4 pixels added on each side, which gives a window of 208 by
  // 56.
  EXPECT_EQ(200 + 2 * 4, rc.right - rc.left);
  EXPECT_EQ(48 + 2 * 4, rc.bottom - rc.top);
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(wait.m_hWnd, IDC_ZQ_WAIT_CANCEL)));

  ::SendMessageA(wait.m_hWnd, WM_COMMAND, IDCANCEL, 0);
  ::SendMessageA(wait.m_hWnd, WM_COMMAND, 29735, 0);
  PumpPending();
  EXPECT_TRUE(wait.m_bCancelled);
  EXPECT_TRUE(::IsWindowVisible(wait.m_hWnd));

  const std::string longer(60, 'x');
  wait.ShowText(longer.c_str(), TRUE);
  EXPECT_FALSE(wait.m_bCancelled);
  RECT rc2;
  ::GetWindowRect(wait.m_hWnd, &rc2);
  EXPECT_GT(rc2.right - rc2.left, rc.right - rc.left);
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(wait.m_hWnd, IDC_ZQ_WAIT_CANCEL)));
}

// A wait window of its own layout, as the game's is: it shows its text from
// its own constructor and sees its own initialisation.
class CProbeWaitDlg final : public CZQWaitDlg {
 public:
  // By the time this body runs the base constructor has finished, so a window handle found here
  // would mean that the base made the window too early. While the base is being built, virtual
  // calls do not reach the override below, and such a window's initialisation would go unseen.
  explicit CProbeWaitDlg(const char* pszText)
      : CZQWaitDlg(ZQ_FRAMEWORK_WAIT_LAYOUT, FALSE, nullptr, nullptr) {
    m_bWindowBeforeBody = m_hWnd != nullptr;
    ShowText(pszText, FALSE);
  }
  // Starts as true because member initialisers run after the base constructor and before the body.
  // Only the assignment in the body can make it false.
  bool m_bWindowBeforeBody = true;
  int m_nInitCalls = 0;

 protected:
  BOOL OnInitDialog() override {
    ++m_nInitCalls;
    return CZQWaitDlg::OnInitDialog();
  }
};

TEST_F(SkinBoxes, WaitDialogWindowIsMadeOnlyOnceTheObjectIsWhole) {
  CProbeWaitDlg probe("loading");
  EXPECT_FALSE(probe.m_bWindowBeforeBody);
  ASSERT_TRUE(probe.IsCreated());
  // Exactly one call shows that the window was made after the derived part existed, and that it
  // was made once.
  EXPECT_EQ(1, probe.m_nInitCalls);
  EXPECT_TRUE(::IsWindowVisible(probe.m_hWnd));
  // The framework's own wait window given a text still shows it at once.
  CZQWaitDlg wait("loading");
  ASSERT_TRUE(wait.IsCreated());
  EXPECT_TRUE(::IsWindowVisible(wait.m_hWnd));
  EXPECT_FALSE(wait.IsWithButton());
  EXPECT_EQ("loading", ItemText(wait.m_hWnd, IDC_ZQ_WAIT_TEXT));
}

TEST_F(SkinBoxes, WaitDialogWhoseWindowWent_ShowsItsNextTextInANewOne) {
  CZQWaitDlg wait;
  wait.ShowText("first", FALSE);
  ASSERT_TRUE(wait.IsCreated());
  wait.DestroyWindow();
  EXPECT_FALSE(wait.IsCreated());
  wait.ShowText("second", FALSE);
  ASSERT_TRUE(wait.IsCreated());
  EXPECT_TRUE(::IsWindowVisible(wait.m_hWnd));
  EXPECT_EQ("second", ItemText(wait.m_hWnd, IDC_ZQ_WAIT_TEXT));
  // The same object now has its second window. Had the first window's caption button been kept,
  // the count would be 2.
  EXPECT_EQ(1, wait.GetCaptionButtons().GetCount());
}

TEST_F(SkinBoxes, WaitDialogWithCaptionKeepsItsIconInsideTheInnerArea) {
  CZQWaitDlg wait;
  wait.ShowText("connecting", FALSE, TRUE);
  ASSERT_TRUE(wait.IsCreated());
  RECT inner;
  wait.GetInnerRect(&inner);
  RECT icon;
  ::GetWindowRect(::GetDlgItem(wait.m_hWnd, IDC_ZQ_WAIT_ICON), &icon);
  ::MapWindowPoints(nullptr, wait.m_hWnd, reinterpret_cast<LPPOINT>(&icon), 2);
  EXPECT_GE(icon.top, inner.top);
  // The limit is taken from the 32 pixels of the drawn icon and not from the control's own bottom
  // edge. An inner area that ends at 100 allows an icon top of at most 68.
  EXPECT_LE(icon.top + 32, inner.bottom);
}

// The opener is a plain function pointer with no room for context, so what it receives has to be
// kept in a global. The text is copied, so the pointer need not stay valid after the call.
std::string g_opened;
void RecordOpen(const char* pszAddress) { g_opened = pszAddress; }

TEST_F(SkinBoxes, LinkMarkupInAMessageBecomesALink) {
  // The recording opener takes the place of the installed one, so following the link opens nothing
  // on the machine. The earlier opener is kept and put back after the box closes, because the
  // setting outlives this test.
  ZQLinkOpener previous = ZQSetLinkOpener(&RecordOpen);
  g_opened.clear();
  int nLinks = -1;
  WithBox([] { return ZQMessageBox("详见<A href=\"http://zendral.test/help\">帮助</A>", 0, 0); },
          [&](HWND hBox) {
            HWND hText = ::GetDlgItem(hBox, IDC_ZQ_BOX_TEXT);
            ::UpdateWindow(hText);
            // FromHandlePermanent gives only an object already attached to the window, never a
            // temporary wrapper, so the cast succeeds just when the text control really is a link
            // control. If it fails, nLinks stays -1, and the click below still closes the box.
            auto* pLink = dynamic_cast<CZQLinkStatic*>(CWnd::FromHandlePermanent(hText));
            if (pLink) {
              nLinks = pLink->GetLinkCount();
              pLink->OpenLink(0);
            }
            Click(hBox, IDC_ZQ_BOX_BUTTON1);
          });
  ZQSetLinkOpener(previous);
  EXPECT_EQ(1, nLinks);
  EXPECT_EQ("http://zendral.test/help", g_opened);
}

TEST_F(SkinBoxes, ConnectionsWaitNoticeIsTheSkinnedWaitDialog) {
  CZQNetWindowFactory factory;
  std::unique_ptr<IZQNoticeWindow> notice = factory.CreateWaitNotice();
  ASSERT_NE(nullptr, notice);
  notice->ShowTextId(29908, FALSE);  // "正在与游戏服务器连接..."
  auto* pWait = static_cast<CZQWaitNotice*>(notice.get());
  // The handle is copied out because the notice, and the dialog inside it, are gone after the
  // reset. The bare handle is then enough to ask whether the window still exists.
  HWND hWnd = pWait->Dialog().m_hWnd;
  ASSERT_TRUE(::IsWindow(hWnd));
  EXPECT_TRUE(::IsWindowVisible(hWnd));
  EXPECT_EQ(ZQ_SKIN_DIALOG_MARK, ::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
  EXPECT_EQ("正在与游戏服务器连接...", ItemText(hWnd, IDC_ZQ_WAIT_TEXT));
  EXPECT_EQ(nullptr, factory.CreateWebNotice(nullptr));
  notice.reset();  // the notice's end destroys its window
  EXPECT_FALSE(::IsWindow(hWnd));
}

}  // namespace
