/*
 * Builds and runs a message box and a modeless wait dialog, both laid out in code from the
 * measured text and image. Each uses the theme's dialog template if the resource module has it,
 * else one built in memory; OnInitDialog then attaches to the template's controls or creates them,
 * and sets their positions. The message box picks its buttons in DoModal, before the window
 * exists, and sends Escape, the close box and an unmatched IDCANCEL through one cancel rule.
 * Timers drive the countdown of the one and the running bar of the other.
 */
#include "odctrl/od_msg_dlg.h"

#include "odctrl/od_class_settings.h"
#include "odctrl/od_theme_values.h"
#include "odctrl/od_theme_wnd.h"

#include "afx/module.h"

#include <algorithm>
#include <cstdio>

namespace {

// The client area's parts, in pixels.
constexpr int kMargin = 12;
constexpr int kGap = 10;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 24;
constexpr int kMinClientWidth = 220;
constexpr int kProgressHeight = 16;
constexpr int kWaitWidth = 280;
// Controls the theme gives no id for.
constexpr UINT kDefaultTextId = 0x4F0;
constexpr UINT kDefaultProgressId = 0x4F1;
// Running modes of the wait dialog's bar.
enum ODWaitMode : int { OD_WAIT_FORWARD = 0, OD_WAIT_BACKWARD = 1 };
// With steps of 1 and a timer period of 30 ms, one sweep of the bar takes about three seconds.
constexpr int kWaitRangeUpper = 100;

const char* const kWordOk = "\xC8\xB7\xB6\xA8";      // 确定
const char* const kWordCancel = "\xC8\xA1\xCF\xFB";  // 取消
const char* const kWordYes = "\xCA\xC7";             // 是
const char* const kWordNo = "\xB7\xF1";              // 否
const char* const kWordAbort = "\xD6\xD0\xD6\xB9";   // 中止
const char* const kWordRetry = "\xD6\xD8\xCA\xD4";   // 重试
const char* const kWordIgnore = "\xBA\xF6\xC2\xD4";  // 忽略

// The buttons stand in display order, and the theme's comma-separated texts are matched to them by
// position.
struct StyleButtons {
  UINT uStyle;
  int nTheme;  // ODMsgDlgSettings' index of the style's texts
  std::vector<ODMsgButton> buttons;
};

// Built once, on the first call. MB_OK has to stay the first entry, since ODMsgButtonsFor falls
// back to the front for a style it does not find.
const std::vector<StyleButtons>& Styles() {
  static const std::vector<StyleButtons> kStyles = {
      {MB_OK, ODMsgDlgSettings::kOk, {{IDOK, kWordOk}}},
      {MB_OKCANCEL, ODMsgDlgSettings::kOkCancel, {{IDOK, kWordOk}, {IDCANCEL, kWordCancel}}},
      {MB_ABORTRETRYIGNORE,
       ODMsgDlgSettings::kAbortRetryIgnore,
       {{IDABORT, kWordAbort}, {IDRETRY, kWordRetry}, {IDIGNORE, kWordIgnore}}},
      {MB_YESNOCANCEL,
       ODMsgDlgSettings::kYesNoCancel,
       {{IDYES, kWordYes}, {IDNO, kWordNo}, {IDCANCEL, kWordCancel}}},
      {MB_YESNO, ODMsgDlgSettings::kYesNo, {{IDYES, kWordYes}, {IDNO, kWordNo}}},
      {MB_RETRYCANCEL,
       ODMsgDlgSettings::kRetryCancel,
       {{IDRETRY, kWordRetry}, {IDCANCEL, kWordCancel}}},
  };
  return kStyles;
}

// The icon image of a style's icon bits, empty for none.
const char* IconSpecFor(UINT uType) {
  switch (uType & MB_ICONMASK) {
    case MB_ICONWARNING:
      return g_odMsgDlg.szIconText[ODMsgDlgSettings::kIconWarning];
    case MB_ICONINFORMATION:
      return g_odMsgDlg.szIconText[ODMsgDlgSettings::kIconInformation];
    case MB_ICONQUESTION:
      return g_odMsgDlg.szIconText[ODMsgDlgSettings::kIconQuestion];
    case MB_ICONSTOP:
      return g_odMsgDlg.szIconText[ODMsgDlgSettings::kIconStop];
    default:
      return "";
  }
}

// Measures line by line with the stock GUI font on the screen DC: the widest line gives the width,
// the sum of the lines the height. An empty line is measured as a space so that it still has
// height. A trailing newline adds a line: for "ab\n" the second pass starts at 3, equal to the
// size, and measures an empty piece.
SIZE TextSize(const std::string& strText) {
  HDC hDC = ::GetDC(nullptr);
  const HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE whole = {0, 0};
  size_t at = 0;
  do {
    const size_t end = std::min(strText.find('\n', at), strText.size());
    SIZE line = {};
    const std::string piece = strText.substr(at, end - at);
    ::GetTextExtentPoint32A(hDC, piece.empty() ? " " : piece.data(),
                            piece.empty() ? 1 : int(piece.size()), &line);
    whole.cx = std::max(whole.cx, line.cx);
    whole.cy += line.cy;
    at = end + 1;
  } while (at <= strText.size());
  ::SelectObject(hDC, hOld);
  ::ReleaseDC(nullptr, hDC);
  return whole;
}

// A theme template when the resource module has the theme's dialog id.
BOOL ThemeTemplateExists(int nId) {
  // Zero or a negative number means the theme names no template.
  if (nId <= 0) return FALSE;
  const LPCSTR lpszName = MAKEINTRESOURCEA(nId);
  return ::FindResourceA(AfxFindResourceHandle(lpszName, RT_DIALOG), lpszName, RT_DIALOG) !=
         nullptr;
}

// The dialog's client size for content of cx × cy; the window around it.
void SizeDialog(CODDialog* pDlg, int cx, int cy, CWnd* pParent) {
  const CODBorder& b = pDlg->GetBorder();
  // The caption takes the place of the top border rather than adding to it.
  const int nTop = pDlg->HasCaption() ? pDlg->GetCaptionHeight() : b.m_nWidth[CODBorder::kTop];
  const int w = cx + b.m_nWidth[CODBorder::kLeft] + b.m_nWidth[CODBorder::kRight];
  const int h = cy + nTop + b.m_nWidth[CODBorder::kBottom];
  // The dialog is centred over the parent window, or on the primary screen when there is none. The
  // position is then kept from going negative, which would put the caption out of reach for a
  // parent near the top left.
  RECT over = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (pParent && pParent->GetSafeHwnd()) ::GetWindowRect(pParent->GetSafeHwnd(), &over);
  const int x = over.left + (over.right - over.left - w) / 2;
  const int y = over.top + (over.bottom - over.top - h) / 2;
  pDlg->SetWindowPos(nullptr, std::max(0, x), std::max(0, y), w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Attaches to the control if the dialog already has one with this id, as with a theme template,
// else runs make. An attached control keeps the template's text, so callers set the text again
// afterwards.
template <class T, class MakeFn>
void TakeOrCreate(T& wnd, CWnd* pParent, UINT nId, MakeFn make) {
  if (::GetDlgItem(pParent->GetSafeHwnd(), int(nId)))
    wnd.SubclassDlgItem(nId, pParent);
  else
    make();
}

}  // namespace

std::vector<ODMsgButton> ODMsgButtonsFor(UINT uType) {
  const UINT uStyle = uType & MB_TYPEMASK;
  const StyleButtons* pStyle = &Styles().front();
  for (const StyleButtons& s : Styles())
    if (s.uStyle == uStyle) pStyle = &s;
  // Works on a copy, so theme texts do not alter the shared table.
  std::vector<ODMsgButton> buttons = pStyle->buttons;
  char szField[4][OD_SPEC_TEXT_SIZE] = {};
  char* const fields[4] = {szField[0], szField[1], szField[2], szField[3]};
  const char* pszTexts = g_odMsgDlg.szButtonsText[pStyle->nTheme];
  if (*pszTexts) {
    const int n = ODSplitString(',', pszTexts, 4, fields, OD_SPEC_TEXT_SIZE);
    // A button whose field is empty, or which has no field at all, keeps its built-in word.
    for (size_t i = 0; i < buttons.size() && int(i) < n; ++i)
      if (szField[i][0]) buttons[i].strText = szField[i];
  }
  return buttons;
}

// ---- the message dialog -----------------------------------------------------------------

CODMsgDlg::CODMsgDlg(const char* pszText, const char* pszCaption, UINT uType, int nCountdown,
                     CWnd* pParentWnd)
    : m_strText(pszText ? pszText : ""),
      m_strCaption(pszCaption ? pszCaption : ""),
      m_uType(uType),
      m_nRemaining(std::max(0, nCountdown)) {
  m_pParentWnd = pParentWnd;
}

void CODMsgDlg::LoadThemeSettings() { ODMsgDlgSettings::LoadThemeSettings(); }

INT_PTR CODMsgDlg::DoModal() {
  // Must be settled before the dialog runs: OnInitDialog creates one button window per entry.
  m_buttons = ODMsgButtonsFor(m_uType);
  if (ThemeTemplateExists(g_odMsgDlg.nDialogID)) {
    m_lpszTemplateName = MAKEINTRESOURCEA(g_odMsgDlg.nDialogID);
  } else {
    // Held in a member because the dialog is created from this memory later, inside the base's
    // DoModal.
    m_template = std::make_unique<CMemDialogTemplate>(WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 160,
                                                      60, m_strCaption.c_str());
    InitModalIndirect(m_template->Get(), m_pParentWnd);
  }
  return CODDialog::DoModal();
}

// Ids come from the theme by position and not from the button's result; OnCommand does the
// translation back. Outside the row, or past the four ids, the answer is 0.
UINT CODMsgDlg::GetButtonId(int i) const {
  if (i < 0 || i >= int(m_buttons.size()) || i >= 4) return 0;
  return UINT(g_odMsgDlg.nBtnID[i]);
}

// Null for an index outside the row, and for any index until OnInitDialog has made the buttons.
CODButton* CODMsgDlg::GetButton(int i) {
  return i >= 0 && i < int(m_buttonWnds.size()) ? m_buttonWnds[size_t(i)].get() : nullptr;
}

BOOL CODMsgDlg::OnInitDialog() {
  SetWindowText(m_strCaption.c_str());
  CODDialog::OnInitDialog();
  const UINT nTextId = g_odMsgDlg.nTextID ? UINT(g_odMsgDlg.nTextID) : kDefaultTextId;
  TakeOrCreate(m_text, this, nTextId, [&] {
    m_text.Create(m_strText.c_str(), RECT{0, 0, 10, 10}, this, nTextId);
  });
  m_text.SetWindowText(m_strText.c_str());
  m_buttonWnds.clear();
  for (size_t i = 0; i < m_buttons.size() && i < 4; ++i) {
    auto pButton = std::make_unique<CODButton>();
    const UINT nId = GetButtonId(int(i));
    TakeOrCreate(*pButton, this, nId, [&] {
      pButton->Create(m_buttons[i].strText.c_str(), ODButtonKind::kPush, RECT{0, 0, 10, 10}, this,
                      nId);
    });
    pButton->SetWindowText(m_buttons[i].strText.c_str());
    m_buttonWnds.push_back(std::move(pButton));
  }
  // Needs the complete list, since the row's width is computed from the number of button windows.
  Arrange();
  if (!m_buttonWnds.empty()) {
    SetDefID(GetButtonId(0));
    GotoDlgCtrl(m_buttonWnds.front().get());
  }
  // Tick rebuilds the caption from this copy, so countdown numbers do not pile up in front of it.
  m_strSavedTitle = m_strCaption;
  if (m_nRemaining > 0) SetTimer(kTimerCountdown, kCountdownPeriod, nullptr);
  return FALSE;  // the focus is on the first button
}

void CODMsgDlg::ApplyTheme() {
  CODDialog::ApplyTheme();
  // The owner window is set before the image is loaded. Arrange reserves room by the icon's cell
  // size, so an icon loaded after it would get none.
  m_icon.SetOwner(m_hWnd, 0);
  m_icon.LoadSpec(IconSpecFor(m_uType), OD_DRAW_CELL);
}

void CODMsgDlg::Arrange() {
  const SIZE icon = m_icon.IsEmpty() ? SIZE{0, 0} : m_icon.GetCellSize();
  const SIZE text = TextSize(m_strText);
  const int nButtons = int(m_buttonWnds.size());
  // Two buttons take 2 * 72 + 10 = 154 pixels; the max keeps an empty row at 0.
  const int nButtonsWidth = nButtons * kButtonWidth + std::max(0, nButtons - 1) * kGap;
  // The text moves right for an icon: one 32 wide puts it at 12 + 32 + 10 = 54, without an icon it
  // starts at the margin.
  const int nTextLeft = kMargin + (icon.cx ? icon.cx + kGap : 0);
  // The widest of three needs wins. For two buttons and a short text that is the minimum of 220,
  // since the row with its margins needs just 178.
  const int cx = std::max(
      {kMinClientWidth, nTextLeft + int(text.cx) + kMargin + 4, nButtonsWidth + 2 * kMargin});
  const int nContent = std::max<int>(icon.cy, text.cy + 4);
  // Icon and text share one band as high as the taller of them. A 32 pixel icon beside a single
  // short line gives 12 + 32 + 10 + 24 + 12 = 90.
  const int cy = kMargin + nContent + kGap + kButtonHeight + kMargin;
  SizeDialog(this, cx, cy, m_pParentWnd);
  m_rcIcon = {kMargin, kMargin, kMargin + icon.cx, kMargin + icon.cy};
  m_text.SetWindowPos(nullptr, nTextLeft, kMargin, cx - nTextLeft - kMargin, nContent,
                      SWP_NOZORDER | SWP_NOACTIVATE);
  // The row is centred: 154 pixels in a width of 220 start at 33, and the second button follows at
  // 115.
  int x = (cx - nButtonsWidth) / 2;
  for (auto& pButton : m_buttonWnds) {
    pButton->SetWindowPos(nullptr, x, cy - kMargin - kButtonHeight, kButtonWidth, kButtonHeight,
                          SWP_NOZORDER | SWP_NOACTIVATE);
    x += kButtonWidth + kGap;
  }
}

void CODMsgDlg::OnDrawClient(HDC hDC) {
  if (!m_icon.IsEmpty()) ODDrawSkinImage(hDC, m_icon, m_rcIcon, 0);
}

// A cancel button gives IDCANCEL and a lone button its own result. Otherwise, as with Yes/No or
// Abort/Retry/Ignore, 0 says that the user has to pick a button.
int CODMsgDlg::ResultForCancel() const {
  for (const ODMsgButton& b : m_buttons)
    if (b.nResult == IDCANCEL) return IDCANCEL;
  return m_buttons.size() == 1 ? m_buttons.front().nResult : 0;
}

BOOL CODMsgDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT nId = LOWORD(wParam);
  const HWND hFrom = reinterpret_cast<HWND>(lParam);
  for (int i = 0; i < int(m_buttonWnds.size()); ++i) {
    if (GetButtonId(i) != nId) continue;
    // With a sender handle both id and window must match, so another control with the same id does
    // not end the dialog. Without a handle the id alone decides.
    if (hFrom && hFrom != m_buttonWnds[size_t(i)]->GetSafeHwnd()) continue;
    EndDialog(m_buttons[size_t(i)].nResult);
    return TRUE;
  }
  // No button window took this id, so the cancel rule applies. Returning TRUE keeps the base from
  // handling it and closing a box that must be answered.
  if (nId == IDCANCEL) {
    Cancel();
    return TRUE;
  }
  return CODDialog::OnCommand(wParam, lParam);
}

void CODMsgDlg::Cancel() {
  // A result of 0 leaves the dialog open.
  if (const int nResult = ResultForCancel()) EndDialog(nResult);
}

// The key is caught before dialog key handling can turn it into an IDCANCEL command, which
// OnCommand would match against the button ids first.
BOOL CODMsgDlg::PreTranslateMessage(MSG* pMsg) {
  // Escape cancels by the style's rule, whichever button holds the id IDCANCEL.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE &&
      (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd))) {
    Cancel();
    return TRUE;
  }
  return CODDialog::PreTranslateMessage(pMsg);
}

