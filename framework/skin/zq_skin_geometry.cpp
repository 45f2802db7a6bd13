/*
 * Does the arithmetic behind a skinned window: it lays out hit rectangles from the window's size,
 * turns a point into a hit code, compares image names, places a maximised window and decodes the
 * lobby command. No function here keeps state between calls. The rectangles overlap, so the test
 * order in ZQSkinHitTest decides which code wins.
 */
#include "framework/skin/zq_skin_geometry.h"

#include <algorithm>

namespace {

constexpr int kCornerReach = 20;  // how far a corner's pieces run along its edges
constexpr int kTopStrip = 4;      // the top edge's sizing strip
constexpr int kSysIcon = 16;

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

}  // namespace

ZQSkinHitRects ZQSkinHitRects::Offset(int dx, int dy) const {
  ZQSkinHitRects out;
  for (int i = 0; i < ZQHR_COUNT; ++i) out.a[i] = a[i].Offset(dx, dy);
  return out;
}

// At 300 x 200 with B = 4, the bottom-right corner is {296, 180, 300, 200} plus {280, 196, 300,
// 200}, an L along both edges. Nothing is clamped, so a window under 20 pixels gets negative
// coordinates.
ZQSkinHitRects ZQComputeHitRects(int W, int H, int B, int C) {
  const int R = kCornerReach;
  ZQSkinHitRects r;
  r.a[ZQHR_TOPLEFT_H] = {0, 0, B, R};
  r.a[ZQHR_TOPLEFT_V] = {0, 0, R, B};
  r.a[ZQHR_BOTTOMLEFT_V] = {0, H - R, B, H};
  r.a[ZQHR_BOTTOMLEFT_H] = {0, H - B, R, H};
  r.a[ZQHR_TOPRIGHT_H] = {W - B, 0, W, R};
  r.a[ZQHR_TOPRIGHT_V] = {W - R, 0, W, B};
  r.a[ZQHR_BOTTOMRIGHT_V] = {W - B, H - R, W, H};
  r.a[ZQHR_BOTTOMRIGHT_H] = {W - R, H - B, W, H};
  r.a[ZQHR_LEFT] = {0, 0, B, H};
  r.a[ZQHR_RIGHT] = {W - B, 0, W, H};
  r.a[ZQHR_TOP] = {0, 0, W, kTopStrip};
  r.a[ZQHR_BOTTOM] = {0, H - B, W, H};
  r.a[ZQHR_CAPTION] = {0, 0, W, C};
  r.a[ZQHR_SYSICON] = {B, B, B + kSysIcon, B + kSysIcon};
  return r;
}

int ZQSkinHitTest(const ZQSkinHitRects& r, int x, int y, const ZQSkinHitState& state,
                  int nButtonCode) {
  auto in = [&](ZQHitRect i) { return r.a[i].Contains(x, y); };
  // Corners are tested before edges because ZQHR_LEFT runs the full height: with B = 4, the point
  // (2, 5) lies in both and must answer ZQHT_TOPLEFT.
  if (state.bResize && !state.bMaximized) {
    if (in(ZQHR_TOPLEFT_H) || in(ZQHR_TOPLEFT_V)) return ZQHT_TOPLEFT;
    if (in(ZQHR_BOTTOMLEFT_V) || in(ZQHR_BOTTOMLEFT_H)) return ZQHT_BOTTOMLEFT;
    if (in(ZQHR_TOPRIGHT_H) || in(ZQHR_TOPRIGHT_V)) return ZQHT_TOPRIGHT;
    if (in(ZQHR_BOTTOMRIGHT_V) || in(ZQHR_BOTTOMRIGHT_H)) return ZQHT_BOTTOMRIGHT;
    if (in(ZQHR_LEFT)) return ZQHT_LEFT;
    if (in(ZQHR_RIGHT)) return ZQHT_RIGHT;
    if (in(ZQHR_TOP)) return ZQHT_TOP;
    if (in(ZQHR_BOTTOM)) return ZQHT_BOTTOM;
    if (in(ZQHR_SYSICON)) return ZQHT_SYSMENU;
  }
  // The caption rectangle spans the full width, so the buttons have to answer first.
  if (nButtonCode != ZQHT_NONE) return nButtonCode;
  if (in(ZQHR_CAPTION)) return ZQHT_CAPTION;
  return ZQHT_DEFAULT;
}

bool ZQSameImageName(const char* a, const char* b) {
  if (!a || !b) return a == b;
  for (;;) {
    const unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
    // A trail byte can equal an ASCII letter, so folding would confuse 0x81 0x41 with 0x81 0x61. A
    // lead byte just before the terminator is compared alone, which keeps the scan from stepping
    // past the end.
    if (IsLeadByte(ca) && a[1] != 0) {
      // A double-byte character matches only itself, byte for byte.
      if (ca != cb || a[1] != b[1]) return false;
      a += 2;
      b += 2;
      continue;
    }
    if (AsciiLower(char(ca)) != AsciiLower(char(cb))) return false;
    if (ca == 0) return true;
    ++a;
    ++b;
  }
}

ZQMaximisedPlace ZQMaximisedPlaceOn(const ZQSkinRect& rcMonitor, const ZQSkinRect& rcWork) {
  ZQMaximisedPlace place;
  place.x = rcWork.left - rcMonitor.left;
  place.y = rcWork.top - rcMonitor.top;
  place.cx = rcWork.right - rcWork.left;
  // A 1080-pixel monitor with a full-height work area gives 1079; a 1040-pixel work area stays
  // 1040.
  place.cy = std::min(rcWork.bottom - rcWork.top, rcMonitor.bottom - rcMonitor.top - 1);
  return place;
}

ZQLobbyCommand ZQReadLobbyCommand(unsigned long long dwData) {
  // Every bit above the low byte must match: 0xEBEBEB01 is Show, while 0xEBEBEB05 is Ignored
  // rather than NotOurs.
  if ((dwData & ~0xFFull) != ZQ_LOBBY_COMMAND_BASE) return ZQLobbyCommand::NotOurs;
  switch (dwData & 0xFF) {
    case 0:
      return ZQLobbyCommand::Hide;
    case 1:
      return ZQLobbyCommand::Show;
    default:
      return ZQLobbyCommand::Ignored;
  }
}
