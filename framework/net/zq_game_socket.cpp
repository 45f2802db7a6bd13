#include "framework/net/zq_game_socket.h"

#include "afx/sync.h"
#include "framework/net/zq_inflate.h"
#include "framework/services/zq_cost_meter.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_msgbox.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace {
// "ZQZip.dll" is bound once for the life of the process; a failed binding is
// tried again at the next compressed message.
CCriticalSection g_zipLock;
HMODULE g_hZip = nullptr;
ZQUncompressFn g_fnUncompress = nullptr;
}  // namespace

CZQGameSocket::CZQGameSocket() { ResetState(); }

CZQGameSocket::~CZQGameSocket() { CZQGameSocket::Close(); }

int CZQGameSocket::SetTimeout(int nSeconds) {
  int old = m_nTimeout;
  m_nTimeout = nSeconds;
  return old;
}

void CZQGameSocket::NetLog(const char* pszFormat, ...) {
  if (!m_pLog) return;
  char line[1024];
  va_list args;
  va_start(args, pszFormat);
  std::vsnprintf(line, sizeof line, pszFormat, args);
  va_end(args);
  m_pLog->WriteLine(line);
}

void CZQGameSocket::ResetState() {
  m_hSocket = INVALID_SOCKET;
  m_nConnectState = 0;
  m_nLastError = ZQERR_NOT_CONNECTED;
  m_bUserCancelled = FALSE;
  m_aReplySlot.Reset();
  m_bReceiveAllowed = TRUE;
  m_bReceivePending = FALSE;
  m_recv.Reset();
  m_bUseRegProxy = FALSE;
  m_bLoginWait = FALSE;
  m_bSendTransform = FALSE;
  m_bRecvTransform = FALSE;
  m_pSendBlock = nullptr;
  m_pRecvBlock = nullptr;
  ++m_nGeneration;
}

// ---- receiving

void CZQGameSocket::OnReceive(int nErrorCode) {
  const CZQCostScope cost(ZQCost::kSocket);
  m_nLastError = nErrorCode;
  if (nErrorCode != 0) {
    OnClose(nErrorCode);
    return;
  }
  if (!m_bReceiveAllowed) {
    m_bReceivePending = TRUE;
    return;
  }
  if (m_hSocket == INVALID_SOCKET) return;
  DWORD waiting = 0;
  if (!IOCtl(FIONREAD, &waiting)) waiting = 0;
  if (waiting == 0) {
    // Nothing left: select the events again so the next arrival is reported.
    AsyncSelect(0);
    AsyncSelect(kAllEvents);
    return;
  }
  // The bytes counted are read up to the end of one message in this step: a
  // header and the body behind it need no second notification.
  for (bool bComplete = false; !bComplete;) {
    size_t n = m_recv.ReadSize(waiting);
    BYTE* p = m_recv.Reserve(n);
    if (!p) {
      OnClose(m_nLastError);
      return;
    }
    int got = Receive(p, int(n), 0);
    if (got == 0) {
      OnClose(::WSAGetLastError());
      return;
    }
    if (got == SOCKET_ERROR) {
      int err = ::WSAGetLastError();
      if (err != WSAEWOULDBLOCK && err != WSAEINPROGRESS) OnClose(err);
      return;
    }
    waiting -= std::min(waiting, DWORD(got));
    switch (m_recv.Commit(size_t(got))) {
      case CZQFrameReader::Status::NeedMore:
        if (waiting == 0) return;
        break;
      case CZQFrameReader::Status::Complete:
        bComplete = true;
        break;
      case CZQFrameReader::Status::TooLarge:
        // No buffer is grown for it: closed as when growing fails.
        NetLog("%s(%d) message over the size limit, connection closed", ZQ_NET_LOGPOS);
        OnClose(m_nLastError);
        return;
      case CZQFrameReader::Status::NoMemory:
        OnClose(m_nLastError);
        return;
    }
  }
  ZQMsgPtr msg = m_recv.Take();
  if (ZQIsCompressed(msg->dwMsgID)) {
    msg = UncompressMessage(msg.get());
    if (!msg) {
      OnClose(m_nLastError);
      return;
    }
  }
  Deliver(std::move(msg));
}

