// The result panel's badge on a real table view: the passed-ace and passed-ten
// pictures and the level-gain picture they take the place of.
#include "tests/table/view/game_view_fixture.h"

#include "game/result_panel.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// The composed client's pixels (0xRRGGBB), top row first, and its width.
std::vector<uint32_t> ClientPixels(int* pcx) {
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
  *pcx = bm.bmWidth;
  return px;
}

// The leftmost column of the composed client, inside the band of rows, that
// holds a pixel near the colour; -1 when none does.
int LeftmostInk(int nTop, int nBottom, COLORREF cr) {
  int cx = 0;
  const std::vector<uint32_t> px = ClientPixels(&cx);
  const int cy = cx > 0 ? int(px.size()) / cx : 0;
  auto close = [cr](uint32_t p) {  // p is 0xRRGGBB
    return std::abs(int((p >> 16) & 0xFF) - int(GetRValue(cr))) < 40 &&
           std::abs(int((p >> 8) & 0xFF) - int(GetGValue(cr))) < 40 &&
           std::abs(int(p & 0xFF) - int(GetBValue(cr))) < 40;
  };
  for (int x = 0; x < cx; ++x)
    for (int y = std::max(nTop, 0); y < std::min(nBottom, cy); ++y)
      if (close(px[size_t(y) * size_t(cx) + size_t(x)])) return x;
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

// The theme's colour of any picture: red and green by its kind.
COLORREF ThemeColour(int r, int g, TableImage i) { return RGB(r, g, 8 + 2 * int(i)); }
constexpr int kContinueW = 120, kExitW = 121, kButtonH = 44;  // the generated theme's buttons
constexpr int kOwnFirst[4] = {3, 2, 4, 1};                    // places by side: the own team won
constexpr int kOwnThird[4] = {2, 4, 1, 3};                    // the own team third and fourth

std::string Str(const ZQRect& r) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%d,%d)-(%d,%d)", r.left, r.top, r.right, r.bottom);
  return buf;
}

// The panel of the result with these places by side on the table, and after a
// case the table of the next game with the room's switches as they were.
class ResultShown {
 public:
  explicit ResultShown(const int (&anPlace)[4]) {
    Places(anPlace);
    GameViewFixture::doc().m_nSchedule = SCHEDULE_RESULT;
    GameViewFixture::view().m_bShowResult = TRUE;
  }
  ~ResultShown() {
    CZendralApp& app = GameViewFixture::app();
    app.m_bAllowExit = app.m_bPassA = 0;
    std::memset(app.m_aPlayers[kOwnSide].szUserName, 0, sizeof app.m_aPlayers[0].szUserName);
    std::strcpy(app.m_aPlayers[kOwnSide].szUserName, "bob");
    GameViewFixture::doc().m_bGif = TRUE;
    GameViewFixture::view().m_bResultEffect = FALSE;
    GameViewFixture::view().m_bShowResult = FALSE;
    GameViewFixture::doc().m_nSchedule = SCHEDULE_READY;
  }
  static void Places(const int (&anPlace)[4]) {
    for (int side = 0; side < 4; ++side)
      GameViewFixture::app().m_aPlayers[side].nPlace = anPlace[side];
  }
};

// The effects the panel asked the main frame for, in order.
std::vector<std::string> Effects() {
  std::vector<std::string> out;
  for (const std::string& line : GameViewFixture::s->frame.calls.lines)
    if (line.rfind("TableEffect ", 0) == 0) out.push_back(line);
  return out;
}

