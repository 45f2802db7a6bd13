// client_driver: drives the running client (zendral.exe) from outside, as a
// person at the mouse would, for the whole-program tests. One command per
// line on standard input, one answer line each:
//   attach MS              "view HWND W H pid N": waits for zendral.exe's table view
//   players NAME           "players 0xADDR": finds the player records in memory
//   counts                 "counts H0..H3 P0..P3 C0..C3 S0..S3": hand and played
//                          counts, turn marks and status flags by side
//   names                  "names N0 N1 N2 N3": the shown names by side, each as
//                          the hex of its bytes ("-" for an empty one)
//   seat SLOT              "seat PX PY LX LY": the slot's panel and label points
//   alive MS               "alive 1" while the process runs and its view answers
//   hand LEVEL PHASE V...  "hand N": the own hand (server values) for the layout
//   board N                "board N": the score-board setting of the layout
//   point V                "point X Y": where a click reaches that card
//   select V...            "selected N": clicks each card
//   rect NAME              "rect L T R B": a button of the layout
//   press NAME             "pressed X Y": clicks the middle of a layout button
//   click X Y / move X Y   "clicked X Y" / "moved X Y"
//   key VK MODIFIER        "keyed VK MODIFIER": the key pressed with the
//                          modifier (alt, shift, ctrl or -) held
//   chat                   "chat TEXT": the last line of the chat pane's output
//   pixel X Y              "pixel R G B": the view's pixel as the screen shows it
//   seek R G B             "at X Y" (the first pixel of that colour) or "none"
//   shot FILE              "shot ok" / "shot failed": the view's client area as PNG
//   page                   "page visible=0|1 title=T" of the window holding a pushed
//                          page's browser (the browser library's recording
//                          control), or "page none"
//   closepage              "closed N": the page's script calls window.close() (the
//                          recording control's answer N, 1 when its event went out)
// A wrong command answers "error ...".
#include "outside/cefbrowser/cef_browser.h"
#include "tests/tools/client_driver/client_window.h"
#include "tests/tools/client_driver/hand_places.h"
#include "tests/tools/console_io.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CDriver {
 public:
  std::string Answer(const std::string& line);

 private:
  std::string Attach(std::istringstream& in);
  std::string Counts();
  std::string Names();
  std::string Hand(std::istringstream& in);
  std::string Select(std::istringstream& in);
  std::string Key(std::istringstream& in);
  std::string Pixel(int x, int y);
  std::string Seek(int r, int g, int b);
  void Relayout() {
    const SIZE sz = m_client.ClientSize();
    m_hand.Set(m_nLevel, m_nPhase, m_values, ZQSize{sz.cx, sz.cy}, m_nBoard);
  }

  CClientWindow m_client;
  CHandPlaces m_hand;
  int m_nLevel = 0, m_nPhase = 0, m_nBoard = 0;
  std::vector<int> m_values;
};

std::string Format(const char* pszFormat, ...) {
  char buf[512];
  va_list args;
  va_start(args, pszFormat);
  std::vsnprintf(buf, sizeof buf, pszFormat, args);
  va_end(args);
  return buf;
}

std::string CDriver::Answer(const std::string& line) {
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  if (cmd == "attach") return Attach(in);
  if (!m_client.View()) return "error not attached";
  if (cmd == "players") {
    std::string name;
    in >> name;
    if (!m_client.FindPlayers(name.c_str())) return "error no player records for " + name;
    return Format("players 0x%llx", static_cast<unsigned long long>(m_client.PlayersAddress()));
  }
  if (cmd == "counts") return Counts();
  if (cmd == "names") return Names();
  if (cmd == "seat") {
    int nSlot = -1;
    in >> nSlot;
    if (nSlot < 0 || nSlot >= 4) return "error seat SLOT";
    Relayout();
    const ZQPt p = m_hand.Layout().ptSeatPanel[nSlot], l = m_hand.Layout().ptSeatLabel[nSlot];
    return Format("seat %d %d %d %d", p.x, p.y, l.x, l.y);
  }
  if (cmd == "alive") {
    DWORD ms = 2000;
    in >> ms;
    return Format("alive %d", m_client.Answers(ms) ? 1 : 0);
  }
  if (cmd == "hand") return Hand(in);
  if (cmd == "board") {
    in >> m_nBoard;
    Relayout();
    return Format("board %d", m_nBoard);
  }
  if (cmd == "point") {
    int v = -1;
    ZQPt pt;
    in >> v;
    if (!m_hand.PointOf(v, &pt)) return Format("error no card %d", v);
    return Format("point %d %d", pt.x, pt.y);
  }
  if (cmd == "select") return Select(in);
  if (cmd == "rect" || cmd == "press") {
    std::string name;
    ZQRect r;
    in >> name;
    Relayout();
    if (!m_hand.Button(name, &r)) return "error no button " + name;
    if (cmd == "rect") return Format("rect %d %d %d %d", r.left, r.top, r.right, r.bottom);
    // Inside the picture, which is drawn at the rectangle's top left.
    const int x = r.left + 40, y = r.top + r.Height() / 2;
    m_client.Click(x, y);
    return Format("pressed %d %d", x, y);
  }
  int x = 0, y = 0;
  if (cmd == "click" || cmd == "move") {
    if (!(in >> x >> y)) return "error " + cmd + " X Y";
    if (cmd == "click")
      m_client.Click(x, y);
    else
      m_client.Move(x, y);
    return Format("%s %d %d", cmd == "click" ? "clicked" : "moved", x, y);
  }
  if (cmd == "key") return Key(in);
  if (cmd == "chat") {
    std::string text;
    if (!m_client.LastChatLine(&text)) return "error no chat output";
    return "chat " + text;
  }
  if (cmd == "pixel") {
    if (!(in >> x >> y)) return "error pixel X Y";
    return Pixel(x, y);
  }
  if (cmd == "seek") {
    int r = 0, g = 0, b = 0;
    if (!(in >> r >> g >> b)) return "error seek R G B";
    return Seek(r, g, b);
  }
  if (cmd == "page" || cmd == "closepage") {
    HWND hControl = m_client.PageControl();
    if (cmd == "page") {
      if (!hControl) return "page none";
      HWND hPopup = ::GetAncestor(hControl, GA_ROOT);
      char szTitle[256] = {};
      ::GetWindowTextA(hPopup, szTitle, sizeof szTitle);
      return Format("page visible=%d title=%s", ::IsWindowVisible(hPopup) ? 1 : 0, szTitle);
    }
    if (!hControl) return "error no page";
    const LRESULT r =
        ::SendMessageA(hControl, ::RegisterWindowMessageA(CEF_TEST_WINDOW_CLOSE_MESSAGE), 0, 0);
    return Format("closed %d", int(r));
  }
  if (cmd == "shot") {
    std::string path;
    std::getline(in >> std::ws, path);
    return m_client.Shot(path.c_str()) ? "shot ok" : "shot failed";
  }
  return "error unknown command " + cmd;
}

