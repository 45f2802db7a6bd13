// The theme's images and cursors: from the resource library by id (mode 1) or
// from the pack's entries named in [Resource] (mode 0).
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_values.h"
#include "odctrl/od_theme_wnd.h"

#include "framework/paint/zq_image.h"

namespace {

// The system loads a cursor file (several sizes, or animated) only from a
// file. Not "temp.cur" in the current folder, which may be unwritable, shared
// by two programs or someone's own file: a file with a name of its own in the
// user's temporary folder, deleted once the cursor is loaded.
HCURSOR CursorFromFileBytes(const std::vector<BYTE>& bytes) {
  char szFolder[MAX_PATH + 1] = {};
  const DWORD nFolder = ::GetTempPathA(sizeof szFolder, szFolder);
  char szFile[MAX_PATH] = {};
  if (nFolder == 0 || nFolder >= sizeof szFolder || !::GetTempFileNameA(szFolder, "odc", 0, szFile))
    return nullptr;
  HANDLE hFile = ::CreateFileA(szFile, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                               FILE_ATTRIBUTE_TEMPORARY, nullptr);
  BOOL bWritten = FALSE;
  if (hFile != INVALID_HANDLE_VALUE) {
    DWORD nDone = 0;
    bWritten = ::WriteFile(hFile, bytes.data(), DWORD(bytes.size()), &nDone, nullptr) &&
               nDone == bytes.size();
    ::CloseHandle(hFile);
  }
  HCURSOR hCursor = bWritten ? ::LoadCursorFromFileA(szFile) : nullptr;
  ::DeleteFileA(szFile);
  return hCursor;
}

}  // namespace

HBITMAP CODTheme::GetImage(int nId, const char* pszType) {
  if (!pszType) return nullptr;
  if (GetMode() != OD_THEME_PACK) {
    HMODULE hLibrary = static_cast<HMODULE>(GetLibrary());
    if (!hLibrary) return nullptr;
    LPCSTR lpszName = MAKEINTRESOURCEA(nId & 0xFFFF);
    HBITMAP hBitmap = LoadImageFileOrResource(hLibrary, lpszName, pszType, 0);
    if (!hBitmap) hBitmap = ::LoadBitmapA(hLibrary, lpszName);
    return hBitmap;
  }
  return LoadPackImage(ImageEntryName(nId).c_str());
}

HBITMAP CODTheme::LoadPackImage(const char* pszEntry) {
  std::vector<BYTE> bytes;
  if (!ReadPackEntry(pszEntry, &bytes)) return nullptr;
  return DecodeImage(bytes.data(), bytes.size());
}

HCURSOR CODTheme::GetCursor(int nId) {
  if (GetMode() != OD_THEME_PACK) {
    HMODULE hLibrary = static_cast<HMODULE>(GetLibrary());
    return hLibrary ? ::LoadCursorA(hLibrary, MAKEINTRESOURCEA(nId & 0xFFFF)) : nullptr;
  }
  return LoadPackCursor(CursorEntryName(nId).c_str());
}

HCURSOR CODTheme::LoadPackCursor(const char* pszEntry) {
  std::vector<BYTE> bytes;
  if (!ReadPackEntry(pszEntry, &bytes)) return nullptr;
  return CursorFromFileBytes(bytes);
}

void CODTheme::LoadImageSpec(const char* pszSpec, CODSkinImage* pImage) {
  ODImageSpec imageSpec;
  if (!pImage || !ODParseImageSpec(pszSpec, &imageSpec)) return;
  if (imageSpec.kind == ODImageSpecKind::kAnimation) {
    pImage->LoadAnimation(imageSpec.strFile.c_str());
    return;
  }
  HBITMAP hBitmap = GetImage(imageSpec.nId, kODImageType);
  if (!hBitmap) return;
  pImage->LoadFromBitmap(hBitmap, imageSpec.nTransparency, imageSpec.nCells, imageSpec.nStates,
                         imageSpec.nFrames, imageSpec.nDelay, FALSE);
  ::DeleteObject(hBitmap);
}

HBITMAP ODThemeGetImage(int nId, const char* pszType) {
  return ODGetTheme().GetImage(nId, pszType);
}
HCURSOR ODThemeGetCursor(int nId) { return ODGetTheme().GetCursor(nId); }
void ODThemeLoadImageSpec(const char* pszSpec, CODSkinImage* pImage) {
  ODGetTheme().LoadImageSpec(pszSpec, pImage);
}
