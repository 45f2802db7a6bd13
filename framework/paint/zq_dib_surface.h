// CZQDibSurface: 16-bit 5-6-5 pixels in ordinary memory with the header that
// lets GDI draw them. Skin images are composed here (copied, blended, filled,
// tinted) and only the final draw touches GDI, so a keyed image looks the same
// on 16-bit and on true-colour screens. CZQSpriteSheet: an image strip of equal
// frames in one surface, drawn plain, transparent or tinted.
// The pixel work is portable; the GDI operations exist on Windows only.
#pragma once

#include "afx/geometry.h"
#include "afx/types.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

// The BITMAPINFOHEADER of a top-down 5-6-5 DIB followed by its three masks.
struct ZQDibHeader565 {
  uint32_t biSize;  // 40
  int32_t biWidth;
  int32_t biHeight;  // minus the height: top row first
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;  // BI_BITFIELDS
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;  // 3
  uint32_t biClrImportant;
  uint32_t dwMasks[3];  // 0xF800, 0x07E0, 0x001F
};
static_assert(sizeof(ZQDibHeader565) == 52, "header and masks as GDI reads them");
static_assert(offsetof(ZQDibHeader565, biCompression) == 16, "BITMAPINFOHEADER layout");
static_assert(offsetof(ZQDibHeader565, dwMasks) == 40, "masks follow the header");

// Which pixels a keyed draw leaves out.
enum ZQColorKeyMode : int {
  ZQKEY_NONE = 0,      // none: drawn opaque
  ZQKEY_COLOR = 1,     // pixels of the key colour
  ZQKEY_TOP_LEFT = 2,  // pixels equal to the surface's top-left pixel
};

class CZQDibSurface {
 public:
  // The bounds a placement onto a device context is cut to.
  static constexpr int kDcBounds = 65535;

  CZQDibSurface() = default;
  virtual ~CZQDibSurface();
  CZQDibSurface(const CZQDibSurface&) = delete;
  CZQDibSurface& operator=(const CZQDibSurface&) = delete;

  // attributes
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }
  int GetRowBytes() const { return m_nRowBytes; }
  BOOL HasPixels() const { return m_pPixels != nullptr; }
  const uint16_t* GetRow(int y) const {
    return reinterpret_cast<const uint16_t*>(m_pPixels.get() + size_t(y) * size_t(m_nRowBytes));
  }
  const ZQDibHeader565* GetHeader() const { return m_pHeader.get(); }
  ZQColorKeyMode GetKeyMode() const { return m_nKeyMode; }
  COLORREF GetKeyColor() const { return m_crKey; }
  // The 16-bit value a keyed operation leaves alone (top-left pixel or key colour).
  uint16_t GetKeyValue() const;
  // The pixel, 0 outside the surface or without pixels.
  uint16_t GetPixel(int x, int y) const;
  static uint16_t RgbTo565(COLORREF crColor);

  // Drawing by this surface's operations is moved by the origin and, when the
  // clip rectangle is not empty, kept inside it.
  void SetOrigin(int x, int y) {
    m_nOriginX = x;
    m_nOriginY = y;
  }
  void SetClipRect(const CRect& rc) { m_rcClip = rc; }
  const CRect& GetClipRect() const { return m_rcClip; }

  // operations
  // Free first (the key goes too), then new pixels (content undefined) and the
  // header. FALSE when memory is short or the size is not positive.
  BOOL Create(int nWidth, int nHeight);
  // Pixels and header go; size, row length and key become 0 (origin and clip stay).
  void Free();
  void SetColorKey(COLORREF crKey);
  void SetColorKeyAuto();
  // Inside the surface: the pixel's colour, widened, becomes the key colour.
  void SetColorKeyFromPixel(int x, int y);

  // (x, y) moved by the origin; cut to the surface and the clip rectangle.
  void FillRect(int x, int y, int nWidth, int nHeight, uint16_t nValue);
  // pSrc of the source (absent: all of it) at (x, y). FALSE when either has no
  // pixels. The source may be this surface, overlapping the destination.
  BOOL BltFrom(const CZQDibSurface& src, const CRect* pSrc, int x, int y);
  BOOL BlendFrom(const CZQDibSurface& src, const CRect* pSrc, int x, int y, int nAlpha);
  // The colour blended into pRect (absent: all; cut to the surface). With
  // bSkipKey and a key, key pixels keep their value. FALSE without pixels.
  BOOL BlendFill(COLORREF crColor, const CRect* pRect, int nAlpha, BOOL bSkipKey);

  // Where a source rectangle of src lands at (x, y) on a destination of the
  // given size, with this surface's origin and clip: FALSE when nothing is left.
  BOOL Place(const CZQDibSurface& src, const CRect* pSrc, int x, int y, int nDestWidth,
             int nDestHeight, CRect* prcSrc, CRect* prcDest) const;

