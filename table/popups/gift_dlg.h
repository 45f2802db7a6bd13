// The gift and effect window: a click-through, colour-keyed popup over the table
// that plays an animated picture from the program's "effect" folder. Effects
// play once and hide after 1200 ms; seat ornaments (m_bAutoHide = FALSE) loop
// and stay. The frame creates each once (CreateHidden), places it, then calls
// ShowGift (name).
#pragma once

#include "afx/dialog.h"
#include "table/popups/gif_frames.h"
#include "table/popups/popup_support.h"

#include <memory>
#include <mutex>
#include <vector>

// A GDI+ picture that draws its frames into a window on a thread of its own.
class CAnimatedGifImage : public Gdiplus::Image {
 public:
  CAnimatedGifImage(const WCHAR* pszPath, BOOL bUseEmbeddedColorManagement = FALSE);
  ~CAnimatedGifImage() override;
  CAnimatedGifImage(const CAnimatedGifImage&) = delete;
  CAnimatedGifImage& operator=(const CAnimatedGifImage&) = delete;

  bool InitAnimation(HWND hWnd, const RECT& rc);  // true when a thread plays it
  void SetPlaying(BOOL bRun);
  void Destroy();

  unsigned FrameCount() const { return m_nFrameCount; }
  // Test tooling: the first frames drawn with the delay asked after each, in
  // order, and how many were drawn in all; kept only while the test records
  // are on (ZQSetTestRecords).
  using DrawnFrame = GifDrawnFrame;
  static constexpr size_t kKeptFrames = CGifDrawnLog::kKeptFrames;
  std::vector<DrawnFrame> DrawnFrames() const;
  size_t DrawnCount() const;

  BYTE m_bPlayOnce = 1;

 private:
  static DWORD WINAPI ThreadProc(LPVOID pParam);
  bool DrawFrameStep();  // false: stop

  HANDLE m_hThread = nullptr;
  HANDLE m_hPause = nullptr;
  HANDLE m_hExit = nullptr;
  HWND m_hTargetWnd = nullptr;
  unsigned m_nFrameCount = 0;
  unsigned m_nCurFrame = 0;
  BYTE m_bInitOk = 0;
  BYTE m_bPlaying = 0;
  std::vector<uint32_t> m_frameDelays;
  POINT m_ptDest{};
  int m_nWidth = 0, m_nHeight = 0;
  HDC m_hMemDC = nullptr;
  HBITMAP m_hMemBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  mutable std::mutex m_drawnLock;
  CGifDrawnLog m_drawn;
};

class CGeneralGiftGifDlg : public CDialog {
  DECLARE_DYNAMIC(CGeneralGiftGifDlg)

 public:
  enum { IDD = 213 };
  static constexpr UINT_PTR kHideTimer = 1;
  static constexpr UINT kHidePeriod = 1200;  // ms

  CGeneralGiftGifDlg();
  ~CGeneralGiftGifDlg() override;

  BOOL CreateHidden(CWnd* pParent) { return Create(IDD, pParent); }
  // Replaces what the window played. Nothing shows while the owner is hidden
  // or minimised: the window would float over whatever lies beneath.
  void ShowGift(const char* pszName);
  // The owner went away: the picture goes and the window hides.
  void HideGift();

  CAnimatedGifImage* Picture() const { return m_pImage.get(); }
  UINT HidePeriodAsked() const { return m_nHidePeriodAsked; }  // 0: none

  BOOL m_bAutoHide = TRUE;

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  DECLARE_MESSAGE_MAP()

 private:
  void DestroyPicture();
  bool OwnerAway() const;

  std::unique_ptr<CAnimatedGifImage> m_pImage;
  UINT m_nHidePeriodAsked = 0;
};
