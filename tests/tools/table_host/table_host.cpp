// table_host: the game document at a table without windows, for the scripted
// game server. Given a launch record's values on its command line it connects
// through the real connection code (and the proxy settings of the registry),
// enters the channel, starts the document with recording windows and prints
//   view NAME ARGS...     every call of the document (and of the view's own
//                         logic) on the table view
//   frame NAME ARGS...    every request to the main frame
//   sound NAME ARGS...    every sound asked for
//   sent ID HEX           every message the client sends (ID in hex, the bytes
//                         upper-case hex separated by blanks)
//   box TEXTID TEXT       a message box (answered at once with its default)
// The view's timers and the countdown clock run in real time. Commands on
// standard input act for the player, each answered by "ok COMMAND" or
// "error COMMAND REASON":
//   select CARD...  play [pairs|triples]  pass  hint  tribute CARD  return CARD
//   trust on|off  continue  arrange CARD...  arrange restore [CARD...]
//   watch on|off  state  counts  quit
// and the mouse at the view, through its layout, hit test and dispatcher:
//   size W H        the view's client size (1000 x 700 at start)
//   down X Y  up X Y  move X Y  dblclk X Y
//   rect NAME [N]   one line "rect L T R B": hand, tablecards SIDE, clock SIDE,
//                   label SIDE, seat SIDE, button N, counter, pass SIDE, ready SIDE
// What a click sets off prints as above ("view ...", "frame ...", "sent ...",
// "sound File ..." for the click sound). No picture is loaded here: the pass,
// ready and card-counter pictures measure as the stand-in sizes below.
// Options before the launch values: --dir=FOLDER (the program folder for
// "sound.ini", the profile and the log; default the current folder); --window
// (the real table view in a window on the display, its pictures from the
// program folder's "theme", its timers and clock the window's own; it adds
// "shot FILE" (the client area as PNG) and "pixel X Y" ("pixel R G B")).
#include "afx/module.h"
#include "afx/socket.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_launch_args.h"
#include "framework/services/zq_launch_params.h"
#include "framework/services/zq_msgbox.h"
#include "game/game_socket.h"
#include "game/rules/card_notation.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "tests/support/recording_table.h"
#include "tests/tools/console_io.h"
#include "tests/tools/table_host/window_host.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string HexSpaced(const BYTE* p, size_t n) {
  std::string s;
  char buf[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", p[i]);
    s += buf;
  }
  return s;
}

class HostBoxes : public IZQMessageBoxHost {
 public:
  int Show(const char* pszText, UINT nTextId, UINT nStyle, int, char** ppszAnswer) override {
    if (ppszAnswer) *ppszAnswer = nullptr;
    Say("box " + std::to_string(nTextId) + " " + (pszText ? pszText : ""));
    return ZQDefaultResult(nStyle);
  }
};

class HostSocket : public CGameSocket {
 public:
  BOOL SendMsg(const ZQMsgHeader* pMsg, ZQMsgHeader** ppReply = nullptr,
               DWORD dwWaitId = 0) override {
    char id[16];
    std::snprintf(id, sizeof id, "%X", unsigned(pMsg->dwMsgID));
    Say(std::string("sent ") + id + " " +
        HexSpaced(reinterpret_cast<const BYTE*>(pMsg), size_t(ZQMessageSize(pMsg))));
    return CGameSocket::SendMsg(pMsg, ppReply, dwWaitId);
  }
};

// The recording view with its timers and the countdown clock in real time.
class HostView : public CRecordingTableView {
 public:
  explicit HostView(CZendralDoc* pDoc) : CRecordingTableView(pDoc) {
    bLayoutQueries = true;
    m_images.passMark = ZQSize{66, 36};
    m_images.passBitmap = ZQSize{72, 40};
    m_images.readyMark = ZQSize{62, 34};
    m_images.counterPanel = ZQSize{470, 60};
  }

  void StartTimer(UINT nId, UINT nMs) override {
    CRecordingTableView::StartTimer(nId, nMs);
    m_due[nId] = ::GetTickCount() + nMs;
  }
  void StopTimer(UINT nId) override {
    CRecordingTableView::StopTimer(nId);
    m_due.erase(nId);
  }
  void StartClock(int nSeconds) override {
    CRecordingTableView::StartClock(nSeconds);
    m_bClockRunning = true;
    m_dwClockDue = ::GetTickCount() + DWORD(nSeconds) * 1000;
  }
  void StopClock() override {
    CRecordingTableView::StopClock();
    m_bClockRunning = false;
  }

