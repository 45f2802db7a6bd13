// Drawing a skin image into a window: one cell, tiled or stretched by the
// image's draw mode with its transparent parts left alone, and the images a
// window owns, whose frames advance on one of the window's timers.
#pragma once

#include "odctrl/od_skin_image.h"

#include <windows.h>

// Draws state nState of the image into the rectangle: mode 0 one cell at the
// rectangle's origin (cut at its edges), 1 tiled, 2 stretched. Nothing for an
// empty image. The target may be an off-screen DC with a moved origin.
void ODDrawSkinImage(HDC hDC, const CODSkinImage& image, const RECT& rect, int nState);

// Fills the rectangle with one colour.
void ODFillSolid(HDC hDC, const RECT& rc, COLORREF cr);

// A one-pixel raised or sunken frame just inside the rectangle: its top and
// left edges in the first colour, its right and bottom edges in the second.
void ODDraw3dRect(HDC hDC, const RECT& rc, COLORREF crTopLeft, COLORREF crBottomRight);

// How long a frame of the image shows: an animation's picture its own
// delay, a strip the theme's, with a floor and a default for none.
UINT ODFrameDelay(const CODSkinImage& image);

// A skin image a window owns: its animation runs on the window's timer nId.
class CODWndSkinImage : public CODSkinImage {
 public:
  void SetOwner(HWND hWnd, UINT_PTR nTimerId) {
    m_hOwner = hWnd;
    m_nTimerId = nTimerId;
  }
  // Replaces the image by the theme's image description (an empty or
  // unknown one leaves the image empty) and starts its animation.
  void LoadSpec(const char* pszSpec, int nDrawMode);
  // The next frame when nId is the image's timer; TRUE then.
  BOOL OnTimer(UINT_PTR nId);
  UINT_PTR GetTimerId() const { return m_nTimerId; }

 protected:
  UINT_PTR StartFrameTimer() override;
  BOOL StopFrameTimer() override;

 private:
  HWND m_hOwner = nullptr;
  UINT_PTR m_nTimerId = 0;
};

// A two-colour filler: a top-to-bottom blend from the start to the end
// colour, a plain fill when they are equal.
struct CODBackPainter {
  COLORREF crStart = 0;
  COLORREF crEnd = 0;
  void Fill(HDC hDC, const RECT& rect) const;
};
