// CZQAboutDlg: the framework's About box (skin "About"): the program's icon,
// two lines from the version information the resource-library check kept, an
// OK button and the caption "关于" + the product name.
#pragma once

#include "afx/controls.h"
#include "afx/cstring.h"
#include "framework/skin/zq_skin_dialog.h"
#include "framework/widgets/zq_cool_button.h"
#include "framework/widgets/zq_link_static.h"

#include <windows.h>

constexpr UINT IDD_ZQ_ABOUT = 29891;
constexpr UINT IDC_ZQ_ABOUT_PRODUCT = 29891;
constexpr UINT IDC_ZQ_ABOUT_COMPANY = 29892;
constexpr UINT IDC_ZQ_ABOUT_ICON = 29893;
constexpr UINT IDS_ZQ_ABOUT_CAPTION = 29933;  // "关于%s"
// The box's size inside its borders and below its caption.
constexpr int ZQ_ABOUT_INNER_WIDTH = 332;
constexpr int ZQ_ABOUT_INNER_HEIGHT = 85;

class CZQAboutDlg : public CZQSkinDialog {
 public:
  explicit CZQAboutDlg(UINT nIconId);
  ~CZQAboutDlg() override;

  // attributes
  CString m_strProduct;
  CString m_strCompany;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void DrawAfter(CDCHandle* pDC) override;
  void OnDestroy() override;

 private:
  CCoolButton m_ok;
  CZQLinkStatic m_product;
  CZQLinkStatic m_company;
  UINT m_nIconId;
  HICON m_hIcon = nullptr;
};

// A version text cut to at most nMax bytes without splitting a double-byte character.
CString ZQCutVersionText(const char* pszText, int nMax);
