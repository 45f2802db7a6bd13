/*
 * Binds helper DLLs on first need and forwards calls to their exports through typed pointers. A
 * wrapper such as ZipUncompress binds its library, fetches the export by its enum index and
 * returns zero if either step fails. Each library object settles its binding once, under a mutex,
 * and later calls read only the atomic results. The GIF class holds one decoder handle and reaches
 * the decoder through the same bindings.
 */
#include "framework/services/zq_outside_libs.h"

#include "framework/services/zq_file_utils.h"
#include "framework/services/zq_pack_file.h"

// Only the pointers to the export names are stored, so the strings must live as long as the
// object; the makers below pass literals.
CZQOutsideLibrary::CZQOutsideLibrary(const char* pszFileName, std::vector<const char*> exports,
                                     size_t nRequired)
    : m_strFileName(pszFileName), m_exports(std::move(exports)), m_nRequired(nRequired) {}

// A bound library is never freed: its exports may be in use until the end.
CZQOutsideLibrary::~CZQOutsideLibrary() = default;

BOOL CZQOutsideLibrary::Bind() { return BindFrom(ZQGetProgramFolder()); }

// The checks ahead of the lock spare later calls the mutex. Once an attempt has succeeded or
// failed, strFolder no longer matters.
BOOL CZQOutsideLibrary::BindFrom(const std::string& strFolder) {
  if (m_hModule.load()) return TRUE;
  if (m_bFailed.load()) return FALSE;
  std::lock_guard<std::mutex> guard(m_lock);
  // Another thread may have finished the attempt while this one waited for the lock, so both
  // outcomes are checked again.
  if (m_hModule.load()) return TRUE;
  if (m_bFailed.load()) return FALSE;
  HMODULE h = ZQLoadLibraryIn(strFolder, m_strFileName.c_str());
  if (!h) {
    m_bFailed = true;
    return FALSE;
  }
  std::vector<FARPROC> procs(m_exports.size(), nullptr);
  for (size_t i = 0; i < m_exports.size(); ++i) {
    procs[i] = ::GetProcAddress(h, m_exports[i]);
    // Only a missing export below m_nRequired fails the binding. In the GIF/TGA library a missing
    // index 9 fails it, while a missing index 10 just leaves a null address.
    if (!procs[i] && i < m_nRequired) {
      ::FreeLibrary(h);
      m_bFailed = true;
      return FALSE;
    }
  }
  // The table must be filled before the handle is stored, because Proc reads it without the lock
  // as soon as it sees a handle.
  m_procs.swap(procs);
  m_hModule.store(h);
  return TRUE;
}

// Null before binding, for an index past the table and for an optional export that was not found,
// so callers test the pointer before the call.
FARPROC CZQOutsideLibrary::Proc(size_t nIndex) const {
  return m_hModule.load() && nIndex < m_procs.size() ? m_procs[nIndex] : nullptr;
}

CZQOutsideLibrary* ZQNewCompressLibrary() {
  return new CZQOutsideLibrary("ZQCompress.dll", {"ZQ_ZIPCompress", "ZQ_ZIPUncompress"}, 2);
}

// The names must stay in the order of ZQGifExport, since the enum values index this list. The
// first ten, up to CreateCurrentBmp, are required; the TGA exports after them are optional.
CZQOutsideLibrary* ZQNewGifTgaLibrary() {
  return new CZQOutsideLibrary("ZQGIFTGA.dll",
                               {"GetNextRawFrameData",
                                "GetGlobalColorIndexData",
                                "GetGlobalColorIndexTotal",
                                "GetNextImage",
                                "GetImageSize",
                                "CloseGifHandle",
                                "LoadGifFromMem",
                                "LoadGifFile",
                                "Reset",
                                "CreateCurrentBmp",
                                "LoadTGAFile",
                                "LoadTgaFromMem",
                                "CreateBitmapFromTGA",
                                "CloseTGAHandle",
                                "GetTgaWidth",
                                "GetTgaHeight",
                                "GetTgaPalNum",
                                "GetTgaPixelDepth",
                                "GetTgaGetImageData",
                                "GetTgaGetImagePalData",
                                "GetTgaGetImageAlphaData"},
                               10);
}

// Same order as ZQJpegExport, with all ten required: adding a name means adding an enum value at
// the same place and deciding whether the count grows.
CZQOutsideLibrary* ZQNewJpegLibrary() {
  return new CZQOutsideLibrary(
      "ZQJPG.dll",
      {"LoadJpgFileImageData", "LoadJpgImageDataFromMem", "LoadJpgFile", "LoadJpgFromMem",
       "WriteBitmapToJpeg", "WriteDibToJpeg", "WriteDibToJpegMEM", "GetPointerFromHandleLock",
       "UnLockDataHandle", "FreeDataHandle"},
      10);
}

CZQOutsideLibrary* ZQNewPngLibrary() {
  return new CZQOutsideLibrary("ZQPNG.dll",
                               {"LoadPNGFile", "LoadPNGFromMem", "WriteBmpToPNGMem",
                                "WriteBmpToPNGFile", "WriteImageDataToPNGMem"},
                               5);
}

CZQOutsideLibrary* ZQNewCodecvtLibrary() {
  return new CZQOutsideLibrary("codecvt.dll",
                               {"TranCodePage", "TranDatCodePage", "TranStrCodePage"}, 3);
}

