// The run-state file that records how far a run got while the crash reporter
// is on, and the fallback file of events the reporter refused. Both are named
// from the user name made safe for a file name, in the program's folder.
// Portable: plain C files, no window code.
#pragma once

#include <ctime>
#include <string>

// A user name as a file name: letters, digits, "-", "_", "." and whole
// double-byte characters stay; anything that could leave the folder or name a
// device becomes "_". Never empty, at most 64 bytes.
std::string ZQSafeFileStem(const char* pszUserName);

// The values of a run-state file, the last line of each key winning.
struct ZQRunState {
  std::string strStartTime, strUserName, strWatch, strSchedule, strSocketClose, strMainFrameClose,
      strExitInstance;
};

class CRunStateFile {
 public:
  // Keys of the milestones.
  static constexpr const char* kWatch = "Watch";
  static constexpr const char* kSocketClose = "SocketClose";
  static constexpr const char* kMainFrameClose = "MainFrameClose";
  static constexpr const char* kExitInstance = "ExitInstance";

  // bOn: the crash reporter is on; the files exist only then. tStart is the
  // run's start, written in local time as "%Y%m%d%H%M%S".
  CRunStateFile(const std::string& strFolder, const char* pszUserName, time_t tStart, bool bOn);

  const std::string& Path() const { return m_strPath; }
  const std::string& FallbackPath() const { return m_strFallbackPath; }
  const std::string& StartText() const { return m_strStart; }

  // The eight lines of a new run (an earlier file is emptied). TRUE when off.
  bool Write();
  // Appends "key=value" to an existing file only.
  bool Update(const char* pszKey, const char* pszValue);
  // FALSE when off or when the file cannot be read.
  bool Read(ZQRunState* pOut) const;
  // Deletes the file when it is this run's (its start time is this run's).
  void Remove();
  // Appends "level:category:details:title" to the fallback file. TRUE when off.
  bool WriteFallback(int nLevel, const char* pszCategory, const char* pszDetails,
                     const char* pszTitle);

 private:
  bool m_bOn;
  std::string m_strUserName;
  std::string m_strStart;
  std::string m_strPath;
  std::string m_strFallbackPath;
};
