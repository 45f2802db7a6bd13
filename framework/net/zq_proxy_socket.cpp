/*
 * Decides for each connection between the base class's own connect and a SOCKS5 interconnect
 * proxy, and falls back from one to the other. Connect tests the settings LoadSettings read and
 * ends in ConnectDirect or ConnectViaTelnProxy. The look-ups leave the proxy's address in
 * m_szTelnProxyIP, so one of them has to succeed before ConnectViaTelnProxy runs. Close saves the
 * cancel state, which lets a later step tell an attempt the user stopped from one that failed.
 */
#include "framework/net/zq_proxy_socket.h"

#include "framework/net/zq_net_util.h"
#include "framework/net/zq_socks.h"
#include "framework/net/zq_teln_proxy_text.h"
#include "framework/services/zq_config.h"

#include <windows.h>

#include <cstdarg>
#include <cstring>
#include <ctime>

namespace {
constexpr char kLangIni[] = "langrsc.ini";
constexpr char kTelnDat[] = "TelnProxy.dat";
constexpr char kTelnLog[] = "TelnProxy.log";
constexpr char kSection[] = "TelnProxy";
constexpr int kMaxProxyLines = 499;
// Every step of the interconnect proxy waits at most this long.
constexpr int kProxyStepSeconds = 10;

// Copies at most nField - 1 bytes into a zeroed field, so the text is terminated even when cut;
// null leaves it empty. nField must be at least 1.
void CopyText(char* pField, size_t nField, const char* psz) {
  std::memset(pField, 0, nField);
  if (psz) std::strncpy(pField, psz, nField - 1);
}
}  // namespace

CZQProxySocket::CZQProxySocket() {
  LoadSettings();
  EnableHttpTunnel(TRUE);
}

// The password goes through SecureZeroMemory because a plain memset just before destruction could
// be dropped as a dead store.
CZQProxySocket::~CZQProxySocket() {
  CloseLog();
  ::SecureZeroMemory(m_szTelnPwd, sizeof m_szTelnPwd);
}

std::string CZQProxySocket::ShareFile(const char* pszName) const {
  // Without a shared folder there is nothing to read: a bare name would be
  // looked for (and written) in the system's folder.
  return m_strShareFolder.empty() ? std::string() : m_strShareFolder + pszName;
}

// The folder is found first because the ini and dat paths are built from it. With no folder the
// defaults stand: port 80, empty user and password, scrambled names and no log.
void CZQProxySocket::LoadSettings() {
  CloseLog();
  m_strShareFolder = ZQGetShareFolder();
  if (!m_strShareFolder.empty() && m_strShareFolder.back() != '\\') m_strShareFolder += '\\';
  const std::string ini = ShareFile(kLangIni), dat = ShareFile(kTelnDat);

  m_nTelnPort = ini.empty() ? 80 : int(::GetPrivateProfileIntA(kSection, "Port", 80, ini.c_str()));
  m_dwUse80PortSvr = 0;
  m_bOtherProxy = FALSE;
  HKEY h = nullptr;
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, ZQ_SHARE_KEY, 0, KEY_READ, &h) == ERROR_SUCCESS) {
    if (!ZQRegReadDword(h, "Use80PortSvr", &m_dwUse80PortSvr)) m_dwUse80PortSvr = 0;
    ::RegCloseKey(h);
  }
  if (::RegOpenKeyExA(HKEY_CURRENT_USER, ProxyKeyPath(), 0, KEY_READ, &h) == ERROR_SUCCESS) {
    DWORD enable = 0;
    m_bOtherProxy = ZQRegReadDword(h, "ProxyEnable", &enable) && enable != 0;
    ::RegCloseKey(h);
  }
  ::SecureZeroMemory(m_szTelnUser, sizeof m_szTelnUser);
  ::SecureZeroMemory(m_szTelnPwd, sizeof m_szTelnPwd);
  if (!ini.empty()) {
    ::GetPrivateProfileStringA(kSection, "TelnUser", "", m_szTelnUser, sizeof m_szTelnUser,
                               ini.c_str());
    ::GetPrivateProfileStringA(kSection, "TelnPwd", "", m_szTelnPwd, sizeof m_szTelnPwd,
                               ini.c_str());
  }

  int log = -1, scramble = -1;
  if (!dat.empty()) {
    log = int(::GetPrivateProfileIntA("Debug", "log", -1, dat.c_str()));
    scramble = int(::GetPrivateProfileIntA("Debug", "Encrypt", -1, dat.c_str()));
  }
  // Only an explicit 0 turns scrambling off, since a missing entry reads as -1. The log works the
  // other way round: it needs a value above 0, so a missing entry leaves it closed.
  m_bScrambleNames = scramble != 0;
  if (log > 0) {
    m_pLogFile = std::fopen(ShareFile(kTelnLog).c_str(), "a");
    if (m_pLogFile) {
      // The file is opened for appending, so a row of 85 dashes marks where each new opening
      // begins.
      std::fputs((std::string(85, '-') + "\n").c_str(), m_pLogFile);
      std::fflush(m_pLogFile);
    }
  }
}

