// Recording stand-ins for the windows the game document drives: a table view
// (the real view's logic without painting) that records every call and keeps
// its timers for the test to fire, a main frame, a chat pane, the sounds and a
// connection that records what the document sends. Used by the document's
// tests and by the table host.
#pragma once

#include "game/game_socket.h"
#include "game/rules/card_notation.h"
#include "game/zendral_doc.h"
#include "table/logic/table_view_logic.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Every call as one line: "Name arg arg ...".
class CCallLog {
 public:
  // Lines stay in call order until Clear, so tests can check the sequence as well as the presence
  // of a call.
  std::vector<std::string> lines;
  // Called after the line has been stored; an empty function means the log only collects.
  std::function<void(const std::string&)> echo;  // the table host prints each line

  void Add(const std::string& line) {
    lines.push_back(line);
    if (echo) echo(line);
  }
  // Formats into a fixed buffer, so a longer line is cut to 1023 characters. The arguments go on
  // as C varargs: a CString or std::string has to be turned into a const char* by the caller
  // first.
  template <class... A>
  void Addf(const char* pszFormat, A... args) {
    char buf[1024];
    std::snprintf(buf, sizeof buf, pszFormat, args...);
    Add(buf);
  }
  // Overload resolution prefers this non-template form when there are no arguments, so the text is
  // stored as it stands and a percent sign in it is not read as a format.
  void Addf(const char* pszText) { Add(pszText); }
  // Compares whole lines: "SetClock 1" does not match a logged "SetClock 10".
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  int Count(const std::string& line) const {
    return int(std::count(lines.begin(), lines.end(), line));
  }
  void Clear() { lines.clear(); }
};

inline const char* TableWindowName(TableWindow w) {
  // Indexed by the enum's value, so the order here must follow TableWindow and w must lie in 0 to
  // 5.
  static const char* const names[] = {"setup", "help", "history", "shop", "backpack", "buy"};
  return names[int(w)];
}

// The document's operations on a view, each recorded and then carried out by
// Base: the logic alone for the document's tests, the real window for the
// table host.
template <class Base>
class CRecordedViewCalls : public Base {
 public:
  using Base::Base;
  CCallLog calls;

