/*
 * Builds fonts and bitmaps, ties window DCs to a scope, buffers drawing off screen and undoes
 * selections. Creation functions hand the new handle to Take, which deletes the object held before
 * and stores the result even when it is null, so a failed creation leaves the wrapper empty. The
 * DC classes acquire in the constructor and release in the destructor. CMemDC also copies its
 * buffer to the target there, so the target DC must still be valid at that point.
 */
#include "afx/gdi.h"

#include "afx/module.h"
#include "afx/wnd.h"

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, HDC hDC) {
  // Stays null when the caller supplies a DC, so only a DC obtained here is released below. At 96
  // dpi, 90 tenths of a point give 90 * 96 / 720 = 12, stored as -12.
  HDC hScreen = hDC ? nullptr : ::GetDC(nullptr);
  HDC hMeasure = hDC ? hDC : hScreen;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynA(lf.lfFaceName, lpszFaceName ? lpszFaceName : "", LF_FACESIZE);
  // Tenths of a point to device pixels: the height of the character cell, so
  // the value is negative.
  lf.lfHeight = -::MulDiv(nPointSize, ::GetDeviceCaps(hMeasure, LOGPIXELSY), 720);
  if (hScreen) ::ReleaseDC(nullptr, hScreen);
  return CreateFontIndirect(&lf);
}

CSize CBitmapHandle::GetSize() const {
  BITMAP bm{};
  if (!m_hObject || !GetBitmap(&bm)) return CSize();
  return CSize(bm.bmWidth, bm.bmHeight);
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
  HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(2) /* RT_BITMAP */);
  return Take(::LoadBitmapA(hInst, lpszResourceName));
}

BOOL CBitmap::CreateDIBSection(int nWidth, int nHeight, WORD nBitCount, void** ppBits) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = nWidth;
  bmi.bmiHeader.biHeight = -nHeight;  // top-down: row 0 first in memory
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = nBitCount;
  bmi.bmiHeader.biCompression = BI_RGB;
  void* pBits = nullptr;
  BOOL ok = Take(::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0));
  // The pixels belong to the bitmap: the pointer dies with it. Rows are padded to 4 bytes, so 3
  // pixels at 24 bits take 12 bytes, not 9.
  if (ppBits) *ppBits = ok ? pBits : nullptr;
  return ok;
}

CPaintDC::CPaintDC(CWnd* pWnd) : CPaintDC(pWnd->GetSafeHwnd()) {}
CPaintDC::CPaintDC(HWND hWnd) : m_hWnd(hWnd) { m_hDC = ::BeginPaint(hWnd, &m_ps); }
CPaintDC::~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }

CClientDC::CClientDC(CWnd* pWnd) : CClientDC(pWnd ? pWnd->GetSafeHwnd() : nullptr) {}
CClientDC::CClientDC(HWND hWnd) : m_hWnd(hWnd) { m_hDC = ::GetDC(hWnd); }
CClientDC::~CClientDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
}

CWindowDC::CWindowDC(CWnd* pWnd) : CWindowDC(pWnd ? pWnd->GetSafeHwnd() : nullptr) {}
CWindowDC::CWindowDC(HWND hWnd) : m_hWnd(hWnd) { m_hDC = ::GetWindowDC(hWnd); }
CWindowDC::~CWindowDC() {
  if (m_hDC) ::ReleaseDC(m_hWnd, m_hDC);
}

CMemDC::CMemDC(CDCHandle target) : m_target(target) {
  target.GetClipBox(&m_rc);
  Init();
}

CMemDC::CMemDC(CDCHandle target, const RECT& rc) : m_target(target), m_rc(rc) { Init(); }

void CMemDC::Init() {
  // The bitmap is made compatible with the target, not with m_dc: a new memory DC holds a
  // monochrome bitmap and would yield another one.
  if (!m_dc.CreateCompatibleDC(m_target) ||
      !m_bitmap.CreateCompatibleBitmap(m_target, m_rc.Width(), m_rc.Height())) {
    // Without a buffer the drawing goes straight to the target.
    m_dc.DeleteDC();
    m_hDC = m_target;
    return;
  }
  m_hOldBitmap = m_dc.SelectObject(m_bitmap.m_hObject);
  // The rectangle's top-left is pixel (0, 0) of the bitmap, so callers keep
  // the target's coordinates.
  m_dc.SetViewportOrg(-m_rc.left, -m_rc.top);
  m_hDC = m_dc;
}

CMemDC::~CMemDC() {
  // Null after the fallback in Init: the drawing is already on the target.
  if (!m_dc.m_hDC) return;
  m_target.BitBlt(m_rc.left, m_rc.top, m_rc.Width(), m_rc.Height(), m_dc, m_rc.left, m_rc.top,
                  SRCCOPY);
  // m_bitmap is destroyed before m_dc, and GDI can't delete a bitmap that is still selected.
  m_dc.SelectObject(m_hOldBitmap);
}

BOOL CSelectScope::Select(HGDIOBJ hObject) {
  Kind kind;
  switch (::GetObjectType(hObject)) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
      kind = kPen;
      break;
    case OBJ_BRUSH:
      kind = kBrush;
      break;
    case OBJ_FONT:
      kind = kFont;
      break;
    case OBJ_BITMAP:
      kind = kBitmap;
      break;
    default:
      return FALSE;
  }
  HGDIOBJ hOld = ::SelectObject(m_hDC, hObject);
  if (!hOld || hOld == HGDI_ERROR) return FALSE;
  // Only the first displaced object counts: selecting pen A, then B, returns A the second time,
  // but Restore must put back the pen from before A.
  if (!m_hOriginal[kind]) m_hOriginal[kind] = hOld;
  return TRUE;
}

BOOL CSelectScope::SelectPalette(HPALETTE hPalette, BOOL bForceBackground) {
  HPALETTE hOld = ::SelectPalette(m_hDC, hPalette, bForceBackground);
  if (!hOld) return FALSE;
  if (!m_hOriginalPalette) m_hOriginalPalette = hOld;
  return TRUE;
}

void CSelectScope::Restore() {
  for (HGDIOBJ& h : m_hOriginal) {
    // Clearing each slot makes a second Restore, such as the destructor's, do nothing.
    if (h) ::SelectObject(m_hDC, std::exchange(h, nullptr));
  }
  if (m_hOriginalPalette) ::SelectPalette(m_hDC, std::exchange(m_hOriginalPalette, nullptr), TRUE);
}
