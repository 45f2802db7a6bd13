// CODToolTip: the library's balloon tooltip: a borderless popup that shows a
// tip written in the tag language for registered tools, with an icon, a tail
// pointing at the anchor, a shadow, rounded corners and background effects.
#pragma once

#include "odctrl/od_tooltip_markup.h"

#include "afx/wnd.h"

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

constexpr const char* kODToolTipClass = "ODToolTip";
constexpr UINT ODTTN_DISPLAY = WM_USER + 100;

enum : DWORD {
  OD_TTS_TAIL = 0x01,
  OD_TTS_SHADOW = 0x02,
  OD_TTS_ROUNDED = 0x04,
  OD_TTS_TEXT_VCENTER = 0x08,
  OD_TTS_TEXT_BOTTOM = 0x10,
  OD_TTS_ICON_VCENTER = 0x20,
  OD_TTS_ICON_BOTTOM = 0x40,
  OD_TTS_DISABLED_CHILDREN = 0x200,
};
enum : DWORD { OD_TTB_STAY_OVER_TIP = 0x08, OD_TTB_NEVER_HIDE = 0x10 };
enum : DWORD {
  OD_TTM_STYLE = 0x01,
  OD_TTM_EFFECT = 0x02,
  OD_TTM_COLORS = 0x04,
  OD_TTM_DIRECTION = 0x08,
  OD_TTM_BEHAVIOUR = 0x10,
};

struct CODToolInfo {
  HWND hWnd = nullptr;
  UINT nId = 0;
  RECT rect = {};
  HICON hIcon = nullptr;
  HBITMAP hBitmap = nullptr;
  std::string strText;
  DWORD dwMask = 0;
  DWORD dwStyle = 0;
  DWORD dwDirection = 0;
  DWORD dwEffect = 0;
  DWORD dwBehaviour = 0;
  DWORD dwGranularity = 0;
  COLORREF crBegin = 0, crMid = 0, crEnd = 0;
};

// A named image of the "img" tag: a resource of the library's module.
enum class ODToolImageKind : BYTE { kIcon = 0, kBitmap = 1, kMaskedBitmap = 2 };
struct CODToolImage {
  std::string strName;  // matched without regard to case
  UINT nResourceId = 0;
  ODToolImageKind kind = ODToolImageKind::kBitmap;
  COLORREF crMask = OD_DEFAULT_MASK;  // the transparent colour of kMaskedBitmap
};

struct ODTTDISPLAY {
  NMHDR hdr;
  POINT* pAnchor;
  CODToolInfo* pInfo;
};

class CODToolTip : public CWnd {
  DECLARE_DYNAMIC(CODToolTip)

 public:
  enum : UINT_PTR { kTimerShow = 256, kTimerHide = 257 };
  enum : int { kNoTool = -1, kLooseTip = -2 };

  CODToolTip();
  ~CODToolTip() override;

  virtual BOOL Create(CWnd* pParentWnd, BOOL bFlag);

  // tools
  // The tooltip takes the icon and bitmap of every tool it is given, and any
  // that the display handler puts into the shown record: each goes once nothing
  // holds it any more (a replaced tool, the window's end for the shown record
  // alone, the tooltip's end for the tools).
  BOOL AddTool(CWnd* pWnd, const char* pszText, HICON hIcon, const RECT* pRect, UINT nId,
               HBITMAP hBitmap);
  BOOL AddTool(CWnd* pWnd, const char* pszText, const RECT* pRect, UINT nId) {
    return AddTool(pWnd, pszText, nullptr, pRect, nId, nullptr);
  }
  BOOL AddTool(const CODToolInfo& info);
  void UpdateTipText(const char* pszText, CWnd* pWnd, UINT nId);
  int FindToolByWindow(CWnd* pWnd) const;
  int FindToolById(UINT nId) const;
  BOOL GetTool(int nIndex, CODToolInfo& out) const;
  BOOL IsValidTool(int nIndex) const { return nIndex >= 0 && nIndex < GetToolCount(); }
  int GetToolCount() const { return static_cast<int>(m_tools.size()); }
  int FindToolAtPoint(POINT ptParent) const;
  DWORD GetToolDirection(int nIndex) const;
  void Activate(BOOL bActive) { m_bActive = bActive; }
  void SetNotify(HWND hWnd) { m_hNotify = hWnd; }
  void SetDefaults(DWORD dwStyle, DWORD dwDirection, DWORD dwEffect, DWORD dwGranularity,
                   DWORD dwBehaviour);
  void SetHideDelay(UINT nMs) { m_nHideDelay = nMs; }

