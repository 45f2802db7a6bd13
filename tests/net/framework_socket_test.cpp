// The framework's messages and requests on a connected socket: what each
// message shows, closes or answers, and the channel entry against a scripted
// server.
#include "framework/net/zq_game_socket.h"

#include "framework/net/zq_progress_notice_dlg.h"
#include "framework/services/zq_config.h"
#include "framework/services/zq_launch_params.h"
#include "tests/net/loopback_peer.h"
#include "tests/net/net_test_windows.h"
#include "tests/support/message_pump.h"
#include "tests/support/recording_msgbox.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Registered while globals are initialised, before the tests run. gtest takes ownership and
// deletes the environment itself, so this pointer is kept just to reach the shared main window.
NetWindowsEnvironment* const g_env = static_cast<NetWindowsEnvironment*>(
    testing::AddGlobalTestEnvironment(new NetWindowsEnvironment));

// The real socket with its overridable points recorded or redirected. The tests read the vectors
// to learn which hooks ran, in which order and with what, while the message handling itself stays
// that of the base class.
class FwSocket : public CZQGameSocket {
 public:
  FwSocket() : m_proxyKey("Proxy"), m_systemKey("System"), m_mpidKey("MPID") {}
  BOOL OnMessage(const ZQMsgHeader* pMsg) override {
    BOOL r = CZQGameSocket::OnMessage(pMsg);
    // The result is noted after the base class has handled the message. TRUE means it is used up,
    // FALSE that the game is to see it too.
    handled.push_back(r);
    return r;
  }
  void OnClose(int nErrorCode) override {
    // Recorded before the base class runs, so the code is there even while the close is still
    // being handled. A close by the program itself does not come through here.
    closeCodes.push_back(nErrorCode);
    CZQGameSocket::OnClose(nErrorCode);
  }
  // The two trust hooks are replaced, so what the tests see after an answer is the framework's
  // part alone.
  void OnTrustAnswer(const ZQMsgHeader* p) override { hooks.push_back("trust " + Id(p)); }
  void OnTrustExitAnswer(const ZQMsgHeader* p) override { hooks.push_back("trust exit " + Id(p)); }
  void OnServerClose(int nValue) override {
    hooks.push_back("server close " + std::to_string(nValue));
    // The base class has to run here, since it is what closes the socket after a notice with the
    // end flag.
    CZQGameSocket::OnServerClose(nValue);
  }
  const char* ProxyKeyPath() const override { return m_proxyKey.path().c_str(); }
  const char* SystemProxyKeyPath() const override { return m_systemKey.path().c_str(); }
  const char* MpidKeyPath() const override { return m_mpidKey.path().c_str(); }
  // Links are noted instead of opened, so no browser starts during a run.
  void ShellOpen(const char* pszUrl) override { opened.push_back(pszUrl); }

  static std::string Id(const ZQMsgHeader* p) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", unsigned(p->dwMsgID));
    return b;
  }

  std::vector<BOOL> handled;
  std::vector<int> closeCodes;
  std::vector<std::string> hooks, opened;
  ScratchKey m_proxyKey, m_systemKey, m_mpidKey;
};

// A server that writes what it is given first, then records every message the
// client sends until the client goes or the test ends.
struct Recorder {
  std::mutex lock;
  std::vector<Bytes> messages;
  bool clientClosed = false;
  bool stop = false;
  size_t Count() {
    std::lock_guard<std::mutex> g(lock);
    return messages.size();
  }
  Bytes At(size_t i) {
    // Returns a copy, so the caller can use it after the lock is released. at throws if the
    // message has not come yet, so a test waits for Count first.
    std::lock_guard<std::mutex> g(lock);
    return messages.at(i);
  }
};

void Serve(LoopbackPeer& peer, std::shared_ptr<Recorder> rec,
           std::function<void(PeerConn&)> script = nullptr) {
  // The lambda holds its own shared_ptr and its own copy of script, so both live as long as the
  // server thread needs them, whatever happens to the caller's.
  peer.Serve([rec, script](PeerConn& c) {
    if (script) script(c);
    for (;;) {
      {
        std::lock_guard<std::mutex> g(rec->lock);
        // stop is looked at once per round, which lets the test end this thread without the client
        // having closed.
        if (rec->stop) return;
      }
      if (c.ClosedByClient(50)) {
        std::lock_guard<std::mutex> g(rec->lock);
        rec->clientClosed = true;
        return;
      }
      // With nothing waiting, the loop goes back to the stop and close checks instead of sitting
      // in ReadMessage.
      if (c.Quiet(0)) continue;
      Bytes m = c.ReadMessage(2000);
      std::lock_guard<std::mutex> g(rec->lock);
      // Anything shorter than the 8-byte header is not a whole message and is not counted.
      if (m.size() >= 8) rec->messages.push_back(m);
    }
  });
}

Bytes Name(const std::string& s) { return Text(s, ZQ_NAME_FIELD); }
// Expected texts come from the string resources, so a test follows a changed wording by itself.
std::string LoadText(UINT id) {
  CString s;
  s.LoadString(id);
  return s.str();
}
// The resource string is the format, so it must have a place for just the kind of argument passed:
// a name here, numbers in the overload below.
std::string Fill(UINT id, const char* name) {
  char b[512];
  std::snprintf(b, sizeof b, LoadText(id).c_str(), name);
  return b;
}
std::string Fill(UINT id, int a, int b2) {
  char b[512];
  std::snprintf(b, sizeof b, LoadText(id).c_str(), a, b2);
  return b;
}

