// CSplitterEx: the main frame's client area, a static splitter of one row and
// two columns (the table view and the chat pane). In its skinned mode the bar
// is a theme image that cannot be dragged and carries an arrow button that
// hides or shows the right pane; the split follows the window width and the
// right pane's width. The plain mode (the construction default) is the
// standard splitter.
#pragma once

#include "afx/cstring.h"
#include "afx/splitter.h"
#include "framework/paint/zq_bitmap.h"

// Where the splitter looks up its pictures: "vorl.thm" of the skin folder (bar,
// left arrow) or of the program folder (right arrow), else the game's theme
// file; the picture under "theme" of the skin folder, else of the profile's.
struct ZQSplitterFolders {
  CString strSkinFolder;
  CString strProgramFolder;  // with its trailing backslash
  CString strProfileFolder;
  CString strThemeFile;
};

// Arrow button states; the strip's frame is state - 1.
enum class ZQArrowState : int { None = 0, Normal = 1, Hover = 2, Pressed = 3 };

class CSplitterEx : public CSplitterWnd {
  DECLARE_DYNCREATE(CSplitterEx)

 public:
  CSplitterEx();

  // attributes
  BOOL m_bPlainMode = TRUE;
  int m_nRightPaneWidth = 0;
  BOOL m_bRightPaneShown = TRUE;
  const CRect& GetArrowRect() const { return m_rcArrow; }
  ZQArrowState GetArrowState() const { return m_nArrowState; }
  int GetSplitterGap() const { return m_cxSplitterGap; }
  int GetSplitterWidth() const { return m_cxSplitter; }

  // operations
  void SetFolders(const ZQSplitterFolders& folders) { m_folders = folders; }
  BOOL LoadBarImage(const char* pszSection, const char* pszKey);
  BOOL LoadArrowImages(const char* pszSection, const char* pszKey, UINT nHoverSound,
                       UINT nPressSound);
  BOOL LoadArrowImages2(const char* pszSection, const char* pszKey, UINT nHoverSound,
                        UINT nPressSound);
  // Skinned mode: the left column gets the client width less the right pane.
  void RecalcPanes();
  // nMode 1: value is what is left beside the left column; else the width.
  void SetLeftWidth(int nMode, int nValue);
  void SetArrowState(ZQArrowState state);

  // overridables
  void OnDrawSplitter(CDCHandle* pDC, ESplitType nType, const CRect& rect) override;
  void OnInvertTracker(const CRect& rect) override;
  void SetSplitCursor(int ht) override;

 protected:
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;

 private:
  enum class ThemeFolder { Skin, Program };
  BOOL LoadThemeImage(ThemeFolder where, const char* pszSection, const char* pszKey, int nValueSize,
                      CZQBitmap* pImage);
  CString FindPicture(const CString& strName) const;
  void PlayArrowSound(ZQArrowState state) const;

  ZQSplitterFolders m_folders;
  CZQBitmap m_imgBar;
  CZQBitmap m_imgLeftArrow;
  CZQBitmap m_imgRightArrow;
  CZQBitmap* m_pCurArrow = nullptr;
  CRect m_rcArrow;
  BOOL m_bArrowPressed = FALSE;
  ZQArrowState m_nArrowState = ZQArrowState::None;
  BOOL m_bTrackLeave = TRUE;
  UINT m_nLeftHoverSound = 0, m_nLeftPressSound = 0;
  UINT m_nRightHoverSound = 0, m_nRightPressSound = 0;
};
