/*
 * Collects lines of owner, description, bytes and count, and writes them as a tab-separated table.
 * Callers add their own lines and bitmaps, AddProcess appends what Windows reports about the
 * process, and Write puts all of it into a file. The lines gather in one vector in the order they
 * were added. The process figures are best effort: a heap or snapshot that cannot be read adds no
 * line of its own.
 */
#include "framework/services/zq_memory_report.h"

#include <malloc.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

const std::string& ZQMemoryReportFile() {
  // The environment is read on the first call only; a later change to the variable has no effect.
  static const std::string s_path = [] {
    const char* psz = std::getenv("ZENDRAL_MEMORY_FILE");
    return std::string(psz ? psz : "");
  }();
  return s_path;
}

uint64_t ZQBitmapBytes(HBITMAP hBitmap) {
  BITMAP bm = {};
  if (!hBitmap || !::GetObjectA(hBitmap, sizeof bm, &bm)) return 0;
  // Row bytes times rows, with the height taken as positive. A bitmap of 100 by 50 at 32 bits has
  // 400-byte rows and gives 20000.
  return uint64_t(bm.bmWidthBytes) * uint64_t(bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight);
}

void CZQMemoryReport::Add(const char* pszOwner, const char* pszWhat, uint64_t nBytes, int nCount) {
  // The line keeps its own copies of both texts, so callers may pass local buffers.
  m_lines.push_back(Line{pszOwner, pszWhat, nBytes, nCount});
}

void CZQMemoryReport::AddBitmap(const char* pszOwner, const char* pszWhat, HBITMAP hBitmap) {
  if (!hBitmap) return;
  BITMAP bm = {};
  ::GetObjectA(hBitmap, sizeof bm, &bm);
  char what[160];
  std::snprintf(what, sizeof what, "%s %ldx%ld", pszWhat, bm.bmWidth, bm.bmHeight);
  Add(pszOwner, what, ZQBitmapBytes(hBitmap), 1);
}

namespace {

// One heap's committed bytes, with what its blocks in use hold beside them.
void AddHeap(CZQMemoryReport& r, const char* pszName, HANDLE h) {
  uint64_t nCommitted = 0, nBusy = 0;
  int nBlocks = 0;
  uint64_t aLargest[3] = {};  // the three largest blocks in use
  // The lock keeps other threads from changing the heap during the walk. This thread must not
  // allocate from it either, which is why the loop uses fixed storage and the line is added only
  // after the unlock.
  if (!h || !::HeapLock(h)) return;
  PROCESS_HEAP_ENTRY e = {};
  while (::HeapWalk(h, &e)) {
    // Region entries give the committed size and busy entries the blocks in use. Free and
    // uncommitted ranges count in neither sum.
    if (e.wFlags & PROCESS_HEAP_REGION) {
      nCommitted += e.Region.dwCommittedSize;
    } else if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
      nBusy += e.cbData;
      ++nBlocks;
      uint64_t n = e.cbData;
      // Keeps the three sizes in falling order by passing the smaller one down. With 9, 5, 2 and a
      // new 7, the 7 replaces 5, the 5 replaces 2, and the 2 drops out.
      for (uint64_t& l : aLargest)
        if (n > l) std::swap(n, l);
    }
  }
  ::HeapUnlock(h);
  char what[160];
  std::snprintf(what, sizeof what,
                "%s, %llu KB of it in use, the largest blocks %llu, %llu, %llu KB", pszName,
                static_cast<unsigned long long>(nBusy / 1024),
                static_cast<unsigned long long>(aLargest[0] / 1024),
                static_cast<unsigned long long>(aLargest[1] / 1024),
                static_cast<unsigned long long>(aLargest[2] / 1024));
  // The byte column holds the committed size; the part in use appears only in the text.
  r.Add("heaps", what, nCommitted, nBlocks);
}

// The process heap and the C runtime's, which the program's own allocations
// come from. The other heaps belong to libraries that may destroy one while it
// is walked: they are only counted.
void AddHeaps(CZQMemoryReport& r) {
  const HANDLE hProcess = ::GetProcessHeap();
  const HANDLE hRuntime = reinterpret_cast<HANDLE>(_get_heap_handle());
  AddHeap(r, "process heap", hProcess);
  // Both handles can name the same heap, which would otherwise be reported twice.
  if (hRuntime != hProcess) AddHeap(r, "C runtime heap", hRuntime);
  // With no room for handles the call just returns how many heaps there are, including those
  // walked above.
  const DWORD n = ::GetProcessHeaps(0, nullptr);
  r.Add("heaps", "heaps in all, the others not walked", 0, int(n));
}

