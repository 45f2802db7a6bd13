/*
 * Checks the GDI wrappers mostly by asking Windows about the handles and pixels, not the wrappers
 * themselves. A table of small factories covers plain lifetime, a loop of 200 rounds mixes
 * selecting and off-screen drawing, and the remaining tests take selection, copying back, bitmaps,
 * fonts and regions one by one. Two rules run through it: a wrapper deletes its object when it
 * goes, and an object should be out of its DC before it is deleted.
 */
#include "afx/gdi.h"

#include "afx/module.h"
#include "afx/wnd.h"

#include "tests/afx/fixtures/ui_ids.h"
#include "tests/support/afx_printers.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <utility>
#include <vector>

namespace {

// Each case makes one wrapper, notes the object's type while the wrapper
// lives and hands back the handle after the wrapper has gone.
struct ObjectCase {
  const char* name;
  DWORD type;
  // The returned handle is already dead when the caller gets it, and serves only to ask whether it
  // still names an object.
  HGDIOBJ (*make)(DWORD* pTypeWhileAlive);
};

// Must be called while the wrapper is in scope: the type is read here, and the handle is copied
// out before the caller's local is destroyed.
template <class T>
HGDIOBJ Noted(const T& wrapper, DWORD* pType) {
  *pType = ::GetObjectType(wrapper.m_hObject);
  return wrapper.m_hObject;
}

const ObjectCase kObjects[] = {
    {"pen", OBJ_PEN,
     [](DWORD* t) {
       CPen o;
       o.CreatePen(PS_SOLID, 2, RGB(1, 2, 3));
       return Noted(o, t);
     }},
    {"brush", OBJ_BRUSH,
     [](DWORD* t) {
       CBrush o;
       o.CreateSolidBrush(RGB(1, 2, 3));
       return Noted(o, t);
     }},
    {"font", OBJ_FONT,
     [](DWORD* t) {
       CFont o;
       o.CreatePointFont(90, "SimSun");
       return Noted(o, t);
     }},
    {"bitmap", OBJ_BITMAP,
     [](DWORD* t) {
       CBitmap o;
       o.CreateDIBSection(8, 8, 32);
       return Noted(o, t);
     }},
    {"region", OBJ_REGION,
     [](DWORD* t) {
       CRgn o;
       o.CreateRoundRectRgn(0, 0, 20, 20, 5, 5);
       return Noted(o, t);
     }},
    {"palette", OBJ_PAL,
     [](DWORD* t) {
       CPalette o;
       // A halftone palette is made for a device, so the screen's DC is borrowed.
       CClientDC screen(static_cast<HWND>(nullptr));
       o.CreateHalftonePalette(screen);
       return Noted(o, t);
     }},
    {"moved-from pen", OBJ_PEN,
     [](DWORD* t) {
       CPen a;
       a.CreatePen(PS_DOT, 1, 0);
       // The move has to empty a, or both wrappers would delete one handle. If a still holds it,
       // the noted type is 0 and the comparison with OBJ_PEN fails.
       CPen b(std::move(a));
       *t = a.m_hObject ? 0 : ::GetObjectType(b.m_hObject);
       return static_cast<HGDIOBJ>(b.m_hObject);
     }},
};

DWORD GdiCount() { return ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS); }

}  // namespace

TEST(GdiObjects, EachWrapper_DeletesItsObjectWhenItGoes) {
  for (const ObjectCase& c : kObjects) {
    DWORD typeWhileAlive = 0;
    HGDIOBJ h = c.make(&typeWhileAlive);
    EXPECT_EQ(c.type, typeWhileAlive) << c.name;
    // GetObjectType answers 0 for a handle that names nothing. It is asked before the next case
    // makes an object that might reuse the value.
    EXPECT_EQ(0u, ::GetObjectType(h)) << c.name;
  }
}

