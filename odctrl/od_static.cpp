/*
 * Runs a label that lays its text out as cells in rows, with links, tips, hover colours, moving
 * text and a themed background. Text reaches m_layout through window messages; painting measures
 * the cells again, then draws background, border and cells into an off-screen DC. Mouse moves
 * update the layout's hover cell, which decides the colour, cursor and tip and is the cell a click
 * opens. ApplyTheme copies the shared settings into the label, when the window is attached and
 * again on a theme message.
 */
#include "odctrl/od_static.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_draw.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"

#include <shellapi.h>

#include <cstdio>
#include <new>

IMPLEMENT_DYNAMIC(CODStatic, CStatic)

namespace {

// ShellExecute reports success with a value above this.
constexpr INT_PTR kShellOk = 32;

// The label's font in each of the cells' eight styles, made when first needed.
class CCellFonts {
 public:
  CCellFonts() { ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof m_base, &m_base); }
  ~CCellFonts() {
    for (HFONT h : m_fonts)
      if (h) ::DeleteObject(h);
  }
  CCellFonts(const CCellFonts&) = delete;
  CCellFonts& operator=(const CCellFonts&) = delete;
  // The lower three style bits pick one of the 8 slots. The fonts are deleted with this object, so
  // a DC must have let go of them by then.
  HFONT For(const ODTextCell& cell) {
    const int nStyle = cell.nAttr[OD_CELL_STYLE] & 7;
    if (!m_fonts[nStyle]) {
      LOGFONTA lf = m_base;
      if (nStyle & OD_CELL_BOLD) lf.lfWeight = FW_BOLD;
      lf.lfItalic = (nStyle & OD_CELL_ITALIC) ? TRUE : FALSE;
      lf.lfUnderline = (nStyle & OD_CELL_UNDERLINE) ? TRUE : FALSE;
      m_fonts[nStyle] = ::CreateFontIndirectA(&lf);
    }
    return m_fonts[nStyle];
  }

 private:
  LOGFONTA m_base = {};
  HFONT m_fonts[8] = {};
};

COLORREF CellColor(const ODTextCell& cell, bool bHover, const ODTxtMovSettings& colors) {
  const int nOwn = cell.nAttr[bHover ? OD_CELL_HOVER_COLOR : OD_CELL_COLOR];
  // A colour set on the cell itself wins over the theme's. A visited link without one keeps
  // crVisited even under the pointer.
  if (nOwn != OD_CELL_NO_COLOR) return COLORREF(nOwn);
  switch (cell.kind) {
    case ODCellKind::kLink:
      return bHover ? colors.crLinkerFocus : colors.crLinker;
    case ODCellKind::kVisited:
      return colors.crVisited;
    default:
      return bHover ? colors.crFocus : colors.crNormal;
  }
}

}  // namespace

CODStatic::~CODStatic() {
  SetCursors(nullptr, nullptr);
  FreeThemeCursors();
}

// The label owns the cursors handed in and destroys a replaced one, unless the same handle comes
// again in its place. Two nulls free both, which is how OnDestroy and the destructor use it.
void CODStatic::SetCursors(HCURSOR hNormal, HCURSOR hFocus) {
  if (m_hNormalCursor && m_hNormalCursor != hNormal) ::DestroyCursor(m_hNormalCursor);
  if (m_hFocusCursor && m_hFocusCursor != hFocus) ::DestroyCursor(m_hFocusCursor);
  m_hNormalCursor = hNormal;
  m_hFocusCursor = hFocus;
}

void CODStatic::FreeThemeCursors() {
  if (m_hThemeNormalCursor) ::DestroyCursor(m_hThemeNormalCursor), m_hThemeNormalCursor = nullptr;
  if (m_hThemeFocusCursor) ::DestroyCursor(m_hThemeFocusCursor), m_hThemeFocusCursor = nullptr;
}

BOOL CODStatic::Create(const char* pszText, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Without SS_NOTIFY a static control lets the mouse through to its parent and reports no clicks,
  // so hovering and links would not work.
  return CStatic::Create(pszText, WS_CHILD | WS_VISIBLE | SS_NOTIFY, rect, pParentWnd, nID);
}

void CODStatic::LoadThemeSettings() {
  ODTxtMovSettings::LoadMoverSettings();
  ODStaticSettings::LoadThemeSettings();
}

void CODStatic::PreSubclassWindow() {
  CStatic::PreSubclassWindow();
  m_layout.SetTimerOwner(m_hWnd, kTimerMove, true);
  ODSetProp(m_hWnd, kODPropCtrl, kODPropCtrlValue);
  ODSetProp(m_hWnd, "CODStatic", kODPropCtrlValue + 1);
  ApplyTheme();
}

