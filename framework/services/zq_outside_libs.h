// Binding of the outside libraries the services use: each is loaded once, by
// its full path in the program's folder, with every export looked up; a missing
// library or required export makes the whole library count as absent, and that
// failure is remembered until the program starts again.
#pragma once

#include "outside/zq_outside_api.h"

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CZQOutsideLibrary {
 public:
  // The first nRequired exports must exist; the others are looked up as well.
  CZQOutsideLibrary(const char* pszFileName, std::vector<const char*> exports, size_t nRequired);
  ~CZQOutsideLibrary();
  CZQOutsideLibrary(const CZQOutsideLibrary&) = delete;
  CZQOutsideLibrary& operator=(const CZQOutsideLibrary&) = delete;

  // From the program's folder.
  BOOL Bind();
  // From the given folder (the first attempt decides, whatever the folder).
  BOOL BindFrom(const std::string& strFolder);

  BOOL IsBound() const { return m_hModule.load() != nullptr; }
  BOOL HasFailed() const { return m_bFailed.load(); }
  // The export's address, or none (also when not bound).
  FARPROC Proc(size_t nIndex) const;
  template <class T>
  T Get(size_t nIndex) const {
    return reinterpret_cast<T>(reinterpret_cast<void*>(Proc(nIndex)));
  }

 private:
  std::string m_strFileName;
  std::vector<const char*> m_exports;
  size_t m_nRequired;
  // Checked before the lock is taken: the exports are in place before the
  // handle is published.
  std::atomic<HMODULE> m_hModule{nullptr};
  std::atomic<bool> m_bFailed{false};
  std::mutex m_lock;
  std::vector<FARPROC> m_procs;
};

// Export indices, in the order the libraries are looked up.
enum ZQCompressExport { kZipCompress, kZipUncompress };
enum ZQGifExport {
  kGifGetNextRawFrameData,
  kGifGetGlobalColorIndexData,
  kGifGetGlobalColorIndexTotal,
  kGifGetNextImage,
  kGifGetImageSize,
  kGifCloseGifHandle,
  kGifLoadGifFromMem,
  kGifLoadGifFile,
  kGifReset,
  kGifCreateCurrentBmp,
  kGifLoadTGAFile,
  kGifLoadTgaFromMem,
  kGifCreateBitmapFromTGA,
  kGifCloseTGAHandle,
  kGifGetTgaWidth,
  kGifGetTgaHeight,
  kGifGetTgaPalNum,
  kGifGetTgaPixelDepth,
  kGifGetTgaGetImageData,
  kGifGetTgaGetImagePalData,
  kGifGetTgaGetImageAlphaData
};
enum ZQJpegExport {
  kJpgLoadJpgFileImageData,
  kJpgLoadJpgImageDataFromMem,
  kJpgLoadJpgFile,
  kJpgLoadJpgFromMem,
  kJpgWriteBitmapToJpeg,
  kJpgWriteDibToJpeg,
  kJpgWriteDibToJpegMEM,
  kJpgGetPointerFromHandleLock,
  kJpgUnLockDataHandle,
  kJpgFreeDataHandle
};
enum ZQPngExport {
  kPngLoadPNGFile,
  kPngLoadPNGFromMem,
  kPngWriteBmpToPNGMem,
  kPngWriteBmpToPNGFile,
  kPngWriteImageDataToPNGMem
};
enum ZQCodecvtExport { kCvtTranCodePage, kCvtTranDatCodePage, kCvtTranStrCodePage };

// The program's bindings (each one object for the process).
CZQOutsideLibrary& ZQCompressLibrary();  // "ZQCompress.dll"
CZQOutsideLibrary& ZQGifTgaLibrary();    // "ZQGIFTGA.dll"
CZQOutsideLibrary& ZQJpegLibrary();      // "ZQJPG.dll"
CZQOutsideLibrary& ZQPngLibrary();       // "ZQPNG.dll"
CZQOutsideLibrary& ZQCodecvtLibrary();   // "codecvt.dll"
// New objects of the same shape, for binding elsewhere.
CZQOutsideLibrary* ZQNewCompressLibrary();
CZQOutsideLibrary* ZQNewGifTgaLibrary();
CZQOutsideLibrary* ZQNewJpegLibrary();
CZQOutsideLibrary* ZQNewPngLibrary();
CZQOutsideLibrary* ZQNewCodecvtLibrary();

BOOL LoadCompressLib();
BOOL LoadGifTgaLib();
BOOL LoadJpegLib();
BOOL LoadPngLib();

// Inflates a zlib stream; the bytes produced, 0 on failure or without the library.
UINT ZipUncompress(void* pDest, UINT nCapacity, const void* pSource, UINT nLength);
// A block of a 32-bit length N and a stream: new memory (free) of the produced
// length, or none.
BYTE* UncompressBlock(const BYTE* pBlock, UINT nBlockLength, UINT* pnLength);
// Decoding from memory: non-zero with a new bitmap and, when the library makes
// one, a palette; both are the caller's.
BOOL JpegLoadFromMem(const void* pData, int nLength, HBITMAP* phBitmap, HPALETTE* phPalette,
                     int* pnWidth, int* pnHeight);
BOOL PngLoadFromMem(const void* pData, int nLength, HBITMAP* phBitmap, HPALETTE* phPalette,
                    int* pnWidth, int* pnHeight);
// Writes a packed DIB in global memory as a JPEG file; nothing without the library.
void SaveDibAsJpeg(HGLOBAL hDib, const char* pszPath, int nQuality);

// One open GIF of the decoder library.
class CZQGifImage {
 public:
  enum { kOk = 0, kAbsent = 3 };

  CZQGifImage() = default;
  virtual ~CZQGifImage();
  CZQGifImage(const CZQGifImage&) = delete;
  CZQGifImage& operator=(const CZQGifImage&) = delete;

  // 0 when opened; 3 when the library is absent or gave no handle. An open
  // picture is closed first.
  int LoadFromMemory(const void* pData, int nLength, int nFlag = 1);
  int LoadFile(const char* pszPath);
  // The export's result; 0 with nothing open or the export not bound.
  int GetImageSize(int* pnWidth, int* pnHeight, int* pnThird);
  int GetNextImage(int* pnLeft, int* pnTop, int* pnWidth, int* pnHeight, HBITMAP* phBitmap,
                   HBITMAP* phMask, int* pnDelay, HPALETTE* phPalette, int* pnTransparent,
                   int* pnDisposal);
  void Close();
  BOOL IsOpen() const { return m_hGif != nullptr; }

 private:
  ZQGIFHANDLE m_hGif = nullptr;
};
