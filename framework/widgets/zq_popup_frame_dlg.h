// CZQPopupFrameDlg: a dialog that paints its own frame (corners, edges, client
// background and close box) from ten bitmaps of the resource library, shapes
// its window from the corners and moves by its caption.
// CZQWebNoticeDlg: the popup of a page the server pushes (message 585): the
// title "温馨提示 - " + the server's title over an embedded browser.
#pragma once

#include "afx/cstring.h"
#include "afx/dialog.h"
#include "afx/gdi.h"
#include "framework/net/zq_net_windows.h"
#include "framework/widgets/zq_web_browser.h"

#include <windows.h>

#include <memory>

constexpr UINT IDD_ZQ_WEB_NOTICE = 29663;
constexpr UINT IDB_ZQ_POPUP_FIRST = 29664;  // 29664..29673, in the order of ZQPopupPiece
constexpr UINT ID_ZQ_WEB_NOTICE_BROWSER = 101;
constexpr DISPID DISPID_ZQ_WINDOWCLOSING = 263;

enum ZQPopupPiece : int {
  ZQPP_TOPLEFT,
  ZQPP_TOP,
  ZQPP_TOPRIGHT,
  ZQPP_LEFT,
  ZQPP_RIGHT,
  ZQPP_BOTTOMLEFT,
  ZQPP_BOTTOM,
  ZQPP_BOTTOMRIGHT,
  ZQPP_BACKGROUND,
  ZQPP_CLOSEBOX,  // four frames: normal, hover, pressed, unused
  ZQPP_COUNT
};

class CZQPopupFrameDlg : public CDialog {
 public:
  explicit CZQPopupFrameDlg(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CZQPopupFrameDlg() override;

  // operations
  // Releases any frame bitmaps and loads all ten; FALSE at the first missing one.
  BOOL LoadFrameBitmaps();
  // The shape cut from the four corners; nothing without them.
  void ApplyWindowRegion();
  void RedrawFrame();

  // attributes
  SIZE GetPieceSize(ZQPopupPiece n) const { return m_size[n]; }
  BOOL IsCloseHovered() const { return m_bCloseHover; }
  BOOL IsClosePressed() const { return m_bClosePressed; }
  // In window coordinates.
  CRect GetCloseBoxRect() const;
  CRect GetClientAreaRect() const;

  // overridables
  virtual void DrawCaption(CDCHandle dc);

 protected:
  void DoDataExchange(CDataExchange*) override {}
  BOOL OnInitDialog() override;
  void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) override;
  void OnNcPaint() override;
  LRESULT OnNcHitTest(CPoint point) override;
  void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
  void OnNcLButtonUp(UINT nHitTest, CPoint point) override;
  void OnNcRButtonUp(UINT nHitTest, CPoint point) override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  void OnPaint() override;
  void OnDestroy() override;
  BOOL OnNcActivate(BOOL bActive) override;
  DECLARE_MESSAGE_MAP()

  // implementation
 private:
  void ReleaseFrameBitmaps();
  void SetHover(BOOL bHover);
  void SetPressed(BOOL bPressed);
  CPoint ToWindow(CPoint ptScreen) const;

  HBITMAP m_hBitmap[ZQPP_COUNT] = {};
  SIZE m_size[ZQPP_COUNT] = {};
  BOOL m_bCloseHover = FALSE;
  BOOL m_bClosePressed = FALSE;
};

class CZQWebNoticeDlg : public CZQPopupFrameDlg, public IZQWebNotice {
 public:
  explicit CZQWebNoticeDlg(CWnd* pParentWnd);
  ~CZQWebNoticeDlg() override;

  // IZQWebNotice
  // A fresh window of the size (held within the screen); FALSE when any part failed.
  BOOL CreatePopup(int nWidth, int nHeight) override;
  void SetTitle(const char* pszTitle) override;
  // Only http and https addresses are shown; FALSE for any other, or without windows.
  BOOL Navigate(const char* pszUrl) override;

  // The page closed itself: the browser's WindowClosing (its two arguments,
  // the child-window flag and the cancel flag, stay as the browser gave them).
  void OnWindowClosing();

  // attributes
  const CString& GetUrl() const { return m_strUrl; }
  const CString& GetTitle() const { return m_strTitle; }
  IZQWebBrowser* GetBrowser() const { return m_pBrowser.get(); }
  const CRect& GetInnerRect() const { return m_rcInner; }

  void DrawCaption(CDCHandle dc) override;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnSize(UINT nType, int cx, int cy) override;
  DECLARE_MESSAGE_MAP()

  // implementation
 private:
  void DestroyPopup();

  CString m_strUrl;
  std::unique_ptr<IZQWebBrowser> m_pBrowser;
  CString m_strTitle;
  CRect m_rcInner;
  int m_nWidth = 0;
  int m_nHeight = 0;
  CFont m_fontTitle;
};
