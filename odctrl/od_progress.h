// CODProgress: the library's skinned progress bar, a window over
// CODProgressModel that paints itself off screen in three layers and lights
// up under the mouse. Its look is its own copy of the theme's "ODProgress"
// values: "BkMode" 0 fills the back with "BkgndColor", else draws "BkImg";
// "PrgMode" 0 draws "BarImg" (a plain "BarStartColor" bar without one), 1
// "BlockCount" blocks "BlockSpace" apart in the block colours ("BlockFill"
// draws the last one cut where the bar ends), 2 a blend from "BarStartColor"
// to "BarEndColor"; 16 added writes the percentage over it, in "TextColor" and
// on the bar in "TextOnBarColor".
#pragma once

#include "odctrl/od_class_settings.h"
#include "odctrl/od_progress_model.h"
#include "odctrl/od_skin_draw.h"

#include "afx/wnd.h"

#include <windows.h>

constexpr const char* kODProgressClass = "ODProgress";

// What "PrgMode" asks for.
enum ODProgressBarKind : int { OD_PRG_IMAGE = 0, OD_PRG_BLOCKS = 1, OD_PRG_GRADIENT = 2 };
constexpr int OD_PRG_KIND_MASK = 0x0F;
constexpr int OD_PRG_TEXT = 0x10;

class CODProgress : public CWnd, public CODProgressModel {
  DECLARE_DYNAMIC(CODProgress)

 public:
  CODProgress();

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  void ModifyStyle(DWORD dwRemove, DWORD dwAdd) override;
  void SetMargins(const RECT& margins) { m_margins = margins; }
  BOOL IsHover() const { return m_bHover; }
  // The bar's own look, taken from the theme when it is made and again when
  // the theme changes; an owner may give it another.
  const ODProgressSettings& GetLook() const { return m_look; }
  void SetLook(const ODProgressSettings& look);
  // The painting keeps inside this region of client coordinates (the bar
  // takes it over; none paints everywhere).
  void SetClipRegion(HRGN hRgn);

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
  void DrawImageBar(HDC hDC, const RECT& bar);
  void DrawBlocks(HDC hDC, const RECT& inner, const RECT& bar);
  void DrawGradient(HDC hDC, const RECT& inner, const RECT& bar);
  void DrawPercentage(HDC hDC, const RECT& inner);

  CODWndSkinImage m_images[kImageCount];
  RECT m_margins = {1, 1, 1, 1};
  ODProgressSettings m_look = g_odProgress;
  CRgn m_clipRgn;
  BOOL m_bHover = FALSE;
};
