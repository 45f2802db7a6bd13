// CODMenuImage: an image of the menu's own list, animated on the menu's timer.
#include "odctrl/od_menu.h"

#include "odctrl/od_skin_draw.h"
#include "odctrl/od_theme_wnd.h"

void CODMenuImage::LoadSpec(const char* pszSpec) {
  // The animation stops before its frames are freed. A null or empty specification leaves the
  // image empty.
  StopAnimation(TRUE);
  Free();
  if (pszSpec && *pszSpec) ODThemeLoadImageSpec(pszSpec, this);
}

BOOL CODMenuImage::OnTimer(UINT_PTR nId) {
  // FALSE means the tick is not this image's.
  if (!m_hOwner || nId != m_nTimerId) return FALSE;
  const int nFrames = GetFrameCount();
  // Wraps after the last frame: with three frames 0, 1, 2, then 0.
  if (nFrames > 1) SetCurrentFrame((GetCurrentFrame() + 1) % nFrames);
  return TRUE;
}

UINT_PTR CODMenuImage::StartFrameTimer() {
  if (!m_hOwner) return 0;
  return ::SetTimer(m_hOwner, m_nTimerId, ODFrameDelay(*this), nullptr);
}

BOOL CODMenuImage::StopFrameTimer() {
  if (m_hOwner && ::IsWindow(m_hOwner)) ::KillTimer(m_hOwner, m_nTimerId);
  return TRUE;
}
