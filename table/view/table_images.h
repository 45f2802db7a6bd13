// The table's pictures: background.jpg and the 96 PNG pictures of the skin's
// "theme" folder; one missing there comes from the "theme" folder of the
// fallback folder (the table's is the installation folder the profile names, or
// the program's own folder while the profile names none). Decoded once into
// 32-bit DIB sections with premultiplied alpha, drawn with one shared memory DC.
// A picture missing everywhere, or one that does not decode, measures 0 x 0 and
// draws nothing.
#pragma once

#include "table/layout/table_geometry.h"

class CZQMemoryReport;

#include <windows.h>

#include <string>

// In the order the view loads them.
enum class TableImage : int {
  kBackground,
  kAvatarSelf,
  kAvatar,
  kSelf,
  kOther,
  kRememberCard,
  kJipai,
  kJipaiJi,
  kNumber,
  kDouble,
  kUseItem,
  kBombSelf,
  kBombOther,
  kColon,
  kLine,
  kScore,
  kStart,
  kHun1,
  kHun2,
  kLeftCard,
  kStartClick,
  kClock,
  kTakeOut,
  kTakeOutMouse,
  kTakeOutDisable,
  kPass,
  kPassMouse,
  kPassDisable,
  kSearch,
  kSearchMouse,
  kSearchDisable,
  kCannotTake,
  kWinner,
  kLoser,
  kSelfWin,
  kSelfLose,
  kOtherWin,
  kOtherLose,
  kUpgrade3,
  kUpgrade2,
  kUpgrade1,
  kShangGong,
  kShangGongDisable,
  kHuanGong,
  kHuanGongDisable,
  kFirst,
  kSecond,
  kThird,
  kContinue,
  kExit,
  kTrust,
  kDetrust,
  kHistory,
  kBuchu,
  kXiayou,
  kReady,
  kNoReady,
  kRobot,
  kNum1,
  kNum2,
  kNum3,
  kNum4,
  kNum5,
  kNum6,
  kNum7,
  kNum8,
  kNum9,
  kNum10,
  kPassA,
  kPass10,
  kOtherUp,
  kSelfUp,
  kSort,
  kSortDisable,
  kRestore,
  kRestoreDisable,
  kFlushBk,
  kFlushHead,
  kFlushSpade,
  kFlushHeart,
  kFlushClub,
  kFlushDiamond,
  kTrusting,
  kSelfLevel,
  kOtherLevel,
  kWatch,
  kNoWatch,
  kSetup,
  kOpenSetup,
  kCloseSetup,
  kHelp,
  kBackbag,
  kShop,
  kThreeDouble,
  kGangban,
  kPartner,
  kKanggong,
  kCount
};
constexpr int kTableImageCount = int(TableImage::kCount);
static_assert(kTableImageCount == 97, "the view loads 97 pictures");

// The file name of a picture under "theme".
const char* TableImageName(TableImage i);

// The path a picture is loaded from: under the skin folder when the file is
// there, else under the fallback folder. An empty folder is never used, so no
// path starts at a drive's root.
std::string TableImagePath(const std::string& strSkinFolder, const std::string& strFallback,
                           const char* pszName);

class CTableImages {
 public:
  // The veil's black tile: as wide as most veils, a strip high.
  static constexpr int kVeilTileWidth = 512;
  static constexpr int kVeilTileHeight = 32;
  CTableImages() = default;
  ~CTableImages();
  CTableImages(const CTableImages&) = delete;
  CTableImages& operator=(const CTableImages&) = delete;

  // Finds every picture; each is decoded when it is first drawn or measured.
  // The count of files found.
  int Load(const std::string& strSkinFolder, const std::string& strFallback);
  void Free();

  // The decoded size: a header may state a size its body never delivers.
  ZQSize Size(TableImage i) const { return Measured(i).size; }
  int W(TableImage i) const { return Size(i).cx; }
  int H(TableImage i) const { return Size(i).cy; }
  bool Has(TableImage i) const { return Measured(i).bDecodes; }

  // At its own size, or into a box of cx x cy (stretched).
  void Draw(HDC hDC, TableImage i, int x, int y) const;
  void DrawIn(HDC hDC, TableImage i, int x, int y, int cx, int cy) const;
  // At its own size with its top-left corner at (x, y), only within rcClip.
  void DrawClipped(HDC hDC, TableImage i, int x, int y, const RECT& rcClip) const;
  // The background stretched over the client, kept scaled for that size only:
  // the decoded picture is let go once scaled, and decoded again for a new size.
  void DrawBackground(HDC hDC, int cx, int cy);

  // Lets the picture's pixels go: it keeps its size and is decoded again
  // when next drawn.
  void LetGo(TableImage i) { FreePixels(m_a[int(i)]); }

  // A black veil of the given alpha over the rectangle.
  void Veil(HDC hDC, const RECT& rc, BYTE byAlpha) const;

  // Each decoded picture and the bitmaps kept beside them.
  void ReportMemory(CZQMemoryReport& r) const;

 private:
  struct Picture {
    std::string strFile;     // found by Load; empty when missing everywhere
    bool bMeasured = false;  // decoded once: size and bDecodes hold
    bool bDecodes = false;   // its file decodes (its pixels may have been let go since)
    HBITMAP hBitmap = nullptr;
    HDC hDC = nullptr;  // with hBitmap selected for the picture's life
    HGDIOBJ hOld = nullptr;
    ZQSize size;
    bool bOpaque = true;
    // An opaque rectangle inside the picture (picture pixels): copied, not
    // blended, when the picture is drawn at its own size. Empty when too small.
    RECT rcCore = {0, 0, 0, 0};
  };
  // Blends the picture's part rcPart (picture pixels) with its top-left at (x, y).
  void BlendPart(HDC hDC, const Picture& p, int x, int y, const RECT& rcPart) const;
  static void Decode(Picture& p);
  // The pixels go; the size stays, and the file is decoded again when drawn.
  static void FreePixels(Picture& p);
  // With its pixels, for a draw.
  const Picture& Decoded(TableImage i) const;
  // With its size, decoded only when never decoded before.
  const Picture& Measured(TableImage i) const;
  // Decoded at the first draw, which is const.
  mutable Picture m_a[kTableImageCount];
  HBITMAP m_hBlack = nullptr;  // opaque black of kVeilTile x kVeilTile, for veils
  HDC m_hBlackDC = nullptr;
  HGDIOBJ m_hOldBlack = nullptr;
  HDC m_hScaledDC = nullptr;
  HGDIOBJ m_hOldScaled = nullptr;
  void FreeScaled();
  HBITMAP m_hScaled = nullptr;  // the background at m_scaled
  ZQSize m_scaled;
};
