// The advertisement control: serves the ad slot its key names, proves itself
// to the program by the shared challenge rule and shows the last banner
// caption or page address it was given. Fetching and timing pages is left to a
// browser window of the program's; here the control only records and shows them.
// With ZENDRAL_AD_ANSWER_WRONGLY set (a test switch) it answers every
// challenge wrongly.
#include "outside/zq_control_clsids.h"
#include "outside/zqcontrols/zq_ad_challenge.h"
#include "outside/zqcontrols/zq_control_dispids.h"
#include "outside/zqcontrols/zq_control_kit.h"

namespace {

// Calls arrive in Call by member id; each either changes the control's state or answers from it.
// The program must give the date before the challenge, because the answer mixes the tick with the
// date stored by the earlier call. The show calls turn their arguments into one log text, keep a
// single caption and invalidate the window, and WM_PAINT draws that caption later. A caption given
// before the window exists is therefore kept and appears at the first paint.
constexpr char kClassName[] = "ZQAdControl";
constexpr char kAnswerWronglyVar[] = "ZENDRAL_AD_ANSWER_WRONGLY";

class CAdControl final : public CZQControl {
 public:
  CAdControl() : m_bAnswerWrongly(ZQTestSwitch(kAnswerWronglyVar)) {
    RegisterControlClass(kClassName, ::GetSysColorBrush(COLOR_WINDOW));
  }

 protected:
  HRESULT Call(DISPID id, WORD wFlags, const CZQDispArgs& args, VARIANT* pResult) override;
  HWND CreateControlWindow(HWND hWndParent, const RECT& rc) override;
  LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // "a,b,..." of the call's arguments: numbers, texts, "(null)" for a null text.
  bool ArgsText(const CZQDispArgs& args, std::string* pText) const;
  void Show(const std::string& strText);

  LONG m_nSlot = 0;
  LONG m_nKey = 0;
  HWND m_hOwner = nullptr;
  DWORD m_dwDate = 0;
  // Starts from the test switch and can be changed later by ZQAD_TEST_ANSWER_WRONGLY.
  bool m_bAnswerWrongly;
  std::string m_strShown;
};

HWND CAdControl::CreateControlWindow(HWND hWndParent, const RECT& rc) {
  return ::CreateWindowExA(0, kClassName, "", WS_CHILD, rc.left, rc.top, rc.right - rc.left,
                           rc.bottom - rc.top, hWndParent, nullptr, ZQControlModule(), this);
}

LRESULT CAdControl::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(hWnd, &ps);
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    ::SetBkMode(hdc, TRANSPARENT);
    ::DrawTextA(hdc, m_strShown.c_str(), int(m_strShown.size()), &rc,
                DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
    ::EndPaint(hWnd, &ps);
    return 0;
  }
  return CZQControl::WindowProc(hWnd, message, wParam, lParam);
}

bool CAdControl::ArgsText(const CZQDispArgs& args, std::string* pText) const {
  pText->clear();
  for (UINT i = 0; i < args.Count(); ++i) {
    if (i) *pText += ',';
    LONG n;
    std::string s;
    bool bNull = false;
    // An argument that reads both as text and as a number is written as the number, unless it is a
    // null text. So 5, "abc" and a null text give "5,abc,(null)". One that reads as neither fails
    // the whole call.
    if (args.Text(i, &s, &bNull) && (bNull || !args.Int(i, &n)))
      *pText += bNull ? std::string("(null)") : s;
    else if (args.Int(i, &n))
      *pText += std::to_string(n);
    else
      return false;
  }
  return true;
}

void CAdControl::Show(const std::string& strText) {
  m_strShown = strText;
  // TRUE has the background erased first: the caption is drawn transparently, so the old one would
  // otherwise show through.
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

HRESULT CAdControl::Call(DISPID id, WORD, const CZQDispArgs& args, VARIANT* pResult) {
  LONG n = 0;
  std::string strArgs;
  switch (id) {
    case ZQAD_GET_SLOT_ID:
      LogCall(id);
      return ZQReturnInt(pResult, m_nSlot);
    case ZQAD_SET_KEY:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      m_nKey = n;
      m_nSlot = n;  // the key names the slot
      LogCall(id, std::to_string(n));
      return S_OK;
    case ZQAD_SET_OWNER_WND:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      m_hOwner = reinterpret_cast<HWND>(INT_PTR(n));
      LogCall(id);
      return S_OK;
    case ZQAD_SET_CHALLENGE_DATE:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      m_dwDate = DWORD(n);
      LogCall(id);
      return S_OK;
    case ZQAD_CHALLENGE: {
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      LogCall(id);
      // Until a date has been set, the answer is worked out for date 0.
      DWORD dwAnswer = ZQAdChallengeAnswer(m_dwDate, DWORD(n));
      // The complement differs in all 32 bits, so a wrong answer can't match the right one by
      // chance.
      return ZQReturnInt(pResult, LONG(m_bAnswerWrongly ? ~dwAnswer : dwAnswer));
    }
    case ZQAD_SHOW_BANNER:
    case ZQAD_SHOW_PAGE:
    case ZQAD_SHOW_POPUP:
    case ZQAD_SHOW_SIZED_PAGE: {
      // Indexed by the distance from ZQAD_SHOW_BANNER, so the four ids must be consecutive and the
      // counts must stand in the order of the ids.
      static const UINT kArgCounts[] = {6, 5, 8, 7};
      if (args.Count() != kArgCounts[id - ZQAD_SHOW_BANNER] || !ArgsText(args, &strArgs))
        return DISP_E_BADPARAMCOUNT;
      LogCall(id, strArgs);
      std::string strText;
      // The count check above makes both positions exist: the shortest call has five arguments,
      // and the highest index read here is 3.
      args.Text(id == ZQAD_SHOW_BANNER ? 3 : 1, &strText);
      Show(strText);
      return S_OK;
    }
    case ZQAD_TEST_SET_SLOT:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      // Changes the slot but leaves the key alone; the next ZQAD_SET_KEY overwrites this slot
      // again.
      m_nSlot = n;
      return S_OK;
    case ZQAD_TEST_ANSWER_WRONGLY:
      if (!args.Int(0, &n)) return DISP_E_TYPEMISMATCH;
      m_bAnswerWrongly = n != 0;
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

CZQControl* CreateAd() { return new CAdControl; }

}  // namespace

const ZQControlInfo kZQControlInfo = {ZQ_CLSID_AD, "ZQAdCtrl control", &CreateAd};
