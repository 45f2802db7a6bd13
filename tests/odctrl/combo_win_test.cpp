// The owner-drawn combo boxes as real windows under Wine: the drop button's
// out and pressed-in images from the sample theme, the face's background
// picture over the theme colour, by pixels, the edit box, the library's own
// edit, holding the combo's text, its place beside the drop button, and the
// drop-downs opening and closing with real clicks on the face and the drop
// button, real keys and a real hover, CB_SETCURSEL and the focus leaving them;
// windows made once, but for the drop-down cases.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_combo.h"
#include "odctrl/od_edit.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/png_writer.h"
#include "tests/art/screen_capture.h"
#include "tests/odctrl/od_pixels.h"
#include "tests/odctrl/od_theme_message.h"
#include "tests/support/app_pump.h"
#include "tests/support/real_keyboard.h"
#include "tests/support/real_mouse.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using od_test::Hex;
using od_test::Near;
using od_test::SolidBitmap;

// The sample theme's drop-button faces and combo colour.
constexpr COLORREF kDropOut = RGB(60, 170, 90);
constexpr COLORREF kDropIn = RGB(230, 150, 30);
constexpr COLORREF kComboBk = RGB(255, 250, 240);
constexpr COLORREF kPicture = RGB(40, 90, 200);

// What the parent hears: control id and code of each WM_COMMAND, in order.
std::vector<std::pair<WORD, WORD>> g_commands;

// The combo's edit box as the window lookup finds it: its child other than
// the drop button, when that is a CODEdit.
CODEdit* EditBoxOf(CODComboBase* pCombo) {
  for (HWND h = ::GetWindow(pCombo->GetSafeHwnd(), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (h == pCombo->GetDropButton()) continue;
    CWnd* pWnd = CWnd::FromHandlePermanent(h);
    return pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CODEdit)) ? static_cast<CODEdit*>(pWnd) : nullptr;
  }
  return nullptr;
}

LRESULT CALLBACK ParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) g_commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
  return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

class ComboWinTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1);
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ODComboTestParent";
    ::RegisterClassA(&wc);
    s_parent = ::CreateWindowExA(0, wc.lpszClassName, "combos", WS_POPUP | WS_VISIBLE, 20, 20, 260,
                                 80, nullptr, nullptr, wc.hInstance, nullptr);
    s_box = new CODComboBox;
    s_box->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{10, 10, 130, 34},
                  CWnd::FromHandle(s_parent), 1);
    s_list = new CODComboList;
    s_list->Create(WS_CHILD | WS_VISIBLE, RECT{140, 10, 250, 34}, CWnd::FromHandle(s_parent), 2);
  }
  static void TearDownTestSuite() {
    delete s_box;
    delete s_list;
    ::DestroyWindow(s_parent);
    ODCtrlUninit();
  }
  // A pixel of the drop button's middle.
  static COLORREF ButtonPixel(CODComboBase* pCombo) {
    auto shot = CaptureWindow(pCombo->GetDropButton(), CaptureFrom::kOwnDc);
    return shot->Pixel(shot->width() / 2, shot->height() / 2);
  }
  static HWND s_parent;
  static CODComboBox* s_box;
  static CODComboList* s_list;
};
HWND ComboWinTest::s_parent = nullptr;
CODComboBox* ComboWinTest::s_box = nullptr;
CODComboList* ComboWinTest::s_list = nullptr;

TEST_F(ComboWinTest, DropButton_ShowsTheOutImage_AndTheInImageWhilePressed) {
  for (CODComboBase* pCombo :
       {static_cast<CODComboBase*>(s_box), static_cast<CODComboBase*>(s_list)}) {
    EXPECT_TRUE(Near(ButtonPixel(pCombo), kDropOut));
    ::SendMessageA(pCombo->GetDropButton(), BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(Near(ButtonPixel(pCombo), kDropIn));
    if (pCombo == s_box) {
      ASSERT_TRUE(WritePng(*CaptureWindow(s_parent, CaptureFrom::kOwnDc),
                           png_writer::ShotPath("odctrl_combo.png")));
    }
    ::SendMessageA(pCombo->GetDropButton(), BM_SETSTATE, FALSE, 0);
    EXPECT_TRUE(Near(ButtonPixel(pCombo), kDropOut));
  }
}

TEST_F(ComboWinTest, Face_ThemeColourWithoutAPicture_ThePictureWhenOneIsSet) {
  auto shot = CaptureWindow(s_box->GetSafeHwnd(), CaptureFrom::kOwnDc);
  EXPECT_TRUE(Near(shot->Pixel(3, 3), kComboBk));
  s_box->SetBkImage(SolidBitmap(8, 8, kPicture), OD_BITMAP_TILE, TRUE);
  EXPECT_TRUE(s_box->HasBkImage());
  shot = CaptureWindow(s_box->GetSafeHwnd(), CaptureFrom::kOwnDc);
  EXPECT_TRUE(Near(shot->Pixel(3, 3), kPicture));
  EXPECT_TRUE(Near(shot->Pixel(60, 20), kPicture));
  s_box->SetBkImage(nullptr, OD_BITMAP_TILE, FALSE);
  EXPECT_FALSE(s_box->HasBkImage());
  shot = CaptureWindow(s_box->GetSafeHwnd(), CaptureFrom::kOwnDc);
  EXPECT_TRUE(Near(shot->Pixel(3, 3), kComboBk));
}

// A combo that notes what kind of DC its face is drawn into.
class CFaceNotingBox : public CODComboBox {
 public:
  std::vector<DWORD> faceDcKinds;

 protected:
  void DrawFace(HDC hDC, const RECT& rc) override {
    faceDcKinds.push_back(::GetObjectType(hDC));
    CODComboBox::DrawFace(hDC, rc);
  }
};

TEST_F(ComboWinTest, Paint_DrawsTheFaceIntoAnOffScreenBuffer) {
  CFaceNotingBox box;
  ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, RECT{10, 40, 130, 64},
                         CWnd::FromHandle(s_parent), 3));
  box.faceDcKinds.clear();
  box.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(box.faceDcKinds, std::vector<DWORD>{OBJ_MEMDC});
}

