// The theme on Windows: ODCtrlInit with the sample theme of the build tree,
// the theme window, images and cursors from the resource library (mapped as
// data) and from a pack, and the skin image.
#include "odctrl/od_class_settings.h"
#include "odctrl/od_skin_image.h"
#include "odctrl/od_theme_wnd.h"
#include "outside/odctrlres/odctrl_res_ids.h"

#include "tests/odctrl/od_theme_pack.h"
#include "tests/support/recording_msgbox.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string SampleIni() { return ProgramFolder() + "sample_share\\odctrls\\zendral_skn.ini"; }
std::string SampleDll() { return ProgramFolder() + "sample_share\\odctrls\\ODCtrlRes.dll"; }

SIZE BitmapSize(HBITMAP h) {
  BITMAP bm = {};
  ::GetObjectA(h, sizeof bm, &bm);
  return {bm.bmWidth, bm.bmHeight};
}

COLORREF BitmapPixel(HBITMAP h, int x, int y) {
  HDC dc = ::CreateCompatibleDC(nullptr);
  // GetPixel reads the bitmap selected into the DC. The old one is put back before the DC goes, so
  // that the caller can delete h afterwards.
  HGDIOBJ old = ::SelectObject(dc, h);
  const COLORREF c = ::GetPixel(dc, x, y);
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  return c;
}

void WriteFile(const std::string& path, const std::string& data) {
  // CREATE_ALWAYS replaces a file that is already there, which lets ChangeMessage_ReloadsTheTheme
  // write the same ini twice.
  HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD n = 0;
  ::WriteFile(h, data.data(), DWORD(data.size()), &n, nullptr);
  ::CloseHandle(h);
}

using od_test::PackBytes;

// Starts each case with the sample theme loaded and unloads it afterwards. Cases that need another
// theme call Restart, which unloads first because a second ODCtrlInit returns 1 and keeps the
// first path.
class ThemeWinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears a theme that may still be loaded; otherwise ODCtrlInit would return 1 without reading
    // the sample, and the assertion below would pass on the wrong theme.
    ODCtrlUninit();
    ASSERT_EQ(ODCtrlInit(SampleIni().c_str(), OD_THEME_FILE), 1) << SampleIni();
  }
  void TearDown() override { ODCtrlUninit(); }
  // Starts again from a theme of our own.
  int Restart(const std::string& path, int nMode) {
    ODCtrlUninit();
    return ODCtrlInit(path.c_str(), nMode);
  }

  RecordingMessageBoxes boxes;
  TempDir dir;
};

TEST_F(ThemeWinTest, Init_SecondCallReturnsOneAndKeepsTheFirstPath) {
  // The path does not matter and neither does the mode: with a theme loaded the call reports
  // success, changes nothing and shows no message.
  EXPECT_EQ(ODCtrlInit("C:\\elsewhere\\theme.pak", OD_THEME_PACK), 1);
  EXPECT_EQ(ODGetThemePath(), SampleIni());
  EXPECT_EQ(ODGetThemeMode(), OD_THEME_FILE);
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ThemeWinTest, ThemeWindow_IsHiddenAndMarked) {
  HWND h = ODGetThemeWnd().GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(h));
  EXPECT_FALSE(::IsWindowVisible(h));
  // The property holds a plain marker number cast to a handle, so it can be compared but not used
  // as a handle.
  EXPECT_EQ(::GetPropA(h, "ODCtrl"), reinterpret_cast<HANDLE>(0x1000));
  EXPECT_EQ(::GetPropA(h, "ODThemeWnd"), reinterpret_cast<HANDLE>(0x1000));
  ODCtrlUninit();
  EXPECT_FALSE(::IsWindow(h));
  // With nothing loaded ODCtrlUninit returns 0. TearDown calls it once more after this, so
  // repeated calls have to be harmless.
  EXPECT_EQ(ODCtrlUninit(), 0);
}

TEST_F(ThemeWinTest, SampleTheme_ClassLoadersRead) {
  // Nothing is loaded here: the ODCtrlInit of SetUp has to have filled these globals already.
  EXPECT_EQ(g_odSBContainer.nScrollImageID, OD_RES_SCROLL_SKIN);
  EXPECT_EQ(g_odNcMgr.crBorder, RGB(96, 64, 32));
  EXPECT_EQ(g_odScrollBar.nFixedSliderSize, -1);
}

