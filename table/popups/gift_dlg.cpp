/*
 * Plays a GIF in a see-through window, with a worker thread doing the drawing. ShowGift ends the
 * old picture, loads the new one and calls InitAnimation, which starts the thread; the thread then
 * repeats DrawFrameStep until the exit event is set or the play ends. Destroy sets that event and
 * waits for the thread, so the memory DC, the events and the delays are freed only once nobody
 * draws with them. OnPaint fills the background alone; the frames come from the thread.
 */
#include "table/popups/gift_dlg.h"

#include "framework/services/zq_test_records.h"

#include <string>

namespace {

using namespace Gdiplus;

// OnPaint fills with this same white. The two must stay equal, or the empty window would show as a
// solid block.
constexpr COLORREF kColourKey = RGB(255, 255, 255);
constexpr PROPID kFrameDelayTag = 0x5100;  // PropertyTagFrameDelay
// The "time" frame dimension.
const GUID kTimeDimension = {
    0x6aedbd6d, 0x3fb5, 0x418a, {0x83, 0xa7, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};

}  // namespace

// ---- the animated picture -------------------------------------------------------

CAnimatedGifImage::CAnimatedGifImage(const WCHAR* pszPath, BOOL bUseEmbeddedColorManagement)
    : Image(pszPath, bUseEmbeddedColorManagement) {
  if (GetLastStatus() != Ok) return;  // not loadable: no frames, nothing drawn
  m_nWidth = int(GetWidth());
  m_nHeight = int(GetHeight());
  const UINT nDimensions = GetFrameDimensionsCount();
  if (nDimensions > 0) {
    // The frames are counted along the first dimension listed; if the list cannot be read the
    // count stays 0 and InitAnimation starts no thread.
    std::vector<GUID> dims(nDimensions);
    if (GetFrameDimensionsList(dims.data(), nDimensions) == Ok)
      m_nFrameCount = GetFrameCount(&dims[0]);
  }
  // The delays are read only when the property is there and its value is a
  // list of 32-bit numbers; otherwise every frame gets the default.
  const UINT nSize = GetPropertyItemSize(kFrameDelayTag);
  if (nSize >= sizeof(PropertyItem)) {
    // GDI+ writes the header and the value it points to into this one buffer, so the buffer has to
    // live until the delays are copied, and the length may not exceed what follows the header.
    std::vector<BYTE> buffer(nSize);
    auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
    if (GetPropertyItem(kFrameDelayTag, nSize, item) == Ok && item->type == PropertyTagTypeLong &&
        item->value && item->length <= nSize - sizeof(PropertyItem))
      m_frameDelays = GifDelaysFromProperty(item->value, item->length);
  }
  m_bInitOk = 1;
}

// The thread draws through the Image base, so it must have ended before that base is destroyed.
CAnimatedGifImage::~CAnimatedGifImage() { Destroy(); }

// Prepares the memory bitmap and starts the thread. A picture that failed to load or has a single
// frame gets neither. When an event or the thread cannot be made, what was already created stays
// for Destroy to free.
bool CAnimatedGifImage::InitAnimation(HWND hWnd, const RECT& rc) {
  m_hTargetWnd = hWnd;
  m_ptDest = {rc.left, rc.top};
  if (!m_bInitOk || m_nFrameCount <= 1) return false;
  if (!m_hMemDC) {
    HDC hDC = ::GetDC(hWnd);
    m_hMemDC = ::CreateCompatibleDC(hDC);
    // Made from the window's DC: a new memory DC holds a monochrome bitmap, and one compatible
    // with it would lose the colours.
    m_hMemBitmap = ::CreateCompatibleBitmap(hDC, m_nWidth, m_nHeight);
    ::ReleaseDC(hWnd, hDC);
    // Kept because Destroy must select it back; a bitmap still selected into a DC cannot be
    // deleted.
    m_hOldBitmap = ::SelectObject(m_hMemDC, m_hMemBitmap);
  }
  if (m_hThread) return true;
  m_bPlaying = 1;
  m_hExit = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Manual reset and set from the start, so each step passes through while playing. An event that
  // reset itself would stop the thread at its second frame.
  m_hPause = ::CreateEventA(nullptr, TRUE, TRUE, nullptr);
  if (!m_hExit || !m_hPause) return false;
  m_hThread = ::CreateThread(nullptr, 0, &ThreadProc, this, CREATE_SUSPENDED, nullptr);
  if (!m_hThread) return false;
  ::ResumeThread(m_hThread);
  return true;
}

DWORD WINAPI CAnimatedGifImage::ThreadProc(LPVOID pParam) {
  auto* self = static_cast<CAnimatedGifImage*>(pParam);
  while (self->DrawFrameStep()) {
  }
  return 0;
}

// One turn of the thread: wait while paused, draw the current frame, wait out its delay, then
// select the next one. Without a DC for the window the drawing is skipped, but the timing goes on.
bool CAnimatedGifImage::DrawFrameStep() {
  ::WaitForSingleObject(m_hPause, INFINITE);
  HDC hDC = ::GetDC(m_hTargetWnd);
  if (hDC) {
    const int oldMode = ::SetStretchBltMode(hDC, COLORONCOLOR);
    // The bitmap is cleared for each frame, or the last frame would show through the transparent
    // parts of this one.
    RECT rc{0, 0, m_nWidth, m_nHeight};
    ::FillRect(m_hMemDC, &rc, ::GetSysColorBrush(COLOR_WINDOW));
    {
      // The inner block ends the Graphics before the BitBlt, so GDI+ has finished with the memory
      // DC when it is copied.
      Graphics g(m_hMemDC);
      g.DrawImage(this, 0, 0, m_nWidth, m_nHeight);
    }
    ::BitBlt(hDC, m_ptDest.x, m_ptDest.y, m_nWidth, m_nHeight, m_hMemDC, 0, 0, SRCCOPY);
    ::SetStretchBltMode(hDC, oldMode);
    ::ReleaseDC(m_hTargetWnd, hDC);
  }
  const unsigned delay = GifFrameDelayMs(m_frameDelays, m_nCurFrame);
  if (ZQTestRecordsOn()) {
    // DrawnCount and DrawnFrames read the log from other threads while this one writes it.
    std::lock_guard<std::mutex> lock(m_drawnLock);
    m_drawn.Record(m_nCurFrame, delay);
  }
  // Waiting on the exit event instead of sleeping lets Destroy cut a delay short, even one of 5000
  // ms.
  if (::WaitForSingleObject(m_hExit, delay) == WAIT_OBJECT_0) return false;
  size_t next = 0;
  if (GifNextFrame(m_nCurFrame, m_nFrameCount, m_bPlayOnce != 0, &next) == GifStep::kHold) {
    ::WaitForSingleObject(m_hExit, INFINITE);  // the last frame stays
    return false;
  }
  m_nCurFrame = unsigned(next);
  SelectActiveFrame(&kTimeDimension, m_nCurFrame);
  return true;
}

// A pause takes hold at the start of the next step: the frame on screen still runs out its delay
// first. Without a running thread the call does nothing.
void CAnimatedGifImage::SetPlaying(BOOL bRun) {
  if (m_nFrameCount <= 1 || !m_hThread) return;
  if (bRun && !m_bPlaying) ::SetEvent(m_hPause);
  if (!bRun && m_bPlaying) ::ResetEvent(m_hPause);
  m_bPlaying = bRun ? 1 : 0;
}

void CAnimatedGifImage::Destroy() {
  if (m_hThread) {
    // A paused thread waits on the pause event alone and would not notice the exit event, so the
    // wait for its end would never return.
    if (!m_bPlaying) ::SetEvent(m_hPause);
    ::SetEvent(m_hExit);
    ::WaitForSingleObject(m_hThread, INFINITE);
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
  }
  if (m_hExit) ::CloseHandle(m_hExit);
  if (m_hPause) ::CloseHandle(m_hPause);
  // With the handles cleared a second call frees nothing twice, which matters because the
  // destructor calls Destroy again.
  m_hExit = m_hPause = nullptr;
  m_frameDelays.clear();
  if (m_hMemDC) {
    ::SelectObject(m_hMemDC, m_hOldBitmap);
    ::DeleteDC(m_hMemDC);
  }
  if (m_hMemBitmap) ::DeleteObject(m_hMemBitmap);
  m_hMemDC = nullptr;
  m_hMemBitmap = nullptr;
  m_hTargetWnd = nullptr;
}

size_t CAnimatedGifImage::DrawnCount() const {
  std::lock_guard<std::mutex> lock(m_drawnLock);
  return m_drawn.Count();
}

std::vector<CAnimatedGifImage::DrawnFrame> CAnimatedGifImage::DrawnFrames() const {
  std::lock_guard<std::mutex> lock(m_drawnLock);
  return m_drawn.Frames();
}

// ---- the window -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CGeneralGiftGifDlg, CDialog)

BEGIN_MESSAGE_MAP(CGeneralGiftGifDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CGeneralGiftGifDlg::CGeneralGiftGifDlg() = default;

CGeneralGiftGifDlg::~CGeneralGiftGifDlg() {
  if (m_hWnd) {
    ::KillTimer(m_hWnd, kHideTimer);
    // The picture goes first, as its thread draws into this window. The call further down covers a
    // dialog whose window was never created.
    DestroyPicture();
    DestroyWindow();
  }
  DestroyPicture();
}

BOOL CGeneralGiftGifDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowWindow(SW_HIDE);
  ZQMakeColourKeyedToolWindow(m_hWnd, kColourKey);
  ::SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE,
                      ::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  // FALSE keeps the dialog manager from giving a control the focus.
  return FALSE;
}

// Blocks until the drawing thread has ended; without a picture it does nothing.
void CGeneralGiftGifDlg::DestroyPicture() { m_pImage.reset(); }

// A window without an owner counts as not away.
bool CGeneralGiftGifDlg::OwnerAway() const {
  const HWND hOwner = ::GetWindow(m_hWnd, GW_OWNER);
  return hOwner && (!::IsWindowVisible(hOwner) || ::IsIconic(hOwner));
}

void CGeneralGiftGifDlg::ShowGift(const char* pszName) {
  // The old thread ends before a new picture is made; a name without a file
  // leaves the window empty, not playing what it played before.
  if (m_pImage) {
    DestroyPicture();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
  }
  if (OwnerAway()) {
    ShowWindow(SW_HIDE);
    return;
  }
  const std::string path =
      ZQPopupProgramFolder() + "\\effect\\" + (pszName ? pszName : "") + ".gif";
  // The name "rose" looks for effect\rose.gif. GDI+ has to be running before an Image is
  // constructed, so the session is ensured first.
  if (pszName && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES &&
      ZQEnsureGdiplusSession()) {
    m_pImage.reset(new CAnimatedGifImage(ZQWideFromAnsi(path).c_str()));
    // Set before InitAnimation, because the thread reads it as soon as it runs.
    m_pImage->m_bPlayOnce = m_bAutoHide ? 1 : 0;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    m_pImage->InitAnimation(m_hWnd, rc);
  }
  ShowWindow(SW_SHOWNOACTIVATE);
  // Setting a timer with the same id restarts it, so a gift that follows another gets its full
  // period. The period counts from here, however long the animation is.
  if (m_bAutoHide) {
    ::SetTimer(m_hWnd, kHideTimer, kHidePeriod, nullptr);
    m_nHidePeriodAsked = kHidePeriod;
  }
}

void CGeneralGiftGifDlg::HideGift() {
  DestroyPicture();
  if (m_hWnd) ShowWindow(SW_HIDE);
}

void CGeneralGiftGifDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kHideTimer) {
    // The timer keeps running with nothing to do until the next ShowGift.
    DestroyPicture();
    ShowWindow(SW_HIDE);
  }
  CDialog::OnTimer(nIDEvent);
}

void CGeneralGiftGifDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  {
    Graphics g(hDC);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    SolidBrush white{Color(0xFFFFFFFF)};
    g.FillRectangle(&white, INT(rc.left), INT(rc.top), INT(rc.right - rc.left),
                    INT(rc.bottom - rc.top));
  }
  ::EndPaint(m_hWnd, &ps);
}
