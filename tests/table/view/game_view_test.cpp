// The table view on a real window: its pictures, its back buffer, what it paints
// where the layout says, what each change invalidates, its GDI objects.
#include "tests/table/view/game_view_fixture.h"

#include "framework/paint/zq_image.h"
#include "framework/services/zq_memory_report.h"
#include "framework/services/zq_test_records.h"
#include "framework/widgets/zq_link_static.h"
#include "game/player_info.h"
#include "tests/art/dib_surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <initializer_list>
#include <string>
#include <vector>

GameViewFixture::Shared* GameViewFixture::s = nullptr;

namespace {

using GameView = GameViewFixture;

// The colour the generated theme gives a picture: red and green by kind, blue
// 8 + 2 x its load index.
COLORREF ThemeColour(int r, int g, TableImage i) { return RGB(r, g, 8 + 2 * int(i)); }

TEST(TablePictures, AllNinetySevenLoadFromTheFallbackFolder) {
  CTableImages images;
  EXPECT_EQ(97, images.Load(std::string(), ZQGetProgramFolder()));
  EXPECT_EQ(1300, images.W(TableImage::kBackground));
  EXPECT_EQ(126, images.W(TableImage::kTakeOut));
}

// What the view or the pictures say they keep: the report's lines whose
// "what" starts with the given words.
template <typename Owner>
std::vector<std::string> Kept(const Owner& owner, const std::string& what) {
  CZQMemoryReport report;
  owner.ReportMemory(report);
  std::vector<std::string> found;
  for (const CZQMemoryReport::Line& l : report.Lines())
    if (l.strWhat.compare(0, what.size(), what) == 0) found.push_back(l.strWhat);
  return found;
}

TEST(TablePictures, TheBackgroundIsKeptScaledOnly_AndScaledAgainForANewSize) {
  CTableImages images;
  ASSERT_EQ(97, images.Load(std::string(), ZQGetProgramFolder()));
  DibSurface first(1000, 700), other(900, 640), again(1000, 700);
  images.DrawBackground(first.dc(), 1000, 700);
  EXPECT_EQ(std::vector<std::string>{"background scaled to the client 1000x700"},
            Kept(images, "background"));
  // Its size is known without the picture being decoded again.
  EXPECT_EQ(1300, images.W(TableImage::kBackground));
  EXPECT_EQ(800, images.H(TableImage::kBackground));
  EXPECT_TRUE(images.Has(TableImage::kBackground));
  EXPECT_TRUE(Kept(images, "background.jpg").empty());
  images.DrawBackground(other.dc(), 900, 640);
  EXPECT_EQ(std::vector<std::string>{"background scaled to the client 900x640"},
            Kept(images, "background"));
  images.DrawBackground(again.dc(), 1000, 700);
  // Each is the whole picture stretched over the client with halftone.
  const std::string jpg = TempDir::ReadAll(ZQGetProgramFolder() + "\\theme\\background.jpg");
  HBITMAP hPicture = DecodeImage(jpg.data(), jpg.size());
  ASSERT_TRUE(hPicture);
  DibSurface stretched(1000, 700);
  HDC hPictureDC = ::CreateCompatibleDC(nullptr);
  const HGDIOBJ hOld = ::SelectObject(hPictureDC, hPicture);
  ::SetStretchBltMode(stretched.dc(), HALFTONE);
  ::SetBrushOrgEx(stretched.dc(), 0, 0, nullptr);
  ::StretchBlt(stretched.dc(), 0, 0, 1000, 700, hPictureDC, 0, 0, 1300, 800, SRCCOPY);
  ::SelectObject(hPictureDC, hOld);
  ::DeleteDC(hPictureDC);
  ::DeleteObject(hPicture);
  const uint32_t* want = stretched.bits();
  const size_t nPixels = size_t(stretched.width()) * size_t(stretched.height());
  for (const DibSurface* c : {&first, &again}) {
    const uint32_t* got = c->bits();
    size_t nDiffer = 0;
    // The alpha byte is not part of a copy's colour.
    for (size_t i = 0; i < nPixels; ++i) nDiffer += ((want[i] ^ got[i]) & 0xFFFFFFu) != 0;
    EXPECT_EQ(0u, nDiffer) << (c == &first ? "first" : "again");
  }
}

// A skin folder whose theme holds the generated pictures named, each cut after
// its header: the header states a size, the body holds no picture.
void WriteHeadersOnly(const TempDir& skin, std::initializer_list<const char*> names) {
  ::CreateDirectoryA(skin.file("theme").c_str(), nullptr);
  for (const char* pszName : names) {
    const std::string whole = TempDir::ReadAll(ZQGetProgramFolder() + "\\theme\\" + pszName);
    // The signature and the IHDR chunk (33 bytes), and the next chunk's length and type.
    constexpr size_t kHead = 41;
    ASSERT_GT(whole.size(), kHead) << pszName;
    ASSERT_TRUE(TempDir::WriteAll(skin.file("theme") + "\\" + pszName, whole.substr(0, kHead)));
  }
}

TEST(TablePictures, AHeaderWithoutItsPicture_MeasuresNothingAndDrawsNothing) {
  TempDir skin;
  WriteHeadersOnly(skin, {"ready.png"});
  CTableImages images;
  EXPECT_EQ(97, images.Load(skin.path(), ZQGetProgramFolder()));
  EXPECT_FALSE(images.Has(TableImage::kReady));
  EXPECT_EQ(0, images.W(TableImage::kReady));
  EXPECT_EQ(0, images.H(TableImage::kReady));
  // Its neighbour, missing from the skin, comes whole from the fallback.
  EXPECT_TRUE(images.Has(TableImage::kNoReady));
  EXPECT_EQ(62, images.W(TableImage::kNoReady));
  HDC hDC = ::CreateCompatibleDC(nullptr);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = 8;
  bi.bmiHeader.biHeight = 8;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* pBits = nullptr;
  HBITMAP hbm = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
  const HGDIOBJ hOld = ::SelectObject(hDC, hbm);
  ::SetPixel(hDC, 2, 2, RGB(1, 2, 3));
  images.Draw(hDC, TableImage::kReady, 0, 0);
  images.DrawIn(hDC, TableImage::kReady, 0, 0, 8, 8);
  EXPECT_EQ(RGB(1, 2, 3), ::GetPixel(hDC, 2, 2));
  ::SelectObject(hDC, hOld);
  ::DeleteObject(hbm);
  ::DeleteDC(hDC);
}

TEST(TablePictures, PathsNeverStartAtADriveRoot) {
  const std::string bin = ZQGetProgramFolder();
  struct Case {
    std::string skin, fallback, expected;
  } cases[] = {
      {"", "C:\\prog", "C:\\prog\\theme\\pass.png"},
      {"", "", ""},
      // The skin lacks the picture: that picture alone from the fallback.
      {"C:\\no-such-skin", "C:\\prog", "C:\\prog\\theme\\pass.png"},
      {bin, "C:\\prog", bin + "\\theme\\pass.png"},
      {"C:\\no-such-skin", "", "C:\\no-such-skin\\theme\\pass.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, TableImagePath(c.skin, c.fallback, "pass.png")) << c.skin;
}

TEST(CardFaces, KeysGiveTheSheetCodes) {
  const int cases[][2] = {{0, 0x42},  {12, 0x41}, {13, 0x32}, {50, 0x1D},
                          {51, 0x11}, {52, 0x2E}, {53, 0x1E}, {54, 0}};
  for (const auto& c : cases) EXPECT_EQ(c[1], CardFaceCode(c[0])) << c[0];
}

TEST_F(GameView, BackBuffer_IsCompatibleWithTheWindowNotMonochrome) {
  BITMAP bm = {};
  ASSERT_TRUE(::GetObjectA(view().GetBackBitmap(), sizeof bm, &bm));
  HDC hDC = ::GetDC(view().GetSafeHwnd());
  EXPECT_EQ(::GetDeviceCaps(hDC, BITSPIXEL), bm.bmBitsPixel);
  ::ReleaseDC(view().GetSafeHwnd(), hDC);
  EXPECT_EQ(1000, bm.bmWidth);
  EXPECT_EQ(700, bm.bmHeight);
}

TEST_F(GameView, Created_HandsTheConnectionItsFloatingText) {
  EXPECT_EQ(static_cast<IZQFloatText*>(&view().m_floatText), s->socket.m_pFloatText);
}

TEST_F(GameView, Fonts_TheThreeOfTheViewWithTheResourceLibrarysFaceNames) {
  CString small, table;
  ASSERT_TRUE(small.LoadString(IDS_ZQ_SMALL_FONT_FACE));
  ASSERT_TRUE(table.LoadString(IDS_ZQ_TABLE_FONT_FACE));
  const struct {
    const char* name;
    const CFont& font;
    int nHeight, nWidth, nWeight;
    const CString& face;
  } cases[] = {
      {"small", view().m_fontSmall, 12, 6, 500, small},
      {"button", view().m_fontButton, 16, 8, 600, table},
      {"table", view().m_fontTable, 14, 7, 500, table},
  };
  for (const auto& c : cases) {
    LOGFONTA lf = {};
    ASSERT_TRUE(c.font.GetLogFont(&lf)) << c.name;
    EXPECT_EQ(c.nHeight, lf.lfHeight) << c.name;
    EXPECT_EQ(c.nWidth, lf.lfWidth) << c.name;
    EXPECT_EQ(c.nWeight, lf.lfWeight) << c.name;
    EXPECT_EQ(DEFAULT_CHARSET, lf.lfCharSet) << c.name;
    EXPECT_STREQ(static_cast<const char*>(c.face), lf.lfFaceName) << c.name;
  }
}

TEST_F(GameView, Created_MarksTheProgramsKeyWithKeyValue3) {
  EXPECT_EQ(73729u, app().GetProfileInt("", "KeyValue3", 0));
}

TEST_F(GameView, ReadyTable_ShowsTheFeltAndTheTopRightButtonsApart) {
  const COLORREF felt = Shown(500, 200);
  EXPECT_GT(int(GetGValue(felt)), int(GetRValue(felt)) + 20) << std::hex << felt;
  const TableHotRects& hot = view().m_hot;
  EXPECT_FALSE(hot.rcWatch.IsEmpty());
  EXPECT_LE(hot.rcBackpack.right, hot.rcWatch.left);
  EXPECT_LE(hot.rcIconToggle.right, hot.rcBackpack.left);
  EXPECT_EQ(ThemeColour(150, 110, TableImage::kWatch),
            Shown(hot.rcWatch.left + 4, hot.rcWatch.top + 4));
}

TEST_F(GameView, Deal_PaintsTheOwnCardsInTheLayoutsHandRectangle) {
  Deal("c3 d3 c8 cK dK BJ");
  const ZQRect hand = view().Layout().HandRect();
  ASSERT_FALSE(hand.IsEmpty());
  std::vector<COLORREF> dealt;
  for (int k = 1; k <= 5; ++k)
    dealt.push_back(Shown(hand.left + hand.Width() * k / 6, hand.bottom - 30));
  Shot("game_view_deal.png");
  // The same points without the hand show the table, not cards.
  view().SetHandCards(nullptr, 0);
  doc().SetHandCount(kOwnSide, 0);
  view().RedrawHand(kOwnSide);
  int nChanged = 0;
  for (int k = 1; k <= 5; ++k)
    nChanged += Shown(hand.left + hand.Width() * k / 6, hand.bottom - 30) != dealt[size_t(k - 1)];
  EXPECT_GE(nChanged, 4);
}

TEST_F(GameView, ResultPanel_ShowsTheWinnerPictureAndTheContinueButton) {
  Deal("c3");
  const int places[4] = {3, 2, 4, 1};  // by side: the own team first and second
  for (int side = 0; side < 4; ++side) app().m_aPlayers[side].nPlace = places[side];
  doc().m_nSchedule = SCHEDULE_RESULT;
  view().m_bShowResult = TRUE;
  const int PX = (1000 - 700) / 2, PY = (700 - 380) / 2 + 50;
  EXPECT_EQ(ThemeColour(60, 40, TableImage::kWinner), Shown(PX + 4, PY + 4));
  const ZQRect& c = view().m_hot.rcContinue;
  EXPECT_EQ(ThemeColour(226, 140, TableImage::kContinue), Shown(c.left + 4, c.top + 4));
  doc().m_nSchedule = SCHEDULE_READY;
  view().m_bShowResult = FALSE;
}

TEST_F(GameView, ResultPanelHidden_LetsItsPicturesGoAndShownAgainDrawsThem) {
  HWND hWnd = view().GetSafeHwnd();
  const struct {
    const char* name;
    int places[4];  // by side
    const char* shown;
    const char* other;
  } cases[] = {
      {"won", {3, 2, 4, 1}, "winner.png", "loser.png"},
      {"lost", {2, 3, 1, 4}, "loser.png", "winner.png"},
      {"won again", {4, 2, 3, 1}, "winner.png", "loser.png"},
  };
  const int PX = (1000 - 700) / 2, PY = (700 - 380) / 2 + 50;
  for (const auto& c : cases) {
    for (int side = 0; side < 4; ++side) app().m_aPlayers[side].nPlace = c.places[side];
    doc().m_nSchedule = SCHEDULE_RESULT;
    view().m_bShowResult = TRUE;
    const TableImage panel =
        std::string(c.shown) == "winner.png" ? TableImage::kWinner : TableImage::kLoser;
    EXPECT_EQ(ThemeColour(60, 40, panel), Shown(PX + 4, PY + 4)) << c.name;
    EXPECT_EQ(1u, Kept(view(), c.shown).size()) << c.name;
    EXPECT_TRUE(Kept(view(), c.other).empty()) << c.name;
    doc().m_nSchedule = SCHEDULE_READY;
    view().m_bShowResult = FALSE;
    view().InvalidateView(FALSE);
    ::UpdateWindow(hWnd);
    EXPECT_TRUE(Kept(view(), "winner.png").empty()) << c.name;
    EXPECT_TRUE(Kept(view(), "loser.png").empty()) << c.name;
  }
}

TEST_F(GameView, ResultPanelRepainted_PlaysTheResultSoundOnce) {
  const int places[4] = {3, 2, 4, 1};
  for (int side = 0; side < 4; ++side) app().m_aPlayers[side].nPlace = places[side];
  doc().m_nSchedule = SCHEDULE_RESULT;
  doc().m_bSound = TRUE;
  view().m_bShowResult = TRUE;
  s->sounds.calls.Clear();
  for (int i = 0; i < 3; ++i) {
    view().InvalidateView(FALSE);
    ::UpdateWindow(view().GetSafeHwnd());
  }
  int nResultSounds = 0;
  for (const std::string& line : s->sounds.calls.lines)
    nResultSounds += line.find("3.胜利音效.mp3") != std::string::npos;
  EXPECT_EQ(1, nResultSounds);
  doc().m_bSound = FALSE;
  doc().m_nSchedule = SCHEDULE_READY;
  view().m_bShowResult = FALSE;
}

// The result sounds the paints asked for since the calls were cleared.
int ResultSoundsPlayed() {
  int n = 0;
  for (const std::string& line : GameView::s->sounds.calls.lines)
    n += line.find("3.胜利音效.mp3") != std::string::npos;
  return n;
}

TEST_F(GameView, ResultPanelShownWithTheSoundOff_PlaysTheResultSoundOnceItIsSwitchedOn) {
  HWND hWnd = view().GetSafeHwnd();
  // A paint without the panel: no result shown yet.
  view().InvalidateView(FALSE);
  ::UpdateWindow(hWnd);
  const int places[4] = {3, 2, 4, 1};
  for (int side = 0; side < 4; ++side) app().m_aPlayers[side].nPlace = places[side];
  doc().m_nSchedule = SCHEDULE_RESULT;
  view().m_bShowResult = TRUE;
  s->sounds.calls.Clear();
  const struct {
    BOOL bSound;
    int nPlayed;  // result sounds so far
  } paints[] = {{FALSE, 0}, {FALSE, 0}, {TRUE, 1}, {TRUE, 1}, {FALSE, 1}, {TRUE, 1}};
  int nPaint = 0;
  for (const auto& p : paints) {
    doc().m_bSound = p.bSound;
    view().InvalidateView(FALSE);
    ::UpdateWindow(hWnd);
    EXPECT_EQ(p.nPlayed, ResultSoundsPlayed()) << "paint " << nPaint;
    ++nPaint;
  }
  doc().m_bSound = FALSE;
  doc().m_nSchedule = SCHEDULE_READY;
  view().m_bShowResult = FALSE;
}

// The fonts a paint selects, as an enhanced metafile records them.
int CALLBACK RecordFont(HDC, HANDLETABLE*, const ENHMETARECORD* pRecord, int, LPARAM lParam) {
  if (pRecord->iType == EMR_EXTCREATEFONTINDIRECTW)
    reinterpret_cast<std::vector<LOGFONTW>*>(lParam)->push_back(
        reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(pRecord)->elfw.elfLogFont);
  return 1;
}
std::vector<LOGFONTW> FontsOfAPaint() {
  std::vector<LOGFONTW> fonts;
  HDC hDC = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
  GameView::view().OnDraw(hDC);
  HENHMETAFILE hEmf = ::CloseEnhMetaFile(hDC);
  ::EnumEnhMetaFile(nullptr, hEmf, RecordFont, &fonts, nullptr);
  ::DeleteEnhMetaFile(hEmf);
  return fonts;
}

// The mapper here gives a sans-serif face for a missing one whatever family is
// asked for: what the paint asks for is what shows the fallback.
TEST_F(GameView, CentreMessage_AsksForHeiBold18OrElseTheSansSerifFamily) {
  view().m_strGameMsg = "您的牌型选择错误，请重新选择";
  const std::vector<LOGFONTW> fonts = FontsOfAPaint();
  view().m_strGameMsg.Empty();
  const wchar_t kHeiW[] = L"\u9ed1\u4f53";  // 黑体
  int nFound = 0;
  for (const LOGFONTW& lf : fonts) {
    if (std::wcscmp(lf.lfFaceName, kHeiW) != 0 || lf.lfHeight != -18) continue;
    ++nFound;
    EXPECT_EQ(FW_BOLD, lf.lfWeight);
    EXPECT_EQ(FF_SWISS, lf.lfPitchAndFamily & 0xF0) << int(lf.lfPitchAndFamily);
  }
  EXPECT_EQ(1, nFound) << fonts.size() << " fonts";
}

// A click on the own card of that face, where the layout shows it.
void Click(const char* pszCard) {
  const CardRecord want = GameViewFixture::Cards(pszCard).at(0);
  for (const HandCardPlace& p : GameViewFixture::view().Layout().cards) {
    if (!p.pCard || p.pCard->byColor != want.byColor || p.pCard->byWhat != want.byWhat) continue;
    const ZQPt pt{(p.rcHit.left + p.rcHit.right) / 2, (p.rcHit.top + p.rcHit.bottom) / 2};
    GameViewFixture::view().OnLButtonDown(pt);
    GameViewFixture::view().OnLButtonUp(pt);
    return;
  }
  ADD_FAILURE() << "no " << pszCard << " in the hand";
}

// The own turn at a new trick with c3 selected: take-out shown normally.
void OwnTurnWithASelection() {
  GameView::Deal("c3 d3 c8 cK", GameView::kOwnSeat);
  GameView::Schedule(SCHEDULE_STARTTRICK, GameView::kOwnSeat);
  GameView::doc().SetSchedule(SCHEDULE_PLAY);
  GameView::Select("c3");
}

void MoveMouse(ZQPt pt) {
  ::SendMessageA(GameView::view().GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
  GameView::Pump();
}

// A side's ornament, 50 x 50 at its avatar's corner, in screen pixels.
void PlaceOrnament(int nSide) {
  SeatDecoration& dec = GameView::s->frame.m_aDecoration[nSide];
  const ZQRect seat = GameView::view().Layout().rcAvatar[nSide];
  POINT org = {0, 0};
  ::ClientToScreen(GameView::view().GetSafeHwnd(), &org);
  dec.rcScreen =
      RECT{org.x + seat.left, org.y + seat.top, org.x + seat.left + 50, org.y + seat.top + 50};
  dec.nScore = 5;
  dec.strText1 = "金猪";
  dec.strText2 = "招财进宝";
}

ZQPt Centre(const ZQRect& r) { return ZQPt{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Every document operation: what the next rebuild changes lies inside what the
// operation invalidated.
TEST_F(GameView, EveryInvalidation_CoversWhatTheNextPaintChanges) {
  struct Step {
    const char* name;
    void (*run)();
  };
  static const Step steps[] = {
      {"deal", [] { Deal("c3 d3 c8 cK dK BJ s5 s6", 2); }},
      {"first lead", [] { Schedule(SCHEDULE_STARTTRICK, 2); }},
      {"play phase", [] { doc().SetSchedule(SCHEDULE_PLAY); }},
      {"alice plays", [] { Play(0, "c5", 1); }},
      {"click s5", [] { Click("s5"); }},
      {"deselect", [] { view().DeselectAll(); }},
      {"click c3", [] { Click("c3"); }},
      {"click d3", [] { Click("d3"); }},
      {"take out", [] { view().OnTakeOut(); }},
      {"own play", [] { Play(1, "c3 d3", 2); }},
      {"carol passes", [] { PassBroadcast(2, 3); }},
      {"dave plays", [] { Play(3, "cA dA", 0); }},
      {"centre text", [] { view().SendGameMessage("您的牌型选择错误，请重新选择"); }},
      {"text goes", [] { view().OnTimer(ZQTIMER_GAME_MESSAGE); }},
      {"clock tick", [] { view().OnTimer(ZQTIMER_CLOCK); }},
      {"own lead",
       [] {
         Schedule(SCHEDULE_STARTTRICK, kOwnSeat);
         doc().SetSchedule(SCHEDULE_PLAY);
       }},
      {"click s6", [] { Click("s6"); }},
      {"pointer over take-out", [] { MoveMouse(Centre(view().Layout().rcButton[kLayTakeOut])); }},
      {"pointer over pass", [] { MoveMouse(Centre(view().Layout().rcButton[kLayPass])); }},
      {"pointer leaves",
       [] {
         MoveMouse(ZQPt{500, 300});
       }},
      {"pointer over an ornament",
       [] {
         PlaceOrnament(2);
         MoveMouse(Centre(view().Layout().rcAvatar[2]));
       }},
      {"pointer leaves the ornament",
       [] {
         MoveMouse(ZQPt{500, 300});
       }},
      {"direction switch", [] { view().OnSwitchDirection(); }},
      {"switch back", [] { view().OnSwitchDirection(); }},
      {"counter in use",
       [] {
         // As the document's prop list does it.
         doc().m_bUsingJipai = TRUE;
         doc().m_nRemeberLeftTime = 100;
         view().InvalidateCardCounter();
       }},
      {"counter time tick", [] { view().OnTimer(ZQTIMER_COUNTER_TIME); }},
      {"counter time tick 2", [] { view().OnTimer(ZQTIMER_COUNTER_TIME); }},
  };
  // Unasked, the view keeps no record of what it invalidates.
  ZQSetTestRecords(false);
  view().OnGameMessage("");
  EXPECT_EQ(nullptr, view().TakeInvalidRegion());
  ZQSetTestRecords(true);
  view().RebuildBackBuffer();
  for (const Step& step : steps) {
    int cx = 0, cy = 0;
    if (view().m_bReDraw) view().RebuildBackBuffer();
    const std::vector<uint32_t> before = BackPixels(&cx, &cy);
    if (HRGN h = view().TakeInvalidRegion()) ::DeleteObject(h);
    step.run();
    HRGN hInvalid = view().TakeInvalidRegion();
    view().RebuildBackBuffer();
    const std::vector<uint32_t> after = BackPixels(&cx, &cy);
    int nOutside = 0, x0 = -1, y0 = -1;
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) {
        const size_t i = size_t(y) * size_t(cx) + size_t(x);
        if (before[i] == after[i]) continue;
        if (hInvalid && ::PtInRegion(hInvalid, x, y)) continue;
        if (nOutside++ == 0) x0 = x, y0 = y;
      }
    EXPECT_EQ(0, nOutside) << step.name << ": first changed pixel outside at (" << x0 << ", " << y0
                           << ")";
    if (hInvalid) ::DeleteObject(hInvalid);
  }
  ZQSetTestRecords(false);
  doc().m_bUsingJipai = FALSE;
  doc().m_nRemeberLeftTime = -1;
  s->frame.m_aDecoration[2] = SeatDecoration();
  view().m_btnDirection.ShowWindow(SW_HIDE);
  view().m_btnDirection2.ShowWindow(SW_HIDE);
}

TEST_F(GameView, TheBandCopyIsMadeForTheFirstFloatingText_WhichNeverStaysInTheBackBuffer) {
  // Texts of earlier cases run out first; a new size lets the buffers go, and
  // they are made again at that size when drawn.
  auto runOut = [] {
    for (int i = 0; i < 1000 && view().m_floatText.IsActive(); ++i)
      view().m_floatText.OnAnimationTimer();
  };
  runOut();
  ASSERT_FALSE(view().m_floatText.IsActive());
  Resize(1100, 760);
  Pump();
  HWND hWnd = view().GetSafeHwnd();
  view().InvalidateView(FALSE);
  ::UpdateWindow(hWnd);
  EXPECT_EQ(std::vector<std::string>{"back buffer 1100x760"}, Kept(view(), "back buffer"));
  EXPECT_EQ(std::vector<std::string>{}, Kept(view(), "band copy"));
  int cx = 0, cy = 0;
  const std::vector<uint32_t> before = BackPixels(&cx, &cy);
  ASSERT_TRUE(view().m_floatText.AddText("系统消息：测试"));
  ASSERT_TRUE(view().m_floatText.IsActive());
  ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(std::vector<std::string>{"band copy 1100x418"}, Kept(view(), "band copy"));
  // The text is gone from the back buffer again; only the border column,
  // which every paint draws anew, may differ.
  const std::vector<uint32_t> after = BackPixels(&cx, &cy);
  ASSERT_EQ(before.size(), after.size());
  int nDiffer = 0;
  for (int y = 0; y < cy; ++y)
    for (int x = 1; x < cx; ++x) {
      const size_t i = size_t(y) * size_t(cx) + size_t(x);
      nDiffer += before[i] != after[i];
    }
  EXPECT_EQ(0, nDiffer);
  // The next cases see no text.
  runOut();
  EXPECT_FALSE(view().m_floatText.IsActive());
  Resize(kClientWidth, kClientHeight);
  Pump();
}

TEST_F(GameView, TwoHundredRepaintsAt1300x800_KeepTheGdiObjectCount) {
  Resize(1300, 800);
  Pump();
  Deal("c3 d3 c8 cK dK BJ s5 s6 h2 h3", 2);
  HWND hWnd = view().GetSafeHwnd();
  view().InvalidateView(FALSE);
  ::UpdateWindow(hWnd);
  const DWORD before = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 200; ++i) {
    view().InvalidateView(FALSE);
    ::UpdateWindow(hWnd);
  }
  const DWORD after = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
  EXPECT_EQ(before, after);
  EXPECT_GE(view().m_nRebuilds, 200);
}

}  // namespace

namespace {

bool NoLead(unsigned char) { return false; }
bool HighLead(unsigned char c) { return c >= 0x81; }

TEST(BubbleTip, TargetsAroundTheBoxChooseThePointersPlacement) {
  // A 100 x 30 box with its top-left corner at (100, 100).
  struct Case {
    POINT target;
    int nPlacement;
  } cases[] = {
      {{150, 150}, 7},   // below the middle
      {{150, 50}, 1},    // above
      {{50, 50}, 0},     // left and above at equal distances: the top edge
      {{40, 90}, 3},     // further left than above
      {{50, 115}, 4},    // left
      {{100, 115}, 7},   // at the left edge: neither left nor right
      {{250, 115}, 10},  // right
      {{300, 140}, 11},  // further right than below
      {{250, 200}, 8},   // further below than right
  };
  for (const Case& c : cases) {
    const BubbleShape s = ComputeBubbleShape(POINT{100, 100}, 0, c.target, 100, 30, 12, 8);
    EXPECT_EQ(c.nPlacement, s.nPlacement) << c.target.x << "," << c.target.y;
  }
  const BubbleShape below = ComputeBubbleShape(POINT{100, 100}, 0, POINT{150, 150}, 100, 30, 12, 8);
  EXPECT_EQ(29, below.aPointer[1].y);  // the base on the bottom edge
  EXPECT_EQ(50 + 8 - 6, below.aPointer[1].x);
}

TEST(BubbleTip, LongTextsWrapWithoutSplittingADoubleByteCharacter) {
  const std::string thirty(30, 'x');
  const std::vector<std::string> lines = WrapBubbleText(thirty, 22, &NoLead);
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ(22u, lines[0].size());
  // "x" then double-byte characters: a cut at 4 bytes would split the second one.
  const std::string mixed = "x\xB0\xA1\xB0\xA1\xB0\xA1";
  const std::vector<std::string> cut = WrapBubbleText(mixed, 4, &HighLead);
  ASSERT_EQ(2u, cut.size());
  EXPECT_EQ(3u, cut[0].size());
  EXPECT_EQ(2u, WrapBubbleText("one\ntwo", 22, &NoLead).size());
}

// What a window shows at a point of its own, whatever other programs' windows
// lie over it on the shared display.
COLORREF WindowPixel(HWND hWnd, int x, int y) {
  HDC hDC = ::GetWindowDC(hWnd);
  const COLORREF c = ::GetPixel(hDC, x, y);
  ::ReleaseDC(hWnd, hDC);
  return c;
}

TEST_F(GameView, BubbleTipWithAShadow_DrawsItAtItsOffsetsInItsGrey) {
  CBubbleTipWnd& tip = view().m_bubbleTip;
  const BubbleShadow before = tip.m_shadow;
  tip.SetAlpha(100);  // opaque, so the screen shows the bubble's own pixels
  // The target straight below the box's middle: the pointer under it.
  view().ShowBubbleTipForTest("tip", ZQPt{300, 300}, 350, 360);
  RECT rcPlain;
  tip.GetWindowRect(&rcPlain);
  tip.m_shadow = BubbleShadow{5, 4, 40};
  view().ShowBubbleTipForTest("tip", ZQPt{300, 300}, 350, 360);
  ASSERT_TRUE(tip.IsWindowVisible());
  tip.UpdateWindow();
  Pump();
  const BubbleShape& shape = tip.GetShape();
  ASSERT_EQ(7, shape.nPlacement);
  RECT rcWnd;
  tip.GetWindowRect(&rcWnd);
  const RECT& box = shape.rcBox;  // window coordinates
  // The window holds the shadow beyond the shape.
  EXPECT_EQ(rcPlain.right - rcPlain.left + 5, rcWnd.right - rcWnd.left);
  EXPECT_EQ(rcPlain.bottom - rcPlain.top + 4, rcWnd.bottom - rcWnd.top);
  const COLORREF grey = RGB(153, 153, 153);  // 255 x 60 / 100
  const int yMid = (box.top + box.bottom) / 2;
  const struct {
    int x, y;
    COLORREF want;
    const char* what;
  } points[] = {
      {box.left + 10, box.top + 6, RGB(0x4F, 0x4F, 0x4F), "the box"},
      {box.right + 3, yMid, grey, "the shadow right of the box"},
      {box.left + 20, box.bottom + 3, grey, "the shadow under the box"},
      {box.left + 2, yMid, RGB(0x4F, 0x4F, 0x4F),
       "the box where the shadow would lie without offset"},
  };
  for (const auto& p : points)
    EXPECT_EQ(p.want, WindowPixel(tip.GetSafeHwnd(), p.x, p.y))
        << p.what << std::hex << " " << WindowPixel(tip.GetSafeHwnd(), p.x, p.y);
  // Beyond the offsets the shadow stops: the window's corners above it on the
  // right and left of it at the bottom hold none of its grey.
  const POINT beyond[] = {{box.right + 3, box.top + 1}, {box.left + 2, box.bottom + 3}};
  for (const POINT& p : beyond) {
    ASSERT_TRUE(p.x < rcWnd.right - rcWnd.left && p.y < rcWnd.bottom - rcWnd.top);
    EXPECT_NE(grey, WindowPixel(tip.GetSafeHwnd(), p.x, p.y)) << p.x << "," << p.y;
  }
  tip.Hide();
  tip.m_shadow = before;
  tip.SetAlpha(80);
}

TEST_F(GameView, BubbleTipAfterALineFeed_CutsAPartWhereItNoLongerFitsInPixels) {
  CBubbleTipWnd& tip = view().m_bubbleTip;
  HFONT hArial = ::CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               VARIABLE_PITCH | FF_SWISS, "Arial");
  tip.SetTextFont(hArial);
  ::DeleteObject(hArial);  // the tip keeps a font of its own
  ASSERT_NE(nullptr, tip.GetTextFont());
  // Narrow letters: more bytes than the width of "a" allows, yet inside the box.
  const std::string narrow(24, 'i'), wide(24, 'W');
  view().ShowBubbleTipForTest(("first\n" + narrow).c_str(), ZQPt{300, 300}, 350, 360);
  EXPECT_EQ((std::vector<std::string>{"first", narrow}), tip.GetLines());
  view().ShowBubbleTipForTest(("first\n" + wide).c_str(), ZQPt{300, 300}, 350, 360);
  const std::vector<std::string> lines = tip.GetLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ("first", lines[0]);
  EXPECT_LT(lines[1].size(), wide.size());
  std::string joined;
  for (size_t i = 1; i < lines.size(); ++i) joined += lines[i];
  EXPECT_EQ(wide, joined);
  tip.Hide();
  tip.UseFont(0);
}

TEST_F(GameView, BubbleTip_ShowsWithTheViewsSettingsAndHidesOnClick) {
  view().ShowBubbleTipForTest("好运降临", ZQPt{300, 300}, 400, 305);
  CBubbleTipWnd& tip = view().m_bubbleTip;
  ASSERT_TRUE(tip.IsWindowVisible());
  EXPECT_EQ(100, tip.GetBoxSize().cx);  // a short text takes the minimum width
  EXPECT_EQ(1u, tip.GetLines().size());
  tip.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_FALSE(tip.IsWindowVisible());
}

}  // namespace

namespace {

TEST_F(GameView, InitialUpdate_ShowsTheRoomNoticeAndStartsTheMusicAfterItsLogLine) {
  doc().m_bSound = doc().m_bMusic = TRUE;
  doc().m_strRoomText = "欢迎光临";
  view().m_wndNotice.ShowWindow(SW_HIDE);
  s->sounds.calls.Clear();
  view().OnInitialUpdate();
  EXPECT_TRUE(view().m_wndNotice.IsWindowVisible());
  const std::string file(doc().m_strMusicFile);
  EXPECT_EQ((std::vector<std::string>{"StopMusic " + file, "Music " + file + " 1"}),
            s->sounds.calls.lines);
  const std::string log = TempDir::ReadAll(s->tmp.file("log.txt"));
  const size_t at = log.rfind("GameView(");
  ASSERT_NE(std::string::npos, at) << log;
  EXPECT_NE(std::string::npos, log.find("usernname:bob , m_bSound:1", at));
  EXPECT_NE(std::string::npos, log.find("m_strMusicFile:" + file, at));
  // Without sound effects the music waits for the setup dialog.
  doc().m_bSound = FALSE;
  s->sounds.calls.Clear();
  view().OnInitialUpdate();
  EXPECT_TRUE(s->sounds.calls.lines.empty());
  doc().m_bMusic = FALSE;
  doc().m_strRoomText.Empty();
  view().m_wndNotice.ShowWindow(SW_HIDE);
}

TEST_F(GameView, Focus_IsHandedOnToTheChatPane) {
  ::SetFocus(nullptr);
  s->chat.calls.Clear();
  view().TakeFocus();
  EXPECT_EQ(std::vector<std::string>{"TakeFocus"}, s->chat.calls.lines);
}

TEST_F(GameView, ChatLine_GoesToTheChatPaneWithItsColourAndSize) {
  s->chat.calls.Clear();
  view().AddChatText("截图文件保存在:C:\\shot.jpg", 0xFF0000, 10);
  EXPECT_EQ(std::vector<std::string>{"ChatText 截图文件保存在:C:\\shot.jpg 0xFF0000 10"},
            s->chat.calls.lines);
}

std::vector<std::string>& Opened() {
  static std::vector<std::string> s_opened;
  return s_opened;
}
void RecordOpen(const char* pszAddress) { Opened().push_back(pszAddress); }

TEST_F(GameView, FeedbackCommand_OpensOnlyAWebPageThroughTheShellAndLogsAnyOther) {
  const ZQLinkOpener old = ZQSetLinkOpener(&RecordOpen);
  Opened().clear();
  const char* const urls[] = {"https://feedback.example/form?id=7", "file:///c:/windows/win.ini",
                              "C:\\windows\\system32\\calc.exe", "javascript:alert(1)"};
  for (const char* url : urls) {
    view().m_strFeedbackUrl = url;
    ::SendMessageA(view().GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(1029, 0), 0);
  }
  ZQSetLinkOpener(old);
  view().m_strFeedbackUrl.Empty();
  EXPECT_EQ(std::vector<std::string>{"https://feedback.example/form?id=7"}, Opened());
  const std::string log = TempDir::ReadAll(s->tmp.file("log.txt"));
  size_t n = 0;
  for (size_t at = log.find("feedback address not opened"); at != std::string::npos;
       at = log.find("feedback address not opened", at + 1))
    ++n;
  EXPECT_EQ(3u, n);
}

TEST_F(GameView, SetupConfirmed_TakesTheSwitchesStopsTheMusicAndWritesSoundIni) {
  doc().m_bSound = doc().m_bGif = doc().m_bMusic = TRUE;
  s->sounds.calls.Clear();
  // Sound off, music stays on: all music stops first, then the music starts again.
  view().ApplySetup(0, 1, 1);
  EXPECT_FALSE(doc().m_bSound);
  EXPECT_TRUE(doc().m_bGif);
  ASSERT_GE(s->sounds.calls.lines.size(), 2u);
  EXPECT_EQ("CloseAllMusic", s->sounds.calls.lines.front());
  EXPECT_EQ(0u, s->sounds.calls.lines.back().find("Music "));
  const std::string ini = std::string(doc().m_strExeDir) + "\\sound.ini";
  const char* const keys[3] = {"SOUND", "GIF", "MUSIC"};
  const int expected[3] = {0, 1, 1};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(expected[i], int(::GetPrivateProfileIntA("SET", keys[i], -1, ini.c_str())))
        << keys[i];
  // Music off stops only the music file.
  s->sounds.calls.Clear();
  view().ApplySetup(1, 1, 0);
  EXPECT_EQ(std::vector<std::string>{"StopMusic " + std::string(doc().m_strMusicFile)},
            s->sounds.calls.lines);
  doc().m_bSound = doc().m_bMusic = FALSE;
}

}  // namespace

namespace {

TEST_F(GameView, TurnMarker_SitsOnTheClockOfTheSideToPlayAndStepsOnlyWhileShown) {
  CBlinkButton& blink = view().m_blink;
  ASSERT_TRUE(blink.GetSafeHwnd());
  blink.ShowWindow(SW_HIDE);
  const int nFrame = blink.GetFrame();
  blink.Step();
  EXPECT_EQ(nFrame, blink.GetFrame());  // hidden: it keeps its frame
  Deal("c3 d3 c8", 2);
  Schedule(SCHEDULE_STARTTRICK, 2);
  doc().SetSchedule(SCHEDULE_PLAY);
  ASSERT_TRUE(blink.IsWindowVisible());
  RECT rc;
  blink.GetWindowRect(&rc);
  ::MapWindowPoints(nullptr, view().GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
  const ZQRect clock = view().Layout().ClockRect(Side(2));
  EXPECT_EQ(clock.left, rc.left);
  EXPECT_EQ(clock.top, rc.top);
  // Five frames of 32 x 32: 0, 1, 2, 3, 4, 0.
  ASSERT_EQ(5, blink.GetFrameCount());
  const int nStart = blink.GetFrame();
  for (int i = 0; i < 5; ++i) blink.Step();
  EXPECT_EQ(nStart, blink.GetFrame());
  blink.ShowWindow(SW_HIDE);
}

}  // namespace

namespace {

TEST_F(GameView, SeatClock_ShowsDuringThePlayOnlyThoughTheLastSideStaysNamed) {
  const int nCarol = Side(2);
  Deal("c3 d3 c8", 2);
  Schedule(SCHEDULE_STARTTRICK, 2);
  doc().SetSchedule(SCHEDULE_PLAY);
  ASSERT_EQ(nCarol, doc().m_nCurSide);
  view().SetClock(20);
  view().RebuildBackBuffer();
  const ZQRect r = view().Layout().ClockRect(nCarol);
  const COLORREF clock = ThemeColour(236, 236, TableImage::kClock);
  EXPECT_EQ(clock, Shown(r.left + 4, r.top + 4));
  // Back at the ready table carol is still named; the seconds are the ready
  // countdown's, shown in the centre alone.
  doc().SetSchedule(SCHEDULE_READY);
  ASSERT_EQ(nCarol, doc().m_nCurSide);
  view().StartClock(20);
  view().RebuildBackBuffer();
  ASSERT_EQ(20, view().m_nClockSeconds);
  EXPECT_NE(clock, Shown(r.left + 4, r.top + 4));
  view().StopClock();
}

TEST_F(GameView, PointerOverTakeOut_ShowsTheHoverPictureUntilItLeaves) {
  OwnTurnWithASelection();
  ASSERT_EQ(ZQBS_NORMAL, view().m_anButtonState[ZQBTN_TAKEOUT]);
  const ZQRect r = view().Layout().rcButton[kLayTakeOut];
  const ZQPt probe{r.left + 4, r.top + 4};
  EXPECT_EQ(ThemeColour(226, 140, TableImage::kTakeOut), Shown(probe.x, probe.y));
  // Into the button, along it, and out again: the picture follows the pointer.
  struct Step {
    ZQPt pt;
    int nState;
    TableImage picture;
  } steps[] = {
      {{r.left + 20, r.top + 20}, ZQBS_HOVER, TableImage::kTakeOutMouse},
      {{r.right - 3, r.bottom - 3}, ZQBS_HOVER, TableImage::kTakeOutMouse},
      {{r.right + 2, r.top + 20}, ZQBS_NORMAL, TableImage::kTakeOut},
      {{r.left + 60, r.top + 30}, ZQBS_HOVER, TableImage::kTakeOutMouse},
  };
  for (const Step& s : steps) {
    MoveMouse(s.pt);
    EXPECT_EQ(s.nState, view().m_anButtonState[ZQBTN_TAKEOUT]) << s.pt.x << "," << s.pt.y;
    const int rg[2] = {s.nState == ZQBS_HOVER ? 246 : 226, s.nState == ZQBS_HOVER ? 170 : 140};
    EXPECT_EQ(ThemeColour(rg[0], rg[1], s.picture), Shown(probe.x, probe.y))
        << s.pt.x << "," << s.pt.y;
  }
  Shot("game_view_takeout_hover.png");
  // A click while it shows the hover picture plays the selection.
  const ZQPt at{r.left + 60, r.top + 30};
  view().OnLButtonDown(at);
  view().OnLButtonUp(at);
  EXPECT_EQ(ZQBS_HIDDEN, view().m_anButtonState[ZQBTN_TAKEOUT]);
  // A disabled button keeps its disabled picture under the pointer.
  view().SetButtonState(ZQBTN_PASS, ZQBS_DISABLED);
  const ZQRect p = view().Layout().rcButton[kLayPass];
  MoveMouse(ZQPt{p.left + 20, p.top + 20});
  EXPECT_EQ(ZQBS_DISABLED, view().m_anButtonState[ZQBTN_PASS]);
  MoveMouse(ZQPt{5, 5});
}

TEST_F(GameView, DirectionButtons_StartHiddenAndTheSwitchShowsTheOtherWay) {
  CCoolButton* buttons[] = {&view().m_btnShowCard, &view().m_btnDirection, &view().m_btnDirection2};
  for (CCoolButton* b : buttons) {
    ASSERT_TRUE(b->GetSafeHwnd());
    EXPECT_FALSE(b->IsWindowVisible());
  }
  EXPECT_EQ(3, int(view().m_toolTip.SendMessage(TTM_GETTOOLCOUNT)));
  // The show-card button sits where the layout puts it, one frame of its strip big.
  RECT rc;
  view().m_btnShowCard.GetWindowRect(&rc);
  ::MapWindowPoints(nullptr, view().GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
  EXPECT_EQ(60, rc.left);
  EXPECT_EQ(3, rc.top);
  EXPECT_EQ(44, rc.right - rc.left);
  const BOOL bDirection = doc().GetDirection();
  // Each switch shows the button for the other way; its command switches back.
  struct Step {
    BOOL bDirection;
    CCoolButton* pShown;
    CCoolButton* pHidden;
    COLORREF crNormal;
  } steps[] = {
      {!bDirection, bDirection ? &view().m_btnDirection2 : &view().m_btnDirection,
       bDirection ? &view().m_btnDirection : &view().m_btnDirection2,
       bDirection ? RGB(160, 200, 90) : RGB(90, 200, 160)},
      {bDirection, bDirection ? &view().m_btnDirection : &view().m_btnDirection2,
       bDirection ? &view().m_btnDirection2 : &view().m_btnDirection,
       bDirection ? RGB(90, 200, 160) : RGB(160, 200, 90)},
  };
  for (const Step& s : steps) {
    ::SendMessageA(view().GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(ID_ZQ_DIRECTION, 0), 0);
    Pump();
    EXPECT_EQ(s.bDirection, doc().GetDirection());
    EXPECT_TRUE(s.pShown->IsWindowVisible());
    EXPECT_FALSE(s.pHidden->IsWindowVisible());
    s.pShown->GetWindowRect(&rc);
    ::MapWindowPoints(nullptr, view().GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
    EXPECT_EQ(s.crNormal, Shown(rc.left + 4, rc.top + 4));
    // Its top row is the strip's key: the table shows through it.
    EXPECT_NE(RGB(40, 40, 40), Shown(rc.left + 4, rc.top));
  }
  Shot("game_view_direction.png");
  view().m_btnDirection.ShowWindow(SW_HIDE);
  view().m_btnDirection2.ShowWindow(SW_HIDE);
}

// The pointer over a side's ornament: its tip, a dark box beside it on the
// table, wherever the table shows the seat.
TEST_F(GameView, PointerOverAnOrnament_DrawsItsTipOnTheTableAndLeavingTakesItAway) {
  const int nSide = 2;
  const BOOL bStart = doc().GetDirection();
  const struct {
    BOOL bDirection;
    int nSlot;  // where side 2's seat is shown
  } cases[] = {{TRUE, kSlotLeft}, {FALSE, kSlotRight}};
  for (const auto& c : cases) {
    if (doc().GetDirection() != c.bDirection) view().OnSwitchDirection();
    Pump();
    PlaceOrnament(nSide);
    SeatDecoration& dec = s->frame.m_aDecoration[nSide];
    const ZQRect seat = view().Layout().rcAvatar[nSide];
    const DecorationTip tip = LayoutDecorationTip(c.nSlot, ZQRect::At(seat.left, seat.top, 50, 50),
                                                  "金猪", "招财进宝", 5);
    const ZQSize client = view().GetClientSize();
    const ZQRect table{0, 0, client.cx, client.cy};
    EXPECT_TRUE(table.Contains(tip.rcBox)) << c.nSlot;
    const ZQPt probe{tip.rcBox.right - 4, tip.rcBox.bottom - 4};
    const COLORREF before = Shown(probe.x, probe.y);
    MoveMouse(ZQPt{seat.left + 10, seat.top + 10});
    EXPECT_TRUE(view().m_abOrnamentHover[nSide]) << c.nSlot;
    const COLORREF over = Shown(probe.x, probe.y);
    // Black at alpha 170 over the table: a third of its brightness is left.
    EXPECT_LT(int(GetGValue(over)) * 2, int(GetGValue(before))) << c.nSlot << std::hex << over;
    if (c.bDirection) Shot("game_view_ornament_tip.png");
    MoveMouse(ZQPt{5, 5});
    EXPECT_FALSE(view().m_abOrnamentHover[nSide]) << c.nSlot;
    EXPECT_EQ(before, Shown(probe.x, probe.y)) << c.nSlot;
    dec = SeatDecoration();
  }
  if (doc().GetDirection() != bStart) view().OnSwitchDirection();
  view().m_btnDirection.ShowWindow(SW_HIDE);
  view().m_btnDirection2.ShowWindow(SW_HIDE);
  Pump();
}

TEST(DecorationTip, DescriptionsLongerThan32BytesTakeTwoLinesAndATallerBox) {
  const ZQRect orn = ZQRect::At(400, 300, 50, 50);
  struct Case {
    size_t nBytes;
    int nHeight;
    size_t nLines;
    int nEffectDy;
  } cases[] = {{32, 90, 3, 50}, {33, 110, 4, 70}, {70, 110, 4, 70}};
  for (const Case& c : cases) {
    const DecorationTip t = LayoutDecorationTip(3, orn, "x", std::string(c.nBytes, 'a'), 0);
    EXPECT_EQ(c.nHeight, t.rcBox.Height()) << c.nBytes;
    ASSERT_EQ(c.nLines, t.lines.size()) << c.nBytes;
    EXPECT_EQ(t.rcBox.top + c.nEffectDy, t.lines.back().pt.y) << c.nBytes;
    EXPECT_EQ("摆件效果：无", t.lines.back().text);
  }
  // 70 bytes are cut to 64 and split after 32.
  const DecorationTip t = LayoutDecorationTip(3, orn, "x", std::string(70, 'a'), 7);
  EXPECT_EQ("          " + std::string(32, 'a'), t.lines[2].text);
  EXPECT_EQ("摆件效果：获胜后额外增加7点积分", t.lines[3].text);
  // The split never cuts a double-byte character: 31 bytes, then the character.
  const std::string mixed = std::string(31, 'a') + "\xB0\xA1" + "b";
  EXPECT_EQ("摆件说明：" + std::string(31, 'a'),
            LayoutDecorationTip(3, orn, "x", mixed, 0).lines[1].text);
  // The box by slot: right of the ornament for the top and left seats, left of it
  // for the right seat, above it for the own seat.
  const int lefts[4] = {400 - 260, 450, 450, 400};
  const int tops[4] = {350, 300, 300, 200};
  for (int slot = 0; slot < 4; ++slot) {
    const DecorationTip b = LayoutDecorationTip(slot, orn, "x", "y", 0);
    EXPECT_EQ(lefts[slot], b.rcBox.left) << slot;
    EXPECT_EQ(tops[slot], b.rcBox.top) << slot;
    EXPECT_EQ(300, b.rcBox.Width());
  }
}

TEST_F(GameView, TimedCardCounter_ShowsTheLevelMarkerAndTheTimeLeft) {
  // At the table's own size the partner's score box stays clear of the counter.
  Resize(1300, 800);
  Pump();
  Deal("c3 d3 c8", 2);
  doc().m_bUsingJipai = TRUE;
  doc().m_vecCardCounter.SetSize(15);
  for (int i = 0; i < 15; ++i) doc().m_vecCardCounter[i] = i >= 13 ? 2 : 8;
  const ZQPt marker = CounterLevelMarker(view().Layout().CounterPanelOrigin(), doc().m_nLevel);
  const ZQRect time = CounterTimeRect(ZQPt{0, 0}, view().m_pictures.W(TableImage::kRememberCard));
  auto timeInk = [&] {
    // The time line's text: near-white pixels under the card-counter button.
    HBITMAP hbm = view().ComposeClient();
    HDC hDC = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ hOld = ::SelectObject(hDC, hbm);
    int n = 0;
    for (int y = time.top; y < time.top + 14; ++y)
      for (int x = time.left - 30; x < time.left + 30; ++x) {
        const COLORREF c = ::GetPixel(hDC, x, y);
        n += GetRValue(c) > 200 && GetGValue(c) > 200 && GetBValue(c) > 200;
      }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hbm);
    return n;
  };
  doc().m_nRemeberLeftTime = -1;
  view().InvalidateCardCounter();
  EXPECT_EQ(ThemeColour(150, 110, TableImage::kJipaiJi), Shown(marker.x + 4, marker.y + 4));
  const int nWithout = timeInk();
  doc().m_nRemeberLeftTime = 3661;
  view().InvalidateCardCounter();
  const int nWith = timeInk();
  Shot("game_view_counter_time.png");
  EXPECT_GT(nWith, nWithout + 20);
  doc().m_bUsingJipai = FALSE;
  doc().m_nRemeberLeftTime = -1;
}

}  // namespace

namespace {

TEST_F(GameView, OnTrust_TheCancelPictureSitsCentredOverTheColumnsOnTheirBaseLine) {
  Deal("c3 d3 c8 cK dK BJ s5 s6", 2);
  doc().m_bTrustPlay = TRUE;
  // With cards, and once the hand is empty (centred on the hand's origin then).
  for (bool bEmpty : {false, true}) {
    if (bEmpty) {
      view().SetHandCards(nullptr, 0);
      doc().SetHandCount(kOwnSide, 0);
    }
    view().RedrawHand(kOwnSide);
    view().RebuildBackBuffer();
    const TableLayout& l = view().Layout();
    const ZQRect& r = view().m_hot.rcDetrust;
    ASSERT_FALSE(r.IsEmpty()) << bEmpty;
    const int nColumns = int(l.columnRects.size());
    EXPECT_EQ(bEmpty, nColumns == 0);
    const int xMid = l.ptHandOrigin.x + nColumns * l.nColStep / 2;
    EXPECT_LE(std::abs((r.left + r.right) / 2 - xMid), 1) << r.left << ".." << r.right;
    EXPECT_EQ(l.ptHandOrigin.y + 20, r.top);
    EXPECT_EQ(ThemeColour(226, 140, TableImage::kDetrust), Shown(r.left + 4, r.top + 4)) << bEmpty;
    if (!bEmpty) Shot("game_view_trust.png");
  }
  doc().m_bTrustPlay = FALSE;
}

TEST_F(GameView, PartnerMode_ThePartnerPictureStaysOverAnEmptyHand) {
  Deal("c3 d3 c8 cK dK BJ s5 s6", 2);
  doc().m_nPartnerMode = 1;
  view().SetHandCards(nullptr, 0);
  doc().SetHandCount(kOwnSide, 0);
  view().RedrawHand(kOwnSide);
  view().RebuildBackBuffer();
  const TableLayout& l = view().Layout();
  ASSERT_TRUE(l.columnRects.empty());
  // Centred on the hand's origin, 30 under the trust picture's row; probed left
  // of its caption.
  const int x = l.ptHandOrigin.x - view().m_pictures.W(TableImage::kPartner) / 2;
  const int y = l.ptHandOrigin.y + 20 + 30;
  ASSERT_GE(x, 0);
  EXPECT_EQ(ThemeColour(30, 50, TableImage::kPartner), Shown(x + 40, y + 30));
  doc().m_nPartnerMode = 0;
}

// The own hand as the painter draws it: each column's cards top to bottom, the
// columns left to right with "|" between them.
std::string PaintedHand() {
  std::string s;
  int nColumn = -1;
  for (const HandCardPlace& p : GameView::view().Layout().cards) {
    if (!p.pCard) continue;
    if (nColumn >= 0) s += p.nColumn == nColumn ? " " : " | ";
    nColumn = p.nColumn;
    s += FormatCard(*p.pCard);
  }
  return s;
}

// The own player went out first; the partner's hand comes next.
void OwnHandOut() {
  GameView::app().m_aPlayers[kOwnSide].nPlace = 1;
  GameView::doc().SetHandCount(kOwnSide, 0);
  GameView::view().SetHandCards(nullptr, 0);
}
void SendPartnersHand(const std::vector<CardRecord>& cards) {
  MsgBuilder b(ZQID_PARTNER_CARDS);
  b.Put32(8, 3).Put32(12, uint32_t(cards.size()));
  for (size_t i = 0; i < cards.size(); ++i) b.Put8(16 + i, cards[i].byVal);
  GameView::Deliver(b);
}

void Spectating() { GameView::app().m_bTrueWatch = TRUE; }
void SendWatchedHand(const std::vector<CardRecord>& cards) {
  GameView::Deliver(MsgBuilder(ZQID_WATCH_CARDS)
                        .Put8(8, GameView::kOwnSeat)
                        .Put8(9, uint32_t(cards.size()))
                        .Size(12)
                        .PutBytes(12, cards.data(), cards.size() * sizeof(CardRecord)));
}

// A hand handed over in the server's order is painted in the hand order: jokers,
// the level's cards, then by rank; one column per rank. The repaint its handler
// asks for covers the hand as painted.
TEST_F(GameView, HandShownInTheServersOrder_IsPaintedInTheHandOrder) {
  struct Case {
    const char* pszName;
    void (*prepare)();
    void (*send)(const std::vector<CardRecord>&);
  };
  const Case cases[] = {
      {"partner's hand", OwnHandOut, SendPartnersHand},
      {"watched hand", Spectating, SendWatchedHand},
  };
  const int nOwnLevel = doc().m_nOwnLevel, nOppLevel = doc().m_nOppLevel;
  doc().m_nOwnLevel = doc().m_nOppLevel = 5;  // the "7": hearts 7 is wild
  ZQSetTestRecords(true);
  for (const Case& c : cases) {
    Deal("c3 d3 c8 cK");
    c.prepare();
    view().RedrawHand(kOwnSide);
    view().RebuildBackBuffer();
    int cx = 0, cy = 0;
    const std::vector<uint32_t> before = BackPixels(&cx, &cy);
    if (HRGN h = view().TakeInvalidRegion()) ::DeleteObject(h);
    c.send(Cards("c3 BJ s7 cA h7 d3 sA s3 SJ"));
    HRGN hInvalid = view().TakeInvalidRegion();
    view().RebuildBackBuffer();
    EXPECT_EQ("BJ | SJ | s7 h7 | sA cA | s3 d3 c3", PaintedHand()) << c.pszName;
    EXPECT_EQ("BJ SJ s7 h7 sA cA s3 d3 c3",
              FormatCards(view().m_hand.m_aMid, view().m_hand.m_nMidCount))
        << c.pszName;
    // Within the painted hand: the seat's label moves with the hand count, which
    // is the handler's business, not the hand's order.
    const ZQRect hand = view().Layout().HandRect();
    EXPECT_FALSE(hand.IsEmpty()) << c.pszName;
    const std::vector<uint32_t> after = BackPixels(&cx, &cy);
    int nOutside = 0;
    for (int y = std::max(0, hand.top); y < std::min(cy, hand.bottom); ++y)
      for (int x = std::max(0, hand.left); x < std::min(cx, hand.right); ++x) {
        const size_t i = size_t(y) * size_t(cx) + size_t(x);
        nOutside += before[i] != after[i] && !(hInvalid && ::PtInRegion(hInvalid, x, y));
      }
    EXPECT_EQ(0, nOutside) << c.pszName << ": changed pixels of the hand outside the invalidation";
    if (hInvalid) ::DeleteObject(hInvalid);
    app().m_bTrueWatch = FALSE;
    doc().m_nPartnerMode = 0;
  }
  ZQSetTestRecords(false);
  doc().m_nOwnLevel = nOwnLevel;
  doc().m_nOppLevel = nOppLevel;
}

// The card back of the card sheets is blue inside its white rim; faces are white.
bool IsBackBlue(COLORREF c) {
  return int(GetBValue(c)) > int(GetRValue(c)) + 60 && int(GetBValue(c)) > int(GetGValue(c)) + 30;
}

// Of nine points inside the card at the side's played-cards origin, how many show the back.
int BackPointsAt(int nSide) {
  const ZQPt o = GameViewFixture::view().Layout().TableCardsOrigin(nSide);
  int n = 0;
  for (int dy : {20, 54, 88})
    for (int dx : {16, 40, 64}) n += IsBackBlue(GameViewFixture::Shown(o.x + dx, o.y + dy));
  return n;
}

TEST_F(GameView, TributeCard_ShowsItsBackUntilTheResultTurnsItUp) {
  constexpr int kGiverSeat = 2;  // the player on the own left
  const int nGiver = Side(kGiverSeat);
  Schedule(SCHEDULE_TRIBUTE, (1 << 16) | kGiverSeat);
  doc().SetSchedule(SCHEDULE_TRIBUTE);
  // Diamonds 5: red pips on white, nothing blue on its face.
  Deliver(
      MsgBuilder(ZQID_SHANGGONG).Put8(8, kGiverSeat).Put8(10, 1).Put8(11, 3).Put8(12, 16).Size(16));
  ASSERT_EQ(1, doc().GetPlayedCount(nGiver));
  EXPECT_EQ(9, BackPointsAt(nGiver));
  Shot("game_view_tribute_back.png");

  MsgBuilder result(ZQID_SHANGGONG_RESULT);
  result.Put32(8, 1).Put8(12, kGiverSeat).Put8(13, kOwnSeat).Put8(14, 1).Put8(15, 3).Put32(16, 16);
  Deliver(result.Size(28));
  EXPECT_EQ(SCHEDULE_TRIBUTE, doc().m_nSchedule);
  EXPECT_EQ(0, BackPointsAt(nGiver));
  Shot("game_view_tribute_result.png");
  // The cards are not moved to the hands in this test.
  view().StopTimer(ZQTIMER_TRIBUTE_RESULT);
}

// The green of the generated felt, apart from every picture and card.
bool IsFelt(COLORREF c) {
  return int(GetGValue(c)) > int(GetRValue(c)) + 30 && int(GetGValue(c)) > int(GetBValue(c)) + 30;
}

TEST_F(GameView, ChildWindows_NoticeHostAndClockControlWhereTheLayoutPutsThem) {
  const struct { int cx, cy; } sizes[] = {{900, 640}, {1000, 700}, {1300, 800}};
  for (const auto& wanted : sizes) {
    Resize(wanted.cx, wanted.cy);
    Pump();
    view().RebuildBackBuffer();
    // The display may leave the window a little narrower than asked.
    const ZQSize size = view().GetClientSize();
    auto inView = [](const CWnd& w) {
      RECT rc = {};
      w.GetWindowRect(&rc);
      view().m_wnd.ScreenToClient(&rc);
      return ZQRect{rc.left, rc.top, rc.right, rc.bottom};
    };
    // The clock keeps time at the top right with no size; the notice host at
    // the top left.
    EXPECT_EQ(ZQRect::At(size.cx - 10, 6, 0, 0), inView(view().m_clock)) << size.cx;
    EXPECT_EQ(ZQRect::At(3, 18, 120, 60), inView(view().m_wndNotice)) << size.cx;
  }
}

TEST_F(GameView, OwnLastCard_LiesBelowThePartnersRowAt1000x700) {
  const int kPartnerSeat = 3;
  Deal("c3", kPartnerSeat);
  Schedule(SCHEDULE_STARTTRICK, kPartnerSeat);
  Play(kPartnerSeat, "d5 c5 s5", kOwnSeat);
  Play(kOwnSeat, "c3", 2, true);
  ASSERT_EQ(0, doc().GetHandCount(kOwnSide));
  ASSERT_EQ(1, doc().GetPlayedCount(kOwnSide));
  ASSERT_EQ(3, doc().GetPlayedCount(1));
  view().RebuildBackBuffer();
  Shot("game_view_own_last_card.png");
  const ZQRect partner = view().Layout().PlayedCardsRect(1);
  const ZQPt o = view().Layout().TableCardsOrigin(kOwnSide);
  // Up the middle of the own card until the felt: its top edge, by pixels.
  const int x = o.x + kCardWidth / 2;
  int y = o.y + kCardHeight / 2;
  ASSERT_FALSE(IsFelt(Shown(x, y))) << "the own card at " << x << "," << y;
  while (y > 0 && !IsFelt(Shown(x, y - 1))) --y;
  EXPECT_GE(y, partner.bottom) << "own card from " << y << ", partner's row to " << partner.bottom;
  EXPECT_TRUE(IsFelt(Shown(x, y - 2)));
  EXPECT_FALSE(IsFelt(Shown(x, partner.bottom - 10))) << "the partner's cards still show";
}

TEST_F(GameView, ReadyCentre_AnnouncementWithoutItsPictures_ShowsNothing) {
  // A theme without the announcement's banner.
  TempDir theme;
  const std::string from = ZQGetProgramFolder() + "\\theme\\";
  ::CreateDirectoryA(theme.file("theme").c_str(), nullptr);
  WIN32_FIND_DATAA fd;
  HANDLE hFind = ::FindFirstFileA((from + "*.*").c_str(), &fd);
  ASSERT_NE(INVALID_HANDLE_VALUE, hFind);
  do {
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (std::string(fd.cFileName) == "selfup.png") continue;
    ::CopyFileA((from + fd.cFileName).c_str(), (theme.file("theme") + "\\" + fd.cFileName).c_str(),
                FALSE);
  } while (::FindNextFileA(hFind, &fd));
  ::FindClose(hFind);
  doc().m_bFirstStage = TRUE;
  view().ShowStartButton(TRUE);
  auto startShown = [] {
    view().RebuildBackBuffer();
    const ZQRect& r = view().m_hot.rcStart;
    return !r.IsEmpty() &&
           Shown(r.left + 4, r.top + 4) == ThemeColour(226, 140, TableImage::kStart);
  };
  ASSERT_TRUE(startShown());
  view().m_pictures.Load(std::string(), theme.path());
  view().m_bAllReady = TRUE;
  EXPECT_FALSE(startShown());
  EXPECT_TRUE(view().m_hot.rcStart.IsEmpty());
  view().m_bAllReady = FALSE;
  EXPECT_TRUE(startShown());
  view().m_pictures.Load(std::string(), ZQGetProgramFolder());
}

TEST_F(GameView, PicturesThatDoNotDecode_TakeNoRoomInTheLayoutOrAsClickAreas) {
  const struct {
    const char* file;
    ZQRect (*rect)();
  } cases[] = {
      {"ready.png", [] { return view().Layout().ReadyMarkRect(0); }},
      {"buchu.png", [] { return view().Layout().PassMarkRect(0); }},
      {"trust.png",
       [] {
         view().RebuildBackBuffer();
         return view().m_hot.rcTrust;
       }},
  };
  TempDir skin;
  WriteHeadersOnly(skin, {"ready.png", "buchu.png", "trust.png"});
  view().LoadThemeImages(skin.path(), ZQGetProgramFolder());
  for (const auto& c : cases) {
    const ZQRect r = c.rect();
    EXPECT_EQ(0, r.Width()) << c.file;
    EXPECT_EQ(0, r.Height()) << c.file;
  }
  view().LoadThemeImages(std::string(), ZQGetProgramFolder());
  for (const auto& c : cases) EXPECT_FALSE(c.rect().IsEmpty()) << c.file;
}

TEST_F(GameView, PassBitmap_PlacesTheEmptyRowsWhileThePassSignTakesItsPicturesSize) {
  int cx = 0, cy = 0;
  ASSERT_TRUE(view().m_bmpPass.GetSize(cx, cy));
  // The generated bitmap, a size apart from "buchu.png".
  EXPECT_EQ(72, cx);
  EXPECT_EQ(40, cy);
  const TableLayout& l = view().Layout();
  ASSERT_EQ(0, doc().GetPlayedCount(1));
  EXPECT_EQ(l.ptPlayedCards[kSlotTop].x - cx / 2, l.TableCardsOrigin(1).x);
  const ZQRect sign = l.PassMarkRect(1);
  EXPECT_EQ(view().m_pictures.W(TableImage::kBuchu), sign.Width());
  EXPECT_EQ(view().m_pictures.H(TableImage::kBuchu), sign.Height());
}

// The result strip's places the view told the frame, in order.
std::vector<std::string> StripPosts() {
  std::vector<std::string> posts;
  for (const std::string& line : GameView::s->frame.calls.lines)
    if (line.rfind("ResultStrip ", 0) == 0) posts.push_back(line);
  return posts;
}

TEST_F(GameView, ResultStrip_IsToldAgainWhenTheWindowComesBack) {
  HWND hWnd = view().GetSafeHwnd();
  const int places[4] = {3, 2, 4, 1};
  for (int side = 0; side < 4; ++side) app().m_aPlayers[side].nPlace = places[side];
  s->frame.calls.Clear();
  doc().m_nSchedule = SCHEDULE_RESULT;
  view().m_bShowResult = TRUE;
  view().InvalidateView(FALSE);
  ::UpdateWindow(hWnd);
  const std::vector<std::string> told = StripPosts();
  ASSERT_EQ(1u, told.size());
  ASSERT_NE("ResultStrip 0 0", told[0]);
  // The frame hides the strip while its window is minimised or hidden; the
  // window comes back at the same place.
  const struct {
    const char* name;
    int nAway, nBack;
    void (*meanwhile)();
  } cases[] = {
      {"minimised", SW_SHOWMINNOACTIVE, SW_SHOWNOACTIVATE, [] {}},
      {"hidden", SW_HIDE, SW_SHOWNA, [] {}},
      {"hidden, the table invalidated meanwhile", SW_HIDE, SW_SHOWNA,
       [] { view().InvalidateView(TRUE); }},
  };
  for (const auto& c : cases) {
    s->frame.calls.Clear();
    // A repaint on screen tells nothing new: the strip stays where it is.
    view().InvalidateButtons();
    ::UpdateWindow(hWnd);
    EXPECT_TRUE(StripPosts().empty()) << c.name;
    ::ShowWindow(hWnd, c.nAway);
    Pump();
    c.meanwhile();
    Pump();
    ::ShowWindow(hWnd, c.nBack);
    Pump();
    EXPECT_EQ(told, StripPosts()) << c.name;
  }
  doc().m_nSchedule = SCHEDULE_READY;
  view().m_bShowResult = FALSE;
}

TEST_F(GameView, ReadyCountdown_PaintsTheClocksOwnSeconds) {
  ASSERT_GT(view().m_clock.GetSeconds(), 0);
  view().m_nClockSeconds = 777;
  view().RebuildBackBuffer();
  EXPECT_EQ(view().m_clock.GetSeconds(), view().m_nClockSeconds);
}

}  // namespace