TEST_F(ThemeWinTest, Images_FromTheResourceLibrary) {
  HBITMAP skin = ODThemeGetImage(OD_RES_SCROLL_SKIN, "ZQImage");
  ASSERT_TRUE(skin);
  EXPECT_EQ(BitmapSize(skin).cx, 144);
  EXPECT_EQ(BitmapSize(skin).cy, 51);
  EXPECT_EQ(BitmapPixel(skin, 1, 1), RGB(200, 40, 40));
  ::DeleteObject(skin);
  // No ZQImage of that id: the bitmap resource.
  HBITMAP plain = ODThemeGetImage(OD_RES_PLAIN_BITMAP, "ZQImage");
  ASSERT_TRUE(plain);
  EXPECT_EQ(BitmapSize(plain).cx, 20);
  EXPECT_EQ(BitmapPixel(plain, 3, 3), RGB(10, 200, 220));
  ::DeleteObject(plain);
  // An id found neither as a ZQImage nor as a bitmap gives null, and so does a null type, even
  // with an id that exists.
  EXPECT_EQ(ODThemeGetImage(999, "ZQImage"), nullptr);
  EXPECT_EQ(ODThemeGetImage(OD_RES_SCROLL_SKIN, nullptr), nullptr);
}

TEST_F(ThemeWinTest, Cursor_FromTheResourceLibrary) {
  HCURSOR h = ODThemeGetCursor(OD_RES_ARROW_CURSOR);
  ASSERT_TRUE(h);
  ICONINFO ii = {};
  ASSERT_TRUE(::GetIconInfo(h, &ii));
  // fIcon is FALSE for a cursor, and just then do the hotspot fields carry what the file set.
  EXPECT_FALSE(ii.fIcon);
  EXPECT_EQ(ii.xHotspot, 5u);
  EXPECT_EQ(ii.yHotspot, 7u);
  // GetIconInfo makes new bitmaps that the caller must delete. A black and white cursor has no
  // colour bitmap, hence the test for null.
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  ::DestroyCursor(h);
}

// The library is copied beside the ini under its usual name, so the failure comes from the empty
// ResFile value and not from a missing library.
TEST_F(ThemeWinTest, EmptyResFile_ShowsTheSecondMessageAndInitReturnsZero) {
  const std::string ini = dir.file("empty_res.ini");
  WriteFile(ini, "[Resource]\r\nResFile=\r\n");
  ::CopyFileA(SampleDll().c_str(), dir.file("ODCtrlRes.dll").c_str(), FALSE);
  EXPECT_EQ(Restart(ini, OD_THEME_FILE), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, kODMsgNoResFile);
  EXPECT_EQ(boxes.boxes[0].style, UINT(MB_ICONHAND | MB_OK));
  // A failed ODCtrlInit leaves nothing to unload, so this returns 0 as it does after an unload.
  EXPECT_EQ(ODCtrlUninit(), 0);
}

TEST_F(ThemeWinTest, MissingIni_ShowsTheFirstMessageAndLoadsTheLibraryBesideIt) {
  ::CopyFileA(SampleDll().c_str(), dir.file("ODCtrlRes.dll").c_str(), FALSE);
  // With no ini to read, the library is still found as ODCtrlRes.dll in the folder the ini would
  // be in. The case ends with one message and a loaded theme, unlike the empty ResFile value,
  // which ends with none.
  EXPECT_EQ(Restart(dir.file("absent.ini"), OD_THEME_FILE), 1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, kODMsgNoIni);
}

TEST_F(ThemeWinTest, ResFile_BareNameIsNotSearchedForOutsideTheIniFolder) {
  // A library of that name sits beside the test program, but not beside the ini.
  const std::string ini = dir.file("theme.ini");
  // Windows looks for a bare library name in the program's own folder first, where this file
  // exists. If the name were passed on as it stands, it would be found and ODCtrlInit would return
  // 1 instead of 0.
  WriteFile(ini, "[Resource]\r\nResFile=odctrl_theme_win_test.exe\r\n");
  EXPECT_EQ(Restart(ini, OD_THEME_FILE), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, kODMsgNoResFile);
}

