/*
 * Finds the program's table window from another process, then drives it with window messages and
 * key presses and reads back its pixels, chat text and player records. Attach comes first: it
 * stores the frame, view, process id and process handle that the other methods work on.
 * FindPlayers must then succeed once before ReadCounts or ReadShownNames can return anything,
 * because both read through the address it stores. The window searches are enumeration callbacks
 * that pass results through a struct or handle behind LPARAM and return FALSE to stop at a match.
 */
#include "tests/tools/client_driver/client_window.h"

#include "game/player_info.h"
#include "outside/cefbrowser/cef_browser.h"
#include "outside/zq_outside_api.h"
#include "tests/support/real_keyboard.h"

#include <psapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The splitter's first pane, and the table view's id inside it.
constexpr int kFirstPaneId = 0xE900;
constexpr int kViewId = 1;

struct Search {
  HWND hFrame = nullptr;
  HWND hView = nullptr;
};

// Other test programs show frames with the same splitter and view: only the
// program's own counts.
constexpr char kProgramFile[] = "zendral.exe";

// Compares only the file name of the owning process's image, ignoring case, so the folder it runs
// from doesn't matter. A process that can't be opened or queried counts as not the program.
bool IsProgramWindow(HWND hWnd) {
  DWORD dwPid = 0;
  ::GetWindowThreadProcessId(hWnd, &dwPid);
  HANDLE h = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, dwPid);
  if (!h) return false;
  char szPath[MAX_PATH] = {};
  DWORD n = sizeof szPath;
  const BOOL bOk = ::QueryFullProcessImageNameA(h, 0, szPath, &n);
  ::CloseHandle(h);
  if (!bOk) return false;
  const char* pszName = std::strrchr(szPath, '\\');
  pszName = pszName ? pszName + 1 : szPath;
  return ::lstrcmpiA(pszName, kProgramFile) == 0;
}

// The view's id is looked up only inside a pane with the splitter id, since a small id like 1 may
// well occur elsewhere. A hidden view is passed over, so the search goes on until the table is
// really shown.
BOOL CALLBACK FindPane(HWND hWnd, LPARAM lParam) {
  auto* s = reinterpret_cast<Search*>(lParam);
  if (::GetDlgCtrlID(hWnd) != kFirstPaneId) return TRUE;
  HWND hView = ::GetDlgItem(hWnd, kViewId);
  if (!hView || !::IsWindowVisible(hView)) return TRUE;
  s->hView = hView;
  return FALSE;
}

// EnumChildWindows also visits nested children, so the pane may sit at any depth. Its result is
// read from hView, and hFrame is set only together with it.
BOOL CALLBACK FindFrame(HWND hWnd, LPARAM lParam) {
  auto* s = reinterpret_cast<Search*>(lParam);
  if (!::IsWindowVisible(hWnd) || !IsProgramWindow(hWnd)) return TRUE;
  ::EnumChildWindows(hWnd, FindPane, lParam);
  if (!s->hView) return TRUE;
  s->hFrame = hWnd;
  return FALSE;
}

struct PageSearch {
  DWORD dwPid = 0;
  HWND hControl = nullptr;
};

BOOL CALLBACK FindControlChild(HWND hWnd, LPARAM lParam) {
  char szClass[64] = {};
  ::GetClassNameA(hWnd, szClass, sizeof szClass);
  if (std::strcmp(szClass, CEF_TEST_WEB_CONTROL_CLASS) != 0) return TRUE;
  reinterpret_cast<PageSearch*>(lParam)->hControl = hWnd;
  return FALSE;
}

// Keeps enumerating top-level windows while hControl is null: the process may own several, and the
// control can be in any of them.
BOOL CALLBACK FindControlOwner(HWND hWnd, LPARAM lParam) {
  auto* s = reinterpret_cast<PageSearch*>(lParam);
  DWORD dwPid = 0;
  ::GetWindowThreadProcessId(hWnd, &dwPid);
  if (dwPid != s->dwPid) return TRUE;
  ::EnumChildWindows(hWnd, FindControlChild, lParam);
  return s->hControl == nullptr;
}

