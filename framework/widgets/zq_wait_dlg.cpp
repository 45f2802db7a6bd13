/*
 * Shows a modeless wait window that is built once and then laid out anew for each text. ShowText
 * drives it: it resets the cancel state, creates the window if there is none, fills the controls
 * through UpdateData, and lets LayOut size everything before the window reappears. Commands that
 * mean cancel end in OnCancel, which only sets a flag. The m_bCreated flag, cleared in OnDestroy,
 * decides whether the next text needs a new window.
 */
#include "framework/widgets/zq_wait_dlg.h"

#include "framework/skin/zq_skin_theme.h"

namespace {

constexpr int kIconSize = 64;   // the theme icon is read at this size
constexpr int kDrawnIcon = 32;  // and drawn at this one
constexpr int kNarrowText = 144;
constexpr int kNarrowInnerWidth = 200;
constexpr int kTextSpare = 56;
constexpr int kInnerHeight = 48;
constexpr int kMargin = 8;
constexpr int kTextLeft = 48;
constexpr int kButtonTop = 48;

}  // namespace

CZQWaitDlg::CZQWaitDlg(const char* pszText, BOOL bWithCancel, CWnd* pOwner, const char* pszSkinName)
    : CZQWaitDlg(ZQ_FRAMEWORK_WAIT_LAYOUT, bWithCancel, pOwner, pszSkinName) {
  if (pszText) ShowText(pszText, FALSE);
}

CZQWaitDlg::CZQWaitDlg(const ZQWaitLayout& layout, BOOL bWithCancel, CWnd* pOwner,
                       const char* pszSkinName)
    : CZQSkinDialog(layout.nDialog, pOwner),
      m_bWithCancel(bWithCancel),
      m_pOwner(pOwner),
      m_layout(layout) {
  // Without a name of its own the dialog reads its settings from the "Wait" skin.
  SetSkinName(pszSkinName ? pszSkinName : "Wait");
}

// The window goes first because DrawAfter still uses the icon. An icon loaded from a file belongs
// to the dialog and must be destroyed by it.
CZQWaitDlg::~CZQWaitDlg() {
  if (m_bCreated && m_hWnd) DestroyWindow();
  if (m_hIcon) ::DestroyIcon(m_hIcon);
}

void CZQWaitDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, int(m_layout.nIcon), m_icon);
  DDX_Control(pDX, int(m_layout.nText), m_text);
  DDX_Text(pDX, int(m_layout.nText), m_strText);
}

BOOL CZQWaitDlg::OnInitDialog() {
  CZQSkinDialog::OnInitDialog();
  m_text.m_crText = GetCtrlTextColor();
  m_cancel.SetSkin(this, m_layout.nButton, GetSkinSection(), "IDCANCEL", 0, 0, TRUE);
  CRect rcIcon;
  m_icon.GetWindowRect(&rcIcon);
  // Measured before LayOut first resizes the control. An inset of 2 turns a 36-pixel control into
  // 32.
  m_sizeIcon = {rcIcon.Width() - 2 * m_layout.nIconInset,
                rcIcon.Height() - 2 * m_layout.nIconInset};
  const CString file = ZQSkinString(GetSkinSection(), "Icon", FALSE);
  // The icon outlives the window, so a window created again reuses it instead of loading another.
  if (!file.IsEmpty() && !m_hIcon)
    m_hIcon = HICON(::LoadImageA(nullptr, ZQThemePath(file), IMAGE_ICON, kIconSize, kIconSize,
                                 LR_LOADFROMFILE));
  return TRUE;
}

// The button has an id of its own rather than IDCANCEL, so it is routed to OnCancel here, as is
// the caption's close command when it comes from no control.
BOOL CZQWaitDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) == m_layout.nButton ||
      (lParam == 0 && LOWORD(wParam) == ID_ZQ_CAPTION_CLOSE)) {
    OnCancel();
    return TRUE;
  }
  return CZQSkinDialog::OnCommand(wParam, lParam);
}

void CZQWaitDlg::OnDestroy() {
  m_bCreated = FALSE;
  CZQSkinDialog::OnDestroy();
}

void CZQWaitDlg::ShowTextId(UINT nTextId, BOOL bWithCancel, BOOL bShowCaption) {
  CString text;
  text.LoadString(nTextId);
  ShowText(text, bWithCancel, bShowCaption);
}

