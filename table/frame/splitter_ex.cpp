/*
 * Runs a two-column splitter whose bar is painted from theme pictures and whose arrow button shows
 * or hides the right pane. The load methods look up a picture name in a theme file and keep the
 * bitmaps, bar width and sound ids; RecalcPanes then turns the client width and the right pane's
 * settings into a column width. Painting records where the arrow landed, and the mouse handlers
 * test against that rectangle, so the arrow answers clicks once it has been drawn. In plain mode
 * the mouse and cursor handlers pass straight on to CSplitterWnd.
 */
#include "table/frame/splitter_ex.h"

#include "framework/services/zq_sound_manager.h"
#include "table/frame/frame_metrics.h"

#include <io.h>
#include <windows.h>

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CSplitterEx, CSplitterWnd)

CSplitterEx::CSplitterEx() {
  m_cxSplitter = 2;
  m_cxSplitterGap = 4;
  m_cySplitterGap = 4;
  m_cxBorder = 0;
  m_cyBorder = 0;
}

// The profile path is returned without a check, so a picture missing from both folders shows up as
// a failed LoadFile in the caller.
CString CSplitterEx::FindPicture(const CString& strName) const {
  CString strPath;
  strPath.Format("%s\\theme\\%s", (const char*)m_folders.strSkinFolder, (const char*)strName);
  if (_access(strPath, 0) == 0) return strPath;
  strPath.Format("%s\\theme\\%s", (const char*)m_folders.strProfileFolder, (const char*)strName);
  return strPath;
}

BOOL CSplitterEx::LoadThemeImage(ThemeFolder where, const char* pszSection, const char* pszKey,
                                 int nValueSize, CZQBitmap* pImage) {
  CString strThm;
  if (where == ThemeFolder::Skin)
    strThm.Format("%s\\vorl.thm", (const char*)m_folders.strSkinFolder);
  else
    strThm = m_folders.strProgramFolder + "vorl.thm";
  std::vector<char> value(size_t(nValueSize), '\0');
  ::GetPrivateProfileStringA(pszSection, pszKey, "", value.data(), DWORD(nValueSize), strThm);
  // The second lookup keeps the key but replaces the caller's section with a fixed one. It runs
  // when the first gave an empty value, whether the file, the section or the key was absent.
  if (!value[0] && !m_folders.strThemeFile.IsEmpty())
    ::GetPrivateProfileStringA("ZQSPLITTER", pszKey, "", value.data(), DWORD(nValueSize),
                               m_folders.strThemeFile);
  // Returning before pImage is touched leaves an earlier picture in place, which the arrow loaders
  // count on.
  if (!value[0]) return FALSE;
  return pImage->LoadFile(FindPicture(value.data()));
}

BOOL CSplitterEx::LoadBarImage(const char* pszSection, const char* pszKey) {
  if (!LoadThemeImage(ThemeFolder::Skin, pszSection, pszKey, 256, &m_imgBar)) return FALSE;
  int cx = 0, cy = 0;
  // Bar and gap take the picture's width together, so the drawn bar fills the space between the
  // panes. The columns are not moved here; the new gap counts from the next RecalcPanes.
  if (m_imgBar.GetSize(cx, cy) && cx > 0) m_cxSplitter = m_cxSplitterGap = cx;
  return TRUE;
}

BOOL CSplitterEx::LoadArrowImages(const char* pszSection, const char* pszKey, UINT nHoverSound,
                                  UINT nPressSound) {
  // A failed lookup still succeeds if an arrow picture is already held, and the new sound ids are
  // then stored with the old picture.
  const BOOL bLoaded =
      LoadThemeImage(ThemeFolder::Skin, pszSection, pszKey, 1024, &m_imgLeftArrow) ||
      m_imgLeftArrow.m_hObject;
  if (bLoaded) m_nLeftHoverSound = nHoverSound, m_nLeftPressSound = nPressSound;
  return bLoaded;
}

BOOL CSplitterEx::LoadArrowImages2(const char* pszSection, const char* pszKey, UINT nHoverSound,
                                   UINT nPressSound) {
  const BOOL bLoaded =
      LoadThemeImage(ThemeFolder::Program, pszSection, pszKey, 1024, &m_imgRightArrow) ||
      m_imgRightArrow.m_hObject;
  if (bLoaded) m_nRightHoverSound = nHoverSound, m_nRightPressSound = nPressSound;
  return bLoaded;
}