// The terminator is looked for first, which keeps the loop inside the field. Bytes from 0x80 up
// pass, as the cast makes them unsigned; control characters and an empty name fail.
bool IsName(const char* psz, size_t nField) {
  if (!std::memchr(psz, 0, nField) || !*psz) return false;
  for (const char* p = psz; *p; ++p)
    if (static_cast<unsigned char>(*p) < 0x20) return false;
  return true;
}

}  // namespace

CClientWindow::~CClientWindow() {
  if (m_hProcess) ::CloseHandle(m_hProcess);
}

// Looks at least once, even with a wait of 0, then every 100 ms. A repeated call replaces the old
// process handle.
BOOL CClientWindow::Attach(DWORD dwMilliseconds) {
  const DWORD dwEnd = ::GetTickCount() + dwMilliseconds;
  for (;;) {
    Search s;
    ::EnumWindows(FindFrame, reinterpret_cast<LPARAM>(&s));
    if (s.hView) {
      m_hFrame = s.hFrame;
      m_hView = s.hView;
      ::GetWindowThreadProcessId(m_hView, &m_dwPid);
      if (m_hProcess) ::CloseHandle(m_hProcess);
      // Reading memory needs PROCESS_VM_READ, and the wait in Answers needs SYNCHRONIZE.
      m_hProcess =
          ::OpenProcess(PROCESS_VM_READ | PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, m_dwPid);
      // The screen is read for the view's pixels, and other tests' windows share
      // the display: the program's frame stays above them.
      ::SetWindowPos(m_hFrame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      return TRUE;
    }
    // The signed difference survives the tick counter's wrap. With an end of 0x100 and a present
    // tick of 0xFFFFFFF0 it is -272, so the wait goes on; a plain comparison would end it at once.
    if (LONG(::GetTickCount() - dwEnd) >= 0) return FALSE;
    ::Sleep(100);
  }
}

HWND CClientWindow::PageControl() const {
  PageSearch s;
  s.dwPid = m_dwPid;
  if (m_dwPid) ::EnumWindows(FindControlOwner, reinterpret_cast<LPARAM>(&s));
  return s.hControl;
}

SIZE CClientWindow::ClientSize() const {
  RECT rc = {0, 0, 0, 0};
  if (m_hView) ::GetClientRect(m_hView, &rc);
  return SIZE{rc.right, rc.bottom};
}

BOOL CClientWindow::Answers(DWORD dwMilliseconds) const {
  // A wait of 0 only polls: WAIT_TIMEOUT means the process handle isn't signalled, so the process
  // still runs.
  if (!m_hProcess || ::WaitForSingleObject(m_hProcess, 0) != WAIT_TIMEOUT) return FALSE;
  DWORD_PTR dwResult = 0;
  return ::SendMessageTimeoutA(m_hView, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, dwMilliseconds,
                               &dwResult) != 0;
}

void CClientWindow::Move(int x, int y) const {
  ::PostMessageA(m_hView, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
}

// Coordinates are the view's client pixels. The messages are posted, so this returns before the
// program has handled them, and the real cursor stays where it is.
void CClientWindow::Click(int x, int y) const {
  const LPARAM lp = MAKELPARAM(x, y);
  ::PostMessageA(m_hView, WM_MOUSEMOVE, 0, lp);
  ::PostMessageA(m_hView, WM_LBUTTONDOWN, MK_LBUTTON, lp);
  ::PostMessageA(m_hView, WM_LBUTTONUP, 0, lp);
}

BOOL CClientWindow::Key(WORD wVk, WORD wModifier) const {
  if (!m_hFrame) return FALSE;
  // The keys go to the foreground window's thread: the program's frame first.
  const DWORD dwEnd = ::GetTickCount() + 5000;
  // Windows may refuse a foreground change, so it is asked for again every 50 ms for up to 5
  // seconds.
  while (::GetForegroundWindow() != m_hFrame) {
    ::SetForegroundWindow(m_hFrame);
    if (LONG(::GetTickCount() - dwEnd) >= 0) return FALSE;
    ::Sleep(50);
  }
  return real_keyboard::Press(wVk, wModifier);
}

namespace {

// The chat control's output: its read-only multi-line edit.
BOOL CALLBACK FindChatOutput(HWND hWnd, LPARAM lParam) {
  char szClass[16] = {};
  ::GetClassNameA(hWnd, szClass, sizeof szClass);
  const LONG style = LONG(::GetWindowLongPtrA(hWnd, GWL_STYLE));
  if (lstrcmpiA(szClass, "Edit") != 0 || !(style & ES_MULTILINE) || !(style & ES_READONLY))
    return TRUE;
  *reinterpret_cast<HWND*>(lParam) = hWnd;
  return FALSE;
}

}  // namespace

// Trailing line breaks are dropped first, so "a\r\nb\r\n" gives "b". Empty output succeeds with an
// empty line; FALSE means no output control or no answer in time.
BOOL CClientWindow::LastChatLine(std::string* pLine) const {
  HWND hOutput = nullptr;
  if (m_hFrame) ::EnumChildWindows(m_hFrame, FindChatOutput, reinterpret_cast<LPARAM>(&hOutput));
  if (!hOutput) return FALSE;
  DWORD_PTR n = 0;
  if (!::SendMessageTimeoutA(hOutput, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &n))
    return FALSE;
  std::vector<char> text(n + 1, '\0');
  DWORD_PTR got = 0;
  if (!::SendMessageTimeoutA(hOutput, WM_GETTEXT, WPARAM(text.size()),
                             reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 5000, &got))
    return FALSE;
  std::string all(text.data(), std::min<size_t>(got, n));
  while (!all.empty() && (all.back() == '\n' || all.back() == '\r')) all.pop_back();
  const size_t nl = all.find_last_of("\r\n");
  *pLine = nl == std::string::npos ? all : all.substr(nl + 1);
  return TRUE;
}

// On success the caller owns the bitmap and must delete it; *ppBits points into it and is valid
// only until then.
HBITMAP CClientWindow::Capture(const DWORD** ppBits, SIZE* pSize) const {
  const SIZE sz = ClientSize();
  if (sz.cx <= 0 || sz.cy <= 0) return nullptr;
  POINT origin = {0, 0};
  ::ClientToScreen(m_hView, &origin);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = sz.cx;
  // A negative height puts the top row first. At 32 bits rows have no padding, so in a view 800
  // wide pixel (5, 2) is at index 2 * 800 + 5 = 1605.
  bi.bmiHeader.biHeight = -sz.cy;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hbm = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  if (!hbm) return nullptr;
  // The screen, not the window: the view paints only on WM_PAINT of its own process.
  HDC hScreen = ::GetDC(nullptr);
  HDC hMem = ::CreateCompatibleDC(hScreen);
  const HGDIOBJ hOld = ::SelectObject(hMem, hbm);
  ::BitBlt(hMem, 0, 0, sz.cx, sz.cy, hScreen, origin.x, origin.y, SRCCOPY);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  ::ReleaseDC(nullptr, hScreen);
  ::GdiFlush();
  auto* px = static_cast<DWORD*>(pBits);
  for (LONG i = 0; i < sz.cx * sz.cy; ++i) px[i] |= 0xFF000000u;  // opaque in the PNG
  *ppBits = px;
  *pSize = sz;
  return hbm;
}

BOOL CClientWindow::Shot(const char* pszPath) const {
  const DWORD* pBits = nullptr;
  SIZE sz;
  HBITMAP hbm = Capture(&pBits, &sz);
  if (!hbm) return FALSE;
  BOOL bOk = FALSE;
  if (HMODULE h = ::LoadLibraryA("ZQPNG.dll")) {
    auto fn = reinterpret_cast<PFN_WriteBmpToPNGFile>(
        reinterpret_cast<void*>(::GetProcAddress(h, "WriteBmpToPNGFile")));
    bOk = fn && fn(hbm, pszPath);
    ::FreeLibrary(h);
  }
  ::DeleteObject(hbm);
  return bOk;
}

// Copies the program's image and tries each aligned offset as the start of four consecutive
// records. The own name must be in the last one.
BOOL CClientWindow::FindPlayers(const char* pszOwnName) {
  if (!m_hProcess) return FALSE;
  // The records are a member of the application object, a global of the program:
  // they sit in the program's image.
  HMODULE hExe = nullptr;
  DWORD cb = 0;
  // There is room for one handle only, which suffices: the first module listed is the executable
  // itself.
  if (!::EnumProcessModules(m_hProcess, &hExe, sizeof hExe, &cb) || !hExe) return FALSE;
  MODULEINFO mi = {};
  if (!::GetModuleInformation(m_hProcess, hExe, &mi, sizeof mi)) return FALSE;
  const auto base = reinterpret_cast<ULONG_PTR>(mi.lpBaseOfDll);
  std::vector<char> image(mi.SizeOfImage);
  // Read page by page: an image has gaps that cannot be read.
  constexpr size_t kPage = 4096;
  for (size_t off = 0; off < image.size(); off += kPage) {
    SIZE_T got = 0;
    ::ReadProcessMemory(m_hProcess, reinterpret_cast<LPCVOID>(base + off), &image[off],
                        std::min(kPage, image.size() - off), &got);
  }
  constexpr size_t kRecords = 4 * sizeof(PlayerInfo);
  for (size_t off = 0; off + kRecords <= image.size(); off += alignof(PlayerInfo)) {
    PlayerInfo rec[4];
    std::memcpy(rec, &image[off], kRecords);
    if (std::strncmp(rec[3].szUserName, pszOwnName, sizeof rec[3].szUserName) != 0) continue;
    unsigned seats = 0;
    bool bOk = true;
    for (const PlayerInfo& p : rec) {
      bOk = bOk && IsName(p.szUserName, sizeof p.szUserName) && p.wSeat < 4;
      if (bOk) seats |= 1u << p.wSeat;
    }
    // Each seat from 0 to 3 must occur once. Seats 2, 0, 3, 1 set bits 4, 1, 8, 2, together 0xF;
    // seats 0, 0, 1, 2 give only 0x7 and are rejected.
    if (!bOk || seats != 0xF) continue;
    m_uPlayers = base + off;
    return TRUE;
  }
  return FALSE;
}

// Reads afresh on every call, so callers see the present state. A partial read counts as failure.
BOOL CClientWindow::ReadPlayers(PlayerInfo aRecords[4]) const {
  if (!m_uPlayers) return FALSE;
  SIZE_T got = 0;
  return ::ReadProcessMemory(m_hProcess, reinterpret_cast<LPCVOID>(m_uPlayers), aRecords,
                             4 * sizeof(PlayerInfo), &got) &&
         got == 4 * sizeof(PlayerInfo);
}

BOOL CClientWindow::ReadCounts(ClientCounts* pCounts) const {
  PlayerInfo rec[4];
  if (!ReadPlayers(rec)) return FALSE;
  for (int i = 0; i < 4; ++i) {
    pCounts->anHand[i] = rec[i].nHandCount;
    pCounts->anPlayed[i] = rec[i].nPlayedCount;
    pCounts->anCurrent[i] = rec[i].bCurrent;
    pCounts->adwStatus[i] = rec[i].dwStatus;
  }
  return TRUE;
}

BOOL CClientWindow::ReadShownNames(std::string astrNames[4]) const {
  PlayerInfo rec[4];
  if (!ReadPlayers(rec)) return FALSE;
  for (int i = 0; i < 4; ++i)
    astrNames[i].assign(rec[i].szShowName, strnlen(rec[i].szShowName, sizeof rec[i].szShowName));
  return TRUE;
}
