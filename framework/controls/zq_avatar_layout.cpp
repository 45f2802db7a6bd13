/*
 * Pure arithmetic on its arguments, with no state: frame sizes come from a table indexed by size
 * type, and the control's offsets turn negative when the window is smaller than the control, so
 * its edges fall outside.
 */
#include "framework/controls/zq_avatar_layout.h"

#include "outside/zqcontrols/zq_control_dispids.h"

namespace {

struct SizeRow {
  int cx, cy;
  bool bLessBorder;  // the control area is the size less twice the border
};

// Control areas by size type 1..12.
constexpr SizeRow kSizes[] = {
    {54, 72, true},    {71, 96, true},    {60, 84, false},   {70, 98, false},
    {80, 112, false},  {90, 126, false},  {100, 140, false}, {110, 154, false},
    {120, 168, false}, {130, 182, false}, {140, 190, false}, {150, 190, false},
};

}  // namespace

BOOL ZQAvatarFrameSize(int nSizeType, int nBorder, int* pcx, int* pcy) {
  if (nSizeType < ZQ_AVATAR_MIN_SIZE_TYPE || nSizeType > ZQ_AVATAR_MAX_SIZE_TYPE) return FALSE;
  const SizeRow& row = kSizes[nSizeType - ZQ_AVATAR_MIN_SIZE_TYPE];
  // The two border terms cancel for the rows marked true: with border 3, type 1 stays 54 x 72
  // while type 3 becomes 66 x 90.
  int nLess = row.bLessBorder ? 2 * nBorder : 0;
  *pcx = row.cx - nLess + 2 * nBorder;
  *pcy = row.cy - nLess + 2 * nBorder;
  return TRUE;
}

int ZQAvatarControlX(int cx) { return (cx - ZQAVATAR_CONTROL_WIDTH) / 2; }

int ZQAvatarControlY(int cy) {
  if (cy <= 54) return cy / 2 - 54;
  if (cy <= 78) return -27;
  // Integer division drops the fraction, so 79 to 89 all give -27.
  if (cy < 90) return -(27 + (5 * (78 - cy)) / 61);
  if (cy <= 144) return -(11 + (5 * (78 - cy)) / 61);
  if (cy < ZQAVATAR_CONTROL_HEIGHT) return (cy - 144) / 2 - 8;
  return (cy - ZQAVATAR_CONTROL_HEIGHT) / 2;
}

// The first match wins: offline and ready together show the offline picture.
UINT ZQAvatarStatusPicture(int nFlags) {
  if (nFlags & ZQ_PLAYER_LEFT_ON_TRUST) return ZQ_IDB_AVATAR_LEFT;
  if (nFlags & ZQ_PLAYER_OFFLINE) return ZQ_IDB_AVATAR_OFFLINE;
  if (nFlags & (ZQ_PLAYER_TRUST | ZQ_PLAYER_STATUS_0X10)) return ZQ_IDB_AVATAR_TRUST;
  if (nFlags & ZQ_PLAYER_READY) return ZQ_IDB_AVATAR_READY;
  return 0;
}
