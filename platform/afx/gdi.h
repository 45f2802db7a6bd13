// GDI wrappers. Ownership is part of the type: each object comes as a
// borrowing handle (copyable, never deletes) and an owning form (movable, not
// copyable, deletes what it holds). Device contexts are tied to a scope.
//
//   CPenHandle / CPen, CBrushHandle / CBrush, CFontHandle / CFont,
//   CBitmapHandle / CBitmap, CRgnHandle / CRgn, CPaletteHandle / CPalette
//   CDCHandle   borrowed DC: every drawing operation; painting code takes one
//   CDC         owning DC (DeleteDC): CreateCompatibleDC, CreateIC
//   CPaintDC    BeginPaint/EndPaint of a window
//   CClientDC   GetDC/ReleaseDC; CWindowDC: GetWindowDC/ReleaseDC
//   CMemDC      off-screen copy of a rectangle of a DC, copied back at the end
//   CSelectScope puts back every object selected through it
#pragma once

#include "afx/geometry.h"

#include <windows.h>

#include <utility>

class CWnd;

// --- GDI objects --------------------------------------------------------------

// Holds one GDI object handle without owning it.
template <class H>
class CGdiObjectHandle {
 public:
  using HandleType = H;
  CGdiObjectHandle() = default;
  explicit CGdiObjectHandle(H h) : m_hObject(h) {}

  // attributes
  H m_hObject = nullptr;
  operator H() const { return m_hObject; }  // NOLINT: passes to the API as MFC does
  H GetSafeHandle() const { return m_hObject; }
  int GetObject(int nCount, void* pObject) const {
    return ::GetObjectA(m_hObject, nCount, pObject);
  }
};

// The owning form of a handle class: deletes the object when it goes, moves,
// never copies.
template <class Handle>
class CGdiObjectOwner : public Handle {
 public:
  using H = typename Handle::HandleType;
  CGdiObjectOwner() = default;
  ~CGdiObjectOwner() { DeleteObject(); }
  CGdiObjectOwner(const CGdiObjectOwner&) = delete;
  CGdiObjectOwner& operator=(const CGdiObjectOwner&) = delete;
  CGdiObjectOwner(CGdiObjectOwner&& o) noexcept { this->m_hObject = o.Detach(); }
  CGdiObjectOwner& operator=(CGdiObjectOwner&& o) noexcept {
    if (this != &o) Attach(o.Detach());
    return *this;
  }

  // Takes over h, deleting what was held before.
  void Attach(H h) {
    DeleteObject();
    this->m_hObject = h;
  }
  H Detach() { return std::exchange(this->m_hObject, nullptr); }
  BOOL DeleteObject() {
    if (!this->m_hObject) return FALSE;
    return ::DeleteObject(Detach());
  }

 protected:
  BOOL Take(H h) {
    Attach(h);
    return h != nullptr;
  }
};

class CPenHandle : public CGdiObjectHandle<HPEN> {
 public:
  using CGdiObjectHandle::CGdiObjectHandle;
  BOOL GetLogPen(LOGPEN* p) const { return GetObject(sizeof(LOGPEN), p) == sizeof(LOGPEN); }
};

class CPen : public CGdiObjectOwner<CPenHandle> {
 public:
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Take(::CreatePen(nPenStyle, nWidth, crColor));
  }
  BOOL CreatePenIndirect(const LOGPEN* p) { return Take(::CreatePenIndirect(p)); }
};

class CBrushHandle : public CGdiObjectHandle<HBRUSH> {
 public:
  using CGdiObjectHandle::CGdiObjectHandle;
  BOOL GetLogBrush(LOGBRUSH* p) const { return GetObject(sizeof(LOGBRUSH), p) == sizeof(LOGBRUSH); }
};

class CBrush : public CGdiObjectOwner<CBrushHandle> {
 public:
  BOOL CreateSolidBrush(COLORREF crColor) { return Take(::CreateSolidBrush(crColor)); }
  BOOL CreatePatternBrush(HBITMAP hBitmap) { return Take(::CreatePatternBrush(hBitmap)); }
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor) {
    return Take(::CreateHatchBrush(nIndex, crColor));
  }
  BOOL CreateBrushIndirect(const LOGBRUSH* p) { return Take(::CreateBrushIndirect(p)); }
};

class CFontHandle : public CGdiObjectHandle<HFONT> {
 public:
  using CGdiObjectHandle::CGdiObjectHandle;
  BOOL GetLogFont(LOGFONTA* p) const { return GetObject(sizeof(LOGFONTA), p) == sizeof(LOGFONTA); }
};

