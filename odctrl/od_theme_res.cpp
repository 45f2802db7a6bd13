// The theme's images and cursors: from the resource library by id (mode 1) or
// from the pack's entries named in [Resource] (mode 0).
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_values.h"
#include "odctrl/od_theme_wnd.h"

#include "framework/paint/zq_image.h"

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
  // Made from the entry's bytes in memory: no file is written anywhere.
  std::vector<BYTE> bytes, resource;
  int cx = 0, cy = 0;
  if (!ReadPackEntry(pszEntry, &bytes) ||
      !ODCursorResourceFromFile(bytes.data(), bytes.size(), &resource, &cx, &cy))
    return nullptr;
  return reinterpret_cast<HCURSOR>(::CreateIconFromResourceEx(
      resource.data(), DWORD(resource.size()), FALSE, 0x00030000, cx, cy, LR_DEFAULTCOLOR));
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
