/*
 * Keeps a small text file of key=value lines that tells how far one run got, plus a second file
 * that collects events. The constructor only prepares paths and the start text; Write must then
 * create the state file, because Update opens an existing one. Updates are appended rather than
 * edited in place, and Read lets a later line overwrite an earlier one. No handle stays open
 * between calls. The start text ties the file to its run, and Remove compares it before deleting.
 */
#include "game/run_state.h"

#include <cstdio>
#include <cstring>

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif
constexpr size_t kMaxStem = 64;

bool IsPlain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.';
}
// A trail byte that Windows could read as part of a path when the name is not
// taken as code page 936.
bool IsPathByte(unsigned char c) { return std::strchr("\\/:*?\"<>|", c) != nullptr; }

// Compares the part before the first dot, because Windows takes "con.txt" for the device too.
// "com1.log" gives "COM1" and matches; "COM10" has five characters and does not.
bool IsDeviceName(const std::string& stem) {
  static const char* const kNames[] = {"CON", "PRN", "AUX", "NUL"};
  std::string base = stem.substr(0, stem.find('.'));
  for (char& c : base) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  for (const char* n : kNames)
    if (base == n) return true;
  return base.size() == 4 && (base.compare(0, 3, "COM") == 0 || base.compare(0, 3, "LPT") == 0) &&
         base[3] >= '0' && base[3] <= '9';
}

std::string LocalTimeText(time_t t) {
  struct tm tmLocal {};
#ifdef _WIN32
  localtime_s(&tmLocal, &t);
#else
  localtime_r(&t, &tmLocal);
#endif
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tmLocal);
  return buf;
}

// One line without its line end; FALSE at the end of the file.
bool ReadLine(FILE* f, std::string* pLine) {
  pLine->clear();
  // An int, so that the byte 0xFF stays distinct from EOF.
  int c;
  // Tells an empty line, which returns true with no text, from the end of the file.
  bool bAny = false;
  while ((c = std::fgetc(f)) != EOF) {
    bAny = true;
    if (c == '\n') break;
    *pLine += char(c);
  }
  while (!pLine->empty() && pLine->back() == '\r') pLine->pop_back();
  return bAny;
}

}  // namespace

std::string ZQSafeFileStem(const char* pszUserName) {
  const std::string name = pszUserName ? pszUserName : "";
  std::string out;
  for (size_t i = 0; i < name.size() && out.size() < kMaxStem;) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // A lead byte at the very end gets the trail 0, fails the range test below and becomes "_".
    const unsigned char t = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (c >= 0x81 && c <= 0xFE && t >= 0x40 && t <= 0xFE && t != 0x7F) {
      // A two-byte character is taken whole or not at all: at 63 bytes the loop ends instead of
      // splitting it.
      if (out.size() + 2 > kMaxStem) break;
      out += IsPathByte(t) ? std::string("__") : name.substr(i, 2);
      i += 2;
      continue;
    }
    out += IsPlain(c) ? char(c) : '_';
    ++i;
  }
  // No "." or ".." and no hidden or trailing-dot names.
  if (!out.empty() && out[0] == '.') out[0] = '_';
  if (!out.empty() && out.back() == '.') out.back() = '_';
  // A null or empty name ends up as "_", and "con" as "_con".
  if (out.empty() || IsDeviceName(out)) out.insert(0, "_");
  // The inserted "_" can make 65 bytes out of 64, so the limit is applied again.
  return out.substr(0, kMaxStem);
}

CRunStateFile::CRunStateFile(const std::string& strFolder, const char* pszUserName, time_t tStart,
                             bool bOn)
    : m_bOn(bOn), m_strUserName(pszUserName ? pszUserName : ""), m_strStart(LocalTimeText(tStart)) {
  std::string folder = strFolder;
  // An empty folder stays empty, which leaves the path relative to the current directory.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += kSeparator;
  const std::string stem = ZQSafeFileStem(pszUserName);
  m_strPath = folder + stem + ".txt";
  m_strFallbackPath = folder + stem + "_crix.txt";
}

bool CRunStateFile::Write() {
  if (!m_bOn) return true;
  FILE* f = std::fopen(m_strPath.c_str(), "wb");
  if (!f) return false;
  std::fprintf(f,
               "[CRIX]\nStartTime=%s\nUserName=%s\nWatch=0\nSchedule=1\nSocketClose=0\n"
               "MainFrameClose=0\nExitInstance=0\n",
               m_strStart.c_str(), m_strUserName.c_str());
  // Buffered text may reach the disk only at the close, so a full disk can show up here.
  return std::fclose(f) == 0;
}

bool CRunStateFile::Update(const char* pszKey, const char* pszValue) {
  FILE* f = std::fopen(m_strPath.c_str(), "r+b");
  if (!f) return false;
  // "r+b" starts at offset 0; without the seek the new line would overwrite "[CRIX]".
  std::fseek(f, 0, SEEK_END);
  std::fprintf(f, "%s=%s\n", pszKey ? pszKey : "", pszValue ? pszValue : "");
  return std::fclose(f) == 0;
}

// Fields whose key is not in the file keep the value the caller gave them.
bool CRunStateFile::Read(ZQRunState* pOut) const {
  if (!m_bOn) return false;
  FILE* f = std::fopen(m_strPath.c_str(), "rb");
  if (!f) return false;
  const struct {
    const char* pszKey;
    std::string ZQRunState::*pValue;
  } kKeys[] = {{"StartTime", &ZQRunState::strStartTime},
               {"UserName", &ZQRunState::strUserName},
               {kWatch, &ZQRunState::strWatch},
               {"Schedule", &ZQRunState::strSchedule},
               {kSocketClose, &ZQRunState::strSocketClose},
               {kMainFrameClose, &ZQRunState::strMainFrameClose},
               {kExitInstance, &ZQRunState::strExitInstance}};
  std::string line;
  while (ReadLine(f, &line)) {
    for (const auto& k : kKeys) {
      const size_t n = std::strlen(k.pszKey);
      // The key and its "=": "WatchX=1" is no "Watch".
      if (line.compare(0, n, k.pszKey) == 0 && line.size() > n && line[n] == '=') {
        // Everything after the first "=" is the value: "UserName=a=b" yields "a=b".
        pOut->*k.pValue = line.substr(n + 1);
        break;
      }
    }
  }
  std::fclose(f);
  return true;
}

void CRunStateFile::Remove() {
  if (!m_bOn) return;
  ZQRunState state;
  if (!Read(&state)) return;
  // A later run of the same user has written its own file: that one stays.
  if (state.strStartTime.find(m_strStart) == std::string::npos) return;
  std::remove(m_strPath.c_str());
}

// Append mode creates the file when needed and keeps earlier events; Remove leaves this file
// alone.
bool CRunStateFile::WriteFallback(int nLevel, const char* pszCategory, const char* pszDetails,
                                  const char* pszTitle) {
  if (!m_bOn) return true;
  FILE* f = std::fopen(m_strFallbackPath.c_str(), "ab");
  if (!f) return false;
  std::fprintf(f, "%d:%s:%s:%s\n", nLevel, pszCategory ? pszCategory : "",
               pszDetails ? pszDetails : "", pszTitle ? pszTitle : "");
  return std::fclose(f) == 0;
}
