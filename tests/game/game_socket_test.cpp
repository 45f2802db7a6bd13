// The game connection's handler table: registration, dispatch with delivery
// held, and the close reporting.
#include "game/game_socket.h"

#include "tests/game/doc_fixture.h"

#include <gtest/gtest.h>

namespace {

// A document whose handler tells what it saw.
class ProbeDoc : public CZendralDoc {
 public:
  using CZendralDoc::CZendralDoc;
  // Notes the id and the state of the delivery flag while the handler is running, since a test can
  // see only the restored flag once Deliver has returned. The two vectors grow together, so equal
  // indexes belong to one call.
  void Probe(const ZQMsgHeader* pMsg) {
    seen.push_back(pMsg->dwMsgID);
    deliveryHeld.push_back(!m_pSocketSeen->m_bReceiveAllowed);
  }
  // Must be set before the first delivery, because Probe reads through it without a check.
  CGameSocket* m_pSocketSeen = nullptr;
  std::vector<DWORD> seen;
  std::vector<bool> deliveryHeld;
};

// Swaps the fixture's document for a ProbeDoc as the socket's context, so registered handlers are
// called on the probe.
class GameSocketTest : public DocFixture {
 protected:
  void SetUp() override {
    DocFixture::SetUp();
    probe = std::make_unique<ProbeDoc>(tmp.path().c_str());
    probe->m_pSocketSeen = &socket;
    socket.m_pContext = probe.get();
  }
  // The probe goes before the base fixture, because it was built on the fixture's folder and
  // points to its socket.
  void TearDown() override {
    probe.reset();
    DocFixture::TearDown();
  }
  // The cast makes a ProbeDoc member pointer into the handler type of the table. Calling it is
  // valid only on an object that really is a ProbeDoc, which is why SetUp changes m_pContext.
  static ZQGameHandler ProbeHandler() { return static_cast<ZQGameHandler>(&ProbeDoc::Probe); }
  std::unique_ptr<ProbeDoc> probe;
};

// The ids run from 0x10000 to 0x10063 and fill slots 0 to 99. After the refusal the last slot must
// still hold 0x10063, and the refused id must find no handler.
TEST_F(GameSocketTest, HundredAndFirstRegistration_IsRefusedAndChangesNothing) {
  for (int i = 0; i < CGameSocket::kMaxHandlers; ++i)
    ASSERT_TRUE(socket.RegisterHandler(0x10000u + DWORD(i), ProbeHandler()));
  EXPECT_FALSE(socket.RegisterHandler(0x20000u, ProbeHandler()));
  EXPECT_EQ(CGameSocket::kMaxHandlers, socket.m_nHandlerCount);
  EXPECT_EQ(0x10000u + 99, socket.m_adwIds[99]);
  Deliver(MsgBuilder(0x20000u));
  EXPECT_TRUE(probe->seen.empty());
}

// Dispatch ends at the first entry that matches. The second entry is a different handler, OnAlive,
// so that the empty socket.sent can tell that it did not run.
TEST_F(GameSocketTest, DuplicateId_CallsOnlyTheFirstHandler) {
  socket.RegisterHandler(0x9999u, ProbeHandler());
  socket.RegisterHandler(0x9999u, static_cast<ZQGameHandler>(&CZendralDoc::OnAlive));
  EXPECT_TRUE(Deliver(MsgBuilder(0x9999u)));
  EXPECT_EQ(1u, probe->seen.size());
  EXPECT_TRUE(socket.sent.empty());
}

TEST_F(GameSocketTest, UnknownId_IsDropped) {
  socket.RegisterHandler(0x9999u, ProbeHandler());
  EXPECT_FALSE(Deliver(MsgBuilder(0x9998u)));
  EXPECT_TRUE(probe->seen.empty());
}

TEST_F(GameSocketTest, Handler_RunsWithDeliveryHeldAndReleasedAfter) {
  socket.RegisterHandler(0x9999u, ProbeHandler());
  Deliver(MsgBuilder(0x9999u));
  ASSERT_EQ(1u, probe->deliveryHeld.size());
  EXPECT_TRUE(probe->deliveryHeld[0]);
  EXPECT_TRUE(socket.m_bReceiveAllowed);
}

// Dispatch puts back the state it found. Switching delivery on unconditionally would end a hold
// that the caller had begun and still relies on.
TEST_F(GameSocketTest, HandlerCalledWhileDeliveryIsHeld_LeavesItHeld) {
  socket.RegisterHandler(0x9999u, ProbeHandler());
  socket.DisableReceive();
  Deliver(MsgBuilder(0x9999u));
  EXPECT_FALSE(socket.m_bReceiveAllowed);
}

// The registered entry is never consulted, as the connection deals with this id itself.
TEST_F(GameSocketTest, TransformMessage_IsTheConnectionsAndNeverAHandlers) {
  socket.RegisterHandler(ZQID_TRANSFORM, ProbeHandler());
  Deliver(MsgBuilder(ZQID_TRANSFORM).Size(24));
  EXPECT_TRUE(probe->seen.empty());
}

// The close callback is a plain function and has nowhere else to keep its results, so a test
// resets both globals first. -99 is a reason that no test expects, and it would show that the
// callback had not run.
int g_nReason = -99;
int g_nCalls = 0;
int OnCloseProbe(CZendralDoc*, int nReason) {
  g_nReason = nReason;
  ++g_nCalls;
  return 0;
}

// OnClose hands over the stored reason and clears it. The second call still reaches the callback,
// but with 0, so an old reason cannot be reported for a later close.
TEST_F(GameSocketTest, CloseAfterTheServerEndedTheGame_ReportsTheReasonOnce) {
  g_nReason = -99;
  g_nCalls = 0;
  socket.m_pfnOnClose = &OnCloseProbe;
  socket.m_nCloseReason = 5;
  socket.OnClose(ZQERR_CLOSED_BY_PROGRAM);
  EXPECT_EQ(5, g_nReason);
  socket.OnClose(ZQERR_CLOSED_BY_PROGRAM);
  EXPECT_EQ(0, g_nReason);
  EXPECT_EQ(2, g_nCalls);
  EXPECT_EQ(0, socket.m_nCloseReason);
}

// No probe callback is set here, so the one in use is the document's own.
TEST_F(GameSocketTest, DocumentsCloseCallback_PostsCloseToTheMainWindow) {
  Start();
  socket.OnClose(ZQERR_CLOSED_BY_PROGRAM);
  EXPECT_TRUE(frame.calls.Has("Close"));
}

TEST_F(GameSocketTest, ServerNotice_NeverReachesAGameHandler) {
  socket.RegisterHandler(549, ProbeHandler());
  Deliver(MsgBuilder(549).Put32(8, uint32_t(-1)).Put32(16, 1).Put32(20, uint32_t(-1)).Size(37));
  EXPECT_TRUE(probe->seen.empty());
}

// Both ids have bit 31, so the name stands at offset 12, after the result. The two boxes show that
// the framework handled the messages as well as the probe.
TEST_F(GameSocketTest, PlayerLeftAndGameEnded_ReachTheGameAfterTheFramework) {
  socket.RegisterHandler(0x80000202u, ProbeHandler());
  socket.RegisterHandler(0xFFFFFFFFu, ProbeHandler());
  Deliver(MsgBuilder(0x80000202u, 0).PutText(12, "carol").Size(32));
  Deliver(MsgBuilder(0xFFFFFFFFu, 1).PutText(12, "carol").Size(32));
  ASSERT_EQ(2u, probe->seen.size());
  EXPECT_EQ(0xFFFFFFFFu, probe->seen[1]);
  EXPECT_EQ(2u, boxes.boxes.size());
}

class GameSocketHooks : public DocFixture {};

// Ids 553 and 554 lack bit 31, so the name starts at offset 8. The second message must set the
// status back to 0.
TEST_F(GameSocketHooks, PlayerOffline_ReachesTheDocumentWithoutTheFrameworksBox) {
  Start();
  Deliver(MsgBuilder(553).PutText(8, "carol").Size(28));
  EXPECT_EQ(ZQPS_OFFLINE, app->m_aPlayers[Side(2)].dwStatus);
  EXPECT_TRUE(boxes.boxes.empty());
  Deliver(MsgBuilder(554).PutText(8, "carol").Size(28));
  EXPECT_EQ(0u, app->m_aPlayers[Side(2)].dwStatus);
}

// The flag adds the box and does not replace the document's handling: the status changes here as
// well.
TEST_F(GameSocketHooks, PlayerOfflineWithTheBoxSwitchedOn_ShowsItFirst) {
  Start();
  socket.m_bAlsoOfflineBox = TRUE;
  Deliver(MsgBuilder(553).PutText(8, "carol").Size(28));
  EXPECT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ(ZQPS_OFFLINE, app->m_aPlayers[Side(2)].dwStatus);
}

// Two 16-bit values come between the result and the name, which puts it at offset 16; the trust
// exit message below has it at 12.
TEST_F(GameSocketHooks, TrustAnswerForAnotherPlayer_ReachesTheDocument) {
  Start();
  Deliver(MsgBuilder(0x8000021Bu, 1).Put16(12, 1).Put16(14, 0x0301).PutText(16, "dave").Size(36));
  EXPECT_EQ(ZQPS_TRUST, app->m_aPlayers[Side(3)].dwStatus);
}

TEST_F(GameSocketHooks, TrustExitOfAnotherPlayer_ReachesTheDocument) {
  Start();
  Deliver(MsgBuilder(0x8000021Au, 1).PutText(12, "dave").Size(32));
  EXPECT_EQ(ZQPS_TRUST_EXIT, app->m_aPlayers[Side(3)].dwStatus);
}

TEST_F(GameSocketHooks, ServerClose_ClosesTheMainWindowThroughTheDocument) {
  Start();
  socket.OnServerClose(0);
  EXPECT_TRUE(frame.calls.Has("Close"));
}

// The rule message has to arrive before SendTrust, since it is what grants the request that is
// then counted.
TEST_F(GameSocketHooks, LeaveRule_GrantsTheTrustRequests) {
  Start();
  Deliver(MsgBuilder(0x8000021Cu, 1));
  doc->SendTrust(1);
  EXPECT_EQ(1, socket.CountSent(ZQID_TRUST));
}

}  // namespace