void CZQProxySocket::CloseLog() {
  if (m_pLogFile) std::fclose(m_pLogFile);
  m_pLogFile = nullptr;
}

// Messages are cut at 1023 characters. The flush after each line hands it to the system at once,
// so it is not lost in the buffer if the process ends abruptly.
void CZQProxySocket::WriteLog(const char* pszFormat, ...) {
  if (!m_pLogFile) return;
  char message[1024];
  va_list args;
  va_start(args, pszFormat);
  std::vsnprintf(message, sizeof message, pszFormat, args);
  va_end(args);
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_s(&local, &now);
  std::fputs(ZQTelnLogLine(local, ::GetCurrentProcessId(), message).c_str(), m_pLogFile);
  std::fflush(m_pLogFile);
}

// Keeps up to 39 characters of the host. ConnectDirect logs this copy but connects with the full
// pszHost.
void CZQProxySocket::RememberServer(const char* pszHost, int nPort) {
  CopyText(m_szGameServer, sizeof m_szGameServer, pszHost);
  m_nGameServerPort = nPort;
}

void CZQProxySocket::Close() {
  // Taken before the base's reset forgets it.
  m_bCancelledAtClose = IsCancelled();
  CZQGameSocket::Close();
}

void CZQProxySocket::OnClose(int nErrorCode) {
  CZQGameSocket::OnClose(nErrorCode);
  WriteLog("[连接]收到OnClose消息网络断开");
}

// ---- the decision chain

BOOL CZQProxySocket::Connect(const char* pszHost, int nPort, BOOL bPrompt) {
  // The host goes to %s and to strnlen further down, neither of which takes a null pointer.
  if (!pszHost) pszHost = "";
  WriteLog("[连接]客户端创建连接，%s:%d", pszHost, nPort);
  if (m_bOtherProxy) {
    WriteLog("[连接]当前使用了其它代理服务器，互联代理不启用。");
    return ConnectDirect(pszHost, nPort, bPrompt);
  }
  WriteLog("[连接]当前没有使用其它代理服务器");
  // Port-80 mode is tested before IsTelnNetOn, so the "UseTelnNet" switch has no effect on it.
  if (m_dwUse80PortSvr) {
    WriteLog("[连接]当前使用了突破防火墙功能，Port=%d", nPort);
    if (!Find80PortProxy()) {
      WriteLog("[连接]当前使用了破突防火墙功能，但配置中没有找到对应的互联代理IP地址");
      return ConnectDirect(pszHost, nPort, bPrompt);
    }
    WriteLog("[连接]找到互联代理的IP地址：%s", m_szTelnProxyIP);
    if (nPort == 80) {
      WriteLog("[连接]当前使用了破突防火墙功能，但GameList中配置还是使用了80端口");
      return ConnectViaTelnProxy(pszHost, nPort, bPrompt, FALSE);
    }
    WriteLog("[连接]当前使用了破突防火墙功能，GameList已配置成使用P80服务, Port:%d", nPort);
    return ConnectViaTelnProxy(pszHost, nPort, bPrompt, TRUE);
  }
  WriteLog("[连接]当前没有使用突破防火墙功能");
  if (!IsTelnNetOn()) {
    WriteLog("[连接]当前手动禁用了互联代理功能");
    return ConnectDirect(pszHost, nPort, bPrompt);
  }
  WriteLog("[连接]当前没有手动禁用互联代理功能");
  // Success here also fills m_szTelnProxyIP, which both proxy attempts below connect to.
  if (!FindProxyForPort(nPort)) {
    WriteLog("[连接]当前游戏没有配置支持互联代理，%s:%d", pszHost, nPort);
    return ConnectDirect(pszHost, nPort, bPrompt);
  }
  WriteLog("[连接]当前游戏配置了支持互联代理");
  if (IsServerListed(pszHost, nPort)) {
    WriteLog("[连接]此游戏服务器连接使用互联代理方式");
    return ConnectViaTelnProxy(pszHost, nPort, bPrompt, TRUE);
  }
  WriteLog("[连接]游戏配置了支持互联代理，但此台游戏服务器不支持，%s:%d", pszHost, nPort);
  // The direct attempt runs without prompting because its failure is not final while the proxy is
  // still to be tried. ConnectDirect stores that FALSE in m_bPrompt, so the caller's choice is put
  // back right after.
  const BOOL connected = ConnectDirect(pszHost, nPort, FALSE);
  m_bPrompt = bPrompt;
  if (connected) return TRUE;
  // This is the cancel state as Close found it, before the base's reset. A cancelled attempt ends
  // here instead of going on to the proxy.
  if (m_bCancelledAtClose) {
    WriteLog("[连接]手动取消了与游戏服务器直连操作，%s:%d", pszHost, nPort);
    return FALSE;
  }
  WriteLog("[连接]直连游戏服务器失败，使用互联代理再次尝试连接，%s:%d", pszHost, nPort);
  *GetCancelFlag() = FALSE;
  return ConnectViaTelnProxy(pszHost, nPort, bPrompt, TRUE);
}

