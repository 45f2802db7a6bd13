// "CefBrowser.dll": web pages inside the program's windows. The program loads
// the library by name and looks every export up with GetProcAddress; the
// pointer types below are the exports' exact types.
//
// Calling convention: every export is a plain C call (__cdecl), exported
// undecorated. Every call is made on the thread that called Initialize (the
// user-interface thread); a call from another thread fails.
//
// A browser is the system's WebBrowser control, in-place active inside a child
// window of the parent, held by a small OLE site of the library's own. Its
// handle is a 32-bit value above 0; 0 means none.
//
// Page callbacks: a page calls window.external.SendClientMessage(text). The
// library then *sends* (never posts) WM_CEF_CALLBACK to the parent window the
// browser was created in, and only when that window still belongs to this
// process:
//   wParam  kCefCallbackMark
//   lParam  const char*: the text, UTF-8, NUL-terminated
// The text belongs to the library and is valid only while the message is
// handled: the window copies what it keeps and never frees it. Since any
// process can send a window this message number, a window checks
// IsBrowserCallback(wParam, lParam) before it reads lParam: it is TRUE only for
// the callback the library is delivering right now on this thread.
//
// Recording mode (for tests: pages cannot render where the tests run): with
// the environment variable ZENDRAL_BROWSER_RECORD set to 1 at Initialize, or
// after CefTestSetRecording(TRUE), browsers are plain child windows, and every
// call is kept as one line of text, read with CefTestGetRecord:
//   "initialize", "create N L,T,R,B url=U", "move N L,T,R,B", "load N U",
//   "js N SCRIPT", "callback N TEXT", "shutdown"
// The record stays in memory; it is never written anywhere.
//
// While recording (from an Initialize on), the system's WebBrowser control
// ({8856F961-340A-11D0-A96B-00C04FD705A2}, as CoCreateInstance makes it on the
// user-interface thread) is the library's stand-in: an in-place control whose
// window (class CEF_TEST_WEB_CONTROL_CLASS) renders nothing, whose Navigate
// (dispatch id 104) only records, and which offers DWebBrowserEvents2 through
// its connection point. The registered window message
// CEF_TEST_WINDOW_CLOSE_MESSAGE sent to its window plays a page that calls
// window.close(): the control fires WindowClosing (263; not a child window,
// cancel flag FALSE) to its sinks and answers 1. Its record lines:
//   "control K create L,T,R,B", "control K navigate U", "control K window.close",
//   "control K closing cancelled" or "control K closing not cancelled"
// A stand-in keeps the library loaded for the rest of the process.
#pragma once

#include <oaidl.h>
#include <windows.h>

#define CEF_BROWSER_CALL __cdecl

typedef int CEFBROWSER;

#define WM_CEF_CALLBACK (WM_USER + 1000)
#define CEF_TEST_WEB_CONTROL_CLASS "ZQCefTestWebControl"
#define CEF_TEST_WINDOW_CLOSE_MESSAGE "ZQCefTestWindowClose"
// "CEFB": the wParam of every page callback.
#define kCefCallbackMark ((WPARAM)0x43454642)

extern "C" {

// Starts OLE on the calling thread. TRUE on success; a second call is TRUE too.
typedef BOOL(CEF_BROWSER_CALL* PFN_Initialize)(HINSTANCE hInstance);
// Destroys every browser left and ends OLE.
typedef void(CEF_BROWSER_CALL* PFN_Shutdown)(void);
// A browser in the parent's client area from (left, top) to (right, bottom);
// the parent must be a window of the calling thread. pszUrl ANSI (the
// process's code page), "" or NULL for no page. 0 on failure. Without a page
// the web control comes up at the first LoadURL, which is FALSE when it cannot.
typedef CEFBROWSER(CEF_BROWSER_CALL* PFN_CreateBrowser)(HWND hParent, int left, int top, int right,
                                                        int bottom, const char* pszUrl);
typedef BOOL(CEF_BROWSER_CALL* PFN_MoveBrowseWindow)(CEFBROWSER hBrowser, int left, int top,
                                                     int right, int bottom);
typedef BOOL(CEF_BROWSER_CALL* PFN_LoadURL)(CEFBROWSER hBrowser, const char* pszUrl);
// Runs the script (ANSI) in the current page as JavaScript.
typedef BOOL(CEF_BROWSER_CALL* PFN_ExecuteJavaScript)(CEFBROWSER hBrowser, const char* pszScript);
typedef BOOL(CEF_BROWSER_CALL* PFN_IsBrowserCallback)(WPARAM wParam, LPARAM lParam);

// ---- Test tooling ------------------------------------------------------------------
// Browsers created from here on record (TRUE) or are real ones (FALSE).
typedef void(CEF_BROWSER_CALL* PFN_CefTestSetRecording)(BOOL bOn);
// Copies the record (lines ended by "\n") into the buffer, NUL-terminated and
// cut to fit; the record's full length. bClear empties it afterwards.
typedef int(CEF_BROWSER_CALL* PFN_CefTestGetRecord)(char* pBuffer, int nCapacity, BOOL bClear);
// Delivers the UTF-8 text as the browser's page would; the parent's result,
// 0 when nothing was delivered.
typedef LRESULT(CEF_BROWSER_CALL* PFN_CefTestPageCallback)(CEFBROWSER hBrowser,
                                                           const char* pszUtf8);
// The browser's window.external object (AddRef'd), for calling it the way a
// page's script does; NULL for an unknown browser.
typedef IDispatch*(CEF_BROWSER_CALL* PFN_CefTestGetExternal)(CEFBROWSER hBrowser);

}  // extern "C"