// The buttons stand on the client's middle, not the panel's: a client narrower
// than the panel tells them apart. Exit shows when the room allows leaving or
// after a passed ace; a button not shown leaves no rectangle to hit.
TEST_F(TableViewWindow, ResultButtons_ExitShowsWhenAllowedOrAfterAPassedAce) {
  struct Case {
    const char* name;
    int cx;
    int bAllowExit, bPassA;
    bool bExit;
  } cases[] = {
      {"leaving allowed", kClientWidth, 1, 0, true},
      {"neither: continue alone", kClientWidth, 0, 0, false},
      {"ace passed", kClientWidth, 0, 1, true},
      {"both", kClientWidth, 1, 1, true},
      {"narrower than the panel, leaving allowed", 600, 1, 0, true},
      {"narrower than the panel, continue alone", 600, 0, 0, false},
  };
  ResultShown shown(kOwnFirst);
  const int top = PY + 320;
  const COLORREF crContinue = ThemeColour(226, 140, TableImage::kContinue),
                 crExit = ThemeColour(226, 140, TableImage::kExit);
  for (const Case& c : cases) {
    Resize(c.cx, kClientHeight);
    app().m_bAllowExit = c.bAllowExit;
    app().m_bPassA = c.bPassA;
    const int mid = c.cx / 2;
    const ZQRect rcContinue = c.bExit ? ZQRect::At(mid + 20, top, kContinueW, kButtonH)
                                      : ZQRect::At(mid - kContinueW / 2, top, kContinueW, kButtonH);
    const ZQRect rcExitShown = ZQRect::At(mid - kExitW - 10, top, kExitW, kButtonH);
    EXPECT_EQ(crContinue, Shown(rcContinue.left + 4, rcContinue.top + 4)) << c.name;
    EXPECT_EQ(Str(rcContinue), Str(view().m_hot.rcContinue)) << c.name;
    if (c.bExit) {
      EXPECT_EQ(crExit, Shown(rcExitShown.left + 4, rcExitShown.top + 4)) << c.name;
      EXPECT_EQ(Str(rcExitShown), Str(view().m_hot.rcExit)) << c.name;
      continue;
    }
    EXPECT_NE(crExit, Shown(rcExitShown.left + 4, rcExitShown.top + 4)) << c.name;
    // Nothing left to click where the exit stood in the case before.
    EXPECT_TRUE(view().m_hot.rcExit.IsEmpty()) << c.name << ": " << Str(view().m_hot.rcExit);
  }
}

// One victory or defeat animation per round result, at the first paint of its
// panel; with the animations off none, and the request waits for them.
TEST_F(TableViewWindow, ResultEffect_AskedOnceAtTheFirstPaintWhileAnimationsAreOn) {
  struct Case {
    const char* name;
    const int (&anPlace)[4];
    BOOL bGif;
    const char* pszEffect;  // nullptr: none
  } cases[] = {
      {"won", kOwnFirst, TRUE, "TableEffect 胜利 428 194 302 215"},
      {"lost", kOwnThird, TRUE, "TableEffect 失败 438 181 300 222"},
      {"animations off", kOwnFirst, FALSE, nullptr},
  };
  ResultShown shown(kOwnFirst);
  for (const Case& c : cases) {
    ResultShown::Places(c.anPlace);
    doc().m_bGif = c.bGif;
    view().m_bResultEffect = TRUE;  // as a round result leaves it
    s->frame.calls.Clear();
    for (int nPaint = 0; nPaint < 3; ++nPaint) Shown(PX + 4, PY + 4);
    const std::vector<std::string> expected =
        c.pszEffect ? std::vector<std::string>{c.pszEffect} : std::vector<std::string>{};
    EXPECT_EQ(expected, Effects()) << c.name;
    EXPECT_EQ(c.pszEffect ? FALSE : TRUE, view().m_bResultEffect) << c.name;
  }
  // The result whose animation waited: switched on, the next paint asks for it.
  doc().m_bGif = TRUE;
  Shown(PX + 4, PY + 4);
  Shown(PX + 4, PY + 4);
  EXPECT_EQ(std::vector<std::string>{"TableEffect 胜利 428 194 302 215"}, Effects());
  EXPECT_FALSE(view().m_bResultEffect);
}

// A client narrower than "winner.png" (700 x 380) puts the panel at the left
// edge; one lower than it puts its top at (height - 340) / 2, rounded toward
// zero and above the client when negative. The buttons and the animation
// follow the panel's top.
TEST_F(TableViewWindow, ResultPanel_NarrowOrLowClient_PlacesThePanelAtTheEdgeOrAbove) {
  struct Case {
    const char* name;
    int cx, cy;
    int nLeft, nTop;  // the panel's corner
  } cases[] = {
      {"wider and higher", 1000, 700, 150, 210}, {"as wide as the picture", 700, 700, 0, 210},
      {"two pixels wider", 702, 700, 1, 210},    {"narrower", 600, 700, 0, 210},
      {"one pixel higher", 1000, 381, 150, 50},  {"as high as the picture", 1000, 380, 150, 20},
      {"lower than 340", 1000, 300, 150, -20},   {"odd and lower than 340", 1000, 301, 150, -19},
      {"narrower and lower", 600, 301, 0, -19},
  };
  ResultShown shown(kOwnFirst);
  const COLORREF crSelfWin = ThemeColour(210, 40, TableImage::kSelfWin);
  for (const Case& c : cases) {
    Resize(c.cx, c.cy);
    view().m_bResultEffect = TRUE;
    s->frame.calls.Clear();
    EXPECT_EQ(crSelfWin, Shown(c.nLeft + 180 + 4, c.nTop + 150 + 4)) << c.name;
    EXPECT_EQ(c.nTop + 320, view().m_hot.rcContinue.top) << c.name;
    char effect[96];
    std::snprintf(effect, sizeof effect, "TableEffect 胜利 %d %d 302 215", c.nLeft + 278,
                  c.nTop - 16);
    EXPECT_EQ(std::vector<std::string>{effect}, Effects()) << c.name;
  }
}

