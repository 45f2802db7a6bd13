// Drawing pieces of the owner-draw controls: the skin image (a strip or grid
// of cells, states by frames, with a transparent colour and the opaque region
// for shaping windows), ODDrawBitmap, the module instance, and the two
// off-screen DCs that copy themselves back when they go.
#pragma once

#include "odctrl/od_skin_surface.h"

#include "framework/paint/zq_dib_surface.h"

#include "afx/gdi.h"

#include <windows.h>

#include <memory>
#include <vector>

class CZQGifImage;

enum class ODSkinKind : int { kEmpty = 0, kStrip = 1, kAnimation = 2 };
enum ODDrawMode : int { OD_DRAW_CELL = 0, OD_DRAW_TILE = 1, OD_DRAW_STRETCH = 2 };

class CODSkinImage {
 public:
  CODSkinImage();
  virtual ~CODSkinImage();
  CODSkinImage(const CODSkinImage&) = delete;
  CODSkinImage& operator=(const CODSkinImage&) = delete;

  // operations
  BOOL LoadFromBitmap(HBITMAP hBitmap, int nTransparency, int nCells, int nStates, int nFrames,
                      int nDelay, BOOL bGrid);
  BOOL LoadAnimation(const char* pszFile);
  void Free();
  void GetCellRect(int nState, RECT* pRect) const;
  // The transparent part of the image drawn into the rectangle (the caller
  // owns the region), or none.
  HRGN GetWindowRegion(const RECT& rect, int nState) const;
  UINT_PTR StartAnimation();
  BOOL StopAnimation(BOOL bReset);

  // attributes
  BOOL IsEmpty() const { return m_bEmpty; }
  int GetStateCount() const { return m_nStates; }
  int GetFrameCount() const { return m_nFrames; }
  int GetCurrentFrame() const { return m_nCurrentFrame; }
  void SetCurrentFrame(int nFrame) { m_nCurrentFrame = nFrame; }
  int SetDrawMode(int nMode);
  int GetDrawMode() const { return m_nDrawMode; }
  SIZE GetCellSize() const { return {m_nCellWidth, m_nCellHeight}; }
  void SetOwnerData(DWORD a, DWORD b, DWORD c);
  ODSkinKind GetKind() const { return m_kind; }
  BOOL HasTransparency() const { return m_bTransparent; }
  COLORREF GetTransparentColor() const { return m_surface.GetColorKey(); }
  const CODSkinSurface& GetSurface() const { return m_surface; }
  int GetDelay() const { return m_nDelay; }

  // One decoded picture of an animation (kind 2), both bitmaps owned by the
  // image; the mask is white where the picture is transparent, or none.
  struct Frame {
    HBITMAP hImage = nullptr;
    HBITMAP hMask = nullptr;
    int nDelay = 0;
    POINT pos = {0, 0};
  };
  // Frame n of an animation, or none (a strip or an index out of range).
  const Frame* GetFrame(int nFrame) const {
    return nFrame >= 0 && size_t(nFrame) < m_frames.size() ? &m_frames[size_t(nFrame)] : nullptr;
  }

 protected:
  // The frame timer; left to the owner (a control runs it on its own timers).
  virtual UINT_PTR StartFrameTimer() { return 0; }
  virtual BOOL StopFrameTimer() { return TRUE; }

 private:
  int m_nDelay = 0;
  int m_nDrawMode = OD_DRAW_CELL;
  DWORD m_ownerData[3] = {0, 0, 0};
  int m_nFrames = 0;
  int m_nStates = 0;
  CODSkinSurface m_surface;
  UINT_PTR m_hAnimation = 0;
  int m_nCurrentFrame = -1;
  BOOL m_bRunning = FALSE;
  int m_nCellWidth = 0;
  int m_nCellHeight = 0;
  std::unique_ptr<CZQGifImage> m_pDecoder;
  std::vector<Frame> m_frames;
  ODSkinKind m_kind = ODSkinKind::kEmpty;
  BOOL m_bEmpty = TRUE;
  BOOL m_bTransparent = FALSE;
  BOOL m_bGrid = FALSE;
  std::vector<BYTE> m_regionData;
};

// Draw modes of ODDrawBitmap: 3 tiles, 1 copies the top-left part, any other
// stretches. The bitmap stays the caller's.
constexpr int OD_BITMAP_COPY = 1;
constexpr int OD_BITMAP_STRETCH = 2;
constexpr int OD_BITMAP_TILE = 3;
void ODDrawBitmap(HDC hDC, const RECT& rect, HBITMAP hBitmap, int nMode);
// The same for a surface's pixels; nothing (FALSE) for an empty surface.
BOOL ODDrawSurface(HDC hDC, const CZQDibSurface& surface, const RECT& rect, int nMode);

// The instance handle of the program's module state, fetched once and kept.
HINSTANCE ODGetModuleInstance();

// A message handler that answers TRUE: WM_ERASEBKGND without erasing.
inline LRESULT ODReturnTrue(WPARAM, LPARAM) { return TRUE; }

// Paints into a buffer of the rectangle (or the target's clip box), in the
// target's coordinates, copied to the target when it goes; on a printer DC it
// draws straight into the target.
class CODMemDC : public CDC {
 public:
  CODMemDC(HDC hTarget, const RECT* pRect, BOOL bCopyBackground);
  ~CODMemDC();
  CODMemDC(const CODMemDC&) = delete;
  CODMemDC& operator=(const CODMemDC&) = delete;
  const RECT& GetRect() const { return m_rect; }

 private:
  CBitmap m_bitmap;
  HGDIOBJ m_hOldBitmap = nullptr;
  HDC m_hTarget;
  RECT m_rect = {};
  BOOL m_bOffscreen = TRUE;
};

// The clip box, no background copy.
class CODBufferDC : public CODMemDC {
 public:
  explicit CODBufferDC(HDC hTarget) : CODMemDC(hTarget, nullptr, FALSE) {}
};
