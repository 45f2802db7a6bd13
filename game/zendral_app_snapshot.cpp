// The table's screenshot: the whole main window, frame included, copied to
// the clipboard and written as a JPEG file named by the local time.
#include "framework/paint/zq_image.h"
#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_outside_libs.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"

#include <windows.h>

#include <cstdio>

namespace {

constexpr int kSnapshotQuality = 60;

// The window's whole rectangle as a bitmap compatible with its DC; none on failure.
HBITMAP CopyWindowPicture(HWND hWnd) {
  RECT rc;
  if (!::GetWindowRect(hWnd, &rc)) return nullptr;
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  if (cx <= 0 || cy <= 0) return nullptr;
  HDC hWindowDC = ::GetWindowDC(hWnd);
  if (!hWindowDC) return nullptr;
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hWindowDC, cx, cy);
  HDC hMemDC = hBitmap ? ::CreateCompatibleDC(hWindowDC) : nullptr;
  if (hMemDC) {
    HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
    ::BitBlt(hMemDC, 0, 0, cx, cy, hWindowDC, 0, 0, SRCCOPY);
    ::SelectObject(hMemDC, hOld);
    ::DeleteDC(hMemDC);
  } else if (hBitmap) {
    ::DeleteObject(hBitmap);
    hBitmap = nullptr;
  }
  ::ReleaseDC(hWnd, hWindowDC);
  return hBitmap;
}

}  // namespace

BOOL CZendralApp::SnapshotWindow(char* pszPath, size_t nSize) {
  if (!pszPath || nSize == 0) return FALSE;
  pszPath[0] = '\0';
  HWND hWnd = m_pMainWnd ? m_pMainWnd->GetSafeHwnd() : nullptr;
  CZendralDoc* pDoc = GetDoc();
  if (!hWnd || !::IsWindow(hWnd) || !pDoc) return FALSE;
  HBITMAP hBitmap = CopyWindowPicture(hWnd);
  if (!hBitmap) return FALSE;
  // The clipboard takes a copy of its own; a busy clipboard does not stop the file.
  if (HBITMAP hCopy = static_cast<HBITMAP>(::CopyImage(hBitmap, IMAGE_BITMAP, 0, 0, 0)))
    if (!CopyBitmapToClipboard(hCopy)) ::DeleteObject(hCopy);
  HGLOBAL hDib = DdbToDib(hBitmap);
  ::DeleteObject(hBitmap);
  if (!hDib) return FALSE;
  const CString strFolder = pDoc->m_strSnapshotPath;
  MakeDirectoryPath(strFolder);
  SYSTEMTIME st;
  ::GetLocalTime(&st);
  const int n = std::snprintf(pszPath, nSize, "%s\\%04d年%02d月%02d日%02d时%02d分%02d秒%03d.jpg",
                              (const char*)strFolder, st.wYear, st.wMonth, st.wDay, st.wHour,
                              st.wMinute, st.wSecond, st.wMilliseconds);
  BOOL bWritten = FALSE;
  if (n > 0 && size_t(n) < nSize) {
    SaveDibAsJpeg(hDib, pszPath, kSnapshotQuality);
    // The image library writes nothing when it is missing: no file, no success.
    bWritten = FileExists(pszPath);
  }
  ::GlobalFree(hDib);
  if (!bWritten) pszPath[0] = '\0';
  return bWritten;
}
