/*
 * Drives the CWnd layer with real windows and checks how messages travel: through the derived
 * message map, then the base maps, then DefWindowProc. Probe classes append a line to a log in
 * their handlers, and the tests compare that log after sending, posting or pumping messages.
 * Creating a CProbeWnd already logs entries, so cases that compare its whole log clear it first.
 * Other cases cover how objects are tied to window handles and let go, how a parent hands control
 * notifications back to the control's own object, and how the application's message loop filters
 * messages and ends.
 */
#include "afx/wnd.h"

#include "afx/app.h"
#include "afx/controls.h"
#include "afx/gdi.h"
#include "afx/module.h"

#include "tests/support/afx_printers.h"
#include "tests/support/message_pump.h"
#include "tests/support/test_allocations.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Looks for an exact entry anywhere in the log, so other messages delivered around it don't fail a
// test.
bool Has(const Log& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

// Records what its handlers saw.
class CProbeWnd : public CWnd {
 public:
  static const UINT s_nPingMessage;
  Log log;

  BOOL CreateProbe(CWnd* pParent = nullptr, DWORD dwStyle = WS_POPUP, int cx = 200, int cy = 100) {
    // The null class name leaves the choice of window class to CreateEx. The default style lacks
    // WS_VISIBLE, so a probe stays hidden until a test shows it.
    return CreateEx(0, nullptr, "probe", dwStyle, 0, 0, cx, cy, pParent ? pParent->m_hWnd : nullptr,
                    nullptr);
  }

 protected:
  BOOL OnNcCreate(LPCREATESTRUCT lpcs) override {
    log.push_back("nccreate");
    // The base result has to be passed on: FALSE from WM_NCCREATE would abort the creation.
    return CWnd::OnNcCreate(lpcs);
  }
  int OnCreate(LPCREATESTRUCT lpcs) override {
    log.push_back("create");
    return CWnd::OnCreate(lpcs);
  }
  void OnPaint() override {
    // Needed even with nothing to draw: the paint DC validates the update region, and without that
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    log.push_back("paint");
  }
  void OnTimer(UINT_PTR nIDEvent) override {
    // Makes the timer fire once; with its short period it would otherwise go on adding entries
    // while the test pumps.
    KillTimer(nIDEvent);
    log.push_back(AfxFormat("timer %u", unsigned(nIDEvent)));
  }
  void OnLButtonDown(UINT nFlags, CPoint point) override {
    log.push_back(AfxFormat("lbuttondown %u %ld,%ld", nFlags, long(point.x), long(point.y)));
  }
  BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyData) override {
    // On Windows unsigned long has 32 bits, so the cast keeps only the low half of a 64-bit
    // dwData. The bytes of the payload aren't logged, just their count and whether a sender object
    // was passed.
    log.push_back(AfxFormat("copydata %lx %lu %s", static_cast<unsigned long>(pCopyData->dwData),
                            static_cast<unsigned long>(pCopyData->cbData), pWnd ? "from" : "none"));
    return TRUE;
  }
  void OnHelp() { log.push_back("command 501"); }
  void OnChoice(UINT nID) { log.push_back(AfxFormat("choice %u", nID)); }
  // The handlers return different numbers (55 and 77 here, 555 and 66 in CDerivedProbe), so the
  // result alone tells which one ran.
  LRESULT OnUser5(WPARAM, LPARAM) { return 55; }
  LRESULT OnUser7(WPARAM, LPARAM) { return 77; }
  LRESULT OnPing(WPARAM, LPARAM lParam) { return lParam + 1; }
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Logs only the range from WM_USER up to just below WM_APP, 0x400 to 0x7FFF. Logging the
    // system's own messages as well would upset the tests that compare the whole log.
    if (message >= WM_USER && message < WM_APP) log.push_back(AfxFormat("default %#x", message));
    return CWnd::DefWindowProc(message, wParam, lParam);
  }
  DECLARE_MESSAGE_MAP()
};

// The system hands out this number at run time, from 0xC000 to 0xFFFF, so it can't be a
// compile-time constant and the map entry has to read it from this variable.
const UINT CProbeWnd::s_nPingMessage = ::RegisterWindowMessageA("ZendralAfxTestPing");

