/*
 * Runs dialogs from the fixture library's templates without a person at the screen. A test hangs
 * callbacks on the dialog; they run inside DoModal, usually from OnInitDialog, and post the
 * command or key that ends its loop. Control values have to be copied into locals there, because
 * the window is gone once DoModal returns. A watchdog timer closes a dialog that nothing else
 * ends, and one DoDataExchange moves data between members and controls in both directions.
 */
#include "afx/dialog.h"

#include "afx/app.h"
#include "afx/controls.h"
#include "afx/module.h"

#include "tests/afx/fixtures/ui_ids.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The fixture library holds the dialog templates; it is the resource module
// while a test runs, as the resource library is in the program.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hDll = ::LoadLibraryA((ProgramFolder() + "afx_test_ui.dll").c_str());
    ASSERT_NE(nullptr, m_hDll);
    m_hPrevious = AfxGetResourceHandle();
    AfxSetResourceHandle(m_hDll);
  }
  void TearDown() override {
    AfxSetResourceHandle(m_hPrevious);
    // TearDown also runs when the assertion in SetUp failed, and then there is no library to free.
    if (m_hDll) ::FreeLibrary(m_hDll);
  }
  HMODULE m_hDll = nullptr;
  HINSTANCE m_hPrevious = nullptr;
};

// Answers every box without a person and remembers its text.
class CBoxApp : public CWinApp {
 public:
  CBoxApp() : CWinApp("ZendralTestApp") {}
  int DoMessageBox(LPCSTR lpszPrompt, UINT, UINT) override {
    boxes.push_back(lpszPrompt);
    // Runs where a real box would wait for its button, so a test can act while the dialog is still
    // in the middle of validating.
    if (onBox) onBox();
    return IDOK;
  }
  std::vector<std::string> boxes;
  std::function<void()> onBox;
};

class CProbeButton : public CButton {
 public:
  // An answer of 99 shows that the message went through this class's map and not just to the
  // system's button procedure.
  LRESULT OnProbe(WPARAM, LPARAM) { return 99; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeButton, CButton)
  ON_MESSAGE(WM_USER + 9, OnProbe)
END_MESSAGE_MAP()

constexpr UINT_PTR kWatchdogTimer = 99;
constexpr UINT_PTR kScriptTimer = 5;
// Differs from the -1 DoModal gives on failure, so a hung dialog can be told from one that did not
// start.
constexpr int kWatchdogResult = -2;

class CDataDlg : public CDialog {
 public:
  explicit CDataDlg(CWnd* pParent = nullptr) : CDialog(IDD_DATA, pParent) {}

  CString m_strName;
  int m_nAge = 0;
  int m_nCheck = 0;
  // -1 means that no button of the group is chosen; the combo box uses it likewise for no
  // selection.
  int m_nRadio = -1;
  int m_nCombo = -1;
  CProbeButton m_btnCustom;
  // Runs at the end of OnInitDialog: the test's script.
  std::function<void(CDataDlg&)> onInit;
  std::function<void(CDataDlg&)> onTimer;
  std::function<void(CDataDlg&)> onShown;

