/*
 * Checks the skin code's helpers with plain numbers and strings, without creating a window: hit
 * testing, image names, the named cache, lobby commands and the maximised placement. Hit testing
 * takes two steps, first ZQComputeHitRects for the window's size, then ZQSkinHitTest for a point,
 * together with the window state and the code of the button under it. The cache finds names
 * whatever their case and hands its values back through Clear.
 */
#include "framework/skin/zq_skin_geometry.h"

#include "tests/support/test_allocations.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct HitCase {
  int w, h, border, caption;
  bool resize, maximized;
  int x, y;
  int buttonCode;
  int expected;
};

TEST(SkinHitTest, PointsAnswerTheirSizingCaptionAndButtonCodes) {
  // Corner zones reach further than the border is wide: (2,185) is 15 pixels above the bottom
  // edge, outside the 4-pixel border, and still answers ZQHT_BOTTOMLEFT.
  const HitCase cases[] = {
      {300, 200, 4, 20, true, false, 2, 100, ZQHT_NONE, ZQHT_LEFT},
      {300, 200, 4, 20, true, false, 1, 1, ZQHT_NONE, ZQHT_TOPLEFT},
      {300, 200, 4, 20, true, false, 9, 9, ZQHT_NONE, ZQHT_SYSMENU},
      {300, 200, 4, 20, true, false, 298, 100, ZQHT_NONE, ZQHT_RIGHT},
      {300, 200, 4, 20, true, false, 150, 198, ZQHT_NONE, ZQHT_BOTTOM},
      {300, 200, 4, 20, true, false, 150, 2, ZQHT_NONE, ZQHT_TOP},
      {300, 200, 4, 20, true, false, 2, 185, ZQHT_NONE, ZQHT_BOTTOMLEFT},
      {300, 200, 4, 20, true, false, 285, 2, ZQHT_NONE, ZQHT_TOPRIGHT},
      {300, 200, 4, 20, true, false, 299, 199, ZQHT_NONE, ZQHT_BOTTOMRIGHT},
      {300, 200, 4, 20, true, false, 150, 10, ZQHT_NONE, ZQHT_CAPTION},
      {300, 200, 4, 20, true, false, 150, 100, ZQHT_NONE, ZQHT_DEFAULT},
      // The top sizing strip is 4 pixels high whatever the border.
      {300, 200, 8, 20, true, false, 150, 5, ZQHT_NONE, ZQHT_CAPTION},
      {300, 200, 8, 20, true, false, 150, 3, ZQHT_NONE, ZQHT_TOP},
      // Without Resize: no sizing codes and no system icon; caption and buttons stay.
      {300, 200, 4, 20, false, false, 2, 100, ZQHT_NONE, ZQHT_DEFAULT},
      {300, 200, 4, 20, false, false, 1, 1, ZQHT_NONE, ZQHT_CAPTION},
      {300, 200, 4, 20, false, false, 9, 9, ZQHT_NONE, ZQHT_CAPTION},
      {300, 200, 4, 20, false, false, 280, 8, ZQHT_CLOSE, ZQHT_CLOSE},
      // Maximised: no sizing codes either.
      {300, 200, 4, 20, true, true, 1, 1, ZQHT_NONE, ZQHT_CAPTION},
      {300, 200, 4, 20, true, true, 2, 100, ZQHT_NONE, ZQHT_DEFAULT},
      // A caption button under a sizing corner: the sizing code comes first.
      {300, 200, 4, 20, true, false, 298, 2, ZQHT_CLOSE, ZQHT_TOPRIGHT},
      {300, 200, 4, 20, true, false, 280, 8, ZQHT_MAXBUTTON, ZQHT_MAXBUTTON},
  };
  for (const HitCase& c : cases) {
    const ZQSkinHitRects rects = ZQComputeHitRects(c.w, c.h, c.border, c.caption);
    ZQSkinHitState state;
    state.bResize = c.resize;
    state.bMaximized = c.maximized;
    EXPECT_EQ(c.expected, ZQSkinHitTest(rects, c.x, c.y, state, c.buttonCode))
        << "(" << c.x << "," << c.y << ") B" << c.border << " resize " << c.resize << " max "
        << c.maximized;
  }
}

