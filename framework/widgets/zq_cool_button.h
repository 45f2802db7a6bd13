// CCoolButton: the push button of every skinned window, drawn from one image
// strip of equal frames (normal, hover, pressed, disabled; a fifth frame, when
// there is one, is the mask and the window's shape). It follows the mouse
// itself, plays its hover and press sounds, and reports a click by posting
// WM_COMMAND with its id to its owner.
#pragma once

#include "framework/paint/zq_bitmap.h"

#include "afx/controls.h"

#include <windows.h>

class CCoolButton : public CButton {
  DECLARE_DYNAMIC(CCoolButton)

 public:
  // The frames of the strip, and the drawn state (none before the first paint).
  enum State : int {
    STATE_NONE = -1,
    STATE_NORMAL = 0,
    STATE_HOVER = 1,
    STATE_PRESSED = 2,
    STATE_DISABLED = 3,
  };
  enum : int { kFrames = 4, kFramesWithMask = 5 };
  static constexpr const char* kDefaultStrip = "dlgbutton.bmp";
  static constexpr const char* kCommonSection = "ZQDLG";

  CCoolButton() = default;
  ~CCoolButton() override = default;

  // attributes
  State GetLastState() const { return m_nLastState; }
  BOOL IsFiveFrame() const { return m_bFiveFrame; }
  BOOL IsTransparent() const { return m_bTransparent; }
  UINT GetCommandId() const { return m_nCommandId; }
  int GetFrameWidth() const;
  int GetFrameHeight() const;
  // The pointer is over the visible button and no sibling covers it there.
  BOOL IsPointerOver() const;

  // operations
  // The strip named by lpszKey in lpszSection of the theme file, else in
  // "ZQDLG", else "dlgbutton.bmp", from the theme folder. A value "n, file"
  // names a five-frame strip. With bSubclass the parent's item nID is taken over
  // first. Sizes the button to one frame. FALSE (nothing loaded) on failure.
  BOOL SetSkin(CWnd* pParent, UINT nID, LPCSTR lpszSection, LPCSTR lpszKey, UINT nHoverSound,
               UINT nPressSound, BOOL bSubclass);
  // A four-frame strip from a path, without sounds.
  BOOL SetBitmapFile(CWnd* pParent, UINT nID, LPCSTR lpszPath, BOOL bSubclass);
  // A four-frame strip from a path, no subclassing, no sounds; with bTransparent
  // the strip's pixel (0, 0) is the key colour over the parent's picture.
  BOOL SetBitmapFileTransparent(CWnd* pParent, UINT nID, LPCSTR lpszPath, BOOL bTransparent);

  // overridables
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  void OnCaptureChanged(CWnd* pWnd) override;
  BOOL OnEraseBkgnd(CDCHandle* pDC) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  LRESULT OnClick(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // implementation
 private:
  // Loads the strip and sizes the button; the ids and sounds are stored.
  BOOL ApplyStrip(CWnd* pParent, UINT nID, LPCSTR lpszPath, BOOL bFiveFrame, UINT nHoverSound,
                  UINT nPressSound);
  void ApplyFiveFrameRegion();
  void UpdateHover();
  void Repaint();
  State CurrentState() const;
  // Frame nFrame at (x, y) of hDC in the button's look (key, mask or copy).
  void DrawFrame(HDC hDC, int nFrame, int x, int y, int cx, int cy);
  void DrawKeyedFrame(HDC hDC, int nFrame, int x, int y, int cx, int cy);
  void CopyParentPicture(HDC hDC, int cx, int cy);
  void PostClick();

  UINT m_nCommandId = 0;
  CZQBitmap m_bitmap;
  State m_nLastState = STATE_NONE;
  UINT m_nHoverSound = 0;
  UINT m_nPressSound = 0;
  BOOL m_bClicking = FALSE;
  BOOL m_bTransparent = FALSE;
  COLORREF m_crKey = 0;
  BOOL m_bFiveFrame = FALSE;
  int m_nBlinkFrame = STATE_HOVER;
};

// The name of a button strip from its theme value: a value with a comma names
// the file after the first comma (leading blanks removed) and a five-frame
// strip. Exposed for the tests.
struct ZQCoolStripName {
  char szFile[MAX_PATH];
  BOOL bFiveFrame;
};
ZQCoolStripName ZQParseCoolStripValue(const char* pszValue);