  // Posted, not sent: a command given in OnInitDialog waits in the queue until the modal loop
  // runs, instead of ending the dialog during its setup.
  void PostCommand(UINT nID) { PostMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), 0); }
  CString ItemText(int nID) {
    CString s;
    GetDlgItemText(nID, s);
    return s;
  }

 protected:
  BOOL OnInitDialog() override {
    // A dialog that never ends fails its test instead of hanging it.
    SetTimer(kWatchdogTimer, 10000);
    // The items must exist before the base class's OnInitDialog moves the members into the
    // controls; selecting index 2 in an empty combo box would fail.
    for (const char* item : {"first", "second", "third"})
      SendDlgItemMessage(IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    BOOL r = CDialog::OnInitDialog();
    // After the base class, so the script sees the controls already filled and its own changes are
    // not overwritten.
    if (onInit) onInit(*this);
    return r;
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_AGE, m_nAge);
    // Follows the exchange of the age directly: as in MFC, a failed check is reported on the
    // control exchanged last, and that one gets the focus.
    DDV_MinMaxInt(pDX, m_nAge, 0, 150);
    DDX_Check(pDX, IDC_CHECK, m_nCheck);
    DDX_Radio(pDX, IDC_RADIO_A, m_nRadio);
    DDX_CBIndex(pDX, IDC_COMBO, m_nCombo);
    DDX_Control(pDX, IDC_CUSTOM, m_btnCustom);
  }
  void OnTimer(UINT_PTR nIDEvent) override {
    if (nIDEvent == kWatchdogTimer) {
      EndDialog(kWatchdogResult);
    } else if (onTimer) {
      // Stopped before the script runs, so the script runs once for each SetTimer.
      KillTimer(nIDEvent);
      onTimer(*this);
    }
  }
  void OnShowWindow(BOOL bShow, UINT nStatus) override {
    CDialog::OnShowWindow(bShow, nStatus);
    // The call also comes when the window is hidden, hence the test of bShow.
    if (bShow && onShown) onShown(*this);
  }
  void OnCustom() { EndDialog(77); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDataDlg, CDialog)
  ON_WM_TIMER()
  ON_BN_CLICKED(IDC_CUSTOM, OnCustom)
END_MESSAGE_MAP()

}  // namespace

TEST_F(DialogTest, DoModal_PostedCommand_GivesItsResult) {
  struct Case {
    UINT nCommand;
    INT_PTR expected;
  } cases[] = {{IDOK, IDOK}, {IDCANCEL, IDCANCEL}, {IDC_CUSTOM, 77}};
  for (const Case& c : cases) {
    CDataDlg dlg;
    dlg.onInit = [&](CDataDlg& d) { d.PostCommand(c.nCommand); };
    EXPECT_EQ(c.expected, dlg.DoModal()) << "command " << c.nCommand;
    // The object has let go of its window by the time DoModal returns.
    EXPECT_EQ(nullptr, dlg.m_hWnd);
  }
}

TEST_F(DialogTest, DoModal_CommandFromATimer_EndsTheNestedLoop) {
  CDataDlg dlg;
  // The timer fires only once the loop dispatches messages, so this command arises inside the loop
  // and not before it.
  dlg.onInit = [](CDataDlg& d) { d.SetTimer(kScriptTimer, 20); };
  dlg.onTimer = [](CDataDlg& d) { d.PostCommand(IDC_CUSTOM); };
  EXPECT_EQ(77, dlg.DoModal());
}

TEST_F(DialogTest, DoModal_EnterAndEscape_WorkThroughIsDialogMessage) {
  struct Case {
    WPARAM vk;
    INT_PTR expected;
  } cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
  for (const Case& c : cases) {
    CDataDlg dlg;
    // The key goes to the edit control, not to the dialog. Enter becomes IDOK and Escape IDCANCEL
    // only if the modal loop passes messages through IsDialogMessage.
    dlg.onInit = [&](CDataDlg& d) {
      ::PostMessageA(::GetDlgItem(d, IDC_NAME), WM_KEYDOWN, c.vk, 1);
    };
    EXPECT_EQ(c.expected, dlg.DoModal()) << "key " << c.vk;
  }
}

