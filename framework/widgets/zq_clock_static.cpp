#include "framework/widgets/zq_clock_static.h"

#include "framework/services/zq_sound_manager.h"

#include "afx/gdi.h"

#include <algorithm>
#include <climits>
#include <utility>

IMPLEMENT_DYNAMIC(CZQClockStatic, CStatic)

BEGIN_MESSAGE_MAP(CZQClockStatic, CStatic)
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr int kMsPerSecond = 1000;
// The longest time a clock can count, in seconds: its milliseconds fill an int.
constexpr int kMaxSeconds = INT_MAX / kMsPerSecond;

}  // namespace

int ZQClockCells(int s, int nChars, int anCells[8]) {
  if (s < 0) s = 0;
  const int kColon = CZQClockStatic::kColonFrame;
  int n = 0;
  auto put = [&](int v) { anCells[n++] = v; };
  switch (nChars) {
    case 2:
      put(s / 10 % 10);
      put(s % 10);
      break;
    case 3:
      put(s / 100 % 10);
      put(s / 10 % 10);
      put(s % 10);
      break;
    case 8:
      put(s / 36000 % 10);
      put(s % 36000 / 3600);
      put(kColon);
      put(s % 3600 / 600);
      put(s % 600 / 60);
      put(kColon);
      put(s % 60 / 10);
      put(s % 10);
      break;
    default:
      put(s / 600 % 10);
      put(s % 600 / 60);
      put(kColon);
      put(s % 60 / 10);
      put(s % 10);
      break;
  }
  return n;
}