void CODStatic::ApplyTheme() {
  m_look = g_odStatic;
  m_txtMov = g_odTxtMov;
  // The owner comes before LoadSpec, which starts the picture's animation on that window's timer.
  m_bkImage.SetOwner(m_hWnd, kTimerBkImage);
  m_bkImage.LoadSpec(m_look.szBkImg, OD_DRAW_STRETCH);
  // Asking the theme decodes a new cursor each time: once per theme is enough.
  FreeThemeCursors();
  if (m_look.nNormalCursor) m_hThemeNormalCursor = ODThemeGetCursor(m_look.nNormalCursor);
  if (m_look.nFocusCursor) m_hThemeFocusCursor = ODThemeGetCursor(m_look.nFocusCursor);
}

LRESULT CODStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (ODIsThemeMessage(message)) {
    LoadThemeSettings();
    ApplyTheme();
    Invalidate(TRUE);
    return CStatic::WindowProc(message, wParam, lParam);
  }
  // The layout takes the text before the base class does, so a refused text leaves the window's
  // own text as it was.
  if (message == WM_SETTEXT) {
    // A text there is no memory for is refused, not thrown through the system.
    try {
      m_layout.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    CStatic::WindowProc(message, wParam, lParam);
    Invalidate(FALSE);
    return TRUE;
  }
  // The text given at creation arrives in the create structure and not as WM_SETTEXT, so it is
  // picked up here.
  if (message == WM_NCCREATE) {
    const CREATESTRUCTA* pcs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (pcs && pcs->lpszName) m_layout.SetText(pcs->lpszName);
  }
  return CStatic::WindowProc(message, wParam, lParam);
}

// Measures with the same styles DrawContent uses, so that the cell rectangles fit the drawn text.
// The DC's former font goes back before the local fonts are deleted.
void CODStatic::Arrange(HDC hDC) {
  CCellFonts fonts;
  const HGDIOBJ hOld = ::GetCurrentObject(hDC, OBJ_FONT);
  m_layout.Arrange(m_margins.left, m_margins.top,
                   CODTextLayout::CellMeasure([hDC, &fonts](const ODTextCell& cell) {
                     ::SelectObject(hDC, fonts.For(cell));
                     SIZE size = {};
                     ::GetTextExtentPoint32A(hDC, cell.strText.data(), int(cell.strText.size()),
                                             &size);
                     return ODTextSize{size.cx, size.cy};
                   }));
  ::SelectObject(hDC, hOld);
}

