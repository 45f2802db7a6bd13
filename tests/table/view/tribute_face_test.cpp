// The tribute cards on the table lie face down from their giving until the
// phase's result: the document's state per side, step by step through both phases.
#include "tests/game/doc_fixture.h"

#include <functional>
#include <string>

namespace {

using Doc = DocFixture;

constexpr int kSeatA = 0, kSeatB = 2, kSeatPartner = 3;

MsgBuilder GivenCard(DWORD dwId, int nSeat, int nColor, int nWhat, int nVal) {
  MsgBuilder b(dwId);
  b.Put8(8, uint32_t(nSeat)).Put8(10, uint32_t(nColor)).Put8(11, uint32_t(nWhat));
  b.Put8(12, uint32_t(nVal)).Size(16);
  return b;
}

// One result entry: from, to, colour, rank, value.
MsgBuilder Result(DWORD dwId, int nFrom, int nTo, int nFrom2 = -1, int nTo2 = -1) {
  MsgBuilder b(dwId);
  b.Put32(8, nFrom2 < 0 ? 1u : 2u);
  b.Put8(12, uint32_t(nFrom)).Put8(13, uint32_t(nTo)).Put8(14, 3).Put8(15, 11).Put32(16, 51);
  if (nFrom2 >= 0)
    b.Put8(20, uint32_t(nFrom2)).Put8(21, uint32_t(nTo2)).Put8(22, 0).Put8(23, 1).Put32(24, 14);
  b.Size(28);
  return b;
}

}  // namespace

TEST_F(Doc, TributeCards_LieFaceDownUntilTheirPhasesResult) {
  Start();
  Deal("c3 d4 s5");
  Schedule(SCHEDULE_TRIBUTE, Packed(2, kSeatA, kSeatB));
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  struct Step {
    const char* what;
    std::function<void()> act;
    int nPhase;
    const char* faceDown;  // by side 0..3: '1' drawn as a back
  };
  const Step steps[] = {
      {"nothing given yet", [] {}, SCHEDULE_TRIBUTE, "0000"},
      {"the first giver's card", [&] { Deliver(GivenCard(ZQID_SHANGGONG, kSeatA, 3, 11, 51)); },
       SCHEDULE_TRIBUTE, "0010"},
      {"the second giver's card", [&] { Deliver(GivenCard(ZQID_SHANGGONG, kSeatB, 3, 10, 50)); },
       SCHEDULE_TRIBUTE, "1010"},
      {"the return data arrives", [&] { Schedule(SCHEDULE_RETURN, Packed(1, kSeatPartner)); },
       SCHEDULE_TRIBUTE, "1010"},
      {"the tribute result turns both up and opens the return phase",
       [&] { Deliver(Result(ZQID_SHANGGONG_RESULT, kSeatA, kSeatPartner, kSeatB, kOwnSeat)); },
       SCHEDULE_RETURN, "0000"},
      // The tribute cards still lie there face up beside the new back.
      {"a return card", [&] { Deliver(GivenCard(ZQID_HUANGONG, kSeatPartner, 0, 1, 14)); },
       SCHEDULE_RETURN, "0100"},
      {"the return result turns it up",
       [&] { Deliver(Result(ZQID_HUANGONG_RESULT, kSeatPartner, kSeatA)); }, SCHEDULE_RETURN,
       "0000"},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(s.nPhase, doc->m_nSchedule) << s.what;
    std::string got;
    for (int side = 0; side < kSideCount; ++side)
      got += doc->IsTributeCardFaceDown(side) ? '1' : '0';
    EXPECT_EQ(s.faceDown, got) << s.what;
  }
  EXPECT_EQ(1, doc->GetPlayedCount(Side(kSeatPartner)));
}

TEST_F(Doc, TributeCardGiven_ShowsFaceUpOnceTheGameMovesOnWithoutAResult) {
  Start();
  Deal("c3 d4 s5");
  Schedule(SCHEDULE_TRIBUTE, Packed(1, kSeatA));
  doc->SetSchedule(SCHEDULE_TRIBUTE);
  Deliver(GivenCard(ZQID_SHANGGONG, kSeatA, 3, 11, 51));
  ASSERT_TRUE(doc->IsTributeCardFaceDown(Side(kSeatA)));
  // A back belongs to its own phase only: play starts and the card is a card again.
  doc->SetSchedule(SCHEDULE_PLAY);
  EXPECT_FALSE(doc->IsTributeCardFaceDown(Side(kSeatA)));
  EXPECT_FALSE(doc->IsTributeCardFaceDown(-1));
  EXPECT_FALSE(doc->IsTributeCardFaceDown(kSideCount));
}