  // The line is added before Base runs, so whatever Base calls in turn is logged after the call
  // that caused it. Keep that order in new overrides, or the nested lines come first.
  void SetSchedule(int n) override {
    calls.Addf("SetSchedule %d", n);
    Base::SetSchedule(n);
  }
  void ShowStartButton(BOOL b) override {
    calls.Addf("ShowStartButton %d", b);
    Base::ShowStartButton(b);
  }
  void SetButtonState(int nButton, int nState) override {
    calls.Addf("SetButtonState %d %d", nButton, nState);
    Base::SetButtonState(nButton, nState);
  }
  void SetCurrentSide(int n) override {
    calls.Addf("SetCurrentSide %d", n);
    Base::SetCurrentSide(n);
  }
  void PlaceClock() override {
    calls.Addf("PlaceClock");
    Base::PlaceClock();
  }
  // Recorded only: this override does not hand the call on to Base.
  void ClosePopup() override { calls.Addf("ClosePopup"); }
  BOOL ShowNoticeWindow(CString s) override {
    // The cast is needed because a CString object cannot go through the varargs of Addf as text.
    calls.Addf("ShowNoticeWindow %s", static_cast<const char*>(s));
    return Base::ShowNoticeWindow(s);
  }
  void ShowNotice(const char* psz) override {
    // A null text is logged as an empty one, while Base still receives the null pointer.
    calls.Addf("ShowNotice %s", psz ? psz : "");
    Base::ShowNotice(psz);
  }
  void DeselectAll() override {
    calls.Addf("DeselectAll");
    Base::DeselectAll();
  }
  void SetHandCards(const CardRecord* p, int n) override {
    calls.Addf("SetHandCards %d %s", n, FormatCards(p, n).c_str());
    Base::SetHandCards(p, n);
  }
  void RemoveCards(const CardRecord* p, int n) override {
    // Only the formatting treats a negative n as 0; the logged number and the call to Base keep
    // the value as given, so a count of -1 shows up as -1 in the log.
    calls.Addf("RemoveCards %d %s", n, FormatCards(p, std::max(n, 0)).c_str());
    Base::RemoveCards(p, n);
  }
  BOOL RemoveColumnCard(int v) override {
    calls.Addf("RemoveColumnCard %d", v);
    return Base::RemoveColumnCard(v);
  }
  void InvalidateButtons() override {
    calls.Addf("InvalidateButtons");
    Base::InvalidateButtons();
  }
  void CalcButtonLayout(int n) override {
    // The argument is left out of the line, so a test matches this call whatever n was.
    calls.Addf("CalcButtonLayout");
    Base::CalcButtonLayout(n);
  }
  void InvalidateView(BOOL b) override {
    calls.Addf("InvalidateView %d", b);
    Base::InvalidateView(b);
  }
  void InvalidateTableCards(int n, BOOL b) override {
    calls.Addf("InvalidateTableCards %d %d", n, b);
    Base::InvalidateTableCards(n, b);
  }
  void RedrawHand(int n) override {
    calls.Addf("RedrawHand %d", n);
    Base::RedrawHand(n);
  }
  void InvalidateReadyMarks() override {
    calls.Addf("InvalidateReadyMarks");
    Base::InvalidateReadyMarks();
  }
  void InvalidateCardCount(int n) override {
    calls.Addf("InvalidateCardCount %d", n);
    Base::InvalidateCardCount(n);
  }
  void InvalidateRobotMark(int n) override {
    calls.Addf("InvalidateRobotMark %d", n);
    Base::InvalidateRobotMark(n);
  }
  void InvalidateTrustPicture() override {
    calls.Addf("InvalidateTrustPicture");
    Base::InvalidateTrustPicture();
  }
  void InvalidateHandArea() override {
    calls.Addf("InvalidateHandArea");
    Base::InvalidateHandArea();
  }
  void InvalidateDoubleScore(int n) override {
    calls.Addf("InvalidateDoubleScore %d", n);
    Base::InvalidateDoubleScore(n);
  }
  void InvalidateCardCounter() override {
    calls.Addf("InvalidateCardCounter");
    Base::InvalidateCardCounter();
  }
  // Recorded only, like ClosePopup; Base is not called.
  void UpdateAvatarStatus(int n) override { calls.Addf("UpdateAvatarStatus %d", n); }
};

// Runs the view's logic with no window behind it: window operations become log lines or plain
// fields, and timers and card transfers wait until the test asks for them through FireTimer and
// DeliverPosted.
class CRecordingTableView : public CRecordedViewCalls<CTableViewLogic> {
 public:
  explicit CRecordingTableView(CZendralDoc* pDoc) : CRecordedViewCalls(pDoc) {}

  // StartTimer adds or replaces an entry and StopTimer erases it. Time passing does nothing here.
  std::map<UINT, UINT> timers;  // running timers and their periods
  std::string lastGameMessage;
  // Grows in step with invalidatedErase, entry i of one belonging to entry i of the other, so a
  // test that clears one must clear both.
  std::vector<ZQRect> invalidated;     // every rectangle invalidated, in order
  std::vector<BOOL> invalidatedErase;  // and whether it was erased
  // Stands in for the system's mouse capture: set by CaptureMouse, cleared by ReleaseMouse and
  // returned by HasMouseCapture.
  bool bCapture = false;
  // The document's tests place effects by fixed stand-in points; the table host
  // asks the real layout.
  bool bLayoutQueries = false;
  int nClientWidth = 1000;

  bool IsTimerRunning(UINT nId) const { return timers.count(nId) != 0; }
  // Runs a timer's tick as the window would, then the card transfers it posted.
  void FireTimer(UINT nId) {
    // Neither checks that the timer is running nor removes it: a periodic timer stays in the map
    // until the logic stops it, and a test that cares asks IsTimerRunning first.
    OnTimer(nId);
    DeliverPosted();
  }
  void DeliverPosted() {
    // Looks at the queue again after each delivery, so transfers posted by a handler are delivered
    // in the same call.
    while (!m_posted.empty()) {
      // Copied and taken off the queue before the handler runs, so the handler can post more, or
      // even deliver, without this transfer being handled twice.
      Transfer t = m_posted.front();
      m_posted.pop_front();
      OnCardTransfer(t.card, t.nTo, t.nFrom);
    }
  }

