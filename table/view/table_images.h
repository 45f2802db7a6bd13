// The table's pictures: background.jpg and the 96 PNG pictures of the skin's
// "theme" folder (the program folder's "theme" as fallback), decoded once into
// 32-bit DIB sections with premultiplied alpha, drawn with one shared memory DC.
// A picture missing everywhere measures 0 x 0 and draws nothing.
#pragma once

#include "table/layout/table_geometry.h"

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
  CTableImages() = default;
  ~CTableImages();
  CTableImages(const CTableImages&) = delete;
  CTableImages& operator=(const CTableImages&) = delete;

  // Loads every picture; the count loaded.
  int Load(const std::string& strSkinFolder, const std::string& strFallback);
  void Free();

  ZQSize Size(TableImage i) const { return m_a[int(i)].size; }
  int W(TableImage i) const { return m_a[int(i)].size.cx; }
  int H(TableImage i) const { return m_a[int(i)].size.cy; }
  bool Has(TableImage i) const { return m_a[int(i)].hBitmap != nullptr; }

  // At its own size, or into a box of cx x cy (stretched).
  void Draw(HDC hDC, TableImage i, int x, int y) const;
  void DrawIn(HDC hDC, TableImage i, int x, int y, int cx, int cy) const;
  // The background stretched over the client, kept scaled for that size.
  void DrawBackground(HDC hDC, int cx, int cy);

  // A black veil of the given alpha over the rectangle.
  void Veil(HDC hDC, const RECT& rc, BYTE byAlpha) const;

 private:
  struct Picture {
    HBITMAP hBitmap = nullptr;
    ZQSize size;
    bool bOpaque = true;
  };
  Picture m_a[kTableImageCount];
  HDC m_hDC = nullptr;          // the source DC every draw selects its picture into
  HBITMAP m_hBlack = nullptr;   // 1 x 1 opaque black, for veils
  HBITMAP m_hScaled = nullptr;  // the background at m_scaled
  ZQSize m_scaled;
};