TEST(GdiObjects, ManyWrappersSelectedAndDropped_LeaveNothingBehind) {
  CWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr));
  // Taken once the window exists, so that objects made for the window don't count as left behind.
  DWORD before = GdiCount();
  std::vector<HGDIOBJ> made;
  // Repeating makes a loss of one object a round show up as 200. i also stays below 256, so it
  // fits one colour byte.
  for (int i = 0; i < 200; ++i) {
    CClientDC client(&wnd);
    CWindowDC window(&wnd);
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(client));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(client, 16, 16));
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, RGB(i, 0, 0));
    CBrush brush;
    brush.CreateSolidBrush(RGB(0, i, 0));
    CFont font;
    font.CreatePointFont(90 + i % 5, "SimSun");
    CRgn rgn;
    rgn.CreateRectRgn(0, 0, i + 1, 5);
    {
      CSelectScope select(mem);
      select.Select(bitmap);
      select.Select(pen);
      select.Select(brush);
      select.Select(font);
      mem.Rectangle(0, 0, 8, 8);
      // Declared after select, so it is destroyed first and copies back while the bitmap is still
      // selected into mem.
      CMemDC buffer(mem, CRect(0, 0, 16, 16));
      buffer.FillRgn(rgn, brush);
    }
    // Only values are kept here. They are checked after the loop, when a value reused by a later
    // round has been freed as well.
    made.insert(made.end(), {mem.m_hDC, bitmap.m_hObject, pen.m_hObject, brush.m_hObject,
                             font.m_hObject, rgn.m_hObject});
  }
  for (HGDIOBJ h : made) EXPECT_EQ(0u, ::GetObjectType(h)) << h;
  // Wine keeps no per-process GDI object count (GetGuiResources answers 0),
  // so under Wine the freed handles above are the observable; where the count
  // exists it must be back where it was.
  if (before != 0) {
    EXPECT_EQ(before, GdiCount());
  }
}

TEST(CSelectScope, PutsBackTheObjectsTheDCHadFirst) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  // A new memory DC already holds default objects; these are what must come back.
  HGDIOBJ pen0 = dc.GetCurrentObject(OBJ_PEN), brush0 = dc.GetCurrentObject(OBJ_BRUSH);
  HGDIOBJ font0 = dc.GetCurrentObject(OBJ_FONT), bitmap0 = dc.GetCurrentObject(OBJ_BITMAP);
  CPen red, blue;
  red.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  blue.CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  CBrush brush;
  brush.CreateSolidBrush(RGB(0, 255, 0));
  CFont font;
  font.CreatePointFont(120, "SimSun");
  CBitmap bitmap;
  bitmap.CreateDIBSection(4, 4, 32);
  {
    CSelectScope select(dc);
    EXPECT_TRUE(select.Select(red));
    // Replaces red, so the scope has to remember pen0 from the first selection; putting back the
    // last replaced pen would leave red in the DC.
    EXPECT_TRUE(select.Select(blue));
    EXPECT_TRUE(select.Select(brush));
    EXPECT_TRUE(select.Select(font));
    EXPECT_TRUE(select.Select(bitmap));
    EXPECT_EQ(static_cast<HGDIOBJ>(blue.m_hObject), dc.GetCurrentObject(OBJ_PEN));
  }
  EXPECT_EQ(pen0, dc.GetCurrentObject(OBJ_PEN));
  EXPECT_EQ(brush0, dc.GetCurrentObject(OBJ_BRUSH));
  EXPECT_EQ(font0, dc.GetCurrentObject(OBJ_FONT));
  EXPECT_EQ(bitmap0, dc.GetCurrentObject(OBJ_BITMAP));
}

TEST(CSelectScope, RegionIsNotSelectable_AndRefused) {
  CDC dc;
  ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
  CRgn rgn;
  rgn.CreateRectRgn(0, 0, 4, 4);
  CSelectScope select(dc);
  // Selecting a region sets the clipping area and returns no previous object, so the scope would
  // have nothing to put back.
  EXPECT_FALSE(select.Select(rgn));
}

namespace {

// A 20 x 20 white target that can be read back pixel by pixel.
struct Canvas {
  Canvas() {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateDIBSection(20, 20, 32);
    // The fill needs the bitmap selected first; until then the DC has only its default one-pixel
    // bitmap.
    hOld = dc.SelectObject(bitmap.m_hObject);
    dc.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 255));
  }
  // Runs before the members are destroyed. Bitmap goes before dc, so without this it would be
  // deleted while still selected.
  ~Canvas() { dc.SelectObject(hOld); }
  COLORREF At(int x, int y) { return dc.GetPixel(x, y); }
  CDC dc;
  CBitmap bitmap;
  HBITMAP hOld;
};

}  // namespace

