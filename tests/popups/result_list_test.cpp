// The game's result list is the library's list under a class of its own: made
// by its run-time class, it is a list control that takes rows and answers the
// list's own messages.
#include "table/popups/result_list.h"

#include "odctrl/od_theme_wnd.h"
#include "tests/support/win_temp_dir.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

TEST(ResultList, MadeByItsRunTimeClass_IsTheLibrarysListAndTakesRows) {
  ASSERT_TRUE(ODCtrlInit((ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini").c_str(), 1));
  std::unique_ptr<CObject> pObject(RUNTIME_CLASS(CResultListCtrl)->CreateObject());
  ASSERT_NE(nullptr, pObject);
  ASSERT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CODListCtrl)));
  auto* pList = static_cast<CResultListCtrl*>(pObject.get());

  HWND hParent = ::CreateWindowExA(0, "STATIC", "results", WS_POPUP, 0, 0, 300, 200, nullptr,
                                   nullptr, nullptr, nullptr);
  ASSERT_NE(nullptr, hParent);
  ASSERT_TRUE(
      pList->Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, CWnd::FromHandle(hParent), 1));
  ODListModel& m = pList->Model();
  m.AddColumn("Place", 100);
  m.AddColumn("Score", 100);
  m.SetItemText(m.InsertItem("first"), 1, "+2");
  m.SetItemText(m.InsertItem("second"), 1, "-2");

  char szText[16] = "";
  LVITEMA item = {};
  item.iSubItem = 1;
  item.pszText = szText;
  item.cchTextMax = sizeof szText;
  EXPECT_EQ(
      2, int(::SendMessageA(pList->m_hWnd, LVM_GETITEMTEXTA, 1, reinterpret_cast<LPARAM>(&item))));
  EXPECT_STREQ("-2", szText);

  pList->DestroyWindow();
  ::DestroyWindow(hParent);
  ODCtrlUninit();
}
