// A tribute card's flight across the table: each step is put on the screen over
// what the screen showed (the centre message lives only there), and a view that
// is not shown draws none.
#include "framework/services/zq_test_records.h"
#include "table/logic/card_motion.h"
#include "tests/table/view/game_view_fixture.h"

#include <cstdint>
#include <vector>

namespace {

using TableViewWindow = GameViewFixture;

// What the window shows inside r, read back from its screen.
std::vector<uint32_t> ScreenPixels(HWND hWnd, const ZQRect& r) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = r.Width();
  bi.bmiHeader.biHeight = -r.Height();
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hDib = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  HDC hScreen = ::GetDC(hWnd);
  HDC hDC = ::CreateCompatibleDC(hScreen);
  const HGDIOBJ hOld = ::SelectObject(hDC, hDib);
  ::BitBlt(hDC, 0, 0, r.Width(), r.Height(), hScreen, r.left, r.top, SRCCOPY);
  const uint32_t* p = static_cast<const uint32_t*>(pBits);
  std::vector<uint32_t> px(p, p + size_t(r.Width()) * size_t(r.Height()));
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  ::ReleaseDC(hWnd, hScreen);
  ::DeleteObject(hDib);
  return px;
}

// The steps of a card's flight from the giver's row to the receiver's.
size_t TransferSteps(CGameView& view, int nFromSide, int nToSide) {
  const TableLayout& l = view.Layout();
  const ZQPt from = l.ptPlayedCards[l.Slot(nFromSide)];
  const ZQPt to = l.ptPlayedCards[l.Slot(nToSide)];
  return CardMotionFrames(ZQRect::At(from.x, from.y, kCardWidth, kCardHeight), to, kTransferStep)
      .size();
}

// From the right seat's row to the left one's the card crosses the centre
// message's box; where it passed, the box is as before, and nothing asks for
// the whole table's repaint: the card stays at its end until the next paint.
TEST_F(TableViewWindow, CardTransferAcrossTheCentreMessage_LeavesTheMessageOnTheScreen) {
  constexpr int kFrom = 0, kTo = 2;
  const HWND hWnd = view().GetSafeHwnd();
  view().SendGameMessage("您的牌型选择错误，请重新选择");
  Pump();  // painted: the message is on the screen, not in the back buffer
  const TableLayout& l = view().Layout();
  const ZQRect box = l.CentreMessageRect();
  const ZQPt from = l.ptPlayedCards[l.Slot(kFrom)], to = l.ptPlayedCards[l.Slot(kTo)];
  ASSERT_TRUE(from.y < box.bottom && from.y + kCardHeight > box.top && from.x > box.right &&
              to.x < box.left)
      << "the flight passes the box";
  const ZQRect rcEnd = ZQRect::At(to.x, to.y, kCardWidth, kCardHeight);
  const std::vector<uint32_t> before = ScreenPixels(hWnd, box);

  ZQSetTestRecords(true);
  if (HRGN h = view().TakeInvalidRegion()) ::DeleteObject(h);
  const int nFrames = view().m_nAnimationFrames;
  view().OnCardTransferMessage(Cards("sA").at(0), kTo, kFrom);
  HRGN hInvalid = view().TakeInvalidRegion();
  ZQSetTestRecords(false);

  EXPECT_EQ(TransferSteps(view(), kFrom, kTo), size_t(view().m_nAnimationFrames - nFrames));
  const std::vector<uint32_t> after = ScreenPixels(hWnd, box);
  int nWiped = 0, nCard = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const size_t i = size_t(y - box.top) * size_t(box.Width()) + size_t(x - box.left);
      if (rcEnd.Contains(ZQPt{x, y}))
        nCard += before[i] != after[i];
      else
        nWiped += before[i] != after[i];
    }
  EXPECT_EQ(0, nWiped) << "pixels of the message box changed where the card only passed";
  EXPECT_GT(nCard, 0) << "the card is not shown at its end";
  const ZQPt centre{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  EXPECT_FALSE(hInvalid && ::PtInRegion(hInvalid, centre.x, centre.y))
      << "the transfer repaints the table under the message";
  if (hInvalid) ::DeleteObject(hInvalid);
  Pump();
}

// A view that is not on the screen runs no step of the flight, as a shown one
// runs each.
TEST_F(TableViewWindow, CardTransfer_RunsItsStepsOnlyWhileTheViewIsShown) {
  struct Case {
    const char* pszName;
    int nShow;
    bool bSteps;
  };
  const Case cases[] = {{"shown", SW_SHOWNOACTIVATE, true}, {"hidden", SW_HIDE, false}};
  for (const Case& c : cases) {
    CGameView other(&doc());
    const RECT rc = {0, 0, kClientWidth, kClientHeight};
    ASSERT_TRUE(other.Create(nullptr, rc, std::string(), ZQGetProgramFolder())) << c.pszName;
    other.m_clock.SetTickDriver(CZQClockStatic::TickDriver::kManual);
    ::ShowWindow(other.GetSafeHwnd(), c.nShow);
    Pump();
    other.OnCardTransferMessage(Cards("sA").at(0), 2, 0);
    EXPECT_EQ(c.bSteps ? TransferSteps(other, 0, 2) : 0u, size_t(other.m_nAnimationFrames))
        << c.pszName;
  }
  Pump();
}

}  // namespace