// The command range takes in both of its ends, so ids 510 to 519 reach OnChoice.
BEGIN_MESSAGE_MAP(CProbeWnd, CWnd)
  ON_WM_NCCREATE()
  ON_WM_CREATE()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_COPYDATA()
  ON_COMMAND(501, OnHelp)
  ON_COMMAND_RANGE(510, 519, OnChoice)
  ON_MESSAGE(WM_USER + 5, OnUser5)
  ON_MESSAGE(WM_USER + 7, OnUser7)
  ON_REGISTERED_MESSAGE(s_nPingMessage, OnPing)
END_MESSAGE_MAP()

// Its own map in front of CProbeWnd's; OnSize is overridden without an entry.
class CDerivedProbe : public CProbeWnd {
 protected:
  // Has a name of its own, so it can't win by overriding OnUser5; only the order in which the maps
  // are searched can choose it.
  LRESULT OnUser5Again(WPARAM, LPARAM) { return 555; }
  LRESULT OnUser6(WPARAM, LPARAM) { return 66; }
  void OnSize(UINT, int cx, int cy) override { log.push_back(AfxFormat("size %d,%d", cx, cy)); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDerivedProbe, CProbeWnd)
  ON_MESSAGE(WM_USER + 5, OnUser5Again)
  ON_MESSAGE(WM_USER + 6, OnUser6)
END_MESSAGE_MAP()

HWND CreateRawChild(const char* lpszClass, CWnd& parent, int nID, DWORD dwStyle = 0) {
  // Goes straight to Win32, so no CWnd object belongs to the new window. With WS_CHILD the menu
  // argument carries the control's id, and the system destroys the child together with its parent.
  return ::CreateWindowExA(0, lpszClass, "", WS_CHILD | dwStyle, 0, 0, 80, 20, parent.m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)),
                           ::GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

TEST(CWnd, Create_ObjectSeesItsWindowFromNcCreateOn) {
  CProbeWnd w;
  ASSERT_TRUE(w.CreateProbe());
  // Guards the two index accesses below; messages later in the creation may add more entries.
  ASSERT_GE(w.log.size(), 2u);
  EXPECT_EQ("nccreate", w.log[0]);
  EXPECT_EQ("create", w.log[1]);
  EXPECT_EQ(&w, CWnd::FromHandlePermanent(w.m_hWnd));
}

// The tie between handle and object must not live in GWLP_USERDATA. The slot starts at 0, and
// after the test overwrites it both dispatch and lookup still have to find the object.
TEST(CWnd, UserData_IsLeftToTheProgramsMarks) {
  CProbeWnd w;
  ASSERT_TRUE(w.CreateProbe());
  EXPECT_EQ(0, ::GetWindowLongPtrA(w, GWLP_USERDATA));
  ::SetWindowLongPtrA(w, GWLP_USERDATA, 10011);
  EXPECT_EQ(55, w.SendMessage(WM_USER + 5));
  EXPECT_EQ(&w, CWnd::FromHandlePermanent(w.m_hWnd));
}

TEST(CWnd, InvalidatedVisibleWindow_IsPaintedByOnPaint) {
  CProbeWnd w;
  ASSERT_TRUE(w.CreateProbe());
  w.ShowWindow(SW_SHOWNA);
  // Drops the entries from creation and from any paint that showing the window caused, so the one
  // left can only come from the calls below.
  w.log.clear();
  w.Invalidate();
  // Sends WM_PAINT straight to the window procedure, so no pumping is needed.
  w.UpdateWindow();
  EXPECT_EQ(Log{"paint"}, w.log);
}

TEST(CWnd, Timer_FiresIntoOnTimerWithItsId) {
  CProbeWnd w;
  ASSERT_TRUE(w.CreateProbe());
  ASSERT_NE(0u, w.SetTimer(7, 10));
  // WM_TIMER arrives only through the message queue, hence the pump.
  EXPECT_TRUE(PumpUntil([&] { return Has(w.log, "timer 7"); })) << ::testing::PrintToString(w.log);
}

TEST(CWnd, PostedClick_ReachesOnLButtonDownWithFlagsAndSignedPoint) {
  CProbeWnd w;
  ASSERT_TRUE(w.CreateProbe());
  // MAKELPARAM keeps 16 bits of each coordinate, so -5 travels as 0xFFFB. Read without its sign it
  // would be logged as 65531. MK_LBUTTON is the 1 in the expected entry.
  w.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5, 34));
  EXPECT_TRUE(PumpUntil([&] { return Has(w.log, "lbuttondown 1 -5,34"); }))
      << ::testing::PrintToString(w.log);
}

