// The control theme held in memory: the ini (a file with its resource library,
// or the "ZQTheme.ini" entry of a resource pack) and the look-ups every
// owner-draw class reads its looks through. The theme object itself is
// portable; what touches the system (the resource library, the failure boxes)
// goes through a host. Images and cursors are Windows only.
#pragma once

#include "framework/services/zq_ini_file.h"
#include "framework/services/zq_nothrow_list.h"
#include "framework/services/zq_pack_file.h"

#include "afx/types.h"

#include <string>

// Theme modes: an ini file with a resource library, or a resource pack.
enum ODThemeMode : int { OD_THEME_PACK = 0, OD_THEME_FILE = 1 };

// The failure texts shown while loading.
extern const char* const kODMsgNoIni;
extern const char* const kODMsgNoResFile;
extern const char* const kODMsgNoPackFmt;  // "%s": the pack's path
extern const char* const kODMsgNoPackIni;

constexpr const char* kODPackIniEntry = "ZQTheme.ini";
constexpr const char* kODDefaultResFile = "ODCtrlRes.dll";
constexpr const char* kODResourceSection = "Resource";
constexpr const char* kODImageType = "ZQImage";

class CODSkinImage;

class IODThemeHost {
 public:
  virtual ~IODThemeHost() = default;
  // The resource library as data (never run); null when it cannot be loaded.
  virtual void* LoadResourceLibrary(const std::string& strPath) = 0;
  virtual void FreeResourceLibrary(void* hLibrary) = 0;
  // A failure box (stop icon, OK).
  virtual void ShowError(const std::string& strText) = 0;
};

class CODTheme {
 public:
  explicit CODTheme(IODThemeHost* pHost = nullptr) : m_pHost(pHost) {}
  virtual ~CODTheme();
  CODTheme(const CODTheme&) = delete;
  CODTheme& operator=(const CODTheme&) = delete;

  void SetHost(IODThemeHost* pHost) { m_pHost = pHost; }

  // operations
  // 1 loaded, 0 failed (after its box, except for an unparsable pack entry).
  // A load asked for while one runs (from inside its failure box) is
  // refused with 0 and changes nothing.
  int Load(const char* pszPath, int nMode);
  // Frees the library and empties the ini; the pack stays open.
  void Unload();
  int GetValue(const char* pszSection, const char* pszKey, int nDefault);
  // As CZQIniFile::GetString.
  int GetString(const char* pszSection, const char* pszKey, const char* pszDefault, char* pszBuffer,
                int nSize);
  BOOL GetPoint(const char* pszSection, const char* pszKey, int* pnX, int* pnY);
  // The pack entry named by [Resource] "ZQImage%d" / "Cursor%d"; empty when none.
  std::string ImageEntryName(int nId);
  std::string CursorEntryName(int nId);
  // A pack entry's bytes (mode 0 only); FALSE when missing or when there is
  // no memory for them.
  BOOL ReadPackEntry(const char* pszName, CZQNothrowList<BYTE>* pData);

#ifdef _WIN32
  // Images and cursors, decoded afresh at each request; the caller owns them.
  HBITMAP GetImage(int nId, const char* pszType);
  HBITMAP LoadPackImage(const char* pszEntry);
  HCURSOR GetCursor(int nId);
  HCURSOR LoadPackCursor(const char* pszEntry);
  void LoadImageSpec(const char* pszSpec, CODSkinImage* pImage);
#endif

  // attributes
  int GetMode() const { return m_nMode; }
  void* GetLibrary() const { return m_hLibrary; }
  const std::string& GetLibraryPath() const { return m_strLibraryPath; }

 private:
  int LoadFileTheme(const char* pszPath);
  int LoadPackTheme(const char* pszPath);
  void ShowError(const std::string& strText);

  IODThemeHost* m_pHost;

  // in order: the pack, the ini, the mode, the library
 public:
  CZQPackFile m_pack;
  CZQIniFile m_ini;

 private:
  int m_nMode = OD_THEME_FILE;
  void* m_hLibrary = nullptr;
  std::string m_strLibraryPath;
  bool m_bLoading = false;
};

// ---- the manager: one theme for the process ------------------------------------

// The theme every look-up reads.
CODTheme& ODGetTheme();

// Brings up the theme window (Windows) or nothing; FALSE when it cannot.
class IODThemeWindow {
 public:
  virtual ~IODThemeWindow() = default;
  virtual BOOL Create() = 0;
  virtual void Destroy() = 0;
};

// The manager's steps with the system parts given (the Windows ODCtrlInit
// passes its own; tests pass fakes).
int ODManagerInit(const char* pszPath, int nMode, IODThemeHost* pHost, IODThemeWindow* pWindow);
int ODManagerUninit();
int ODManagerReload();
BOOL ODIsInitialised();
const std::string& ODGetThemePath();
int ODGetThemeMode();

// Runs the eighteen class loaders in their order.
void ODRunClassLoaders();

// ---- look-ups ------------------------------------------------------------------------

int ODThemeGetValue(const char* pszSection, const char* pszKey, int nDefault);
int ODThemeGetString(const char* pszSection, const char* pszKey, const char* pszDefault,
                     char* pszBuffer, int nSize);
BOOL ODThemeGetPoint(const char* pszSection, const char* pszKey, int* pnX, int* pnY);

// Class loaders read with the current value as the default.
template <class T>
void ODThemeReadValue(const char* pszSection, const char* pszKey, T& value) {
  value = T(ODThemeGetValue(pszSection, pszKey, int(value)));
}
// A text setting of N bytes; a missing key keeps the current text.
void ODThemeReadText(const char* pszSection, const char* pszKey, char* pszValue, int nSize);
template <size_t N>
void ODThemeReadText(const char* pszSection, const char* pszKey, char (&szValue)[N]) {
  ODThemeReadText(pszSection, pszKey, szValue, int(N));
}
void ODThemeReadPoint(const char* pszSection, const char* pszKey, int* pnX, int* pnY);
