/*
 * Loads a control theme, answers look-ups from its ini, and runs the one theme of the process
 * through a small manager. ODManagerInit notes the path, mode, host and window, then
 * ODManagerReload loads the theme and runs the class loaders, which read their looks back through
 * the look-up functions at the end. In file mode the theme is an ini plus a resource library; in
 * pack mode the ini and the images are entries of one pack. The host must be set before a load,
 * since the library and the failure boxes go through it.
 */
#include "odctrl/od_theme.h"

#include "odctrl/od_theme_values.h"

#include "framework/services/zq_file_io.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const kODMsgNoIni = "无法找到配置文件，初始化自绘控件类库失败！";
const char* const kODMsgNoResFile = "无法找到资源文件，初始化自绘控件类库失败！";
const char* const kODMsgNoPackFmt = "无法找到资源包%s，初始化自绘控件类库失败";
const char* const kODMsgNoPackIni = "无法在资源包中找到配置文件，初始化自绘控件类库失败！";

namespace {

// Values are read through a buffer of this size, as the theme has always done.
constexpr int kValueBuffer = 256;
// Entry names of images and cursors.
constexpr int kEntryNameBuffer = 260;

}  // namespace

CODTheme::~CODTheme() { Unload(); }

void CODTheme::ShowError(const std::string& strText) {
  if (m_pHost) m_pHost->ShowError(strText);
}

int CODTheme::Load(const char* pszPath, int nMode) {
  if (!pszPath) return 0;
  // Unload tests m_nMode to decide whether a library must be freed, so it has to run while the old
  // mode is still set.
  Unload();
  m_nMode = nMode;
  const int nLoaded = nMode ? LoadFileTheme(pszPath) : LoadPackTheme(pszPath);
  // A theme that failed is wholly unloaded: no half of it answers look-ups.
  if (!nLoaded) m_ini.Clear();
  return nLoaded;
}

// Success depends on the library alone: a bad ini shows its box, but the load goes on and can
// still return 1. Without a host there is no library, so the result is 0.
int CODTheme::LoadFileTheme(const char* pszPath) {
  // A missing or unparsable ini still loads, with none of it: every class
  // keeps its built-in looks. A text cut short keeps the lines before the
  // fault, so those go too.
  const BOOL bIni = m_ini.LoadFile(pszPath, FALSE, nullptr, FALSE);
  if (!bIni) {
    m_ini.Clear();
    ShowError(kODMsgNoIni);
  }
  char szName[kValueBuffer] = {};
  m_ini.GetString(kODResourceSection, "ResFile", kODDefaultResFile, szName, kValueBuffer);
  // The in-memory ini drops a key with an empty value; an empty ResFile still
  // names no library rather than the default one.
  std::vector<BYTE> text;
  if (bIni && ZQReadWholeFile(pszPath, FALSE, &text) &&
      ODIniKeyIsEmpty(reinterpret_cast<const char*>(text.data()), text.size(), kODResourceSection,
                      "ResFile"))
    szName[0] = '\0';
  m_strLibraryPath = ODResourceLibraryPath(pszPath, szName);
  m_hLibrary = m_pHost ? m_pHost->LoadResourceLibrary(m_strLibraryPath) : nullptr;
  if (m_hLibrary) return 1;
  ShowError(kODMsgNoResFile);
  return 0;
}

int CODTheme::LoadPackTheme(const char* pszPath) {
  if (!m_pack.Open(pszPath, 0)) {
    // The format's length counts the two characters of "%s", which the path replaces, so format,
    // path and terminator fit with room to spare.
    std::vector<char> text(std::strlen(kODMsgNoPackFmt) + std::strlen(pszPath) + 1);
    std::snprintf(text.data(), text.size(), kODMsgNoPackFmt, pszPath);
    ShowError(text.data());
    return 0;
  }
  BYTE* pData = nullptr;
  BYTE* pExtra = nullptr;
  int nSize = 0, nExtra = 0;
  if (!m_pack.ReadEntry(kODPackIniEntry, &pData, &nSize, &pExtra, &nExtra)) {
    ShowError(kODMsgNoPackIni);
    return 0;
  }
  const BOOL bParsed = m_ini.LoadBuffer(pData, nSize, FALSE, nullptr);
  // After a successful read both blocks belong to this method, whatever the parse gives, so they
  // are freed before the result is looked at.
  std::free(pData);
  std::free(pExtra);
  return bParsed ? 1 : 0;
}

void CODTheme::Unload() {
  // Only file mode holds a library. The handle is cleared once freed, so a second call does not
  // free it again; the mode and the library path stay.
  if (m_nMode && m_hLibrary) {
    if (m_pHost) m_pHost->FreeResourceLibrary(m_hLibrary);
    m_hLibrary = nullptr;
  }
  m_ini.Clear();
}

// An empty text gives nDefault, but a text that is no number gives 0: "12px" reads as 12 and "abc"
// as 0, whatever the default is.
int CODTheme::GetValue(const char* pszSection, const char* pszKey, int nDefault) {
  char szValue[kValueBuffer] = {};
  m_ini.GetString(pszSection, pszKey, szValue, szValue, kValueBuffer);
  return ODParseValue(szValue, nDefault);
}

int CODTheme::GetString(const char* pszSection, const char* pszKey, const char* pszDefault,
                        char* pszBuffer, int nSize) {
  return m_ini.GetString(pszSection, pszKey, pszDefault, pszBuffer, nSize);
}

