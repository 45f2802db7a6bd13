/*
 * Lets the framework's help dialog use an owner-draw scroll bar without knowing its class. The
 * installer hands over a maker function; calling that yields an adapter behind the framework's
 * interface, which forwards each call to the control it holds.
 */
#include "game/help_scroll_bar.h"

#include "framework/widgets/zq_help_dlg.h"
#include "odctrl/od_scrollbar.h"

#include <memory>

namespace {

class CHelpScrollBar : public IZQHelpScrollBar {
 public:
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) override {
    return m_bar.Create(dwStyle, rect, pParentWnd, nID);
  }
  BOOL SetSkinBitmap(BOOL bDeleteAfter, HBITMAP hBitmap) override {
    return m_bar.SetSkinBitmap(bDeleteAfter, hBitmap);
  }
  void BuildPartTable(int a, int b, int c, int d) override { m_bar.BuildPartTable(a, b, c, d); }
  BOOL SetScrollInfo(const SCROLLINFO* pInfo, BOOL bRedraw) override {
    return m_bar.SetScrollInfo(pInfo, bRedraw);
  }
  void EnableScrollBar(BOOL bEnable) override { m_bar.EnableScrollBar(bEnable); }
  int GetScrollPos() const override { return m_bar.GetScrollPos(); }
  int SetScrollPos(int nPos, BOOL bRedraw) override { return m_bar.SetScrollPos(nPos, bRedraw); }
  void GetScrollRange(int* pnMin, int* pnMax) const override { m_bar.GetScrollRange(pnMin, pnMax); }
  HWND GetHwnd() const override { return m_bar.m_hWnd; }

 private:
  // Held by value, so the control lives exactly as long as the adapter.
  CODScrollBarCtrl m_bar;
};

std::unique_ptr<IZQHelpScrollBar> MakeHelpScrollBar() { return std::make_unique<CHelpScrollBar>(); }

}  // namespace

// Passes only the maker's address; no scroll bar is built here.
void ZQInstallHelpScrollBar() { ZQSetHelpScrollBarFactory(&MakeHelpScrollBar); }
