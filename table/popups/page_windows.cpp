/*
 * Hosts web pages in dialog windows through a browser library whose exports are looked up by name.
 * CPageDlg carries the common path: CreateHidden stores the services and creates window and
 * browser, LoadPage builds, logs and loads an address, and OnBrowserCallback checks and parses a
 * page's message before handing it to the derived window's OnPageCallback. The derived windows
 * turn that record into calls on PageServices or hide themselves. CResultExDlg stands apart, with
 * its own creation and loading and no callback handler. Services have to be set before the window
 * exists, because OnInitDialog already uses them.
 */
#include "table/popups/page_windows.h"

#include "game/ticket_text.h"
#include "outside/cefbrowser/cef_browser.h"

#include <cstdio>
#include <vector>

namespace {

using namespace Gdiplus;

// The page's UTF-8 text in the ANSI code page.
std::string Utf8ToAnsi(const char* pszUtf8) {
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, pszUtf8, -1, nullptr, 0);
  // A count of 1 is the terminator alone and 0 is a failure; both give an empty result.
  if (n <= 1) return std::string();
  std::wstring w(size_t(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, pszUtf8, -1, &w[0], n);
  const int m = ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (m <= 1) return std::string();
  std::string a(size_t(m), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, &a[0], m, nullptr, nullptr);
  // The count included the terminating zero, which must not stay inside the string.
  a.resize(size_t(m - 1));
  return a;
}

std::string AnsiToUtf8(const std::string& text) {
  const std::wstring w = ZQWideFromAnsi(text);
  if (w.empty()) return std::string();
  // The length is passed explicitly, so the count has no terminator and nothing needs trimming
  // afterwards.
  const int n =
      ::WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
  std::string u(size_t(n > 0 ? n : 0), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), &u[0], n, nullptr, nullptr);
  return u;
}

// AnsiToUtf8, then the page-address encoding: the result strip's return address.
std::string Utf8UrlEncode(const std::string& text) { return ZQUrlEncode(AnsiToUtf8(text)); }

// The literal is split because a hex escape takes in every hex digit after it: joined, "\xBE"
// would swallow the letters C, E and F. The other log texts here are split for the same reason.
constexpr char kCallbackTag[] =
    "\xA1\xBE"
    "CEF\xBB\xD8\xB5\xF7\xA1\xBF";  // 【CEF回调】

// A log line of a page window: its source and line first, as every line of the
// game's windows has them.
std::string SourceLine(const char* pszSource, int nLine, const std::string& rest) {
  return std::string(pszSource) + "(" + std::to_string(nLine) + ")" + rest;
}

}  // namespace

// ---- the browser library ----------------------------------------------------------

FARPROC CPageBrowser::Export(const char* pszName) const {
  // A null result stands for both no library and a missing export, so callers need just one test.
  return m_hLib ? ::GetProcAddress(m_hLib, pszName) : nullptr;
}

bool CPageBrowser::Create(HWND hParent, const RECT& rc, const char* pszUrl) {
  auto pfn = reinterpret_cast<PFN_CreateBrowser>(reinterpret_cast<void*>(Export("CreateBrowser")));
  if (!pfn) return false;
  // The library receives the four edges of the rectangle, not a width and height. While the handle
  // is 0, Move, Load and ExecuteJavaScript do nothing.
  m_hBrowser = pfn(hParent, rc.left, rc.top, rc.right, rc.bottom, pszUrl ? pszUrl : "");
  return m_hBrowser != 0;
}

void CPageBrowser::Move(const RECT& rc) {
  auto pfn =
      reinterpret_cast<PFN_MoveBrowseWindow>(reinterpret_cast<void*>(Export("MoveBrowseWindow")));
  if (pfn && m_hBrowser) pfn(m_hBrowser, rc.left, rc.top, rc.right, rc.bottom);
}

void CPageBrowser::Load(const std::string& url) {
  auto pfn = reinterpret_cast<PFN_LoadURL>(reinterpret_cast<void*>(Export("LoadURL")));
  if (pfn && m_hBrowser) pfn(m_hBrowser, url.c_str());
}

void CPageBrowser::ExecuteJavaScript(const std::string& script) {
  auto pfn =
      reinterpret_cast<PFN_ExecuteJavaScript>(reinterpret_cast<void*>(Export("ExecuteJavaScript")));
  if (pfn && m_hBrowser) pfn(m_hBrowser, script.c_str());
}

