// The program's own account of its memory by owner, for the benchmarks only.
// Off unless the environment variable ZENDRAL_MEMORY_FILE names a file: then
// the table writes one report there every second, a line per owner
// ("OWNER<TAB>WHAT<TAB>BYTES<TAB>COUNT"), followed by the process's heaps,
// threads and modules as Windows sees them. Off, nothing is asked or kept.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// The file the report goes to; empty when the report is off.
const std::string& ZQMemoryReportFile();
inline bool ZQMemoryReportOn() { return !ZQMemoryReportFile().empty(); }

// The bytes of a bitmap's pixels (its rows as GDI keeps them); 0 for none.
uint64_t ZQBitmapBytes(HBITMAP hBitmap);

class CZQMemoryReport {
 public:
  struct Line {
    std::string strOwner, strWhat;
    uint64_t nBytes;
    int nCount;
  };

  void Add(const char* pszOwner, const char* pszWhat, uint64_t nBytes, int nCount);
  // One bitmap, by its pixels; nothing for none.
  void AddBitmap(const char* pszOwner, const char* pszWhat, HBITMAP hBitmap);
  // The heaps (committed and handed-out bytes), the threads, the GDI and
  // window objects and the loaded modules (image sizes) of the process.
  void AddProcess();
  const std::vector<Line>& Lines() const { return m_lines; }
  // Written whole or not at all: a reader never sees half a report.
  bool Write(const std::string& path) const;

 private:
  std::vector<Line> m_lines;
};
