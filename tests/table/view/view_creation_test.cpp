// The table view's creation when the system refuses one of the windows it
// cannot do without: the view is not made, and leaves no window behind.
#include "tests/table/view/game_view_fixture.h"

namespace {

using TableViewWindow = GameViewFixture;

// While one lives, the system refuses every window of this thread created with
// the given control id, as it does when it runs out of window handles.
class CRefusedChild {
 public:
  explicit CRefusedChild(UINT nId) {
    s_pThis = this;
    m_nId = nId;
    m_hHook = ::SetWindowsHookExA(WH_CBT, &Filter, nullptr, ::GetCurrentThreadId());
  }
  ~CRefusedChild() {
    if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
    s_pThis = nullptr;
  }
  CRefusedChild(const CRefusedChild&) = delete;
  CRefusedChild& operator=(const CRefusedChild&) = delete;

  bool Hooked() const { return m_hHook != nullptr; }
  int Refused() const { return m_nRefused; }

 private:
  static LRESULT CALLBACK Filter(int nCode, WPARAM wParam, LPARAM lParam) {
    CRefusedChild& t = *s_pThis;
    if (nCode == HCBT_CREATEWND) {
      const CREATESTRUCTA& cs = *reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
      if ((cs.style & WS_CHILD) && UINT(UINT_PTR(cs.hMenu)) == t.m_nId) {
        ++t.m_nRefused;
        return 1;
      }
    }
    return ::CallNextHookEx(t.m_hHook, nCode, wParam, lParam);
  }

  static CRefusedChild* s_pThis;
  UINT m_nId = 0;
  HHOOK m_hHook = nullptr;
  int m_nRefused = 0;
};
CRefusedChild* CRefusedChild::s_pThis = nullptr;

TEST_F(TableViewWindow, FloatingTextOrNoticeHostRefused_TheViewIsNotMade) {
  struct Case {
    const char* pszName;
    UINT nId;
  };
  const Case cases[] = {
      {"floating text", IDC_ZQ_FLOAT_TEXT},
      {"notice host", IDC_ZQ_NOTICE_HOST},
  };
  IZQFloatText* const pTargetBefore = app().m_socket.m_pFloatText;
  for (const Case& c : cases) {
    CGameView view(&doc());
    const RECT rc = {0, 0, kClientWidth, kClientHeight};
    BOOL bCreated = TRUE;
    {
      CRefusedChild refused(c.nId);
      ASSERT_TRUE(refused.Hooked()) << c.pszName;
      bCreated = view.Create(nullptr, rc, std::string(), ZQGetProgramFolder());
      EXPECT_EQ(1, refused.Refused()) << c.pszName;
    }
    EXPECT_FALSE(bCreated) << c.pszName;
    EXPECT_EQ(nullptr, view.GetSafeHwnd()) << c.pszName;
    EXPECT_FALSE(::IsWindow(view.m_floatText.GetSafeHwnd())) << c.pszName;
    EXPECT_FALSE(::IsWindow(view.m_wndNotice.GetSafeHwnd())) << c.pszName;
    // The connection's lines never go to the floating text of a view not made.
    EXPECT_EQ(pTargetBefore, app().m_socket.m_pFloatText) << c.pszName;
  }
}

}  // namespace
