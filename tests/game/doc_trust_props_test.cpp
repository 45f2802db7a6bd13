// The document's trust play, player states, props and watching: what reaches
// the windows and the state when the server's notices arrive.
#include "tests/game/doc_fixture.h"

#include <gtest/gtest.h>

namespace {

using DocTrustProps = DocFixture;

// ---- player states ---------------------------------------------------------------------------

TEST_F(DocTrustProps, NextGameReady_ShowsTheClearedStatusOnEveryAvatarThatHadOne) {
  Start();
  // carol (side 0) on trust, dave (side 1) offline, alice (side 2) without a flag.
  Deliver(MsgBuilder(ZQID_PLAYER_STATES, 1)
              .Put32(16, 2)
              .PutText(20, "carol")
              .Put32(40, ZQPS_TRUST)
              .PutText(44, "dave")
              .Put32(64, ZQPS_OFFLINE));
  ClearCalls();
  doc->SetSchedule(SCHEDULE_READY);
  EXPECT_EQ(0u, app->m_aPlayers[0].dwStatus);
  EXPECT_EQ(0u, app->m_aPlayers[1].dwStatus);
  EXPECT_EQ(1, view->calls.Count("UpdateAvatarStatus 0"));
  EXPECT_EQ(1, view->calls.Count("UpdateAvatarStatus 1"));
  EXPECT_EQ(0, view->calls.Count("UpdateAvatarStatus 2"));
}

}  // namespace
