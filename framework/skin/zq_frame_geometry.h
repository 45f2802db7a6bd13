// The portable geometry of the skinned game frame: the hit rectangles of its
// painted border and what a point over them answers for each CanNotChangeWidth
// mode, where the nine frame images go, the frame region's pieces, the title's
// place and the "SysmenuStyle" value. Tested natively; CZQGameFrameWnd only
// feeds them numbers.
#pragma once

#include "framework/skin/zq_skin_geometry.h"

#include <vector>

// Grid positions of the frame images (row and column); the centre is never loaded.
enum ZQFramePos : int {
  ZQFP_00,
  ZQFP_01,
  ZQFP_02,
  ZQFP_10,
  ZQFP_11,
  ZQFP_12,
  ZQFP_20,
  ZQFP_21,
  ZQFP_22,
  ZQFP_COUNT
};

struct ZQFrameSize {
  int cx = 0, cy = 0;
};

struct ZQFrameSizes {
  ZQFrameSize a[ZQFP_COUNT];
  const ZQFrameSize& operator[](ZQFramePos p) const { return a[p]; }
};

// Which sides may be dragged: 0 both, 1 only the height, 2 only the width.
enum class ZQFrameSizing : int { Both = 0, HeightOnly = 1, WidthOnly = 2 };
ZQFrameSizing ZQFrameSizingOf(int nCanNotChangeWidth);

// Hit codes of the frame's caption buttons beside the skinned dialog's.
enum ZQFrameHitCode : int {
  ZQHT_MINBUTTON = 8,
  ZQHT_HELP = 21,
  ZQHT_SETUP = 100,
  ZQHT_CUSTOM_FIRST = 101,  // custom button n answers 100 + n
  ZQHT_CUSTOM_LAST = 110,
};

// The rectangles in order; each corner has a horizontal and a vertical piece.
enum ZQFrameRect : int {
  ZQFR_TOPLEFT_H,
  ZQFR_TOPLEFT_V,
  ZQFR_BOTTOMLEFT_H,
  ZQFR_BOTTOMLEFT_V,
  ZQFR_TOPRIGHT_H,
  ZQFR_TOPRIGHT_V,
  ZQFR_BOTTOMRIGHT_H,
  ZQFR_BOTTOMRIGHT_V,
  ZQFR_LEFT,
  ZQFR_RIGHT,
  ZQFR_TOP,
  ZQFR_BOTTOM,
  ZQFR_COUNT
};

struct ZQFrameHitRects {
  ZQSkinRect a[ZQFR_COUNT];
  ZQFrameHitRects Offset(int dx, int dy) const;
};

// For a frame of nWidth x nHeight with the image sizes: the corner pieces are
// 10 pixels thick, the top sizing strip 2 pixels high.
ZQFrameHitRects ZQComputeFrameHitRects(int nWidth, int nHeight, const ZQFrameSizes& sizes);

// What a point answers: the sizing codes of the mode, then nButtonCode (the
// caption buttons' answer, ZQHT_NONE for none), then ZQHT_CAPTION inside the
// frame region; else ZQHT_DEFAULT.
int ZQFrameHitTest(const ZQFrameHitRects& rects, int x, int y, ZQFrameSizing sizing,
                   int nButtonCode, bool bInFrameRegion);

// One image placed on the frame: at (x, y), tiled over cx x cy when bTile.
struct ZQFramePiece {
  ZQFramePos pos;
  ZQSkinRect rect;
  bool bTile;
};
// The eight border pieces in drawing order for a frame of nWidth x nHeight.
std::vector<ZQFramePiece> ZQLayoutFramePieces(int nWidth, int nHeight, const ZQFrameSizes& sizes);

// The straight bands of the frame region between its shaped corners.
std::vector<ZQSkinRect> ZQFrameRegionBands(int nWidth, int nHeight, bool bShapedBottom);

// "kind,left,top,right,bottom": kind 0 a rectangle, 1 an ellipse; anything
// else (or fewer than five numbers) the ellipse (10, 5, 39, 34).
struct ZQSysMenuSpot {
  bool bEllipse = true;
  ZQSkinRect rect{10, 5, 39, 34};
};
ZQSysMenuSpot ZQParseSysMenuStyle(const char* pszValue);

// Where the centred title goes. The text is tw x th; stripWidth is the caption
// buttons' strip. When bShorten, the text is cut with "..." to nFitWidth.
struct ZQTitleLayout {
  int x = 0, y = 0;  // the text's top-left
  int nIconX = 0;    // the 16 x 16 icon's left
  bool bShorten = false;
  int nFitWidth = 0;
};
ZQTitleLayout ZQLayoutCentredTitle(int nWidth, int w00, int w02, int nStripWidth, int nTitleHeight,
                                   int tw, int th);
