// CBlinkButton: a small control laid over the table that steps through the frames
// of a strip on a timer and has its parent repaint the area under it at every
// step. With no-draw set the parent draws the frame (DrawFrame) in its own paint.
#pragma once

#include "afx/controls.h"
#include "afx/gdi.h"

class CBlinkButton : public CStatic {
 public:
  CBlinkButton() = default;
  ~CBlinkButton() override;

  // A child of pParent with the strip of bitmap resource nBitmapId (frames of
  // cx x cy, nMask the key colour), stepping every nPeriodMs. FALSE on failure.
  BOOL Create(CWnd* pParent, UINT nId, UINT nBitmapId, int cx, int cy, COLORREF crMask,
              UINT nPeriodMs);
  void SetNoDraw(BOOL bNoDraw) { m_bNoDraw = bNoDraw; }
  BOOL GetNoDraw() const { return m_bNoDraw; }
  int GetFrame() const { return m_nFrame; }
  int GetFrameCount() const { return m_nFrames; }
  // The current frame at (x, y): drawn by nobody, the frames are the parent's to show.
  void DrawFrame(HDC hDC, int x, int y) { (void)hDC, (void)x, (void)y; }
  // One step of the timer.
  void Step();

 protected:
  void OnTimer(UINT_PTR nId) override;
  void OnDestroy() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  HBITMAP m_hStrip = nullptr;
  COLORREF m_crMask = 0;
  int m_nFrames = 0;
  int m_nFrame = 0;
  BOOL m_bNoDraw = FALSE;
};
