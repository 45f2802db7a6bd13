// The page windows: the shop and the result strip, the backpack and the buy
// page. Each shows a page of the game's web service through the browser
// library inside a colour-keyed tool window, created once hidden by the frame.
// What they need of the program comes in through PageServices, set before
// creation: the browser library, the address templates, the user name, a fresh
// ticket, the document's prop requests and the log.
#pragma once

#include "afx/dialog.h"
#include "table/popups/page_address.h"
#include "table/popups/popup_support.h"

#include <functional>
#include <memory>
#include <string>

constexpr UINT kPageCallbackMessage = WM_USER + 1000;
constexpr COLORREF kPageColourKey = 0xF33CF5;

struct PageServices {
  HMODULE hBrowserLib = nullptr;  // null: no browser at all
  std::function<std::string(const char*)>
      templateOf;                               // "ShopURL", "GameShow", "BackBagURL", "BuyURL"
  std::function<std::string()> userNameAnsi;    // the own player's user name
  std::function<std::string()> ticket;          // a fresh ticket ("" on failure)
  std::function<void(int)> refreshProps;        // item id
  std::function<void(int, int)> useProp;        // item id, prop type
  std::function<void(int, int)> switchProp;     // item id, prop type
  std::function<void(const std::string&)> log;  // one log line
};

// The browser library's exports, looked up at every use; a missing one is skipped.
class CPageBrowser {
 public:
  void SetLibrary(HMODULE hLib) { m_hLib = hLib; }
  bool HasLibrary() const { return m_hLib != nullptr; }
  bool Create(HWND hParent, const RECT& rc, const char* pszUrl);
  void Move(const RECT& rc);
  void Load(const std::string& url);
  void ExecuteJavaScript(const std::string& script);
  // True only for the callback our library is delivering now on this thread.
  bool IsOurCallback(WPARAM wParam, LPARAM lParam) const;
  int Handle() const { return m_hBrowser; }

 private:
  FARPROC Export(const char* pszName) const;
  HMODULE m_hLib = nullptr;
  int m_hBrowser = 0;
};

// What the page windows share: pictures, the close picture, the browser and the
// checks every callback passes before its JSON is read.
class CPageDlg : public CDialog {
  DECLARE_DYNAMIC(CPageDlg)

 public:
  explicit CPageDlg(UINT nIDTemplate) : m_nIDTemplate(nIDTemplate) {}
  ~CPageDlg() override;

  BOOL CreateHidden(CWnd* pParent, PageServices services);
  void ShowCentred();  // centred over the parent
  const RECT& CloseRect() const { return m_rcClose; }
  const CPageBrowser& Browser() const { return m_browser; }
  // The address last loaded, as logged (no ticket).
  const std::string& LoadedAddressLogged() const { return m_strLoadedLogged; }

 protected:
  // The template's key, the background file, the close picture's top, the
  // browser's rectangle in a window of that size and its first address.
  virtual const char* TemplateKey() const = 0;
  // The source name its log lines begin with.
  virtual const char* SourceName() const = 0;
  virtual const char* BackgroundFile() const = 0;
  virtual int CloseTop() const = 0;
  virtual RECT BrowserRect(int w, int h) const = 0;
  // Empty for every window, the buy page too: a raw template would carry its
  // placeholders to the server; each opening loads the built address.
  virtual std::string FirstAddress() const { return std::string(); }
  virtual void OnPageCallback(const PageCallback& cb, bool bHasData) = 0;
  virtual void FillBackground(Gdiplus::Graphics&, const RECT&) {}

  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnLButtonUp(UINT nFlags, CPoint point) override;
  LRESULT OnNcHitTest(CPoint point) override;
  void OnTimer(UINT_PTR nIDEvent) override;
  LRESULT OnPrintClient(WPARAM wParam, LPARAM lParam);
  LRESULT OnBrowserCallback(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // Builds the address from the template and loads it; nothing without the library.
  void LoadPage(bool bEncodeReturnUrl, const char* pszLogTag);
  void Log(const std::string& line) const;
  std::string Template() const;
  void PaintTo(HDC hDC);
  void LoadPictures();

  PageServices m_services;
  CPageBrowser m_browser;
  std::unique_ptr<Gdiplus::Bitmap> m_pImgBack;
  std::unique_ptr<Gdiplus::Bitmap> m_pImgClose;
  bool m_bPicturesLoaded = false;
  RECT m_rcClose{};

 private:
  bool CallbackFromOurPage() const;
  UINT m_nIDTemplate;
  std::string m_strLoadedUrlHost;
  std::string m_strLoadedLogged;
};

class CShopDlg : public CPageDlg {
  DECLARE_DYNAMIC(CShopDlg)