LRESULT CODMsgDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    Cancel();
    return 0;
  }
  return CODDialog::WindowProc(message, wParam, lParam);
}

void CODMsgDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerCountdown) Tick();
  CODDialog::OnTimer(nIDEvent);
}

void CODMsgDlg::Tick() {
  // A countdown of 3 shows 2 and 1 in the caption and ends the dialog on the third tick. EndDialog
  // only marks the modal loop to finish, so the window is still there for the title update below.
  if (--m_nRemaining <= 0) {
    KillTimer(kTimerCountdown);
    EndDialog(-1);
  }
  CODTextLayout& title = GetCaption().GetTitle();
  ODTextCell cell;
  // The cell is read first so that everything but its text is kept.
  title.GetCell(0, 0, cell);
  char szCount[16];
  std::snprintf(szCount, sizeof szCount, "%d ", m_nRemaining);
  cell.strText = szCount + m_strSavedTitle;
  title.SetCell(0, 0, cell);
  RedrawFrame();
}

// ---- the wait dialog ------------------------------------------------------------------------

CODWaitDlg::CODWaitDlg(const char* pszText, BOOL bButton)
    : m_strText(pszText ? pszText : ""), m_bButton(bButton) {}

void CODWaitDlg::LoadThemeSettings() { ODWaitDlgSettings::LoadThemeSettings(); }

