// A document at a table of four with recording windows and connection: the own
// player is "bob" at seat 1, so seat 1 is side 3, seat 3 (dave, the partner)
// side 1, seat 2 (carol) side 0 and seat 0 (alice) side 2.
#pragma once

#include "framework/services/zq_launch_params.h"
#include "game/game_messages.h"
#include "game/rules/card_notation.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "tests/game/msg_builder.h"
#include "tests/support/recording_msgbox.h"
#include "tests/support/recording_table.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Sets up an application and a document wired to recording doubles, so that a test can deliver
// server messages and look at the calls they cause. SetUp fills the players and launch arguments
// before MakeDoc builds the document and its view. A test then usually calls Start, sends messages
// with Deal, Schedule, Play or PassBroadcast, and reads the recorded calls, which pile up until
// ClearCalls. These senders build the message bytes and go through Deliver, which takes the same
// route as the socket's incoming data.
class DocFixture : public ::testing::Test {
 protected:
  static constexpr int kOwnSeat = 1;

  void SetUp() override {
    app = std::make_unique<CZendralApp>(tmp.file("log.txt").c_str(), &socket);
    app->m_strProfileName = tmp.file("profile.ini").c_str();
    const char* names[4] = {"alice", "bob", "carol", "dave"};
    for (int seat = 0; seat < 4; ++seat) {
      PlayerInfo& p = app->m_aPlayers[Side(seat)];
      std::strcpy(p.szUserName, names[seat]);
      std::strcpy(p.szShowName, names[seat]);
      p.wSeat = uint16_t(seat);
      p.nPlace = -1;
    }
    app->m_nPlayerCount = 4;
    ZQFinishRoomSettings(app.get());
    // The launch arguments are shared by the whole program, so values from an earlier test are
    // wiped first.
    ZQLaunchArgs& args = ZQGetLaunchArgs();
    std::memset(&args, 0, sizeof args);
    std::strcpy(args.szUserName, "bob");
    args.nSeat = kOwnSeat;
    MakeDoc();
  }
  // Members are destroyed in reverse order, which would take the frame, chat and sounds before the
  // document that points to them, so the document and view are released here.
  void TearDown() override {
    doc.reset();
    view.reset();
  }

  void MakeDoc() {
    // A test may call this again for a second document; the view built on the old one goes first.
    view.reset();
    doc = std::make_unique<CZendralDoc>(tmp.path().c_str());
    view = std::make_unique<CRecordingTableView>(doc.get());
    doc->m_pView = view.get();
    doc->m_pChatView = &chat;
    doc->SetFrame(&frame);
    app->m_pFrame = &frame;
    doc->SetSounds(&sounds);
  }
  void Start() {
    doc->OnStart();
    // Drops the calls made by starting, so a test sees only what its own steps cause.
    ClearCalls();
  }
  void ClearCalls() {
    view->calls.Clear();
    frame.calls.Clear();
    sounds.calls.Clear();
    socket.sent.clear();
  }

  // The added 4 keeps the sum positive: seat 0 gives 6 % 4 = 2 and seat 3 gives 9 % 4 = 1.
  static int Side(int nSeat) { return (nSeat - kOwnSeat + 3 + 4) % 4; }

  // ---- delivering messages ----------------------------------------------------------
  BOOL Deliver(const std::vector<uint8_t>& bytes) {
    ZQMsgPtr p = ExactCopy(bytes);
    BOOL b = socket.OnMessage(p.get());
    // Messages the handler posted to the view are run now, so their effects are visible on return.
    view->DeliverPosted();
    return b;
  }
  BOOL Deliver(const MsgBuilder& b) { return Deliver(b.Bytes()); }

  std::vector<CardRecord> Cards(const char* pszText) {
    std::vector<CardRecord> out;
    std::string error;
    CardCopies copies;
    EXPECT_TRUE(ParseCards(pszText, *doc, &copies, &out, &error)) << error;
    return out;
  }
  void Deal(const char* pszCards, int nBankerSeat = kOwnSeat) {
    auto cards = Cards(pszCards);
    MsgBuilder b(ZQID_INITCARD);
    b.Put32(8, uint32_t(cards.size())).Put32(12, uint32_t(nBankerSeat));
    // Cards are sent as one value byte each from offset 20, whereas Play sends whole records from
    // offset 36.
    for (size_t i = 0; i < cards.size(); ++i) b.Put8(20 + i, cards[i].byVal);
    b.Size(20 + cards.size());
    Deliver(b);
  }
  void Schedule(int nPhase, int nData) {
    Deliver(MsgBuilder(ZQID_SCHEDULE).Put32(8, uint32_t(nPhase)).Put32(12, uint32_t(nData)));
  }
  static int Packed(int nCount, int nSeat1, int nSeat2 = 0) {
    // For example, count 2 with seats 1 and 3 gives 0x20301.
    return (nCount << 16) | (nSeat2 << 8) | nSeat1;
  }
  void Play(int nSeat, const char* pszCards, int nNextSeat, bool bLast = false, int nNotice = 0) {
    // Null or empty text means a play without cards, and the message then ends at 36 bytes.
    auto cards = pszCards && *pszCards ? Cards(pszCards) : std::vector<CardRecord>();
    MsgBuilder b(ZQID_TAKEOUT);
    b.Put32(8, uint32_t(nSeat)).Put32(12, uint32_t(cards.size())).Put8(16, uint32_t(nNotice));
    b.Put8(24, uint32_t(nNextSeat)).Put32(28, bLast ? 1 : 0).Size(36);
    if (!cards.empty()) b.PutBytes(36, cards.data(), cards.size() * sizeof(CardRecord));
    Deliver(b);
  }
  void PassBroadcast(int nSeat, int nNextSeat) {
    Deliver(MsgBuilder(ZQID_PASS).Put16(8, uint32_t(nSeat)).Put8(10, uint32_t(nNextSeat)).Size(12));
  }
  // Selects own cards by their text, as the player's clicks do.
  void Select(const char* pszCards) {
    for (const CardRecord& want : Cards(pszCards)) {
      for (int i = 0; i < doc->GetHandCount(3); ++i) {
        CardRecord& c = doc->m_aHands[3][i];
        // Skipping cards already selected lets a text that names the same card twice pick both
        // copies.
        if (c.byColor == want.byColor && c.byWhat == want.byWhat && !c.bySelected) {
          view->ToggleHandCard(c.byVal);
          view->ToggleColumnCard(c.byVal);
          break;
        }
      }
    }
  }
  std::string OwnHand() { return FormatCards(doc->m_aHands[3], doc->GetHandCount(3)); }
  // The own turn in the play phase with the given hand, alice (side 2) having led.
  void OwnTurnAfter(const char* pszHand, const char* pszLead) {
    Deal(pszHand);
    // The phase must be set before alice's lead arrives, and the lead names the own seat as next.
    Schedule(SCHEDULE_STARTTRICK, 0);
    Play(0, pszLead, kOwnSeat);
  }
  void WriteSoundIni(const std::string& text) { TempDir::WriteAll(tmp.file("sound.ini"), text); }

  TempDir tmp;
  RecordingMessageBoxes boxes;
  CRecordingSocket socket;
  std::unique_ptr<CZendralApp> app;
  std::unique_ptr<CZendralDoc> doc;
  std::unique_ptr<CRecordingTableView> view;
  CRecordingFrame frame;
  CRecordingChat chat;
  CRecordingSounds sounds;
};
