// The exports of our outside libraries, as the program binds them by name and
// as the libraries define them: one set of types, so both sides agree. Every
// export uses the C calling convention and is exported undecorated (.def files).
#pragma once

#include <windows.h>

#include <type_traits>

#define ZQ_OUTSIDE_CALL __cdecl

// Images come back as 32-bit top-down DIB sections (blue, green, red, alpha;
// alpha not premultiplied); no palette is ever returned. Bitmaps, palettes and
// global memory handed out belong to the caller.

extern "C" {

// ---- ZQCompress.dll: zlib streams ---------------------------------------------------
// Both return the bytes written to the destination, 0 on failure.
typedef UINT(ZQ_OUTSIDE_CALL* PFN_ZQ_ZIPCompress)(void* pDest, UINT nCapacity, const void* pSource,
                                                  UINT nLength);
typedef UINT(ZQ_OUTSIDE_CALL* PFN_ZQ_ZIPUncompress)(void* pDest, UINT nCapacity,
                                                    const void* pSource, UINT nLength);

// ---- ZQGIFTGA.dll: GIF animations and TGA pictures ----------------------------------
typedef void* ZQGIFHANDLE;
typedef void* ZQTGAHANDLE;
// Frames are decoded whole when the picture is opened; the flag is accepted for
// callers that pass one and changes nothing.
typedef ZQGIFHANDLE(ZQ_OUTSIDE_CALL* PFN_LoadGifFromMem)(const void* pData, int nLength, int nFlag);
typedef ZQGIFHANDLE(ZQ_OUTSIDE_CALL* PFN_LoadGifFile)(const char* pszPath);
typedef void(ZQ_OUTSIDE_CALL* PFN_CloseGifHandle)(ZQGIFHANDLE h);
// Canvas width and height and the number of frames; 1, or 0 for no handle.
typedef int(ZQ_OUTSIDE_CALL* PFN_GetImageSize)(ZQGIFHANDLE h, int* pnWidth, int* pnHeight,
                                               int* pnFrames);
// The next frame as a whole picture of the canvas: left, top, width, height, the
// picture, its mask (monochrome, white where transparent), the delay in ms, a
// palette (always none), 1 when some pixels are transparent, the disposal (0:
// frames are whole pictures). 1 while a frame was delivered, 0 after the last.
typedef int(ZQ_OUTSIDE_CALL* PFN_GetNextImage)(ZQGIFHANDLE h, int* pnLeft, int* pnTop, int* pnWidth,
                                               int* pnHeight, HBITMAP* phBitmap, HBITMAP* phMask,
                                               int* pnDelay, HPALETTE* phPalette,
                                               int* pnTransparent, int* pnDisposal);
// Back to the first frame; 1, or 0 for no handle.
typedef int(ZQ_OUTSIDE_CALL* PFN_Reset)(ZQGIFHANDLE h);
// The frame last delivered (the first before any) as a new picture.
typedef HBITMAP(ZQ_OUTSIDE_CALL* PFN_CreateCurrentBmp)(ZQGIFHANDLE h);
// The next frame's pixels (32-bit, top-down) copied into the buffer; the bytes
// copied, 0 after the last frame or when the buffer is too small.
typedef int(ZQ_OUTSIDE_CALL* PFN_GetNextRawFrameData)(ZQGIFHANDLE h, void* pBuffer, int nCapacity,
                                                      int* pnWidth, int* pnHeight);
// The decoder keeps no colour indices: both report 0 entries.
typedef int(ZQ_OUTSIDE_CALL* PFN_GetGlobalColorIndexTotal)(ZQGIFHANDLE h);
typedef int(ZQ_OUTSIDE_CALL* PFN_GetGlobalColorIndexData)(ZQGIFHANDLE h, BYTE* pBuffer,
                                                          int nCapacity);

typedef ZQTGAHANDLE(ZQ_OUTSIDE_CALL* PFN_LoadTGAFile)(const char* pszPath);
typedef ZQTGAHANDLE(ZQ_OUTSIDE_CALL* PFN_LoadTgaFromMem)(const void* pData, int nLength);
typedef HBITMAP(ZQ_OUTSIDE_CALL* PFN_CreateBitmapFromTGA)(ZQTGAHANDLE h);
typedef void(ZQ_OUTSIDE_CALL* PFN_CloseTGAHandle)(ZQTGAHANDLE h);
typedef int(ZQ_OUTSIDE_CALL* PFN_GetTgaWidth)(ZQTGAHANDLE h);
typedef int(ZQ_OUTSIDE_CALL* PFN_GetTgaHeight)(ZQTGAHANDLE h);
// Pictures are held as true colour: no palette entries.
typedef int(ZQ_OUTSIDE_CALL* PFN_GetTgaPalNum)(ZQTGAHANDLE h);
// Bits per pixel of the file's own pixels.
typedef int(ZQ_OUTSIDE_CALL* PFN_GetTgaPixelDepth)(ZQTGAHANDLE h);
// Pixels as 32-bit top-down rows; the alpha plane as one byte per pixel; no
// palette. Valid until the handle is closed.
typedef const void*(ZQ_OUTSIDE_CALL* PFN_GetTgaGetImageData)(ZQTGAHANDLE h);
typedef const void*(ZQ_OUTSIDE_CALL* PFN_GetTgaGetImagePalData)(ZQTGAHANDLE h);
typedef const BYTE*(ZQ_OUTSIDE_CALL* PFN_GetTgaGetImageAlphaData)(ZQTGAHANDLE h);

// ---- ZQJPG.dll ----------------------------------------------------------------
// Non-zero on success with a picture; the palette out is always none.
typedef BOOL(ZQ_OUTSIDE_CALL* PFN_LoadJpgFromMem)(const void* pData, int nLength, HBITMAP* phBitmap,
                                                  HPALETTE* phPalette, int* pnWidth, int* pnHeight);
typedef BOOL(ZQ_OUTSIDE_CALL* PFN_LoadJpgFile)(const char* pszPath, HBITMAP* phBitmap,
                                               HPALETTE* phPalette, int* pnWidth, int* pnHeight);
// A packed DIB (header then 24-bit rows, bottom-up) in global memory, or none.
typedef HGLOBAL(ZQ_OUTSIDE_CALL* PFN_LoadJpgImageDataFromMem)(const void* pData, int nLength,
                                                              int* pnWidth, int* pnHeight);
typedef HGLOBAL(ZQ_OUTSIDE_CALL* PFN_LoadJpgFileImageData)(const char* pszPath, int* pnWidth,
                                                           int* pnHeight);
// Quality 1..100. The DIB is packed in global memory (any format GDI reads).
typedef BOOL(ZQ_OUTSIDE_CALL* PFN_WriteDibToJpeg)(HGLOBAL hDib, const char* pszPath, int nQuality);
typedef BOOL(ZQ_OUTSIDE_CALL* PFN_WriteBitmapToJpeg)(HBITMAP hBitmap, const char* pszPath,
                                                     int nQuality);
// The JPEG file's bytes in new global memory, their count in *pnSize.
typedef HGLOBAL(ZQ_OUTSIDE_CALL* PFN_WriteDibToJpegMEM)(HGLOBAL hDib, int nQuality, int* pnSize);
typedef void*(ZQ_OUTSIDE_CALL* PFN_GetPointerFromHandleLock)(HGLOBAL h);
typedef BOOL(ZQ_OUTSIDE_CALL* PFN_UnLockDataHandle)(HGLOBAL h);
typedef BOOL(ZQ_OUTSIDE_CALL* PFN_FreeDataHandle)(HGLOBAL h);

// ---- ZQPNG.dll ----------------------------------------------------------------
typedef BOOL(ZQ_OUTSIDE_CALL* PFN_LoadPNGFromMem)(const void* pData, int nLength, HBITMAP* phBitmap,
                                                  HPALETTE* phPalette, int* pnWidth, int* pnHeight);
typedef BOOL(ZQ_OUTSIDE_CALL* PFN_LoadPNGFile)(const char* pszPath, HBITMAP* phBitmap,
                                               HPALETTE* phPalette, int* pnWidth, int* pnHeight);
// PNG bytes in new global memory (GlobalFree), their count in *pnSize.
typedef HGLOBAL(ZQ_OUTSIDE_CALL* PFN_WriteBmpToPNGMem)(HBITMAP hBitmap, int* pnSize);
typedef BOOL(ZQ_OUTSIDE_CALL* PFN_WriteBmpToPNGFile)(HBITMAP hBitmap, const char* pszPath);
// 32-bit top-down pixels (blue, green, red, alpha) with the given row stride.
typedef HGLOBAL(ZQ_OUTSIDE_CALL* PFN_WriteImageDataToPNGMem)(const void* pPixels, int nWidth,
                                                             int nHeight, int nStride, int* pnSize);

// ---- codecvt.dll --------------------------------------------------------------
// The text converted between code pages and NUL-terminated in the destination,
// which must hold 4 x strlen(source) + 1 bytes; characters the target lacks
// become the low byte of nDefaultChars. Returns the bytes written, -1 on failure.
typedef int(ZQ_OUTSIDE_CALL* PFN_TranStrCodePage)(const char* pszSource, char* pszDest,
                                                  UINT nFromCodePage, UINT nToCodePage,
                                                  UINT nDefaultChars);
// Counted bytes into a destination of nCapacity bytes (no NUL added); the bytes
// written, -1 when they do not fit or cannot be converted.
typedef int(ZQ_OUTSIDE_CALL* PFN_TranCodePage)(const char* pSource, int nLength, char* pDest,
                                               int nCapacity, UINT nFromCodePage, UINT nToCodePage);
// The same in place, in a buffer of nCapacity bytes holding nLength.
typedef int(ZQ_OUTSIDE_CALL* PFN_TranDatCodePage)(char* pBuffer, int nLength, int nCapacity,
                                                  UINT nFromCodePage, UINT nToCodePage);

}  // extern "C"

// In a library: the export's definition must have exactly the bound type.
#define ZQ_CHECK_EXPORT(name)                                     \
  static_assert(std::is_same<decltype(&name), PFN_##name>::value, \
                #name " differs from its bound type")