TEST(CWnd, Commands_ReachTheirEntriesByIdAndCode) {
  CProbeWnd w;
  ASSERT_TRUE(w.CreateProbe());
  HWND hButton = CreateRawChild("BUTTON", w, 501);
  // The low word of wParam is the id and the high word the code. A menu sends code 0 and an
  // accelerator 1, both with a zero lParam, while a control passes its own handle there.
  // BN_CLICKED is 0 as well, so the click matches the plain command entry, and BN_SETFOCUS is 6,
  // so it doesn't.
  struct Case {
    WPARAM wParam;
    bool fromControl;
    Log expected;
  } cases[] = {
      {MAKEWPARAM(501, 0), false, {"command 501"}},          // menu item
      {MAKEWPARAM(501, 1), false, {"command 501"}},          // accelerator
      {MAKEWPARAM(501, BN_CLICKED), true, {"command 501"}},  // button click
      {MAKEWPARAM(501, BN_SETFOCUS), true, {}},              // other notification
      {MAKEWPARAM(512, 0), false, {"choice 512"}},           // inside the range
      {MAKEWPARAM(520, 0), false, {}},                       // past the range
  };
  for (const Case& c : cases) {
    w.log.clear();
    w.SendMessage(WM_COMMAND, c.wParam, c.fromControl ? reinterpret_cast<LPARAM>(hButton) : 0);
    EXPECT_EQ(c.expected, w.log) << "wParam " << std::hex << c.wParam;
  }
}

TEST(CWnd, UserAndRegisteredMessages_ReturnTheirHandlersResults) {
  CProbeWnd w;
  ASSERT_TRUE(w.CreateProbe());
  EXPECT_EQ(55, w.SendMessage(WM_USER + 5));
  // OnPing returns lParam + 1, so 7 comes back as 8, which shows that the parameter arrived too.
  EXPECT_EQ(8, w.SendMessage(CProbeWnd::s_nPingMessage, 0, 7));
}

TEST(CWnd, CopyData_ReachesOnCopyDataWithSender) {
  CProbeWnd w, sender;
  ASSERT_TRUE(w.CreateProbe());
  ASSERT_TRUE(sender.CreateProbe());
  // The length of 3 leaves out the terminating zero. The structure lives on this stack and the
  // receiver may read it only during the call, so the message is sent and not posted.
  COPYDATASTRUCT cds{0xEBEBEB01, 3, const_cast<char*>("abc")};
  EXPECT_EQ(TRUE, w.SendMessage(WM_COPYDATA, reinterpret_cast<WPARAM>(sender.m_hWnd),
                                reinterpret_cast<LPARAM>(&cds)));
  EXPECT_TRUE(Has(w.log, "copydata ebebeb01 3 from")) << ::testing::PrintToString(w.log);
}

TEST(CWnd, MessageMaps_DerivedEntriesFirstThenBaseThenDefWindowProc) {
  CDerivedProbe w;
  ASSERT_TRUE(w.CreateProbe());
  struct Case {
    UINT message;
    LRESULT result;
    bool reachesDefault;
  } cases[] = {
      {WM_USER + 5, 555, false},  // both maps: the derived one wins
      {WM_USER + 6, 66, false},   // derived only
      {WM_USER + 7, 77, false},   // base only
      {WM_USER + 8, 0, true},     // neither
  };
  for (const Case& c : cases) {
    w.log.clear();
    EXPECT_EQ(c.result, w.SendMessage(c.message)) << "message " << std::hex << c.message;
    // For WM_USER + 8 the entry reads "default 0x408". In the other cases a handler has taken the
    // message, so DefWindowProc must not see it.
    EXPECT_EQ(c.reachesDefault, Has(w.log, AfxFormat("default %#x", c.message)))
        << "message " << std::hex << c.message;
  }
}