class CFont : public CGdiObjectOwner<CFontHandle> {
 public:
  BOOL CreateFontIndirect(const LOGFONTA* p) { return Take(::CreateFontIndirectA(p)); }
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight,
                  BYTE bItalic, BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision,
                  BYTE nClipPrecision, BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
    return Take(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic,
                              bUnderline, cStrikeOut, nCharSet, nOutPrecision, nClipPrecision,
                              nQuality, nPitchAndFamily, lpszFacename));
  }
  // A font of nPointSize tenths of a point, measured on hDC (the screen when null).
  BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, HDC hDC = nullptr);
};

class CBitmapHandle : public CGdiObjectHandle<HBITMAP> {
 public:
  using CGdiObjectHandle::CGdiObjectHandle;
  BOOL GetBitmap(BITMAP* p) const { return GetObject(sizeof(BITMAP), p) == sizeof(BITMAP); }
  // Width and height in pixels; 0 by 0 when empty.
  CSize GetSize() const;
};

class CBitmap : public CGdiObjectOwner<CBitmapHandle> {
 public:
  // From the module that holds the bitmap: the resource module, then the program.
  BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }
  BOOL LoadBitmap(LPCSTR lpszResourceName);
  BOOL CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight) {
    return Take(::CreateCompatibleBitmap(hDC, nWidth, nHeight));
  }
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Take(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
  }
  // A top-down DIB section of nBitCount bits per pixel (no palette for 16, 24
  // and 32 bits); *ppBits, when given, receives the first row.
  BOOL CreateDIBSection(int nWidth, int nHeight, WORD nBitCount, void** ppBits = nullptr);
};

class CRgnHandle : public CGdiObjectHandle<HRGN> {
 public:
  using CGdiObjectHandle::CGdiObjectHandle;
  // nCombineMode as CombineRgn (RGN_AND, RGN_OR, RGN_DIFF, RGN_XOR, RGN_COPY).
  int CombineRgn(HRGN hSrc1, HRGN hSrc2, int nCombineMode) {
    return ::CombineRgn(m_hObject, hSrc1, hSrc2, nCombineMode);
  }
  int CopyRgn(HRGN hSrc) { return ::CombineRgn(m_hObject, hSrc, nullptr, RGN_COPY); }
  int OffsetRgn(int x, int y) { return ::OffsetRgn(m_hObject, x, y); }
  BOOL SetRectRgn(int x1, int y1, int x2, int y2) {
    return ::SetRectRgn(m_hObject, x1, y1, x2, y2);
  }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(m_hObject, x, y); }
  BOOL EqualRgn(HRGN hOther) const { return ::EqualRgn(m_hObject, hOther); }
  int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(m_hObject, lpRect); }
};

class CRgn : public CGdiObjectOwner<CRgnHandle> {
 public:
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2) {
    return Take(::CreateRectRgn(x1, y1, x2, y2));
  }
  BOOL CreateRectRgnIndirect(const RECT* p) { return Take(::CreateRectRgnIndirect(p)); }
  BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3) {
    return Take(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
  }
  BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) {
    return Take(::CreateEllipticRgn(x1, y1, x2, y2));
  }
  BOOL CreateEllipticRgnIndirect(const RECT* p) { return Take(::CreateEllipticRgnIndirect(p)); }
  BOOL CreatePolygonRgn(const POINT* pPoints, int nCount, int nMode) {
    return Take(::CreatePolygonRgn(pPoints, nCount, nMode));
  }
};

class CPaletteHandle : public CGdiObjectHandle<HPALETTE> {
 public:
  using CGdiObjectHandle::CGdiObjectHandle;
  int GetEntryCount() const {
    WORD n = 0;
    return GetObject(sizeof n, &n) ? n : 0;
  }
  UINT GetPaletteEntries(UINT nStart, UINT nCount, PALETTEENTRY* p) const {
    return ::GetPaletteEntries(m_hObject, nStart, nCount, p);
  }
};

class CPalette : public CGdiObjectOwner<CPaletteHandle> {
 public:
  BOOL CreatePalette(const LOGPALETTE* p) { return Take(::CreatePalette(p)); }
  BOOL CreateHalftonePalette(HDC hDC) { return Take(::CreateHalftonePalette(hDC)); }
};

// --- device contexts ------------------------------------------------------------

// A device context that is borrowed: all drawing, never releases the DC.
class CDCHandle {
 public:
  CDCHandle() = default;
  CDCHandle(HDC hDC) : m_hDC(hDC) {}  // NOLINT: a borrowed DC is just its handle

  // attributes
  HDC m_hDC = nullptr;
  operator HDC() const { return m_hDC; }  // NOLINT
  HDC GetSafeHdc() const { return m_hDC; }
  int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
  HGDIOBJ GetCurrentObject(UINT uObjectType) const {
    return ::GetCurrentObject(m_hDC, uObjectType);
  }

