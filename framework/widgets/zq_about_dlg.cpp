/*
 * Shows version information in a skinned dialog. The constructor names the skin while no window
 * exists yet; OnInitDialog then loads the icon, sizes the window around border and caption, shifts
 * the controls inside and fills the two texts, which UpdateData sends through DoDataExchange.
 * DrawAfter paints the icon where the hidden icon control sits, and OnDestroy frees it.
 */
#include "framework/widgets/zq_about_dlg.h"

#include "afx/module.h"
#include "framework/services/zq_resource_lib.h"

#include <string>

namespace {

constexpr int kVersionTextMax = 59;
constexpr int kIconSize = 32;

// The control's screen rectangle is mapped to client coordinates because SetWindowPos places a
// child relative to its parent. The shift is relative, so a second call moves the control again.
void MoveBy(CWnd& dlg, UINT nId, int dx, int dy) {
  HWND h = ::GetDlgItem(dlg.m_hWnd, int(nId));
  if (!h) return;
  CRect rc;
  ::GetWindowRect(h, &rc);
  ::MapWindowPoints(nullptr, dlg.m_hWnd, reinterpret_cast<LPPOINT>(&rc), 2);
  ::SetWindowPos(h, nullptr, rc.left + dx, rc.top + dy, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// nMax counts bytes, and a double-byte character is kept whole or dropped: with 58 bytes taken and
// a limit of 59, a two-byte character ends the text at 58.
CString ZQCutVersionText(const char* pszText, int nMax) {
  const std::string s = pszText ? pszText : "";
  int n = 0;
  while (n < int(s.size())) {
    const unsigned char c = static_cast<unsigned char>(s[size_t(n)]);
    const int step = (c >= 0x81 && c <= 0xFE && n + 1 < int(s.size())) ? 2 : 1;
    if (n + step > nMax) break;
    n += step;
  }
  return CString(s.substr(0, size_t(n)).c_str());
}

CZQAboutDlg::CZQAboutDlg(UINT nIconId) : CZQSkinDialog(IDD_ZQ_ABOUT, nullptr), m_nIconId(nIconId) {
  SetSkinName("About");
}

CZQAboutDlg::~CZQAboutDlg() = default;

void CZQAboutDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, int(IDC_ZQ_ABOUT_PRODUCT), m_product);
  DDX_Control(pDX, int(IDC_ZQ_ABOUT_COMPANY), m_company);
  DDX_Text(pDX, int(IDC_ZQ_ABOUT_PRODUCT), m_strProduct);
  DDX_Text(pDX, int(IDC_ZQ_ABOUT_COMPANY), m_strCompany);
}

BOOL CZQAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_ok.SetSkin(this, IDOK, GetSkinSection(), "IDOK", 0, 0, TRUE);
  // Loaded without LR_SHARED, so the dialog owns the icon and OnDestroy has to destroy it.
  m_hIcon = HICON(::LoadImageA(AfxFindResourceHandle(MAKEINTRESOURCEA(m_nIconId), RT_GROUP_ICON),
                               MAKEINTRESOURCEA(m_nIconId), IMAGE_ICON, kIconSize, kIconSize, 0));
  if (m_hIcon)
    ::SendDlgItemMessageA(m_hWnd, int(IDC_ZQ_ABOUT_ICON), STM_SETICON, WPARAM(m_hIcon), 0);

  CRect rc;
  GetWindowRect(&rc);
  // The border counts twice across but once down, where the caption takes the place of the top
  // one: border 4 and caption 20 add 8 and 24 pixels.
  SetWindowPos(nullptr, 0, 0, ZQ_ABOUT_INNER_WIDTH + 2 * GetBorderWidth(),
               ZQ_ABOUT_INNER_HEIGHT + GetCaptionHeight() + GetBorderWidth(),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The template lays the items out inside the border and below the caption.
  CRect inner;
  GetInnerRect(&inner);
  for (UINT id : {IDC_ZQ_ABOUT_ICON, IDC_ZQ_ABOUT_PRODUCT, IDC_ZQ_ABOUT_COMPANY, UINT(IDOK)})
    MoveBy(*this, id, inner.left, inner.top);

  m_product.m_crText = GetCtrlTextColor();
  m_company.m_crText = GetCtrlTextColor();
  const ZQVersionInfo& v = ZQGetVersionInfo();
  // The casts are needed because a variadic call does not convert a CString to a pointer; the
  // temporaries live until the statement ends.
  m_strProduct.Format(
      "%s\n%s %s Build%s",
      static_cast<const char*>(ZQCutVersionText(v.strFileDescription.c_str(), kVersionTextMax)),
      static_cast<const char*>(ZQCutVersionText(v.strProductName.c_str(), kVersionTextMax)),
      static_cast<const char*>(ZQCutVersionText(v.strShortVersion.c_str(), kVersionTextMax)),
      static_cast<const char*>(ZQCutVersionText(v.strSpecialBuild.c_str(), kVersionTextMax)));
  m_strCompany.Format(
      "%s\n%s",
      static_cast<const char*>(ZQCutVersionText(v.strCompanyName.c_str(), kVersionTextMax)),
      static_cast<const char*>(ZQCutVersionText(v.strLegalCopyright.c_str(), kVersionTextMax)));
  // A hidden control keeps its rectangle, from which DrawAfter places the icon.
  if (m_hIcon) ::ShowWindow(::GetDlgItem(m_hWnd, int(IDC_ZQ_ABOUT_ICON)), SW_HIDE);
  if (CWnd* pParent = GetParent()) CenterWindow(pParent);
  UpdateData(FALSE);
  CString caption;
  caption.LoadString(IDS_ZQ_ABOUT_CAPTION);
  CString title;
  title.Format(caption, static_cast<const char*>(
                            ZQCutVersionText(v.strProductName.c_str(), kVersionTextMax)));
  SetWindowText(title);
  return TRUE;
}

void CZQAboutDlg::DrawAfter(CDCHandle* pDC) {
  if (!m_hIcon) return;
  HWND h = ::GetDlgItem(m_hWnd, int(IDC_ZQ_ABOUT_ICON));
  if (!h) return;
  CRect rc;
  ::GetWindowRect(h, &rc);
  ScreenToClient(&rc);
  ::DrawIconEx(*pDC, rc.left, rc.top, m_hIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
}

void CZQAboutDlg::OnDestroy() {
  if (m_hIcon) {
    ::DestroyIcon(m_hIcon);
    // With the handle cleared, a later DrawAfter returns before touching the destroyed icon.
    m_hIcon = nullptr;
  }
  CZQSkinDialog::OnDestroy();
}
