/*
 * Drives a strip window by whichever timer NoticeRoll reports as running: AddText measures and
 * queues a line, and OnTimer ticks the roll, then resizes the window or draws the next scroll
 * step. Drawing goes to an off-screen bitmap made in OnInitDialog, which OnPaint merely copies.
 * The extent of a line comes from that bitmap's device context, so Create has to come before
 * AddText for a line to be measured.
 */
#include "table/popups/notice_bar.h"

#include <string>

BEGIN_MESSAGE_MAP(CNoticeBar, CDialog)
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CNoticeBar::CNoticeBar() = default;

CNoticeBar::~CNoticeBar() {
  if (m_hWnd) DestroyWindow();
  // The old bitmap goes back in first, since GDI does not delete a bitmap still selected into a
  // device context.
  if (m_dcMem) {
    ::SelectObject(m_dcMem, m_hOldBitmap);
    ::DeleteDC(m_dcMem);
  }
  if (m_hBitmap) ::DeleteObject(m_hBitmap);
}

BOOL CNoticeBar::Create(CWnd* pParent, int x, int y, int cx, int cy) {
  m_nX = x;
  m_nY = y;
  m_nWidth = cx;
  m_nHeight = cy;
  m_roll = NoticeRoll(cx, cy);
  // OnInitDialog runs inside this call and sizes the bitmap from the fields set above.
  if (!CDialog::Create(IDD, pParent)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CNoticeBar::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  HDC hDC = ::GetDC(m_hWnd);
  m_dcMem = ::CreateCompatibleDC(hDC);
  m_hBitmap = ::CreateCompatibleBitmap(hDC, m_nWidth, m_nHeight);
  ::ReleaseDC(m_hWnd, hDC);
  m_hOldBitmap = ::SelectObject(m_dcMem, m_hBitmap);
  RECT rc{0, 0, m_nWidth, m_nHeight};
  HBRUSH hBack = ::CreateSolidBrush(m_crBack);
  ::FillRect(m_dcMem, &rc, hBack);
  ::DeleteObject(hBack);
  ::SetTimer(m_hWnd, UINT_PTR(NoticeTimer::kIdle), kNoticeIdlePeriod, nullptr);
  return TRUE;
}

void CNoticeBar::AddText(const char* pszText, int nLength) {
  if (!pszText || nLength < 0) return;
  const size_t nShown = NoticeTextLength(pszText, size_t(nLength));
  SIZE size{};
  // Measured before the lock is taken, so a tick does not wait for it; without a device context
  // the extent stays 0.
  if (m_dcMem) ::GetTextExtentPoint32A(m_dcMem, pszText, int(nShown), &size);
  std::lock_guard<std::mutex> lock(m_csQueue);
  m_roll.Queue(pszText, nShown, size.cx, size.cy);
}

size_t CNoticeBar::QueuedLines() const {
  std::lock_guard<std::mutex> lock(m_csQueue);
  return m_roll.Queued();
}

void CNoticeBar::SetPosition(int x, int y) {
  m_nX = x;
  m_nY = y;
  MoveToRoll();
}

void CNoticeBar::MoveToRoll() {
  if (m_hWnd)
    SetWindowPos(nullptr, m_nX, m_nY, m_nWidth, m_roll.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CNoticeBar::OnTimer(UINT_PTR nIDEvent) {
  const NoticeTimer before = m_roll.Running();
  // A tick still queued from a timer already killed carries another id and is ignored.
  if (nIDEvent == UINT_PTR(before)) {
    NoticeTimer after;
    {
      std::lock_guard<std::mutex> lock(m_csQueue);
      after = m_roll.Tick();
    }
    if (before == NoticeTimer::kRollDown || before == NoticeTimer::kRollUp) MoveToRoll();
    if (before == NoticeTimer::kScroll) DrawScrollStep();
    if (after != before) {
      ::KillTimer(m_hWnd, UINT_PTR(before));
      ::SetTimer(m_hWnd, UINT_PTR(after), NoticeTimerPeriod(after), nullptr);
    }
  }
  CDialog::OnTimer(nIDEvent);
}

void CNoticeBar::DrawScrollStep() {
  if (!m_dcMem) return;
  RECT rc{0, 0, m_nWidth, m_nHeight};
  HBRUSH hBack = ::CreateSolidBrush(m_crBack);
  ::FillRect(m_dcMem, &rc, hBack);
  ::DeleteObject(hBack);
  ::SetTextColor(m_dcMem, m_crText);
  ::SetBkMode(m_dcMem, TRANSPARENT);
  SIZE size{};
  // Tick may already have moved on to the next line, so the step's own text and left edge are
  // read, not the current line's.
  const std::string& text = m_roll.DrawnText();
  ::GetTextExtentPoint32A(m_dcMem, text.c_str(), int(text.size()), &size);
  RECT rcText{m_roll.DrawnLeft(), int(float(m_nHeight - size.cy) * 0.5f), m_nWidth, m_nHeight};
  ::DrawTextA(m_dcMem, text.c_str(), int(text.size()), &rcText, DT_VCENTER);
  HDC hDC = ::GetDC(m_hWnd);
  ::BitBlt(hDC, 0, 0, m_nWidth, m_nHeight, m_dcMem, 0, 0, SRCCOPY);
  ::ReleaseDC(m_hWnd, hDC);
}

void CNoticeBar::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  if (m_dcMem) ::BitBlt(hDC, 0, 0, m_nWidth, m_nHeight, m_dcMem, 0, 0, SRCCOPY);
  ::EndPaint(m_hWnd, &ps);
}

void CNoticeBar::OnDestroy() {
  CDialog::OnDestroy();
  // The ids 1 to 4 are the NoticeTimer values.
  for (UINT_PTR id = 1; id <= 4; ++id) ::KillTimer(m_hWnd, id);
  std::lock_guard<std::mutex> lock(m_csQueue);
  m_roll.Clear();
}
