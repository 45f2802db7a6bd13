// CZQCaptionButtons: the strip of caption image buttons (maximise/restore,
// close) of the skinned dialogs and the skinned game frame. The buttons are
// painted inside the owner's client area, answer the owner's non-client hit
// test and turn a click into a WM_COMMAND posted to the owner.
#pragma once

#include "afx/object.h"
#include "afx/wnd.h"
#include "framework/paint/zq_bitmap.h"
#include "framework/skin/zq_skin_geometry.h"

#include <windows.h>

class CZQCaptionButtons : public CObject {
 public:
  static constexpr int kMaxButtons = 15;
  // Frames of a button strip, left to right.
  enum State : int { STATE_NORMAL = 0, STATE_HOVER = 1, STATE_PRESSED = 2, STATE_DISABLED = 3 };

  CZQCaptionButtons() = default;
  CZQCaptionButtons(const CZQCaptionButtons&) = delete;
  CZQCaptionButtons& operator=(const CZQCaptionButtons&) = delete;

  // operations
  void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
  // No buttons any more (their strips released): a window made again builds its strip anew.
  void RemoveAll();
  // The strip is the key's file in the section, else in "ZQDLG", under the
  // theme folder. FALSE when 15 buttons exist, no file is named or it fails to load.
  BOOL AddButton(UINT nCommand, const char* pszSection, const char* pszKey, int nHitCode);
  BOOL LoadAlternateBitmap(int nIndex, const char* pszPath);
  // FALSE when the index is beyond the count or the button has no alternate strip.
  BOOL SetAlternate(BOOL bAlternate, int nIndex);
  void ShowButton(int nShowCmd, int nIndex);
  // From the first button's top-left to the last one's bottom-right; empty without buttons.
  void GetStripRect(RECT* pRect) const;
  // Left to right from (x, y), one pixel apart.
  void Layout(int x, int y);
  // The hit code of the first visible button under the point (client
  // coordinates), else ZQHT_NONE.
  int HitTest(POINT pt) const;
  // TRUE when the point is on a visible button.
  BOOL OnMouseMove(POINT pt);
  BOOL OnLButtonDown(POINT pt);
  BOOL OnLButtonUp(POINT pt);
  // The two halves of painting: keep the buttons out of the background, then
  // put the clipping back and draw them.
  void ExcludeButtons(HDC hDC);
  void DrawButtons(HDC hDC);

  // attributes
  int GetCount() const { return m_nCount; }
  BOOL IsVisible(int nIndex) const { return Valid(nIndex) && m_aButtons[nIndex].bVisible; }
  BOOL IsAlternate(int nIndex) const { return Valid(nIndex) && m_aButtons[nIndex].bUseAlternate; }
  int GetState(int nIndex) const { return Valid(nIndex) ? m_aButtons[nIndex].nState : -1; }
  RECT GetButtonRect(int nIndex) const { return Valid(nIndex) ? m_aButtons[nIndex].rect : RECT{}; }
  UINT GetCommand(int nIndex) const { return Valid(nIndex) ? m_aButtons[nIndex].nCommand : 0; }

  // implementation
 private:
  struct Button {
    UINT nCommand = 0;
    CZQBitmap strip;
    BOOL bUseAlternate = FALSE;
    CZQBitmap alternate;
    RECT rect{};
    BOOL bVisible = TRUE;
    int nState = STATE_NORMAL;
    int nHitCode = ZQHT_NONE;
  };
  bool Valid(int nIndex) const { return nIndex >= 0 && nIndex < m_nCount; }
  int FirstUnder(POINT pt) const;
  void SetState(Button& b, int nState);

  int m_nGap = 1;
  CWnd* m_pOwner = nullptr;
  BOOL m_bPressed = FALSE;
  int m_nCount = 0;
  Button m_aButtons[kMaxButtons];
  int m_nSavedDC = -1;
};
