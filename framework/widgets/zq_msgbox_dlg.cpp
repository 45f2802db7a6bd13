/*
 * Sets up, lays out and ends the message boxes. The helpers in the unnamed namespace do the shared
 * work on a dialog and its ZQBoxContent, and each look's OnInitDialog calls them in a fixed order:
 * text and icon, buttons, default, layout, countdown. The layout needs the button count and the
 * icon already in place, and centring needs the final size. A box ends in Press, with the chosen
 * button's result, or in CountDown, with the default result; m_nChosen tells the two apart
 * afterwards.
 */
#include "framework/widgets/zq_msgbox_dlg.h"

#include "afx/app.h"
#include "framework/services/zq_msgbox_style.h"
#include "framework/skin/zq_skin_theme.h"

#include <algorithm>

namespace {

// The index into this array is the button number used throughout: in the button set, the default
// choice, the layout and Press.
constexpr UINT kButtonIds[3] = {IDC_ZQ_BOX_BUTTON1, IDC_ZQ_BOX_BUTTON2, IDC_ZQ_BOX_BUTTON3};
constexpr int kThemeIconSize = 64;  // theme icons are read at this size
constexpr int kDrawnIconSize = 32;  // and drawn at this one

LPCSTR SystemIconId(UINT nStyle) {
  switch (ZQGetBoxIcon(nStyle)) {
    case ZQBoxIcon::Hand:
      return IDI_HAND;
    case ZQBoxIcon::Question:
      return IDI_QUESTION;
    case ZQBoxIcon::Asterisk:
      return IDI_ASTERISK;
    case ZQBoxIcon::Exclamation:
      break;
  }
  // Exclamation and any value without a case of its own end up here.
  return IDI_EXCLAMATION;
}

// The child's box in the dialog's client coordinates, as the control stands now, hidden or not.
// The 2 converts both corners of the rectangle.
CRect ChildRect(CWnd& dlg, UINT nId) {
  CRect rc;
  if (HWND h = ::GetDlgItem(dlg.m_hWnd, int(nId))) {
    ::GetWindowRect(h, &rc);
    ::MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
  }
  return rc;
}

// Moves and sizes a control without changing its z-order, which is also the tab order. A control
// missing from the template is skipped.
void Place(CWnd& dlg, UINT nId, const ZQBoxRect& r) {
  if (HWND h = ::GetDlgItem(dlg.m_hWnd, int(nId)))
    ::SetWindowPos(h, nullptr, r.x, r.y, r.cx, r.cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowItem(CWnd& dlg, UINT nId, BOOL bShow) {
  if (HWND h = ::GetDlgItem(dlg.m_hWnd, int(nId))) ::ShowWindow(h, bShow ? SW_SHOW : SW_HIDE);
}

// Buttons: count, results and captions of the set; the used ones shown.
void SetUpButtons(CDialog& dlg, ZQBoxContent& c) {
  const ZQButtonSet& set = ZQGetButtonSet(c.m_nStyle);
  c.m_nButtons = set.nCount;
  for (int i = 0; i < 3; ++i) {
    // All three results are copied, but only the first m_nButtons count; Press turns the others
    // away.
    c.m_anResults[i] = set.anResult[i];
    if (i < set.nCount) {
      CString caption;
      caption.LoadString(set.anCaption[i]);
      dlg.SetDlgItemText(int(kButtonIds[i]), caption);
    }
    ShowItem(dlg, kButtonIds[i], i < set.nCount);
  }
}

void SetUpDefault(CDialog& dlg, ZQBoxContent& c, BOOL bPushButtons) {
  const ZQDefaultChoice choice = ZQChooseDefault(c.m_nStyle);
  c.m_nDefaultResult = choice.nDefaultResult;
  // A negative number means that no button is made the default. The focus button has no such case:
  // it is used as an index below and must be 0 to 2.
  if (choice.nDefaultButton >= 0) {
    const UINT id = kButtonIds[choice.nDefaultButton];
    dlg.SetDefID(id);
    // BM_SETSTYLE replaces the button's type, so only the plain look, with ordinary push buttons,
    // asks for it.
    if (bPushButtons)
      ::SendDlgItemMessageA(dlg.m_hWnd, int(id), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
  // WM_NEXTDLGCTL moves the focus through the dialog manager, which keeps the default button's
  // state in step; a bare SetFocus would not.
  if (HWND hFocus = ::GetDlgItem(dlg.m_hWnd, int(kButtonIds[choice.nFocusButton])))
    dlg.SendMessage(WM_NEXTDLGCTL, WPARAM(hFocus), TRUE);
}

// Lays the box out and sizes its window; nInnerExtraW/H is the space the
// window keeps outside the laid-out area (its frame, or the skin's borders).
void LayOut(CDialog& dlg, ZQBoxContent& c, BOOL bIcon, BOOL bSkinned, const CRect& inner) {
  ZQBoxLayoutInput in;
  CClientDC dc(&dlg);
  const SIZE text = ZQMeasureBoxText(dc, c.m_hFont, c.m_strText);
  in.nTextWidth = text.cx;
  in.nTextHeight = text.cy;
  in.bIcon = bIcon != FALSE;
  // Setting an icon can resize its static, so callers send STM_SETICON before the layout reads
  // this box.
  const CRect icon = ChildRect(dlg, IDC_ZQ_BOX_ICON);
  in.nIconWidth = icon.Width();
  in.nIconHeight = icon.Height();
  const CRect button = ChildRect(dlg, IDC_ZQ_BOX_BUTTON1);
  in.nButtonWidth = button.Width();
  in.nButtonHeight = button.Height();
  in.nButtons = c.m_nButtons;
  in.bAnswer = c.m_bWantAnswer != FALSE;
  const CRect countdown = ChildRect(dlg, IDC_ZQ_BOX_COUNTDOWN);
  in.nCountdownWidth = countdown.Width();
  in.nCountdownHeight = countdown.Height();
  in.bSkinned = bSkinned != FALSE;
  in.nInnerLeft = inner.left;
  in.nInnerTop = inner.top;
  const ZQBoxLayout out = ZQLayoutBox(in);

  // The window keeps what lies outside the laid-out area.
  CRect rcWnd;
  dlg.GetWindowRect(&rcWnd);
  // With a window 400 wide and an inner area of 380, 20 is kept for the frame; a layout 300 wide
  // then gives a window of 320.
  const int extraW = rcWnd.Width() - inner.Width(), extraH = rcWnd.Height() - inner.Height();
  dlg.SetWindowPos(nullptr, 0, 0, out.nWidth + extraW, out.nHeight + extraH,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  Place(dlg, IDC_ZQ_BOX_ICON, out.icon);
  Place(dlg, IDC_ZQ_BOX_TEXT, out.text);
  // An answer box uses one of two fields, and the other stays hidden; without an answer both are
  // hidden.
  const UINT field = c.m_bMasked ? IDC_ZQ_BOX_MASKED : IDC_ZQ_BOX_ANSWER;
  ShowItem(dlg, IDC_ZQ_BOX_ANSWER, c.m_bWantAnswer && !c.m_bMasked);
  ShowItem(dlg, IDC_ZQ_BOX_MASKED, c.m_bWantAnswer && c.m_bMasked);
  if (c.m_bWantAnswer) Place(dlg, field, out.answer);
  for (int i = 0; i < c.m_nButtons; ++i) Place(dlg, kButtonIds[i], out.buttons[i]);
  Place(dlg, IDC_ZQ_BOX_COUNTDOWN, out.countdown);
}

void StartCountdown(CDialog& dlg, ZQBoxContent& c) {
  if (!c.m_countdown.IsRunning()) return;
  dlg.SetTimer(CZQBoxCountdown::kTimerId, CZQBoxCountdown::kIntervalMs);
  // The starting number is shown at once, since the first timer message comes only after a full
  // interval.
  dlg.SetDlgItemInt(int(IDC_ZQ_BOX_COUNTDOWN), UINT(c.m_countdown.Remaining()));
}

void CountDown(CDialog& dlg, ZQBoxContent& c, UINT_PTR nIDEvent) {
  const CZQBoxCountdown::Tick tick = c.m_countdown.OnTimer(nIDEvent);
  // Ticks of other timers arrive here too and must not touch the display.
  if (tick == CZQBoxCountdown::Tick::Ignored) return;
  dlg.SetDlgItemInt(int(IDC_ZQ_BOX_COUNTDOWN), UINT(c.m_countdown.Remaining()));
  if (tick != CZQBoxCountdown::Tick::Expired) return;
  // EndDialog only marks the dialog to close, so the timer is stopped first to keep another tick
  // from coming in.
  dlg.KillTimer(CZQBoxCountdown::kTimerId);
  if (::GetCapture() == dlg.m_hWnd) ::ReleaseCapture();
  // m_nChosen stays 0 here, which tells the caller that the countdown ended the box and that no
  // answer text was taken.
  dlg.EndDialog(c.m_nDefaultResult);
}

void Press(CDialog& dlg, ZQBoxContent& c, int nButton) {
  // Drops commands for buttons the set does not use: in a one-button box, numbers 1 and 2 do
  // nothing.
  if (nButton >= c.m_nButtons) return;
  // The countdown stops before the choice is recorded, so it cannot also end the box with the
  // default result.
  if (c.m_countdown.IsRunning()) {
    dlg.KillTimer(CZQBoxCountdown::kTimerId);
    c.m_countdown.Stop();
  }
  c.m_nChosen = c.m_anResults[nButton];
  // An answer box takes its fields' texts before it ends.
  if (c.m_bWantAnswer) dlg.UpdateData(TRUE);
  dlg.EndDialog(c.m_nChosen);
}

// Runs for UpdateData in both directions. Both fields are exchanged; the one not in use is hidden
// and normally stays empty, so the caller can join the two texts.
void ExchangeAnswers(CDataExchange* pDX, ZQBoxContent& c) {
  if (!c.m_bWantAnswer) return;
  DDX_Text(pDX, int(IDC_ZQ_BOX_ANSWER), c.m_strAnswer);
  DDX_Text(pDX, int(IDC_ZQ_BOX_MASKED), c.m_strMaskedAnswer);
}

void CentreOverMainWindow(CWnd& dlg) {
  CWnd* pMain = AfxGetMainWnd();
  // The main window is no use for centring when it is absent, hidden or this very dialog; the
  // desktop takes its place.
  if (pMain && pMain->m_hWnd && pMain->m_hWnd != dlg.m_hWnd && ::IsWindowVisible(pMain->m_hWnd))
    dlg.CenterWindow(pMain);
  else
    dlg.CenterWindow(CWnd::FromHandle(::GetDesktopWindow()));
}

}  // namespace

SIZE ZQMeasureBoxText(HDC hDC, HFONT hFont, const char* pszText) {
  SIZE total{0, 0};
  HGDIOBJ hOld = hFont ? ::SelectObject(hDC, hFont) : nullptr;
  for (const std::string& line : ZQSplitBoxLines(pszText)) {
    // An empty string has no height, so without the space a blank line would add only the 2 pixels
    // of spacing.
    const std::string shown = line.empty() ? std::string(" ") : line;
    SIZE size{};
    ::GetTextExtentPoint32A(hDC, shown.c_str(), int(shown.size()), &size);
    total.cx = std::max(total.cx, size.cx);
    total.cy += size.cy + 2;
  }
  if (hOld) ::SelectObject(hDC, hOld);
  return total;
}

// The password bit is taken out of the style and survives only as m_bMasked, and only when an
// answer is wanted. m_bMasked tests the parameter because m_nStyle has already lost the bit.
ZQBoxContent::ZQBoxContent(const char* pszText, UINT nStyle, int nSeconds, BOOL bWantAnswer)
    : m_strText(pszText ? pszText : ""),
      m_nStyle(nStyle & ~ZQMB_PASSWORD),
      m_countdown(nSeconds),
      m_bMasked(bWantAnswer && (nStyle & ZQMB_PASSWORD) != 0),
      m_bWantAnswer(bWantAnswer) {}

// ---- the plain look ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZQTimedMsgBox, CDialog)
  ON_WM_TIMER()
  ON_COMMAND(IDC_ZQ_BOX_BUTTON1, OnButton1)
  ON_COMMAND(IDC_ZQ_BOX_BUTTON2, OnButton2)
  ON_COMMAND(IDC_ZQ_BOX_BUTTON3, OnButton3)
END_MESSAGE_MAP()

CZQTimedMsgBox::CZQTimedMsgBox(const char* pszText, UINT nStyle, int nSeconds, BOOL bWantAnswer,
                               CWnd* pParent)
    : CDialog(IDD_ZQ_TIMED_MSGBOX, pParent), ZQBoxContent(pszText, nStyle, nSeconds, bWantAnswer) {}

void CZQTimedMsgBox::DoDataExchange(CDataExchange* pDX) { ExchangeAnswers(pDX, *this); }

BOOL CZQTimedMsgBox::OnInitDialog() {
  CDialog::OnInitDialog();
  m_hFont = GetFont();
  // Subclassed before the text is set, so that the new text passes through the link static's
  // OnSetText.
  m_text.SubclassDlgItem(IDC_ZQ_BOX_TEXT, this);
  m_text.m_crText = ::GetSysColor(COLOR_WINDOWTEXT);
  HICON hIcon = ::LoadIconA(nullptr, SystemIconId(m_nStyle));
  ::SendDlgItemMessageA(m_hWnd, int(IDC_ZQ_BOX_ICON), STM_SETICON, WPARAM(hIcon), 0);
  ShowItem(*this, IDC_ZQ_BOX_ICON, hIcon != nullptr);
  SetDlgItemText(int(IDC_ZQ_BOX_TEXT), m_strText);
  SetUpButtons(*this, *this);
  SetUpDefault(*this, *this, TRUE);
  CRect client;
  GetClientRect(&client);
  LayOut(*this, *this, hIcon != nullptr, FALSE, client);
  StartCountdown(*this, *this);
  // LayOut resizes without moving, so centring has to wait for the final size.
  CenterWindow();
  return FALSE;  // the focus is set
}

void CZQTimedMsgBox::OnTimer(UINT_PTR nIDEvent) {
  CDialog::OnTimer(nIDEvent);
  CountDown(*this, *this, nIDEvent);
}

// The handlers pass only a position; Press looks up the result that the style gave it.
void CZQTimedMsgBox::OnButton1() { Press(*this, *this, 0); }
void CZQTimedMsgBox::OnButton2() { Press(*this, *this, 1); }
void CZQTimedMsgBox::OnButton3() { Press(*this, *this, 2); }

// ---- the skinned look ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CZQMsgBox, CZQSkinDialog)
  ON_WM_TIMER()
  ON_COMMAND(IDC_ZQ_BOX_BUTTON1, OnButton1)
  ON_COMMAND(IDC_ZQ_BOX_BUTTON2, OnButton2)
  ON_COMMAND(IDC_ZQ_BOX_BUTTON3, OnButton3)
END_MESSAGE_MAP()

CZQMsgBox::CZQMsgBox(const char* pszText, UINT nStyle, int nSeconds, BOOL bWantAnswer,
                     CWnd* pParent)
    : CZQSkinDialog(IDD_ZQ_MSGBOX, pParent), ZQBoxContent(pszText, nStyle, nSeconds, bWantAnswer) {
  SetSkinName("MsgBox");
}

CZQMsgBox::~CZQMsgBox() {
  // Only the icon read from a theme file is destroyed; a system icon is shared and is not kept in
  // this member.
  if (m_hThemeIcon) ::DestroyIcon(m_hThemeIcon);
}

void CZQMsgBox::DoDataExchange(CDataExchange* pDX) { ExchangeAnswers(pDX, *this); }

BOOL CZQMsgBox::OnInitDialog() {
  CZQSkinDialog::OnInitDialog();
  m_hFont = GetFont();
  m_text.SubclassDlgItem(IDC_ZQ_BOX_TEXT, this);
  m_text.m_crText = GetCtrlTextColor();
  // Theme icons are the skin's own; an empty key takes the system's icon, a
  // file that fails to load leaves the box without one.
  HICON hIcon = nullptr;
  const CString file = ZQSkinString(GetSkinSection(), ZQGetBoxIconKey(m_nStyle), FALSE);
  if (file.IsEmpty()) {
    hIcon = ::LoadIconA(nullptr, SystemIconId(m_nStyle));
  } else {
    // Loaded from a file and not shared, so the handle belongs to this box until its destructor.
    m_hThemeIcon = HICON(::LoadImageA(nullptr, ZQThemePath(file), IMAGE_ICON, kThemeIconSize,
                                      kThemeIconSize, LR_LOADFROMFILE));
    hIcon = m_hThemeIcon;
  }
  ::SendDlgItemMessageA(m_hWnd, int(IDC_ZQ_BOX_ICON), STM_SETICON, WPARAM(hIcon), 0);
  ShowItem(*this, IDC_ZQ_BOX_ICON, hIcon != nullptr);
  SetDlgItemText(int(IDC_ZQ_BOX_TEXT), m_strText);

  const ZQButtonSet& set = ZQGetButtonSet(m_nStyle);
  // Only the buttons in the set get a skin; SetUpButtons hides the rest.
  for (int i = 0; i < set.nCount; ++i)
    m_aButtons[i].SetSkin(this, kButtonIds[i], GetSkinSection(), set.apszThemeKey[i], 0, 0, TRUE);
  SetUpButtons(*this, *this);
  SetUpDefault(*this, *this, FALSE);

  CRect inner;
  GetInnerRect(&inner);
  LayOut(*this, *this, hIcon != nullptr, TRUE, inner);
  if (HasMaxButton()) GetCaptionButtons().ShowButton(SW_HIDE, 0);
  // Without a countdown the number would have nothing to show, so its control is hidden.
  ShowItem(*this, IDC_ZQ_BOX_COUNTDOWN, m_countdown.IsRunning());
  StartCountdown(*this, *this);
  // A theme icon is drawn after the background, not by the static.
  if (m_hThemeIcon) ShowItem(*this, IDC_ZQ_BOX_ICON, FALSE);
  CentreOverMainWindow(*this);
  return FALSE;  // the focus is set
}

void CZQMsgBox::DrawAfter(CDCHandle* pDC) {
  HICON hIcon = m_hThemeIcon;
  // Without a theme icon, the one held by the static is drawn.
  if (!hIcon) hIcon = HICON(::SendDlgItemMessageA(m_hWnd, int(IDC_ZQ_BOX_ICON), STM_GETICON, 0, 0));
  if (!hIcon) return;
  // The static keeps its place while hidden, so its box still says where to draw. A 64-pixel theme
  // icon is scaled down to 32 here.
  const CRect rc = ChildRect(*this, IDC_ZQ_BOX_ICON);
  ::DrawIconEx(*pDC, rc.left, rc.top, hIcon, kDrawnIconSize, kDrawnIconSize, 0, nullptr, DI_NORMAL);
}

void CZQMsgBox::OnTimer(UINT_PTR nIDEvent) {
  CZQSkinDialog::OnTimer(nIDEvent);
  CountDown(*this, *this, nIDEvent);
}

void CZQMsgBox::OnButton1() { Press(*this, *this, 0); }
void CZQMsgBox::OnButton2() { Press(*this, *this, 1); }
void CZQMsgBox::OnButton3() { Press(*this, *this, 2); }