CZQClockStatic::CZQClockStatic() : m_state(std::make_shared<State>()) {
  m_state->pSounds = &g_soundManager;
  m_state->hStop = CSyncHandle(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
}

// A clock set up again after its window went: the stop of the last worker
// stays set (that worker may still be finishing its command send with the
// old state), so the new window's ticks get a state of their own.
void CZQClockStatic::RenewState() {
  auto fresh = std::make_shared<State>();
  fresh->pSounds = m_state->pSounds;
  fresh->bSounds = m_state->bSounds.load();
  fresh->hStop = CSyncHandle(::CreateEventA(nullptr, TRUE, FALSE, nullptr));
  m_state = std::move(fresh);
}

CZQClockStatic::~CZQClockStatic() { StopWorker(); }

// ---- attributes -------------------------------------------------------------------------

int CZQClockStatic::GetSeconds() const { return GetRemainingMs() / kMsPerSecond; }

int CZQClockStatic::GetRemainingMs() const {
  m_state->lock.Lock();
  const int n = m_state->nRemainingMs;
  m_state->lock.Unlock();
  return n;
}

BOOL CZQClockStatic::IsRunning() const {
  m_state->lock.Lock();
  const BOOL b = m_state->bRunning;
  m_state->lock.Unlock();
  return b;
}

// ---- operations -------------------------------------------------------------------------

BOOL CZQClockStatic::Setup(CWnd* pParent, UINT nId, UINT nBitmapId, const int* pPause,
                           UINT nWarnSound, UINT nEndSound, int nWarnInterval, BOOL bElapsed,
                           int nChars, UINT nDrawFlags, int nFrames, BOOL bSubclass) {
  if (bSubclass && !SubclassDlgItem(nId, pParent)) return FALSE;
  if (!m_hWnd || m_worker.IsStarted()) return FALSE;
  if (::WaitForSingleObject(m_state->hStop, 0) == WAIT_OBJECT_0) RenewState();
  m_bmpDigits.DeleteObject();
  if (!m_bmpDigits.LoadResourceId(nBitmapId, TRUE)) return FALSE;
  int nWidth = 0, nHeight = 0;
  if (!m_bmpDigits.GetSize(nWidth, nHeight) || nFrames <= 0 || nWidth < nFrames) return FALSE;

  m_nChars = nChars;
  m_bElapsed = bElapsed;
  m_nFrames = nFrames;
  m_nDrawFlags = nFrames == 11 ? 0 : nDrawFlags;
  m_nCellWidth = nWidth / nFrames;
  m_nCellHeight = nHeight;
  // As wide as the cells it draws: any unknown character count draws five.
  int anCells[8];
  const int nCells = ZQClockCells(0, nChars, anCells);
  SetWindowPos(nullptr, 0, 0, nCells * m_nCellWidth, m_nCellHeight,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  State& st = *m_state;
  st.hClock = m_hWnd;
  st.hParent = ::GetParent(m_hWnd);
  st.nCommand = nId;
  st.nWarnSound = nWarnSound;
  st.nEndSound = nEndSound;
  // The interval comes from settings: its milliseconds must fit an int, and no
  // clock counts longer than that anyway; a negative one means no warning.
  st.nWarnInterval = std::clamp(nWarnInterval, 0, kMaxSeconds);
  st.pPause = pPause;
  st.bInvalidateParent = nFrames == 22 && m_nDrawFlags != 0;

  if (m_driver == TickDriver::kManual) return TRUE;
  std::shared_ptr<State> shared = m_state;
  const bool bThread = m_driver == TickDriver::kWorker && m_worker.Start([shared] {
    while (::WaitForSingleObject(shared->hStop, kTickMs) == WAIT_TIMEOUT) RunTick(*shared);
  });
  if (!bThread) SetTimer(kFallbackTimer, kTickMs);
  return TRUE;
}

void CZQClockStatic::Start(int nSeconds) {
  // A count from the server may not fit in milliseconds: it counts from the longest time that does.
  const int nMs = std::clamp(nSeconds, -kMaxSeconds, kMaxSeconds) * kMsPerSecond;
  State& st = *m_state;
  st.lock.Lock();
  // The times before the flag.
  st.nTotalMs = nMs;
  st.nRemainingMs = nMs;
  st.bRunning = TRUE;
  st.lock.Unlock();
  if (m_hWnd) ShowWindow(SW_SHOW);
}

void CZQClockStatic::Stop() {
  m_state->lock.Lock();
  m_state->bRunning = FALSE;
  m_state->lock.Unlock();
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void CZQClockStatic::Tick() { RunTick(*m_state); }

void CZQClockStatic::RunTick(State& st) {
  st.lock.Lock();
  if (!st.bRunning || (st.pPause && *st.pPause) || st.nRemainingMs <= 0) {
    st.lock.Unlock();
    return;
  }
  st.nRemainingMs -= kTickMs;
  const int nRemaining = st.nRemainingMs;
  const int nElapsed = st.nTotalMs - st.nRemainingMs;
  const HWND hClock = st.hClock;
  const HWND hParent = st.hParent;
  st.lock.Unlock();

  if (nRemaining % kTickMs == 0 && hClock) {
    if (st.bInvalidateParent && hParent) {
      // Masked digits: the parent's background must show through.
      RECT rc;
      ::GetWindowRect(hClock, &rc);
      ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
      ::InvalidateRect(hParent, &rc, TRUE);
    } else {
      ::InvalidateRect(hClock, nullptr, TRUE);
    }
  }

  if (nRemaining <= 0) {
    if (st.bSounds && st.nEndSound && st.pSounds) st.pSounds->PlayResourceSound(st.nEndSound);
    // A clock being destroyed sends nothing more.
    if (!hParent || !hClock || ::WaitForSingleObject(st.hStop, 0) == WAIT_OBJECT_0) return;
    st.lock.Lock();
    st.bInSend = TRUE;
    st.lock.Unlock();
    ::SendMessageA(hParent, WM_COMMAND, MAKEWPARAM(st.nCommand, 0),
                   reinterpret_cast<LPARAM>(hClock));
    st.lock.Lock();
    st.bInSend = FALSE;
    st.lock.Unlock();
    return;
  }
  if (st.bSounds && st.nWarnInterval > 0 && st.nWarnSound && st.pSounds &&
      nElapsed % (st.nWarnInterval * kMsPerSecond) == 0)
    st.pSounds->PlayResourceSound(st.nWarnSound);
}

// ---- implementation -------------------------------------------------------------------

void CZQClockStatic::StopWorker() {
  State& st = *m_state;
  st.lock.Lock();
  st.hClock = nullptr;
  const BOOL bInSend = st.bInSend;
  st.lock.Unlock();
  ::SetEvent(st.hStop);
  if (!m_worker.IsStarted()) return;
  // A tick inside its command send is what this very destruction may be
  // handling: that worker ends on its own once the send returns, holding the
  // state it shares.
  if (!bInSend) {
    HANDLE h = m_worker.GetHandle();
    for (;;) {
      const DWORD r = ::MsgWaitForMultipleObjects(1, &h, FALSE, INFINITE, QS_SENDMESSAGE);
      if (r != WAIT_OBJECT_0 + 1) break;
      MSG msg;
      ::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
  }
  m_worker = CWorkerThread();
}

void CZQClockStatic::OnDestroy() {
  KillTimer(kFallbackTimer);
  StopWorker();
  CStatic::OnDestroy();
}

void CZQClockStatic::OnTimer(UINT_PTR nIDEvent) {
  Default();
  if (nIDEvent == kFallbackTimer) Tick();
}

BOOL CZQClockStatic::OnEraseBkgnd(CDCHandle*) { return TRUE; }

void CZQClockStatic::OnPaint() {
  CPaintDC dc(this);
  m_state->lock.Lock();
  const int nMs = m_bElapsed ? m_state->nTotalMs - m_state->nRemainingMs : m_state->nRemainingMs;
  m_state->lock.Unlock();
  if (!m_bmpDigits.GetSafeHandle() || m_nCellWidth <= 0) return;
  RECT rcClient;
  GetClientRect(&rcClient);
  int anCells[8];
  const int nCells = ZQClockCells(nMs / 1000, m_nChars, anCells);
  for (int k = 0; k < nCells; ++k) DrawCell(dc.m_hDC, rcClient, k, anCells[k]);
}

void CZQClockStatic::DrawCell(HDC hDC, const RECT& rcClient, int nCell, int nImage) {
  const int x = nCell * m_nCellWidth;
  const int cx = m_nCellWidth, cy = m_nCellHeight;
  if (x >= rcClient.right || rcClient.bottom <= 0) return;  // no part inside
  const POINT ptSrc = {nImage * cx, 0};
  POINT ptMask = {0, 0};
  const POINT* pMask = nullptr;
  if (m_nFrames == 12) {
    ptMask.x = 11 * cx;
    pMask = &ptMask;
  } else if (m_nFrames == 22) {
    ptMask.x = (nImage + 11) * cx;
    pMask = &ptMask;
  }
  const SIZE size = {cx, cy};
  if (x + cx <= rcClient.right && cy <= rcClient.bottom) {
    m_bmpDigits.Draw(hDC, x, 0, cx, cy, m_nDrawFlags, &ptSrc, pMask, &size);
    return;
  }
  // Partly outside: composed over the window's own pixels, then copied back clipped.
  HDC hMem = ::CreateCompatibleDC(hDC);
  HBITMAP hBmp = ::CreateCompatibleBitmap(hDC, cx, cy);
  if (hMem && hBmp) {
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    ::BitBlt(hMem, 0, 0, cx, cy, hDC, x, 0, SRCCOPY);
    m_bmpDigits.Draw(hMem, 0, 0, cx, cy, m_nDrawFlags, &ptSrc, pMask, &size);
    const int w = (x + cx <= rcClient.right ? cx : rcClient.right - x);
    const int h = (cy <= rcClient.bottom ? cy : rcClient.bottom);
    ::BitBlt(hDC, x, 0, w, h, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
  }
  if (hBmp) ::DeleteObject(hBmp);
  if (hMem) ::DeleteDC(hMem);
}