// Neither map lists WM_SIZE, so the message has to reach the virtual OnSize by a way outside the
// maps.
TEST(CWnd, OverriddenHandlerWithoutMapEntry_IsStillCalled) {
  CDerivedProbe w;
  ASSERT_TRUE(w.CreateProbe());
  w.log.clear();
  // A bare WS_POPUP window has no frame, so the client size carried by WM_SIZE equals the window's
  // 50 by 40. The message is sent during the call and needs no pump.
  w.MoveWindow(0, 0, 50, 40);
  EXPECT_TRUE(Has(w.log, "size 50,40")) << ::testing::PrintToString(w.log);
}

TEST(CWnd, WindowText_RoundTripsCodePage936Bytes) {
  CProbeWnd w;
  ASSERT_TRUE(w.CreateProbe());
  w.SetWindowText("Zendral \xC5\xC6\xD7\xC0");  // "牌桌" in GBK
  CString text;
  w.GetWindowText(text);
  // Compares byte for byte, so a conversion on the way that changed a lead or trail byte would
  // show.
  EXPECT_EQ(CString("Zendral \xC5\xC6\xD7\xC0"), text);
}

namespace {

class CProbeEdit : public CWnd {
 public:
  Log log;

 protected:
  void OnChar(UINT nChar, UINT, UINT) override {
    log.push_back(AfxFormat("char %c", char(nChar)));
    // Hands the current message on to the edit control's own procedure; without it the character
    // would be logged but never typed.
    Default();
  }
  LRESULT OnUser1(WPARAM, LPARAM) { return 11; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeEdit, CWnd)
  ON_WM_CHAR()
  ON_MESSAGE(WM_USER + 1, OnUser1)
END_MESSAGE_MAP()

}  // namespace

TEST(CWnd, SubclassedControl_ItsMessagesReachTheObjectTheRestTheControl) {
  CProbeWnd parent;
  ASSERT_TRUE(parent.CreateProbe());
  HWND hEdit = CreateRawChild("EDIT", parent, 42, WS_VISIBLE);
  // Read before subclassing, as this is the value UnsubclassWindow has to put back.
  LONG_PTR original = ::GetWindowLongPtrA(hEdit, GWLP_WNDPROC);
  CProbeEdit edit;
  ASSERT_TRUE(edit.SubclassDlgItem(42, &parent));
  // The lookup by id must now give the tied object itself, not a temporary made for the handle.
  EXPECT_EQ(&edit, parent.GetDlgItem(42));
  EXPECT_EQ(11, ::SendMessageA(hEdit, WM_USER + 1, 0, 0));
  ::SendMessageA(hEdit, WM_CHAR, 'x', 1);
  EXPECT_EQ(Log{"char x"}, edit.log);
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(CString("x"), text);  // typed by the edit control's own procedure

  // Gives the handle back, restores the procedure and cuts the tie, while the control itself lives
  // on under its parent.
  EXPECT_EQ(hEdit, edit.UnsubclassWindow());
  EXPECT_EQ(original, ::GetWindowLongPtrA(hEdit, GWLP_WNDPROC));
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hEdit));
}

TEST(CWnd, Attach_TiesWithoutTakingMessages_DetachLeavesTheWindow) {
  HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                ::GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(nullptr, hWnd);
  CProbeEdit attached;
  ASSERT_TRUE(attached.Attach(hWnd));
  EXPECT_EQ(&attached, CWnd::FromHandle(hWnd));
  CWnd other;
  EXPECT_FALSE(other.Attach(hWnd));                       // one object per window
  // A subclassed CProbeEdit would answer 11, as in the test above. The 0 shows that Attach leaves
  // the window procedure alone.
  EXPECT_EQ(0, ::SendMessageA(hWnd, WM_USER + 1, 0, 0));  // the static's own answer
  // From here on the object no longer holds the handle, so the test has to destroy the window
  // itself.
  EXPECT_EQ(hWnd, attached.Detach());
  EXPECT_TRUE(::IsWindow(hWnd));
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hWnd));
  ::DestroyWindow(hWnd);
}