  void UpdateView() override { calls.Addf("UpdateView"); }
  void SetClock(int n) override {
    // Kept although no clock is drawn, so logic that reads the seconds sees the value last set.
    m_nClockSeconds = n;
    calls.Addf("SetClock %d", n);
  }
  void ShowClockFrame(BOOL b) override { calls.Addf("ShowClockFrame %d", b); }
  void StartClock(int n) override { calls.Addf("StartClock %d", n); }
  void StopClock() override { calls.Addf("StopClock"); }
  BOOL MoveClockTo(int x, int y) override {
    calls.Addf("MoveClockTo %d %d", x, y);
    return TRUE;
  }
  void StartTimer(UINT nId, UINT nMs) override {
    // Starting an id that already runs replaces its period and leaves one entry, as SetTimer does
    // for a window's timer.
    timers[nId] = nMs;
    calls.Addf("StartTimer %u %u", nId, nMs);
  }
  void StopTimer(UINT nId) override {
    // Logged only if the timer was running, so Count gives the stops that had an effect and a
    // needless stop leaves no line.
    if (timers.erase(nId)) calls.Addf("StopTimer %u", nId);
  }
  void SendGameMessage(const char* psz) override {
    // Holds the whole text, with null as an empty string, while the log line may be cut by the
    // buffer in Addf.
    lastGameMessage = psz ? psz : "";
    calls.Addf("GameMessage %s", lastGameMessage.c_str());
  }
  // Does nothing and leaves no line, so expected logs need not allow for focus changes.
  void TakeFocus() override {}
  int GetClientWidth() override {
    return bLayoutQueries ? CTableViewLogic::GetClientWidth() : nClientWidth;
  }
  POINT GetTableCardsOrigin(int n) override {
    // A different point for each n, so a logged position tells which one was asked for: n = 0
    // gives (100, 10) and n = 3 gives (400, 40).
    return bLayoutQueries ? CTableViewLogic::GetTableCardsOrigin(n)
                          : POINT{100 * (n + 1), 10 * (n + 1)};
  }
  POINT GetSeatAnchor(int n) override {
    // Far from the points of GetTableCardsOrigin, so the two cannot be mixed up in a log: n = 2
    // gives (1002, 2002).
    return bLayoutQueries ? CTableViewLogic::GetSeatAnchor(n) : POINT{1000 + n, 2000 + n};
  }