  // Milliseconds until the next timer or the clock's zero (INFINITE: none).
  DWORD NextWait() const {
    const DWORD now = ::GetTickCount();
    DWORD wait = INFINITE;
    for (const auto& t : m_due) wait = std::min(wait, Left(t.second, now));
    if (m_bClockRunning) wait = std::min(wait, Left(m_dwClockDue, now));
    return wait;
  }
  // Runs what is due: the timers (as Windows does, until they are stopped) and
  // the clock, whose zero sends its command to the document.
  void RunDue() {
    const DWORD now = ::GetTickCount();
    std::vector<UINT> due;
    for (const auto& t : m_due)
      if (Left(t.second, now) == 0) due.push_back(t.first);
    for (UINT id : due) {
      if (!m_due.count(id)) continue;
      m_due[id] = now + timers[id];
      FireTimer(id);
    }
    if (m_bClockRunning && Left(m_dwClockDue, now) == 0) {
      m_bClockRunning = false;
      calls.Add("ClockZero");
      GetDocument()->OnCmdMsg(MAKEWPARAM(ID_ZQ_OVERTIME, 0), 0);
      DeliverPosted();
    }
  }

 private:
  static DWORD Left(DWORD due, DWORD now) { return int(due - now) > 0 ? due - now : 0; }
  std::map<UINT, DWORD> m_due;
  bool m_bClockRunning = false;
  DWORD m_dwClockDue = 0;
};

class HostFrame : public CRecordingFrame {
 public:
  bool bClosed = false;
  BOOL PostFrameMessage(UINT nMsg, WPARAM w, LPARAM l) override {
    if (nMsg == WM_CLOSE || nMsg == WM_ZQ_DEFERRED_CLOSE) bClosed = true;
    return CRecordingFrame::PostFrameMessage(nMsg, w, l);
  }
  void ShowForPlay(int n) override {
    CRecordingFrame::ShowForPlay(n);
    bVisible = TRUE;
  }
};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> w;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    if (end > pos) w.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  return w;
}

class Host {
 public:
  Host(CZendralApp& app, CZendralDoc& doc, CTableViewLogic& view, HostFrame& frame,
       std::function<void()> deliver, IHostWindow* pWindow)
      : m_app(app),
        m_doc(doc),
        m_view(view),
        m_frame(frame),
        m_deliver(deliver),
        m_pWindow(pWindow) {}

  // FALSE after "quit".
  bool Run(const std::string& line) {
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    std::string error;
    bool bWindowCommand = false;
    if (m_pWindow && m_pWindow->Command(w, &error, &bWindowCommand) && !error.empty())
      return Fail(line, error);
    if (bWindowCommand) {
    } else if (cmd == "select") {
      if (!Select(w, 1, &error)) return Fail(line, error);
    } else if (cmd == "play") {
      if (w.size() > 1)
        m_view.OnPlateChoice(w[1] == "triples");
      else
        m_view.OnTakeOut();
    } else if (cmd == "pass") {
      m_view.OnPass();
    } else if (cmd == "hint") {
      m_view.OnHint();
      Say("hint " + SelectedCards());
    } else if (cmd == "tribute" || cmd == "return") {
      if (w.size() != 2 || !Select(w, 1, &error)) return Fail(line, error.empty() ? "card" : error);
      if (!m_view.OnTributeButton()) return Fail(line, "refused");
    } else if (cmd == "trust" && w.size() == 2) {
      if (w[1] == "on")
        m_view.OnTrustButton();
      else
        m_view.CancelTrust();
    } else if (cmd == "continue") {
      if (m_doc.m_nSchedule == SCHEDULE_RESULT)
        m_view.OnContinueButton();
      else
        m_view.OnStart();
    } else if (cmd == "arrange") {
      const bool bRestore = w.size() > 1 && w[1] == "restore";
      if (!Select(w, bRestore ? 2 : 1, &error)) return Fail(line, error);
      if (bRestore)
        m_view.OnRestore();
      else
        m_view.OnArrange();
    } else if (cmd == "watch" && w.size() == 2) {
      m_doc.SetEnableWatch(w[1] == "on");
    } else if (cmd == "size" || cmd == "down" || cmd == "up" || cmd == "move" || cmd == "dblclk") {
      int x = 0, y = 0;
      if (w.size() != 3 || !Number(w[1], &x) || !Number(w[2], &y)) return Fail(line, "point");
      Mouse(cmd, x, y);
    } else if (cmd == "rect") {
      if (!Rect(w, &error)) return Fail(line, error);
    } else if (cmd == "state") {
      char buf[256];
      std::snprintf(buf, sizeof buf, "state schedule %d cur %d last %d trust %d hand ",
                    m_doc.m_nSchedule, m_doc.m_nCurSide, m_doc.m_nLastSide, m_doc.m_bTrustPlay);
      Say(buf + FormatCards(m_doc.m_aHands[kOwnSide], m_doc.GetHandCount(kOwnSide)));
    } else if (cmd == "counts") {
      // Every side's hand and played counts, for the message storm's checks.
      std::string s = "counts";
      for (int i = 0; i < 4; ++i) s += " " + std::to_string(m_doc.GetHandCount(i));
      for (int i = 0; i < 4; ++i) s += " " + std::to_string(m_doc.GetPlayedCount(i));
      Say(s);
    } else if (cmd == "quit") {
      Say("ok quit");
      return false;
    } else {
      return Fail(line, "bad-command");
    }
    m_deliver();
    Say("ok " + line);
    return true;
  }