void CZQGameSocket::Deliver(ZQMsgPtr msg) {
  ZQCostMessageDelivered();
  if (m_aReplySlot.Match(msg) >= 0) return;
  const CZQCostScope cost(ZQCost::kDocument);
  try {
    OnMessage(msg.get());
  } catch (...) {
    // A handler that throws has left the program in a state nobody can vouch
    // for: end it with the message named in the log.
    NetLog("%s(%d) exception escaped the handler, dwMsgID:%08x", ZQ_NET_LOGPOS,
           unsigned(msg->dwMsgID));
    ::ExitProcess(ZQ_EXIT_HANDLER_EXCEPTION);
  }
}

BOOL CZQGameSocket::LoadZipLib() {
  CSingleLock<CCriticalSection> lock(&g_zipLock, TRUE);
  if (g_fnUncompress) return TRUE;
  // By its full path beside the program, never through the search path.
  HMODULE h = ZQLoadLibraryIn(ZQGetProgramFolder(), "ZQZip.dll");
  if (!h) return FALSE;
  FARPROC fnCompress = ::GetProcAddress(h, "compress");
  FARPROC fnUncompress = ::GetProcAddress(h, "uncompress");
  if (!fnCompress || !fnUncompress) {
    ::FreeLibrary(h);
    return FALSE;
  }
  g_hZip = h;
  g_fnUncompress = reinterpret_cast<ZQUncompressFn>(reinterpret_cast<void*>(fnUncompress));
  return TRUE;
}

namespace {

const char* InflateFailureText(ZQInflateResult r) {
  switch (r) {
    case ZQInflateResult::ShortBody:
      return "no room for the inflated length";
    case ZQInflateResult::TooLarge:
      return "inflated body over the size limit";
    case ZQInflateResult::NoMemory:
      return "no memory for the inflated body";
    default:
      return "damaged compressed body";
  }
}

}  // namespace

ZQMsgPtr CZQGameSocket::UncompressMessage(const ZQMsgHeader* pMsg) {
  const CZQCostScope cost(ZQCost::kInflate);
  // A message that cannot be inflated ends the connection like a failed read:
  // the receive path closes it with the notification's code, so the player is
  // told the connection is gone. The log keeps the reason.
  if (!LoadZipLib()) {
    NetLog("%s(%d) no compression library for dwMsgID:%08x, connection closed", ZQ_NET_LOGPOS,
           unsigned(pMsg->dwMsgID));
    return nullptr;
  }
  ZQMsgPtr out;
  const ZQInflateResult r = ZQInflateMessage(pMsg, g_fnUncompress, &out);
  if (r != ZQInflateResult::Ok)
    NetLog("%s(%d) %s, dwMsgID:%08x, connection closed", ZQ_NET_LOGPOS, InflateFailureText(r),
           unsigned(pMsg->dwMsgID));
  return out;
}

int CZQGameSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  int n = CSocket::Receive(lpBuf, nBufLen, nFlags);
  if (m_bRecvTransform && n > 0)
    m_pRecvBlock->fn(static_cast<BYTE*>(lpBuf), size_t(n), &m_dwRecvState);
  return n;
}

// ---- sending

int CZQGameSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  // A send started from a handler while another send waits for room would cut
  // into the other message on the wire: refuse it.
  if (m_bInSend) {
    ::WSASetLastError(WSAEINPROGRESS);
    return SOCKET_ERROR;
  }
  std::unique_ptr<BYTE[]> copy;
  const void* out = lpBuf;
  if (m_bSendTransform) {
    copy.reset(new (std::nothrow) BYTE[size_t(nBufLen) + 1]);
    if (!copy) {
      OnClose(ZQERR_CLOSED_BY_PROGRAM);
      return 0;
    }
    std::memcpy(copy.get(), lpBuf, size_t(nBufLen));
    m_pSendBlock->fn(copy.get(), size_t(nBufLen), &m_dwSendState);
    out = copy.get();
  }
  m_bInSend = TRUE;
  int n =
      m_bTunnelInUse ? m_tunnel.Send(out, nBufLen, nFlags) : CSocket::Send(out, nBufLen, nFlags);
  m_bInSend = FALSE;
  return n;
}