bool CPageBrowser::IsOurCallback(WPARAM wParam, LPARAM lParam) const {
  auto pfn =
      reinterpret_cast<PFN_IsBrowserCallback>(reinterpret_cast<void*>(Export("IsBrowserCallback")));
  // Without this export no callback is accepted.
  return pfn && pfn(wParam, lParam);
}

// ---- the shared page window ---------------------------------------------------------

IMPLEMENT_DYNAMIC(CPageDlg, CDialog)

BEGIN_MESSAGE_MAP(CPageDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_LBUTTONUP()
  ON_WM_NCHITTEST()
  ON_WM_TIMER()
  ON_MESSAGE(WM_PRINTCLIENT, OnPrintClient)
  ON_MESSAGE(kPageCallbackMessage, OnBrowserCallback)
END_MESSAGE_MAP()

CPageDlg::~CPageDlg() {
  // The derived part is already gone here, so nothing handled during this DestroyWindow may rely
  // on its overrides.
  if (m_hWnd) DestroyWindow();
}

BOOL CPageDlg::CreateHidden(CWnd* pParent, PageServices services) {
  // Both assignments come before Create, since OnInitDialog runs inside it and needs the library,
  // the templates and the log.
  m_services = std::move(services);
  m_browser.SetLibrary(m_services.hBrowserLib);
  return Create(m_nIDTemplate, pParent);
}

void CPageDlg::ShowCentred() {
  CenterWindow(GetParent());
  ShowWindow(SW_SHOW);
}

std::string CPageDlg::Template() const {
  // An empty template names no host, so CallbackFromOurPage then refuses every callback.
  return m_services.templateOf ? m_services.templateOf(TemplateKey()) : std::string();
}

void CPageDlg::Log(const std::string& line) const {
  if (m_services.log) m_services.log(line);
}

BOOL CPageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowWindow(SW_HIDE);
  ZQMakeColourKeyedToolWindow(m_hWnd, kPageColourKey);
  // Sized by the background as it decodes: a header alone may state a size its
  // body never gives, and a picture that draws nothing leaves the window 0 x 0.
  // Let go again until the first paint: most page windows are never shown.
  const SIZE size = ZQPopupPictureSize(BackgroundFile());
  const int w = size.cx, h = size.cy;
  SetWindowPos(nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  char line[96];
  std::snprintf(
      line, sizeof line,
      "%s(%d) \xBC\xD3\xD4\xD8"
      "cef  m_hModule:%08llx",  // 加载cef
      SourceName(), __LINE__,
      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(m_services.hBrowserLib)));
  Log(line);
  // The derived window fits the browser into the background: for a picture of 800 x 600 the shop's
  // browser spans 2, 86 to 798, 588.
  if (m_browser.HasLibrary()) m_browser.Create(m_hWnd, BrowserRect(w, h), FirstAddress().c_str());
  return TRUE;
}

void CPageDlg::LoadPage(bool bEncodeReturnUrl, const char* pszLogTag) {
  if (!m_browser.HasLibrary()) return;
  const std::string user = m_services.userNameAnsi ? m_services.userNameAnsi() : std::string();
  // The ticket is asked for at each load, not kept from an earlier one.
  const std::string ticket = m_services.ticket ? m_services.ticket() : std::string();
  const PageAddress a = BuildPageAddress(Template(), AnsiToUtf8(user), ticket, bEncodeReturnUrl);
  Log(SourceLine(SourceName(), __LINE__, std::string(pszLogTag) + " strURL:" + a.logged));
  // Stored before Load, so a callback arriving while the page loads is already compared with the
  // new host.
  m_strLoadedUrlHost = PageHost(a.url);
  m_strLoadedLogged = a.logged;
  m_browser.Load(a.url);
}

bool CPageDlg::CallbackFromOurPage() const {
  // Only a page we loaded from the configured host may ask for anything.
  const std::string configured = PageHost(Template());
  // The test for empty matters before the first load, when an unusable template and the unset host
  // would otherwise count as equal. The template is read anew each time, so a changed host refuses
  // callbacks until the next LoadPage.
  return !configured.empty() && configured == m_strLoadedUrlHost;
}