TEST_F(DialogTest, DoModal_ShowsTheDialogOnceIdleAndDisablesTheOwnerMeanwhile) {
  CWnd owner;
  ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  CDataDlg dlg(&owner);
  BOOL bOwnerEnabled = TRUE;
  dlg.onShown = [&](CDataDlg& d) {
    // Has to be read while the dialog is up, as the owner is enabled again before the test can
    // look after DoModal.
    bOwnerEnabled = owner.IsWindowEnabled();
    d.PostCommand(IDCANCEL);
  };
  EXPECT_EQ(IDCANCEL, dlg.DoModal());  // the watchdog's -2 when it was never shown
  EXPECT_FALSE(bOwnerEnabled);
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, DoModal_QuitMessage_EndsTheLoopAndIsPostedAgain) {
  CDataDlg dlg;
  dlg.onInit = [](CDataDlg&) { ::PostQuitMessage(5); };
  EXPECT_EQ(-1, dlg.DoModal());
  MSG msg;
  // The quit code must survive for an outer loop. Taking the message out here also keeps it from
  // ending the loop of the next test.
  ASSERT_TRUE(::PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(5u, msg.wParam);
}

TEST_F(DialogTest, DoModal_MissingTemplate_GivesMinusOne) {
  CDialog dlg(IDD_NOT_THERE);
  EXPECT_EQ(-1, dlg.DoModal());
}

TEST_F(DialogTest, DoModal_DialogThatHasAWindowAlready_GivesMinusOneAndKeepsIt) {
  CDataDlg dlg;
  ASSERT_TRUE(dlg.Create(IDD_DATA));
  HWND hWnd = dlg.m_hWnd;
  // DoModal must refuse before touching m_hWnd; otherwise the object would lose track of its first
  // window.
  EXPECT_EQ(-1, dlg.DoModal());
  EXPECT_EQ(hWnd, dlg.m_hWnd);
  EXPECT_TRUE(::IsWindow(hWnd));
}

TEST_F(DialogTest, UpdateDataFalse_PutsTheMembersIntoTheControls) {
  CDataDlg dlg;
  dlg.m_strName = "\xD5\xC5\xC8\xFD";  // "张三" in GBK
  dlg.m_nAge = 33;
  dlg.m_nCheck = 1;
  // An index within the group: 1 is the second button, IDC_RADIO_B.
  dlg.m_nRadio = 1;
  dlg.m_nCombo = 2;
  CString name, age;
  // Each start value is the opposite of the expected one, so the test fails if the script never
  // ran.
  UINT check = 0, radioA = 1, radioB = 0, radioC = 1;
  LRESULT combo = -1;
  dlg.onInit = [&](CDataDlg& d) {
    name = d.ItemText(IDC_NAME);
    age = d.ItemText(IDC_AGE);
    check = d.IsDlgButtonChecked(IDC_CHECK);
    radioA = d.IsDlgButtonChecked(IDC_RADIO_A);
    radioB = d.IsDlgButtonChecked(IDC_RADIO_B);
    radioC = d.IsDlgButtonChecked(IDC_RADIO_C);
    combo = d.SendDlgItemMessage(IDC_COMBO, CB_GETCURSEL);
    d.PostCommand(IDCANCEL);
  };
  ASSERT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(CString("\xD5\xC5\xC8\xFD"), name);
  EXPECT_EQ(CString("33"), age);
  EXPECT_EQ(UINT(BST_CHECKED), check);
  EXPECT_EQ(UINT(BST_UNCHECKED), radioA);
  EXPECT_EQ(UINT(BST_CHECKED), radioB);
  EXPECT_EQ(UINT(BST_UNCHECKED), radioC);
  EXPECT_EQ(2, combo);
}

TEST_F(DialogTest, Ok_SavesTheControlsIntoTheMembers) {
  CDataDlg dlg;
  // Starts set, so the 0 expected at the end can only come from the cleared check box.
  dlg.m_nCheck = 1;
  dlg.onInit = [](CDataDlg& d) {
    d.SetDlgItemText(IDC_NAME, "\xC0\xEE\xCB\xC4");  // "李四" in GBK
    // The spaces around the number must not keep it from being read as 42.
    d.SetDlgItemText(IDC_AGE, " 42 ");
    d.CheckDlgButton(IDC_CHECK, BST_UNCHECKED);
    d.CheckRadioButton(IDC_RADIO_A, IDC_RADIO_C, IDC_RADIO_C);
    d.SendDlgItemMessage(IDC_COMBO, CB_SETCURSEL, 0);
    d.PostCommand(IDOK);
  };
  ASSERT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ(CString("\xC0\xEE\xCB\xC4"), dlg.m_strName);
  EXPECT_EQ(42, dlg.m_nAge);
  EXPECT_EQ(0, dlg.m_nCheck);
  EXPECT_EQ(2, dlg.m_nRadio);
  EXPECT_EQ(0, dlg.m_nCombo);
}

TEST_F(DialogTest, Cancel_LeavesTheMembersAlone) {
  CDataDlg dlg;
  dlg.m_strName = "kept";
  dlg.onInit = [](CDataDlg& d) {
    d.SetDlgItemText(IDC_NAME, "typed");
    d.PostCommand(IDCANCEL);
  };
  ASSERT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(CString("kept"), dlg.m_strName);
}

TEST_F(DialogTest, FailedValidation_KeepsTheDialogOpenWithABox) {
  // 200 is a number but above the limit of 150, "abc" is none, and 99999999999 does not fit an
  // int, whose largest value is 2147483647, so it gets the same text as "abc".
  struct Case {
    const char* badAge;
    const char* box;
  } cases[] = {
      {"200", "Please enter an integer between 0 and 150."},
      {"abc", "Please enter an integer."},
      {"99999999999", "Please enter an integer."},
  };
  for (const Case& c : cases) {
    CBoxApp app;
    CDataDlg dlg;
    dlg.onInit = [&](CDataDlg& d) {
      d.SetDlgItemText(IDC_AGE, c.badAge);
      d.PostCommand(IDOK);
    };
    // Still open after the first OK: mend the age and confirm again.
    app.onBox = [&] {
      dlg.SetDlgItemText(IDC_AGE, "20");
      dlg.PostCommand(IDOK);
    };
    EXPECT_EQ(IDOK, dlg.DoModal()) << c.badAge;
    // Exactly one box: the first OK failed, the second with 20 passed.
    EXPECT_EQ(std::vector<std::string>{c.box}, app.boxes) << c.badAge;
    EXPECT_EQ(20, dlg.m_nAge) << c.badAge;
  }
}

TEST_F(DialogTest, FailedValidation_PutsTheFocusOnTheFailingControl) {
  CBoxApp app;
  CDataDlg dlg;
  HWND hFocus = nullptr;
  dlg.onInit = [](CDataDlg& d) {
    d.SetDlgItemText(IDC_AGE, "-1");
    d.PostCommand(IDOK);
  };
  // The focus is looked at from a timer after the box has returned, since validation may not have
  // moved it yet while the box is up.
  app.onBox = [&] { dlg.SetTimer(kScriptTimer, 10); };
  HWND hAge = nullptr;
  dlg.onTimer = [&](CDataDlg& d) {
    hFocus = ::GetFocus();
    hAge = ::GetDlgItem(d, IDC_AGE);
    d.PostCommand(IDCANCEL);
  };
  ASSERT_EQ(IDCANCEL, dlg.DoModal());
  EXPECT_EQ(hAge, hFocus);
}

TEST_F(DialogTest, DDXControl_SubclassedControlsMessagesReachItsObject) {
  CDataDlg dlg;
  LRESULT probe = 0;
  CWnd* pItem = nullptr;
  dlg.onInit = [&](CDataDlg& d) {
    // Sent through the plain Windows call, so it reaches the object only if the control's window
    // procedure was really replaced.
    probe = ::SendDlgItemMessageA(d, IDC_CUSTOM, WM_USER + 9, 0, 0);
    pItem = d.GetDlgItem(IDC_CUSTOM);
    d.PostCommand(IDC_CUSTOM);  // the button's click still reaches the dialog's map
  };
  EXPECT_EQ(77, dlg.DoModal());
  EXPECT_EQ(99, probe);
  // The lookup must give the dialog's own member, not another wrapper for the same window.
  EXPECT_EQ(&dlg.m_btnCustom, pItem);
  // The button's window went with the dialog, and the member must not keep its handle.
  EXPECT_EQ(nullptr, dlg.m_btnCustom.m_hWnd);
}

TEST_F(DialogTest, Modeless_CreateRunsOnInitDialogAndLivesUntilDestroyed) {
  CDataDlg dlg;
  dlg.m_strName = "modeless";
  bool inited = false;
  dlg.onInit = [&](CDataDlg&) { inited = true; };
  ASSERT_TRUE(dlg.Create(IDD_DATA));
  EXPECT_TRUE(inited);
  EXPECT_EQ(CString("modeless"), dlg.ItemText(IDC_NAME));
  // Without a modal loop to end, this only hides the dialog; the window and m_hWnd last until
  // DestroyWindow.
  dlg.EndDialog(IDOK);
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_TRUE(dlg.DestroyWindow());
  EXPECT_EQ(nullptr, dlg.m_hWnd);
}
