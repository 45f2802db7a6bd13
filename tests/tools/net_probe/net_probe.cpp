// net_probe: the game's connection socket (the interconnect proxy chain on top
// of the framework socket) driven by lines on standard input, for the
// scripted-peer tests. Prompts are off; proxy settings, the shared folder and
// its files come from the registry as the program reads them. Each command is
// answered by one line:
//   connect HOST PORT        -> connected | error CODE
//   login HOST PORT USER SEAT -> "player SEAT USER SHOWN VALUE" four times and
//                               "attr LENGTH TEXT", then entered | error CODE
//   send ID HEX              -> sent | error CODE
//   request ID HEX SECONDS   -> reply ID RESULT HEX | error CODE
//   hold | release           -> ok
//   prompts on|off           -> ok
//   close                    -> closed
// Besides: "msg ID RESULT HEX" for every message delivered to the game (after
// the framework's own handling), "closed CODE" from the close hook and
// "box TEXTID STYLE SECONDS TEXTHEX" for a message box.
#include "afx/module.h"
#include "afx/socket.h"
#include "framework/net/zq_proxy_socket.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_launch_args.h"
#include "framework/services/zq_launch_params.h"
#include "framework/services/zq_msgbox.h"
#include "tests/tools/console_io.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string Hex(const BYTE* p, size_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += kDigits[p[i] >> 4];
    s += kDigits[p[i] & 15];
  }
  return s.empty() ? "-" : s;
}

std::vector<BYTE> FromHex(const std::string& s) {
  std::vector<BYTE> out;
  if (s == "-") return out;
  for (size_t i = 0; i + 1 < s.size(); i += 2)
    out.push_back(BYTE(std::stoul(s.substr(i, 2), nullptr, 16)));
  return out;
}

std::string Describe(const ZQMsgHeader* p) {
  char head[64];
  DWORD id = p->dwMsgID;
  if (id & ZQMSG_HAS_RESULT)
    std::snprintf(head, sizeof head, "%X %u ", unsigned(id), unsigned(ZQMsgResult(p)));
  else
    std::snprintf(head, sizeof head, "%X - ", unsigned(id));
  return head + Hex(ZQMsgBody(p), p->dwLength);
}

class ProbeBoxes : public IZQMessageBoxHost {
 public:
  int Show(const char* pszText, UINT nTextId, UINT nStyle, int nSeconds,
           char** ppszAnswer) override {
    if (ppszAnswer) *ppszAnswer = nullptr;
    const std::string text = pszText ? pszText : "";
    Say("box " + std::to_string(nTextId) + " " + std::to_string(nStyle) + " " +
        std::to_string(nSeconds) + " " +
        Hex(reinterpret_cast<const BYTE*>(text.data()), text.size()));
    return ZQDefaultResult(nStyle);
  }
};

class ProbeSocket : public CZQProxySocket {
 public:
  BOOL OnMessage(const ZQMsgHeader* pMsg) override {
    if (CZQProxySocket::OnMessage(pMsg)) return TRUE;
    Say("msg " + Describe(pMsg));
    return FALSE;
  }
  void OnClose(int nErrorCode) override {
    m_nClosedWith = nErrorCode;
    m_bClosedNow = TRUE;
    Say("closed " + std::to_string(nErrorCode));
    CZQGameSocket::OnClose(nErrorCode);
  }
  int m_nClosedWith = 0;
  BOOL m_bClosedNow = FALSE;
};

std::vector<BYTE> Build(DWORD id, const std::vector<BYTE>& body) {
  std::vector<BYTE> m(ZQHeaderSize(id) + body.size());
  ZQReplyHeader h = {id, DWORD(body.size()), 0};
  std::memcpy(m.data(), &h, ZQHeaderSize(id));
  if (!body.empty()) std::memcpy(m.data() + ZQHeaderSize(id), body.data(), body.size());
  return m;
}

