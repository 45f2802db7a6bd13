// The notice bar: a thin strip at the top of the table view in which queued
// lines scroll from right to left; it unrolls for the first line and rolls up
// when the queue is empty. The view constructs it without parent, calls
// Create (view, centre x − 300, 0, 600, 30), SetPosition on resize and AddText
// for the chat lines it passes on.
#pragma once

#include "afx/dialog.h"
#include "table/popups/notice_roll.h"

#include <mutex>

class CNoticeBar : public CDialog {
 public:
  enum { IDD = 212 };
  CNoticeBar();
  ~CNoticeBar() override;

  // ---- operations ----
  virtual BOOL Create(CWnd* pParent, int x, int y, int cx, int cy);
  void AddText(const char* pszText, int nLength);
  void SetPosition(int x, int y);

  // ---- attributes ----
  NoticeTimer RunningTimer() const { return m_roll.Running(); }
  size_t QueuedLines() const;
  int RollHeight() const { return m_roll.Height(); }
  HDC PictureDC() const { return m_dcMem; }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
  DECLARE_MESSAGE_MAP()

 private:
  void MoveToRoll();
  void DrawScrollStep();

  int m_nX = 0, m_nY = 0, m_nHeight = 0, m_nWidth = 0;
  COLORREF m_crBack = RGB(0, 0, 255);
  COLORREF m_crText = RGB(255, 0, 0);
  NoticeRoll m_roll{0, 0};
  mutable std::mutex m_csQueue;  // AddText against the timer's taking
  HDC m_dcMem = nullptr;
  HBITMAP m_hBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
};