namespace {

// Counts clicks and drawing requests that come back to the button. Windows sends both to the
// parent, as WM_COMMAND and WM_DRAWITEM, so the counters move only if the parent passes them on to
// the control's object.
class CReflectButton : public CButton {
 public:
  int nClicks = 0;
  int nDraws = 0;
  void DrawItem(LPDRAWITEMSTRUCT) override { ++nDraws; }

 protected:
  void OnClicked() { ++nClicks; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectButton, CButton)
  ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

class CButtonParent : public CProbeWnd {
 protected:
  // Both ids have an entry in the parent's map, so a missing "parent 60" means that the button
  // took its click, not that nobody listened.
  void OnButton60() { log.push_back("parent 60"); }
  void OnButton61() { log.push_back("parent 61"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CButtonParent, CProbeWnd)
  ON_BN_CLICKED(60, OnButton60)
  ON_BN_CLICKED(61, OnButton61)
END_MESSAGE_MAP()

}  // namespace

TEST(CWnd, ControlNotification_GoesToTheControlsOwnObjectFirst) {
  CButtonParent parent;
  ASSERT_TRUE(parent.CreateProbe());
  CReflectButton reflecting;
  CButton plain;
  ASSERT_TRUE(reflecting.Create("r", WS_VISIBLE, CRect(0, 0, 40, 20), &parent, 60));
  ASSERT_TRUE(plain.Create("p", WS_VISIBLE, CRect(50, 0, 90, 20), &parent, 61));
  parent.log.clear();
  reflecting.SendMessage(BM_CLICK);
  plain.SendMessage(BM_CLICK);
  EXPECT_EQ(1, reflecting.nClicks);
  // Button 60 used up the notification in its own OnClicked. Button 61 has no reflecting entry, so
  // its click went on to the parent's map.
  EXPECT_EQ(Log{"parent 61"}, parent.log);
}

TEST(CWnd, OwnerDrawnButton_PaintsInItsOwnDrawItem) {
  CButtonParent parent;
  ASSERT_TRUE(parent.CreateProbe());
  CReflectButton button;
  ASSERT_TRUE(button.Create("", WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 40, 20), &parent, 62));
  parent.ShowWindow(SW_SHOWNA);
  parent.UpdateWindow();
  // The button's paint may still be pending, hence the pump. The test asks for at least one
  // drawing because the system may request several.
  EXPECT_TRUE(PumpUntil([&] { return button.nDraws > 0; }));
}

namespace {

class CColorStatic : public CStatic {
 public:
  // Only borrowed: the test's CBrush owns the handle, and nothing here deletes it.
  HBRUSH m_hBrush = nullptr;