std::string CDriver::Attach(std::istringstream& in) {
  DWORD ms = 30000;
  in >> ms;
  if (!m_client.Attach(ms)) return "error no table view";
  const SIZE sz = m_client.ClientSize();
  return Format("view %p %ld %ld pid %lu", static_cast<void*>(m_client.View()), sz.cx, sz.cy,
                m_client.ProcessId());
}

std::string CDriver::Counts() {
  ClientCounts c;
  if (!m_client.ReadCounts(&c)) return "error counts unreadable";
  std::string s = "counts";
  for (int v : c.anHand) s += Format(" %d", v);
  for (int v : c.anPlayed) s += Format(" %d", v);
  for (int v : c.anCurrent) s += Format(" %d", v);
  for (unsigned v : c.adwStatus) s += Format(" %u", v);
  return s;
}

std::string CDriver::Names() {
  std::string astrNames[4];
  if (!m_client.ReadShownNames(astrNames)) return "error names unreadable";
  std::string s = "names";
  for (const std::string& name : astrNames) {
    s += ' ';
    if (name.empty()) s += '-';
    for (unsigned char c : name) s += Format("%02x", c);
  }
  return s;
}

std::string CDriver::Hand(std::istringstream& in) {
  if (!(in >> m_nLevel >> m_nPhase)) return "error hand LEVEL PHASE V...";
  m_values.clear();
  for (int v; in >> v;) m_values.push_back(v);
  Relayout();
  return Format("hand %d", int(m_values.size()));
}

std::string CDriver::Select(std::istringstream& in) {
  Relayout();
  std::vector<ZQPt> points;
  for (int v; in >> v;) {
    ZQPt pt;
    if (!m_hand.PointOf(v, &pt)) return Format("error no card %d", v);
    points.push_back(pt);
  }
  for (const ZQPt& pt : points) {
    m_client.Click(pt.x, pt.y);
    ::Sleep(40);  // one card after the other, as a hand would
  }
  return Format("selected %d", int(points.size()));
}

std::string CDriver::Key(std::istringstream& in) {
  std::string key, modifier;
  if (!(in >> key >> modifier)) return "error key VK MODIFIER";
  // A letter or digit is its own key code; anything else a number (0x70 is F1).
  WORD wVk = 0;
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
    wVk = WORD(std::toupper(static_cast<unsigned char>(key[0])));
  else
    wVk = WORD(std::strtoul(key.c_str(), nullptr, 0));
  const struct {
    const char* pszName;
    WORD wVk;
  } modifiers[] = {{"alt", VK_MENU}, {"shift", VK_SHIFT}, {"ctrl", VK_CONTROL}, {"-", 0}};
  const auto* m = std::find_if(std::begin(modifiers), std::end(modifiers),
                               [&](const auto& x) { return modifier == x.pszName; });
  if (wVk == 0 || m == std::end(modifiers)) return "error key VK MODIFIER";
  if (!m_client.Key(wVk, m->wVk)) return "error the program's window never came to the front";
  return "keyed " + key + " " + modifier;
}

std::string CDriver::Pixel(int x, int y) {
  const DWORD* pBits = nullptr;
  SIZE sz;
  HBITMAP hbm = m_client.Capture(&pBits, &sz);
  if (!hbm) return "error no capture";
  std::string s = "error outside the view";
  if (x >= 0 && y >= 0 && x < sz.cx && y < sz.cy) {
    const DWORD px = pBits[y * sz.cx + x];
    s = Format("pixel %lu %lu %lu", (px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
  }
  ::DeleteObject(hbm);
  return s;
}

std::string CDriver::Seek(int r, int g, int b) {
  const DWORD* pBits = nullptr;
  SIZE sz;
  HBITMAP hbm = m_client.Capture(&pBits, &sz);
  if (!hbm) return "error no capture";
  const DWORD want = 0xFF000000u | DWORD(r) << 16 | DWORD(g) << 8 | DWORD(b);
  std::string s = "none";
  for (LONG i = 0; i < sz.cx * sz.cy; ++i) {
    if (pBits[i] != want) continue;
    s = Format("at %ld %ld", i % sz.cx, i / sz.cx);
    break;
  }
  ::DeleteObject(hbm);
  return s;
}

}  // namespace

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  CDriver driver;
  std::string line;
  while (std::getline(std::cin, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty()) continue;
    if (line == "quit") break;
    Say(driver.Answer(line));
  }
  return 0;
}