BOOL CODWaitDlg::Create(CWnd* pParentWnd) {
  // Set before the window is created, because OnInitDialog runs during creation and centres the
  // dialog over it.
  m_pParentWnd = pParentWnd;
  if (ThemeTemplateExists(g_odWaitDlg.nDialogID))
    return CDialog::Create(MAKEINTRESOURCEA(g_odWaitDlg.nDialogID), pParentWnd);
  m_template =
      std::make_unique<CMemDialogTemplate>(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 160, 50, "");
  return CreateIndirect(m_template->Get(), pParentWnd, AfxGetInstanceHandle());
}

void CODWaitDlg::Close() {
  // Does nothing without a window, so calling it twice, or before Create, has no effect.
  if (!m_hWnd) return;
  KillTimer(kTimerStep);
  DestroyWindow();
}

BOOL CODWaitDlg::OnInitDialog() {
  CODDialog::OnInitDialog();
  const UINT nTextId = g_odWaitDlg.nTextID ? UINT(g_odWaitDlg.nTextID) : kDefaultTextId;
  TakeOrCreate(m_text, this, nTextId, [&] {
    m_text.Create(m_strText.c_str(), RECT{0, 0, 10, 10}, this, nTextId);
  });
  m_text.SetWindowText(m_strText.c_str());
  const UINT nBarId = g_odWaitDlg.nProgressID ? UINT(g_odWaitDlg.nProgressID) : kDefaultProgressId;
  TakeOrCreate(m_progress, this, nBarId, [&] {
    m_progress.Create(WS_VISIBLE, RECT{0, 0, 10, 10}, this, nBarId);
  });
  const UINT nButtonId = UINT(g_odWaitDlg.nBtnID);
  if (m_bButton)
    TakeOrCreate(m_button, this, nButtonId, [&] {
      m_button.Create(kWordCancel, ODButtonKind::kPush, RECT{0, 0, 10, 10}, this, nButtonId);
    });
  m_progress.SetRange(0, kWaitRangeUpper);
  // The backward mode starts full and steps down; the other modes start empty and step up.
  m_progress.SetPos(m_nMode == OD_WAIT_BACKWARD ? kWaitRangeUpper : 0);
  m_progress.SetStep(m_nMode == OD_WAIT_BACKWARD ? -1 : 1);

  const SIZE image = m_image.IsEmpty() ? SIZE{0, 0} : m_image.GetCellSize();
  const SIZE text = TextSize(m_strText);
  const int nTextLeft = kMargin + (image.cx ? image.cx + kGap : 0);
  const int cx = std::max(kWaitWidth, nTextLeft + int(text.cx) + kMargin + 4);
  const int nContent = std::max<int>(image.cy, text.cy + 4);
  // From here y runs down the dialog as the top of the next row.
  int y = kMargin + nContent + kGap;
  m_rcImage = {kMargin, kMargin, kMargin + image.cx, kMargin + image.cy};
  m_text.SetWindowPos(nullptr, nTextLeft, kMargin, cx - nTextLeft - kMargin, nContent,
                      SWP_NOZORDER | SWP_NOACTIVATE);
  m_progress.SetWindowPos(nullptr, kMargin, y, cx - 2 * kMargin, kProgressHeight,
                          SWP_NOZORDER | SWP_NOACTIVATE);
  y += kProgressHeight + kGap;
  if (m_bButton) {
    m_button.SetWindowPos(nullptr, (cx - kButtonWidth) / 2, y, kButtonWidth, kButtonHeight,
                          SWP_NOZORDER | SWP_NOACTIVATE);
    y += kButtonHeight + kGap;
  }
  // The last row left a gap below it, which is swapped for the margin. With 20 pixels of content
  // and no button the height is 68 + 12 - 10 = 70; the button row adds 34.
  SizeDialog(this, cx, y + kMargin - kGap, m_pParentWnd);
  SetTimer(kTimerStep, kStepPeriod, nullptr);
  return TRUE;
}