// Connects a socket to a recording server on this machine, then hands it messages directly. boxes
// and floats are declared before sock and so destroyed after it, which keeps the pointer in
// m_pFloatText valid as long as the socket lives.
class FrameworkTest : public testing::Test {
 protected:
  void SetUp() override {
    // The launch arguments are global. This name is the one the trust and leave messages are
    // compared with.
    std::strcpy(ZQGetLaunchArgs().szUserName, "me");
    sock.m_pFloatText = &floats;
    // The main window is shared by the tests, so its visibility and its count of closes are put
    // back here. A test that hid it would otherwise suppress boxes in the next one.
    g_env->main.ShowWindow(SW_SHOWNA);
    g_env->main.closes = 0;
    // The server must be listening before Connect, and script is copied at this point: a derived
    // fixture has to set it before calling this SetUp.
    Serve(peer, rec, script);
    ASSERT_TRUE(sock.Connect("127.0.0.1", peer.Port(), FALSE));
    sock.m_bPrompt = TRUE;
  }
  void TearDown() override {
    {
      // The inner block releases the lock before Join. The server thread takes the same lock to
      // read stop, so holding it here would leave both threads waiting for good.
      std::lock_guard<std::mutex> g(rec->lock);
      rec->stop = true;
    }
    sock.Close();
    peer.Join();
  }
  // Hands a message straight to OnMessage on the test thread, without going through the server.
  // Boxes, float lines and flags can therefore be checked right after the call; what the socket
  // sends in reply has to be waited for with PumpUntil.
  BOOL Deliver(uint32_t id, const Bytes& body, uint32_t result = 0) {
    Bytes m = Message(id, body, result);
    return sock.OnMessage(reinterpret_cast<const ZQMsgHeader*>(m.data()));
  }
  RecordingMessageBoxes boxes;
  RecordingFloatText floats;
  FwSocket sock;
  std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
  std::function<void(PeerConn&)> script;
  LoopbackPeer peer;
};

TEST_F(FrameworkTest, PlayerOfflineAndBack_FloatLineThenBoxWithName) {
  EXPECT_TRUE(Deliver(ZQID_PLAYER_OFFLINE, Name("bob")));
  EXPECT_TRUE(Deliver(ZQID_PLAYER_BACK, Name("bob")));
  ASSERT_EQ(2u, floats.lines.size());
  EXPECT_EQ("[bob] 断线了...", floats.lines[0]);
  EXPECT_EQ("[bob] 断线后回来了", floats.lines[1]);
  ASSERT_EQ(2u, boxes.boxes.size());
  EXPECT_EQ("[bob]断线了，\n\n稍等一会儿，他可能会重新连通的。", boxes.boxes[0].text);
  // Style 0 is a plain OK box without an icon.
  EXPECT_EQ(0u, boxes.boxes[0].style);
  EXPECT_EQ(5, boxes.boxes[0].seconds);
  EXPECT_EQ("[bob]的网络重新连通!", boxes.boxes[1].text);
  EXPECT_TRUE(sock.m_bReceiveAllowed);  // held for the box, given back after
}

TEST_F(FrameworkTest, CanLeaveAndLeaveRule_SetTheirFlags) {
  Deliver(ZQID_CAN_LEAVE, Words({0}));
  EXPECT_FALSE(sock.m_bCanLeave);
  Deliver(ZQID_CAN_LEAVE, Words({1}));
  EXPECT_TRUE(sock.m_bCanLeave);
  // The rule has no body: the flags are taken from the result word of the header.
  EXPECT_TRUE(Deliver(ZQID_LEAVE_RULE, {}, 1));
  EXPECT_EQ(1u, sock.m_dwLeaveFlags);
  // A user record is taken as handled, so it does not go on to the game.
  EXPECT_TRUE(Deliver(ZQID_USER_RECORD, Bytes(40, 1)));
}

TEST_F(FrameworkTest, QuestionWithAnswerField_AnswerCarriesTheText) {
  // The scripted reply has to be queued before the question arrives, because the box is answered
  // inside Deliver.
  boxes.Answer(IDOK, "my answer");
  // The words are the question's id, the box style, the seconds and whether a text is wanted. The
  // question text follows them.
  Deliver(ZQID_SERVER_QUESTION, Cat({Words({77, MB_OKCANCEL, 20, 1}), Text("why?")}));
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_TRUE(boxes.boxes[0].wantsAnswer);
  EXPECT_EQ("why?", boxes.boxes[0].text);
  EXPECT_EQ(20, boxes.boxes[0].seconds);
  // The answer crosses a real connection to another thread, so the test pumps messages until the
  // recorder has it.
  ASSERT_TRUE(PumpUntil([&] { return rec->Count() == 1; }));
  EXPECT_EQ(ToHex(Message(ZQID_QUESTION_ANSWER, Cat({Words({77, IDOK}), Text("my answer")}))),
            ToHex(rec->At(0)));
}

TEST_F(FrameworkTest, QuestionWithoutAnswerField_AnswerCarriesIdAndButton) {
  // The recorder offers a text here as well. The last word of the question is 0, so that text must
  // not be sent and the answer is 8 bytes long.
  boxes.Answer(IDCANCEL, "ignored");
  Deliver(ZQID_SERVER_QUESTION, Cat({Words({78, MB_OKCANCEL, 0, 0}), Text("sure?")}));
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_FALSE(boxes.boxes[0].wantsAnswer);
  ASSERT_TRUE(PumpUntil([&] { return rec->Count() == 1; }));
  EXPECT_EQ(ToHex(Message(ZQID_QUESTION_ANSWER, Words({78, IDCANCEL}))), ToHex(rec->At(0)));
}

TEST_F(FrameworkTest, QuestionOf16Bytes_Ignored) {
  // A body that ends after the four words has no question to show, so no box appears even though
  // the last word asks for an answer text.
  Deliver(ZQID_SERVER_QUESTION, Words({1, 0, 0, 1}));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FrameworkTest, ServerMessageBox_ByIdOrInline) {
  // The words are a string id, the style and the seconds. With an id the text comes from the
  // resources and nothing follows; with id 0 the text is read from the rest of the body.
  Deliver(ZQID_SERVER_MSGBOX, Cat({Words({29934, MB_ICONHAND, 3})}));
  Deliver(ZQID_SERVER_MSGBOX, Cat({Words({0, MB_ICONASTERISK, 0}), Text("inline")}));
  ASSERT_EQ(2u, boxes.boxes.size());
  EXPECT_EQ(29934u, boxes.boxes[0].textId);
  EXPECT_EQ(3, boxes.boxes[0].seconds);
  EXPECT_EQ("inline", boxes.boxes[1].text);
  EXPECT_EQ(UINT(MB_ICONASTERISK), boxes.boxes[1].style);
}

