// A top-level test window that hosts the clock and the floating text: it
// records the commands it gets, answers WM_GETFONT with a font of its own,
// paints itself white and lets the floating text draw over it.
#pragma once

#include "framework/widgets/zq_float_text.h"

#include "afx/gdi.h"
#include "afx/wnd.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CWidgetHost : public CWnd {
 public:
  struct Command {
    WPARAM wParam;
    LPARAM lParam;
  };

  CWidgetHost() { m_font.Attach(HFONT(::GetStockObject(DEFAULT_GUI_FONT))); }
  ~CWidgetHost() override {
    if (m_hWnd) DestroyWindow();
    m_font.Detach();  // a stock object
  }

  // A popup without borders: the client area is the whole window.
  BOOL Create(int x, int y, int nWidth, int nHeight) {
    return CreateEx(WS_EX_TOOLWINDOW, AfxRegisterWndClass(0, ::LoadCursorA(nullptr, IDC_ARROW)),
                    "widget host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, x, y, nWidth, nHeight,
                    nullptr, nullptr);
  }

  std::vector<Command> m_commands;
  std::function<void(const Command&)> m_fnOnCommand;
  BOOL m_bHasFont = TRUE;
  CZQFloatText* m_pFloat = nullptr;

  // The window's pixels as the screen shows them (RGB rows, top first).
  std::vector<uint8_t> Capture(int* pnWidth, int* pnHeight) {
    RECT rc;
    GetClientRect(&rc);
    const int w = rc.right, h = rc.bottom;
    *pnWidth = w;
    *pnHeight = h;
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    HDC hDC = ::GetDC(m_hWnd);
    HDC hMem = ::CreateCompatibleDC(hDC);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBmp = ::CreateDIBSection(hDC, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    ::BitBlt(hMem, 0, 0, w, h, hDC, 0, 0, SRCCOPY);
    ::GdiFlush();
    const uint8_t* p = static_cast<const uint8_t*>(pBits);
    for (size_t i = 0; i < size_t(w) * size_t(h); ++i) {
      rgb[i * 3] = p[i * 4 + 2];
      rgb[i * 3 + 1] = p[i * 4 + 1];
      rgb[i * 3 + 2] = p[i * 4];
    }
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::ReleaseDC(m_hWnd, hDC);
    return rgb;
  }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    Command c = {wParam, lParam};
    m_commands.push_back(c);
    if (m_fnOnCommand) m_fnOnCommand(c);
    return TRUE;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_GETFONT) return m_bHasFont ? LRESULT(m_font.GetSafeHandle()) : 0;
    if (message == WM_ERASEBKGND) return TRUE;
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC hDC = ::BeginPaint(m_hWnd, &ps);
      RECT rc;
      ::GetClientRect(m_hWnd, &rc);
      ::FillRect(hDC, &rc, HBRUSH(::GetStockObject(WHITE_BRUSH)));
      if (m_pFloat) {
        CDCHandle dc(hDC);
        m_pFloat->Draw(&dc);
      }
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 private:
  CFont m_font;
};