BOOL CZQProxySocket::ConnectDirect(const char* pszHost, int nPort, BOOL bPrompt) {
  RememberServer(pszHost, nPort);
  m_bPrompt = bPrompt;
  WriteLog("[连接]当前使用直连方式连接 GSIP:%s:%d", m_szGameServer, nPort);
  const BOOL connected = CZQGameSocket::Connect(pszHost, nPort, bPrompt);
  if (connected)
    WriteLog("[连接]直连方式连接成功 GSIP:%s:%d", m_szGameServer, nPort);
  else
    WriteLog("[连接]直连方式连接失败 GSIP:%s:%d", m_szGameServer, nPort);
  return connected;
}

// TRUE can also mean a direct connection, because a proxy failure the user did not cause ends in
// ConnectDirect. Each way out restores the old timeout and the caller's prompt setting, the
// fallback doing the latter through ConnectDirect.
BOOL CZQProxySocket::ConnectViaTelnProxy(const char* pszHost, int nPort, BOOL bPrompt,
                                         BOOL bHeader) {
  RememberServer(pszHost, nPort);
  WriteLog("[连接]准备与互联代理进行连接 %s:%d", m_szTelnProxyIP, m_nTelnPort);
  SetPortMapping(-1, 0);
  m_bPrompt = FALSE;
  const int oldTimeout = SetTimeout(kProxyStepSeconds);
  const char* proxy = m_szTelnProxyIP;
  if (CZQGameSocket::Connect(proxy, m_nTelnPort, FALSE)) {
    WriteLog("[连接]互联代理服务器连接成功 %s:%d", proxy, m_nTelnPort);
    const int relayPort = GetP80Port(nPort);
    // With nPort 5000 and a relay port of 80, the SOCKS request names port 80 and the header sent
    // later carries 5000. A relay port of 0 or less keeps 5000 as the target and sends no header.
    const int target = relayPort > 0 ? relayPort : nPort;
    CZQSocksHandshake handshake;
    handshake.StartSocks5(pszHost, WORD(target), m_szTelnUser, m_szTelnPwd);
    if (RunSocks(handshake)) {
      WriteLog("[连接]Socket5代理协议发送成功 %s:%d", pszHost, target);
      m_bPrompt = bPrompt;
      SetTimeout(oldTimeout);
      // The header follows the finished handshake, since only then do bytes pass through the proxy
      // to the target. It carries the game port because the connection itself was made to the
      // relay port.
      if (bHeader && relayPort > 0) {
        BYTE header[ZQRELAY_HEADER_SIZE];
        ZQBuildRelayHeader(DWORD(nPort), 0, header);
        SendMsg(reinterpret_cast<const ZQMsgHeader*>(header));
        WriteLog("[连接]发送了P80服务使用的消息头%d", nPort);
      }
      WriteLog("[连接]当前使用互联代理连接 GSIP:%s:%d TPIP:%s:%d", pszHost, nPort, proxy,
               m_nTelnPort);
      return TRUE;
    }
    // Has to be asked before Close, whose base part resets the cancel state.
    if (IsCancelled()) {
      Close();
      WriteLog("[连接]手动取消了向互联代理服务发送Socket5消息操作，%s:%d", proxy, m_nTelnPort);
      m_bPrompt = bPrompt;
      SetTimeout(oldTimeout);
      return FALSE;
    }
    Close();
    WriteLog("[连接]Socket5代理协议发送失败切回直连方式 %s:%d", pszHost, target);
  } else if (m_bCancelledAtClose) {
    WriteLog("[连接]手动取消了与互联代理服务器连接操作，%s:%d", proxy, m_nTelnPort);
    m_bPrompt = bPrompt;
    SetTimeout(oldTimeout);
    return FALSE;
  } else {
    WriteLog("[连接]连接互联代理服务器失败切回直连方式 %s:%d", proxy, m_nTelnPort);
  }
  *GetCancelFlag() = FALSE;
  SetPortMapping(0, 0);
  SetTimeout(oldTimeout);
  return ConnectDirect(pszHost, nPort, bPrompt);
}