TEST_F(ThemeWinTest, ChangeMessage_ReloadsTheTheme) {
  const std::string ini = dir.file("theme.ini");
  ::CopyFileA(SampleDll().c_str(), dir.file("ODCtrlRes.dll").c_str(), FALSE);
  // This ini has no ResFile key at all, and ODCtrlInit still succeeds with the library beside it.
  // A missing key is thus not treated like an empty one.
  WriteFile(ini, "[ScrollBarEx]\r\nFixedSliderSize=30\r\n");
  ASSERT_EQ(Restart(ini, OD_THEME_FILE), 1);
  EXPECT_EQ(g_odScrollBar.nFixedSliderSize, 30);
  WriteFile(ini, "[ScrollBarEx]\r\nFixedSliderSize=-1\r\n");
  // SendMessageA returns after the window has handled the message, so the new value can be checked
  // at once. The ini was rewritten under the same path, so the reload must read the file again; a
  // kept copy would still give 30.
  EXPECT_EQ(::SendMessageA(ODGetThemeWnd().GetSafeHwnd(), g_nODChangeThemeMsg, 0, 0), 0);
  EXPECT_EQ(g_odScrollBar.nFixedSliderSize, -1);
}

// A RIFF chunk: its id, its size and its bytes, padded to an even length.
std::string Chunk(const char* id, const std::string& data) {
  // The size field holds the length without the padding byte. Three bytes of data make a chunk of
  // 12 bytes: 4 for the id, 4 for the size, which says 3, then 3 and one zero.
  const uint32_t n = uint32_t(data.size());
  std::string s(id, 4);
  s.append(reinterpret_cast<const char*>(&n), 4);
  s += data;
  if (n & 1) s += '\0';
  return s;
}

// An animated cursor file of two frames, each the given cursor file.
std::string AnimatedCursor(const std::string& cursor) {
  // Nine numbers of 4 bytes make the 36 that the first one states. Then come the frame and step
  // counts, and near the end the 10, the time a step is shown in sixtieths of a second.
  const uint32_t header[9] = {36, 2, 2, 0, 0, 0, 0, 10, 1};  // two frames, AF_ICON
  const std::string anih(reinterpret_cast<const char*>(header), sizeof header);
  const std::string frames = "fram" + Chunk("icon", cursor) + Chunk("icon", cursor);
  // The form names ACON and fram are part of the data of their chunks, so they count in the sizes
  // that Chunk writes.
  return Chunk("RIFF", "ACON" + Chunk("anih", anih) + Chunk("LIST", frames));
}

// The names in a folder, without "." and "..".
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA fd;
  HANDLE h = ::FindFirstFileA((folder + "\\*").c_str(), &fd);
  // A folder that cannot be read gives the same empty list as an empty one, so a caller that
  // expects no files must make sure that the folder exists.
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = fd.cFileName;
    if (name != "." && name != "..") names.push_back(name);
  } while (::FindNextFileA(h, &fd));
  ::FindClose(h);
  return names;
}

