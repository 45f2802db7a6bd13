// A popup window for the widget tests: its background is two stripes (so a
// pixel tells where a widget let the background through), it answers
// WM_PRINTCLIENT with the same picture, and it records the commands it gets.
#pragma once

#include "afx/wnd.h"

#include <windows.h>

#include <vector>

constexpr COLORREF kHostLeft = RGB(250, 240, 10);   // x < 50
constexpr COLORREF kHostRight = RGB(10, 230, 240);  // x >= 50

class CWidgetHost : public CWnd {
 public:
  BOOL CreateAt(int x, int y, int cx, int cy) {
    return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                    AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "widget host",
                    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, cx, cy, nullptr, nullptr);
  }
  static void PaintStripes(HDC hDC, const RECT& rc) {
    CDCHandle dc(hDC);
    dc.FillSolidRect(rc.left, rc.top, 50 - rc.left, rc.bottom - rc.top, kHostLeft);
    dc.FillSolidRect(50, rc.top, rc.right - 50, rc.bottom - rc.top, kHostRight);
  }

  std::vector<WPARAM> m_commands;

 protected:
  BOOL OnEraseBkgnd(CDCHandle* pDC) override {
    RECT rc{};
    GetClientRect(&rc);
    PaintStripes(*pDC, rc);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (lParam == 0) {
      m_commands.push_back(wParam);
      return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
  }
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == WM_PRINTCLIENT) {
      RECT rc{};
      GetClientRect(&rc);
      PaintStripes(reinterpret_cast<HDC>(wParam), rc);
      *pResult = 0;
      return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, pResult);
  }
};