LRESULT CPageDlg::OnBrowserCallback(WPARAM wParam, LPARAM lParam) {
  // lParam is treated as a string pointer only after the library confirms that it is delivering
  // this callback; any other message with the same number may carry an arbitrary value there.
  if (!m_browser.IsOurCallback(wParam, lParam) || !lParam) return 0;
  if (!CallbackFromOurPage()) return 0;
  const std::string text = Utf8ToAnsi(reinterpret_cast<const char*>(lParam));
  if (text.empty()) return 0;
  PageCallback cb;
  bool hasData = false;
  // Malformed text or a member of the wrong type drops the whole message, so a derived window
  // never sees a half-read record. An empty object does get through, with hasData false.
  if (!ParsePageCallback(text.c_str(), &cb, &hasData)) return 0;
  char id[32];
  std::snprintf(id, sizeof id, ", nMsgId:%d", cb.nMsgId);
  Log(SourceLine(SourceName(), __LINE__, std::string(kCallbackTag) + " strPara:" + text + id));
  OnPageCallback(cb, hasData);
  return 0;
}

void CPageDlg::OnPaint() {
  PAINTSTRUCT ps;
  HDC hDC = ::BeginPaint(m_hWnd, &ps);
  PaintTo(hDC);
  ::EndPaint(m_hWnd, &ps);
}

LRESULT CPageDlg::OnPrintClient(WPARAM wParam, LPARAM) {
  // wParam carries the device context to draw into, and the shared PaintTo keeps this picture the
  // same as the one on screen.
  PaintTo(HDC(wParam));
  return 0;
}

void CPageDlg::LoadPictures() {
  if (m_bPicturesLoaded) return;
  // Set before the loads, so a picture that fails is not tried again at every paint; PaintTo skips
  // null pictures.
  m_bPicturesLoaded = true;
  m_pImgBack = ZQLoadPopupPicture(BackgroundFile());
  m_pImgClose = ZQLoadPopupPicture("theme\\close.png");
}

void CPageDlg::PaintTo(HDC hDC) {
  LoadPictures();
  RECT rc;
  ::GetClientRect(m_hWnd, &rc);
  Graphics g(hDC);
  g.SetInterpolationMode(InterpolationModeHighQuality);
  // Comes before the picture, so the fill shows only where the background leaves the window
  // uncovered or is transparent.
  FillBackground(g, rc);
  if (Bitmap* p = m_pImgBack.get())
    g.DrawImage(p, INT(rc.left), INT(rc.top), INT(p->GetWidth()), INT(p->GetHeight()));
  const int cw = ZQPictureWidth(m_pImgClose.get()), ch = ZQPictureHeight(m_pImgClose.get());
  // Worked out at every paint and then used for clicks and hit tests; until the first paint it is
  // empty and no click closes the window. In a shop window 800 wide, a close picture of 30 x 30
  // stands at 750, 30 to 780, 60.
  m_rcClose = {rc.right - cw - 20, rc.top + CloseTop(), rc.right - 20, rc.top + CloseTop() + ch};
  if (Bitmap* p = m_pImgClose.get())
    g.DrawImage(p, INT(m_rcClose.left), INT(m_rcClose.top), INT(cw), INT(ch));
}

void CPageDlg::OnLButtonUp(UINT nFlags, CPoint point) {
  CDialog::OnLButtonUp(nFlags, point);
  // Hidden, not destroyed: the window and its browser stay for the next showing.
  if (::PtInRect(&m_rcClose, point)) ShowWindow(SW_HIDE);
}

LRESULT CPageDlg::OnNcHitTest(CPoint point) { return ZQDragHitTest(m_hWnd, point, m_rcClose); }

void CPageDlg::OnTimer(UINT_PTR nIDEvent) { CDialog::OnTimer(nIDEvent); }

// ---- the four windows ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CShopDlg, CPageDlg)

void CShopDlg::OnPageCallback(const PageCallback& cb, bool bHasData) {
  // A callback naming none of the members asks for nothing: no refresh of a
  // prop 0 for a bare "{}". One that names any refreshes (absent ones read 0).
  if (bHasData) RefreshProps(cb.nItemGuid);
}

void CShopDlg::RefreshProps(int nItemId) {
  // Without the service the request is silently dropped.
  if (m_services.refreshProps) m_services.refreshProps(nItemId);
}