TEST_F(ComboWinTest, ThemeMessageNotRegistered_WmNullReloadsNothing) {
  const od_test::UnregisteredThemeMessage unregistered;
  // The background a combo gives its edit box, as a reload would take it again.
  const auto editBack = [](CODComboBase* pCombo) { return pCombo->GetEdit()->GetBkgndColor(); };
  const struct {
    CODComboBase* pCombo;
    ODComboSettings* pClass;
  } combos[] = {{s_box, &g_odComboBox}, {s_list, &g_odComboList}};
  for (const auto& c : combos) {
    const COLORREF crTheme = c.pClass->crBk;
    c.pClass->crBk = RGB(1, 1, 1);
    ::SendMessageA(c.pCombo->GetSafeHwnd(), WM_NULL, 0, 0);
    EXPECT_EQ(editBack(c.pCombo), crTheme);
    c.pClass->crBk = crTheme;
    ::SendMessageA(c.pCombo->GetSafeHwnd(), WM_NULL, 0, 0);  // the same again either way
  }
}

TEST_F(ComboWinTest, DropDowns_MadeFromTheirRunTimeClasses_HoldTheirListInAContainer) {
  for (const char* pszName : {"CODComboLB", "CODComboLC"}) {
    SCOPED_TRACE(pszName);
    const CRuntimeClass* pClass = CRuntimeClass::FromName(pszName);
    ASSERT_NE(pClass, nullptr);
    EXPECT_TRUE(pClass->IsDerivedFrom(RUNTIME_CLASS(CODNcMgrWnd)));
    std::unique_ptr<CObject> pObject(pClass->CreateObject());
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetRuntimeClass(), pClass);
    // A drop-down of no combo: its own popup.
    auto* pBox = dynamic_cast<CODComboLB*>(pObject.get());
    auto* pList = dynamic_cast<CODComboLC*>(pObject.get());
    ASSERT_TRUE(pBox || pList);
    ASSERT_TRUE(pBox ? pBox->Create(nullptr) : pList->Create(nullptr));
    CODComboDropDown* pDrop = pBox ? static_cast<CODComboDropDown*>(pBox) : pList;
    HWND hList = pBox ? pBox->List().GetSafeHwnd() : pList->List().GetSafeHwnd();
    ASSERT_NE(hList, nullptr);
    EXPECT_EQ(::GetParent(hList), pDrop->Container().GetSafeHwnd());
    EXPECT_EQ(::GetParent(pDrop->Container().GetSafeHwnd()), pDrop->GetSafeHwnd());
    // The container fills the popup's client area, whatever its size.
    ::SetWindowPos(pDrop->GetSafeHwnd(), nullptr, 0, 0, 150, 90, SWP_NOMOVE | SWP_NOZORDER);
    RECT rcClient, rcContainer;
    pDrop->GetClientRect(&rcClient);
    ::GetClientRect(pDrop->Container().GetSafeHwnd(), &rcContainer);
    EXPECT_EQ(rcContainer.right, rcClient.right);
    EXPECT_EQ(rcContainer.bottom, rcClient.bottom);
    EXPECT_EQ(::SendMessageA(pDrop->GetSafeHwnd(), WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0), TRUE);
  }
}