// The own name's row of the won panel (the first winners' row), as pixels.
struct Row {
  static constexpr int kLeft = PX + 300, kTop = PY + 120, kWidth = 150, kHeight = 20;
  std::vector<uint32_t> px;  // kHeight rows of kWidth
  uint32_t At(int x, int y) const { return px[size_t(y) * kWidth + size_t(x)]; }
};

// The row while the own 20-byte name field holds these bytes.
Row RowOfName(const char* pBytes, size_t nBytes) {
  char* psz = GameViewFixture::app().m_aPlayers[kOwnSide].szUserName;
  std::memset(psz, 0, 20);
  std::memcpy(psz, pBytes, std::min<size_t>(nBytes, 20));
  int cx = 0;
  const std::vector<uint32_t> all = ClientPixels(&cx);
  Row row;
  for (int y = 0; y < Row::kHeight; ++y)
    for (int x = 0; x < Row::kWidth; ++x)
      row.px.push_back(all[size_t(Row::kTop + y) * size_t(cx) + size_t(Row::kLeft + x)]);
  return row;
}
Row RowOfName(const char* psz) { return RowOfName(psz, std::strlen(psz)); }

// Whether the row shows the head's text followed by the tail's: the head's
// pixels, then the tail's moved right by some advance, the empty row between
// and after. A column where both have ink (touching glyphs) is left unjudged;
// the tail may touch the head in one column at most.
bool ShowsHeadThenTail(const Row& whole, const Row& head, const Row& tail, const Row& empty) {
  auto ink = [&empty](const Row& r, int x) {
    if (x < 0 || x >= Row::kWidth) return false;
    for (int y = 0; y < Row::kHeight; ++y)
      if (r.At(x, y) != empty.At(x, y)) return true;
    return false;
  };
  int nTailRight = -1;
  for (int x = 0; x < Row::kWidth; ++x)
    if (ink(tail, x)) nTailRight = x;
  for (int shift = 1; shift + nTailRight < Row::kWidth; ++shift) {
    bool bSame = true;
    int nTouching = 0;
    for (int x = 0; x < Row::kWidth && bSame; ++x) {
      const bool bHead = ink(head, x), bTail = ink(tail, x - shift);
      if (bHead && bTail) {
        bSame = ++nTouching <= 1;
        continue;
      }
      for (int y = 0; y < Row::kHeight && bSame; ++y) {
        const uint32_t want = bHead   ? head.At(x, y)
                              : bTail ? tail.At(x - shift, y)
                                      : empty.At(x, y);
        bSame = whole.At(x, y) == want;
      }
    }
    if (bSame) return true;
  }
  return false;
}

// A name of up to 10 bytes shows whole; a longer one its first 10 bytes and
// "...", a double-byte character across the cut going with the rest.
TEST_F(TableViewWindow, ResultNames_LongerThanTenBytesAreCutAndDotted) {
  static_assert(sizeof("x玩家名字好") == 12, "11 bytes in code page 936");
  struct Case {
    const char* name;
    const char* pBytes;
    size_t nBytes;
    const char* pszHead;  // what the row shows: these, then the tail
    const char* pszTail;
  } cases[] = {
      {"10 bytes: whole", "playername", 10, "playernam", "e"},
      {"11 bytes: the first 10 and dots", "playernames", 11, "playername", "..."},
      {"20 bytes filling the field", "playernameplayername", 20, "playername", "..."},
      {"a double-byte character across the tenth byte", "x玩家名字好", 11, "x玩家名字", "..."},
  };
  ResultShown shown(kOwnFirst);
  const Row empty = RowOfName("");
  for (const Case& c : cases) {
    const Row whole = RowOfName(c.pBytes, c.nBytes);
    const Row head = RowOfName(c.pszHead), tail = RowOfName(c.pszTail);
    EXPECT_TRUE(ShowsHeadThenTail(whole, head, tail, empty)) << c.name;
  }
}

}  // namespace
