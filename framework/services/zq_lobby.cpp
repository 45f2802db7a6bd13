/*
 * Reads the lobby's window handle out of a shared room record and sends that window short
 * requests. The mapping is kept in two file-level variables, set and cleared together, so a
 * non-null record pointer means it is open. SendToLobby opens the record for itself when nobody
 * has, and then closes it again.
 */
#include "framework/services/zq_lobby.h"

#include "framework/services/zq_text_utils.h"

#include <cstring>

namespace {

HANDLE g_hRoomMapping = nullptr;
const BYTE* g_pRoomRecord = nullptr;

// Held while the record is read; the record is read even when the wait fails.
class CRoomMutexLock {
 public:
  CRoomMutexLock() : m_h(::CreateMutexA(nullptr, FALSE, ZQ_ROOM_MUTEX_NAME)) {
    if (m_h) {
      DWORD r = ::WaitForSingleObject(m_h, ZQ_ROOM_MUTEX_WAIT);
      // An abandoned mutex also belongs to the waiting thread, so it counts as held and must be
      // released. After a timeout it is not held.
      m_bHeld = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
    }
  }
  ~CRoomMutexLock() {
    if (m_bHeld) ::ReleaseMutex(m_h);
    if (m_h) ::CloseHandle(m_h);
  }
  CRoomMutexLock(const CRoomMutexLock&) = delete;
  CRoomMutexLock& operator=(const CRoomMutexLock&) = delete;

 private:
  HANDLE m_h;
  bool m_bHeld = false;
};

}  // namespace

BOOL OpenRoomRecord() {
  // Opening twice keeps the first mapping. Nothing counts the calls, so a single CloseRoomRecord
  // ends it for everyone.
  if (g_pRoomRecord) return TRUE;
  HANDLE h = ::OpenFileMappingA(FILE_MAP_READ, FALSE, ZQ_ROOM_RECORD_NAME);
  if (!h) return FALSE;
  const void* view = ::MapViewOfFile(h, FILE_MAP_READ, 0, 0, ZQ_ROOM_RECORD_SIZE);
  if (!view) {
    ::CloseHandle(h);
    return FALSE;
  }
  g_hRoomMapping = h;
  g_pRoomRecord = static_cast<const BYTE*>(view);
  return TRUE;
}

void CloseRoomRecord() {
  if (g_pRoomRecord) ::UnmapViewOfFile(g_pRoomRecord);
  if (g_hRoomMapping) ::CloseHandle(g_hRoomMapping);
  g_pRoomRecord = nullptr;
  g_hRoomMapping = nullptr;
}

const BYTE* ZQRoomRecord() { return g_pRoomRecord; }

HWND ZQLobbyWindow() {
  if (!g_pRoomRecord) return nullptr;
  int32_t value = 0;
  {
    // The inner block releases the mutex right after the copy, so SendToLobby does not hold it
    // while it waits for the lobby's window.
    CRoomMutexLock lock;
    std::memcpy(&value, g_pRoomRecord + ZQ_ROOM_LOBBY_WINDOW, sizeof value);
  }
  // Window handles are 32 bits wide in every process; sign-extended on 64 bits.
  return reinterpret_cast<HWND>(static_cast<LONG_PTR>(value));
}

BOOL SendToLobby(const char* pszText, int nValue, WPARAM wParam) {
  const bool bMappedHere = !g_pRoomRecord;
  if (bMappedHere && !OpenRoomRecord()) return FALSE;
  BOOL sent = FALSE;
  HWND hLobby = ZQLobbyWindow();
  if (hLobby && ::IsWindow(hLobby)) {
    ZQLobbyRequest request;
    std::memset(&request, 0, sizeof request);
    ZQCopyText(request.szText, sizeof request.szText, pszText ? pszText : "");
    request.nValue = nValue;
    // The request can live on the stack because SendMessageA returns only after the receiver has
    // handled it.
    COPYDATASTRUCT cds;
    cds.dwData = ZQ_LOBBY_REQUEST;
    cds.cbData = sizeof request;
    cds.lpData = &request;
    ::SendMessageA(hLobby, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&cds));
    sent = TRUE;
  }
  if (bMappedHere) CloseRoomRecord();
  return sent;
}