TEST_F(ComboWinTest, DropDownLosingTheFocus_StaysOpenForItsListAndCancelsOtherwise) {
  const struct {
    CODComboBase* pCombo;
    HWND hList;
  } cases[] = {{s_box, s_box->List().GetSafeHwnd()}, {s_list, s_list->List().GetSafeHwnd()}};
  for (const auto& c : cases) {
    HWND hDrop = c.pCombo->GetDropDown()->GetSafeHwnd();
    ::SendMessageA(c.pCombo->GetSafeHwnd(), WM_COMMAND,
                   MAKEWPARAM(kODComboDropButtonId, BN_CLICKED), LPARAM(c.pCombo->GetDropButton()));
    ASSERT_TRUE(c.pCombo->IsDropped());
    g_commands.clear();
    ::SetFocus(hDrop);
    ::SetFocus(c.hList);  // into its own list: still open
    EXPECT_TRUE(c.pCombo->IsDropped());
    EXPECT_TRUE(::IsWindowVisible(hDrop));
    ::SetFocus(hDrop);
    ::SetFocus(s_parent);  // anywhere else: closed, cancelled
    EXPECT_FALSE(c.pCombo->IsDropped());
    EXPECT_FALSE(::IsWindowVisible(hDrop));
    const WORD id = WORD(::GetDlgCtrlID(c.pCombo->GetSafeHwnd()));
    EXPECT_EQ(g_commands, (std::vector<std::pair<WORD, WORD>>{{id, WORD(CBN_SELENDCANCEL)},
                                                              {id, WORD(CBN_CLOSEUP)}}));
  }
}

// A combo of its own on the parent, with short items, and its drop-down's windows.
struct FreshCombo {
  static constexpr WORD kId = 6;
  std::unique_ptr<CODComboBase> pCombo;
  CODComboDropDown* pDrop = nullptr;
  HWND hList = nullptr;

  FreshCombo(HWND hParent, bool bListCtrl, int nItems) {
    const RECT rc = {10, 40, 130, 64};
    if (bListCtrl) {
      auto* pList = new CODComboList;
      pCombo.reset(pList);
      pList->Create(WS_CHILD | WS_VISIBLE, rc, CWnd::FromHandle(hParent), kId);
      pList->List().Model().AddColumn("c", 100);
      for (int i = 0; i < nItems; ++i) pList->List().Model().InsertItem(Item(i).c_str());
      pDrop = &pList->DropDown();
      hList = pList->List().GetSafeHwnd();
    } else {
      auto* pBox = new CODComboBox;
      pCombo.reset(pBox);
      pBox->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, rc, CWnd::FromHandle(hParent), kId);
      for (int i = 0; i < nItems; ++i) pBox->List().AddString(Item(i).c_str());
      pDrop = &pBox->DropDown();
      hList = pBox->List().GetSafeHwnd();
    }
  }
  static std::string Item(int i) { return "item " + std::to_string(i); }
  HWND Drop() const { return pDrop->GetSafeHwnd(); }
  void Open() const {
    ::SendMessageA(pCombo->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kODComboDropButtonId, BN_CLICKED),
                   LPARAM(pCombo->GetDropButton()));
  }
  // What the parent has heard from this combo.
  static std::vector<std::pair<WORD, WORD>> Heard() {
    std::vector<std::pair<WORD, WORD>> heard;
    for (const auto& command : g_commands) {
      if (command.first == kId) heard.push_back(command);
    }
    return heard;
  }
};

using Sequence = std::vector<std::pair<WORD, WORD>>;
const Sequence kCancelled = {{FreshCombo::kId, WORD(CBN_DROPDOWN)},
                             {FreshCombo::kId, WORD(CBN_SELENDCANCEL)},
                             {FreshCombo::kId, WORD(CBN_CLOSEUP)}};
const Sequence kChosen = {{FreshCombo::kId, WORD(CBN_DROPDOWN)},
                          {FreshCombo::kId, WORD(CBN_SELENDOK)},
                          {FreshCombo::kId, WORD(CBN_CLOSEUP)}};

// Where the focus goes after a click below the items has moved it into the list.
enum class FocusLeaves { kToTheParent, kToAnotherWindow, kStaysTillTheDropButtonCloses };

