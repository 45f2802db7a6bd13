// The tribute cards' transfers the view posts to its own window: their records
// belong to the view until handled, also when it goes with some still queued.
#include "tests/support/test_allocations.h"
#include "tests/table/view/game_view_fixture.h"

namespace {

using TableViewWindow = GameViewFixture;

// A view of its own beside the program's, posting as its timers do.
class CPostingView : public CGameView {
 public:
  using CGameView::CGameView;
  using CGameView::PostCardTransfer;
};

// What one view's life leaves allocated on this thread when it goes with
// nTransfers transfers still posted and not handled.
long LeftByAViewGoingWith(int nTransfers) {
  // Windows of other programs that a message names get wrappers of their own
  // until the next idle: they go first, as the idle would take them.
  AfxDeleteTempWnds();
  const long nBefore = test_allocations::LiveOnThisThread();
  {
    CPostingView view(&GameViewFixture::doc());
    const RECT rc = {0, 0, GameViewFixture::kClientWidth, GameViewFixture::kClientHeight};
    EXPECT_TRUE(view.Create(nullptr, rc, std::string(), ZQGetProgramFolder()));
    CardRecord card = {};
    card.byVal = 13;
    for (int i = 0; i < nTransfers; ++i) view.PostCardTransfer(card, 3, 0);
  }
  GameViewFixture::Pump();  // the messages of the window that went
  AfxDeleteTempWnds();
  return test_allocations::LiveOnThisThread() - nBefore;
}

TEST_F(TableViewWindow, CardTransfersQueuedWhenTheViewGoes_GoWithIt) {
  LeftByAViewGoingWith(0);  // what a first view leaves for good (loaded once per process)
  const long nWithout = LeftByAViewGoingWith(0);
  // A record left behind per transfer would leave at least one block each; the
  // thread's other work (a message a busy display sends late) leaves a block or
  // two either way, and is not the view's. So many transfers that the two lie
  // far apart: a leak of one record in ten already fails.
  constexpr int kTransfers = 1000;
  constexpr long kNoiseBound = kTransfers / 10;
  EXPECT_LT(LeftByAViewGoingWith(kTransfers) - nWithout, kNoiseBound);
}

}  // namespace