 protected:
  // Rectangles go into their own lists and not into calls, so repainting does not disturb tests
  // that compare log lines.
  void InvalidateRect(const ZQRect& rc, BOOL bErase) override {
    invalidated.push_back(rc);
    invalidatedErase.push_back(bErase);
  }
  void CaptureMouse() override {
    bCapture = true;
    calls.Addf("Capture");
  }
  void ReleaseMouse() override {
    bCapture = false;
    calls.Addf("ReleaseCapture");
  }
  BOOL HasMouseCapture() override { return bCapture; }
  void OpenWindow(TableWindow w) override { calls.Addf("OpenWindow %s", TableWindowName(w)); }
  // Answered from the layout's rectangle in place of an avatar window; nSide is used as an index
  // unchecked.
  BOOL AvatarContains(int nSide, ZQPt pt) override { return Layout().rcAvatar[nSide].Contains(pt); }
  void PostAvatarMessage(int nSide, UINT nMsg, WPARAM w) override {
    calls.Addf("AvatarMenu %d %u %d", nSide, nMsg, int(w));
  }
  void OpenAddress(const char* psz) override { calls.Addf("OpenAddress %s", psz); }
  void ShowBubbleTip(const char* psz, ZQPt pt, int x2, int y2) override {
    calls.Addf("BubbleTip %s %d %d %d %d", psz, pt.x, pt.y, x2, y2);
  }
  BOOL ShowChildWindow(UINT nId, BOOL bShow, ZQRect* pRect) override {
    // The request is logged, then a fixed 10 by 10 rectangle at the origin is reported whether the
    // window was to be shown or hidden; pRect must point to a rectangle.
    calls.Addf("ShowChild %u %d", nId, bShow);
    *pRect = ZQRect::At(0, 0, 10, 10);
    return TRUE;
  }
  void PlaceAvatars() override { calls.Addf("PlaceAvatars"); }
  void AddNoticeText(const char* psz) override { calls.Addf("NoticeText %s", psz); }
  void ShowNoticeControl() override { calls.Addf("ShowNoticeControl"); }
  void AddFloatText(const char* psz) override { calls.Addf("FloatText %s", psz); }
  BOOL MoveTurnMarker(int nSlot) override {
    calls.Addf("TurnMarker %d", nSlot);
    return TRUE;
  }
  void PostCardTransfer(const CardRecord& card, int nTo, int nFrom) override {
    calls.Addf("CardTransfer %s %d %d", FormatCard(card).c_str(), nTo, nFrom);
    // Queued, not carried out, so the caller finishes before OnCardTransfer runs, as with a posted
    // window message.
    m_posted.push_back({card, nTo, nFrom});
  }

 private:
  // Holds the card by value, so an entry stays valid after the caller's record is gone.
  struct Transfer {
    CardRecord card;
    int nTo, nFrom;
  };
  std::deque<Transfer> m_posted;
};

// Answers the document's questions from the public flags, which a test sets before the step it
// checks, and logs what the document asks the frame to do.
class CRecordingFrame : public CZQGameFrame {
 public:
  CCallLog calls;
  BOOL bVisible = TRUE;
  BOOL bActive = TRUE;
  BOOL bScoreSheet = TRUE;
  BOOL bBackpack = FALSE;

  BOOL PostFrameMessage(UINT nMsg, WPARAM w, LPARAM l) override {
    // The effect's details are read from m_effectTable at this moment, so they must be filled in
    // before the message is posted; later changes do not reach the log.
    if (nMsg == WM_ZQ_TABLE_EFFECT)
      calls.Addf("TableEffect %s %d %d %d %d", static_cast<const char*>(m_effectTable.strName),
                 m_effectTable.x, m_effectTable.y, m_effectTable.cx, m_effectTable.cy);
    else if (nMsg == WM_ZQ_RESULT_STRIP)
      calls.Addf("ResultStrip %d %d", int(w), int(l));
    else if (nMsg == WM_ZQ_SEAT_ORNAMENT)
      calls.Addf("SeatOrnament %d", int(l));
    else if (nMsg == WM_ZQ_DEFERRED_CLOSE)
      calls.Addf("DeferredClose");
    else if (nMsg == WM_CLOSE)
      calls.Addf("Close");
    else
      calls.Addf("Post 0x%X %d %d", nMsg, int(w), int(l));
    // Reports success although nothing is queued: a test that needs the message's effect has to
    // bring it about itself.
    return TRUE;
  }
  BOOL IsFrameVisible() override { return bVisible; }
  BOOL IsFrameActive() override { return bActive; }
  void FlashFrame(BOOL b) override { calls.Addf("Flash %d", b); }
  void ShowAtStart(int n) override { calls.Addf("ShowAtStart %d", n); }
  void ShowForPlay(int n) override { calls.Addf("ShowForPlay %d", n); }
  void NotifyDocWindow(const ZQMsgHeader* p) override {
    calls.Addf("NotifyDocWindow %u", unsigned(p->dwLength));
  }
  BOOL HasScoreSheet() override { return bScoreSheet; }
  // Fixed, unlike HasScoreSheet, which follows bScoreSheet.
  BOOL IsScoreSheetVisible() override { return FALSE; }
  void AddRoundResult(int nCounter, const int s[4], const int p[4], const int d[4]) override {
    // The counter comes first, then the four values of s, of p and of d, making thirteen numbers
    // in the line.
    calls.Addf("AddRoundResult %d %d %d %d %d %d %d %d %d %d %d %d %d", nCounter, s[0], s[1], s[2],
               s[3], p[0], p[1], p[2], p[3], d[0], d[1], d[2], d[3]);
  }
  void InvalidateScoreSheet() override { calls.Addf("InvalidateScoreSheet"); }
  BOOL HasBackpack() override { return bBackpack; }
  void RunBackpackScript(const char* psz) override { calls.Addf("BackpackScript %s", psz); }
};