void CBackbagDlg::OnPageCallback(const PageCallback& cb, bool bHasData) {
  // A callback that names none of the members asks for nothing: no request for
  // a prop 0 of type 0.
  if (!bHasData) return;
  // An absent effectType reads as 0 and so counts as a use: itemguid 7 with proptype 2 alone calls
  // useProp(7, 2). Values other than 0 and 1 do nothing.
  if (cb.nEffectType == 0 && m_services.useProp) m_services.useProp(cb.nItemGuid, cb.nPropType);
  if (cb.nEffectType == 1 && m_services.switchProp)
    m_services.switchProp(cb.nItemGuid, cb.nPropType);
}

void CBackbagDlg::ExecuteJavaScript(const std::string& script) {
  if (!m_browser.HasLibrary()) return;
  // The call is skipped silently when there is no browser or no such export, so the log line below
  // records the attempt, not its success.
  m_browser.ExecuteJavaScript(script);
  Log("\xA1\xBE"
      "ExecuteJavaScript\xA1\xBFstr:" +
      script);
}

void CBuyDlg::OnPageCallback(const PageCallback& cb, bool bHasData) {
  if (!bHasData) return;
  // Action 1 closes the window without a request. Any other value, including the 0 of an absent
  // member, uses the prop first and then closes.
  if (cb.nAction == 1) {
    ShowWindow(SW_HIDE);
    return;
  }
  if (m_services.useProp) m_services.useProp(cb.nItemGuid, cb.nPropType);
  ShowWindow(SW_HIDE);
}

void CBuyDlg::FillBackground(Gdiplus::Graphics& g, const RECT& rc) {
  // The same colour as kPageColourKey, in the other byte order: Color takes alpha, red, green,
  // blue, while a COLORREF has blue highest, so 0xF33CF5 is also red F5, green 3C, blue F3. The
  // two must change together, or the uncovered parts stop matching the key.
  SolidBrush key{Color(0xFFF53CF3)};
  g.FillRectangle(&key, INT(rc.left), INT(rc.top), INT(rc.right - rc.left),
                  INT(rc.bottom - rc.top));
}

// ---- the result strip ---------------------------------------------------------------

IMPLEMENT_DYNAMIC(CResultExDlg, CDialog)

BEGIN_MESSAGE_MAP(CResultExDlg, CDialog)
  ON_WM_PAINT()
  ON_WM_SIZE()
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CResultExDlg::~CResultExDlg() {
  if (m_hWnd) DestroyWindow();
}

BOOL CResultExDlg::CreateHidden(CWnd* pParent, PageServices services) {
  // As in the page windows, the services must be in place before Create runs OnInitDialog.
  m_services = std::move(services);
  m_browser.SetLibrary(m_services.hBrowserLib);
  return Create(IDD, pParent);
}

BOOL CResultExDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowWindow(SW_HIDE);
  if (m_browser.HasLibrary()) {
    // The browser starts empty: the raw template would carry the placeholders.
    const RECT rc{0, 0, 956, 174};
    m_browser.Create(m_hWnd, rc, "");
    m_browser.Move(rc);
  }
  return TRUE;
}

void CResultExDlg::LoadResultPage() {
  if (!m_browser.HasLibrary()) return;
  const std::string tmpl =
      m_services.templateOf ? m_services.templateOf("GameShow") : std::string();
  const std::string user = m_services.userNameAnsi ? m_services.userNameAnsi() : std::string();
  const std::string ticket = m_services.ticket ? m_services.ticket() : std::string();
  // The return address, as the lobby's ini holds it, goes in as UTF-8.
  const PageAddress a = BuildPageAddress(tmpl, AnsiToUtf8(user), ticket, true, &Utf8UrlEncode);
  if (m_services.log)
    m_services.log(SourceLine("ResultExDlg", __LINE__,
                              "\xA1\xBE\xBD\xE1\xB9\xFB\xB6\xD4\xBB\xB0\xBF\xF2 "
                              "CEF\xBC\xD3\xD4\xD8URL\xA1\xBF strURL:" +
                                  a.logged));
  m_browser.Load(a.url);
}

// Nothing is drawn, but the region must be validated, or Windows would keep sending WM_PAINT.
void CResultExDlg::OnPaint() { ::ValidateRect(m_hWnd, nullptr); }

void CResultExDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // A size with no width or no height has nothing to repaint.
  if (cx && cy) Invalidate();
}

LRESULT CResultExDlg::OnNcHitTest(CPoint) {
  // Answering client while visible keeps a press on the strip from starting a window drag, as a
  // caption would.
  return ::IsWindowVisible(m_hWnd) ? HTCLIENT : HTCAPTION;
}
