// CWinApp: the one application object, its start-up, message loop and profile.
#pragma once

#include "afx/cstring.h"
#include "afx/wnd.h"

#include <windows.h>
// after windows.h
#include <commdlg.h>

class CDocTemplate;

// The framework's standard commands that an application's message map routes.
constexpr UINT ID_FILE_NEW = 0xE100;
constexpr UINT ID_FILE_OPEN = 0xE101;
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;
constexpr UINT ID_APP_ABOUT = 0xE140;

// The application is the last stop of a frame's commands (after the view, the
// document and the frame), through its own message map.
class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(const char* lpszAppName = nullptr);
  ~CWinApp() override;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // attributes
  HINSTANCE m_hInstance = nullptr;
  CString m_strCmdLine;
  int m_nCmdShow = SW_SHOWNORMAL;
  CWnd* m_pMainWnd = nullptr;
  CString m_strAppName;
  // The profile lives under HKCU\Software\<registry key>\<profile name>; with no
  // registry key it is the ini file named by the profile name. Code may switch
  // the profile name for a call and put it back.
  CString m_strRegistryKey;
  CString m_strProfileName;
  // Pages of a print preview, from the standard profile settings (0: not set).
  UINT m_nNumPreviewPages = 0;

  // overridables
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return m_nExitCode; }
  // Message loop with idle processing; returns at once when there is no main window.
  virtual int Run();
  virtual BOOL OnIdle(LONG lCount);
  // Offers a message to the PreTranslateMessage of its window and each parent
  // up to the main window; a message of a window outside the main window's
  // family is offered to the main window last. TRUE when one consumed it.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Shows AfxMessageBox's box (nIDPrompt: its string id, 0 for a text). The
  // program replaces it to show its own boxes; tests to answer them.
  virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

  // operations
  void SetRegistryKey(const char* lpszRegistryKey);
  // The standard settings of the profile: the print preview's page count
  // ("Settings", "PreviewPages"). This layer keeps no recent-file list, so
  // nMaxMRU must be 0 (no list is read).
  void LoadStdProfileSettings(UINT nMaxMRU);
  // Controls are drawn in 3-D by the system itself since its 4.0 versions:
  // there is no 3-D control library to load, and TRUE says they are on.
  BOOL Enable3dControls() { return TRUE; }
  // Registers with the shell the file type the document template names in its
  // document string (its id and name, the open command and, with bCompat, the
  // icon and the print commands; its extension when no other type has it). A
  // template that names no type registers nothing.
  void RegisterShellFileTypes(BOOL bCompat = FALSE);
  UINT GetProfileInt(const char* lpszSection, const char* lpszEntry, int nDefault);
  CString GetProfileString(const char* lpszSection, const char* lpszEntry,
                           const char* lpszDefault = nullptr);
  BOOL WriteProfileInt(const char* lpszSection, const char* lpszEntry, int nValue);
  // A null entry removes the section; a null value removes the entry.
  BOOL WriteProfileString(const char* lpszSection, const char* lpszEntry, const char* lpszValue);
  BOOL GetProfileBinary(const char* lpszSection, const char* lpszEntry, BYTE** ppData,
                        UINT* pBytes);
  BOOL WriteProfileBinary(const char* lpszSection, const char* lpszEntry, const void* pData,
                          UINT nBytes);

  // HKCU\Software\<key>\<profile> and its section subkey, opened for reading
  // and writing (created when missing); the caller closes them.
  HKEY GetAppRegistryKey();
  HKEY GetSectionKey(const char* lpszSection);

  void SetExitCode(int nCode) { m_nExitCode = nCode; }

  // documents
  // The application owns the template from here on.
  void AddDocTemplate(CDocTemplate* pTemplate);
  CDocTemplate* GetFirstDocTemplate() const { return m_pDocTemplate; }
  // A fresh document through the template: its frame becomes the main window.
  void OnFileNew();
  // A file chosen in the open dialog, through the template (which keeps the
  // document it has).
  void OnFileOpen();
  // The printer set-up dialog; the choice is kept for the next print.
  void OnFilePrintSetup();

  // The dialogs of those two: TRUE when the user chose.
  virtual BOOL DoPromptFileName(CString& fileName);
  virtual BOOL DoPrintSetupDialog(PRINTDLGA* pPD);

 private:
  CString IniPath() const;
  int m_nExitCode = 0;
  CDocTemplate* m_pDocTemplate = nullptr;
  HGLOBAL m_hDevMode = nullptr;  // the printer set-up's choice
  HGLOBAL m_hDevNames = nullptr;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// A box through the application's DoMessageBox (a system box when there is
// no application object); returns the button's result code.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The same with a string of the resource module.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));

// The program's entry: InitInstance, then Run when it succeeded, then ExitInstance.
int AfxWinMain(HINSTANCE hInstance, LPSTR lpCmdLine, int nCmdShow);
