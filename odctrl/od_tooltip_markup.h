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

// One pass: measuring records the lines, drawing uses them. Returns the
// widest line and the height of all lines.
ODMarkupSize ODLayoutMarkup(const std::vector<ODMarkupToken>& tokens, const ODMarkupPass& pass,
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

// Image effects 7 to 15: the 256-entry palette and the 8-bit pixels, rows
// from the top; rand returns 0..32767 like the C library's generator.
std::vector<COLORREF> ODEffectPalette(COLORREF crBegin, COLORREF crMid, COLORREF crEnd);
std::vector<BYTE> ODEffectPixels(UINT uEffect, int nWidth, int nHeight, DWORD dwGranularity,
                                 const std::function<int()>& rand);
