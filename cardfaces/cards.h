// Cards: the exported class of the card-face library. It loads the card sheets of
// the sizes asked for and draws one card face through the sheets' mask, stretched
// to any rectangle. The library exports it by ordinal (ZQCards.def).
#pragma once

#include "afx/object.h"

#include <windows.h>

class CZQBitmap;

#ifdef ZQCARDS_IMPORT
#define ZQCARDS_CLASS __declspec(dllimport)
#else
#define ZQCARDS_CLASS
#endif

class ZQCARDS_CLASS Cards : public CObject {
 public:
  // Results of ShowCard, tested in this order: 10, 20, 40, 30, 100.
  enum : int {
    SHOW_DRAWN = 1,
    SHOW_NO_DC = 10,
    SHOW_NOT_LOADED = 20,
    SHOW_BAD_COLUMN = 30,
    SHOW_BAD_CODE = 40,
    SHOW_BAD_SIZE = 100,
  };

  Cards();
  ~Cards() override;

  // Loads the sheets of the or-ed size flags (1, 2, 4, 8, 16); 1 when all loaded.
  int Initialization(unsigned short wFlags);
  // Zero sizes take the size flag's defaults (twice the cell for sizes 8 and 16).
  int ShowCard(HDC hDC, unsigned short nCode, short x, short y, unsigned short nWidth,
               unsigned short nHeight, unsigned short wSize, unsigned short nSrcWidth,
               unsigned short nSrcHeight);
  // pRect's right and bottom are inclusive; a null pRect is the client area of the
  // DC's window; a null pSrcSize is the cell size.
  int ShowCard(HDC hDC, unsigned short nCode, const RECT* pRect, unsigned short wSize,
               const SIZE* pSrcSize);

  // attributes, in the order of the class layout
  HMODULE m_hModule;         // the library's own module
  HINSTANCE m_hOldResource;  // the resource module while Initialization runs
  CZQBitmap* m_pSheets[5];   // size flags 1, 4, 2, 8, 16; owned, or null
  unsigned short m_wFlags;   // the size flags asked for
};