#ifdef _WIN32
  // The bitmap's size and pixels (through a 16-bit DIB section); FALSE on failure.
  BOOL CreateFromBitmap(HBITMAP hBitmap);
  // A new screen-compatible bitmap with the pixels at (0, 0), or none.
  HBITMAP ToBitmap() const;
  // Opaque; 1 when every row was drawn or nothing was visible.
  int DrawToDC(HDC hDC, const CRect* pSrc, int x, int y) const;
  // Key pixels left out; opaque without a key. 0 when a GDI object cannot be made.
  int DrawKeyedToDC(HDC hDC, const CRect* pSrc, int x, int y) const;
#endif

  // implementation
 private:
  uint16_t* Row(int y) {
    return reinterpret_cast<uint16_t*>(m_pPixels.get() + size_t(y) * size_t(m_nRowBytes));
  }
#ifdef _WIN32
  int DrawKeyed16(HDC hDC, const CRect& rcSrc, const CRect& rcDest) const;
  int DrawKeyedMasked(HDC hDC, const CRect& rcSrc, const CRect& rcDest) const;
#endif

  int m_nWidth = 0;
  int m_nHeight = 0;
  int m_nRowBytes = 0;
  std::unique_ptr<uint8_t[]> m_pPixels;
  std::unique_ptr<ZQDibHeader565> m_pHeader;
  CRect m_rcClip;
  int m_nOriginX = 0;
  int m_nOriginY = 0;
  COLORREF m_crKey = 0;
  ZQColorKeyMode m_nKeyMode = ZQKEY_NONE;
};

// An image strip of equal frames side by side in one surface; its owner fills
// the fields.
class CZQSpriteSheet {
 public:
  enum DrawFlags : UINT {
    DRAW_PLAIN = 0,
    DRAW_TRANSPARENT = 1,  // the corner nearer to teal is the key
    DRAW_TINT_STRONG = 2,  // keyed: tint at 150; opaque: frame at 25 over the tint
    DRAW_TINT_LIGHT = 4,   // keyed: tint at 220; opaque: frame at 50 over the tint
  };
  // The colour whose nearest corner marks a frame's transparent pixels.
  static constexpr COLORREF kTransparentHint = 0x00808000;  // RGB(0, 128, 128)

  CZQSpriteSheet() = default;
  virtual ~CZQSpriteSheet() = default;
  CZQSpriteSheet(const CZQSpriteSheet&) = delete;
  CZQSpriteSheet& operator=(const CZQSpriteSheet&) = delete;

  CRect FrameRect(int nIndex) const {
    return CRect(nIndex * m_nFrameWidth, 0, (nIndex + 1) * m_nFrameWidth, m_nFrameHeight);
  }
#ifdef _WIN32
  // The result of the final draw; 0 for an index outside 0 .. count - 1, no
  // surface, or a scratch surface that cannot be made.
  int DrawFrame(HDC hDC, int nIndex, int x, int y, UINT nFlags) const;
#endif
  // The surface goes; pointer, frame count and frame size are cleared.
  void Free();

  std::unique_ptr<CZQDibSurface> m_pSurface;
  int m_nFrameCount = 0;
  int m_nFrameWidth = 0;
  int m_nFrameHeight = 0;
  COLORREF m_crTint = 0;
};