 protected:
  HBRUSH CtlColor(CDCHandle*, UINT nCtlColor) {
    // A null brush means that the control makes no choice, and the parent's colouring is used
    // instead.
    return nCtlColor == CTLCOLOR_STATIC ? m_hBrush : nullptr;
  }
  // Answers 21 where the parent's handler answers 12, so the result tells which of them replied.
  void OnSelfNotify(NMHDR*, LRESULT* pResult) { *pResult = 21; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
  ON_WM_CTLCOLOR_REFLECT()
  ON_NOTIFY_REFLECT(NM_CLICK, OnSelfNotify)
END_MESSAGE_MAP()

class CNotifyParent : public CProbeWnd {
 protected:
  void OnItemNotify(NMHDR* pHdr, LRESULT* pResult) {
    log.push_back(AfxFormat("notify %u", unsigned(pHdr->idFrom)));
    *pResult = 12;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyParent, CProbeWnd)
  ON_NOTIFY(NM_CLICK, 70, OnItemNotify)
  ON_NOTIFY(NM_CLICK, 71, OnItemNotify)
END_MESSAGE_MAP()

}  // namespace

TEST(CWnd, Notify_ReflectedToTheControlFirstElseTheParentsEntry) {
  CNotifyParent parent;
  ASSERT_TRUE(parent.CreateProbe());
  CColorStatic reflecting;
  ASSERT_TRUE(reflecting.Create("", 0, CRect(0, 0, 10, 10), &parent, 70));
  HWND hPlain = CreateRawChild("STATIC", parent, 71);
  // Id 70 belongs to an object with a reflecting entry, so 21 comes back and the parent logs
  // nothing, although its map lists 70 too. Id 71 is a raw static without an object, so the
  // parent's handler replies with 12 and logs "notify 71".
  struct Case {
    HWND hFrom;
    UINT_PTR id;
    LRESULT result;
    Log log;
  } cases[] = {{reflecting.m_hWnd, 70, 21, {}}, {hPlain, 71, 12, {"notify 71"}}};
  for (const Case& c : cases) {
    parent.log.clear();
    NMHDR hdr{c.hFrom, c.id, UINT(NM_CLICK)};
    EXPECT_EQ(c.result, parent.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&hdr)))
        << c.id;
    EXPECT_EQ(c.log, parent.log) << c.id;
  }
}

TEST(CWnd, CtlColor_ControlsOwnBrushWinsUnlessItGivesNone) {
  CProbeWnd parent;
  ASSERT_TRUE(parent.CreateProbe());
  CColorStatic control;
  ASSERT_TRUE(control.Create("", 0, CRect(0, 0, 10, 10), &parent, 72));
  CBrush brush;
  ASSERT_TRUE(brush.CreateSolidBrush(RGB(1, 2, 3)));
  CClientDC dc(&control);
  // Plays the part of a static about to paint: it sends the parent its DC and its handle and takes
  // the brush from the message's result.
  auto ask = [&](UINT message) {
    return reinterpret_cast<HBRUSH>(parent.SendMessage(message, reinterpret_cast<WPARAM>(dc.m_hDC),
                                                       reinterpret_cast<LPARAM>(control.m_hWnd)));
  };
  control.m_hBrush = brush;
  EXPECT_EQ(brush.m_hObject, ask(WM_CTLCOLORSTATIC));
  control.m_hBrush = nullptr;  // the parent's default colouring then
  HBRUSH hDefault = ask(WM_CTLCOLORSTATIC);
  EXPECT_NE(nullptr, hDefault);
  // Also shows that the brush from the earlier answer isn't remembered once the control gives
  // none.
  EXPECT_NE(brush.m_hObject, hDefault);
}

TEST(AfxRegisterWndClass, SameLook_OneClassOtherLook_Another) {
  HCURSOR hArrow = ::LoadCursorA(nullptr, IDC_ARROW);
  LPCSTR a = AfxRegisterWndClass(CS_DBLCLKS, hArrow);
  ASSERT_NE(nullptr, a);
  // Compares the pointers, not the text: the same look must give back the very same string. One
  // shared buffer for the name would pass here but fail the text comparison with b below.
  EXPECT_EQ(a, AfxRegisterWndClass(CS_DBLCLKS, hArrow));
  LPCSTR b = AfxRegisterWndClass(0);
  ASSERT_NE(nullptr, b);
  EXPECT_STRNE(a, b);
  WNDCLASSA wc{};
  ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), b, &wc));
  EXPECT_EQ(0u, wc.style);
  EXPECT_EQ(nullptr, wc.hCursor);
}

TEST(CWnd, GetDlgItem_ControlWithoutObject_GivesTemporaryThatNeverDestroysIt) {
  CProbeWnd parent;
  ASSERT_TRUE(parent.CreateProbe());
  HWND hChild = CreateRawChild("STATIC", parent, 43);
  // No object is tied to the child, so a temporary one is made for it. It lasts until
  // AfxDeleteTempWnds, and pTemp must not be used after that.
  CWnd* pTemp = parent.GetDlgItem(43);
  ASSERT_NE(nullptr, pTemp);
  EXPECT_EQ(hChild, pTemp->m_hWnd);
  // A second lookup has to find the same temporary again instead of making another.
  EXPECT_EQ(pTemp, parent.GetDlgItem(43));
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(hChild));
  AfxDeleteTempWnds();
  EXPECT_TRUE(::IsWindow(hChild));
  // No child has the id 44, so the answer is null and not a temporary around a null handle.
  EXPECT_EQ(nullptr, parent.GetDlgItem(44));
}