// ---- look-ups

BOOL CZQProxySocket::Find80PortProxy() {
  // The old address is cleared first, so a failed look-up cannot leave the previous connection's
  // proxy behind. The read size of 39 counts the terminating zero, which leaves room for 38
  // characters.
  std::memset(m_szTelnProxyIP, 0, sizeof m_szTelnProxyIP);
  const std::string ini = ShareFile(kLangIni);
  if (ini.empty()) return FALSE;
  ::GetPrivateProfileStringA(kSection, "80PortIP", "", m_szTelnProxyIP, 39, ini.c_str());
  return m_szTelnProxyIP[0] != '\0';
}

BOOL CZQProxySocket::FindProxyForPort(int nPort) {
  std::memset(m_szTelnProxyIP, 0, sizeof m_szTelnProxyIP);
  const std::string ini = ShareFile(kLangIni);
  if (ini.empty()) return FALSE;
  char line[1024];
  for (int n = 1; n <= kMaxProxyLines; ++n) {
    const std::string key = std::to_string(n);
    // Keys must run "1", "2", "3" without a gap: the first missing or empty one ends the search,
    // so entry 5 is not reached when 4 is absent.
    if (::GetPrivateProfileStringA(kSection, key.c_str(), "", line, sizeof line, ini.c_str()) == 0)
      return FALSE;
    std::string address;
    if (ZQTelnLineServesPort(line, nPort, &address)) {
      CopyText(m_szTelnProxyIP, sizeof m_szTelnProxyIP, address.c_str());
      return TRUE;
    }
  }
  return FALSE;
}

BOOL CZQProxySocket::IsTelnNetOn() {
  const std::string dat = ShareFile(kTelnDat);
  if (dat.empty()) return TRUE;
  const std::string section = ZQTelnScrambleName("Setting", m_bScrambleNames != FALSE);
  const std::string key = ZQTelnScrambleName("UseTelnNet", m_bScrambleNames != FALSE);
  const int value = int(::GetPrivateProfileIntA(section.c_str(), key.c_str(), -1, dat.c_str()));
  // A missing entry reads as -1 and counts as on, as does a missing folder. Of the stored values,
  // 0 means off and a positive one means on.
  if (value < 0) {
    ::WritePrivateProfileStringA(section.c_str(), key.c_str(), "1", dat.c_str());
    return TRUE;
  }
  return value > 0;
}

// The port names the section and the host, cut to 39 characters, names the key, both scrambled
// when scrambling is on. Any non-empty value counts as listed, so a value cut to fit the small
// buffer does no harm.
BOOL CZQProxySocket::IsServerListed(const char* pszHost, int nPort) {
  const std::string dat = ShareFile(kTelnDat);
  if (dat.empty()) return FALSE;
  const std::string host(pszHost, ::strnlen(pszHost, 39));
  const std::string section =
      ZQTelnScrambleName(std::to_string(unsigned(nPort)).c_str(), m_bScrambleNames != FALSE);
  const std::string key = ZQTelnScrambleName(host.c_str(), m_bScrambleNames != FALSE);
  char value[10] = {};
  ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", value, sizeof value, dat.c_str());
  return value[0] != '\0';
}