  // state
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
  int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
  COLORREF SetBkColor(COLORREF cr) { return ::SetBkColor(m_hDC, cr); }
  COLORREF SetTextColor(COLORREF cr) { return ::SetTextColor(m_hDC, cr); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  int SetStretchBltMode(int nMode) { return ::SetStretchBltMode(m_hDC, nMode); }
  int SetMapMode(int nMode) { return ::SetMapMode(m_hDC, nMode); }
  CPoint SetViewportOrg(int x, int y) {
    POINT old{};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
  }
  CPoint GetViewportOrg() const {
    POINT p{};
    ::GetViewportOrgEx(m_hDC, &p);
    return p;
  }

  // Prefer CSelectScope, which puts the old objects back by itself.
  HPEN SelectObject(HPEN h) { return static_cast<HPEN>(::SelectObject(m_hDC, h)); }
  HBRUSH SelectObject(HBRUSH h) { return static_cast<HBRUSH>(::SelectObject(m_hDC, h)); }
  HFONT SelectObject(HFONT h) { return static_cast<HFONT>(::SelectObject(m_hDC, h)); }
  HBITMAP SelectObject(HBITMAP h) { return static_cast<HBITMAP>(::SelectObject(m_hDC, h)); }
  HGDIOBJ SelectStockObject(int nIndex) { return ::SelectObject(m_hDC, ::GetStockObject(nIndex)); }
  HPALETTE SelectPalette(HPALETTE h, BOOL bForceBackground) {
    return ::SelectPalette(m_hDC, h, bForceBackground);
  }
  UINT RealizePalette() { return ::RealizePalette(m_hDC); }

  // clipping
  int SelectClipRgn(HRGN hRgn) { return ::SelectClipRgn(m_hDC, hRgn); }
  int SelectClipRgn(HRGN hRgn, int nMode) { return ::ExtSelectClipRgn(m_hDC, hRgn, nMode); }
  int ExcludeClipRect(int x1, int y1, int x2, int y2) {
    return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
  }
  int ExcludeClipRect(const RECT* p) {
    return ExcludeClipRect(p->left, p->top, p->right, p->bottom);
  }
  int IntersectClipRect(int x1, int y1, int x2, int y2) {
    return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
  }
  int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }

  // drawing
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, hSrcDC, xSrc, ySrc, dwRop);
  }
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, HDC hSrcDC, int xSrc, int ySrc,
                  int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, hSrcDC, xSrc, ySrc, nSrcWidth, nSrcHeight,
                        dwRop);
  }
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
  }
  int FillRect(const RECT* p, HBRUSH hBrush) { return ::FillRect(m_hDC, p, hBrush); }
  int FrameRect(const RECT* p, HBRUSH hBrush) { return ::FrameRect(m_hDC, p, hBrush); }
  // Fills with a colour without a brush (the background colour changes to it).
  void FillSolidRect(const RECT* p, COLORREF cr) {
    ::SetBkColor(m_hDC, cr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, p, nullptr, 0, nullptr);
  }
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF cr) {
    CRect rc(x, y, x + cx, y + cy);
    FillSolidRect(&rc, cr);
  }
  BOOL FillRgn(HRGN hRgn, HBRUSH hBrush) { return ::FillRgn(m_hDC, hRgn, hBrush); }
  BOOL FrameRgn(HRGN hRgn, HBRUSH hBrush, int nWidth, int nHeight) {
    return ::FrameRgn(m_hDC, hRgn, hBrush, nWidth, nHeight);
  }
  BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
  BOOL Rectangle(const RECT* p) { return Rectangle(p->left, p->top, p->right, p->bottom); }
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
  }
  BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
  CPoint MoveTo(int x, int y) {
    POINT old{};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
  }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  COLORREF SetPixel(int x, int y, COLORREF cr) { return ::SetPixel(m_hDC, x, y, cr); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
  BOOL DrawIconEx(int x, int y, HICON hIcon, int cx, int cy) {
    return ::DrawIconEx(m_hDC, x, y, hIcon, cx, cy, 0, nullptr, DI_NORMAL);
  }

  // text (bytes in the ANSI code page)
  BOOL TextOut(int x, int y, LPCSTR lpsz, int nCount) {
    return ::TextOutA(m_hDC, x, y, lpsz, nCount);
  }
  BOOL TextOut(int x, int y, LPCSTR lpsz) { return TextOut(x, y, lpsz, int(::lstrlenA(lpsz))); }
  int DrawText(LPCSTR lpsz, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawTextA(m_hDC, lpsz, nCount, lpRect, nFormat);
  }
  int DrawText(LPCSTR lpsz, LPRECT lpRect, UINT nFormat) {
    return DrawText(lpsz, -1, lpRect, nFormat);
  }
  CSize GetTextExtent(LPCSTR lpsz, int nCount) const {
    SIZE s{};
    ::GetTextExtentPoint32A(m_hDC, lpsz, nCount, &s);
    return CSize(s.cx, s.cy);
  }
  CSize GetTextExtent(LPCSTR lpsz) const { return GetTextExtent(lpsz, int(::lstrlenA(lpsz))); }
  BOOL GetTextMetrics(TEXTMETRICA* p) const { return ::GetTextMetricsA(m_hDC, p); }
};