// Other windows that messages name, many at once, as other programs' windows
// come and go: their temporaries take no memory past the idle's deletion, the
// table's own buckets included. The burst runs on a thread of its own, whose
// table no earlier case has grown, and the bytes held are compared.
TEST(CWnd, TemporariesOfABurstOfWindows_LeaveNoMemoryOnceDeleted) {
  CProbeWnd parent;
  ASSERT_TRUE(parent.CreateProbe());
  std::vector<HWND> children;
  // The windows are made on this thread, so their own cost stays out of the counts taken on the
  // burst thread.
  for (int i = 0; i < 200; ++i) children.push_back(CreateRawChild("STATIC", parent, 100 + i));
  struct Held {
    long nBlocks = 0;
    long long nBytes = 0;
  };
  const auto HeldNow = [] {
    Held held;
    // The counters belong to the calling thread, so this lambda is of use only when called inside
    // the burst.
    held.nBlocks = test_allocations::LiveOnThisThread();
    held.nBytes = test_allocations::LiveBytesOnThisThread();
    return held;
  };
  Held before, during, after;
  int nFound = 0;
  std::thread burst([&] {
    // Deleting once before the first reading lets anything set up on the thread's first use fall
    // into the baseline.
    AfxDeleteTempWnds();
    before = HeldNow();
    for (HWND h : children)
      if (CWnd::FromHandle(h)) ++nFound;
    during = HeldNow();
    AfxDeleteTempWnds();
    after = HeldNow();
  });
  // The counts may be read only after the join, since the other thread writes them without a lock.
  burst.join();
  EXPECT_EQ(200, nFound);
  // At least one block for each of the 200 temporaries. Without this proof that the lookups
  // allocated, equal counts before and after would mean nothing.
  EXPECT_GE(during.nBlocks, before.nBlocks + 200);
  EXPECT_EQ(before.nBytes, after.nBytes);
  EXPECT_EQ(before.nBlocks, after.nBlocks);
  for (HWND h : children) ::DestroyWindow(h);
}

namespace {

class CKeyWnd : public CWnd {
 public:
  // Keeps both pointers without copying, so the log and the name must outlive the window.
  CKeyWnd(Log* pLog, const char* pszName) : m_pLog(pLog), m_pszName(pszName) {}
  BOOL m_bConsume = FALSE;
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN) m_pLog->push_back(std::string(m_pszName) + " pre");
    // TRUE means the message is used up: neither the windows further up nor OnKeyDown get to see
    // it.
    return m_bConsume;
  }

 protected:
  void OnKeyDown(UINT, UINT, UINT) override { m_pLog->push_back(std::string(m_pszName) + " key"); }

 private:
  Log* m_pLog;
  const char* m_pszName;
};

}  // namespace

TEST(CWinApp, PreTranslateMessage_WalksFromTheWindowUpToTheMainWindow) {
  Log log;
  CWinApp app("ZendralTestApp");
  CKeyWnd main(&log, "main"), child(&log, "child"), popup(&log, "popup");
  ASSERT_TRUE(main.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
  ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, main.m_hWnd, nullptr));
  ASSERT_TRUE(popup.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  app.m_pMainWnd = &main;
  // For the child the walk visits the child, then its parent, and then dispatch logs "child key".
  // When the child consumes the key, the walk stops after "child pre" and nothing is dispatched.
  struct Case {
    CKeyWnd* pTarget;
    BOOL bChildConsumes;
    Log expected;
  } cases[] = {
      {&child, FALSE, {"child pre", "main pre", "child key"}},
      {&child, TRUE, {"child pre"}},
      // Not in the main window's family: the main window looks last.
      {&popup, FALSE, {"popup pre", "main pre", "popup key"}},
  };
  for (const Case& c : cases) {
    // AfxPumpMessage takes a single message, so leftovers must be drained first or it might fetch
    // one of them instead of the key.
    PumpPending();
    log.clear();
    child.m_bConsume = c.bChildConsumes;
    // F5 yields no WM_CHAR, so translating the key adds nothing to the queue for the next round.
    c.pTarget->PostMessage(WM_KEYDOWN, VK_F5, 1);
    MSG msg;
    ASSERT_TRUE(AfxPumpMessage(msg));
    EXPECT_EQ(c.expected, log);
  }
  // The application is declared first and so outlives the windows; the pointer would dangle once
  // main is gone.
  app.m_pMainWnd = nullptr;
}