TEST_F(FrameworkTest, PlayerLeft_ClosesWithReason5AndIsOfferedToTheGame) {
  // FALSE passes the message on to the game although the socket has already closed itself by then.
  EXPECT_FALSE(Deliver(ZQID_PLAYER_LEFT, Name("bob"), 0));
  EXPECT_FALSE(sock.IsOpen());
  EXPECT_EQ(5, sock.m_nCloseReason);
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ("[bob] 已经退出该游戏，游戏结束", boxes.boxes[0].text);
  EXPECT_EQ(UINT(MB_ICONHAND), boxes.boxes[0].style);
  ASSERT_EQ(1u, sock.closeCodes.size());
  // The socket reports this close through OnClose with -1, unlike a close made by a notice's close
  // flag.
  EXPECT_EQ(-1, sock.closeCodes[0]);
}

TEST_F(FrameworkTest, GameOverClose_Box29934ThenMainWindowClosed) {
  // Cleared first, so the TRUE checked below can be seen to come from the message: once the server
  // has ended the game, the player may leave.
  sock.m_bCanLeave = FALSE;
  EXPECT_TRUE(Deliver(ZQID_GAME_OVER_CLOSE, {}, 0));
  EXPECT_TRUE(sock.m_bCanLeave);
  EXPECT_TRUE(sock.m_bServerEnded);
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ(29934u, boxes.boxes[0].textId);
  EXPECT_EQ(UINT(MB_ICONASTERISK), boxes.boxes[0].style);
  // The main window is asked to close once. The count was set to 0 in SetUp.
  EXPECT_EQ(1, g_env->main.closes);
}

TEST_F(FrameworkTest, TrustExitOwnAllowed_ClosesAndClosesTheMainWindow) {
  // Result 1 allows the exit. It needs no box, since the program closes straight away.
  Deliver(ZQID_TRUST_EXIT, Name("ME"), 1);  // the own name, compared without case
  EXPECT_TRUE(sock.m_bTrustExitAllowed);
  EXPECT_FALSE(sock.IsOpen());
  EXPECT_EQ(1, g_env->main.closes);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FrameworkTest, TrustExitOwnRefused_Box29944) {
  // The same message with result 0 leaves the connection open and tells the player in a box that
  // goes after 5 seconds.
  Deliver(ZQID_TRUST_EXIT, Name("me"), 0);
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ(29944u, boxes.boxes[0].textId);
  EXPECT_EQ(5, boxes.boxes[0].seconds);
  EXPECT_TRUE(sock.IsOpen());
}

TEST_F(FrameworkTest, TrustExitOfAnother_FloatLineAndTheGamesHook) {
  // For another player's name the socket does nothing to its own connection: it shows a line and
  // calls the game's hook with the message.
  Deliver(ZQID_TRUST_EXIT, Name("bob"), 1);
  ASSERT_EQ(1u, floats.lines.size());
  EXPECT_EQ("[bob] 托管退出了游戏", floats.lines[0]);
  ASSERT_EQ(1u, sock.hooks.size());
  EXPECT_EQ("trust exit 8000021A", sock.hooks[0]);
  EXPECT_TRUE(boxes.boxes.empty());
}

// The kind goes low byte first, followed by the two counts as single bytes and the 20-byte name,
// 24 bytes in all.
Bytes TrustBody(uint16_t kind, uint8_t used, uint8_t most, const std::string& name) {
  return Cat({Bytes{uint8_t(kind), uint8_t(kind >> 8), used, most}, Name(name)});
}

TEST_F(FrameworkTest, TrustStateRefused_BoxByKindAndCountsThenHook) {
  struct Case {
    uint16_t kind;
    uint8_t used, most;
    UINT textId;
    std::string text;
  } cases[] = {{1, 0, 0, 29940, ""}, {0, 0, 0, 29941, ""}, {0, 1, 3, 0, Fill(29942, 3, 0)}};
  for (const Case& c : cases) {
    boxes.boxes.clear();
    sock.hooks.clear();
    Deliver(ZQID_TRUST_STATE, TrustBody(c.kind, c.used, c.most, "me"), 0);
    ASSERT_EQ(1u, boxes.boxes.size()) << c.kind;
    // A text with a number put into it reaches the box as a finished string, so the recorded id is
    // 0 in the third case.
    EXPECT_EQ(c.textId, boxes.boxes[0].textId) << c.kind;
    if (!c.text.empty()) {
      EXPECT_EQ(c.text, boxes.boxes[0].text);
    }
    EXPECT_EQ(5, boxes.boxes[0].seconds);
    // The hook runs after a refusal as well, so the game hears of both outcomes.
    ASSERT_EQ(1u, sock.hooks.size());
    EXPECT_EQ("trust 8000021B", sock.hooks[0]);
  }
}

TEST_F(FrameworkTest, TrustStateAcceptedOwn_BoxByKindWithCounts) {
  struct Case {
    uint16_t kind;
    UINT textId;
    int seconds;
  } cases[] = {{1, 29943, 0}, {2, 29946, 0}, {0, 29947, 5}};
  for (const Case& c : cases) {
    boxes.boxes.clear();
    // "Me" against the user name "me" shows that the own name is found without regard to case.
    Deliver(ZQID_TRUST_STATE, TrustBody(c.kind, 2, 3, "Me"), 1);
    ASSERT_EQ(1u, boxes.boxes.size()) << c.kind;
    // Both counts go into the text in the order they were sent, 2 and then 3.
    EXPECT_EQ(Fill(c.textId, 2, 3), boxes.boxes[0].text) << c.kind;
    EXPECT_EQ(UINT(MB_ICONASTERISK), boxes.boxes[0].style);
    EXPECT_EQ(c.seconds, boxes.boxes[0].seconds) << c.kind;
  }
  EXPECT_TRUE(floats.lines.empty());
}