 private:
  bool Fail(const std::string& line, const std::string& why) {
    Say("error " + line + " " + why);
    return true;
  }
  static bool Number(const std::string& s, int* pn) {
    char* end = nullptr;
    const long n = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end || n < -100000 || n > 100000) return false;
    *pn = int(n);
    return true;
  }
  void Mouse(const std::string& cmd, int x, int y) {
    const ZQPt pt{x, y};
    if (cmd == "size") {
      m_view.SetClientSize(x, y);
    } else if (cmd == "down") {
      m_bLeftDown = true;
      m_view.OnLButtonDown(pt);
    } else if (cmd == "up") {
      m_bLeftDown = false;
      m_view.OnLButtonUp(pt);
    } else if (cmd == "dblclk") {
      m_bLeftDown = true;
      m_view.OnLButtonDblClk(pt);
    } else {
      m_view.OnMouseMove(m_bLeftDown, pt);
    }
  }
  bool Rect(const std::vector<std::string>& w, std::string* pError) {
    struct Name {
      const char* psz;
      TableElement e;
      bool bIndex;
    };
    static const Name kNames[] = {
        {"hand", TableElement::kHand, false},
        {"tablecards", TableElement::kTableCards, true},
        {"clock", TableElement::kClock, true},
        {"label", TableElement::kLabel, true},
        {"seat", TableElement::kSeat, true},
        {"button", TableElement::kButton, true},
        {"counter", TableElement::kCardCounter, false},
        {"pass", TableElement::kPassMark, true},
        {"ready", TableElement::kReadyMark, true},
    };
    if (w.size() < 2) return *pError = "name", false;
    for (const Name& n : kNames) {
      if (w[1] != n.psz) continue;
      int i = 0;
      if (n.bIndex && (w.size() != 3 || !Number(w[2], &i) || i < 0 ||
                       i >= (n.e == TableElement::kButton ? int(kLayButtonCount) : kSideCount)))
        return *pError = "index", false;
      if (!n.bIndex && w.size() != 2) return *pError = "index", false;
      const ZQRect r = m_view.Layout().ElementRect(n.e, i);
      char buf[96];
      std::snprintf(buf, sizeof buf, "rect %d %d %d %d", r.left, r.top, r.right, r.bottom);
      Say(buf);
      return true;
    }
    return *pError = "name", false;
  }

  // The named cards of the own hand, selected as the player's clicks select them.
  bool Select(const std::vector<std::string>& w, size_t nFirst, std::string* pError) {
    m_view.DeselectAll();
    std::string text;
    for (size_t i = nFirst; i < w.size(); ++i) text += w[i] + " ";
    if (text.empty()) return true;
    std::vector<CardRecord> want;
    CardCopies copies;
    if (!ParseCards(text, m_doc, &copies, &want, pError)) return false;
    for (const CardRecord& c : want) {
      bool bFound = false;
      for (int i = 0; i < m_doc.GetHandCount(kOwnSide) && !bFound; ++i) {
        const CardRecord& h = m_doc.m_aHands[kOwnSide][i];
        if (h.byColor != c.byColor || h.byWhat != c.byWhat || h.bySelected) continue;
        m_view.ToggleHandCard(h.byVal);
        m_view.ToggleColumnCard(h.byVal);
        bFound = true;
      }
      if (!bFound) {
        *pError = "no " + FormatFace(c.byColor, c.byWhat);
        return false;
      }
    }
    return true;
  }
  std::string SelectedCards() {
    std::vector<CardRecord> sel;
    for (int i = 0; i < m_doc.GetHandCount(kOwnSide); ++i)
      if (m_doc.m_aHands[kOwnSide][i].bySelected) sel.push_back(m_doc.m_aHands[kOwnSide][i]);
    return FormatCards(sel.data(), int(sel.size()));
  }

  CZendralApp& m_app;
  CZendralDoc& m_doc;
  CTableViewLogic& m_view;
  HostFrame& m_frame;
  std::function<void()> m_deliver;
  IHostWindow* m_pWindow;
  bool m_bLeftDown = false;
};

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  std::string dir = ".";
  int nFirst = 1;
  bool bWindow = false;
  for (; nFirst < argc; ++nFirst) {
    if (std::strncmp(argv[nFirst], "--dir=", 6) == 0)
      dir = argv[nFirst] + 6;
    else if (std::strcmp(argv[nFirst], "--window") == 0)
      bWindow = true;
    else
      break;
  }
  char full[MAX_PATH] = {};
  ::GetFullPathNameA(dir.c_str(), MAX_PATH, full, nullptr);
  dir = full;
  while (dir.size() > 3 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();

  // The launch values as the lobby passes them, after a stand-in program name.
  std::vector<const char*> args{argv[0]};
  for (int i = nFirst; i < argc; ++i) args.push_back(argv[i]);
  if (!ParseLaunchParams(int(args.size()), args.data(), &ZQGetLaunchArgs())) {
    Say("error launch");
    return 2;
  }
  if (!ZQSocketInit()) {
    Say("error sockets");
    return 2;
  }
  // The texts of the boxes come from the resource library beside the tool.
  if (HMODULE hRes = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll", nullptr))
    AfxSetResourceHandle(hRes);
  HostBoxes boxes;
  ZQSetMessageBoxHost(&boxes);

  HostSocket socket;
  socket.m_bPrompt = FALSE;
  int nExit = 0;
  StdinLines input;
  {
    CZendralApp app((dir + "\\CZQZendrallog.txt").c_str(), &socket);
    app.m_strProfileName = (dir + "\\table_host.ini").c_str();
    if (!app.EnterChannel()) {
      Say("error channel");
      nExit = 3;
    } else {
      socket.DisableReceive();
      // The windows outlive the document, as the sound manager and the frame do.
      HostFrame frame;
      CRecordingSounds sounds;
      CZendralDoc doc(dir.c_str());
      HostView view(&doc);
      std::unique_ptr<IHostWindow> window;
      if (bWindow && !(window = MakeHostWindow(&doc, 1000, 700))) {
        Say("error window");
        ::ExitProcess(5);
      }
      CTableViewLogic& table = window ? window->View() : static_cast<CTableViewLogic&>(view);
      CCallLog& calls = window ? window->Calls() : view.calls;
      frame.bVisible = !app.m_bWatch;
      calls.echo = [](const std::string& s) { Say("view " + s); };
      frame.calls.echo = [](const std::string& s) { Say("frame " + s); };
      sounds.calls.echo = [](const std::string& s) { Say("sound " + s); };
      app.m_pDoc = &doc;
      app.m_pFrame = &frame;
      doc.m_pView = &table;
      doc.SetFrame(&frame);
      doc.SetSounds(&sounds);
      if (!doc.OnStart()) nExit = 4;
      Say("started seat " + std::to_string(doc.m_nSeat) + (app.m_bTrueWatch ? " watching" : ""));
      socket.EnableReceive();
      socket.SendClientReady();
      // The view's first showing puts the table into the ready phase.
      doc.SetSchedule(SCHEDULE_READY);
      view.DeliverPosted();

      auto deliver = [&view, &window] {
        if (!window) view.DeliverPosted();
      };
      deliver();
      Host host(app, doc, table, frame, deliver, window.get());
      bool bRunning = true;
      while (bRunning && !frame.bClosed) {
        std::string line;
        const StdinLines::Got got = input.Next(line);
        if (got == StdinLines::kLine) {
          bRunning = host.Run(line);
          continue;
        }
        if (got == StdinLines::kEnd) break;
        // The window's timers and clock run as Windows runs them.
        input.Wait(window ? 20 : view.NextWait(), [] {
          while (AfxPumpOneMessage()) {
          }
        });
        if (!window) view.RunDue();
      }
      if (frame.bClosed) Say("closed");
      socket.Close();
      calls.echo = nullptr;
      frame.calls.echo = nullptr;
      sounds.calls.echo = nullptr;
      doc.m_pView = nullptr;
      app.m_pDoc = nullptr;
      app.m_pFrame = nullptr;
    }
  }
  Say("bye");
  ZQSetMessageBoxHost(nullptr);
  // The reader may still wait on standard input, holding its lock: leave at once.
  input.Detach();
  std::fflush(stdout);
  ::ExitProcess(UINT(nExit));
}