TEST(SkinHitTest, ScreenRectanglesAnswerLikeWindowOnes) {
  const ZQSkinHitRects window = ZQComputeHitRects(300, 200, 4, 20);
  // Moves the rectangles by (500,300): screen point (502,400) is window point (2,100), on the left
  // border, while an unshifted (2,100) now lies outside.
  const ZQSkinHitRects screen = window.Offset(500, 300);
  ZQSkinHitState state;
  state.bResize = TRUE;
  EXPECT_EQ(ZQHT_LEFT, ZQSkinHitTest(screen, 502, 400, state, ZQHT_NONE));
  EXPECT_EQ(ZQHT_DEFAULT, ZQSkinHitTest(screen, 2, 100, state, ZQHT_NONE));
}

// 0x41 and 0x61 are A and a when they stand alone, but as the second byte after 0xB0 they must not
// be folded. The last check shows that the extension after such a character still is.
TEST(SkinImageName, NamesDifferingInCaseMatch_DoubleByteTrailsDoNot) {
  EXPECT_TRUE(ZQSameImageName("dialogBK.jpg", "DIALOGbk.JPG"));
  EXPECT_FALSE(ZQSameImageName("dialogBK.jpg", "dialogBK.bmp"));
  EXPECT_FALSE(ZQSameImageName("dialog", "dialogBK"));
  // 0xB0 0x41 and 0xB0 0x61: one character each, different characters.
  EXPECT_FALSE(ZQSameImageName("\xB0\x41.bmp", "\xB0\x61.bmp"));
  EXPECT_TRUE(ZQSameImageName("\xB0\x41.bmp", "\xB0\x41.BMP"));
}

TEST(SkinRegionCache, SameNameInOtherCaseSharesOneEntry_NewestFirst) {
  CZQNamedCache<int> cache;
  cache.AddFront("dialogBK.jpg", 1);
  EXPECT_EQ(1, cache.Find("DialogBk.JPG"));
  // Zero is the answer for a name that is not there, so a stored 0 could not be told from a miss.
  EXPECT_EQ(0, cache.Find("other.bmp"));
  cache.AddFront("other.bmp", 2);
  cache.AddFront("OTHER.BMP", 3);  // a newer entry of the same name is found first
  EXPECT_EQ(3, cache.Find("other.bmp"));
  EXPECT_EQ(3u, cache.Size());
  std::vector<int> released;
  // Clear passes each value to the callback, newest first; both entries named other.bmp are
  // released.
  cache.Clear([&](int h) { released.push_back(h); });
  EXPECT_EQ((std::vector<int>{3, 2, 1}), released);
  EXPECT_EQ(0u, cache.Size());
}

TEST(SkinRegionCache, StorageGrowsByTenEntries) {
  CZQNamedCache<int> cache;
  cache.AddFront("a", 1);
  EXPECT_EQ(10u, cache.Capacity());
  // With "a" this makes eleven entries, one more than the first ten slots. Equal names do not
  // share a slot.
  for (int i = 0; i < 10; ++i) cache.AddFront("b", 2);
  EXPECT_EQ(20u, cache.Capacity());
}

TEST(SkinRegionCache, NoMemoryForAnEntry_LeavesTheCacheAsItWas) {
  CZQNamedCache<int> cache;
  ASSERT_TRUE(cache.AddFront("a.bmp", 1));
  const struct {
    const char* name;
    size_t nFailFrom;  // allocations of this size and more fail
  } cases[] = {{"no room at all", 1}, {"no room for the grown storage", 64}};
  // Each round needs a full cache, or AddFront would not have to grow the storage. The first round
  // adds nine entries to reach ten; the second finds it still full, since the failed add changed
  // nothing.
  for (const auto& c : cases) {
    while (cache.Size() < cache.Capacity()) ASSERT_TRUE(cache.AddFront("b.bmp", 2));
    {
      test_allocations::FailFrom noRoom(c.nFailFrom);
      EXPECT_FALSE(cache.AddFront("name-of-a-region-not-cached.bmp", 3)) << c.name;
    }
    EXPECT_EQ(0, cache.Find("name-of-a-region-not-cached.bmp")) << c.name;
    EXPECT_EQ(1, cache.Find("A.BMP")) << c.name;
    EXPECT_EQ(cache.Capacity(), cache.Size()) << c.name;
  }
}

