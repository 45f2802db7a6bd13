// The result panel, drawn on the screen over the veiled table while it is shown.
#include "game/player_info.h"
#include "game/result_panel.h"
#include "game/zendral_app.h"
#include "game/zendral_doc.h"
#include "table/logic/table_text.h"
#include "table/view/game_view.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using TI = TableImage;

const char* PlaceWord(int nPlace) {
  // Places count from 1. Any other value gives an empty word, so a player without a place gets a
  // blank instead of a read past the table.
  static const char* const kWords[] = {"头游", "二游", "三游", "末游"};
  return nPlace >= 1 && nPlace <= 4 ? kWords[nPlace - 1] : "";
}

// Cut on a character boundary: half a double-byte character would show as another.
std::string ShortName(const char* psz) {
  // At most 20 bytes are read, so a name with no terminator among them does not run on into what
  // follows.
  return Cp936Abbreviate(std::string(psz, strnlen(psz, 20)), 10);
}

}  // namespace

void CGameView::DrawResult(HDC hDC) {
  CZendralDoc& doc = *m_pDoc;
  const CZendralApp& app = doc.App();
  const ZQSize c = GetClientSize();
  const RECT rcAll = {0, 0, c.cx, c.cy};
  // The veil darkens whatever is already on the surface, so it comes before the panel's own
  // drawing. At 180 of 255 the table keeps about 29% of its brightness.
  m_pictures.Veil(hDC, rcAll, 180);
  // The winner picture's size sets the layout for a loss as well.
  const int W = m_pictures.W(TI::kWinner), H = m_pictures.H(TI::kWinner);
  const int PX = c.cx > W ? (c.cx - W) / 2 : 0;
  // In a client 700 high, a picture 400 high starts at 150 + 50 = 200. When the client is no
  // taller than the picture, a fixed height of 340 is centred instead, and the top may be
  // negative: 300 gives -20.
  const int PY = c.cy > H ? (c.cy - H) / 2 + 50 : (c.cy - 340) / 2;
  const COLORREF crGift = RGB(245, 227, 40), crWin = RGB(246, 214, 64), crLose = RGB(204, 204, 204);
  char buf[96];
  if (doc.m_nGiftBeans >= 1) {
    std::snprintf(buf, sizeof buf, "好运降临 恭喜获得%d游乐豆", doc.m_nGiftBeans);
    // Centred by its characters, not its bytes.
    const int n = int(Cp936CharCount(buf));
    Text(hDC, buf, c.cx / 2 - n / 2 - 200, PY - 50, 26, TRUE, crGift);
  }
  int anPlace[kSideCount];
  for (int b = 0; b < kSideCount; ++b) anPlace[b] = doc.Player(b).nPlace;
  const ZQResultPanel r = ComputeResultPanel(anPlace, doc.GetLevelUp());
  // The table reads the own part in the next game's tribute from here.
  doc.m_nResultPanelState = r.nTributeRole;
  if (r.bOwnWon) {
    m_pictures.Draw(hDC, TI::kWinner, PX, PY);
    m_pictures.Draw(hDC, TI::kSelfWin, PX + 180, PY + 150);
    m_pictures.Draw(hDC, TI::kOtherLose, PX + 180, PY + 250);
  } else {
    // Stretched to the winner picture's size, so the offsets from PX and PY below fit both
    // outcomes.
    m_pictures.DrawIn(hDC, TI::kLoser, PX, PY, W, H);
    m_pictures.Draw(hDC, TI::kOtherWin, PX + 180, PY + 150);
    m_pictures.Draw(hDC, TI::kSelfLose, PX + 180, PY + 250);
  }
  auto row = [&](const ZQResultRow& rr, int y, COLORREF cr) {
    // A negative side marks a row with no player, and it must not reach doc.Player as an index.
    if (rr.nSide < 0) return;
    Text(hDC, ShortName(doc.Player(rr.nSide).szUserName).c_str(), PX + 300, y, 16, FALSE, cr,
         TA_LEFT, "Arial");
    Text(hDC, PlaceWord(rr.nPlace), PX + 450, y, 16, FALSE, cr, TA_LEFT, "Arial");
  };
  row(r.aWinners[0], PY + 120, crWin);
  row(r.aWinners[1], PY + 160, crWin);
  row(r.aLosers[0], PY + 220, crLose);
  row(r.aLosers[1], PY + 260, crLose);
  // The winners gain what the losers lose; a player on trust counts by the partner.
  const ZQResultScores scores = ComputeResultScores(
      r.bOwnWon, app.m_anLastScore, (doc.Player(kOwnSide).dwStatus & ZQPS_TRUST) != 0,
      (doc.Player(2).dwStatus & ZQPS_TRUST) != 0, app.m_nPassARewardScore, app.m_nDecScore);
  std::snprintf(buf, sizeof buf, "+%lld", scores.nWinners);
  Text(hDC, buf, PX + 520, PY + 140, 20, TRUE, crWin);
  if (scores.nExtra > 0) {
    std::snprintf(buf, sizeof buf, "(额外奖励+%lld)", scores.nExtra);
    Text(hDC, buf, PX + 520, PY + 160, 16, FALSE, crWin);
  }
  // The sign comes from the number itself, while the winners' plus is part of their format.
  std::snprintf(buf, sizeof buf, "%lld", scores.nLosers);
  Text(hDC, buf, PX + 520, PY + 240, 20, TRUE, crLose);
  // One badge at most, and the first match wins: the two pass pictures come before the level
  // badge, which is looked up only for 1 to 3.
  if (doc.m_nLevel == 12 && app.m_bPassA) {
    m_pictures.Draw(hDC, TI::kPassA, PX + 590, PY + 105);
  } else if (doc.m_nLevel == 8 && app.m_bPassA && app.m_nRoomValue12 == 8) {
    m_pictures.Draw(hDC, TI::kPass10, PX + 590, PY + 105);
  } else if (r.nBadge >= 1 && r.nBadge <= 3) {
    static const TI kBadges[] = {TI::kUpgrade1, TI::kUpgrade2, TI::kUpgrade3};
    m_pictures.DrawIn(hDC, kBadges[r.nBadge - 1], PX + 590, PY + 115, m_pictures.W(TI::kUpgrade3),
                      m_pictures.H(TI::kUpgrade3));
  }
  const int top = PY + 320;
  const int wc = m_pictures.W(TI::kContinue), we = m_pictures.W(TI::kExit);
  // Cleared on every draw, so an exit area from an earlier draw does not remain when only the
  // continue button is shown.
  m_hot.rcExit = ZQRect();
  if (!app.m_bAllowExit && !app.m_bPassA) {
    m_hot.rcContinue = ZQRect::At(c.cx / 2 - wc / 2, top, wc, m_pictures.H(TI::kContinue));
  } else {
    // With both buttons, exit ends 10 left of the centre and continue starts 20 right of it.
    m_hot.rcExit = ZQRect::At(c.cx / 2 - we - 10, top, we, m_pictures.H(TI::kExit));
    m_hot.rcContinue = ZQRect::At(c.cx / 2 + 20, top, wc, m_pictures.H(TI::kContinue));
    m_pictures.Draw(hDC, TI::kExit, m_hot.rcExit.left, m_hot.rcExit.top);
  }
  m_pictures.Draw(hDC, TI::kContinue, m_hot.rcContinue.left, m_hot.rcContinue.top);
  // The panel can be drawn many times but its effect is posted once, so the flag is cleared first.
  // The message carries no data: the request in the frame has to be filled before the post.
  if (doc.m_bGif && m_bResultEffect) {
    m_bResultEffect = FALSE;
    EffectRequest& e = doc.Frame().m_effectTable;
    const bool bWon = r.nLevelUp > 0;
    e.x = PX + (bWon ? 278 : 288);
    e.y = PY - (bWon ? 16 : 29);
    e.cx = bWon ? 302 : 300;
    e.cy = bWon ? 215 : 222;
    e.strName = bWon ? "胜利" : "失败";
    doc.Frame().PostFrameMessage(WM_ZQ_TABLE_EFFECT, 0, 0);
  }
}
