// The table view with the avatar control registered for this user: its four
// avatar frames sit at the layout's avatar rectangles, follow a new size and
// show the control there. The registration is taken away again at the end
// unless the user had it before.
#include "tests/table/view/game_view_fixture.h"

#include "afx/olecontrol.h"
#include "framework/controls/zq_control_host.h"
#include "tests/controls/control_test_support.h"

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

GameViewFixture::Shared* GameViewFixture::s = nullptr;

namespace {

// The file registered for the avatar's class for this user; empty when none.
std::string AvatarServer() {
  wchar_t wsz[64] = {};
  ::StringFromGUID2(ZQAvatarControlClsid(), wsz, 64);
  char szClsid[64] = {};
  ::WideCharToMultiByte(CP_ACP, 0, wsz, -1, szClsid, sizeof szClsid, nullptr, nullptr);
  const std::string strKey =
      std::string("Software\\Classes\\CLSID\\") + szClsid + "\\InprocServer32";
  char sz[MAX_PATH] = {};
  LONG cb = sizeof sz;
  if (::RegQueryValueA(HKEY_CURRENT_USER, strKey.c_str(), sz, &cb) != ERROR_SUCCESS) return "";
  return sz;
}

std::string AvatarFile() { return "\"" + ProgramFolder() + "ZQAvatar.dll\""; }

class TableAvatars : public GameViewFixture {
 public:
  static void SetUpTestSuite() {
    s_bOle = AfxEnableControlContainer();
    s_strBefore = AvatarServer();
    s_bRegistered = RunRegsvr(AvatarFile()) == 0;
    GameViewFixture::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    GameViewFixture::TearDownTestSuite();
    if (s_strBefore.empty()) RunRegsvr("/u " + AvatarFile());
  }
  void SetUp() override {
    ASSERT_TRUE(s_bOle);
    ASSERT_TRUE(s_bRegistered);
    GameViewFixture::SetUp();
  }

  // A window's rectangle in the view's client coordinates.
  static ZQRect RectInView(HWND hWnd) {
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    view().m_wnd.ScreenToClient(&rc);
    return ZQRect{rc.left, rc.top, rc.right, rc.bottom};
  }