TEST_F(ComboWinTest, DropDownWhoseListHasTheFocus_CancelsOnceWhenTheFocusLeavesBoth) {
  HWND hOther =
      ::CreateWindowExA(0, "ODComboTestParent", "elsewhere", WS_POPUP | WS_VISIBLE, 300, 20, 60, 40,
                        nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(hOther, nullptr);
  const struct {
    const char* pszName;
    bool bListCtrl;
    FocusLeaves leaves;
    const Sequence& heard;
  } cases[] = {
      {"list box, to the parent", false, FocusLeaves::kToTheParent, kCancelled},
      {"list box, to another window", false, FocusLeaves::kToAnotherWindow, kCancelled},
      {"list box, drop button", false, FocusLeaves::kStaysTillTheDropButtonCloses, kChosen},
      {"list control, to the parent", true, FocusLeaves::kToTheParent, kCancelled},
      {"list control, to another window", true, FocusLeaves::kToAnotherWindow, kCancelled},
      {"list control, drop button", true, FocusLeaves::kStaysTillTheDropButtonCloses, kChosen},
  };
  int nCase = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Two items: most of the list lies below them.
    const FreshCombo combo(s_parent, c.bListCtrl, 2);
    ASSERT_NE(combo.hList, nullptr);
    g_commands.clear();
    combo.Open();
    ASSERT_TRUE(combo.pCombo->IsDropped());
    // Clicks land apart: a second one on the same spot would be a double click.
    real_mouse::MoveTo(combo.hList, 20 + 9 * nCase++, 90);
    real_mouse::LeftDown();
    real_mouse::LeftUp();
    ASSERT_TRUE(PumpUntil([&combo] { return ::GetFocus() == combo.hList; }, 2000));
    EXPECT_TRUE(combo.pCombo->IsDropped());
    EXPECT_TRUE(::IsWindowVisible(combo.Drop()));
    switch (c.leaves) {
      case FocusLeaves::kToTheParent:
        ::SetFocus(s_parent);
        break;
      case FocusLeaves::kToAnotherWindow:
        ::SetFocus(hOther);
        break;
      case FocusLeaves::kStaysTillTheDropButtonCloses:
        combo.Open();
        ::SetFocus(s_parent);  // wherever the focus went, it leaves once more
        break;
    }
    EXPECT_FALSE(combo.pCombo->IsDropped());
    EXPECT_FALSE(::IsWindowVisible(combo.Drop()));
    EXPECT_EQ(FreshCombo::Heard(), c.heard);
  }
  ::DestroyWindow(hOther);
}

TEST_F(ComboWinTest, DropDownScrollBar_GivesTheFocusBackToTheList_SoLeavingStillCancels) {
  for (bool bListCtrl : {false, true}) {
    SCOPED_TRACE(bListCtrl ? "list control" : "list box");
    // More items than the drop-down shows: its bar is up.
    const FreshCombo combo(s_parent, bListCtrl, 12);
    ASSERT_NE(combo.hList, nullptr);
    g_commands.clear();
    combo.Open();
    ASSERT_TRUE(combo.pDrop->Container().IsVBarVisible());
    ::SetFocus(combo.hList);
    ::SetFocus(combo.pDrop->Container().GetScrollBarCtrl(1)->GetSafeHwnd());
    EXPECT_EQ(::GetFocus(), combo.hList);
    EXPECT_TRUE(combo.pCombo->IsDropped());
    ::SetFocus(s_parent);
    EXPECT_FALSE(combo.pCombo->IsDropped());
    EXPECT_FALSE(::IsWindowVisible(combo.Drop()));
    EXPECT_EQ(FreshCombo::Heard(), kCancelled);
  }
}

// Presses a key on the real keyboard and handles what it brings as the program's
// own loop does, until the key is up again.
bool PressKey(WORD wVk) {
  if (!real_keyboard::Press(wVk, 0)) return false;
  bool bWentDown = false;
  return PumpAppUntil([&] {
    const bool bDown = (::GetKeyState(wVk) & 0x8000) != 0;
    bWentDown = bWentDown || bDown;
    return bWentDown && !bDown;
  });
}

// Which window of the list-box drop-down holds the focus when a key comes.
enum class KeyGoesTo { kThePopup, kTheListAfterAClickBelowItsItems };

TEST_F(ComboWinTest, ListBoxDropDown_AKeyMovesTheSelectionOnce_WhicheverOfPopupAndListHasTheFocus) {
  // From item 1 of four: a second move would show as item 3.
  const struct {
    const char* pszName;
    KeyGoesTo to;
    WORD wVk;
    int nMovedTo;
  } cases[] = {{"popup, down", KeyGoesTo::kThePopup, VK_DOWN, 2},
               {"popup, up", KeyGoesTo::kThePopup, VK_UP, 0},
               {"list, down", KeyGoesTo::kTheListAfterAClickBelowItsItems, VK_DOWN, 2},
               {"list, up", KeyGoesTo::kTheListAfterAClickBelowItsItems, VK_UP, 0}};
  const Sequence kMovedOnce = {{FreshCombo::kId, WORD(CBN_DROPDOWN)},
                               {FreshCombo::kId, WORD(CBN_SELCHANGE)}};
  int nCase = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    // Four short items: the list's lower part is empty.
    const FreshCombo combo(s_parent, false, 4);
    auto* pBox = static_cast<CODComboBox*>(combo.pCombo.get());
    ::SendMessageA(pBox->GetSafeHwnd(), CB_SETCURSEL, 1, 0);
    // The pointer away from the drop-down, where its showing puts no item under it.
    real_mouse::MoveTo(s_parent, 200, 60);
    ::SetForegroundWindow(s_parent);
    g_commands.clear();
    combo.Open();
    ASSERT_TRUE(pBox->IsDropped());
    HWND hFocus = combo.Drop();
    if (c.to == KeyGoesTo::kThePopup) {
      ::SetFocus(hFocus);
    } else {
      hFocus = combo.hList;
      // Clicks land apart: a second one on the same spot would be a double click.
      real_mouse::MoveTo(combo.hList, 20 + 9 * nCase, 90);
      real_mouse::LeftDown();
      real_mouse::LeftUp();
      ASSERT_TRUE(PumpUntil([&combo] { return ::GetFocus() == combo.hList; }, 2000));
    }
    ++nCase;
    ASSERT_EQ(::GetFocus(), hFocus);
    ASSERT_EQ(pBox->List().GetCurSel(), 1);
    ASSERT_TRUE(PressKey(c.wVk));
    EXPECT_EQ(pBox->List().GetCurSel(), c.nMovedTo);
    char sz[16] = {};
    ::SendMessageA(pBox->GetSafeHwnd(), WM_GETTEXT, sizeof sz, LPARAM(sz));
    EXPECT_EQ(std::string(sz), FreshCombo::Item(c.nMovedTo));
    EXPECT_EQ(FreshCombo::Heard(), kMovedOnce);
    EXPECT_TRUE(pBox->IsDropped());
    EXPECT_TRUE(::IsWindowVisible(combo.Drop()));
    EXPECT_EQ(::GetFocus(), hFocus);
    EXPECT_TRUE(pBox->List().GetNotify());
    ::SetFocus(s_parent);
  }
}