TEST_F(FrameworkTest, TrustStateAcceptedOwnWithMainWindowHidden_NoBox) {
  // The box depends on the main window being visible. The hook does not, so the game still learns
  // of the new state.
  g_env->main.ShowWindow(SW_HIDE);
  Deliver(ZQID_TRUST_STATE, TrustBody(1, 1, 3, "me"), 1);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_EQ(1u, sock.hooks.size());
}

TEST_F(FrameworkTest, TrustStateAcceptedOther_FloatLineNeverABox) {
  // The kinds are sent as 0, 2, 1, and the lines below follow that order: ended, entered by
  // timeout, entered.
  Deliver(ZQID_TRUST_STATE, TrustBody(0, 1, 3, "bob"), 1);
  Deliver(ZQID_TRUST_STATE, TrustBody(2, 1, 3, "bob"), 1);
  Deliver(ZQID_TRUST_STATE, TrustBody(1, 1, 3, "bob"), 1);
  EXPECT_TRUE(boxes.boxes.empty());
  ASSERT_EQ(3u, floats.lines.size());
  EXPECT_EQ("[bob] 解除了托管状态", floats.lines[0]);
  EXPECT_EQ("[bob] 因为超时进入了托管状态，现在由服务器暂时代他玩...", floats.lines[1]);
  EXPECT_EQ("[bob] 进入了托管状态，现在由服务器暂时代他玩...", floats.lines[2]);
}

TEST_F(FrameworkTest, WealthResult_ScoresToTheChatAndTheRowsInTheBox) {
  RecordingChat chat;
  sock.m_pChatWnd = &chat;
  // A row is the name, the new score and the signed change. The chat gets the score, while the box
  // shows the change.
  Bytes rows = Cat({Name("a"), Words({100, 5}), Name("b"), Words({90, uint32_t(-5)})});
  Deliver(ZQID_WEALTH_RESULT, rows, 1);
  ASSERT_EQ(2u, chat.scores.size());
  EXPECT_EQ("b", chat.scores[1].first);
  EXPECT_EQ(90u, chat.scores[1].second);
  ASSERT_EQ(1u, boxes.boxes.size());
  EXPECT_EQ("本局游戏结束后财富值的输赢：\n\n[a] : 5\n[b] : -5\n", boxes.boxes[0].text);
  EXPECT_EQ(UINT(MB_ICONASTERISK), boxes.boxes[0].style);
  EXPECT_EQ(30, boxes.boxes[0].seconds);
  // Sent again with result 0, the same two rows reach the chat, making four scores, but bring no
  // second box.
  Deliver(ZQID_WEALTH_RESULT, rows, 0);
  EXPECT_EQ(1u, boxes.boxes.size());  // result 0: the chat only
  EXPECT_EQ(4u, chat.scores.size());
  // chat ends with this test body, while sock lives on through TearDown, so the pointer must be
  // taken away first.
  sock.m_pChatWnd = nullptr;
}

Bytes Notice(int32_t textId, int32_t answer, int32_t linkFlag, uint32_t close, uint32_t end,
             const Bytes& texts) {
  // The code page position 0xFFFF lies outside these short bodies, so the reader uses its default.
  // Behind the style come the button that opens the link, the link flag, and the close and end
  // flags.
  return Cat({Words({uint32_t(textId), MB_OKCANCEL, uint32_t(answer), uint32_t(linkFlag), close,
                     end, 0xFFFF}),
              texts});
}

TEST_F(FrameworkTest, NoticeWithLink_OpensOnlyOnTheExpectedAnswerAndOnlyWebAddresses) {
  struct Case {
    const char* what;
    int answer;
    const char* link;
    bool opened;
  } cases[] = {{"OK opens", IDOK, "http://shop.example/a?b=1", true},
               {"Cancel does not", IDCANCEL, "http://shop.example/", false},
               {"not a web address", IDOK, "C:\\Windows\\notepad.exe", false},
               {"a scheme of its own", IDOK, "zq://run", false}};
  // Two conditions must both hold: the button pressed equals the one the notice names, here IDOK,
  // and the address passes as http or https. The second one keeps a path or another scheme from
  // ever reaching ShellOpen.
  for (const Case& c : cases) {
    sock.opened.clear();
    boxes.Answer(c.answer);
    Deliver(ZQID_SERVER_NOTICE, Notice(0, IDOK, 1, 0, 0, Cat({Text("see this"), Text(c.link)})));
    EXPECT_EQ(c.opened ? 1u : 0u, sock.opened.size()) << c.what;
  }
  // The boxes are not cleared between cases, so back is the one of the last case.
  EXPECT_EQ("see this", boxes.boxes.back().text);
  EXPECT_EQ(UINT(MB_OKCANCEL), boxes.boxes.back().style);
}

TEST_F(FrameworkTest, NoticeWithoutText_OpensTheLinkWithoutABox) {
  // Text id -1 means there is nothing to show. With no box there is no button to compare, so the
  // link opens at once although the notice names IDOK.
  Deliver(ZQID_SERVER_NOTICE, Notice(-1, IDOK, 0, 0, 0, Text("https://news.example/")));
  EXPECT_TRUE(boxes.boxes.empty());
  ASSERT_EQ(1u, sock.opened.size());
  EXPECT_EQ("https://news.example/", sock.opened[0]);
}

TEST_F(FrameworkTest, NoticeWithCloseFlag_Closes) {
  // Text id -1 and link flag -1 leave just the close flag to act on.
  Deliver(ZQID_SERVER_NOTICE, Notice(-1, 0, -1, 1, 0, {}));
  EXPECT_FALSE(sock.IsOpen());
  EXPECT_TRUE(sock.closeCodes.empty());  // closed by the program, no close report
}

