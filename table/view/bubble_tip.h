// CBubbleTipWnd: a small popup speech bubble, a round-cornered translucent box
// with a text and a pointer whose tip touches a target point. The box side the
// pointer sits on (twelve placements) follows from where the target lies.
#pragma once

#include "afx/wnd.h"

#include <functional>
#include <string>
#include <vector>

// Where the pointer goes and what the window holds, in the owner's client
// coordinates (origin) and the window's own (the rest).
struct BubbleShape {
  int nPlacement = 7;
  POINT ptOrigin = {0, 0};
  POINT aPointer[3] = {};  // tip, base 1, base 2
  RECT rcBox = {0, 0, 0, 0};
};
// The shape of a W x H box anchored at ptAnchor by its corner (0 top-left, 1
// top-right, 2 bottom-left, 3 bottom-right), pointing at ptTarget.
BubbleShape ComputeBubbleShape(POINT ptAnchor, int nCorner, POINT ptTarget, int W, int H,
                               int nPointerWidth, int nPointerOffset);

// Lines of a text: line feeds break it; a part that fits (the given test, by
// pixels) is one line, a longer one is cut at nCapacity bytes a line without
// splitting a double-byte character (lead bytes by the given test). Without a
// fit test every part is cut by its bytes.
std::vector<std::string> WrapBubbleText(const std::string& strText, int nCapacity,
                                        bool (*pfnIsLead)(unsigned char),
                                        const std::function<bool(const std::string&)>& fits =
                                            std::function<bool(const std::string&)>());

// The bubble's shadow: the shape moved by the offsets, outside the shape itself;
// its grey is 255 x (100 - darkness) / 100.
struct BubbleShadow {
  int nOffsetX = 0, nOffsetY = 0;
  int nDarkness = 25;  // percent
  bool IsShown() const { return nOffsetX != 0 || nOffsetY != 0; }
  COLORREF Grey() const {
    const int g = 255 * (100 - nDarkness) / 100;
    return RGB(g, g, g);
  }
};

class CBubbleTipWnd : public CWnd {
 public:
  CBubbleTipWnd();
  ~CBubbleTipWnd() override;

  // settings
  int m_nAlpha = 70;
  int m_nAutoHideMs = 2000;
  BubbleShadow m_shadow;
  COLORREF m_crText = RGB(0, 0, 0);
  COLORREF m_crBox = RGB(0xDC, 0xDC, 0xDC);
  int m_nMaxWidth = 150, m_nMaxHeight = -1;
  int m_nMinWidth = 20, m_nMinHeight = 20;
  int m_nPointerWidth = 12, m_nPointerOffset = 16;
  int m_nMarginX = 8, m_nMarginY = 8;
  int m_nLineGap = 2;

  BOOL Create(CWnd* pOwner);
  void SetAnchorSize(int nWidth, int nOffset);
  BOOL SetMaxSize(int nWidth, int nHeight);
  void SetMinSize(int nWidth, int nHeight);
  void SetAlpha(int nPercent);
  void SetFrame(COLORREF crFrame, int nWidth);
  // The text font becomes a font of its own made like the given one (null: none).
  void SetTextFont(HFONT hFont);
  void UseFont(int n);
  void Show(const char* pszText, int xAnchor, int yAnchor, int xTarget, int yTarget, int nCorner);
  void Hide();

  // attributes after a show
  const BubbleShape& GetShape() const { return m_shape; }
  SIZE GetBoxSize() const { return SIZE{m_nBoxWidth, m_nBoxHeight}; }
  const std::vector<std::string>& GetLines() const { return m_lines; }
  HFONT GetTextFont() const { return m_hTextFont; }

 protected:
  void OnPaint() override;
  void OnTimer(UINT_PTR nId) override;
  void OnLButtonUp(UINT, CPoint) override { Hide(); }
  void OnRButtonUp(UINT, CPoint) override { Hide(); }
  BOOL OnEraseBkgnd(CDCHandle*) override { return TRUE; }
  DECLARE_MESSAGE_MAP()

 private:
  void Measure(HDC hDC);
  void ApplyAlpha();

  void BuildShape();
  void FreeRegions();

  CWnd* m_pOwner = nullptr;
  HFONT m_hFonts[2] = {};       // the two default fonts
  HFONT m_hTextFont = nullptr;  // the font the text is measured and drawn with
  int m_nFrameWidth = 1;
  COLORREF m_crFrame = RGB(0x3C, 0x3C, 0x3C);
  HRGN m_hWhole = nullptr;   // box and pointer
  HRGN m_hShadow = nullptr;  // empty while the shadow has no offset
  std::string m_strText;
  std::vector<std::string> m_lines;
  int m_nBoxWidth = 0, m_nBoxHeight = 0, m_nLineHeight = 0;
  BubbleShape m_shape;
  RECT m_rcText = {0, 0, 0, 0};
  POINT m_ptAnchor = {0, 0}, m_ptTarget = {0, 0};
  int m_nCorner = 0;
};
