// The paint goes by the view's own visibility: a view shown in a frame that is
// hidden (as at a spectator's start) still paints its table.
#include "tests/table/view/game_view_fixture.h"

#include <string>

namespace {

using TableViewWindow = GameViewFixture;

// The felt's green at a point of the view's copy of its client area; black
// where nothing was painted.
bool ShowsTheFelt(CGameView& view) {
  HBITMAP hbm = view.ComposeClient();
  if (!hbm) return false;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  const HGDIOBJ hOld = ::SelectObject(hDC, hbm);
  const COLORREF cr = ::GetPixel(hDC, 500, 200);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  ::DeleteObject(hbm);
  return int(GetGValue(cr)) > int(GetRValue(cr)) + 20;
}

TEST_F(TableViewWindow, ViewInAHiddenFrame_PaintsByItsOwnVisibleStyle) {
  // Never shown.
  HWND hFrame = ::CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED, 0, 0, kClientWidth + 40,
                                  kClientHeight + 40, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(hFrame);
  IZQFloatText* const pFloatTarget = app().m_socket.m_pFloatText;
  {
    CGameView view(&doc());
    const RECT rc = {0, 0, kClientWidth, kClientHeight};
    ASSERT_TRUE(view.Create(hFrame, rc, std::string(), ZQGetProgramFolder()));
    view.m_clock.SetTickDriver(CZQClockStatic::TickDriver::kManual);
    ASSERT_FALSE(::IsWindowVisible(view.GetSafeHwnd()));
    const struct {
      const char* pszName;
      int nShow;
      bool bPaints;
    } cases[] = {
        {"view shown, frame hidden", SW_SHOWNA, true},
        {"view hidden", SW_HIDE, false},
        {"view shown again", SW_SHOWNA, true},
    };
    for (const auto& c : cases) {
      ::ShowWindow(view.GetSafeHwnd(), c.nShow);
      EXPECT_EQ(c.bPaints, ShowsTheFelt(view)) << c.pszName;
    }
  }
  app().m_socket.m_pFloatText = pFloatTarget;
  ::DestroyWindow(hFrame);
}

}  // namespace