TEST_F(ComboWinTest, ListBoxDropDown_KeysChangeTheTextWithoutClosing_EnterCloses) {
  CODListBox& list = s_box->List();
  for (int i = 0; i < 12; ++i) list.AddString(("item " + std::to_string(i)).c_str());
  g_commands.clear();
  ::SendMessageA(s_box->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(kODComboDropButtonId, BN_CLICKED),
                 LPARAM(s_box->GetDropButton()));
  ASSERT_TRUE(s_box->IsDropped());
  // The list scrolls with the container's skinned bar.
  EXPECT_TRUE(s_box->DropDown().Container().IsVBarVisible());
  std::vector<std::string> texts;
  for (WPARAM vk : {VK_DOWN, VK_DOWN, VK_UP}) {
    MSG msg = {list.GetSafeHwnd(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
    s_box->DropDown().PreTranslateMessage(&msg);
    char sz[16] = {};
    ::SendMessageA(s_box->GetSafeHwnd(), WM_GETTEXT, sizeof sz, LPARAM(sz));
    texts.push_back(sz);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"item 0", "item 1", "item 0"}));
  EXPECT_TRUE(s_box->IsDropped());
  EXPECT_TRUE(list.GetNotify());
  // The moved-to item is the hot one, painted in the selection colours.
  RECT rc;
  list.GetItemRect(0, &rc);
  auto shot = CaptureWindow(list.GetSafeHwnd(), CaptureFrom::kOwnDc);
  EXPECT_TRUE(Near(shot->Pixel(rc.right - 4, (rc.top + rc.bottom) / 2),
                   list.GetColor(ODListBoxColor::kSelBk)));
  MSG enter = {list.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  s_box->DropDown().PreTranslateMessage(&enter);
  EXPECT_FALSE(s_box->IsDropped());
  const WORD id = 1;
  // Three moves, then Enter takes the chosen item's text once more as it closes.
  const std::vector<std::pair<WORD, WORD>> expected = {
      {id, WORD(CBN_DROPDOWN)},  {id, WORD(CBN_SELCHANGE)}, {id, WORD(CBN_SELCHANGE)},
      {id, WORD(CBN_SELCHANGE)}, {id, WORD(CBN_SELCHANGE)}, {id, WORD(CBN_SELENDOK)},
      {id, WORD(CBN_CLOSEUP)}};
  EXPECT_EQ(g_commands, expected);
}

TEST_F(ComboWinTest, EditBox_IsTheLibrarysEdit_AndWmSetTextGoesInThroughItsSetText) {
  const struct {
    CODComboBase* pCombo;
    bool bShown;  // a drop-down list shows its text in the face
  } combos[] = {{s_box, false}, {s_list, true}};
  // The edit's own SetText takes line ends off both ends and clears the selection.
  const struct {
    const char* pszSent;
    std::string strHeld;
  } texts[] = {{"\r\nNorth\r\n", "North"}, {"East", "East"}, {nullptr, ""}};
  for (const auto& c : combos) {
    CODEdit* pEdit = EditBoxOf(c.pCombo);
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(::IsWindowVisible(pEdit->GetSafeHwnd()) != FALSE, c.bShown);
    HWND h = c.pCombo->GetSafeHwnd();
    for (const auto& t : texts) {
      SCOPED_TRACE(t.strHeld);
      pEdit->SetText("old text");
      pEdit->SelectAll();
      EXPECT_EQ(::SendMessageA(h, WM_SETTEXT, 0, LPARAM(t.pszSent)), 1);
      EXPECT_EQ(pEdit->GetModel().GetText(), t.strHeld);
      EXPECT_FALSE(pEdit->GetModel().HasSelection());
      EXPECT_EQ(pEdit->GetModel().GetCaret(), int(t.strHeld.size()));
      EXPECT_EQ(::SendMessageA(h, WM_GETTEXTLENGTH, 0, 0), LRESULT(t.strHeld.size()));
      char sz[16] = "-";
      EXPECT_EQ(::SendMessageA(h, WM_GETTEXT, sizeof sz, LPARAM(sz)), LRESULT(t.strHeld.size()));
      EXPECT_EQ(std::string(sz), t.strHeld);
    }
  }
}

// A list-box combo whose edit box is a password edit of its own.
class CPasswordBox : public CODComboBox {
 public:
  class CPasswordEdit : public CODEdit {
   protected:
    void OnCreating(LPCREATESTRUCT lpcs) override { lpcs->style |= ES_PASSWORD; }
  };
  CODEdit* GetEdit() override { return &m_password; }

 private:
  CPasswordEdit m_password;
};

TEST_F(ComboWinTest, PasswordEditBox_TextMessagesGiveAndTakeNothing) {
  CPasswordBox box;
  ASSERT_TRUE(
      box.Create(WS_CHILD | WS_VISIBLE, RECT{10, 40, 130, 64}, CWnd::FromHandle(s_parent), 5));
  ASSERT_EQ(EditBoxOf(&box), box.GetEdit());
  box.GetEdit()->SetText("secret");
  HWND h = box.GetSafeHwnd();
  char sz[16] = "-";
  EXPECT_EQ(::SendMessageA(h, WM_GETTEXT, sizeof sz, LPARAM(sz)), 0);
  EXPECT_STREQ(sz, "-");
  EXPECT_EQ(::SendMessageA(h, WM_GETTEXTLENGTH, 0, 0), 0);
  EXPECT_EQ(::SendMessageA(h, WM_SETTEXT, 0, LPARAM("other")), 0);
  EXPECT_EQ(box.GetEdit()->GetModel().GetText(), "secret");
}

TEST_F(ComboWinTest, EditBox_FilledWithTheCombosColour_AlsoAfterTheEditsOwnThemeReload) {
  CODEdit* pEdit = s_list->GetEdit();
  HWND hEdit = pEdit->GetSafeHwnd();
  ::SendMessageA(s_list->GetSafeHwnd(), WM_SETTEXT, 0, LPARAM("ab"));
  // The sample theme gives edits a picture; the combo's colour takes its place.
  const auto backPixel = [hEdit] {
    auto shot = CaptureWindow(hEdit, CaptureFrom::kOwnDc);
    return shot->Pixel(shot->width() - 6, shot->height() / 2);
  };
  EXPECT_EQ(Hex(backPixel()), Hex(kComboBk));
  ::SendMessageA(hEdit, g_nODChangeThemeMsg, 0, 0);
  EXPECT_EQ(Hex(backPixel()), Hex(kComboBk));
}

// The combo's text, as its parent reads it.
std::string TextOf(const CODComboBase& combo) {
  char sz[32] = {};
  ::SendMessageA(combo.GetSafeHwnd(), WM_GETTEXT, sizeof sz, LPARAM(sz));
  return sz;
}

// A window's rectangle in its parent's client coordinates, edge by edge.
std::vector<LONG> EdgesInParent(HWND hWnd) {
  RECT rc;
  ::GetWindowRect(hWnd, &rc);
  ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
  return {rc.left, rc.top, rc.right, rc.bottom};
}

// A real click at (x, y) in hWnd's client coordinates.
void RealClick(HWND hWnd, int x, int y) {
  real_mouse::MoveTo(hWnd, x, y);
  real_mouse::LeftDown();
  real_mouse::LeftUp();
}

// Where a combo's real clicks land.
enum class ClickOn { kTheFace, kTheDropButton };

TEST_F(ComboWinTest, RealClicks_OnTheFaceOrTheDropButton_OpenTheDropDown_ASecondClosesIt) {
  const struct {
    const char* pszName;
    bool bListCtrl;  // the list-box combo is a drop-down list, the other is not
    ClickOn on;
  } cases[] = {{"list box, face", false, ClickOn::kTheFace},
               {"list box, drop button", false, ClickOn::kTheDropButton},
               {"list control, drop button", true, ClickOn::kTheDropButton}};
  int nClick = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const FreshCombo combo(s_parent, c.bListCtrl, 4);
    real_mouse::MoveTo(s_parent, 200, 60);
    ::SetForegroundWindow(s_parent);
    g_commands.clear();
    for (bool bOpen : {true, false}) {
      SCOPED_TRACE(bOpen ? "first click" : "second click");
      // Clicks land apart: a second one on the same spot would be a double click.
      if (c.on == ClickOn::kTheFace) {
        RealClick(combo.pCombo->GetSafeHwnd(), 12 + 7 * (nClick++ % 12), 12);
      } else {
        RealClick(combo.pCombo->GetDropButton(), 8, 3 + 6 * (nClick++ % 4));
      }
      ASSERT_TRUE(PumpUntil([&] { return (combo.pCombo->IsDropped() != FALSE) == bOpen; }, 2000));
      EXPECT_EQ(::IsWindowVisible(combo.Drop()) != FALSE, bOpen);
    }
    EXPECT_EQ(FreshCombo::Heard(), kChosen);
  }
}