// Each call clears m_bCancelled, so waiting code has to read a cancel request before it changes
// the text.
void CZQWaitDlg::ShowText(const char* pszText, BOOL bWithCancel, BOOL bShowCaption) {
  m_bWithCancel = bWithCancel;
  m_bCancelled = FALSE;
  // Must precede LayOut, which reads whether the caption is shown.
  ShowCaption(bWithCancel || bShowCaption);
  if (!m_bCreated) {
    if (!Create(m_layout.nDialog, nullptr)) return;  // a later call tries again
    m_bCreated = TRUE;
  }
  // Hidden while text, size and position change, so no half-arranged state is seen.
  ShowWindow(SW_HIDE);
  m_strText = pszText ? pszText : "";
  UpdateData(FALSE);
  LayOut();
  CenterWindow(m_pOwner);
  ShowWindow(SW_SHOW);
  // Paints now rather than when messages are next pumped, which a busy caller may not do for a
  // while.
  UpdateWindow();
}

void CZQWaitDlg::LayOut() {
  const int B = GetBorderWidth(), C = GetCaptionHeight();
  // Only the part of the caption taller than the border counts as extra: a caption of 24 and a
  // border of 4 give 20, and a lower caption gives 0.
  const int E = IsCaptionShown() ? (C - B > 0 ? C - B : 0) : 0;
  const int nTop = m_layout.nContentTop;
  SIZE text{};
  {
    CClientDC dc(this);
    // The dialog's font has to be selected, or the text would be measured in the DC's default
    // font.
    HGDIOBJ hOld = ::SelectObject(dc, GetFont());
    ::GetTextExtentPoint32A(dc, m_strText, m_strText.GetLength(), &text);
    ::SelectObject(dc, hOld);
  }
  CRect rcButton;
  m_cancel.GetWindowRect(&rcButton);
  // The two cases meet without a jump: a text of 143 gets 200, and one of 144 gets 144 + 56 = 200.
  const int innerW = text.cx < kNarrowText ? kNarrowInnerWidth : text.cx + kTextSpare;
  // The caption's extra height is kept also without the button, so the icon
  // stays inside the inner area when the caption is shown.
  const int innerH = m_bWithCancel                 ? E + rcButton.Height() + kTextSpare
                     : m_layout.bCaptionExtraAlone ? kInnerHeight + E
                                                   : kInnerHeight;
  GetCaptionButtons().ShowButton(SW_HIDE, 0);
  SetWindowPos(nullptr, 0, 0, innerW + 2 * B, innerH + 2 * B,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

  // Read after the resize, since all controls are placed relative to the new inner area.
  CRect R;
  GetInnerRect(&R);
  m_icon.SetWindowPos(nullptr, R.left + kMargin, R.top + nTop, m_sizeIcon.cx, m_sizeIcon.cy,
                      SWP_NOZORDER | SWP_NOACTIVATE);
  // With a theme icon the control is hidden and serves only as the position where DrawAfter
  // paints.
  m_icon.ShowWindow(m_hIcon ? SW_HIDE : SW_SHOW);
  // Centres the text on the drawn icon: a text 12 high starts 10 pixels below the icon's top.
  m_text.SetWindowPos(nullptr, R.left + kTextLeft, R.top + nTop + (kDrawnIcon - text.cy) / 2,
                      text.cx, m_sizeIcon.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_bWithCancel) {
    m_cancel.SetWindowPos(nullptr, (R.Width() - rcButton.Width()) / 2, R.top + kButtonTop, 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_cancel.ShowWindow(SW_SHOW);
  } else {
    m_cancel.ShowWindow(SW_HIDE);
  }
  if (m_layout.nRegionCorner > 0) {
    CRect rcWnd;
    GetWindowRect(&rcWnd);
    // The window owns the region from here on.
    SetWindowRgn(::CreateRoundRectRgn(1, 1, rcWnd.Width(), rcWnd.Height(), m_layout.nRegionCorner,
                                      m_layout.nRegionCorner),
                 TRUE);
  }
}

// A hidden control still has a window rectangle, which is converted here to the client coordinates
// of the DC.
void CZQWaitDlg::DrawAfter(CDCHandle* pDC) {
  if (!m_icon.m_hWnd || !m_hIcon) return;
  CRect rc;
  m_icon.GetWindowRect(&rc);
  ScreenToClient(&rc);
  ::DrawIconEx(*pDC, rc.left, rc.top, m_hIcon, kDrawnIcon, kDrawnIcon, 0, nullptr, DI_NORMAL);
}