BOOL CODTheme::GetPoint(const char* pszSection, const char* pszKey, int* pnX, int* pnY) {
  char szValue[kValueBuffer] = {};
  m_ini.GetString(pszSection, pszKey, szValue, szValue, kValueBuffer);
  return ODParsePoint(szValue, pnX, pnY);
}

namespace {

std::string EntryName(CZQIniFile& ini, const char* pszFormat, int nId) {
  // The longest key is "ZQImage" with the 11 characters of -2147483648, which takes 19 bytes with
  // its terminator.
  char szKey[32];
  std::snprintf(szKey, sizeof szKey, pszFormat, nId);
  char szName[kEntryNameBuffer] = {};
  ini.GetString(kODResourceSection, szKey, "", szName, kEntryNameBuffer);
  return szName;
}

}  // namespace

std::string CODTheme::ImageEntryName(int nId) { return EntryName(m_ini, "ZQImage%d", nId); }
std::string CODTheme::CursorEntryName(int nId) { return EntryName(m_ini, "Cursor%d", nId); }

BOOL CODTheme::ReadPackEntry(const char* pszName, std::vector<BYTE>* pData) {
  // An id that [Resource] does not name arrives here as the empty name from EntryName and is
  // refused before the pack is asked.
  if (m_nMode != OD_THEME_PACK || !pszName || !*pszName) return FALSE;
  BYTE* pBytes = nullptr;
  BYTE* pExtra = nullptr;
  int nSize = 0, nExtra = 0;
  if (!m_pack.ReadEntry(pszName, &pBytes, &nSize, &pExtra, &nExtra)) return FALSE;
  // A size of zero or less gives an empty list and still TRUE.
  pData->assign(pBytes, pBytes + (nSize > 0 ? nSize : 0));
  std::free(pBytes);
  std::free(pExtra);
  return TRUE;
}

// ---- the manager ------------------------------------------------------------------

namespace {

// bInitialised is set only by a successful ODManagerReload and cleared by ODManagerUninit. The
// path and the mode outlive both, as a reload takes them from here.
struct ODManagerState {
  std::string strPath;
  int nMode = 0;
  int bInitialised = 0;
  IODThemeWindow* pWindow = nullptr;
};

ODManagerState& State() {
  static ODManagerState state;
  return state;
}

}  // namespace

CODTheme& ODGetTheme() {
  static CODTheme theme;
  return theme;
}

int ODManagerInit(const char* pszPath, int nMode, IODThemeHost* pHost, IODThemeWindow* pWindow) {
  ODManagerState& s = State();
  // A second start while running reports success and ignores its arguments: path, mode, host and
  // window stay those of the first.
  if (s.bInitialised) return 1;
  s.strPath = pszPath ? pszPath : "";
  s.nMode = nMode;
  ODGetTheme().SetHost(pHost);
  s.pWindow = pWindow;
  if (pWindow) pWindow->Create();
  if (ODManagerReload()) return 1;
  // A failed start leaves no window behind; a later start makes it anew.
  if (pWindow) pWindow->Destroy();
  s.pWindow = nullptr;
  return 0;
}

int ODManagerUninit() {
  ODManagerState& s = State();
  if (!s.bInitialised) return 0;
  // The flag goes down first, so a call made from within Destroy returns 0 instead of tearing down
  // twice.
  s.bInitialised = 0;
  if (s.pWindow) s.pWindow->Destroy();
  s.pWindow = nullptr;
  ODGetTheme().Unload();
  return 1;
}

// Load drops the old theme before it reads the new one. If it fails, the class loaders do not run,
// so the classes keep the settings they have, and bInitialised keeps its former value.
int ODManagerReload() {
  ODManagerState& s = State();
  if (!ODGetTheme().Load(s.strPath.c_str(), s.nMode)) return 0;
  ODRunClassLoaders();
  s.bInitialised = 1;
  return 1;
}

BOOL ODIsInitialised() { return State().bInitialised ? TRUE : FALSE; }
const std::string& ODGetThemePath() { return State().strPath; }
int ODGetThemeMode() { return State().nMode; }

// ---- look-ups -------------------------------------------------------------------------

int ODThemeGetValue(const char* pszSection, const char* pszKey, int nDefault) {
  return ODGetTheme().GetValue(pszSection, pszKey, nDefault);
}

int ODThemeGetString(const char* pszSection, const char* pszKey, const char* pszDefault,
                     char* pszBuffer, int nSize) {
  return ODGetTheme().GetString(pszSection, pszKey, pszDefault, pszBuffer, nSize);
}

BOOL ODThemeGetPoint(const char* pszSection, const char* pszKey, int* pnX, int* pnY) {
  return ODGetTheme().GetPoint(pszSection, pszKey, pnX, pnY);
}

// The copy of the current text is bounded by nSize, so a buffer without a terminator is not read
// past its end.
void ODThemeReadText(const char* pszSection, const char* pszKey, char* pszValue, int nSize) {
  if (!pszValue || nSize <= 0) return;
  // The current text is the default; the ini must not copy onto its own source.
  const std::string current(pszValue, strnlen(pszValue, size_t(nSize)));
  ODThemeGetString(pszSection, pszKey, current.c_str(), pszValue, nSize);
}

// An empty value leaves both coordinates alone, so the caller's current point serves as the
// default and the result need not be tested.
void ODThemeReadPoint(const char* pszSection, const char* pszKey, int* pnX, int* pnY) {
  ODThemeGetPoint(pszSection, pszKey, pnX, pnY);
}