void CSplitterEx::RecalcPanes() {
  if (m_bPlainMode || !m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  SetLeftWidth(0, ZQSplitLeftWidth(rc.right - rc.left, m_nRightPaneWidth, m_cxSplitterGap,
                                   m_bRightPaneShown != FALSE));
}

void CSplitterEx::SetLeftWidth(int nMode, int nValue) {
  if (!m_hWnd) return;
  RECT rc;
  GetClientRect(&rc);
  // With a client 1000 wide, no border and a gap of 4, mode 1 and a value of 200 give a left
  // column of 796. A negative result leaves the split as it was.
  const int cx = nMode == 1 ? rc.right - 2 * m_cxBorder - m_cxSplitterGap - nValue : nValue;
  if (cx < 0) return;
  int cxCur = 0, cxMin = 0;
  GetColumnInfo(0, cxCur, cxMin);
  // SetColumnInfo just stores the width, raised to the column's minimum; RecalcLayout moves the
  // panes.
  SetColumnInfo(0, cx < cxMin ? cxMin : cx, cxMin);
  RecalcLayout();
}

void CSplitterEx::PlayArrowSound(ZQArrowState state) const {
  const BOOL bRight = m_bRightPaneShown;
  UINT nId = 0;
  if (state == ZQArrowState::Hover) nId = bRight ? m_nRightHoverSound : m_nLeftHoverSound;
  if (state == ZQArrowState::Pressed) nId = bRight ? m_nRightPressSound : m_nLeftPressSound;
  // An id of 0 means silence, which is also what the Normal state yields.
  if (nId) g_soundManager.PlayResourceSound(nId);
}

void CSplitterEx::SetArrowState(ZQArrowState state) {
  // Mouse moves call this repeatedly; leaving on an unchanged state keeps the sound from
  // restarting and the arrow from flickering.
  if (m_bPlainMode || state == m_nArrowState) return;
  PlayArrowSound(state);
  m_nArrowState = state;
  // The arrow rectangle is inclusive.
  RECT rc = {m_rcArrow.left, m_rcArrow.top, m_rcArrow.right + 1, m_rcArrow.bottom + 1};
  InvalidateRect(&rc, TRUE);
}

void CSplitterEx::OnDrawSplitter(CDCHandle* pDC, ESplitType nType, const CRect& rect) {
  // CSplitterWnd's convention: a null DC asks for the area to be invalidated instead of painted.
  if (!pDC) {
    InvalidateRect(&rect, TRUE);
    return;
  }
  if (nType != splitBar) return;
  int cxBar = 0, cyBar = 0;
  if (m_imgBar.GetSize(cxBar, cyBar) && cxBar > 0 && cyBar > 0) {
    // The tile is the bar-wide square at the image's origin.
    const int nTile = m_cxSplitter;
    for (int y = rect.top; y < rect.bottom; y += nTile) {
      // The last tile is cut to what remains: a bar 100 high with tiles of 30 is drawn as 30, 30,
      // 30 and 10.
      const int h = std::min(nTile, int(rect.bottom) - y);
      const POINT src = {0, 0};
      const SIZE size = {nTile, h};
      m_imgBar.Draw(*pDC, rect.left, y, nTile, h, 0, &src, nullptr, &size);
    }
  }
  if (m_bPlainMode) return;
  m_pCurArrow = m_bRightPaneShown ? &m_imgRightArrow : &m_imgLeftArrow;
  int cxStrip = 0, h = 0;
  if (!m_pCurArrow->GetSize(cxStrip, h) || cxStrip <= 0) return;
  // The strip holds four frames side by side, of which the first three are used. A strip 40 wide
  // has frames of 10, and Hover is copied from x = 10.
  const int w = cxStrip / 4;
  const int y = (rect.top + rect.bottom - h) / 2;
  const int nFrame = m_nArrowState == ZQArrowState::Hover     ? 1
                     : m_nArrowState == ZQArrowState::Pressed ? 2
                                                              : 0;
  const POINT src = {nFrame * w, 0};
  const SIZE size = {w, h};
  m_pCurArrow->Draw(*pDC, rect.left, y, w, h, 0, &src, nullptr, &size);
  // Stored with inclusive right and bottom edges, hence the - 1 here and the + 1 in SetArrowState.
  // Hit testing uses this rectangle until the next paint replaces it.
  m_rcArrow = CRect(rect.left, y, rect.left + w - 1, y + h - 1);
}

void CSplitterEx::OnInvertTracker(const CRect& rect) {
  // No drag feedback on the skinned bar.
  if (m_bPlainMode) CSplitterWnd::OnInvertTracker(rect);
}

void CSplitterEx::SetSplitCursor(int ht) {
  if (m_bPlainMode) CSplitterWnd::SetSplitCursor(ht);
}

static bool InInclusive(const CRect& rc, CPoint pt) {
  // The width test rejects an all-zero rectangle, which with inclusive edges would otherwise
  // contain the point (0, 0).
  return pt.x >= rc.left && pt.x <= rc.right && pt.y >= rc.top && pt.y <= rc.bottom &&
         rc.right > rc.left;
}

void CSplitterEx::OnMouseMove(UINT nFlags, CPoint point) {
  if (m_bPlainMode) {
    CSplitterWnd::OnMouseMove(nFlags, point);
    return;
  }
  if (m_bTrackLeave) {
    TRACKMOUSEEVENT tme = {sizeof tme, TME_LEAVE, m_hWnd, 0};
    m_bTrackLeave = ::TrackMouseEvent(&tme);
  }
  // Default replaces the base handler, so the tracker does not follow the mouse while the arrow is
  // held down.
  Default();
  SetArrowState(m_bArrowPressed                 ? ZQArrowState::Pressed
                : InInclusive(m_rcArrow, point) ? ZQArrowState::Hover
                                                : ZQArrowState::Normal);
}

void CSplitterEx::OnMouseLeave() {
  // A leave notice is asked for again at the next move.
  m_bTrackLeave = TRUE;
  // m_bArrowPressed is kept, so a button still held shows as pressed again at the next move.
  SetArrowState(ZQArrowState::Normal);
}

void CSplitterEx::OnLButtonDown(UINT nFlags, CPoint point) {
  if (m_bPlainMode) {
    CSplitterWnd::OnLButtonDown(nFlags, point);
    return;
  }
  if (InInclusive(m_rcArrow, point)) {
    // The standard tracking starts on the bar; the arrow decides on release.
    CSplitterWnd::OnLButtonDown(nFlags, point);
    m_bArrowPressed = TRUE;
    SetArrowState(ZQArrowState::Pressed);
  }
  // A press on the bar outside the arrow starts nothing: the split never
  // moves by dragging in this mode.
}

void CSplitterEx::OnLButtonUp(UINT nFlags, CPoint point) {
  if (m_bPlainMode) {
    CSplitterWnd::OnLButtonUp(nFlags, point);
    return;
  }
  if (m_bArrowPressed) {
    if (InInclusive(m_rcArrow, point)) {
      // Flipped before the position is worked out, because ZQArrowSplitX needs the pane's new
      // state.
      m_bRightPaneShown = !m_bRightPaneShown;
      RECT rc;
      GetClientRect(&rc);
      const int x = ZQArrowSplitX(rc.right - rc.left, m_nRightPaneWidth, m_cxSplitterGap,
                                  m_bRightPaneShown != FALSE);
      if (m_bTracking) {
        // StopTracking(TRUE) takes the new split from the tracker's left edge, so the rectangle is
        // first shifted to x.
        m_rectTracker.OffsetRect(x - m_rectTracker.left, 0);
        StopTracking(TRUE);
      } else {
        SetLeftWidth(0, x - m_cxBorder);  // an arrow wider than the bar
      }
    } else {
      // Releasing outside the arrow cancels: the pane keeps its state and the split stays.
      StopTracking(FALSE);
    }
    if (GetCapture() == this) ReleaseCapture();
  }
  m_bArrowPressed = FALSE;
  SetArrowState(ZQArrowState::Normal);
}
