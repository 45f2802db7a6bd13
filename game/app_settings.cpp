/*
 * Two stateless lookups: a switch text split into its numbers, and a picture id matched against a
 * fixed table.
 */
#include "game/app_settings.h"

#include <cstdlib>
#include <cstring>

int ZQParseCrixSwitch(const char* pszValue, int* pnAutoReport) {
  if (!pszValue) return 0;
  const int n = std::atoi(pszValue);
  // atoi stops at the comma, so "2,1" returns 2 and stores 1, while "0,1" returns 0 and leaves the
  // caller's value alone.
  if (n != 0 && pnAutoReport) {
    const char* pComma = std::strchr(pszValue, ',');
    *pnAutoReport = pComma ? std::atoi(pComma + 1) : 0;
  }
  return n;
}

const char* ZQResPicFormat(UINT nId) {
  static const struct {
    UINT nId;
    const char* pszFormat;
  } kPictures[] = {
      {166, "%s\\theme\\respic\\showcard.bmp"},   {169, "%s\\theme\\respic\\player.bmp"},
      {171, "%s\\theme\\respic\\JF.bmp"},         {172, "%s\\theme\\respic\\Pass.bmp"},
      {173, "%s\\theme\\respic\\Talk_win.bmp"},   {202, "%s\\theme\\respic\\Farmer.bmp"},
      {29714, "%s\\theme\\respic\\icon-3-a.bmp"}, {29715, "%s\\theme\\respic\\icon-3-b.bmp"},
      {29722, "%s\\theme\\respic\\start.png"},
  };
  for (const auto& p : kPictures)
    if (p.nId == nId) return p.pszFormat;
  // Callers must test for null before formatting.
  return nullptr;
}