  // images of the tag language
  int AddImage(const CODToolImage& image);
  int FindImage(const char* pszName) const;
  const CODToolImage* GetImage(int nIndex) const;
  // "ilst": a list the caller keeps, drawn at cx × cy.
  void SetImageList(HIMAGELIST hList, int cx, int cy);
  HIMAGELIST GetImageList(int* pcx, int* pcy) const;

  // showing
  // Arms the show delay for a tool: the tool's record becomes the current
  // one, the position the saved anchor.
  void Arm(int nTool, POINT ptScreen, UINT nDelayMs);
  // The mouse tracking of the tools' windows: a window passes its mouse
  // moves (client coordinates) and its mouse leave. A move over a tool arms
  // the show delay; a shown tip goes when the cursor leaves its tool, the
  // tool's text changes or the mouse leaves the window.
  void RelayMouseMove(HWND hFrom, POINT ptClient);
  void RelayMouseLeave();
  void SetShowDelay(UINT nMs) { m_nShowDelay = nMs; }
  void ShowTip(POINT ptAnchor);
  void Pop();
  void KillTimers(UINT_PTR nId);
  LRESULT NotifyDisplay(POINT& ptAnchor, CODToolInfo& info);
  ODMarkupSize DrawMarkup(HDC hDC, const RECT& rect, const std::string& strText, BOOL bMeasure);

  // attributes
  int GetShownTool() const { return m_nShown; }
  int GetPendingTool() const { return m_nPending; }
  UINT GetPlacedDirection() const { return m_uPlaced; }
  int GetPaintCount() const { return m_nPaints; }
  const COLORREF* GetColorTable() const { return m_colors; }

  static void LoadThemeSettings();
  void ApplyThemeSettings();

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  void OnTimer(UINT_PTR nIDEvent) override;
  void OnDestroy() override;
  void OnKillFocus(CWnd* pNewWnd) override;
  BOOL OnEraseBkgnd(CDCHandle*) override { return FALSE; }

  virtual void DrawTip(HDC hDC, RECT rect);
  virtual void FillBackground(HDC hDC, const RECT& rect);
  void FillGradient(HDC hDC, const RECT& rect, COLORREF crFrom, COLORREF crTo, bool bHorizontal);
  // The effect image of effects 7 to 15 for a tip of that size.
  void BuildEffect(int nWidth, int nHeight);

 private:
  void ResolveCurrent();
  // The cursor is over the tip's shape.
  bool IsOverTip(POINT ptScreen) const;
  HRGN MakeBalloonRegion(int w, int h, POINT ptAnchor) const;
  void FreeRegions();
  // The current record takes a tool's or the handler's handles; the ones it
  // drops go when no tool holds them.
  void SetCurrent(const CODToolInfo& info);
  void ReleaseUnheld(HICON hIcon, HBITMAP hBitmap);

  std::vector<CODToolInfo> m_tools;
  std::vector<CODToolImage> m_images;
  HIMAGELIST m_hImageList = nullptr;
  int m_nListCx = 0, m_nListCy = 0;
  HWND m_hNotify = nullptr;
  HWND m_hParent = nullptr;
  int m_nPending = kNoTool;
  int m_nShown = kNoTool;
  CODToolInfo m_current;
  BOOL m_bActive = FALSE;
  LOGFONTA m_font = {};
  COLORREF m_colors[OD_TIP_COLOR_COUNT] = {};
  ODMarkupLines m_lines;

  // geometry
  int m_nCornerW = 10, m_nCornerH = 10;
  int m_nMarginX = 6, m_nMarginY = 4;
  int m_nShadowX = 4, m_nShadowY = 4;
  int m_nTailW = 10, m_nTailH = 12, m_nTailOffset = 16;
  int m_nBorderW = 1, m_nBorderH = 1;
  // defaults and the values resolved for the shown tip
  DWORD m_dwDefStyle = OD_TTS_TAIL | OD_TTS_SHADOW | OD_TTS_ROUNDED;
  DWORD m_dwDefDirection = 0, m_dwDefEffect = 0, m_dwDefGranularity = 0, m_dwDefBehaviour = 0;
  UINT m_nHideDelay = 5000;
  UINT m_nShowDelay = 500;
  int m_nMaxTipWidth = -1;
  POINT m_ptAnchor = {};
  UINT m_uPlaced = 0;
  HRGN m_hBalloon = nullptr;
  HRGN m_hShadow = nullptr;
  int m_nTipW = 0, m_nTipH = 0;
  int m_nIconW = 0, m_nIconH = 0, m_nTextW = 0, m_nTextH = 0;
  CODDib m_dib;
  int m_nPaints = 0;
};
