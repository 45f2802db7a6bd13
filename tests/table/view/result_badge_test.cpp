// The result panel's badge on a real table view: the passed-ace and passed-ten
// pictures and the level-gain picture they take the place of.
#include "tests/table/view/game_view_fixture.h"

#include "game/result_panel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

GameViewFixture::Shared* GameViewFixture::s = nullptr;

namespace {

using TableViewWindow = GameViewFixture;

// The generated theme's "winner.png" is 700 x 380: the panel's corner.
constexpr int PX = (GameViewFixture::kClientWidth - 700) / 2,
              PY = (GameViewFixture::kClientHeight - 380) / 2 + 50;
constexpr int kLevelTen = 8, kLevelAce = 12;

// The generated theme's colour of a "mark" picture: blue 8 + 2 x its load index.
COLORREF MarkColour(TableImage i) { return RGB(210, 40, 8 + 2 * int(i)); }

TEST_F(TableViewWindow, ResultBadge_LevelAndPassFlagAndRoomWordChooseIt) {
  // A badge is read 4 pixels inside its own top-left corner: the pass badges
  // stand 10 pixels higher than the level-gain one.
  constexpr int kPassTop = PY + 105, kUpgradeTop = PY + 115;
  struct Case {
    const char* name;
    int nLevel;
    int bPassA;
    int nRoomWord;    // the room's second level word of the initialize message
    BYTE byEchoName;  // first byte of the room's echo name: not a level at all
    TableImage expected;
    int nTop;
  } cases[] = {
      {"ace passed", kLevelAce, 1, 0, 0, TableImage::kPassA, kPassTop},
      {"ace passed in a ten room", kLevelAce, 1, kLevelTen, 0, TableImage::kPassA, kPassTop},
      {"ten passed in a ten room", kLevelTen, 1, kLevelTen, 0, TableImage::kPass10, kPassTop},
      {"ten passed, echo name starts with 8", kLevelTen, 1, 0, kLevelTen, TableImage::kUpgrade3,
       kUpgradeTop},
      {"ten in a ten room, not passed", kLevelTen, 0, kLevelTen, 0, TableImage::kUpgrade3,
       kUpgradeTop},
      {"ace not passed", kLevelAce, 0, 0, 0, TableImage::kUpgrade3, kUpgradeTop},
      {"ten passed in another room", kLevelTen, 1, 10, 0, TableImage::kUpgrade3, kUpgradeTop},
  };
  // bob's team took first and second.
  const int placesBySide[4] = {3, 2, 4, 1};
  for (int side = 0; side < 4; ++side) s->app->m_aPlayers[side].nPlace = placesBySide[side];
  s->doc->m_nSchedule = SCHEDULE_RESULT;
  s->view->m_bShowResult = TRUE;
  for (const Case& c : cases) {
    s->doc->m_nLevel = c.nLevel;
    s->app->m_bPassA = c.bPassA;
    s->app->m_nRoomValue12 = c.nRoomWord;
    s->doc->m_abRoomData[0] = c.byEchoName;
    EXPECT_EQ(MarkColour(c.expected), Shown(PX + 590 + 4, c.nTop + 4)) << c.name;
  }
  s->app->m_bPassA = 0;
  s->app->m_nRoomValue12 = 0;
  s->doc->m_abRoomData[0] = 0;
  s->view->m_bShowResult = FALSE;
  s->doc->m_nSchedule = SCHEDULE_READY;
}

// The leftmost column of the composed client, inside the band of rows, that
// holds a pixel near the colour; -1 when none does.
int LeftmostInk(int nTop, int nBottom, COLORREF cr) {
  HBITMAP hbm = GameViewFixture::view().ComposeClient();
  BITMAP bm = {};
  ::GetObjectA(hbm, sizeof bm, &bm);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = bm.bmWidth;
  bi.bmiHeader.biHeight = -bm.bmHeight;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  std::vector<uint32_t> px(size_t(bm.bmWidth) * size_t(bm.bmHeight));
  HDC hDC = ::CreateCompatibleDC(nullptr);
  ::GetDIBits(hDC, hbm, 0, UINT(bm.bmHeight), px.data(), &bi, DIB_RGB_COLORS);
  ::DeleteDC(hDC);
  ::DeleteObject(hbm);
  auto close = [cr](uint32_t p) {  // p is 0xRRGGBB
    return std::abs(int((p >> 16) & 0xFF) - int(GetRValue(cr))) < 40 &&
           std::abs(int((p >> 8) & 0xFF) - int(GetGValue(cr))) < 40 &&
           std::abs(int(p & 0xFF) - int(GetBValue(cr))) < 40;
  };
  for (int x = 0; x < bm.bmWidth; ++x)
    for (int y = std::max(nTop, 0); y < std::min(nBottom, int(bm.bmHeight)); ++y)
      if (close(px[size_t(y) * size_t(bm.bmWidth) + size_t(x)])) return x;
  return -1;
}

// The gift line above the panel stands half its characters (not its bytes) left
// of 200 pixels left of the middle.
TEST_F(TableViewWindow, GiftLine_IsPlacedByItsCharacters) {
  const int placesBySide[4] = {3, 2, 4, 1};
  for (int side = 0; side < 4; ++side) s->app->m_aPlayers[side].nPlace = placesBySide[side];
  s->doc->m_nSchedule = SCHEDULE_RESULT;
  s->view->m_bShowResult = TRUE;
  s->doc->m_nGiftBeans = 5;
  // "好运降临 恭喜获得5游乐豆": 13 characters in 24 bytes.
  const int x0 = kClientWidth / 2 - 13 / 2 - 200;
  const int nLeft = LeftmostInk(PY - 50, PY - 50 + 30, RGB(245, 227, 40));
  EXPECT_GE(nLeft, x0);
  EXPECT_LE(nLeft, x0 + 4);
  s->doc->m_nGiftBeans = 0;
  EXPECT_EQ(-1, LeftmostInk(PY - 50, PY - 50 + 30, RGB(245, 227, 40))) << "no beans, no line";
  s->view->m_bShowResult = FALSE;
  s->doc->m_nSchedule = SCHEDULE_READY;
}

// The panel's paint takes the level gain from the document and leaves the own
// part in the next game's tribute for the table to read.
TEST_F(TableViewWindow, ResultPanelPainted_WritesTheTributeRoleAndTheDoubleWin) {
  struct Case {
    const char* name;
    int anPlace[4];  // by side: the own 3, the partner 1
    int nRole;
    int nDoubleWin;
  } cases[] = {
      {"own first, partner second", {3, 2, 4, 1}, kTributeReceives, 3},
      {"own second, partner first", {3, 1, 4, 2}, kTributeReceives, 3},
      {"own fourth, partner first", {2, 1, 3, 4}, kTributeGives, -1},
      {"own third, partner fourth", {1, 4, 2, 3}, kTributeGives, 3},
      {"own second, partner third", {1, 3, 4, 2}, kTributeNone, -1},
  };
  s->doc->m_nSchedule = SCHEDULE_RESULT;
  s->view->m_bShowResult = TRUE;
  for (const Case& c : cases) {
    for (int side = 0; side < 4; ++side) s->app->m_aPlayers[side].nPlace = c.anPlace[side];
    s->doc->m_nResultPanelState = kTributeReturnDone;
    s->doc->m_nDoubleWin = 0;
    Shown(PX + 4, PY + 4);
    EXPECT_EQ(c.nRole, s->doc->m_nResultPanelState) << c.name;
    EXPECT_EQ(c.nDoubleWin, s->doc->m_nDoubleWin) << c.name;
  }
  s->view->m_bShowResult = FALSE;
  s->doc->m_nSchedule = SCHEDULE_READY;
  s->doc->m_nResultPanelState = kTributeNone;
}

}  // namespace