TEST_F(FrameworkTest, NoticeWithEndFlag_ServerEndedAndServerClose) {
  // Starts from FALSE so that the change made by the end flag can be seen.
  sock.m_bCanLeave = FALSE;
  Deliver(ZQID_SERVER_NOTICE, Notice(-1, 0, -1, 0, 1, {}));
  EXPECT_TRUE(sock.m_bServerEnded);
  EXPECT_TRUE(sock.m_bCanLeave);
  ASSERT_EQ(1u, sock.hooks.size());
  // The end flag goes through OnServerClose, whose base part then closes the socket with reason 6.
  // A derived game can step in there.
  EXPECT_EQ("server close 0", sock.hooks[0]);
  EXPECT_EQ(6, sock.m_nCloseReason);
  EXPECT_FALSE(sock.IsOpen());
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(FrameworkTest, NoticeByTextId_TextFromTheLanguageIni) {
  ShareFolder share;
  // The ini has to be in place before the notice comes, since the text is looked up by its number
  // while the message is handled.
  share.Write("LangRsc.ini", "[String]\r\n4711=from the ini\r\n");
  Deliver(ZQID_SERVER_NOTICE, Notice(4711, IDOK, -1, 0, 0, {}));
  Deliver(ZQID_SERVER_NOTICE, Notice(4712, IDOK, -1, 0, 0, {}));
  ASSERT_EQ(2u, boxes.boxes.size());
  EXPECT_EQ("from the ini", boxes.boxes[0].text);
  EXPECT_EQ("", boxes.boxes[1].text);  // an id the ini lacks: an empty box
}

Bytes WebNotice(const std::string& title, const std::string& url) {
  // Both strings are brought to their full field width with zeros, 128 and 512 bytes. A longer one
  // would be cut and lose its closing zero.
  Bytes t(title.begin(), title.end()), u(url.begin(), url.end());
  t.resize(128, 0);
  u.resize(512, 0);
  return Cat({t, u, Words({400, 300})});
}

TEST_F(FrameworkTest, TwoWebNotices_OnePopupReused_DestroyedAtClose) {
  RecordingWindowFactory factory;
  Deliver(ZQID_WEB_NOTICE, WebNotice("News", "http://news.example/1"));
  Deliver(ZQID_WEB_NOTICE, WebNotice("", "http://news.example/2"));
  // Neither a file address nor an empty one leaves a trace in the calls: the popup is not resized,
  // retitled or sent anywhere.
  Deliver(ZQID_WEB_NOTICE, WebNotice("Bad", "file:///c:/x.html"));
  Deliver(ZQID_WEB_NOTICE, WebNotice("Empty", ""));
  // Closed inside the test, while factory is still there to record the popup's end.
  sock.Close();
  // The popup is made once, at the first notice. The second one sizes, titles and navigates the
  // same popup, and takes over its empty title too.
  const std::vector<std::string> expect = {
      "web notice of main",       "create 400x300", "title News",
      "go http://news.example/1", "create 400x300", "title ",
      "go http://news.example/2", "destroyed"};
  EXPECT_EQ(expect, factory.calls);
}

TEST_F(FrameworkTest, LocalAddress_AnsweredWithTheSocketsAddressInNetworkOrder) {
  sockaddr_in local = {};
  int len = sizeof local;
  // The port on this side is chosen by the system when connecting, so the expected bytes have to
  // be asked from the socket.
  ASSERT_EQ(0, ::getsockname(sock.m_hSocket, reinterpret_cast<sockaddr*>(&local), &len));
  Deliver(ZQID_LOCAL_ADDRESS, {});
  ASSERT_TRUE(PumpUntil([&] { return rec->Count() == 1; }));
  Bytes body = {127, 0, 0, 1};
  // The port goes out high byte first: 50000, which is 0xC350, would be sent as C3 50. Two zero
  // bytes complete the word.
  body.push_back(uint8_t(ntohs(local.sin_port) >> 8));
  body.push_back(uint8_t(ntohs(local.sin_port) & 0xFF));
  body.push_back(0);
  body.push_back(0);
  EXPECT_EQ(ToHex(Message(ZQID_LOCAL_ADDRESS_REPLY, body, 0)), ToHex(rec->At(0)));
}

// Stands in for the window that is told about game processes. It notes the wParam of that one
// message and leaves the others to the base class.
class SwitchWindow : public CWnd {
 public:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == ZQ_WM_SWITCH_PROCESS) {
      seen.push_back(int(wParam));
      return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  }
  std::vector<int> seen;
};

