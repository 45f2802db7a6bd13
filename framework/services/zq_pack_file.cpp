/*
 * Reads pack files: a header, then entries lying one after another, each a fixed header followed
 * by data and optional extra bytes. Opening attaches a descriptor, checks the header and scans the
 * entries into a list of names and positions. Reading finds a name in that list, reads the entry
 * header again and returns malloc'ed blocks, inflated where the entry is marked compressed. A
 * writable open may also restore a backup, create a new pack or cut off an incomplete tail.
 */
#include "framework/services/zq_pack_file.h"

#include "framework/services/zq_crt_io.h"
#include "framework/services/zq_text_utils.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// "未命名" in code page 936: the name of a pack this class creates.
const char kUnnamed[] = "\xCE\xB4\xC3\xFC\xC3\xFB";
// The closing zero is part of the mark; all four bytes are compared.
const char kMagic[4] = {'Z', 'Q', 'S', '\0'};
constexpr int64_t kEntryHeader = int64_t(sizeof(ZQPackEntryHeader));

// Days from 1 January 1970 in the Gregorian calendar. Years are counted from March, which puts the
// leap day last. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 584388 + 135080
// - 719468 = 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

// Now in local time as an OLE automation date (days since 30 December 1899).
double NowAsOleDate() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  localtime_r(&t, &tm);
#endif
  const int64_t days =
      DaysFromCivil(tm.tm_year + 1900, unsigned(tm.tm_mon + 1), unsigned(tm.tm_mday)) -
      DaysFromCivil(1899, 12, 30);
  // The time of day is the fraction: noon on 1 January 1970 gives 25569.5.
  return double(days) + (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec) / 86400.0;
}

// Built byte by byte, so neither the alignment of p nor the machine's byte order matters.
uint32_t LoadLe32(const BYTE* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Leaves the file position at the end, so a caller must seek before it reads.
int64_t FileLength(int fd) { return zqio::Seek(fd, 0, SEEK_END); }

}  // namespace

#ifndef _WIN32
// With a null inflater compressed entries cannot be read, while plain ones still can.
ZQInflateFn ZQDefaultInflate() { return nullptr; }
#endif

// The block starts with the inflated size in four little-endian bytes: 00 10 00 00 announces 4096.
// The buffer has that size, but *pnOut is what the inflater really produced, which may be less.
// The caller frees the result.
BYTE* ZQInflateBlock(ZQInflateFn pfnInflate, const BYTE* pBlock, size_t cbBlock, UINT* pnOut) {
  if (!pfnInflate || !pBlock || cbBlock < 4 || cbBlock - 4 > 0xFFFFFFFFu) return nullptr;
  const uint32_t n = LoadLe32(pBlock);
  if (n == 0 || n > ZQ_PACK_MAX_INFLATED) return nullptr;
  BYTE* out = static_cast<BYTE*>(std::malloc(n));
  if (!out) return nullptr;
  const UINT got = pfnInflate(out, n, pBlock + 4, UINT(cbBlock - 4));
  if (got == 0 || got > n) {
    std::free(out);
    return nullptr;
  }
  if (pnOut) *pnOut = got;
  return out;
}

CZQPackFile::CZQPackFile(ZQInflateFn pfnInflate) : m_pfnInflate(pfnInflate) {
  m_szPath[0] = '\0';
  DefaultHeader();
}

CZQPackFile::~CZQPackFile() { Reset(); }

void CZQPackFile::DefaultHeader() {
  std::memset(&m_header, 0, sizeof m_header);
  std::memcpy(m_header.szMagic, kMagic, sizeof kMagic);
  std::memcpy(m_header.szName, kUnnamed, sizeof kUnnamed);
  m_header.nVersion = ZQ_PACK_VERSION_257;
  m_header.dDate = 0;
}

// Also returns the object to read-only, so the open mode has to be set after this call, as
// OpenFile does.
void CZQPackFile::Reset() {
  if (m_hFile != -1) zqio::Close(m_hFile);
  m_hFile = -1;
  m_entries.clear();
  m_szPath[0] = '\0';
  m_bReadOnly = TRUE;
  DefaultHeader();
}

BOOL CZQPackFile::Open(const char* pszPath, int bWritable) {
  Reset();
  // The limit also lets the path plus ".bak" fit the buffer in OpenFile: 259 + 4 characters and
  // the zero take 264 of its 268 bytes.
  if (!pszPath || !*pszPath || std::strlen(pszPath) >= MAX_PATH) return FALSE;
  std::strcpy(m_szPath, pszPath);
  return OpenFile(pszPath, bWritable != 0);
}

