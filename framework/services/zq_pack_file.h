// Resource packs: one file holding named entries (an ini text, images,
// cursors), each plain or compressed, with an optional extra block. The class
// only reads entries; it writes nothing but the header of a new, empty pack and
// cuts off a damaged tail of a writable pack. Portable: CRT file handles only.
#pragma once

#include "afx/types.h"
#include "framework/services/zq_nothrow_list.h"

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ZQPackHeader {
  char szMagic[4];  // "ZQS" and a NUL
  char szName[128];
  int32_t nVersion;  // 1 or 257
  double dDate;      // version 257 only: OLE automation date of creation
};
struct ZQPackEntryHeader {
  BYTE byDeleted;  // 0 live
  char szName[263];
  int32_t nDataSize;  // > 0
  int32_t nCompressed;
  int32_t nExtraSize;  // 0 or less: no extra block
};
#pragma pack(pop)

static_assert(sizeof(ZQPackHeader) == 144, "pack header size");
static_assert(offsetof(ZQPackHeader, szName) == 4, "pack name");
static_assert(offsetof(ZQPackHeader, nVersion) == 132, "pack version");
static_assert(offsetof(ZQPackHeader, dDate) == 136, "pack date");
static_assert(sizeof(ZQPackEntryHeader) == 276, "pack entry header size");
static_assert(offsetof(ZQPackEntryHeader, szName) == 1, "entry name");
static_assert(offsetof(ZQPackEntryHeader, nDataSize) == 264, "entry data size");
static_assert(offsetof(ZQPackEntryHeader, nCompressed) == 268, "entry compressed flag");
static_assert(offsetof(ZQPackEntryHeader, nExtraSize) == 272, "entry extra size");

constexpr int32_t ZQ_PACK_VERSION_1 = 1;
constexpr int32_t ZQ_PACK_VERSION_257 = 257;
// Names in memory hold at most 259 characters and their NUL.
constexpr size_t ZQ_PACK_NAME_MAX = 260;
// No compressed entry inflates to more than this.
constexpr uint32_t ZQ_PACK_MAX_INFLATED = 64u << 20;

// The compression library's inflate: (destination, capacity, source, length) ->
// bytes produced, 0 on failure.
typedef UINT (*ZQInflateFn)(void* pDest, UINT nCapacity, const void* pSource, UINT nLength);
// The inflate the program's packs use: the compression library's, bound on
// first use. Defined by the Windows services; elsewhere none.
ZQInflateFn ZQDefaultInflate();

// A compressed block: a 32-bit little-endian length N, then the stream.
// Returns new memory (release with free) of the produced length, or null when
// the block is too short, N is 0 or above the cap, or inflating fails.
BYTE* ZQInflateBlock(ZQInflateFn pfnInflate, const BYTE* pBlock, size_t cbBlock, UINT* pnOut);

class CZQPackFile {
 public:
  explicit CZQPackFile(ZQInflateFn pfnInflate = ZQDefaultInflate());
  virtual ~CZQPackFile();
  CZQPackFile(const CZQPackFile&) = delete;
  CZQPackFile& operator=(const CZQPackFile&) = delete;

  struct Entry {
    char szName[ZQ_PACK_NAME_MAX];
    int32_t nPosition;  // of the entry's 276-byte header
    BYTE byDeleted;
  };

  // operations
  // bWritable 0: read-only, which never writes, renames or cuts a file.
  BOOL Open(const char* pszPath, int bWritable);
  // Memory handed out (data and extra block) is the caller's: release with free.
  BOOL ReadEntry(const char* pszName, BYTE** ppData, int* pnSize, BYTE** ppExtra = nullptr,
                 int* pnExtraSize = nullptr);
  void Reset();
  BOOL Attach(int hFile);
  BOOL ScanEntries();
  // -1: the pack's own file (refused on a read-only pack).
  BOOL WriteHeader(int hFile);
  // New memory (free) of nSize bytes at nOffset (< 0: the current position;
  // nSize 0: the whole file from its start); null on an empty file or short read.
  static BYTE* ReadBlock(int hFile, size_t nSize, int64_t nOffset, size_t* pnRead = nullptr);
  static BOOL WriteBlock(int hFile, const void* pData, size_t nLength, int64_t nOffset);

  // attributes
  BOOL IsOpen() const { return m_hFile != -1; }
  BOOL IsReadOnly() const { return m_bReadOnly; }
  const ZQPackHeader& GetHeader() const { return m_header; }
  const CZQNothrowList<Entry>& GetEntries() const { return m_entries; }
  const char* GetPath() const { return m_szPath; }

 private:
  void DefaultHeader();
  BOOL OpenFile(const char* pszPath, bool bWritable);

  int m_hFile = -1;
  char m_szPath[MAX_PATH];
  ZQPackHeader m_header;
  CZQNothrowList<Entry> m_entries;
  BOOL m_bReadOnly = TRUE;
  ZQInflateFn m_pfnInflate;
};