TEST_F(FrameworkTest, RegisterProcess_ValueSetAndSwitchWindowTold_CloseRemovesIt) {
  SwitchWindow sw;
  // The socket finds this window by its title, so it has to exist before the message is delivered.
  ASSERT_TRUE(sw.CreateEx(0, nullptr, ZQ_SWITCH_WINDOW, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
  EXPECT_TRUE(Deliver(ZQID_REGISTER_PROCESS, {}));
  char path[MAX_PATH];
  ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  // The value is named after the program file without its folder and holds the process id.
  const std::string file = std::strrchr(path, '\\') + 1;
  DWORD pid = 0;
  ASSERT_TRUE(RegGetDword(sock.m_mpidKey.path(), file.c_str(), &pid));
  EXPECT_EQ(::GetCurrentProcessId(), pid);
  ASSERT_TRUE(PumpUntil([&] { return sw.seen.size() == 1; }));
  EXPECT_EQ(1, sw.seen[0]);

  // Closing undoes the registration in both places: the value goes, and the window gets a 0 after
  // the 1.
  sock.OnClose(0);
  EXPECT_FALSE(RegGetDword(sock.m_mpidKey.path(), file.c_str(), &pid));
  ASSERT_TRUE(PumpUntil([&] { return sw.seen.size() == 2; }));
  EXPECT_EQ(0, sw.seen[1]);
  // Destroyed while the object still exists, so no message can arrive for a window whose object
  // has gone.
  sw.DestroyWindow();
}

TEST_F(FrameworkTest, EveryFrameworkBodyCutShort_RefusedWithoutEffect) {
  RecordingWindowFactory factory;
  RecordingChat chat;
  sock.m_pChatWnd = &chat;
  struct Case {
    uint32_t id;
    size_t needs;  // body bytes of the smallest message that is read
  } cases[] = {{ZQID_SERVER_NOTICE, 28}, {ZQID_PLAYER_OFFLINE, 20},  {ZQID_PLAYER_BACK, 20},
               {ZQID_CAN_LEAVE, 4},      {ZQID_SERVER_QUESTION, 16}, {ZQID_SERVER_MSGBOX, 12},
               {ZQID_WEB_NOTICE, 648},   {ZQID_PLAYER_LEFT, 20},     {ZQID_TRUST_EXIT, 20},
               {ZQID_TRUST_STATE, 24},   {ZQID_WEALTH_RESULT, 28},   {ZQID_GAME_ENDED, 20}};
  for (const Case& c : cases) {
    for (size_t n = 0; n < c.needs; ++n) {
      // The filler is nonzero and has no zero byte, so a flag or text read from a short body would
      // show up as an effect below.
      Bytes body(n, 0x41);
      EXPECT_TRUE(Deliver(c.id, body, 4)) << std::hex << c.id << std::dec << " with " << n;
    }
  }
  EXPECT_TRUE(sock.IsOpen());
  // A short CAN_LEAVE message must not clear the flag, which is set from the start.
  EXPECT_TRUE(sock.m_bCanLeave);
  EXPECT_TRUE(boxes.boxes.empty());
  EXPECT_TRUE(floats.lines.empty());
  EXPECT_TRUE(sock.hooks.empty());
  EXPECT_TRUE(factory.calls.empty());
  EXPECT_TRUE(chat.scores.empty());
  EXPECT_EQ(0u, rec->Count());
  sock.m_pChatWnd = nullptr;
}

TEST_F(FrameworkTest, KeepAliveAndClientReady_SentEmpty) {
  // Compared with TRUE itself, because the call has a third outcome: -1 on a closed socket, which
  // a plain truth check would also let pass.
  EXPECT_EQ(TRUE, sock.SendKeepAlive());
  EXPECT_TRUE(sock.SendClientReady());
  ASSERT_TRUE(PumpUntil([&] { return rec->Count() == 2; }));
  EXPECT_EQ(ToHex(Message(ZQID_KEEPALIVE, {})), ToHex(rec->At(0)));
  EXPECT_EQ(ToHex(Message(ZQID_CLIENT_READY, {})), ToHex(rec->At(1)));
  sock.Close();
  EXPECT_EQ(-1, sock.SendKeepAlive());
}

TEST_F(FrameworkTest, ByeAndClose_TheServerGets514ThenTheEnd) {
  sock.SendByeAndClose();
  EXPECT_FALSE(sock.IsOpen());
  // The server loop ends once it has seen the close, so the count checked next is final. The lock
  // is released when the lambda returns; Count takes it again, and this mutex cannot be locked
  // twice by one thread.
  ASSERT_TRUE(PumpUntil([&] {
    std::lock_guard<std::mutex> g(rec->lock);
    return rec->clientClosed;
  }));
  ASSERT_EQ(1u, rec->Count());
  EXPECT_EQ(ToHex(Message(ZQID_BYE, {})), ToHex(rec->At(0)));
}

TEST_F(FrameworkTest, LeaveRequestWithoutAnswer_ShowsTheRefusal) {
  sock.m_bPrompt = FALSE;
  // The recording server never answers, so the request has to run into its timeout. A short one
  // keeps the test quick.
  sock.SetTimeout(1);
  sock.RequestTrustExit();
  ASSERT_EQ(1u, boxes.boxes.size());
  // No answer is treated like a refusal: the text is the same 29944 as for result 0.
  EXPECT_EQ(29944u, boxes.boxes[0].textId);
  ASSERT_TRUE(PumpUntil([&] { return rec->Count() == 1; }));
  EXPECT_EQ(ToHex(Message(ZQID_LEAVE_REQUEST, Name("me"))), ToHex(rec->At(0)));
}

class AnsweringTest : public FrameworkTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp, which passes a copy to the server. The script takes the request
    // off the connection itself, so the recorder does not see it, and then grants the exit.
    script = [](PeerConn& c) {
      c.ReadMessage();
      c.Write(Message(ZQID_TRUST_EXIT, Name("me"), 1));
    };
    FrameworkTest::SetUp();
  }
};

TEST_F(AnsweringTest, LeaveRequestAllowed_ClosesAndClosesTheMainWindow) {
  // The same outcome as with a delivered message, but here the answer comes over the connection
  // while the request waits for it.
  sock.RequestTrustExit();
  EXPECT_TRUE(sock.m_bTrustExitAllowed);
  EXPECT_FALSE(sock.IsOpen());
  EXPECT_EQ(1, g_env->main.closes);
}

// ---- game ended: one connection per reason, since each closes it

TEST(GameEnded, ReasonsGiveTheirCloseReasonAndText) {
  // There is no fixture here, so the user name is set by the test itself.
  std::strcpy(ZQGetLaunchArgs().szUserName, "me");
  struct Case {
    uint32_t result;
    const char* name;
    int reason;
    std::string text;
  } cases[] = {
      {1, "bob", 1, "[bob] 已强行退出游戏，游戏结束"},
      {2, "bob", 2, LoadText(29917)},
      {4, "me", 3, LoadText(29918)},
      {4, "Me", 3, Fill(29935, "Me")},  // the own name compared exactly here
      {4, "bob", 3, "***警告***：\n\n[bob]的游戏室已经与服务器失去联系，游戏无法继续进行"},
      {8, "bob", 4, "[bob] 与游戏服务器失去联系，可能已经断线，游戏结束"},
      {3, "bob", 0, "出现未知类型的致命错误，游戏结束"},
  };
  for (const Case& c : cases) {
    RecordingMessageBoxes boxes;
    auto rec = std::make_shared<Recorder>();
    LoopbackPeer peer;
    Serve(peer, rec);
    // A new socket, server and set of boxes for every case, so no reason or text is left over from
    // the one before.
    FwSocket sock;
    ASSERT_TRUE(sock.Connect("127.0.0.1", peer.Port(), TRUE));
    Bytes m = Message(ZQID_GAME_ENDED, Name(c.name), c.result);
    EXPECT_FALSE(sock.OnMessage(reinterpret_cast<const ZQMsgHeader*>(m.data()))) << c.result;
    EXPECT_EQ(c.reason, sock.m_nCloseReason) << c.result;
    EXPECT_FALSE(sock.IsOpen());
    ASSERT_EQ(1u, boxes.boxes.size()) << c.result;
    EXPECT_EQ(c.text, boxes.boxes[0].text) << c.result;
    EXPECT_EQ(UINT(MB_ICONHAND), boxes.boxes[0].style);
    {
      std::lock_guard<std::mutex> g(rec->lock);
      // The server thread has to be told to stop before Join, and the block gives the lock back so
      // that it can read the flag.
      rec->stop = true;
    }
    peer.Join();
  }
}

