// The balloon tooltip's numbers, apart from its window: the tag language
// read into tokens, the two-pass layout of those tokens onto a canvas, the
// placement of the balloon beside its anchor, the gradient bands and the
// palette and pixels of the image effects 7 to 15. Portable.
#pragma once

#include "afx/types.h"

#include <functional>
#include <string>
#include <vector>

enum class ODTagKind : int {
  kText,
  kBold,
  kItalic,
  kUnderline,
  kStrike,
  kBreak,
  kTab,
  kTextColor,
  kTextColorIndex,
  kBackColor,
  kBackColorIndex,
  kAlignLeft,
  kAlignCenter,
  kAlignRight,
  kRule,
  kImage,      // "img": a named image
  kImageList,  // "ilst"
  kIcon,
  kBitmap,
};

constexpr COLORREF OD_DEFAULT_MASK = 0x00FF00FF;  // RGB(255, 0, 255)
constexpr int OD_TIP_COLOR_COUNT = 25;
constexpr int OD_TIP_COLOR_TEXT = 16;
constexpr int OD_TIP_COLOR_BK_BEGIN = 17;
// The farthest one tag moves the pen, whatever its numbers (the count of a "br"
// or "t", the width of an "hr", an image's cx and cy): past any window's 16-bit
// coordinate range, and far from where an int runs over.
constexpr int OD_TIP_MAX_ADVANCE = 0x7FFF;

struct ODMarkupToken {
  ODTagKind kind = ODTagKind::kText;
  bool bClose = false;
  std::string strText;  // a text run, or the name of "img"
  bool bHasValue = false;
  DWORD dwValue = 0;  // count, colour, index, width or resource id
  bool bPercent = false;
  int cx = 0, cy = 0;
  bool bMask = false;
  COLORREF crMask = OD_DEFAULT_MASK;
};

std::vector<ODMarkupToken> ODReadMarkup(const std::string& strText);

struct ODMarkupFont {
  int nWeight = 400;
  bool bItalic = false;
  bool bUnderline = false;
  bool bStrike = false;
  bool operator==(const ODMarkupFont& o) const {
    return nWeight == o.nWeight && bItalic == o.bItalic && bUnderline == o.bUnderline &&
           bStrike == o.bStrike;
  }
};

struct ODMarkupSize {
  int cx = 0;
  int cy = 0;
};

// What a pass needs of a device context.
class IODMarkupCanvas {
 public:
  virtual ~IODMarkupCanvas() = default;
  virtual ODMarkupSize TextExtent(const std::string& strText) = 0;
  virtual ODMarkupSize ImageSize(const ODMarkupToken& image) = 0;
  virtual void SelectFont(const ODMarkupFont& font) = 0;
  virtual void SetTextColor(COLORREF cr) = 0;
  virtual void SetTextBack(COLORREF cr, bool bOpaque) = 0;
  virtual void DrawText(int x, int y, const std::string& strText) = 0;
  virtual void DrawRule(int x, int y, int nWidth) = 0;
  virtual void DrawImage(const ODMarkupToken& image, int x, int y) = 0;
};

struct ODMarkupLines {
  std::vector<UINT> widths;
  std::vector<UINT> heights;
};

struct ODMarkupPass {
  int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
  bool bMeasure = true;
  ODMarkupFont baseFont;
  int nBaseHeight = 0;                // tmHeight of the tooltip font
  int nAveWidth = 0;                  // tmAveCharWidth
  const COLORREF* pColors = nullptr;  // OD_TIP_COLOR_COUNT entries
};

// One pass over a text: measuring records the lines, drawing uses them.
// Returns the widest line and the height of all lines; an empty text is
// 0 x 0, a text of tags that draw nothing still has its one line.
ODMarkupSize ODLayoutMarkup(const std::string& strText, const ODMarkupPass& pass,
                            ODMarkupLines& lines, IODMarkupCanvas& canvas);

// Placement of a balloon of nWidth x nHeight for an anchor point on a screen.
struct ODTipPlacement {
  int nLeft = 0, nTop = 0;
  UINT uDirection = 0;  // as placed, after any flip
};
ODTipPlacement ODPlaceTip(UINT uDirection, int xAnchor, int yAnchor, int nWidth, int nHeight,
                          int nTailOffset, int nScreenWidth, int nScreenHeight);

// Band k of the 64 of a gradient from crFrom to crTo: its colour and span.
COLORREF ODGradientBandColor(COLORREF crFrom, COLORREF crTo, int k);
int ODGradientBandEdge(int nFrom, int nTo, int k);

// The header of a device-independent bitmap, laid out as the system's.
struct ODDibHeader {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};
static_assert(sizeof(ODDibHeader) == 40, "the header is 40 bytes");

// An 1-, 4- or 8-bit bitmap in memory: one block holding the header, the
// palette (blue, green, red, 0 per entry) and the rows, bottom row first.
// Drawing (Windows only) makes a DIB section of it once and copies the
// pixels into it for every draw.
class CODDib {
 public:
  CODDib() = default;
  ~CODDib() { Destroy(); }
  CODDib(const CODDib&) = delete;
  CODDib& operator=(const CODDib&) = delete;

  // The block's first byte; null when it cannot be had (the previous image
  // is freed first).
  BYTE* Create(int nWidth, int nHeight, int nBitCount);
  void Destroy();
  BYTE* GetBits();
  int GetWidth() const { return m_header.biWidth; }
  int GetHeight() const { return m_header.biHeight; }
  int GetStride() const { return m_nStride; }
  int GetPaletteSize() const { return m_nPalette; }
  const ODDibHeader& GetHeader() const { return m_header; }
  // An index taken modulo 256; one at or beyond the palette size is ignored.
  void SetPaletteEntry(int nIndex, int nRed, int nGreen, int nBlue);
  COLORREF GetPaletteEntry(int nIndex) const;
  // Every entry moves percent of the way to the colour (100 at most).
  void BlendPalette(COLORREF cr, int nPercent);
  void Clear(BYTE value);
  // y counted from the top; outside the image nothing happens.
  void SetPixelIndex(int x, int y, BYTE value);
  BYTE GetPixelIndex(int x, int y) const;
#ifdef _WIN32
  // The whole image at (x, y), SRCCOPY; 0 when the section or its context
  // cannot be made.
  int Draw(HDC hDC, int x, int y);
#endif

 private:
  BYTE* Palette() { return m_block.data() + sizeof(ODDibHeader); }
  const BYTE* Palette() const { return m_block.data() + sizeof(ODDibHeader); }
  size_t PixelOffset(int x, int y) const;
  void FreeSection();

  std::vector<BYTE> m_block;
  ODDibHeader m_header = {};
  int m_nStride = 0;
  int m_nPalette = 0;
#ifdef _WIN32
  // The DIB section, its context and pixels, made on first drawing.
  void* m_hSection = nullptr;
  void* m_hMemDC = nullptr;
  void* m_hOldBitmap = nullptr;
  BYTE* m_pSectionBits = nullptr;
#endif
};

// The palette of the image effects 7 to 15 into the image: from the end
// colour (entry 0) through the mid colour to the begin colour (entry 255),
// blended 5 percent with the begin colour.
void ODFillEffectPalette(CODDib& dib, COLORREF crBegin, COLORREF crMid, COLORREF crEnd);
// The 8-bit pixels of the image effects 7 to 15, rows from the top; rand
// returns 0..32767 like the C library's generator.
std::vector<BYTE> ODEffectPixels(UINT uEffect, int nWidth, int nHeight, DWORD dwGranularity,
                                 const std::function<int()>& rand);
