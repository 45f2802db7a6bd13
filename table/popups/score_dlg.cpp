/*
 * Shows the score sheet and feeds its book of rounds. Results go through MakeScoreRecord into
 * m_book, and the wheel or ShowNewest picks the round that the next paint reads from there.
 * PaintTo does the drawing for both WM_PAINT and WM_PRINTCLIENT, loading pictures and fonts on its
 * first run. It also sets the close rectangle that the mouse handlers test, so until a first paint
 * the window has no place to close it. Closing hides the window and keeps the rounds.
 */
#include "table/popups/score_dlg.h"

#include <cstdio>

namespace {

using namespace Gdiplus;

constexpr char kBackFile[] = "theme\\score\\scorebk.png";
// PaintTo fills the client area with this same white, so what no picture or text covers is
// see-through. Change both together.
constexpr COLORREF kColourKey = RGB(255, 255, 255);
constexpr int kTrackTop = 100;
constexpr int kTrackRight = 20;  // the track stands this far left of the right edge
constexpr ARGB kBlack = 0xFF000000, kDarkGrey = 0xFF212121, kRed = 0xFFFF0000;

struct HeadPlace {
  int nameX, nameY, totalX, totalY;
};
// Indexed by column, not by side: DrawHead finds the side through kScoreRowSide, so the first
// column at x 18 belongs to side 3.
constexpr HeadPlace kHead[kScoreSides] = {
    {18, 48, 35, 68}, {113, 48, 133, 68}, {211, 48, 231, 68}, {309, 48, 329, 68}};
constexpr int kRowY[kScoreSides] = {105, 133, 160, 190};

}  // namespace

// Sizes are in pixels, so the text keeps step with the fixed pixel places whatever the screen's
// DPI. The families are made first because each font is built from one.
struct CScoreDlg::SheetFonts {
  std::unique_ptr<FontFamily> family, arial;
  std::unique_ptr<Font> head, title, row, value, x2Bold, x2;
  SheetFonts() {
    family = ZQPopupFontFamily(L"\x9ED1\x4F53");  // 黑体
    arial = ZQPopupFontFamily(L"Arial");
    head = std::make_unique<Font>(family.get(), REAL(14), FontStyleBold, UnitPixel);
    title = std::make_unique<Font>(family.get(), REAL(18), FontStyleBold, UnitPixel);
    row = std::make_unique<Font>(family.get(), REAL(12), FontStyleBold, UnitPixel);
    value = std::make_unique<Font>(family.get(), REAL(14), FontStyleBold, UnitPixel);
    x2Bold = std::make_unique<Font>(arial.get(), REAL(10), FontStyleBold, UnitPixel);
    x2 = std::make_unique<Font>(arial.get(), REAL(10), FontStyleRegular, UnitPixel);
  }
};

namespace {

// Takes text in the ANSI code page. When centred, x is the middle of the text, otherwise its left
// edge; y is the top in both cases.
void Text(Graphics& g, const std::string& text, const Font* font, ARGB colour, int x, int y,
          bool centred) {
  const std::wstring w = ZQWideFromAnsi(text);
  SolidBrush brush{Color(colour)};
  StringFormat format;
  format.SetAlignment(centred ? StringAlignmentCenter : StringAlignmentNear);
  g.DrawString(w.c_str(), INT(w.size()), font, PointF(REAL(x), REAL(y)), &format, &brush);
}

std::string Number(int n) { return std::to_string(n); }

void DrawPicture(Graphics& g, Bitmap* p, int x, int y) {
  // The explicit size draws the picture pixel for pixel; without it GDI+ would scale by the
  // resolution stored in the file.
  if (p) g.DrawImage(p, x, y, INT(p->GetWidth()), INT(p->GetHeight()));
}

}  // namespace