void CODStatic::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  RECT client, clip;
  ::GetClientRect(m_hWnd, &client);
  if (::GetClipBox(hDC, &clip) != NULLREGION) {
    // The block matters: mem copies itself to the window when it goes, which has to happen before
    // EndPaint releases hDC.
    CODMemDC mem(hDC, &client, FALSE);
    // Only the content is held to the margins: a 200 by 50 client with margins of 4 gives (4, 4,
    // 196, 46). Background and border take the whole client area.
    const RECT inner = {client.left + m_margins.left, client.top + m_margins.top,
                        client.right - m_margins.right, client.bottom - m_margins.bottom};
    DrawBackground(mem.m_hDC, inner);
    DrawBorder(mem.m_hDC, inner);
    DrawContent(mem.m_hDC, inner);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CODStatic::DrawBackground(HDC hDC, const RECT&) {
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  if (m_look.nBkMode != 0 && !m_bkImage.IsEmpty()) {
    ODDrawSkinImage(hDC, m_bkImage, client, 0);
    return;
  }
  CODBackPainter{m_look.crBkStart, m_look.crBkEnd}.Fill(hDC, client);
}

void CODStatic::DrawBorder(HDC hDC, const RECT&) {
  const int w = m_look.nBorderWidth;
  if (w <= 0) return;
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  const COLORREF cr = m_look.crBorder;
  // The bars overlap at the corners, which does not show in one colour. With w = 2 and a client 30
  // high, the bottom bar covers rows 28 and 29.
  ODFillSolid(hDC, {rc.left, rc.top, rc.right, rc.top + w}, cr);
  ODFillSolid(hDC, {rc.left, rc.bottom - w, rc.right, rc.bottom}, cr);
  ODFillSolid(hDC, {rc.left, rc.top, rc.left + w, rc.bottom}, cr);
  ODFillSolid(hDC, {rc.right - w, rc.top, rc.right, rc.bottom}, cr);
}

void CODStatic::DrawContent(HDC hDC, const RECT& rect) {
  Arrange(hDC);
  CCellFonts fonts;
  // RestoreDC undoes the clip, the colours and the font, and so takes the cell fonts out of the DC
  // before they are deleted.
  const int nSave = ::SaveDC(hDC);
  ::IntersectClipRect(hDC, rect.left, rect.top, rect.right, rect.bottom);
  ::SetBkMode(hDC, TRANSPARENT);
  for (int r = 0; r < m_layout.GetRowCount(); ++r) {
    const ODTextRow* pRow = m_layout.GetRow(r);
    for (size_t c = 0; c < pRow->cells.size(); ++c) {
      const ODTextCell& cell = pRow->cells[c];
      const bool bHover = r == m_layout.GetHoverRow() && int(c) == m_layout.GetHoverColumn();
      if (cell.nAttr[OD_CELL_BACK_COLOR] != OD_CELL_NO_COLOR)
        ODFillSolid(hDC, {cell.nLeft, cell.nTop, cell.nRight, cell.nBottom},
                    COLORREF(cell.nAttr[OD_CELL_BACK_COLOR]));
      ::SelectObject(hDC, fonts.For(cell));
      ::SetTextColor(hDC, CellColor(cell, bHover, m_txtMov));
      ::TextOutA(hDC, cell.nLeft, cell.nTop, cell.strText.data(), int(cell.strText.size()));
    }
  }
  ::RestoreDC(hDC, nSave);
}

void CODStatic::OnMouseMove(UINT nFlags, CPoint point) {
  // The first move after entering only notes whether the text was moving, pauses it if the theme
  // asks, and requests WM_MOUSELEAVE. One leave uses that request up, so it is renewed at each
  // entry. Hit testing starts with the next move.
  if (!m_bMouseInside) {
    m_bWasMoving = m_layout.IsMoving();
    if (m_look.bTxtMovStopOnFocus && m_bWasMoving) m_layout.SetMoving(false);
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    ::TrackMouseEvent(&tme);
    m_bMouseInside = TRUE;
  } else {
    const int nOldRow = m_layout.GetHoverRow(), nOldColumn = m_layout.GetHoverColumn();
    m_layout.HitTest(true, point.x, point.y);
    std::string strLink;
    const bool bLink = m_layout.GetHoverString(&strLink, ODHoverString::kLink) && !strLink.empty();
    // A cursor given to SetCursors comes before the theme's. With neither, the present cursor
    // stays.
    const HCURSOR hWanted = bLink ? (m_hFocusCursor ? m_hFocusCursor : m_hThemeFocusCursor)
                                  : (m_hNormalCursor ? m_hNormalCursor : m_hThemeNormalCursor);
    if (hWanted && ::GetCursor() != hWanted) ::SetCursor(hWanted);
    if (m_bTip) {
      std::string strTip;
      m_strTip = m_layout.GetHoverString(&strTip, ODHoverString::kTip) && !strTip.empty()
                     ? strTip
                     : m_strDefaultTip;
    }
    if (nOldRow != m_layout.GetHoverRow() || nOldColumn != m_layout.GetHoverColumn())
      Invalidate(FALSE);
  }
  CStatic::OnMouseMove(nFlags, point);
}

void CODStatic::OnMouseLeave() {
  m_bMouseInside = FALSE;
  m_layout.HitTest(false, 0, 0);
  // Resumes the movement only if it was on when the pointer came in.
  if (m_bWasMoving) m_layout.SetMoving(true);
  Invalidate(FALSE);
}

void CODStatic::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerMove) {
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    m_layout.StepMoving(rc.right - rc.left);
    Invalidate(FALSE);
  } else if (m_bkImage.OnTimer(nIDEvent)) {
    Invalidate(FALSE);
  }
  CStatic::OnTimer(nIDEvent);
}

BOOL CODStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // MFC offers the parent's notification to the control first. FALSE lets the parent handle the
  // click too.
  if (message == WM_COMMAND && HIWORD(wParam) == STN_CLICKED) {
    OnClicked();
    return FALSE;
  }
  return CStatic::OnChildNotify(message, wParam, lParam, pResult);
}

BOOL CODStatic::OpenLink(const std::string& strTarget) {
  const INT_PTR r = reinterpret_cast<INT_PTR>(
      ::ShellExecuteA(nullptr, "open", strTarget.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  return r > kShellOk;
}

void CODStatic::OnClicked() {
  std::string strLink;
  // The link is that of the hover cell, so a click depends on an earlier mouse move having found
  // one.
  if (!m_layout.GetHoverString(&strLink, ODHoverString::kLink) || strLink.empty()) return;
  // Only web addresses are opened: a label's text must never start a program.
  if (!ODIsWebAddress(strLink)) {
    ::MessageBeep(0);
    return;
  }
  if (!OpenLink(strLink)) {
    ::MessageBeep(0);
    char szMessage[600];
    std::snprintf(szMessage, sizeof szMessage, "Unable to execute file %s\n", strLink.c_str());
    ::MessageBoxA(m_hWnd, szMessage, nullptr, MB_OK);
    return;
  }
  // Reached only after the link has opened, so a failed one is not marked.
  m_layout.MarkHoverVisited();
  Invalidate(FALSE);
}

void CODStatic::OnDestroy() {
  // Stopped while the window still exists, because the movement runs on its timer.
  m_layout.SetMoving(false);
  CStatic::OnDestroy();
  SetCursors(nullptr, nullptr);
  FreeThemeCursors();
}