 public:
  enum { IDD = 304 };
  CShopDlg() : CPageDlg(IDD) {}
  void LoadShopPage() {
    LoadPage(false,
             "\xA1\xBE"
             "CEF\xBC\xD3\xD4\xD8URL\xA1\xBF");
  }
  // Asks the active document to send the refresh-props request for the item.
  void RefreshProps(int nItemId);

 protected:
  const char* TemplateKey() const override { return "ShopURL"; }
  const char* SourceName() const override { return "ShopDlg"; }
  const char* BackgroundFile() const override { return "theme\\shopbk.png"; }
  int CloseTop() const override { return 30; }
  RECT BrowserRect(int w, int h) const override { return {2, 86, w - 2, h - 12}; }
  void OnPageCallback(const PageCallback& cb, bool bHasData) override;
};

class CBackbagDlg : public CPageDlg {
 public:
  enum { IDD = 303 };
  CBackbagDlg() : CPageDlg(IDD) {}
  void LoadBackbagPage() {
    LoadPage(false,
             "\xA1\xBE"
             "CEF\xBC\xD3\xD4\xD8URL\xA1\xBF");
  }
  // A script for the current page (the document's answer to a failed use).
  void ExecuteJavaScript(const std::string& script);

 protected:
  const char* TemplateKey() const override { return "BackBagURL"; }
  const char* SourceName() const override { return "BackbagDlg"; }
  const char* BackgroundFile() const override { return "theme\\backbagbk.png"; }
  int CloseTop() const override { return 30; }
  RECT BrowserRect(int w, int h) const override { return {2, 86, w - 2, h - 12}; }
  void OnPageCallback(const PageCallback& cb, bool bHasData) override;
};

class CBuyDlg : public CPageDlg {
 public:
  enum { IDD = 305 };
  CBuyDlg() : CPageDlg(IDD) {}
  void LoadBuyPage() {
    LoadPage(false,
             "\xA1\xBE"
             "CEF\xBC\xD3\xD4\xD8URL\xA1\xBF");
  }

 protected:
  const char* TemplateKey() const override { return "BuyURL"; }
  const char* SourceName() const override { return "BuyDlg"; }
  const char* BackgroundFile() const override { return "theme\\buy.png"; }
  int CloseTop() const override { return 7; }
  RECT BrowserRect(int, int h) const override { return {4, 46, 364, h - 12}; }
  void OnPageCallback(const PageCallback& cb, bool bHasData) override;
  void FillBackground(Gdiplus::Graphics& g, const RECT& rc) override;
};

// The result strip under the result panel: a browser only, no pictures.
class CResultExDlg : public CDialog {
  DECLARE_DYNAMIC(CResultExDlg)

 public:
  enum { IDD = 306 };
  static constexpr int kStripWidth = 926, kStripHeight = 125;
  CResultExDlg() = default;
  ~CResultExDlg() override;
  BOOL CreateHidden(CWnd* pParent, PageServices services);
  // The frame places the strip and loads the real address.
  void LoadResultPage();
  const CPageBrowser& Browser() const { return m_browser; }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  LRESULT OnNcHitTest(CPoint point) override;
  DECLARE_MESSAGE_MAP()

 private:
  PageServices m_services;
  CPageBrowser m_browser;
};
