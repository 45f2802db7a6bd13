/*
 * Draws card faces from sheet bitmaps, and bitmaps with one colour left out. Init picks the card
 * library, reads the requested sheets from it and closes it again; DrawCard then turns a card code
 * into a cell and composes background, mask and face in a work bitmap that goes to the target in
 * one step. The sheet DC, work DC and work bitmap are kept between calls and shared by every draw
 * of one renderer, so Init must come first and draws must not overlap. The colour-key drawing
 * stands apart and creates its GDI objects on each call.
 */
#include "framework/paint/zq_card_renderer.h"

#include "afx/module.h"
#include "framework/paint/zq_bitmap.h"
#include "framework/paint/zq_card_sheet.h"

#include <string>

namespace {
// Has to cover the largest cell in kZQCardSheets, since DrawCard cuts anything bigger down to this
// size.
constexpr int kWorkWidth = 106;
constexpr int kWorkHeight = 144;

constexpr char kCardLibrary[] = "ZQCards.dll";

std::string ProgramFolderFile(const char* lpszName) {
  char path[MAX_PATH] = {};
  const DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string s(path, n);
  const size_t cut = s.find_last_of("\\/:");
  // Keeps the separator: "C:\Games\play.exe" gives "C:\Games\" plus the name.
  return (cut == std::string::npos ? std::string() : s.substr(0, cut + 1)) + lpszName;
}

// The skin folder's own card library when it has one, else the program's. Not the
// system's library search: it would look in the working folder too.
std::string CardLibraryPath(LPCSTR lpszFolder) {
  if (lpszFolder && *lpszFolder) {
    std::string s(lpszFolder);
    if (s.back() != '\\' && s.back() != '/') s += '\\';
    s += kCardLibrary;
    const DWORD attributes = ::GetFileAttributesA(s.c_str());
    // Only existence is tested. A file that is there but cannot be loaded makes Init fail; the
    // program's own library is not tried after it.
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return s;
  }
  return ProgramFolderFile(kCardLibrary);
}
}  // namespace

CZQCardRenderer::~CZQCardRenderer() {
  FreeSheets();
  if (m_hSheetDC) ::DeleteDC(m_hSheetDC);
  // The original bitmap is selected back first, because the work bitmap cannot be deleted while a
  // DC holds it.
  if (m_hWorkDC) {
    ::SelectObject(m_hWorkDC, m_hOldWorkBitmap);
    ::DeleteDC(m_hWorkDC);
  }
  if (m_hWorkBitmap) ::DeleteObject(m_hWorkBitmap);
}

void CZQCardRenderer::FreeSheets() {
  for (CZQBitmap*& p : m_pSheets) {
    delete p;
    p = nullptr;
  }
}

// The sheet stays owned by the renderer and is valid only until the next Init or the destructor.
// Null for an unknown size or a sheet that is not loaded.
const CZQBitmap* CZQCardRenderer::GetSheet(WORD wSize) const {
  const int i = ZQCardSheetIndex(wSize);
  return i < 0 ? nullptr : m_pSheets[i];
}