// The bits above the low byte must equal 0xEBEBEB, and the low byte is the command: 0 hides, 1
// shows, 2 and 0xFF are ours but ignored.
TEST(SkinLobbyCommand, OnlyTheEBEBEBRangeIsOurs) {
  EXPECT_EQ(ZQLobbyCommand::Hide, ZQReadLobbyCommand(0xEBEBEB00ull));
  EXPECT_EQ(ZQLobbyCommand::Show, ZQReadLobbyCommand(0xEBEBEB01ull));
  EXPECT_EQ(ZQLobbyCommand::Ignored, ZQReadLobbyCommand(0xEBEBEB02ull));
  EXPECT_EQ(ZQLobbyCommand::Ignored, ZQReadLobbyCommand(0xEBEBEBFFull));
  EXPECT_EQ(ZQLobbyCommand::NotOurs, ZQReadLobbyCommand(0xEBEBEC00ull));
  EXPECT_EQ(ZQLobbyCommand::NotOurs, ZQReadLobbyCommand(0xEBEBEAFFull));
  // A 64-bit value whose low half looks like ours is not.
  EXPECT_EQ(ZQLobbyCommand::NotOurs, ZQReadLobbyCommand(0x1EBEBEB01ull));
}

struct MaximisedCase {
  const char* what;
  ZQSkinRect monitor, work;
  ZQMaximisedPlace expected;  // position from the monitor's corner, size
};

TEST(SkinMaximisedPlace, ComesFromTheWorkAreaOfTheWindowsOwnMonitor) {
  // A work area as high as its monitor gives one pixel less height: with the taskbar on the left
  // it is 1080 high, and 1079 is expected. A lower work area keeps its height, as with the taskbar
  // at the top: 824 - (-170) = 994. The position counts from the monitor's corner, so y there is
  // -170 - (-200) = 30.
  const MaximisedCase cases[] = {
      {"primary, taskbar at the bottom",
       {0, 0, 1920, 1080},
       {0, 0, 1920, 1040},
       {0, 0, 1920, 1040}},
      {"primary, no taskbar", {0, 0, 1280, 800}, {0, 0, 1280, 800}, {0, 0, 1280, 799}},
      {"primary, taskbar on the left",
       {0, 0, 1920, 1080},
       {60, 0, 1920, 1080},
       {60, 0, 1860, 1079}},
      {"smaller monitor right of the primary",
       {1920, 0, 3200, 1024},
       {1920, 0, 3200, 984},
       {0, 0, 1280, 984}},
      {"monitor left of and above the primary, taskbar at its top",
       {-1280, -200, 0, 824},
       {-1280, -170, 0, 824},
       {0, 30, 1280, 994}},
      {"smaller monitor without a taskbar",
       {1920, 0, 3200, 1024},
       {1920, 0, 3200, 1024},
       {0, 0, 1280, 1023}},
      {"upright monitor above the primary",
       {0, -1920, 1080, 0},
       {0, -1920, 1080, -40},
       {0, 0, 1080, 1880}},
  };
  for (const MaximisedCase& c : cases) {
    const ZQMaximisedPlace place = ZQMaximisedPlaceOn(c.monitor, c.work);
    EXPECT_EQ(c.expected.x, place.x) << c.what;
    EXPECT_EQ(c.expected.y, place.y) << c.what;
    EXPECT_EQ(c.expected.cx, place.cx) << c.what;
    EXPECT_EQ(c.expected.cy, place.cy) << c.what;
  }
}

}  // namespace