void Run(ProbeSocket& sock, const std::string& line) {
  std::vector<std::string> w;
  size_t pos = 0;
  while (pos < line.size()) {
    size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    if (end > pos) w.push_back(line.substr(pos, end - pos));
    pos = end + 1;
  }
  if (w.empty()) return;
  sock.m_bClosedNow = FALSE;
  const std::string& cmd = w[0];
  if (cmd == "connect" && w.size() == 3) {
    if (sock.Connect(w[1].c_str(), std::atoi(w[2].c_str()), FALSE))
      Say("connected");
    else
      Say("error " + std::to_string(sock.m_bClosedNow ? sock.m_nClosedWith : sock.m_nLastError));
  } else if (cmd == "send" && w.size() == 3) {
    auto m = Build(DWORD(std::stoul(w[1], nullptr, 16)), FromHex(w[2]));
    if (sock.SendMsg(reinterpret_cast<const ZQMsgHeader*>(m.data())))
      Say("sent");
    else
      Say("error " + std::to_string(sock.m_bClosedNow ? sock.m_nClosedWith : sock.m_nLastError));
  } else if (cmd == "request" && w.size() == 4) {
    auto m = Build(DWORD(std::stoul(w[1], nullptr, 16)), FromHex(w[2]));
    sock.SetTimeout(std::atoi(w[3].c_str()));
    ZQMsgHeader* reply = nullptr;
    if (sock.SendMsg(reinterpret_cast<const ZQMsgHeader*>(m.data()), &reply)) {
      Say("reply " + Describe(reply));
    } else {
      int code = ::WSAGetLastError() == ZQERR_REPLY_WAIT ? ZQERR_REPLY_WAIT
                 : sock.m_bClosedNow                     ? sock.m_nClosedWith
                                                         : sock.m_nLastError;
      Say("error " + std::to_string(code));
    }
  } else if (cmd == "login" && w.size() == 5) {
    ZQLaunchArgs& args = ZQGetLaunchArgs();
    std::memset(&args, 0, sizeof args);
    std::strncpy(args.szGameServer, w[1].c_str(), sizeof args.szGameServer - 1);
    args.wGamePort = WORD(std::atoi(w[2].c_str()));
    std::strncpy(args.szUserName, w[3].c_str(), sizeof args.szUserName - 1);
    args.nSeat = std::atoi(w[4].c_str());
    std::strcpy(args.szLoginText, "probe-login-text");
    std::strcpy(args.szRoomName, "probe room");
    int players = 0, attrLen = 0;
    ZQLoginPlayer entries[ZQ_CHANNEL_PLAYERS] = {};
    CString attr;
    if (sock.EnterChannel(args, &players, entries, &attrLen, &attr)) {
      for (int i = 0; i < players; ++i)
        Say("player " + std::to_string(entries[i].dwSeat) + " " + entries[i].szUserName + " " +
            entries[i].szShownName + " " + std::to_string(entries[i].dwValue));
      Say("attr " + std::to_string(attrLen) + " " + attr.str());
      // Delivery stays held until the document is ready; the probe is ready now.
      sock.EnableReceive();
      Say("entered");
    } else {
      Say("error " + std::to_string(sock.m_bClosedNow ? sock.m_nClosedWith : sock.m_nLastError));
    }
  } else if (cmd == "prompts" && w.size() == 2) {
    sock.m_bPrompt = w[1] == "on";
    Say("ok");
  } else if (cmd == "hold") {
    sock.DisableReceive();
    Say("ok");
  } else if (cmd == "release") {
    sock.EnableReceive();
    Say("ok");
  } else if (cmd == "close") {
    sock.Close();
    Say("closed");
  } else {
    Say("error bad-command");
  }
}
}  // namespace

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
  if (!ZQSocketInit()) return 2;
  // The texts of the boxes come from the resource library beside the tool.
  if (HMODULE hRes = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll", nullptr))
    AfxSetResourceHandle(hRes);
  ProbeBoxes boxes;
  ZQSetMessageBoxHost(&boxes);
  ProbeSocket sock;
  sock.m_bPrompt = FALSE;

  StdinLines input;
  for (;;) {
    std::string line;
    const StdinLines::Got got = input.Next(line);
    if (got == StdinLines::kLine) {
      Run(sock, line);
      continue;
    }
    if (got == StdinLines::kEnd) break;
    input.Wait(INFINITE, [] {
      while (AfxPumpOneMessage()) {
      }
    });
  }
  sock.Close();
  ZQSetMessageBoxHost(nullptr);
  return 0;
}
