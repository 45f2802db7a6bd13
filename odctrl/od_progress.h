// CODProgress: the library's skinned progress bar, a window over
// CODProgressModel that paints itself off screen in three layers and lights
// up under the mouse.
#pragma once

#include "odctrl/od_progress_model.h"
#include "odctrl/od_skin_draw.h"

#include "afx/wnd.h"

#include <windows.h>

constexpr const char* kODProgressClass = "ODProgress";

class CODProgress : public CWnd, public CODProgressModel {
  DECLARE_DYNAMIC(CODProgress)

 public:
  CODProgress();

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void ModifyStyle(DWORD dwRemove, DWORD dwAdd) override;
  void SetMargins(const RECT& margins) { m_margins = margins; }
  BOOL IsHover() const { return m_bHover; }

  static void LoadThemeSettings();

  // The four skin images, each animated on its own timer.
  enum ODProgressImage : int { kImgBack = 0, kImgBar, kImgGrow, kImgBlock, kImageCount };
  static constexpr UINT_PTR kImageTimers[kImageCount] = {1, 3, 4, 5};
  const CODWndSkinImage& GetImage(ODProgressImage n) const { return m_images[n]; }

 protected:
  // overridables: the three layers
  virtual void DrawBack(HDC hDC, const RECT& inner);
  virtual void DrawBar(HDC hDC, const RECT& inner);
  virtual void DrawOver(HDC hDC, const RECT& client);

  void OnInvalidate() override {
    if (m_hWnd) Invalidate(TRUE);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // A bar taken over from a dialog template gets what Create gives a new one.
  void PreSubclassWindow() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnMouseLeave() override;

 private:
  // The theme's images, the upright ones for a bar taller than wide.
  void LoadImages();
  BOOL IsVertical() const;
  RECT BarRect(const RECT& inner) const;

  CODWndSkinImage m_images[kImageCount];
  RECT m_margins = {1, 1, 1, 1};
  BOOL m_bHover = FALSE;
};