// Process-wide objects, made on first use and kept to the end.
CZQOutsideLibrary& ZQCompressLibrary() {
  // Initialization of a local static runs once even with several threads. The object is never
  // deleted, so destructors that run at program exit can still use the library.
  static CZQOutsideLibrary* lib = ZQNewCompressLibrary();
  return *lib;
}
CZQOutsideLibrary& ZQGifTgaLibrary() {
  static CZQOutsideLibrary* lib = ZQNewGifTgaLibrary();
  return *lib;
}
CZQOutsideLibrary& ZQJpegLibrary() {
  static CZQOutsideLibrary* lib = ZQNewJpegLibrary();
  return *lib;
}
CZQOutsideLibrary& ZQPngLibrary() {
  static CZQOutsideLibrary* lib = ZQNewPngLibrary();
  return *lib;
}
CZQOutsideLibrary& ZQCodecvtLibrary() {
  static CZQOutsideLibrary* lib = ZQNewCodecvtLibrary();
  return *lib;
}

BOOL LoadCompressLib() { return ZQCompressLibrary().Bind(); }
BOOL LoadGifTgaLib() { return ZQGifTgaLibrary().Bind(); }
BOOL LoadJpegLib() { return ZQJpegLibrary().Bind(); }
BOOL LoadPngLib() { return ZQPngLibrary().Bind(); }

// A missing library and a failed inflation both come back as 0, which ZQInflateBlock turns into a
// null block.
UINT ZipUncompress(void* pDest, UINT nCapacity, const void* pSource, UINT nLength) {
  if (!LoadCompressLib()) return 0;
  auto fn = ZQCompressLibrary().Get<PFN_ZQ_ZIPUncompress>(kZipUncompress);
  return fn ? fn(pDest, nCapacity, pSource, nLength) : 0;
}

// The size prefix is read and the buffer allocated by ZQInflateBlock; this only supplies the DLL's
// inflater.
BYTE* UncompressBlock(const BYTE* pBlock, UINT nBlockLength, UINT* pnLength) {
  return ZQInflateBlock(ZipUncompress, pBlock, nBlockLength, pnLength);
}

ZQInflateFn ZQDefaultInflate() { return ZipUncompress; }

// When the library cannot be bound the output arguments are left untouched, so callers should look
// at them only after a non-zero result.
BOOL JpegLoadFromMem(const void* pData, int nLength, HBITMAP* phBitmap, HPALETTE* phPalette,
                     int* pnWidth, int* pnHeight) {
  if (!LoadJpegLib()) return FALSE;
  auto fn = ZQJpegLibrary().Get<PFN_LoadJpgFromMem>(kJpgLoadJpgFromMem);
  return fn ? fn(pData, nLength, phBitmap, phPalette, pnWidth, pnHeight) : FALSE;
}

BOOL PngLoadFromMem(const void* pData, int nLength, HBITMAP* phBitmap, HPALETTE* phPalette,
                    int* pnWidth, int* pnHeight) {
  if (!LoadPngLib()) return FALSE;
  auto fn = ZQPngLibrary().Get<PFN_LoadPNGFromMem>(kPngLoadPNGFromMem);
  return fn ? fn(pData, nLength, phBitmap, phPalette, pnWidth, pnHeight) : FALSE;
}

void SaveDibAsJpeg(HGLOBAL hDib, const char* pszPath, int nQuality) {
  if (!LoadJpegLib()) return;
  if (auto fn = ZQJpegLibrary().Get<PFN_WriteDibToJpeg>(kJpgWriteDibToJpeg))
    fn(hDib, pszPath, nQuality);
}

CZQGifImage::~CZQGifImage() { Close(); }

// The old picture is closed even if the new one then fails to load. A null handle from the decoder
// gives kAbsent too, so the result does not tell bad data from a missing library.
int CZQGifImage::LoadFromMemory(const void* pData, int nLength, int nFlag) {
  Close();
  if (!LoadGifTgaLib()) return kAbsent;
  auto fn = ZQGifTgaLibrary().Get<PFN_LoadGifFromMem>(kGifLoadGifFromMem);
  m_hGif = fn ? fn(pData, nLength, nFlag) : nullptr;
  return m_hGif ? kOk : kAbsent;
}

int CZQGifImage::LoadFile(const char* pszPath) {
  Close();
  if (!LoadGifTgaLib()) return kAbsent;
  auto fn = ZQGifTgaLibrary().Get<PFN_LoadGifFile>(kGifLoadGifFile);
  m_hGif = fn ? fn(pszPath) : nullptr;
  return m_hGif ? kOk : kAbsent;
}

// No binding is tried here: a handle exists only after a load has bound the library, and without
// one the answer is 0.
int CZQGifImage::GetImageSize(int* pnWidth, int* pnHeight, int* pnThird) {
  auto fn = ZQGifTgaLibrary().Get<PFN_GetImageSize>(kGifGetImageSize);
  return m_hGif && fn ? fn(m_hGif, pnWidth, pnHeight, pnThird) : 0;
}

int CZQGifImage::GetNextImage(int* pnLeft, int* pnTop, int* pnWidth, int* pnHeight,
                              HBITMAP* phBitmap, HBITMAP* phMask, int* pnDelay, HPALETTE* phPalette,
                              int* pnTransparent, int* pnDisposal) {
  auto fn = ZQGifTgaLibrary().Get<PFN_GetNextImage>(kGifGetNextImage);
  return m_hGif && fn ? fn(m_hGif, pnLeft, pnTop, pnWidth, pnHeight, phBitmap, phMask, pnDelay,
                           phPalette, pnTransparent, pnDisposal)
                      : 0;
}

// Clearing the handle makes a second call do nothing, so the destructor may follow an explicit
// Close.
void CZQGifImage::Close() {
  if (!m_hGif) return;
  if (auto fn = ZQGifTgaLibrary().Get<PFN_CloseGifHandle>(kGifCloseGifHandle)) fn(m_hGif);
  m_hGif = nullptr;
}
