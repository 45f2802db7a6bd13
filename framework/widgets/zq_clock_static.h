// CZQClockStatic: the countdown clock of the card table. A static drawn from a
// strip of digit images; a worker thread of its own lowers the time every
// 250 ms, plays the warning sound at its interval and the end sound at zero,
// and then sends the clock's command to the parent.
#pragma once

#include "framework/paint/zq_bitmap.h"

#include "afx/controls.h"
#include "afx/msgmap.h"
#include "afx/sync.h"
#include "afx/thread.h"

#include <windows.h>

#include <atomic>
#include <memory>

class CZQSoundManager;

// The images of the cells for s whole seconds on a clock of nChars characters
// (2, 3, 8; anything else 5): digits 0-9, 10 the colon. Returns the count.
int ZQClockCells(int nSeconds, int nChars, int anCells[8]);

class CZQClockStatic : public CStatic {
  DECLARE_DYNAMIC(CZQClockStatic)

 public:
  enum { kTickMs = 250, kColonFrame = 10, kFallbackTimer = 1 };
  // Who runs the ticks: the worker (the fallback timer when no thread can be
  // made), or nobody but the caller of Tick (tests).
  enum class TickDriver { kWorker, kTimer, kManual };

  CZQClockStatic();
  ~CZQClockStatic() override;

  // attributes
  int GetSeconds() const;
  BOOL IsRunning() const;
  int GetRemainingMs() const;
  void SetSoundsOn(BOOL bOn) { m_state->bSounds = bOn != FALSE; }
  BOOL GetSoundsOn() const { return m_state->bSounds ? TRUE : FALSE; }
  int GetCellWidth() const { return m_nCellWidth; }
  int GetCellHeight() const { return m_nCellHeight; }
  BOOL HasWorker() const { return m_worker.IsStarted(); }

  // operations
  BOOL Setup(CWnd* pParent, UINT nId, UINT nBitmapId, const int* pPause, UINT nWarnSound,
             UINT nEndSound, int nWarnInterval, BOOL bElapsed, int nChars, UINT nDrawFlags,
             int nFrames, BOOL bSubclass);
  BOOL SetupDefault(CWnd* pParent, UINT nId, UINT nBitmapId, const int* pPause, UINT nWarnSound,
                    UINT nEndSound, int nWarnInterval, BOOL bElapsed, int nChars, UINT nDrawFlags,
                    int nFrames) {
    return Setup(pParent, nId, nBitmapId, pPause, nWarnSound, nEndSound, nWarnInterval, bElapsed,
                 nChars, nDrawFlags, nFrames, TRUE);
  }
  void Start(int nSeconds);
  void Stop();

  // Before Setup: where the sounds go (the global manager otherwise) and who
  // runs the ticks.
  void SetSoundManager(CZQSoundManager* pSounds) { m_state->pSounds = pSounds; }
  void SetTickDriver(TickDriver driver) { m_driver = driver; }
  // One tick, on the calling thread.
  void Tick();

  // What the control and its worker share. It outlives the control while the
  // worker still runs (a tick may be inside its command send when the parent
  // destroys the clock).
  struct State {
    mutable CCriticalSection lock;  // the running flag and the two times
    BOOL bRunning = FALSE;
    int nTotalMs = 0;
    int nRemainingMs = 0;
    BOOL bInSend = FALSE;   // a tick waits in its command send
    HWND hClock = nullptr;  // none once the window is going
    HWND hParent = nullptr;
    // Set in Setup, before the worker starts; read-only afterwards.
    UINT nCommand = 0;
    UINT nWarnSound = 0;
    UINT nEndSound = 0;
    int nWarnInterval = 0;
    const int* pPause = nullptr;  // read without the lock
    BOOL bInvalidateParent = FALSE;
    std::atomic<bool> bSounds{true};
    CZQSoundManager* pSounds = nullptr;
    CSyncHandle hStop;
  };

  // implementation
 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  static void RunTick(State& state);
  void RenewState();
  void StopWorker();
  void DrawCell(HDC hDC, const RECT& rcClient, int nCell, int nImage);

  std::shared_ptr<State> m_state;
  CZQBitmap m_bmpDigits;
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  int m_nChars = 5;
  BOOL m_bElapsed = FALSE;
  UINT m_nDrawFlags = 0;
  int m_nFrames = 11;
  TickDriver m_driver = TickDriver::kWorker;
  CWorkerThread m_worker;
};
