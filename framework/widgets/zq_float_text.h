// CZQFloatText: short notices that rise and fade over a window. Each text is
// shown in a rounded box near the lower part of the parent, climbs towards its
// upper part while fading, and ends after its life time; further texts wait in
// a queue of ten. The control is an invisible child that owns the animation
// timer; the parent draws the boxes from its own painting (Draw).
//   CZQFloatTextItem  one rising box (ten of them, used as a ring)
//   CZQFloatText      the host: queue, ring, timer
#pragma once

#include "framework/net/zq_net_windows.h"

#include "afx/controls.h"
#include "afx/cstring.h"
#include "afx/gdi.h"
#include "afx/msgmap.h"
#include "afx/object.h"

#include <windows.h>

class CZQFloatTextItem : public CObject {
 public:
  CZQFloatTextItem() = default;
  ~CZQFloatTextItem() override;
  CZQFloatTextItem(const CZQFloatTextItem&) = delete;
  CZQFloatTextItem& operator=(const CZQFloatTextItem&) = delete;

  // The settings an item starts with.
  struct Motion {
    int nStartPercent;
    int nEndPercent;
    int nCenterX;
    int nLifeMs;
    COLORREF crText;
    COLORREF crBox;
  };

  // attributes
  BOOL IsFinished() const { return m_bFinished; }
  const RECT& GetBox() const { return m_rcCurrent; }
  const RECT& GetStartBox() const { return m_rcStart; }
  const RECT& GetInvalidRect() const { return m_rcInvalid; }
  int GetStepTotal() const { return m_nStepTotal; }
  int GetStepCount() const { return m_nStepCount; }
  const CString& GetText() const { return m_strText; }
  // Constant alpha of the next draw.
  BYTE GetAlpha() const;

  // operations
  BOOL Start(const char* pszText, CWnd* pParent, const Motion& motion, HFONT hFont);
  // Risen by more than its own height and a fifth of it (or finished).
  BOOL CanFollow() const;
  void Step();
  void Draw(HDC hDC);

 private:
  void Free();
  BOOL Layout();

  CString m_strText;
  BOOL m_bFinished = TRUE;
  RECT m_rcInvalid = {};
  RECT m_rcCurrent = {};
  RECT m_rcPrevious = {};
  RECT m_rcStart = {};
  CWnd* m_pParent = nullptr;
  Motion m_motion = {};
  CFont m_font;
  HGDIOBJ m_hOldFont = nullptr;
  double m_dRisePerStep = 0;
  double m_dAlphaPerStep = 0;
  int m_nStepTotal = 0;
  int m_nStepCount = 0;
  HDC m_hMemDC = nullptr;
  HBITMAP m_hMemBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  CPen m_pen;
  CBrush m_brush;
  BLENDFUNCTION m_blend = {AC_SRC_OVER, 0, 128, 0};
};

class CZQFloatText : public CStatic, public IZQFloatText {
  DECLARE_DYNAMIC(CZQFloatText)

 public:
  enum { kItems = 10, kQueue = 10, kTextBytes = 256, kTimerId = 13528, kTimerMs = 100 };
  static const char* const kFaceName;  // "楷体_GB2312"

  CZQFloatText() = default;
  ~CZQFloatText() override = default;

  // attributes
  BOOL IsActive() const;
  const CZQFloatTextItem& GetItem(int i) const { return m_aItems[i]; }
  int GetNextItem() const { return m_nNextItem; }
  // Texts waiting in the queue.
  int GetQueuedCount() const;

  // Settings; zero or -1 (colours) take the defaults at the first start.
  int m_nStartPercent = 0;           // 0: 70
  int m_nEndPercent = 0;             // 0: 20
  int m_nCenterX = 0;                // 0: half the parent's client width
  int m_nLifeMs = 0;                 // 0: 7000
  COLORREF m_crText = COLORREF(-1);  // yellow
  COLORREF m_crBox = COLORREF(-1);   // black

  // operations
  BOOL AddText(const char* pszText) override;
  BOOL QueueText(const char* pszText);
  void SetMotion(int nStartPercent, int nEndPercent, int nCenterX);
  // Every live item onto the parent's DC, in ring order from the next item.
  void Draw(CDCHandle* pDC);
  // One step of the animation timer (the timer calls it every 100 ms).
  void OnAnimationTimer();

  // implementation
 protected:
  void OnTimer(UINT_PTR nIDEvent) override;
  DECLARE_MESSAGE_MAP()

 private:
  BOOL PromoteQueued();
  BOOL StartItem(const char* pszText);
  BOOL PrepareFirstStart();

  CZQFloatTextItem m_aItems[kItems];
  int m_nNextItem = 0;
  char m_aszQueue[kQueue][kTextBytes] = {};
  int m_nQueueWrite = 0;
  int m_nQueueRead = 0;
  CFont m_font;
};