TEST_F(ThemeWinTest, Pack_ImagesAndCursorsFromEntries_NoFileLeftBehind) {
  const std::string art = ProgramFolder() + "..\\outside\\odctrlres\\art\\";
  const std::string cursor = TempDir::ReadAll(art + "cursor_200.cur");
  const std::string skin = TempDir::ReadAll(art + "scroll_skin.bmp");
  ASSERT_FALSE(cursor.empty());
  ASSERT_FALSE(skin.empty());
  const std::string pack = dir.file("theme.pak");
  // A key in ZQTheme.ini is the type followed by the id, and its value names an entry of the pack.
  // ZQImage5 therefore answers ODThemeGetImage(5, "ZQImage"), and Cursor9 answers
  // ODThemeGetCursor(9).
  WriteFile(pack, PackBytes({{"ZQTheme.ini",
                              "[Resource]\r\nZQImage5=skin.bmp\r\nCursor9=arrow.cur\r\n"
                              "Cursor10=busy.ani\r\nCursor11=junk.cur\r\n"},
                             {"skin.bmp", skin},
                             {"arrow.cur", cursor},
                             {"busy.ani", AnimatedCursor(cursor)},
                             {"junk.cur", "not a cursor"}}));
  ASSERT_EQ(Restart(pack, OD_THEME_PACK), 1);
  HBITMAP h = ODThemeGetImage(5, "ZQImage");
  ASSERT_TRUE(h);
  EXPECT_EQ(BitmapSize(h).cx, 144);
  ::DeleteObject(h);
  EXPECT_EQ(ODThemeGetImage(6, "ZQImage"), nullptr);  // no key for it

  // The cursors' files go to a temporary folder of this case's own.
  const std::string temp = dir.file("temp");
  ASSERT_TRUE(::CreateDirectoryA(temp.c_str(), nullptr));
  char savedTmp[MAX_PATH] = {};
  // A result of 0 means that TMP had no value. The restore below then passes null, which removes
  // the variable instead of leaving it empty.
  const DWORD nSaved = ::GetEnvironmentVariableA("TMP", savedTmp, MAX_PATH);
  ::SetEnvironmentVariableA("TMP", temp.c_str());
  // The current folder moves into the case's own folder, so a file written under a relative name
  // would show up there. It has to move back before dir goes, since Windows does not remove a
  // folder that is some process's current one.
  char cwd[MAX_PATH] = {};
  ::GetCurrentDirectoryA(MAX_PATH, cwd);
  ::SetCurrentDirectoryA(dir.path().c_str());
  // The three loads run between the change and the restore, and their results are checked
  // afterwards. An assertion that left the case in between would leave TMP and the current folder
  // changed for the cases that follow.
  HCURSOR c = ODThemeGetCursor(9);
  HCURSOR animated = ODThemeGetCursor(10);
  // The entry exists but is no cursor. The load must give null and still remove its temporary
  // file, which the empty folder below confirms.
  HCURSOR junk = ODThemeGetCursor(11);
  ::SetCurrentDirectoryA(cwd);
  ::SetEnvironmentVariableA("TMP", nSaved ? savedTmp : nullptr);
  EXPECT_FALSE(TempDir::Exists(dir.file("temp.cur")));  // nothing in the current folder
  EXPECT_TRUE(FilesIn(temp).empty());                   // and nothing left behind
  EXPECT_EQ(junk, nullptr);
  EXPECT_TRUE(animated);
  if (animated) ::DestroyCursor(animated);
  ASSERT_TRUE(c);
  ICONINFO ii = {};
  ASSERT_TRUE(::GetIconInfo(c, &ii));
  EXPECT_EQ(ii.xHotspot, 5u);
  EXPECT_EQ(ii.yHotspot, 7u);
  if (ii.hbmColor) ::DeleteObject(ii.hbmColor);
  if (ii.hbmMask) ::DeleteObject(ii.hbmMask);
  ::DestroyCursor(c);
}

// ---- skin image ----------------------------------------------------------------------

TEST_F(ThemeWinTest, ImageSpec_Transparency) {
  struct Case {
    const char* imageSpec;
    BOOL transparent;
    COLORREF key;
  };
  // A transparency of 0 does not mean black: it gives the same magenta as 16711935, which is 255 +
  // 255 * 65536. Leaving the field out means no transparency, and the key is then CLR_INVALID.
  const Case cases[] = {
      {"0,102,0", TRUE, RGB(255, 0, 255)},
      {"0,102,16711935", TRUE, RGB(255, 0, 255)},
      {"0,102", FALSE, CLR_INVALID},
  };
  for (const Case& c : cases) {
    CODSkinImage image;
    ODThemeLoadImageSpec(c.imageSpec, &image);
    ASSERT_FALSE(image.IsEmpty()) << c.imageSpec;
    EXPECT_EQ(image.HasTransparency(), c.transparent) << c.imageSpec;
    EXPECT_EQ(image.GetTransparentColor(), c.key) << c.imageSpec;
    const RECT rc = {10, 10, 22, 22};
    // The region is in the coordinates of rc, not of the image, so its corner is tested at 10,10.
    // Without transparency there is nothing to cut and the result is null. The region belongs to
    // the caller.
    HRGN r = image.GetWindowRegion(rc, 0);
    EXPECT_EQ(r != nullptr, c.transparent == TRUE) << c.imageSpec;
    if (r) {
      EXPECT_TRUE(::PtInRegion(r, 10, 10));   // the magenta ring is cut out
      EXPECT_FALSE(::PtInRegion(r, 15, 15));  // the green inside stays
      ::DeleteObject(r);
    }
  }
  CODSkinImage none;
  // An unknown kind and a spec without an id both leave the image as it was, here empty.
  ODThemeLoadImageSpec("2,102", &none);
  ODThemeLoadImageSpec("0", &none);
  EXPECT_TRUE(none.IsEmpty());
}

// Reports a running timer without starting one, so StartAnimation succeeds with no window and no
// frame moves on during the case.
class RunningImage : public CODSkinImage {
 protected:
  UINT_PTR StartFrameTimer() override { return 1; }
};