BOOL CZQGameSocket::SendMsg(const ZQMsgHeader* pMsg, ZQMsgHeader** ppReply, DWORD dwWaitId) {
  if (!IsOpen() || m_bLoginWait) return FALSE;
  uint64_t size = ZQMessageSize(pMsg);
  if (size > ZQMSG_MAX_SEND) {
    ZQMessageBoxId(IDS_ZQ_SEND_TOO_LARGE, MB_ICONINFORMATION, 0);
    return FALSE;
  }
  // Only a write of every byte counts as sent.
  if (Send(pMsg, int(size), 0) != int(size)) return FALSE;
  if (!ppReply) return TRUE;

  DWORD waitId = dwWaitId ? dwWaitId : (pMsg->dwMsgID | ZQMSG_HAS_RESULT);
  int slot = m_aReplySlot.Take(waitId);
  if (slot < 0) {
    OnClose(m_nLastError);
    return FALSE;
  }
  if (pMsg->dwMsgID == ZQID_LOGIN_OLD || pMsg->dwMsgID == ZQID_LOGIN) m_bLoginWait = TRUE;
  const unsigned generation = m_nGeneration;
  DWORD start = ::GetTickCount();
  while (!m_aReplySlot.Get(slot).bAnswered) {
    if (!IsOpen() || generation != m_nGeneration) {
      if (generation == m_nGeneration) m_aReplySlot.Release(slot);
      return FALSE;
    }
    if (!WaitStep(&start)) {
      if (generation == m_nGeneration) m_aReplySlot.Release(slot);
      OnClose(m_nLastError);
      ::WSASetLastError(ZQERR_REPLY_WAIT);
      return FALSE;
    }
  }
  if (!IsOpen() || generation != m_nGeneration) return FALSE;
  m_aReplySlot.Release(slot);
  *ppReply = m_aReplySlot.Get(slot).pReply.get();
  m_bLoginWait = FALSE;
  return TRUE;
}

// ---- waiting

BOOL CZQGameSocket::WaitStep(DWORD* pdwStartTick) {
  DWORD elapsed = (::GetTickCount() - *pdwStartTick) / 1000;
  if (elapsed >= DWORD(m_nTimeout)) {
    if (!m_bPrompt) {
      m_nLastError = ZQERR_TIMEOUT;
      return FALSE;
    }
    if (ZQMessageBoxId(IDS_ZQ_WAIT_TIMEOUT, MB_YESNO | MB_ICONQUESTION, 0) != IDYES) {
      m_bUserCancelled = TRUE;
      m_nLastError = ZQERR_TIMEOUT;
      return FALSE;
    }
    *pdwStartTick = ::GetTickCount();
  }
  PumpMessage();
  return TRUE;
}

void CZQGameSocket::PumpMessage() {
  // Waking on the next message is what a 1 ms sleep would give, sooner.
  if (!AfxPumpOneMessage()) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
}

// ---- holding delivery

void CZQGameSocket::DisableReceive() {
  const CZQCostScope cost(ZQCost::kSocket);
  m_bReceiveAllowed = FALSE;
  if (m_hSocket != INVALID_SOCKET) AsyncSelect(0);
}

void CZQGameSocket::EnableReceive() {
  if (m_bReceiveAllowed) return;
  const CZQCostScope cost(ZQCost::kSocket);
  m_bReceiveAllowed = TRUE;
  if (m_hSocket == INVALID_SOCKET) return;
  AsyncSelect(kAllEvents);
  if (m_bReceivePending) {
    m_bReceivePending = FALSE;
    OnReceive(0);
  }
}

// ---- the transport transform

BOOL CZQGameSocket::InstallTransform(const ZQMsgHeader* pMsg) {
  ZQTransformMsg t;
  const ZQTrustedTransform* pSend = nullptr;
  const ZQTrustedTransform* pRecv = nullptr;
  if (ZQParseTransform(pMsg, &t)) {
    pSend = ZQFindTrustedTransform(t.pSendBlock, t.nSendBlock);
    pRecv = ZQFindTrustedTransform(t.pRecvBlock, t.nRecvBlock);
  }
  if (!pSend || !pRecv) {
    NetLog("%s(%d) transform refused, dwLength:%u", ZQ_NET_LOGPOS, unsigned(pMsg->dwLength));
    OnClose(ZQERR_CLOSED_BY_PROGRAM);
    return TRUE;
  }
  m_dwSendState = t.dwSendState;
  m_dwRecvState = t.dwRecvState;
  m_pSendBlock = pSend;
  m_pRecvBlock = pRecv;
  m_bSendTransform = TRUE;
  m_bRecvTransform = TRUE;
  return TRUE;
}