BOOL CZQCardRenderer::Init(WORD wFlags, LPCSTR lpszFolder) {
  // The drawing objects are made once and kept by later calls. On failure all three are cleared,
  // so another Init starts afresh.
  if (!m_hWorkDC) {
    HDC hScreen = ::GetDC(nullptr);
    m_hSheetDC = hScreen ? ::CreateCompatibleDC(hScreen) : nullptr;
    m_hWorkDC = hScreen ? ::CreateCompatibleDC(hScreen) : nullptr;
    m_hWorkBitmap = hScreen ? ::CreateCompatibleBitmap(hScreen, kWorkWidth, kWorkHeight) : nullptr;
    if (hScreen) ::ReleaseDC(nullptr, hScreen);
    if (!m_hSheetDC || !m_hWorkDC || !m_hWorkBitmap) {
      if (m_hSheetDC) ::DeleteDC(m_hSheetDC);
      if (m_hWorkDC) ::DeleteDC(m_hWorkDC);
      if (m_hWorkBitmap) ::DeleteObject(m_hWorkBitmap);
      m_hSheetDC = m_hWorkDC = nullptr;
      m_hWorkBitmap = nullptr;
      return FALSE;
    }
    m_hOldWorkBitmap = ::SelectObject(m_hWorkDC, m_hWorkBitmap);
  }
  FreeSheets();
  // Set before loading, and the old sheets are already gone: after a failed Init the flags may
  // name a size whose slot is null, which DrawCard reports as not loaded.
  m_wFlags = wFlags;
  // Opened as a data file only: a skin folder is filled by downloads, and none of the
  // library's code may run; its bitmaps go through the checked bitmap reader.
  const std::string path = CardLibraryPath(lpszFolder);
  m_hCardLib = ::LoadLibraryExA(path.c_str(), nullptr,
                                LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!m_hCardLib) return FALSE;

  m_hOldResource = AfxGetResourceHandle();
  // The DIB path of LoadResource reads from the current resource module, so the library takes that
  // place during the loop. A failed sheet ends the loop through bOk, not a return, so that the
  // handle is always put back.
  AfxSetResourceHandle(m_hCardLib);
  BOOL bOk = TRUE;
  for (int i = 0; i < 5 && bOk; ++i) {
    const ZQCardSheet& s = kZQCardSheets[i];
    // Flags of 5 load the sheets for 1 and 4. Sheets loaded before a failure remain usable; those
    // after it are not tried.
    if (!(wFlags & s.wFlag)) continue;
    CZQBitmap* p = new CZQBitmap;
    if (p->LoadResourceId(s.nResourceId, TRUE)) {
      m_pSheets[i] = p;
    } else {
      delete p;
      bOk = FALSE;
    }
  }
  AfxSetResourceHandle(m_hOldResource);
  ::FreeLibrary(m_hCardLib);
  m_hCardLib = nullptr;
  m_hOldResource = nullptr;
  return bOk;
}

int CZQCardRenderer::DrawCard(HDC hDC, int nCode, const RECT& rect, WORD wSize,
                              const POINT* pOffset, const BLENDFUNCTION* pBlend) {
  if (!hDC) return CARD_NO_DC;
  // A wSize of 0 passes this test and is turned away later as a bad size, as long as the code is
  // valid.
  if ((m_wFlags & wSize) != wSize) return CARD_NOT_LOADED;
  const int nRow = ZQCardRow(nCode), nCol = ZQCardColumn(nCode);
  if (nRow < 1 || nRow > 4) return CARD_BAD_ROW;
  if (nCol < 1 || nCol > 14) return CARD_BAD_COLUMN;
  const ZQCardSheet* pSheet = ZQFindCardSheet(wSize);
  if (!pSheet) return CARD_BAD_SIZE;
  // A sheet that failed to load draws nothing, as if it had not been asked for.
  const CZQBitmap* pBitmap = m_pSheets[ZQCardSheetIndex(wSize)];
  if (!pBitmap || !pBitmap->GetSafeHandle() || !m_hWorkDC) return CARD_NOT_LOADED;

  const int dx = pOffset ? pOffset->x : 0, dy = pOffset ? pOffset->y : 0;
  const int nMaskX = kZQCardMaskColumn - 1, nMaskY = kZQCardMaskRow - 1;
  const int mx = nMaskX * pSheet->nWidth + dx, my = nMaskY * pSheet->nHeight + dy;
  // Code 0x2B is row 2, column 11. On the 54 x 72 sheet its face starts at (540, 72) and the mask
  // cell at (702, 216). The offset moves both alike, so they stay aligned; offset plus rectangle
  // should stay inside the cell, or neighbouring cells show.
  const int fx = (nCol - 1) * pSheet->nWidth + dx, fy = (nRow - 1) * pSheet->nHeight + dy;
  int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w > kWorkWidth) w = kWorkWidth;
  if (h > kWorkHeight) h = kWorkHeight;
  // An empty rectangle counts as drawn, not as an error.
  if (w <= 0 || h <= 0) return CARD_DRAWN;

  HGDIOBJ hOld = ::SelectObject(m_hSheetDC, pBitmap->GetSafeHandle());
  ::BitBlt(m_hWorkDC, 0, 0, w, h, hDC, rect.left, rect.top, SRCCOPY);
  ::BitBlt(m_hWorkDC, 0, 0, w, h, m_hSheetDC, mx, my, SRCAND);
  ::BitBlt(m_hWorkDC, 0, 0, w, h, m_hSheetDC, fx, fy, SRCPAINT);
  // Around the card the work bitmap already holds the target's own pixels, so only the card itself
  // appears to fade.
  if (pBlend) {
    ::AlphaBlend(hDC, rect.left, rect.top, w, h, m_hWorkDC, 0, 0, w, h, *pBlend);
  } else {
    ::BitBlt(hDC, rect.left, rect.top, w, h, m_hWorkDC, 0, 0, SRCCOPY);
  }
  ::SelectObject(m_hSheetDC, hOld);
  return CARD_DRAWN;
}

