// CZQCardRenderer: copies the card sheets out of the card-face library once and
// draws one card face, given as a card-face code, through the sheet's mask.
// CZQTransparentBlt: draws a bitmap with one colour treated as transparent.
#pragma once

#include "afx/object.h"

#include <windows.h>

class CZQBitmap;

class CZQCardRenderer : public CObject {
 public:
  // Results of DrawCard.
  enum : int {
    CARD_DRAWN = 1,
    CARD_NO_DC = 10,
    CARD_NOT_LOADED = 20,  // the size was not asked of Init, or its sheet failed to load
    CARD_BAD_COLUMN = 30,
    CARD_BAD_ROW = 40,
    CARD_BAD_SIZE = 100,  // not exactly one of the size flags 1, 2, 4, 8, 16
  };

  CZQCardRenderer() = default;
  ~CZQCardRenderer() override;
  CZQCardRenderer(const CZQCardRenderer&) = delete;
  CZQCardRenderer& operator=(const CZQCardRenderer&) = delete;

  // Loads the sheets of the or-ed size flags from "ZQCards.dll" in lpszFolder when it
  // is there, else from the program's own folder, opened as a data file: its code
  // never runs. 1 when every sheet asked for was loaded.
  BOOL Init(WORD wFlags, LPCSTR lpszFolder);
  // The card in rect (right and bottom exclusive; at most 106 x 144 pixels are drawn)
  // from the sheet of wSize, its cell's top-left moved by pOffset. With pBlend the card
  // is alpha-blended. CARD_DRAWN or one of the codes above, checked in their order.
  int DrawCard(HDC hDC, int nCode, const RECT& rect, WORD wSize, const POINT* pOffset,
               const BLENDFUNCTION* pBlend);
  // A width or height of 0 takes the cell size of wSize.
  int DrawCardAt(HDC hDC, int nCode, int x, int y, int nWidth, int nHeight, WORD wSize,
                 int nOffsetX, int nOffsetY, const BLENDFUNCTION* pBlend);

  WORD GetFlags() const { return m_wFlags; }
  const CZQBitmap* GetSheet(WORD wSize) const;

  // implementation
 private:
  void FreeSheets();

  HMODULE m_hCardLib = nullptr;        // only while Init loads
  HINSTANCE m_hOldResource = nullptr;  // only while Init loads
  CZQBitmap* m_pSheets[5] = {};        // in the load order of the size flags
  HDC m_hSheetDC = nullptr;
  HDC m_hWorkDC = nullptr;
  HBITMAP m_hWorkBitmap = nullptr;  // 106 x 144, the largest cell
  HGDIOBJ m_hOldWorkBitmap = nullptr;
  WORD m_wFlags = 0;
};

class CZQTransparentBlt : public CObject {
 public:
  // Draws hBitmap (from its top-left) into rect; pixels of the colour at ptKey in the
  // bitmap keep the destination.
  void Draw(HDC hDC, const RECT& rect, HBITMAP hBitmap, POINT ptKey);
};