TEST(CMemDC, DrawsOffScreenAndCopiesBackWhenItGoes) {
  Canvas canvas;
  {
    // The buffer takes the target's own coordinates, so drawing starts at (5, 5) and not at (0,
    // 0).
    CMemDC buffer(canvas.dc, CRect(5, 5, 15, 15));
    buffer.FillSolidRect(5, 5, 10, 10, RGB(255, 0, 0));
    EXPECT_EQ(RGB(255, 255, 255), canvas.At(10, 10));
  }
  EXPECT_EQ(RGB(255, 0, 0), canvas.At(10, 10));
  // The rectangle holds its left and top edges but not its right and bottom ones: 5 is red, 15
  // stays white.
  EXPECT_EQ(RGB(255, 0, 0), canvas.At(5, 5));
  EXPECT_EQ(RGB(255, 255, 255), canvas.At(4, 4));
  EXPECT_EQ(RGB(255, 255, 255), canvas.At(15, 15));
}

TEST(CBitmap, LoadBitmap_ComesFromTheResourceModule) {
  HMODULE hDll = ::LoadLibraryA((ProgramFolder() + "afx_test_ui.dll").c_str());
  ASSERT_NE(nullptr, hDll);
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(IDB_TEST));  // not in the program itself
  CBitmap bitmap;
  {
    CAfxResourceScope scope(hDll);
    EXPECT_TRUE(bitmap.LoadBitmap(IDB_TEST));
  }
  // Asked after the scope has closed: the loaded bitmap doesn't need the DLL to be the current
  // resource module.
  EXPECT_EQ(CSize(6, 4), bitmap.GetSize());
  ::FreeLibrary(hDll);
}

TEST(CBitmap, CreateDIBSection_IsTopDown) {
  CBitmap bitmap;
  void* pBits = nullptr;
  ASSERT_TRUE(bitmap.CreateDIBSection(4, 2, 32, &pBits));
  ASSERT_NE(nullptr, pBits);
  EXPECT_EQ(CSize(4, 2), bitmap.GetSize());
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CSelectScope select(dc);
  select.Select(bitmap);
  dc.SetPixel(0, 0, RGB(1, 2, 3));
  ::GdiFlush();
  // GDI batches its calls, so the flush must come before memory is read. Red 1, green 2, blue 3
  // lie as bytes 3, 2, 1, 0, which read as 0x00010203. In a bottom-up bitmap this pixel would be
  // at index 4.
  EXPECT_EQ(0x00010203u, static_cast<const DWORD*>(pBits)[0]);  // row 0 first, as BGRA
}

TEST(CBitmap, EmptyWrapper_HasNoSize) { EXPECT_EQ(CSize(0, 0), CBitmap().GetSize()); }

TEST(CFont, CreatePointFont_HeightIsTheCellOfTenthsOfAPoint) {
  CFont font;
  ASSERT_TRUE(font.CreatePointFont(120, "SimSun"));
  LOGFONTA lf{};
  ASSERT_TRUE(font.GetLogFont(&lf));
  CClientDC screen(static_cast<HWND>(nullptr));
  // 720 is 72 points to the inch times ten. At 96 dots per inch, 120 * 96 / 720 = 16, so the
  // height is -16; the minus sign asks Windows for character height.
  EXPECT_EQ(-::MulDiv(120, screen.GetDeviceCaps(LOGPIXELSY), 720), lf.lfHeight);
  EXPECT_STREQ("SimSun", lf.lfFaceName);
}

TEST(CRgn, CombinedRegions_HoldTheRightPoints) {
  CRgn a, b, both;
  ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
  ASSERT_TRUE(b.CreateRectRgn(20, 0, 30, 10));
  // CombineRgn writes into an existing region, so an empty one is made first.
  ASSERT_TRUE(both.CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(COMPLEXREGION, both.CombineRgn(a, b, RGN_OR));
  EXPECT_TRUE(both.PtInRegion(5, 5));
  EXPECT_TRUE(both.PtInRegion(25, 5));
  EXPECT_FALSE(both.PtInRegion(15, 5));
  CRect box;
  both.GetRgnBox(&box);
  // The box also spans the space between the parts, so (15, 5) is inside it though not in the
  // region.
  EXPECT_EQ(CRect(0, 0, 30, 10), box);
}