// Where a thread started, from ntdll's thread query; 0 when unknown.
ULONG_PTR ThreadStart(DWORD dwThreadId) {
  typedef LONG(WINAPI * PFN_Query)(HANDLE, int, PVOID, ULONG, PULONG);
  constexpr int kThreadStartAddress = 9;
  static const PFN_Query s_pfnQuery = reinterpret_cast<PFN_Query>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
  HANDLE h = ::OpenThread(THREAD_QUERY_INFORMATION, FALSE, dwThreadId);
  if (!h) return 0;
  ULONG_PTR start = 0;
  if (!s_pfnQuery || s_pfnQuery(h, kThreadStartAddress, &start, sizeof start, nullptr) != 0)
    start = 0;
  ::CloseHandle(h);
  return start;
}

void AddThreadsAndModules(CZQMemoryReport& r) {
  const DWORD pid = ::GetCurrentProcessId();
  // The process id limits the modules only. The thread list covers the whole system, hence the
  // owner test in the loop below.
  HANDLE hSnap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD | TH32CS_SNAPMODULE, pid);
  if (hSnap == INVALID_HANDLE_VALUE) return;
  std::vector<MODULEENTRY32> modules;
  MODULEENTRY32 me = {};
  // The snapshot functions fail unless the size is set first.
  me.dwSize = sizeof me;
  for (BOOL b = ::Module32First(hSnap, &me); b; b = ::Module32Next(hSnap, &me))
    modules.push_back(me);
  // Threads by the module their start routine lies in.
  std::vector<std::pair<std::string, int>> starts;
  THREADENTRY32 te = {};
  te.dwSize = sizeof te;
  for (BOOL b = ::Thread32First(hSnap, &te); b; b = ::Thread32Next(hSnap, &te)) {
    if (te.th32OwnerProcessID != pid) continue;
    const ULONG_PTR start = ThreadStart(te.th32ThreadID);
    // Stays like this when the start is 0 or lies in none of the modules. The end of a module is
    // exclusive: with base 0x10000000 and size 0x5000, 0x10004FFF belongs to it and 0x10005000
    // does not.
    std::string where = "unknown";
    for (const MODULEENTRY32& m : modules) {
      const ULONG_PTR base = reinterpret_cast<ULONG_PTR>(m.modBaseAddr);
      if (start >= base && start < base + m.modBaseSize) where = m.szModule;
    }
    auto it = starts.begin();
    while (it != starts.end() && it->first != where) ++it;
    if (it == starts.end())
      starts.emplace_back(where, 1);
    else
      ++it->second;
  }
  for (const auto& s : starts) r.Add("threads", ("started in " + s.first).c_str(), 0, s.second);
  for (const MODULEENTRY32& m : modules) r.Add("modules", m.szModule, m.modBaseSize, 1);
  ::CloseHandle(hSnap);
}

}  // namespace

void CZQMemoryReport::AddProcess() {
  // The heaps are measured before the thread and module lists take memory of their own.
  AddHeaps(*this);
  AddThreadsAndModules(*this);
  const HANDLE hSelf = ::GetCurrentProcess();
  Add("objects", "GDI objects", 0, int(::GetGuiResources(hSelf, GR_GDIOBJECTS)));
  Add("objects", "window objects", 0, int(::GetGuiResources(hSelf, GR_USEROBJECTS)));
}

bool CZQMemoryReport::Write(const std::string& path) const {
  // The text goes to a neighbouring file that replaces the real one only once it is closed, so a
  // failed attempt leaves the previous report in place.
  const std::string part = path + ".part";
  std::FILE* f = std::fopen(part.c_str(), "w");
  if (!f) return false;
  for (const Line& l : m_lines)
    std::fprintf(f, "%s\t%s\t%llu\t%d\n", l.strOwner.c_str(), l.strWhat.c_str(),
                 static_cast<unsigned long long>(l.nBytes), l.nCount);
  // Closing writes out what is still buffered, so its result decides whether the file may be
  // moved.
  const bool bOk = std::fclose(f) == 0;
  return bOk && ::MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}