BEGIN_MESSAGE_MAP(CScoreDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEWHEEL()
  ON_WM_NCHITTEST()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
END_MESSAGE_MAP()

CScoreDlg::CScoreDlg() = default;

CScoreDlg::~CScoreDlg() {
  // Destroyed here, while the members that the message handlers use still exist.
  if (m_hWnd) DestroyWindow();
}

BOOL CScoreDlg::CreateSheet(CWnd* pParent) { return Create(IDD, pParent); }

BOOL CScoreDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowWindow(SW_HIDE);
  ZQMakeColourKeyedToolWindow(m_hWnd, kColourKey);
  // Sized by its background as it decodes (one that does not keeps the template's
  // size); the pictures are kept from the first paint.
  const SIZE size = ZQPopupPictureSize(kBackFile);
  if (size.cx > 0 && size.cy > 0)
    SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  m_book.ShowNewest();
  return TRUE;
}

void CScoreDlg::LoadPictures() {
  if (m_bPicturesLoaded) return;
  // Set before loading, so a missing file is not looked for again at every paint.
  m_bPicturesLoaded = true;
  m_pImgBack = ZQLoadPopupPicture(kBackFile);
  m_pImgClose = ZQLoadPopupPicture("theme\\score\\close.png");
  m_pImgScrollBack = ZQLoadPopupPicture("theme\\score\\scrollbk.png");
  m_pImgScroll = ZQLoadPopupPicture("theme\\score\\scroll.png");
  m_pImgDouble = ZQLoadPopupPicture("theme\\double.png");
}

void CScoreDlg::AddRoundResult(int nCounter, const int* anScore, const int* anPlace,
                               const int* anDouble) {
  // Must outlive the call below: names[] points into its strings until MakeScoreRecord has copied
  // them.
  const ScoreHead head = m_headSource ? m_headSource() : ScoreHead{};
  const char* names[kScoreSides];
  for (int side = 0; side < kScoreSides; ++side) names[side] = head.names[side].c_str();
  if (auto record = MakeScoreRecord(nCounter, names, anScore, anPlace, anDouble))
    m_book.Add(*record);
}

void CScoreDlg::ShowNewest() {
  CenterWindow(GetParent());
  m_book.ShowNewest();
  ShowWindow(SW_SHOW);
  // No erase is needed, as PaintTo fills the whole client area itself.
  Invalidate(FALSE);
}

void CScoreDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  PaintTo(hDC);
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CScoreDlg::OnPrintClient(WPARAM wParam, LPARAM) {
  PaintTo(HDC(wParam));
  return 0;
}

// Draws from back to front: the key colour, the background, the close picture, then the head, the
// round and the scroll bar. DrawHead and DrawRound rely on m_pFonts being made here first.
void CScoreDlg::PaintTo(HDC hDC) {
  LoadPictures();
  if (!m_pFonts) m_pFonts = std::make_unique<SheetFonts>();
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  Graphics g(hDC);
  SolidBrush white{Color(0xFFFFFFFF)};
  g.FillRectangle(&white, INT(rc.left), INT(rc.top), INT(rc.right - rc.left),
                  INT(rc.bottom - rc.top));
  g.SetInterpolationMode(InterpolationModeHighQuality);
  g.SetTextRenderingHint(TextRenderingHintSingleBitPerPixelGridFit);  // no fringe of the key
  DrawPicture(g, m_pImgBack.get(), rc.left, rc.top);
  const int cw = ZQPictureWidth(m_pImgClose.get()), ch = ZQPictureHeight(m_pImgClose.get());
  // In a client area 440 wide, a 16 x 16 picture gives left 404, top 7, right 420, bottom 23. A
  // missing picture gives an empty rectangle, which no click can hit.
  m_rcClose = {rc.right - cw - 20, rc.top + 7, rc.right - 20, rc.top + 7 + ch};
  DrawPicture(g, m_pImgClose.get(), m_rcClose.left, m_rcClose.top);
  DrawHead(g, rc);
  // An empty book has no shown round, and the sheet then shows its head alone.
  if (const ScoreRecord* r = m_book.Shown()) DrawRound(g, rc, *r);
  DrawScroll(g, rc);
}

void CScoreDlg::DrawHead(Gdiplus::Graphics& g, const RECT& rc) {
  const SheetFonts& fonts = *m_pFonts;
  // Asked for at every paint, so the head follows the current names and totals, while a round's
  // rows keep the names copied when it was recorded.
  const ScoreHead head = m_headSource ? m_headSource() : ScoreHead{};
  for (int i = 0; i < kScoreSides; ++i) {
    const int side = kScoreRowSide[i];
    Text(g, ShownScoreName(head.names[side].c_str()), fonts.head.get(), kDarkGrey,
         rc.left + kHead[i].nameX, rc.top + kHead[i].nameY, false);
    Text(g, Number(head.totals[side]), fonts.head.get(), kDarkGrey, rc.left + kHead[i].totalX,
         rc.top + kHead[i].totalY, true);
  }
}

