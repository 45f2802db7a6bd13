// The avatar control's wrapper and the frame that holds it.
//   CZQAvatar        the dispatch calls of the outside avatar control
//   CZQAvatarFrame   a child window with an optional border, sized by a size
//                    type; it centres the 150 x 190 control in its inner window
//                    and lays the status picture over the visible corner
#pragma once

#include "afx/wnd.h"
#include "framework/controls/zq_avatar_layout.h"

// Window ids: the frame's index k is added.
constexpr UINT ZQ_IDC_AVATAR_FRAME = 27000;
constexpr UINT ZQ_IDC_AVATAR_INNER = 27010;
constexpr UINT ZQ_IDC_AVATAR_CONTROL = 27020;

class CZQAvatar : public CWnd {
  DECLARE_DYNCREATE(CZQAvatar)

 public:
  BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
              CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;

  // operations (every call gives the control's 32-bit result)
  long SetOption1(short* pnValue);
  long SetUser(long* pBuffer, long cbBuffer);
  // The control copies the bitmap during the call; phBitmap may be null.
  long SetOverlay(short x, short y, short cx, short cy, HBITMAP* phBitmap);
  long SetOption12(long nValue);
  long SetFigure(long nValue);
  HWND GetNotifyWnd();
  long SetOption20(long nValue);
};

class CZQAvatarFrame : public CWnd {
 public:
  CZQAvatarFrame();

  // The three windows (hidden frame, then shown) and the control's set-up: 1, else 0.
  BOOL Create(LPCSTR pszUserName, long nFigure, CWnd* pParentWnd, int nIndex, int nBorder);
  // Moves and sizes the frame: -1 keeps the size, 0 takes cx x cy, 1..12 the table.
  void SetSizeType(int x, int y, int nSizeType, int cx, int cy);
  void SetFigure(long nFigure);
  void SetStatusIcon(int nFlags);

  // attributes
  CWnd m_wndInner;
  CZQAvatar m_avatar;
  int m_nSizeType = 0;
  int m_nWidth = 150, m_nHeight = 150;
  int m_nControlX = 0, m_nControlY = 0;
  int m_nStatusFlags = 0;
  int m_nInnerWidth = 14, m_nInnerHeight = 0;

  // The border width of every frame in the process.
  static int GetBorderWidth();

 protected:
  void OnSize(UINT nType, int cx, int cy) override;
  void OnPaint() override;
};