TEST_F(ThemeWinTest, SkinImage_StripCellsAndLoadingWhileAnimating) {
  HBITMAP strip = ::CreateBitmap(80, 10, 1, 32, nullptr);
  RunningImage image;
  // The 80 pixels hold 8 cells of 10, laid out as 2 states of 4 frames each. State 1 at frame 2 is
  // cell 1 * 4 + 2 = 6, which starts at 60.
  ASSERT_TRUE(image.LoadFromBitmap(strip, -1, 8, 2, 4, 50, FALSE));
  image.SetCurrentFrame(2);
  RECT rc = {};
  image.GetCellRect(1, &rc);
  EXPECT_EQ(rc.left, 60);  // cell 6 of 10-pixel cells
  EXPECT_EQ(rc.right - rc.left, 10);
  ASSERT_NE(image.StartAnimation(), 0u);
  // Loading is refused while the animation runs. The one frame asked for here would show in the
  // count below if it had replaced the four.
  EXPECT_FALSE(image.LoadFromBitmap(strip, -1, 1, 1, 1, 0, FALSE));
  EXPECT_EQ(image.GetFrameCount(), 4);  // the old image stays
  ::DeleteObject(strip);
}

TEST_F(ThemeWinTest, DrawBitmap_TilesCutAtTheEdges) {
  HDC screen = ::GetDC(nullptr);
  // Both bitmaps are made from the screen DC. A new memory DC holds a monochrome bitmap, and one
  // made to match it would lose the red.
  HBITMAP tile = ::CreateCompatibleBitmap(screen, 10, 10);
  HBITMAP target = ::CreateCompatibleBitmap(screen, 40, 30);
  ::ReleaseDC(nullptr, screen);
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, tile);
  const RECT all = {0, 0, 10, 10};
  HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
  ::FillRect(dc, &all, red);
  ::SelectObject(dc, target);
  // Selecting the target has released the tile. A bitmap can be selected into one DC at a time, so
  // ODDrawBitmap could not use the tile otherwise.
  const RECT whole = {0, 0, 40, 30};
  ::FillRect(dc, &whole, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  // The rectangle is 25 x 15, so tiles start at x 5, 15 and 25 and at y 5 and 15. Its right and
  // bottom edges are not part of it: 29,19 is painted, while 30 and 20 stay black.
  ODDrawBitmap(dc, RECT{5, 5, 30, 20}, tile, OD_BITMAP_TILE);
  EXPECT_EQ(::GetPixel(dc, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(::GetPixel(dc, 29, 19), RGB(255, 0, 0));  // last tile 5 x 5
  EXPECT_EQ(::GetPixel(dc, 30, 19), RGB(0, 0, 0));
  EXPECT_EQ(::GetPixel(dc, 29, 20), RGB(0, 0, 0));
  ::SelectObject(dc, old);
  ::DeleteObject(red);
  ::DeleteDC(dc);
  ::DeleteObject(tile);
  ::DeleteObject(target);
}

TEST_F(ThemeWinTest, MemDC_CopiesItsRectangleBackWhenItGoes) {
  HDC screen = ::GetDC(nullptr);
  HBITMAP target = ::CreateCompatibleBitmap(screen, 40, 30);
  ::ReleaseDC(nullptr, screen);
  HDC dc = ::CreateCompatibleDC(nullptr);
  HGDIOBJ old = ::SelectObject(dc, target);
  const RECT whole = {0, 0, 40, 30};
  ::FillRect(dc, &whole, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  // The copy covers x 10 to 19 and y 5 to 14. The block below bounds the life of mem, because the
  // copy back happens in its destructor.
  const RECT part = {10, 5, 20, 15};
  {
    CODMemDC mem(dc, &part, TRUE);
    EXPECT_EQ(::GetPixel(mem, 12, 7), RGB(255, 255, 255));  // the background came along
    const RECT inner = {10, 5, 15, 15};                     // the target's coordinates
    ::FillRect(mem, &inner, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(::GetPixel(dc, 12, 7), RGB(255, 255, 255));  // nothing until it goes
  }
  // Three points on one row: 12 was painted through mem, 17 was copied back unpainted, and 9 lies
  // outside the rectangle and was not touched.
  EXPECT_EQ(::GetPixel(dc, 12, 7), RGB(0, 0, 0));
  EXPECT_EQ(::GetPixel(dc, 17, 7), RGB(255, 255, 255));
  EXPECT_EQ(::GetPixel(dc, 9, 7), RGB(255, 255, 255));
  ::SelectObject(dc, old);
  ::DeleteDC(dc);
  ::DeleteObject(target);
}

}  // namespace