TEST(CWinApp, ClosingTheMainWindow_EndsRun) {
  CWinApp app("ZendralTestApp");
  CProbeWnd main;
  ASSERT_TRUE(main.CreateProbe());
  app.m_pMainWnd = &main;
  // Posted, so that the close is handled inside Run's own loop.
  main.PostMessage(WM_CLOSE);
  EXPECT_EQ(0, app.Run());
  EXPECT_EQ(nullptr, app.m_pMainWnd);
  EXPECT_EQ(nullptr, main.m_hWnd);
}

namespace {

class CSelfDeletingWnd : public CWnd {
 public:
  explicit CSelfDeletingWnd(bool* pDeleted) : m_pDeleted(pDeleted) {}
  ~CSelfDeletingWnd() override { *m_pDeleted = true; }

 protected:
  // Runs after the window's last message. The object must come from new and nobody else may delete
  // it.
  void PostNcDestroy() override { delete this; }

 private:
  bool* m_pDeleted;
};

class CRefusingWnd : public CWnd {
 protected:
  // With -1 from WM_CREATE the system destroys the window again and the creation call returns
  // null.
  int OnCreate(LPCREATESTRUCT) override { return -1; }
};

}  // namespace

TEST(CWnd, HeapWindow_DeletesItselfAfterItsLastMessage) {
  bool deleted = false;
  // The test has no delete of its own: destroying the window frees the object, and pWnd dangles
  // afterwards.
  auto* pWnd = new CSelfDeletingWnd(&deleted);
  ASSERT_TRUE(pWnd->CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  ::DestroyWindow(pWnd->m_hWnd);
  EXPECT_TRUE(deleted);
}

TEST(CWnd, OnCreateFails_CreateExFailsAndTheObjectHasNoWindow) {
  CRefusingWnd w;
  EXPECT_FALSE(w.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  // The object was tied to the window while it was being created, so a failure has to clear the
  // handle again.
  EXPECT_EQ(nullptr, w.m_hWnd);
}

TEST(CWnd, CenterWindow_ChildIsCentredInParentAndKeptInside) {
  CProbeWnd parent;
  ASSERT_TRUE(parent.CreateProbe(nullptr, WS_POPUP, 400, 300));
  // In the 400 by 300 parent the first child lands at (400 - 100) / 2 = 150 and (300 - 50) / 2 =
  // 125. The second is wider than the parent: (400 - 500) / 2 = -50 would put its left edge
  // outside, so it is held at 0.
  struct Case {
    int cx, cy;
    CPoint expected;
  } cases[] = {{100, 50, CPoint(150, 125)}, {500, 50, CPoint(0, 125)}};
  for (const Case& c : cases) {
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, nullptr, "", WS_CHILD, 7, 9, c.cx, c.cy, parent.m_hWnd, nullptr));
    child.CenterWindow();
    CRect rc;
    child.GetWindowRect(&rc);
    // GetWindowRect reports screen coordinates, while the expected points are relative to the
    // parent's client area.
    parent.ScreenToClient(&rc);
    EXPECT_EQ(c.expected, rc.TopLeft()) << c.cx << " x " << c.cy;
  }
}

TEST(CWnd, SetWindowRgn_ShapesTheWindow) {
  CProbeWnd w;
  ASSERT_TRUE(w.CreateProbe(nullptr, WS_POPUP, 100, 60));
  CRgn rgn;
  // One more than the window's 100 by 60, because the region leaves out its right and bottom
  // edges.
  ASSERT_TRUE(rgn.CreateRoundRectRgn(0, 0, 101, 61, 20, 20));
  // After a successful call the system owns the region. Detach gives it up first, or the
  // destructor of rgn would delete a region still in use.
  ASSERT_NE(0, w.SetWindowRgn(rgn.Detach(), FALSE));
  CRgn copy;
  // GetWindowRgn copies into a region that must already exist, so an empty one is made for it.
  ASSERT_TRUE(copy.CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(ERROR, w.GetWindowRgn(copy));
  EXPECT_FALSE(copy.PtInRegion(0, 0));  // a cut corner
  EXPECT_TRUE(copy.PtInRegion(50, 30));
}