TEST_F(ComboWinTest, FacePressReleasedOffTheCombo_OpensNothing) {
  const FreshCombo combo(s_parent, false, 4);
  real_mouse::MoveTo(s_parent, 200, 60);
  ::SetForegroundWindow(s_parent);
  g_commands.clear();
  real_mouse::MoveTo(combo.pCombo->GetSafeHwnd(), 40, 6);
  real_mouse::LeftDown();
  real_mouse::MoveTo(s_parent, 200, 60);
  real_mouse::LeftUp();
  EXPECT_FALSE(combo.pCombo->IsDropped());
  EXPECT_FALSE(::IsWindowVisible(combo.Drop()));
  EXPECT_EQ(FreshCombo::Heard(), Sequence{});
}

TEST_F(ComboWinTest, ListBoxComboSetCurSel_ClosesAnOpenDropDownAsChosen_ThenTakesTheText) {
  const WORD id = FreshCombo::kId;
  const struct {
    const char* pszName;
    bool bOpen;
    int nIndex;
    std::string strText;
    Sequence heard;
  } cases[] = {
      {"open, an item with text",
       true,
       2,
       "item 2",
       {{id, WORD(CBN_DROPDOWN)},
        {id, WORD(CBN_SELENDOK)},
        {id, WORD(CBN_CLOSEUP)},
        {id, WORD(CBN_SELCHANGE)}}},
      {"open, an item without text",
       true,
       4,
       "old",
       {{id, WORD(CBN_DROPDOWN)}, {id, WORD(CBN_SELENDOK)}, {id, WORD(CBN_CLOSEUP)}}},
      {"closed, an item with text", false, 2, "item 2", {{id, WORD(CBN_SELCHANGE)}}},
      {"closed, an item without text", false, 4, "old", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const FreshCombo combo(s_parent, false, 4);
    auto* pBox = static_cast<CODComboBox*>(combo.pCombo.get());
    pBox->List().AddString("");
    ::SendMessageA(pBox->GetSafeHwnd(), WM_SETTEXT, 0, LPARAM("old"));
    g_commands.clear();
    if (c.bOpen) combo.Open();
    ASSERT_EQ(pBox->IsDropped() != FALSE, c.bOpen);
    EXPECT_EQ(::SendMessageA(pBox->GetSafeHwnd(), CB_SETCURSEL, WPARAM(c.nIndex), 0), c.nIndex);
    EXPECT_EQ(pBox->List().GetCurSel(), c.nIndex);
    EXPECT_EQ(TextOf(*pBox), c.strText);
    EXPECT_FALSE(pBox->IsDropped());
    EXPECT_FALSE(::IsWindowVisible(combo.Drop()));
    EXPECT_EQ(FreshCombo::Heard(), c.heard);
    EXPECT_TRUE(pBox->List().GetNotify());
  }
}

TEST_F(ComboWinTest, ListBoxDropDown_UpOrDownOntoAnItemWithoutText_TakesTheEmptyTextAndNotifies) {
  const struct {
    const char* pszName;
    WORD wVk;
    int nFrom;
  } cases[] = {{"down", VK_DOWN, 0}, {"up", VK_UP, 2}};
  const Sequence kMoved = {{FreshCombo::kId, WORD(CBN_DROPDOWN)},
                           {FreshCombo::kId, WORD(CBN_SELCHANGE)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const FreshCombo combo(s_parent, false, 0);
    auto* pBox = static_cast<CODComboBox*>(combo.pCombo.get());
    for (const char* psz : {"item 0", "", "item 2"}) pBox->List().AddString(psz);
    ::SendMessageA(pBox->GetSafeHwnd(), CB_SETCURSEL, WPARAM(c.nFrom), 0);
    ASSERT_EQ(TextOf(*pBox), FreshCombo::Item(c.nFrom));
    // The pointer away from the drop-down, where its showing puts no item under it.
    real_mouse::MoveTo(s_parent, 200, 60);
    ::SetForegroundWindow(s_parent);
    g_commands.clear();
    combo.Open();
    ::SetFocus(combo.Drop());
    ASSERT_EQ(::GetFocus(), combo.Drop());
    ASSERT_TRUE(PressKey(c.wVk));
    EXPECT_EQ(pBox->List().GetCurSel(), 1);
    EXPECT_EQ(TextOf(*pBox), "");
    EXPECT_EQ(FreshCombo::Heard(), kMoved);
    EXPECT_TRUE(pBox->IsDropped());
    ::SetFocus(s_parent);
  }
}

// How an item of the open list-box drop-down is chosen.
enum class ChooseBy { kHoverThenEnter, kClick };

TEST_F(ComboWinTest, ListBoxDropDown_EnterAfterAHover_TakesTheHoveredItemsText_AsAClickDoes) {
  const struct {
    const char* pszName;
    ChooseBy by;
  } cases[] = {{"hover, then Enter", ChooseBy::kHoverThenEnter}, {"click", ChooseBy::kClick}};
  const Sequence kTaken = {{FreshCombo::kId, WORD(CBN_DROPDOWN)},
                           {FreshCombo::kId, WORD(CBN_SELCHANGE)},
                           {FreshCombo::kId, WORD(CBN_SELENDOK)},
                           {FreshCombo::kId, WORD(CBN_CLOSEUP)}};
  int nCase = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszName);
    const FreshCombo combo(s_parent, false, 4);
    auto* pBox = static_cast<CODComboBox*>(combo.pCombo.get());
    ::SendMessageA(pBox->GetSafeHwnd(), CB_SETCURSEL, 0, 0);
    real_mouse::MoveTo(s_parent, 200, 60);
    ::SetForegroundWindow(s_parent);
    g_commands.clear();
    combo.Open();
    ::SetFocus(combo.Drop());
    RECT rc;
    pBox->List().GetItemRect(2, &rc);
    // Spots apart: a click on the same spot as the last one would be a double click.
    real_mouse::MoveTo(combo.hList, 20 + 9 * nCase++, (rc.top + rc.bottom) / 2);
    ASSERT_TRUE(PumpUntil([pBox] { return pBox->List().GetCurSel() == 2; }, 2000));
    ASSERT_EQ(TextOf(*pBox), "item 0");  // the hover itself chooses nothing
    if (c.by == ChooseBy::kHoverThenEnter) {
      ASSERT_EQ(::GetFocus(), combo.Drop());
      ASSERT_TRUE(PressKey(VK_RETURN));
    } else {
      real_mouse::LeftDown();
      real_mouse::LeftUp();
    }
    ASSERT_TRUE(PumpUntil([pBox] { return !pBox->IsDropped(); }, 2000));
    EXPECT_EQ(TextOf(*pBox), "item 2");
    EXPECT_EQ(FreshCombo::Heard(), kTaken);
    EXPECT_FALSE(::IsWindowVisible(combo.Drop()));
  }
}