  static bool s_bOle, s_bRegistered;
  static std::string s_strBefore;
};
bool TableAvatars::s_bOle = false;
bool TableAvatars::s_bRegistered = false;
std::string TableAvatars::s_strBefore;

TEST_F(TableAvatars, FramesSitAtTheLayoutsAvatarRectanglesAtEverySize) {
  const struct { int cx, cy; } sizes[] = {{1000, 700}, {1300, 800}, {900, 640}};
  for (const auto& size : sizes) {
    Resize(size.cx, size.cy);
    Pump();
    view().RebuildBackBuffer();
    for (int side = 0; side < kSideCount; ++side) {
      ASSERT_TRUE(::IsWindow(view().m_avatar[side].GetSafeHwnd())) << side;
      EXPECT_TRUE(::IsWindowVisible(view().m_avatar[side].GetSafeHwnd())) << side;
      const ZQRect want = view().Layout().rcAvatar[side],
                   got = RectInView(view().m_avatar[side].GetSafeHwnd());
      ASSERT_FALSE(want.IsEmpty()) << side;
      EXPECT_TRUE(want.left == got.left && want.top == got.top && want.right == got.right &&
                  want.bottom == got.bottom)
          << size.cx << "x" << size.cy << " side " << side << ": " << got.left << "," << got.top
          << ".." << got.right << "," << got.bottom << " not " << want.left << "," << want.top
          << ".." << want.right << "," << want.bottom;
    }
  }
}

TEST_F(TableAvatars, FramesShowTheControlOnlyInsideThemAndInsideTheClientAtEverySize) {
  const struct { int cx, cy; } sizes[] = {{900, 640}, {1300, 800}, {1920, 1080}};
  for (const auto& size : sizes) {
    Resize(size.cx, size.cy);
    Pump();
    view().RebuildBackBuffer();
    const ZQRect client = ZQRect::At(0, 0, size.cx, size.cy);
    const std::string at = std::to_string(size.cx) + "x" + std::to_string(size.cy);
    ASSERT_TRUE(Shot("game_view_avatars_" + at + ".png"));
    // Every seat shows the same figure in the control's own colour, where the
    // table itself paints nothing; the control is larger than its frame, and
    // just outside the frame on every side the table shows.
    COLORREF crFigure = CLR_INVALID;
    for (int side = 0; side < kSideCount; ++side) {
      const ZQRect frame = RectInView(view().m_avatar[side].GetSafeHwnd());
      const ZQRect control = RectInView(view().m_avatar[side].m_avatar.GetSafeHwnd());
      ASSERT_FALSE(frame.IsEmpty()) << at << " side " << side;
      EXPECT_TRUE(client.Contains(frame)) << at << " side " << side;
      ASSERT_TRUE(control.left < frame.left && control.right > frame.right) << side;
      const COLORREF inside = Shown(frame.left + 4, frame.top + 4);
      EXPECT_NE(RGB(0, 0, 0), inside) << at << " side " << side;
      if (side == 0) crFigure = inside;
      EXPECT_EQ(crFigure, inside) << at << " side " << side;
      const ZQPt outside[] = {{frame.left - 3, frame.top + 4},
                              {frame.right + 2, frame.top + 4},
                              {frame.left + 4, frame.top - 3},
                              {frame.left + 4, frame.bottom + 2}};
      for (const ZQPt& p : outside) {
        if (!client.Contains(p)) continue;
        EXPECT_NE(crFigure, Shown(p.x, p.y)) << at << " side " << side << " " << p.x << "," << p.y;
      }
    }
  }
}

// A pixel of a window as the screen shows it, in the window's client coordinates.
COLORREF OnScreen(HWND hWnd, int x, int y) {
  HDC hDC = ::GetDC(hWnd);
  const COLORREF cr = ::GetPixel(hDC, x, y);
  ::ReleaseDC(hWnd, hDC);
  return cr;
}

TEST_F(TableAvatars, ResultPanelAndCentreMessage_PaintedWithoutTheAvatars_LeaveThemUnveiled) {
  Resize(1000, 700);
  Pump();
  HWND hView = view().GetSafeHwnd();
  ::RedrawWindow(hView, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  COLORREF avatars[kSideCount];
  for (int side = 0; side < kSideCount; ++side)
    avatars[side] = OnScreen(view().m_avatar[side].GetSafeHwnd(), 4, 4);
  constexpr int kFeltX = 500, kFeltY = 200;
  const COLORREF felt = OnScreen(hView, kFeltX, kFeltY);
  const int places[4] = {3, 2, 4, 1};
  for (int side = 0; side < 4; ++side) app().m_aPlayers[side].nPlace = places[side];
  doc().m_nSchedule = SCHEDULE_RESULT;
  view().m_bShowResult = TRUE;
  view().m_strGameMsg = "您的牌型选择错误，请重新选择";
  // The table alone repainted: the view does not clip its children, so they
  // show whatever the table's paint leaves over them.
  ::RedrawWindow(hView, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
  EXPECT_NE(felt, OnScreen(hView, kFeltX, kFeltY)) << "the table is veiled";
  for (int side = 0; side < kSideCount; ++side)
    EXPECT_EQ(avatars[side], OnScreen(view().m_avatar[side].GetSafeHwnd(), 4, 4))
        << "side " << side;
  view().m_strGameMsg.Empty();
  doc().m_nSchedule = SCHEDULE_READY;
  view().m_bShowResult = FALSE;
}

// The corner colour by which the avatar control names a status picture.
std::string CornerOf(UINT nPicture) {
  CBitmap bitmap;
  if (!bitmap.LoadBitmap(nPicture)) return "?";
  HDC hMem = ::CreateCompatibleDC(nullptr);
  HGDIOBJ hOld = ::SelectObject(hMem, bitmap);
  const COLORREF c = ::GetPixel(hMem, 0, 0);
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  char sz[8];
  std::snprintf(sz, sizeof sz, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return sz;
}

// The pictures a seat's control was given since a log: its corner colour, or
// "none" for a cleared overlay; a picture given again in a row counts once.
std::vector<std::string> PicturesSince(CWnd& control, const std::string& strBefore) {
  std::vector<std::string> pictures;
  const std::vector<std::string> calls = CallsSince(control, strBefore);
  for (size_t i = 0; i < calls.size(); ++i) {
    std::string picture;
    if (calls[i] == "10:none")
      picture = "none";
    else if (calls[i].rfind("10:", 0) == 0 && i + 4 < calls.size())
      picture = calls[i + 4];
    else
      continue;
    if (pictures.empty() || pictures.back() != picture) pictures.push_back(picture);
  }
  return pictures;
}

TEST_F(TableAvatars, StatusOfASeat_OfflineBackTrustAndTrustEnd_ChangeItsPictureInOrder) {
  Resize(1300, 800);
  Pump();
  const int nSide = 0;  // carol
  CWnd& seat = view().m_avatar[nSide].m_avatar;
  CWnd& other = view().m_avatar[1].m_avatar;
  ASSERT_TRUE(::IsWindow(seat.GetSafeHwnd()));
  const std::string strBefore = CallLog(seat), strOtherBefore = CallLog(other);
  ZQMsgPtr offline = ExactCopy(MsgBuilder(0x229).PutText(8, "carol").Size(28).Bytes());
  ZQMsgPtr back = ExactCopy(MsgBuilder(0x22A).PutText(8, "carol").Size(28).Bytes());
  auto trust = [](int nType) {
    return ExactCopy(MsgBuilder(0x8000021Bu, 1)
                         .Put16(12, uint32_t(nType))
                         .PutText(16, "carol")
                         .Size(36)
                         .Bytes());
  };
  doc().OnPlayerOffline(offline.get());
  doc().OnPlayerBack(back.get());
  doc().OnTrustPlay(trust(1).get());
  doc().OnTrustPlay(trust(0).get());
  EXPECT_EQ((std::vector<std::string>{CornerOf(29709), "none", CornerOf(29712), "none"}),
            PicturesSince(seat, strBefore));
  EXPECT_EQ(std::vector<std::string>{}, PicturesSince(other, strOtherBefore));
}

}  // namespace