// ---- entering the channel

Bytes Player(uint32_t seatWord, const std::string& user, const std::string& shown, uint32_t v) {
  return Cat({Words({seatWord}), Name(user), Name(shown), Words({v})});
}

Bytes LoginReply(uint16_t count, const std::vector<Bytes>& players, const std::string& attr) {
  // The bytes 2A 00 are 42, a value unlike the reader's defaults, so it can be recognised when it
  // comes back from the socket.
  Bytes b{uint8_t(count), 0, 0x2A, 0x00};  // the server's code page
  for (const Bytes& p : players) b.insert(b.end(), p.begin(), p.end());
  // The length is taken from attr, so these replies are consistent in their attributes; just the
  // player count can disagree with the list.
  PutWord(b, uint32_t(attr.size()));
  b.insert(b.end(), attr.begin(), attr.end());
  return b;
}

// The seats are deliberately not in order, so a test can tell whether entries keep the order they
// were sent in or are sorted by seat.
std::vector<Bytes> Four() {
  return {Player(3, "p3", "Three", 1), Player(0, "p0", "Zero", 0), Player(1, "me", "Me", 1),
          Player(2, "p2", "Two", 0)};
}

// The server is not started here: a test does it through Answer or by itself, and that also sets
// the port in args. Enter must come after that.
class ChannelTest : public testing::Test {
 protected:
  ChannelTest() {
    // Clears the whole struct so the texts copied in below end with zeros and unused fields are 0.
    std::memset(&args, 0, sizeof args);
    args.nSeat = 1;
    std::strcpy(args.szUserName, "me");
    std::strcpy(args.szLoginText, "secret-ticket");
    std::strcpy(args.szRoomName, "room");
    std::strcpy(args.szGameServer, "127.0.0.1");
    args.wLoginNo = 9;
  }
  void Answer(uint32_t result, const Bytes& body) {
    // result and body are copied into the lambda, because Answer returns while the server thread
    // is still to run.
    peer.Serve([this, result, body](PeerConn& c) {
      // Written on the server thread, so a test must call Join on peer before it reads login.
      login = c.ReadMessage();
      c.Write(Message(ZQID_LOGIN_REPLY, body, result));
      c.Hold(1000);
    });
    args.wGamePort = uint16_t(peer.Port());
  }
  BOOL Enter() { return sock.EnterChannel(args, &players, entries, &attrLen, &attr); }

  RecordingMessageBoxes boxes;
  ZQLaunchArgs args;
  Bytes login;
  LoopbackPeer peer;
  FwSocket sock;
  int players = 0, attrLen = 0;
  ZQLoginPlayer entries[4] = {};
  CString attr;
};

TEST_F(ChannelTest, Accepted_LoginBytesAsLaidOut_PlayersAndAttributesAsSent) {
  Answer(0x01, LoginReply(4, Four(), "2,0,45"));
  ASSERT_TRUE(Enter());
  peer.Join();
  EXPECT_EQ(ToHex(ZQBuildLogin(args)), ToHex(login));
  // 8 header bytes and the 108 of the body.
  EXPECT_EQ(116u, login.size());
  EXPECT_EQ(4, players);
  // The first entry has seat 3: the players come out in the order of the reply, and the seat is to
  // be taken from dwSeat and not from the index.
  EXPECT_EQ(3u, entries[0].dwSeat);
  EXPECT_STREQ("Me", entries[2].szShownName);
  EXPECT_STREQ("p2", entries[3].szUserName);
  EXPECT_EQ(6, attrLen);
  EXPECT_STREQ("2,0,45", attr);
  // Taken from the 2A 00 in the reply's first word.
  EXPECT_EQ(42, sock.GetServerCodePage());
  EXPECT_FALSE(sock.m_bReceiveAllowed);  // held until start-up has the document ready
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ChannelTest, RefusedOrBrokenAnswers_CloseWithTheirText) {
  struct Case {
    const char* what;
    uint32_t result;
    Bytes body;
    UINT textId;
  } cases[] = {
      {"illegal user", 4, {}, 29915},
      {"refused", 2, {}, 29914},
      {"three players", 1, LoginReply(3, {Four()[0], Four()[1], Four()[2]}, ""), 29914},
  };
  for (const Case& c : cases) {
    LoopbackPeer one;
    Bytes body = c.body;
    uint32_t result = c.result;
    one.Serve([body, result](PeerConn& conn) {
      conn.ReadMessage();
      conn.Write(Message(ZQID_LOGIN_REPLY, body, result));
      conn.Hold(1000);
    });
    args.wGamePort = uint16_t(one.Port());
    boxes.boxes.clear();
    // The same socket is used for all three cases, so a failed entry must leave it in a state from
    // which it can connect again.
    EXPECT_FALSE(Enter()) << c.what;
    EXPECT_FALSE(sock.IsOpen()) << c.what;
    ASSERT_EQ(1u, boxes.boxes.size()) << c.what;
    EXPECT_EQ(c.textId, boxes.boxes[0].textId) << c.what;
    EXPECT_EQ(UINT(MB_ICONHAND), boxes.boxes[0].style) << c.what;
  }
}