void CScoreDlg::DrawRound(Gdiplus::Graphics& g, const RECT& rc, const ScoreRecord& r) {
  const SheetFonts& fonts = *m_pFonts;
  char title[32];
  std::snprintf(title, sizeof title, "\xB5\xDA%d\xBE\xD6", int(r.nRound));  // 第%d局
  Text(g, title, fonts.title.get(), kDarkGrey, rc.left + 20, rc.top + 150, false);
  for (int row = 0; row < kScoreSides; ++row) {
    const ScoreEntry& e = r.aEntry[row];
    const int y = rc.top + kRowY[row];
    Text(g, ShownScoreName(e.szName), fonts.row.get(), kBlack, rc.left + 90, y, false);
    Text(g, PlaceName(e.nPlace), fonts.row.get(), kDarkGrey, rc.left + 173, y, false);
    // Rows 0 and 1 are sides 3 and 1, rows 2 and 3 sides 2 and 0. Both rows of a team hold the
    // same level, so it is drawn once, at y 105 + 15 = 120 and 160 + 10 = 170.
    if (row == 0 || row == 2)  // one level text per team
      Text(g, LevelUpText(e.nLevelUp), fonts.value.get(), e.nLevelUp > 0 ? kRed : kBlack,
           rc.left + 233, y + (row == 0 ? 15 : 10), false);
    if (e.nDouble > 0) {
      // The second row's mark sits 5 pixels higher, at 128 instead of 133, and its "x2" moves with
      // it.
      const int my = row == 1 ? y - 5 : y;
      DrawPicture(g, m_pImgDouble.get(), rc.left + 293, my);
      Text(g, "x2", row == 0 ? fonts.x2Bold.get() : fonts.x2.get(), kRed, rc.left + 295, my + 2,
           false);
    }
    Text(g, Number(e.nRoundScore), fonts.value.get(), kBlack, rc.left + 333, y, true);
  }
}

void CScoreDlg::DrawScroll(Gdiplus::Graphics& g, const RECT& rc) {
  const auto top =
      ScoreThumbTop(m_book, rc.top + kTrackTop, ZQPictureHeight(m_pImgScrollBack.get()),
                    ZQPictureHeight(m_pImgScroll.get()));
  // Fewer than two rounds leave nothing to page, so neither track nor thumb is drawn.
  if (!top) return;
  const int x = rc.right - kTrackRight;
  DrawPicture(g, m_pImgScrollBack.get(), x, rc.top + kTrackTop);
  if (Bitmap* p = m_pImgScroll.get()) {
    // The thumb picture holds three frames one above the other, and the top one is drawn.
    // ScoreThumbTop divides by the same 3 to place it.
    const INT w = INT(p->GetWidth()), h = INT(p->GetHeight()) / 3;
    g.DrawImage(p, Rect(x, *top, w, h), 0, 0, w, h, UnitPixel);
  }
}

void CScoreDlg::OnLButtonUp(UINT nFlags, CPoint point) {
  CDialog::OnLButtonUp(nFlags, point);
  // This message arrives for the close picture because OnNcHitTest reports only that part as
  // client area; elsewhere the system takes the press as a drag of the caption.
  if (::PtInRect(&m_rcClose, point)) ShowWindow(SW_HIDE);
}

BOOL CScoreDlg::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (m_book.Wheel(zDelta)) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    // The round and the scroll bar lie wholly below the track's top, so paging leaves the head out
    // of the repaint. At either end of the book Wheel returns false and nothing is redrawn.
    rc.top += kTrackTop;
    ::InvalidateRect(m_hWnd, &rc, FALSE);
  }
  return CDialog::OnMouseWheel(nFlags, zDelta, pt);
}

LRESULT CScoreDlg::OnNcHitTest(CPoint point) { return ZQDragHitTest(m_hWnd, point, m_rcClose); }