BOOL CZQPackFile::OpenFile(const char* pszPath, bool bWritable) {
  m_bReadOnly = bWritable ? FALSE : TRUE;
  int fd = zqio::Open(pszPath, bWritable ? O_RDWR : O_RDONLY);
  if (fd < 0) {
    // Taken at once, because later calls may change errno. Only a missing file leads to the backup
    // or a new pack; a refused access just fails.
    const bool missing = errno == ENOENT;
    char bak[MAX_PATH + 8];
    std::snprintf(bak, sizeof bak, "%s.bak", pszPath);
    if (missing && bWritable) {
      // The backup takes the place of a lost pack.
      if (std::rename(bak, pszPath) == 0) fd = zqio::Open(pszPath, O_RDWR);
      // With no backup to rename, an empty file is created, and Attach then writes its header.
      if (fd < 0) fd = zqio::Open(pszPath, O_RDWR | O_CREAT, zqio::kUserReadWrite);
    } else if (missing) {
      // A reader moves nothing: it reads the backup where it lies.
      fd = zqio::Open(bak, O_RDONLY);
    }
    if (fd < 0) {
      Reset();
      return FALSE;
    }
  }
  return Attach(fd);
}

// Takes over a valid descriptor: it is kept for later reads, and Reset closes it. A different one
// held before is closed here.
BOOL CZQPackFile::Attach(int hFile) {
  if (hFile < 0) return FALSE;
  if (m_hFile != -1 && m_hFile != hFile) zqio::Close(m_hFile);
  m_hFile = hFile;
  m_entries.clear();
  const int64_t length = FileLength(hFile);
  if (length < 0) {
    Reset();
    return FALSE;
  }
  if (length == 0) {
    m_header.dDate = NowAsOleDate();
    // An empty file becomes a new pack only when it may be written; for a reader it is an error.
    if (m_bReadOnly || !WriteHeader(-1)) {
      Reset();
      return FALSE;
    }
    return TRUE;
  }
  ZQPackHeader header;
  std::memset(&header, 0, sizeof header);
  // These 136 bytes are common to both versions; only version 257 has the 8-byte date after them.
  if (zqio::Seek(hFile, 0, SEEK_SET) != 0 || zqio::ReadAll(hFile, &header, 136) != 136 ||
      std::memcmp(header.szMagic, kMagic, sizeof kMagic) != 0) {
    Reset();
    return FALSE;
  }
  if (header.nVersion == ZQ_PACK_VERSION_1) {
    m_bReadOnly = TRUE;  // no date, and never written
  } else if (header.nVersion == ZQ_PACK_VERSION_257) {
    if (zqio::ReadAll(hFile, &header.dDate, 8) != 8) {
      Reset();
      return FALSE;
    }
  } else {
    Reset();
    return FALSE;
  }
  header.szName[sizeof header.szName - 1] = '\0';
  m_header = header;
  BYTE spare;
  // One byte separates the header from the first entry. A file that ends before it is a valid pack
  // without entries.
  if (zqio::ReadAll(hFile, &spare, 1) != 1) return TRUE;
  return ScanEntries();
}

BOOL CZQPackFile::ScanEntries() {
  if (m_hFile == -1) return FALSE;
  m_entries.clear();
  const int64_t length = FileLength(m_hFile);
  if (length < 0) return FALSE;
  // The first entry follows the spare byte: 136 + 1, or 136 + 8 + 1 with the date.
  int64_t pos = m_header.nVersion == ZQ_PACK_VERSION_1 ? 137 : 145;
  while (pos <= length) {
    if (zqio::Seek(m_hFile, pos, SEEK_SET) != pos) return FALSE;
    ZQPackEntryHeader h;
    if (zqio::ReadAll(m_hFile, &h, sizeof h) != sizeof h) break;
    const int64_t data = h.nDataSize, extra = h.nExtraSize > 0 ? h.nExtraSize : 0;
    // The sum is made in 64 bits, so large sizes cannot wrap around, and a position must fit the
    // 32-bit nPosition. The scan stops at the first entry that breaks a rule.
    if (data <= 0 || pos + kEntryHeader + data + extra > length || pos > INT32_MAX) break;
    // A name that does not end inside its field cannot be asked for: the entry
    // is left out, the entries after it are still found.
    if (std::memchr(h.szName, '\0', ZQ_PACK_NAME_MAX)) {
      Entry e;
      std::memcpy(e.szName, h.szName, ZQ_PACK_NAME_MAX);
      e.nPosition = int32_t(pos);
      e.byDeleted = h.byDeleted;
      if (!m_entries.PushBack(e)) return FALSE;  // no memory for the list
    }
    pos += kEntryHeader + data + extra;
  }
  // Here pos is the end of the last accepted entry. A writable pack loses everything after it, so
  // new entries would follow on directly.
  if (!m_bReadOnly && pos < length) zqio::Truncate(m_hFile, pos);
  return TRUE;
}

