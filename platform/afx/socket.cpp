#include "afx/socket.h"
#include "afx/wnd.h"

#include "afx/app.h"

#include <unordered_map>

namespace {
constexpr UINT WM_SOCKET_NOTIFY = WM_USER + 0x373;
const char kWndClass[] = "ZendralSocketNotify";

// The hidden window of one thread and the sockets attached on that thread.
struct NotifyState {
  HWND hWnd = nullptr;
  std::unordered_map<SOCKET, CAsyncSocket*> sockets;
};
thread_local NotifyState t_state;
int g_nSocketStarts = 0;  // successful AfxSocketInit calls not yet ended

LRESULT CALLBACK NotifyWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_SOCKET_NOTIFY) return ::DefWindowProcA(hWnd, msg, wParam, lParam);
  // A notification can still be queued for a socket that was closed or
  // detached since; the look-up drops it.
  auto it = t_state.sockets.find(SOCKET(wParam));
  if (it != t_state.sockets.end())
    it->second->DispatchNotification(WSAGETSELECTEVENT(lParam), WSAGETSELECTERROR(lParam));
  return 0;
}

HWND NotifyWindow() {
  if (t_state.hWnd) return t_state.hWnd;
  HINSTANCE hInst = ::GetModuleHandleA(nullptr);
  WNDCLASSA wc = {};
  wc.lpfnWndProc = NotifyWndProc;
  wc.hInstance = hInst;
  wc.lpszClassName = kWndClass;
  ::RegisterClassA(&wc);  // fails harmlessly when another thread registered it
  t_state.hWnd =
      ::CreateWindowExA(0, kWndClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, hInst, nullptr);
  return t_state.hWnd;
}

int BytesWaiting(SOCKET s) {
  u_long n = 0;
  return ::ioctlsocket(s, FIONREAD, &n) == 0 ? int(n) : 0;
}
}  // namespace

BOOL AfxSocketInit(WSADATA* lpwsaData) {
  WSADATA data;
  if (::WSAStartup(MAKEWORD(1, 1), &data) != 0) return FALSE;
  if (lpwsaData) *lpwsaData = data;
  ++g_nSocketStarts;
  return TRUE;
}

void AfxSocketTerm() {
  if (t_state.hWnd) ::DestroyWindow(t_state.hWnd);
  t_state.hWnd = nullptr;
  // A socket still attached gets no notification any more.
  t_state.sockets.clear();
  for (; g_nSocketStarts > 0; --g_nSocketStarts) ::WSACleanup();
}

BOOL AfxPumpOneMessage() {
  MSG msg;
  if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) return FALSE;
  // A quit stays queued for the outer loop; a nested wait must not eat it.
  if (msg.message == WM_QUIT) return FALSE;
  if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return FALSE;
  if (!AfxPreTranslateMessage(&msg)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return TRUE;
}

CAsyncSocket::~CAsyncSocket() {
  if (m_hSocket != INVALID_SOCKET) CAsyncSocket::Close();
}

BOOL CAsyncSocket::Attach(SOCKET hSocket, long lEvent) {
  if (hSocket == INVALID_SOCKET || m_hSocket != INVALID_SOCKET) return FALSE;
  HWND hWnd = NotifyWindow();
  if (!hWnd) return FALSE;
  m_hSocket = hSocket;
  t_state.sockets[hSocket] = this;
  if (!AsyncSelect(lEvent)) {
    Detach();
    return FALSE;
  }
  return TRUE;
}

SOCKET CAsyncSocket::Detach() {
  SOCKET h = m_hSocket;
  if (h != INVALID_SOCKET) {
    auto it = t_state.sockets.find(h);
    if (it != t_state.sockets.end() && it->second == this) t_state.sockets.erase(it);
  }
  m_hSocket = INVALID_SOCKET;
  return h;
}

BOOL CAsyncSocket::AsyncSelect(long lEvent) {
  if (m_hSocket == INVALID_SOCKET) return FALSE;
  HWND hWnd = NotifyWindow();
  return ::WSAAsyncSelect(m_hSocket, hWnd, lEvent ? WM_SOCKET_NOTIFY : 0, lEvent) == 0;
}

BOOL CAsyncSocket::IOCtl(long lCommand, DWORD* lpArgument) {
  u_long arg = *lpArgument;
  if (::ioctlsocket(m_hSocket, lCommand, &arg) != 0) return FALSE;
  *lpArgument = DWORD(arg);
  return TRUE;
}

BOOL CAsyncSocket::SetSockOpt(int nOptionName, const void* lpOptionValue, int nOptionLen,
                              int nLevel) {
  return ::setsockopt(m_hSocket, nLevel, nOptionName, static_cast<const char*>(lpOptionValue),
                      nOptionLen) == 0;
}

void CAsyncSocket::Close() {
  SOCKET h = Detach();
  if (h != INVALID_SOCKET) ::closesocket(h);
}

int CAsyncSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  return ::send(m_hSocket, static_cast<const char*>(lpBuf), nBufLen, nFlags);
}

int CAsyncSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  return ::recv(m_hSocket, static_cast<char*>(lpBuf), nBufLen, nFlags);
}

void CAsyncSocket::DispatchNotification(int nEvent, int nErrorCode) {
  switch (nEvent) {
    case FD_READ:
      OnReceive(nErrorCode);
      break;
    case FD_WRITE:
      OnSend(nErrorCode);
      break;
    case FD_OOB:
      OnOutOfBandData(nErrorCode);
      break;
    case FD_ACCEPT:
      OnAccept(nErrorCode);
      break;
    case FD_CONNECT:
      OnConnect(nErrorCode);
      break;
    case FD_CLOSE: {
      // The close can be reported while the peer's last bytes still wait:
      // hand them on first, as long as each read makes progress.
      int waiting = m_hSocket != INVALID_SOCKET ? BytesWaiting(m_hSocket) : 0;
      while (nErrorCode == 0 && waiting > 0) {
        OnReceive(0);
        if (m_hSocket == INVALID_SOCKET) return;
        int now = BytesWaiting(m_hSocket);
        if (now >= waiting) break;
        waiting = now;
      }
      OnClose(nErrorCode);
      break;
    }
    default:
      break;
  }
}

int CSocket::Send(const void* lpBuf, int nBufLen, int nFlags) {
  const char* p = static_cast<const char*>(lpBuf);
  int left = nBufLen;
  while (left > 0) {
    if (m_hSocket == INVALID_SOCKET) {
      ::WSASetLastError(WSAENOTSOCK);
      return SOCKET_ERROR;
    }
    int n = ::send(m_hSocket, p, left, nFlags);
    if (n == SOCKET_ERROR) {
      if (::WSAGetLastError() != WSAEWOULDBLOCK) return SOCKET_ERROR;
      if (!OnMessagePending()) return SOCKET_ERROR;
      continue;
    }
    p += n;
    left -= n;
  }
  return nBufLen;
}

int CSocket::Receive(void* lpBuf, int nBufLen, int nFlags) {
  return CAsyncSocket::Receive(lpBuf, nBufLen, nFlags);
}

BOOL CSocket::OnMessagePending() {
  // Let the program live while the peer is slow: dispatch what is waiting,
  // then wait a moment for room in the send buffer.
  for (int i = 0; i < 64 && AfxPumpOneMessage(); ++i) {
  }
  if (m_hSocket == INVALID_SOCKET) return TRUE;  // Send reports the close
  fd_set wr;
  FD_ZERO(&wr);
  FD_SET(m_hSocket, &wr);
  timeval tv = {0, 5000};
  ::select(0, nullptr, &wr, nullptr, &tv);
  return TRUE;
}