// An owned DC, deleted with DeleteDC: a memory DC or an information context.
class CDC : public CDCHandle {
 public:
  CDC() = default;
  ~CDC() { DeleteDC(); }
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  CDC(CDC&& o) noexcept : CDCHandle(o.Detach()) {}
  CDC& operator=(CDC&& o) noexcept {
    if (this != &o) Attach(o.Detach());
    return *this;
  }

  BOOL CreateCompatibleDC(HDC hDC) { return Take(::CreateCompatibleDC(hDC)); }
  BOOL CreateIC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName = nullptr) {
    return Take(::CreateICA(lpszDriverName, lpszDeviceName, nullptr, nullptr));
  }
  void Attach(HDC hDC) {
    DeleteDC();
    m_hDC = hDC;
  }
  HDC Detach() { return std::exchange(m_hDC, nullptr); }
  BOOL DeleteDC() { return m_hDC ? ::DeleteDC(Detach()) : FALSE; }

 private:
  BOOL Take(HDC hDC) {
    Attach(hDC);
    return hDC != nullptr;
  }
};

// The DC of a WM_PAINT: BeginPaint on construction, EndPaint when it goes.
class CPaintDC : public CDCHandle {
 public:
  explicit CPaintDC(CWnd* pWnd);
  explicit CPaintDC(HWND hWnd);
  ~CPaintDC();
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  PAINTSTRUCT m_ps{};

 private:
  HWND m_hWnd;
};

// The client-area DC of a window for the scope.
class CClientDC : public CDCHandle {
 public:
  explicit CClientDC(CWnd* pWnd);
  explicit CClientDC(HWND hWnd);
  ~CClientDC();
  CClientDC(const CClientDC&) = delete;
  CClientDC& operator=(const CClientDC&) = delete;

 private:
  HWND m_hWnd;
};

// The whole-window DC (non-client area included) for the scope.
class CWindowDC : public CDCHandle {
 public:
  explicit CWindowDC(CWnd* pWnd);
  explicit CWindowDC(HWND hWnd);
  ~CWindowDC();
  CWindowDC(const CWindowDC&) = delete;
  CWindowDC& operator=(const CWindowDC&) = delete;

 private:
  HWND m_hWnd;
};

// Draws off screen: a compatible memory DC and bitmap covering rc of the
// target, with the same coordinates as the target; the destructor copies the
// result back and releases both. Without rc it covers the target's clip box.
class CMemDC : public CDCHandle {
 public:
  explicit CMemDC(CDCHandle target);
  CMemDC(CDCHandle target, const RECT& rc);
  ~CMemDC();
  CMemDC(const CMemDC&) = delete;
  CMemDC& operator=(const CMemDC&) = delete;

  const CRect& GetRect() const { return m_rc; }

 private:
  void Init();
  CDCHandle m_target;
  CRect m_rc;
  CDC m_dc;
  CBitmap m_bitmap;
  HBITMAP m_hOldBitmap = nullptr;
};

// Selects objects into a DC and, when it goes, puts back the object of each
// kind that was there first, so nothing selected through it stays selected.
// Declare it after the objects it selects: they must outlive it.
class CSelectScope {
 public:
  explicit CSelectScope(HDC hDC) : m_hDC(hDC) {}
  ~CSelectScope() { Restore(); }
  CSelectScope(const CSelectScope&) = delete;
  CSelectScope& operator=(const CSelectScope&) = delete;

  // Selects a pen, brush, font or bitmap; returns FALSE when the DC refused it.
  BOOL Select(HGDIOBJ hObject);
  BOOL SelectStockObject(int nIndex) { return Select(::GetStockObject(nIndex)); }
  BOOL SelectPalette(HPALETTE hPalette, BOOL bForceBackground);
  // Puts everything back now.
  void Restore();

 private:
  enum Kind { kPen, kBrush, kFont, kBitmap, kKinds };
  HDC m_hDC;
  HGDIOBJ m_hOriginal[kKinds] = {};
  HPALETTE m_hOriginalPalette = nullptr;
};