// Two players at one seat are the channel step's to refuse (with its own text):
// the entry hands them on as sent.
TEST_F(ChannelTest, TwoPlayersAtOneSeat_HandedOnWithoutABox) {
  // Seat 3 is sent twice and seat 0 is missing, yet the count is still four, so the reply is well
  // formed.
  Answer(0x01, LoginReply(4, {Four()[0], Four()[0], Four()[2], Four()[3]}, ""));
  ASSERT_TRUE(Enter());
  peer.Join();
  EXPECT_EQ(4, players);
  EXPECT_EQ(3u, entries[0].dwSeat);
  EXPECT_EQ(3u, entries[1].dwSeat);
  EXPECT_TRUE(sock.IsOpen());
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ChannelTest, AnswerCopies_OutliveTheNextWait) {
  peer.Serve([](PeerConn& c) {
    c.ReadMessage();
    c.Write(Message(ZQID_LOGIN_REPLY, LoginReply(4, Four(), "1,2,3"), 1));
    c.ReadMessage();
    // The next answer lands in the slot that held the login's.
    c.Write(Message(0x80000300, Bytes(400, 0xEE), 1));
    c.Hold(1000);
  });
  args.wGamePort = uint16_t(peer.Port());
  ASSERT_TRUE(Enter());
  // A successful entry leaves receiving held, so it is released before the next exchange.
  sock.EnableReceive();
  ZQMsgHeader* reply = nullptr;
  Bytes next = Message(0x300, {});
  // The reply has the request's id with bit 31 set, and SendMsg waits for it. Its 400 bytes of
  // 0xEE overwrite the place where the login's answer lay.
  ASSERT_TRUE(sock.SendMsg(reinterpret_cast<const ZQMsgHeader*>(next.data()), &reply));
  // Had attr or the entries pointed into that slot, they would now show the filler.
  EXPECT_STREQ("1,2,3", attr);
  EXPECT_STREQ("Zero", entries[1].szShownName);
}

class LinesLog : public IZQLogSink {
 public:
  void WriteLine(const char* pszLine) override { lines.push_back(pszLine); }
  std::vector<std::string> lines;
};

TEST_F(ChannelTest, LoginText_NeverReachesTheLog) {
  LinesLog log;
  sock.SetLogSink(&log);
  // A broken answer is logged; the request that carried the login text is not.
  Answer(1, LoginReply(3, {Four()[0], Four()[1], Four()[2]}, ""));
  EXPECT_FALSE(Enter());
  // Without at least one line the loop below would pass without having checked anything.
  ASSERT_FALSE(log.lines.empty());
  for (const std::string& l : log.lines) EXPECT_EQ(std::string::npos, l.find("secret-ticket")) << l;
  // log is local to this test and goes before the fixture's socket, so the socket must let go of
  // it.
  sock.SetLogSink(nullptr);
}

TEST_F(ChannelTest, NoServer_FailsWithTheConnectText) {
  args.wGamePort = 1;  // nothing listens there
  EXPECT_FALSE(Enter());
  ASSERT_EQ(1u, boxes.boxes.size());
  // A failed connection has its own text, and the entry adds no second box about the login.
  EXPECT_EQ(29901u, boxes.boxes[0].textId);
}

TEST(IdleSeconds, MissingValueGives120) {
  ShareFolder share;  // holds the lobby's key for the test
  HKEY h;
  ASSERT_EQ(0, ::RegOpenKeyExA(HKEY_CURRENT_USER, ZQ_SHARE_KEY, 0, KEY_SET_VALUE, &h));
  ::RegDeleteValueA(h, "IdleSecond");
  // The value was deleted just before, so this is the default. Whether it existed does not matter,
  // which is why the result of the deletion is not looked at.
  EXPECT_EQ(120u, CZQGameSocket::GetIdleSeconds());
  RegSetDword(ZQ_SHARE_KEY, "IdleSecond", 45);
  // The value is read afresh on every call, so the change takes effect without a restart.
  EXPECT_EQ(45u, CZQGameSocket::GetIdleSeconds());
  ::RegDeleteValueA(h, "IdleSecond");
  ::RegCloseKey(h);
}

// ---- the plain login notice

TEST(ProgressNotice, WithoutCancel_NoCaptionAndNoButton) {
  CZQProgressNoticeDlg dlg;
  dlg.ShowText("正在与游戏服务器连接...", FALSE);
  ASSERT_TRUE(::IsWindow(dlg.m_hWnd));
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_EQ(0u, dlg.GetStyle() & WS_CAPTION);
  EXPECT_FALSE(dlg.GetDlgItem(IDC_ZQ_NOTICE_CANCEL)->IsWindowVisible());
  RECT client, text;
  dlg.GetClientRect(&client);
  dlg.GetDlgItem(IDC_ZQ_NOTICE_TEXT)->GetWindowRect(&text);
  ::MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&text), 2);
  // The text was measured on the screen and moved into the dialog's coordinates. The dialog ends
  // 32 pixels to the right of it, so its width follows the text.
  EXPECT_EQ(text.right + 32, client.right);
}

TEST(ProgressNotice, WithCancel_CaptionAndCentredButton_CancelOnlyMarks) {
  CZQProgressNoticeDlg dlg;
  // A first call without a button gives the size to compare with. The second uses the same dialog,
  // so it must add the caption and the button and lay itself out again.
  dlg.ShowText("short", FALSE);
  RECT small;
  dlg.GetWindowRect(&small);
  dlg.ShowText("a much longer text than the first one", TRUE);
  EXPECT_NE(0u, dlg.GetStyle() & WS_CAPTION);
  CWnd* pButton = dlg.GetDlgItem(IDC_ZQ_NOTICE_CANCEL);
  EXPECT_TRUE(pButton->IsWindowVisible());
  RECT client, button, big;
  dlg.GetClientRect(&client);
  dlg.GetWindowRect(&big);
  pButton->GetWindowRect(&button);
  ::MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<POINT*>(&button), 2);
  // The halves are whole numbers, so the centres may differ by one pixel through rounding.
  EXPECT_LE(std::abs((button.left + button.right) / 2 - client.right / 2), 1);
  EXPECT_GT(big.right - big.left, small.right - small.left);
  // SendMessage returns after the click has been handled, so the flag can be checked at once. The
  // dialog stays visible: closing it is left to whoever reads the flag.
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ZQ_NOTICE_CANCEL, BN_CLICKED),
                  LPARAM(pButton->m_hWnd));
  EXPECT_TRUE(dlg.m_bCancelled);
  EXPECT_TRUE(dlg.IsWindowVisible());
}

}  // namespace
