// CZQHelpDlg: the framework's help window, a skinned dialog (skin "help") that
// shows a help picture with a skinned vertical scroll bar, the help web page,
// or a given page; under it a link to detailed help and a reminder check box.
// The scroll bar is the owner-draw library's, a folder above this one: the
// dialog reaches it through IZQHelpScrollBar, whose maker the program installs
// (without one the picture has no scroll bar and shows only its top part).
#pragma once

#include "afx/cstring.h"
#include "framework/paint/zq_bitmap.h"
#include "framework/skin/zq_skin_dialog.h"
#include "framework/widgets/zq_cool_button.h"
#include "framework/widgets/zq_link_static.h"
#include "framework/widgets/zq_web_browser.h"

#include <windows.h>

#include <memory>

constexpr UINT IDD_ZQ_HELP = 29735;
constexpr UINT IDC_ZQ_HELP_SCROLL = 29749;
constexpr UINT IDC_ZQ_HELP_DETAIL = 29750;
constexpr UINT IDC_ZQ_HELP_BROWSER = 29752;
constexpr UINT IDC_ZQ_HELP_REMIND = 29753;

enum class ZQHelpKind : int { Picture = 0, HelpPage = 1, GivenPage = 2 };

// The part of the owner-draw scroll bar the help dialog drives.
class IZQHelpScrollBar {
 public:
  virtual ~IZQHelpScrollBar() = default;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) = 0;
  virtual BOOL SetSkinBitmap(BOOL bDeleteAfter, HBITMAP hBitmap) = 0;
  virtual void BuildPartTable(int a, int b, int c, int d) = 0;
  virtual BOOL SetScrollInfo(const SCROLLINFO* pInfo, BOOL bRedraw) = 0;
  virtual void EnableScrollBar(BOOL bEnable) = 0;
  virtual int GetScrollPos() const = 0;
  virtual int SetScrollPos(int nPos, BOOL bRedraw) = 0;
  virtual void GetScrollRange(int* pnMin, int* pnMax) const = 0;
  virtual HWND GetHwnd() const = 0;
};
using ZQHelpScrollBarFactory = std::unique_ptr<IZQHelpScrollBar> (*)();
void ZQSetHelpScrollBarFactory(ZQHelpScrollBarFactory pfnFactory);

class CZQHelpDlg : public CZQSkinDialog {
 public:
  // The detail address (kinds 0 and 1) or the page to show (kind 2).
  CZQHelpDlg(CWnd* pParentWnd, const char* pszUrl);
  ~CZQHelpDlg() override;

  // attributes
  int m_nRemind = 1;           // the check box, taken on closing
  BOOL m_bShowRemind = FALSE;  // the owner shows the check box
  ZQHelpKind GetKind() const { return m_kind; }
  BOOL HasLink() const { return m_bLink; }
  const CString& GetLinkText() const { return m_strLink; }
  const CRect& GetPictureArea() const { return m_rcPicture; }
  SIZE GetPictureSize() const { return m_sizePicture; }
  IZQHelpScrollBar* GetScrollBar() const { return m_pScroll.get(); }
  IZQWebBrowser* GetBrowser() const { return m_pBrowser.get(); }
  int GetWebWidth() const { return m_nWebWidth; }
  int GetWebHeight() const { return m_nWebHeight; }

  void DrawBefore(CDCHandle* pDC) override;
  void DrawAfter(CDCHandle* pDC) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar) override;
  void OnDestroy() override;

  // implementation
 private:
  // Leaves the dialog as its template made it when the picture or the scroll
  // bar's skin cannot be loaded.
  void InitPicture();
  void InitPage();
  void FormatDetailLine();
  void PlaceCloseButton(const CRect& rcBelow);
  void FinishInit();
  int ContentBelow() const;  // the rows under the content: 35, or 70 with the link
  void ResizeClient(int cx, int cy);

  CZQLinkStatic m_detail;
  ZQHelpKind m_kind = ZQHelpKind::Picture;
  int m_nWebWidth = 780;
  int m_nWebHeight = 550;
  COLORREF m_crDetail = 0;
  BOOL m_bHasDetailColor = FALSE;
  std::unique_ptr<IZQWebBrowser> m_pBrowser;
  std::unique_ptr<IZQHelpScrollBar> m_pScroll;
  CZQBitmap m_bmpPicture;
  SIZE m_sizePicture{0, 0};
  CRect m_rcPicture;
  BOOL m_bLink = FALSE;
  CString m_strLink;  // the link's opening markup, or the page of kind 2
  CCoolButton m_btnClose;
  HRGN m_hClipRgn = nullptr;
  int m_nSavedDC = -1;
};