// The first entry that is not deleted and matches without regard to case wins. The caller frees
// both blocks.
BOOL CZQPackFile::ReadEntry(const char* pszName, BYTE** ppData, int* pnSize, BYTE** ppExtra,
                            int* pnExtraSize) {
  if (!pszName || !ppData || !pnSize || m_hFile == -1) return FALSE;
  const Entry* found = nullptr;
  for (const Entry& e : m_entries) {
    if (e.byDeleted == 0 && ZQEqualNoCase(e.szName, pszName)) {
      found = &e;
      break;
    }
  }
  if (!found) return FALSE;
  // What the file says now counts, not what the scan saw: check it again.
  const int64_t pos = found->nPosition;
  ZQPackEntryHeader h;
  if (zqio::Seek(m_hFile, pos, SEEK_SET) != pos || zqio::ReadAll(m_hFile, &h, sizeof h) != sizeof h)
    return FALSE;
  const int64_t data = h.nDataSize, extra = h.nExtraSize > 0 ? h.nExtraSize : 0;
  if (data <= 0 || pos + kEntryHeader + data + extra > FileLength(m_hFile)) return FALSE;
  // A compressed block needs at least its four-byte size.
  if (h.nCompressed && data < 4) return FALSE;

  BYTE* block = ReadBlock(m_hFile, size_t(data), pos + kEntryHeader);
  if (!block) return FALSE;
  int size = int(data);
  if (h.nCompressed) {
    UINT produced = 0;
    BYTE* inflated = ZQInflateBlock(m_pfnInflate, block, size_t(data), &produced);
    std::free(block);
    if (!inflated) return FALSE;
    block = inflated;
    size = int(produced);
  }
  // Extra bytes that cannot be read do not fail the call: the data is still returned, with a null
  // extra block and size 0.
  if (ppExtra && pnExtraSize) {
    *ppExtra = nullptr;
    *pnExtraSize = 0;
    if (extra > 0) {
      *ppExtra = ReadBlock(m_hFile, size_t(extra), pos + kEntryHeader + data);
      if (*ppExtra) *pnExtraSize = int(extra);
    }
  }
  *ppData = block;
  *pnSize = size;
  return TRUE;
}

// With -1 the pack's own file is meant and must be writable; a descriptor passed in skips that
// check.
BOOL CZQPackFile::WriteHeader(int hFile) {
  if (hFile == -1) {
    if (m_bReadOnly) return FALSE;
    hFile = m_hFile;
  }
  if (hFile < 0) return FALSE;
  return WriteBlock(hFile, &m_header, sizeof m_header, 0);
}

// Size 0 reads the whole file and ignores the offset; a negative offset reads from the current
// position. A short read gives null, never a partial block.
BYTE* CZQPackFile::ReadBlock(int hFile, size_t nSize, int64_t nOffset, size_t* pnRead) {
  if (hFile < 0) return nullptr;
  if (nSize == 0) {
    const int64_t length = FileLength(hFile);
    if (length <= 0 || uint64_t(length) > SIZE_MAX) return nullptr;
    nSize = size_t(length);
    nOffset = 0;
  }
  if (nOffset >= 0 && zqio::Seek(hFile, nOffset, SEEK_SET) != nOffset) return nullptr;
  BYTE* p = static_cast<BYTE*>(std::malloc(nSize));
  if (!p) return nullptr;
  if (zqio::ReadAll(hFile, p, nSize) != nSize) {
    std::free(p);
    return nullptr;
  }
  if (pnRead) *pnRead = nSize;
  return p;
}

// A negative offset writes at the current position.
BOOL CZQPackFile::WriteBlock(int hFile, const void* pData, size_t nLength, int64_t nOffset) {
  if (hFile < 0 || (!pData && nLength)) return FALSE;
  if (nOffset >= 0 && zqio::Seek(hFile, nOffset, SEEK_SET) != nOffset) return FALSE;
  return zqio::WriteAll(hFile, pData, nLength) == nLength;
}
