/*
 * Keeps a bitmap or a decoded animation as cells picked by state and frame, and supplies the
 * drawing helpers and the off-screen DC for painting. A load frees the old image, then fills the
 * surface or the frame list and marks the image non-empty last. GetCellRect turns the state and
 * current frame into a source rectangle, with which GetWindowRegion cuts its shape out of the
 * region data stored by LoadFromBitmap. StartAnimation and StopAnimation keep the running flag
 * around a timer that a derived class supplies.
 */
#include "odctrl/od_skin_image.h"

#include "framework/paint/zq_image.h"
#include "framework/services/zq_outside_libs.h"

#include "afx/module.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Frames an animated picture may bring at most.
constexpr int kMaxFrames = 1024;

// Corners count down the left side first: 0 top left, 1 bottom left, 2 top right, 3 bottom right.
// In a 32 by 16 bitmap, corner 2 is pixel (31, 0).
COLORREF CornerColor(HBITMAP hBitmap, int nCorner, int cx, int cy) {
  const int x = (nCorner == 2 || nCorner == 3) ? cx - 1 : 0;
  const int y = (nCorner == 1 || nCorner == 3) ? cy - 1 : 0;
  HDC hDC = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
  const COLORREF cr = ::GetPixel(hDC, x, y);
  ::SelectObject(hDC, hOld);
  ::DeleteDC(hDC);
  return cr;
}