int CZQCardRenderer::DrawCardAt(HDC hDC, int nCode, int x, int y, int nWidth, int nHeight,
                                WORD wSize, int nOffsetX, int nOffsetY,
                                const BLENDFUNCTION* pBlend) {
  if (const ZQCardSheet* pSheet = ZQFindCardSheet(wSize)) {
    // An unknown size leaves the zeros in place; DrawCard checks the size before the rectangle and
    // still returns an error code.
    if (nWidth == 0) nWidth = pSheet->nWidth;
    if (nHeight == 0) nHeight = pSheet->nHeight;
  }
  const RECT rect = {x, y, x + nWidth, y + nHeight};
  const POINT offset = {nOffsetX, nOffsetY};
  return DrawCard(hDC, nCode, rect, wSize, &offset, pBlend);
}

// The bitmap is copied unscaled, so it should be at least as large as rect, and it must not be
// selected into another DC during the call.
void CZQTransparentBlt::Draw(HDC hDC, const RECT& rect, HBITMAP hBitmap, POINT ptKey) {
  if (!hDC || !hBitmap) return;
  const int w = rect.right - rect.left, h = rect.bottom - rect.top;
  if (w <= 0 || h <= 0) return;
  HDC hImage = ::CreateCompatibleDC(hDC);
  HDC hColour = ::CreateCompatibleDC(hDC);
  HDC hMask = ::CreateCompatibleDC(hDC);
  HBITMAP hColourBmp = ::CreateCompatibleBitmap(hDC, w, h);
  HBITMAP hMaskBmp = ::CreateBitmap(w, h, 1, 1, nullptr);
  if (hImage && hColour && hMask && hColourBmp && hMaskBmp) {
    HGDIOBJ hOldImage = ::SelectObject(hImage, hBitmap);
    HGDIOBJ hOldColour = ::SelectObject(hColour, hColourBmp);
    HGDIOBJ hOldMask = ::SelectObject(hMask, hMaskBmp);
    const COLORREF crKey = ::GetPixel(hImage, ptKey.x, ptKey.y);

    ::BitBlt(hColour, 0, 0, w, h, hDC, rect.left, rect.top, SRCCOPY);
    // Key-coloured pixels become white in the mask, all others black.
    const COLORREF crOldImageBk = ::SetBkColor(hImage, crKey);
    ::BitBlt(hMask, 0, 0, w, h, hImage, 0, 0, SRCCOPY);
    ::SetBkColor(hImage, crOldImageBk);

    const int nOldMode = ::SetStretchBltMode(hColour, COLORONCOLOR);
    // A one-bit source is coloured with the target DC's text and background colours; black and
    // white make the mask a true AND mask. Xor, and, xor then picks the pixel: with target 0x55
    // and image 0x0F the first xor gives 0x5A. Under white it survives and the second xor returns
    // 0x55; under black it becomes 0 and the image's 0x0F comes out.
    const COLORREF crOldBk = ::SetBkColor(hColour, RGB(255, 255, 255));
    const COLORREF crOldText = ::SetTextColor(hColour, RGB(0, 0, 0));
    ::BitBlt(hColour, 0, 0, w, h, hImage, 0, 0, SRCINVERT);
    ::BitBlt(hColour, 0, 0, w, h, hMask, 0, 0, SRCAND);
    ::BitBlt(hColour, 0, 0, w, h, hImage, 0, 0, SRCINVERT);
    ::SetTextColor(hColour, crOldText);
    ::SetBkColor(hColour, crOldBk);
    ::SetStretchBltMode(hColour, nOldMode);
    ::BitBlt(hDC, rect.left, rect.top, w, h, hColour, 0, 0, SRCCOPY);

    ::SelectObject(hMask, hOldMask);
    ::SelectObject(hColour, hOldColour);
    ::SelectObject(hImage, hOldImage);
  }
  // Reached also when some of the objects could not be created, hence a test for each one.
  if (hMaskBmp) ::DeleteObject(hMaskBmp);
  if (hColourBmp) ::DeleteObject(hColourBmp);
  if (hMask) ::DeleteDC(hMask);
  if (hColour) ::DeleteDC(hColour);
  if (hImage) ::DeleteDC(hImage);
}