TEST_F(ComboWinTest, Size_TheDropButtonTakesTheRightPartAtFullHeight_TheEditBoxAllTheRest) {
  CODComboList combo;
  ASSERT_TRUE(
      combo.Create(WS_CHILD | WS_VISIBLE, RECT{10, 40, 130, 64}, CWnd::FromHandle(s_parent), 7));
  const SIZE sizes[] = {{120, 24}, {170, 30}, {60, 18}};
  for (const SIZE& size : sizes) {
    SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
    ::SetWindowPos(combo.GetSafeHwnd(), nullptr, 0, 0, size.cx, size.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const std::vector<LONG> button = EdgesInParent(combo.GetDropButton());
    ASSERT_LT(button[0], size.cx);
    EXPECT_EQ(button, (std::vector<LONG>{button[0], 0, size.cx, size.cy}));
    EXPECT_EQ(EdgesInParent(combo.GetEdit()->GetSafeHwnd()),
              (std::vector<LONG>{0, 0, button[0], size.cy}));
  }
}

TEST_F(ComboWinTest, DropDownOfNoCombo_EscHidesIt) {
  for (const char* pszName : {"CODComboLB", "CODComboLC"}) {
    SCOPED_TRACE(pszName);
    std::unique_ptr<CObject> pObject(CRuntimeClass::FromName(pszName)->CreateObject());
    auto* pBox = dynamic_cast<CODComboLB*>(pObject.get());
    auto* pList = dynamic_cast<CODComboLC*>(pObject.get());
    ASSERT_TRUE(pBox ? pBox->Create(nullptr) : pList->Create(nullptr));
    HWND hDrop = static_cast<CWnd*>(pObject.get())->GetSafeHwnd();
    ::SetWindowPos(hDrop, HWND_TOP, 300, 100, 120, 80, SWP_SHOWWINDOW);
    ::SetForegroundWindow(hDrop);
    ::SetFocus(hDrop);
    ASSERT_EQ(::GetFocus(), hDrop);
    ASSERT_TRUE(PressKey(VK_ESCAPE));
    EXPECT_FALSE(::IsWindowVisible(hDrop));
  }
}

TEST_F(ComboWinTest, CbGetCount_IsNoMessageOfTheCombos_AndGetsTheDefaultAnswer) {
  for (bool bListCtrl : {false, true}) {
    SCOPED_TRACE(bListCtrl ? "list control" : "list box");
    const FreshCombo combo(s_parent, bListCtrl, 4);
    EXPECT_EQ(::SendMessageA(combo.pCombo->GetSafeHwnd(), CB_GETCOUNT, 0, 0), 0);
  }
}

}  // namespace