std::string TrimBlanks(const char* psz) {
  std::string s = psz ? psz : "";
  const size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

CODSkinImage::CODSkinImage() = default;
CODSkinImage::~CODSkinImage() { Free(); }

BOOL CODSkinImage::LoadFromBitmap(HBITMAP hBitmap, int nTransparency, int nCells, int nStates,
                                  int nFrames, int nDelay, BOOL bGrid) {
  // A running animation refuses the new bitmap before Free is reached, so it has to be stopped
  // first and the current image stays.
  if (!hBitmap || nStates <= 0 || nFrames <= 0 || nDelay < 0 || m_bRunning) return FALSE;
  Free();
  BITMAP bm = {};
  if (!::GetObjectA(hBitmap, sizeof bm, &bm) || !m_surface.CreateFromBitmap(hBitmap)) return FALSE;
  m_bGrid = bGrid;
  // -1 means no transparency, 0 to 3 name the corner whose colour is the key, and another value is
  // the key colour itself.
  m_bTransparent = nTransparency != -1;
  if (bGrid) {
    // A grid has frames across and states down: 96 by 40 pixels with 4 frames and 2 states gives
    // cells of 24 by 20.
    m_nCellWidth = bm.bmWidth / nFrames;
    m_nCellHeight = bm.bmHeight / nStates;
  } else {
    m_nCellWidth = nCells > 0 ? bm.bmWidth / nCells : bm.bmWidth;
    m_nCellHeight = bm.bmHeight;
  }
  if (m_bTransparent) {
    const bool bCorner = nTransparency >= 0 && nTransparency <= 3;
    const COLORREF crKey = bCorner && bm.bmWidth > 0 && bm.bmHeight > 0
                               ? CornerColor(hBitmap, nTransparency, bm.bmWidth, bm.bmHeight)
                               : COLORREF(nTransparency);
    m_surface.SetColorKey(crKey);
    // The shape comes from the caller's bitmap, since the 16-bit surface has lost low colour bits
    // and might no longer match the key. It is kept as bytes and not as a handle; the first
    // GetRegionData call only asks for their size.
    if (HRGN hRgn = RegionFromBitmapKey(hBitmap, crKey)) {
      const DWORD n = ::GetRegionData(hRgn, 0, nullptr);
      m_regionData.resize(n);
      if (!n || ::GetRegionData(hRgn, n, reinterpret_cast<RGNDATA*>(m_regionData.data())) != n)
        m_regionData.clear();
      ::DeleteObject(hRgn);
    }
  }
  m_nStates = nStates;
  m_nFrames = nFrames;
  m_nCurrentFrame = 0;
  m_nDelay = nDelay;
  m_kind = ODSkinKind::kStrip;
  m_bEmpty = FALSE;
  return TRUE;
}

BOOL CODSkinImage::LoadAnimation(const char* pszFile) {
  Free();
  m_pDecoder = std::make_unique<CZQGifImage>();
  if (m_bRunning || m_pDecoder->LoadFile(TrimBlanks(pszFile).c_str()) != CZQGifImage::kOk) {
    m_pDecoder.reset();
    return FALSE;
  }
  int cx = 0, cy = 0, third = 0;
  m_pDecoder->GetImageSize(&cx, &cy, &third);
  m_nCellWidth = cx;
  m_nCellHeight = cy;
  for (int i = 0; i < kMaxFrames; ++i) {
    Frame f;
    int x = 0, y = 0, w = 0, h = 0, transparent = 0, disposal = 0;
    HPALETTE hPal = nullptr;
    // The loop ends at the first picture the decoder cannot give, and the frames before it are
    // kept. Their bitmaps are deleted by Free, while the palette is dropped at once.
    if (!m_pDecoder->GetNextImage(&x, &y, &w, &h, &f.hImage, &f.hMask, &f.nDelay, &hPal,
                                  &transparent, &disposal) ||
        !f.hImage)
      break;
    f.pos = {x, y};
    if (hPal) ::DeleteObject(hPal);
    m_frames.push_back(f);
  }
  m_nFrames = int(m_frames.size());
  m_nCurrentFrame = 0;
  m_kind = ODSkinKind::kAnimation;
  m_nStates = 1;
  m_bEmpty = FALSE;
  return TRUE;
}

void CODSkinImage::Free() {
  if (m_bEmpty) return;
  // The timer is stopped while m_nFrames still holds its count, as StopAnimation gives up at once
  // when that is zero.
  StopAnimation(FALSE);
  m_surface.Free();
  m_pDecoder.reset();
  for (Frame& f : m_frames) {
    if (f.hImage) ::DeleteObject(f.hImage);
    if (f.hMask) ::DeleteObject(f.hMask);
  }
  m_frames.clear();
  m_regionData.clear();
  m_hAnimation = 0;
  m_bRunning = FALSE;
  m_nCellWidth = m_nCellHeight = 0;
  m_nCurrentFrame = -1;
  m_nFrames = m_nStates = 0;
  m_kind = ODSkinKind::kEmpty;
  m_bEmpty = TRUE;
}

void CODSkinImage::GetCellRect(int nState, RECT* pRect) const {
  if (nState < 0 || nState >= m_nStates) nState = 0;
  const int nFrame = m_nCurrentFrame < 0 ? 0 : m_nCurrentFrame;
  int x = 0, y = 0;
  if (m_bGrid) {
    x = nFrame * m_nCellWidth;
    y = nState * m_nCellHeight;
  } else {
    // States follow one another with their frames together: with 3 frames, state 2 at frame 1 is
    // cell 2 * 3 + 1 = 7, at x = 112 for 16-pixel cells.
    x = (nState * m_nFrames + nFrame) * m_nCellWidth;
  }
  *pRect = {x, y, x + m_nCellWidth, y + m_nCellHeight};
}

HRGN CODSkinImage::GetWindowRegion(const RECT& rect, int nState) const {
  // The stored shape has the bitmap's own scale, so stretch mode gets no region.
  if (m_regionData.empty() || m_bEmpty || m_nDrawMode == OD_DRAW_STRETCH || !m_bTransparent ||
      ::IsRectEmpty(&rect) || m_nCellWidth <= 0 || m_nCellHeight <= 0)
    return nullptr;
  HRGN hAll = ::ExtCreateRegion(nullptr, DWORD(m_regionData.size()),
                                reinterpret_cast<const RGNDATA*>(m_regionData.data()));
  if (!hAll) return nullptr;
  RECT cell;
  GetCellRect(nState, &cell);
  HRGN hCell = ::CreateRectRgnIndirect(&cell);
  ::CombineRgn(hCell, hCell, hAll, RGN_AND);
  ::OffsetRgn(hCell, -cell.left, -cell.top);  // the cell's opaque part at (0, 0)
  ::DeleteObject(hAll);
  HRGN hOpaque = ::CreateRectRgn(0, 0, 0, 0);
  RECT area = {0, 0, m_nCellWidth, m_nCellHeight};
  if (m_nDrawMode == OD_DRAW_TILE) {
    area = {0, 0, rect.right - rect.left, rect.bottom - rect.top};
    // Tiles may reach past the area: for a width of 50 and 20-pixel cells they start at 0, 20 and
    // 40, and the last ends at 60. The surplus has no effect when hOpaque is subtracted from the
    // area below.
    for (int y = 0; y < area.bottom; y += m_nCellHeight)
      for (int x = 0; x < area.right; x += m_nCellWidth) {
        ::OffsetRgn(hCell, x, y);
        ::CombineRgn(hOpaque, hOpaque, hCell, RGN_OR);
        ::OffsetRgn(hCell, -x, -y);
      }
  } else {
    ::CombineRgn(hOpaque, hCell, nullptr, RGN_COPY);
  }
  ::DeleteObject(hCell);
  HRGN hResult = ::CreateRectRgnIndirect(&area);
  ::CombineRgn(hResult, hResult, hOpaque, RGN_DIFF);
  ::DeleteObject(hOpaque);
  ::OffsetRgn(hResult, rect.left, rect.top);
  return hResult;
}

UINT_PTR CODSkinImage::StartAnimation() {
  if (m_nFrames <= 1) return 0;
  // A second call returns the running timer's id. A StartFrameTimer that gives 0 leaves the image
  // stopped, so a later call tries again.
  if (!m_bRunning) {
    m_hAnimation = StartFrameTimer();
    m_bRunning = m_hAnimation != 0;
  }
  return m_hAnimation;
}

BOOL CODSkinImage::StopAnimation(BOOL bReset) {
  if (m_nFrames <= 0) return FALSE;
  // When the timer cannot be stopped, the flag and id stay and the result is FALSE. The frame is
  // reset only by a call that stops a running animation.
  if (m_bRunning && StopFrameTimer()) {
    m_bRunning = FALSE;
    m_hAnimation = 0;
    if (bReset) m_nCurrentFrame = 0;
  }
  return !m_bRunning;
}

int CODSkinImage::SetDrawMode(int nMode) { return std::exchange(m_nDrawMode, nMode); }

void CODSkinImage::SetOwnerData(DWORD a, DWORD b, DWORD c) {
  m_ownerData[0] = a;
  m_ownerData[1] = b;
  m_ownerData[2] = c;
}

void ODDrawBitmap(HDC hDC, const RECT& rect, HBITMAP hBitmap, int nMode) {
  if (!hBitmap) return;
  BITMAP bm = {};
  if (!::GetObjectA(hBitmap, sizeof bm, &bm)) return;
  HDC hMem = ::CreateCompatibleDC(hDC);
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  const int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
  if (nMode == OD_BITMAP_TILE) {
    for (int y = rect.top; y < rect.bottom; y += bm.bmHeight)
      for (int x = rect.left; x < rect.right; x += bm.bmWidth)
        ::BitBlt(hDC, x, y, std::min<int>(bm.bmWidth, rect.right - x),
                 std::min<int>(bm.bmHeight, rect.bottom - y), hMem, 0, 0, SRCCOPY);
  } else if (nMode == OD_BITMAP_COPY) {
    ::BitBlt(hDC, rect.left, rect.top, cx, cy, hMem, 0, 0, SRCCOPY);
  } else {
    ::StretchBlt(hDC, rect.left, rect.top, cx, cy, hMem, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
  }
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
}

HINSTANCE ODGetModuleInstance() {
  static const HINSTANCE hInstance = AfxGetInstanceHandle();
  return hInstance;
}

CODMemDC::CODMemDC(HDC hTarget, const RECT* pRect, BOOL bCopyBackground) : m_hTarget(hTarget) {
  if (::GetDeviceCaps(hTarget, TECHNOLOGY) == DT_RASPRINTER) {
    m_bOffscreen = FALSE;
    m_hDC = hTarget;  // borrowed, given back when it goes
    return;
  }
  if (pRect)
    m_rect = *pRect;
  else
    ::GetClipBox(hTarget, &m_rect);
  CreateCompatibleDC(hTarget);
  // The bitmap is made for the target, since a new memory DC holds a one-bit bitmap and would give
  // a monochrome buffer. The window origin set below keeps the target's coordinates: with a
  // rectangle at (10, 20), that point lands on buffer pixel (0, 0).
  m_bitmap.CreateCompatibleBitmap(hTarget, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
  m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap);
  ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, nullptr);
  if (bCopyBackground)
    ::BitBlt(m_hDC, m_rect.left, m_rect.top, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top,
             hTarget, m_rect.left, m_rect.top, SRCCOPY);
}

CODMemDC::~CODMemDC() {
  if (!m_bOffscreen) {
    // Detached so that the CDC destructor does not delete the borrowed target.
    Detach();
    return;
  }
  ::BitBlt(m_hTarget, m_rect.left, m_rect.top, m_rect.right - m_rect.left,
           m_rect.bottom - m_rect.top, m_hDC, m_rect.left, m_rect.top, SRCCOPY);
  ::SelectObject(m_hDC, m_hOldBitmap);
}

BOOL ODDrawSurface(HDC hDC, const CZQDibSurface& surface, const RECT& rect, int nMode) {
  HBITMAP hBitmap = surface.ToBitmap();
  if (!hBitmap) return FALSE;
  ODDrawBitmap(hDC, rect, hBitmap, nMode);
  ::DeleteObject(hBitmap);
  return TRUE;
}
