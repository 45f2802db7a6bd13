// The owner-drawn combo boxes' looks as real windows under Wine: the drop
// button's out and pressed-in images from the sample theme, and the face's
// background picture over the theme colour, by pixels; windows made once.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_combo.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include "tests/art/screen_capture.h"
#include "tests/odctrl/od_pixels.h"
#include "tests/odctrl/od_theme_message.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using od_test::Near;
using od_test::SolidBitmap;

// The sample theme's drop-button faces and combo colour.
constexpr COLORREF kDropOut = RGB(60, 170, 90);
constexpr COLORREF kDropIn = RGB(230, 150, 30);
constexpr COLORREF kComboBk = RGB(255, 250, 240);
constexpr COLORREF kPicture = RGB(40, 90, 200);

// What the parent hears: control id and code of each WM_COMMAND, in order.
std::vector<std::pair<WORD, WORD>> g_commands;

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
    auto shot = od_test::CaptureOwnWindow(pCombo->GetDropButton());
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
      ASSERT_TRUE(WritePng(*CaptureWindow(s_parent), ProgramFolder() + "odctrl_combo.png"));
    }
    ::SendMessageA(pCombo->GetDropButton(), BM_SETSTATE, FALSE, 0);
    EXPECT_TRUE(Near(ButtonPixel(pCombo), kDropOut));
  }
}

TEST_F(ComboWinTest, Face_ThemeColourWithoutAPicture_ThePictureWhenOneIsSet) {
  auto shot = od_test::CaptureOwnWindow(s_box->GetSafeHwnd());
  EXPECT_TRUE(Near(shot->Pixel(3, 3), kComboBk));
  s_box->SetBkImage(SolidBitmap(8, 8, kPicture), OD_BITMAP_TILE, TRUE);
  EXPECT_TRUE(s_box->HasBkImage());
  shot = od_test::CaptureOwnWindow(s_box->GetSafeHwnd());
  EXPECT_TRUE(Near(shot->Pixel(3, 3), kPicture));
  EXPECT_TRUE(Near(shot->Pixel(60, 20), kPicture));
  s_box->SetBkImage(nullptr, OD_BITMAP_TILE, FALSE);
  EXPECT_FALSE(s_box->HasBkImage());
  shot = od_test::CaptureOwnWindow(s_box->GetSafeHwnd());
  EXPECT_TRUE(Near(shot->Pixel(3, 3), kComboBk));
}

TEST_F(ComboWinTest, ThemeMessageNotRegistered_WmNullReloadsNothing) {
  const od_test::UnregisteredThemeMessage unregistered;
  // The background a combo gives its edit box, as a reload would take it again.
  const auto editBack = [](CODComboBase* pCombo) {
    DibSurface dc(1, 1);
    ::SendMessageA(pCombo->GetSafeHwnd(), WM_CTLCOLOREDIT, WPARAM(dc.dc()),
                   LPARAM(pCombo->GetEdit()));
    return ::GetBkColor(dc.dc());
  };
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
  auto shot = od_test::CaptureOwnWindow(list.GetSafeHwnd());
  EXPECT_TRUE(Near(shot->Pixel(rc.right - 4, (rc.top + rc.bottom) / 2),
                   list.GetColor(ODListBoxColor::kSelBk)));
  MSG enter = {list.GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  s_box->DropDown().PreTranslateMessage(&enter);
  EXPECT_FALSE(s_box->IsDropped());
  const WORD id = 1;
  const std::vector<std::pair<WORD, WORD>> expected = {
      {id, WORD(CBN_DROPDOWN)},  {id, WORD(CBN_SELCHANGE)}, {id, WORD(CBN_SELCHANGE)},
      {id, WORD(CBN_SELCHANGE)}, {id, WORD(CBN_SELENDOK)},  {id, WORD(CBN_CLOSEUP)}};
  EXPECT_EQ(g_commands, expected);
}

}  // namespace