class CRecordingChat : public CZQChatPane {
 public:
  CCallLog calls;
  void RefreshScore() override { calls.Addf("RefreshScore"); }
  void RefreshStartScores() override { calls.Addf("RefreshStartScores"); }
  void TakeFocus() override { calls.Addf("TakeFocus"); }
  void AddChatText(const char* psz, COLORREF cr, int nSize) override {
    // A COLORREF keeps red in its lowest byte, so RGB(255, 0, 0) is logged as 0x0000FF and not as
    // 0xFF0000.
    calls.Addf("ChatText %s 0x%06X %d", psz, unsigned(cr), nSize);
  }
};

// Logs each request and plays nothing, so tests need neither sound files nor a sound device.
class CRecordingSounds : public CZQGameSounds {
 public:
  CCallLog calls;
  void PlayResource(UINT n) override { calls.Addf("Resource %u", n); }
  void PlayFile(const char* psz) override { calls.Addf("File %s", psz); }
  void PlayCachedWave(UINT n) override { calls.Addf("Wave %u", n); }
  void PlayMusic(const char* psz, int n) override { calls.Addf("Music %s %d", psz, n); }
  void StopMusic(const char* psz) override { calls.Addf("StopMusic %s", psz); }
  void CloseAllMusic() override { calls.Addf("CloseAllMusic"); }
  void SetEnabled(BOOL b) override { calls.Addf("Enabled %d", b); }
};

// Records every whole message the document sends instead of writing it.
class CRecordingSocket : public CGameSocket {
 public:
  // Each entry is a copy of one message's bytes, oldest first.
  std::vector<std::vector<BYTE>> sent;
  std::function<void(const ZQMsgHeader*)> echo;

  BOOL SendMsg(const ZQMsgHeader* pMsg, ZQMsgHeader** ppReply = nullptr, DWORD = 0) override {
    const BYTE* p = reinterpret_cast<const BYTE*>(pMsg);
    // Copies as many bytes as ZQMessageSize reports, so the message's header must be filled in
    // before sending and the caller may reuse its buffer afterwards.
    sent.emplace_back(p, p + ZQMessageSize(pMsg));
    if (echo) echo(pMsg);
    // The send succeeds but yields no reply, so a caller that asked for one gets null.
    if (ppReply) *ppReply = nullptr;
    return TRUE;
  }
  // The bytes of the last message sent with that id, upper-case hex with spaces.
  std::string LastHex(DWORD dwId) const {
    // Searches from the newest message back, so a later message hides an earlier one with the same
    // id.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
      DWORD id;
      // The id is the first four bytes of a message. It is copied out because a byte vector's data
      // should not be read through a DWORD pointer.
      std::memcpy(&id, it->data(), 4);
      if (id == dwId) return Hex(*it);
    }
    // Empty text means that no message with this id was sent.
    return std::string();
  }
  int CountSent(DWORD dwId) const {
    int n = 0;
    for (const auto& m : sent) {
      DWORD id;
      std::memcpy(&id, m.data(), 4);
      // The comparison adds 1 for a match and 0 otherwise.
      n += id == dwId;
    }
    return n;
  }
  static std::string Hex(const std::vector<BYTE>& b) {
    std::string s;
    // Room for a space, two digits and the final null, the longest piece written below.
    char buf[4];
    for (size_t i = 0; i < b.size(); ++i) {
      // The space goes before every byte but the first, so the bytes 0x0A and 0xFF give "0A FF".
      std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
      s += buf;
    }
    return s;
  }
};