void CODWaitDlg::ApplyTheme() {
  CODDialog::ApplyTheme();
  // OnInitDialog takes the bar's start and direction from this mode, and Step reads it on each
  // tick.
  m_nMode = g_odWaitDlg.nMode;
  m_image.SetOwner(m_hWnd, 0);
  m_image.LoadSpec(g_odWaitDlg.szImage, OD_DRAW_CELL);
}

// The end of the range is handled before the step is taken. Forward jumps from the upper end to
// the lower, backward the other way round, and any other mode turns the step's sign at either end,
// so the bar swings to and fro.
void CODWaitDlg::Step() {
  if (!m_progress.GetSafeHwnd()) return;
  int nLower = 0, nUpper = 0;
  m_progress.GetRange(nLower, nUpper);
  const int nPos = m_progress.GetPos();
  if (m_nMode == OD_WAIT_FORWARD) {
    if (nPos >= nUpper) m_progress.SetPos(nLower);
  } else if (m_nMode == OD_WAIT_BACKWARD) {
    if (nPos <= nLower) m_progress.SetPos(nUpper);
  } else if (nPos >= nUpper) {
    m_progress.SetStep(-1);
  } else if (nPos <= nLower) {
    m_progress.SetStep(1);
  }
  m_progress.StepIt();
}

void CODWaitDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == kTimerStep) Step();
  CODDialog::OnTimer(nIDEvent);
}

void CODWaitDlg::OnCancel() {
  // Recorded before the base acts, so IsCancelled already answers TRUE while the dialog is being
  // taken down.
  m_bCancelled = TRUE;
  CODDialog::OnCancel();
}

void CODWaitDlg::OnDrawClient(HDC hDC) {
  if (!m_image.IsEmpty()) ODDrawSkinImage(hDC, m_image, m_rcImage, 0);
}
