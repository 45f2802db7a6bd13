// The card-face library: the card sheets and the exported drawing class.
#include "cardfaces/cards.h"

#include "afx/module.h"
#include "framework/paint/zq_bitmap.h"
#include "framework/paint/zq_card_sheet.h"

namespace {
// Default destination and source sizes of the nine-value ShowCard; the large sizes
// draw twice their cell.
struct ShowDefaults {
  unsigned short wFlag, w, h, sw, sh;
};
constexpr ShowDefaults kDefaults[5] = {
    {1, 54, 72, 54, 72},    {2, 42, 56, 42, 56},      {4, 27, 38, 27, 38},
    {8, 160, 216, 80, 108}, {16, 212, 288, 106, 144},
};
}  // namespace

// Nothing to register on attach or detach: the framework keeps no chain of
// resource modules, and Initialization makes this module the resource module
// itself while it loads the sheets.
BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

Cards::Cards() : m_hModule(nullptr), m_hOldResource(nullptr), m_pSheets(), m_wFlags(0) {}

Cards::~Cards() {
  for (CZQBitmap*& p : m_pSheets) {
    delete p;
    p = nullptr;
  }
}

int Cards::Initialization(unsigned short wFlags) {
  m_wFlags = wFlags;
  m_hModule = ::GetModuleHandleA("ZQCards.dll");
  // Under another file name the library still reads its own sheets, not the program's.
  if (!m_hModule) m_hModule = AfxThisModule();
  m_hOldResource = AfxGetResourceHandle();
  AfxSetResourceHandle(m_hModule);
  int nResult = 1;
  for (int i = 0; i < 5; ++i) {
    const ZQCardSheet& s = kZQCardSheets[i];
    if (!(wFlags & s.wFlag) || m_pSheets[i]) continue;
    CZQBitmap* p = new CZQBitmap;
    if (!p->LoadResourceId(s.nResourceId, TRUE)) {
      delete p;
      nResult = 0;
      break;
    }
    m_pSheets[i] = p;
  }
  AfxSetResourceHandle(m_hOldResource);
  return nResult;
}

int Cards::ShowCard(HDC hDC, unsigned short nCode, short x, short y, unsigned short nWidth,
                    unsigned short nHeight, unsigned short wSize, unsigned short nSrcWidth,
                    unsigned short nSrcHeight) {
  for (const ShowDefaults& d : kDefaults) {
    if (d.wFlag != wSize) continue;
    if (!nWidth) nWidth = d.w;
    if (!nHeight) nHeight = d.h;
    if (!nSrcWidth) nSrcWidth = d.sw;
    if (!nSrcHeight) nSrcHeight = d.sh;
  }
  const RECT rect = {x, y, x + nWidth - 1, y + nHeight - 1};
  const SIZE src = {nSrcWidth, nSrcHeight};
  return ShowCard(hDC, nCode, &rect, wSize, &src);
}

int Cards::ShowCard(HDC hDC, unsigned short nCode, const RECT* pRect, unsigned short wSize,
                    const SIZE* pSrcSize) {
  if (!hDC) return SHOW_NO_DC;
  if ((m_wFlags & wSize) != wSize) return SHOW_NOT_LOADED;
  const int nSheet = ZQCardSheetIndex(wSize);
  // A sheet that failed to load counts as not loaded.
  if (nSheet >= 0 && (!m_pSheets[nSheet] || !m_pSheets[nSheet]->GetSafeHandle())) {
    return SHOW_NOT_LOADED;
  }
  if (nCode < 0x10 || nCode > 0x4F) return SHOW_BAD_CODE;
  const int nCol = ZQCardColumn(nCode);
  if (nCol == 0 || nCol == 15) return SHOW_BAD_COLUMN;
  const ZQCardSheet* pSheet = ZQFindCardSheet(wSize);
  if (!pSheet) return SHOW_BAD_SIZE;

  RECT rc;
  if (pRect) {
    rc = *pRect;
    rc.right += 1;
    rc.bottom += 1;
  } else {
    // No rectangle: the window's client area. A memory DC has no window and so no
    // destination; nothing is drawn.
    HWND hWnd = ::WindowFromDC(hDC);
    if (!hWnd) return SHOW_NO_DC;
    ::GetClientRect(hWnd, &rc);
  }
  const SIZE src = pSrcSize ? *pSrcSize : SIZE{pSheet->nWidth, pSheet->nHeight};
  const POINT face = {(nCol - 1) * pSheet->nWidth, (ZQCardRow(nCode) - 1) * pSheet->nHeight};
  const POINT mask = {(kZQCardMaskColumn - 1) * pSheet->nWidth,
                      (kZQCardMaskRow - 1) * pSheet->nHeight};
  m_pSheets[nSheet]->Draw(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                          CZQBitmap::DRAW_STRETCH | CZQBitmap::DRAW_MASKED, &face, &mask, &src);
  return SHOW_DRAWN;
}
