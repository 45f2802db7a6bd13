// The theme in memory and its manager, with a recording host in place of the
// system (library loading and the failure boxes).
#include "odctrl/od_class_settings.h"
#include "odctrl/od_theme.h"

#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Stands in for the system: it notes each path and message and loads nothing. Its own address
// serves as the library handle, given out only when the path is an existing regular file.
class RecordingHost : public IODThemeHost {
 public:
  void* LoadResourceLibrary(const std::string& strPath) override {
    loaded.push_back(strPath);
    std::error_code ec;
    return std::filesystem::is_regular_file(strPath, ec) ? this : nullptr;
  }
  // A wrong handle adds 100, so a count of exactly 1 proves one release of the right handle.
  void FreeResourceLibrary(void* h) override { freed += h == this ? 1 : 100; }
  void ShowError(const std::string& strText) override { errors.push_back(strText); }

  std::vector<std::string> loaded;
  std::vector<std::string> errors;
  int freed = 0;
};

class CountingWindow : public IODThemeWindow {
 public:
  BOOL Create() override {
    ++created;
    return TRUE;
  }
  void Destroy() override { ++destroyed; }
  int created = 0;
  int destroyed = 0;
};

// Builds a pack in memory: the header, one byte, then each entry's header followed directly by its
// data. Entry names must be shorter than szName, because their closing zero comes from the memset.
std::string PackBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
  ZQPackHeader h;
  std::memset(&h, 0, sizeof h);
  std::memcpy(h.szMagic, "ZQS", 4);
  std::strcpy(h.szName, "theme");
  h.nVersion = ZQ_PACK_VERSION_257;
  std::string s(reinterpret_cast<const char*>(&h), sizeof h);
  s += '\x7F';
  for (const auto& e : entries) {
    ZQPackEntryHeader eh;
    std::memset(&eh, 0, sizeof eh);
    std::memcpy(eh.szName, e.first.data(), e.first.size());
    eh.nDataSize = int32_t(e.second.size());
    // The header is copied by length, since its zero bytes would end a string built from a plain
    // char pointer.
    s += std::string(reinterpret_cast<const char*>(&eh), sizeof eh) + e.second;
  }
  return s;
}

// The manager, the theme and the class settings are global, so each test starts with the manager
// stopped and puts back the two settings structures saved here.
class ThemeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ODManagerUninit();
    m_saved = g_odScrollBar;
    m_savedList = g_odListCtrl;
  }
  void TearDown() override {
    ODManagerUninit();
    // Uninit returns 0 when no start succeeded, so the theme is unloaded separately. That comes
    // before the host is taken away, because the library is released through the host, which dies
    // with the fixture.
    ODGetTheme().Unload();
    ODGetTheme().SetHost(nullptr);
    g_odScrollBar = m_saved;
    g_odListCtrl = m_savedList;
  }
  // The path is the same on every call, so a second call replaces the ini that a later reload will
  // read.
  std::string Ini(const std::string& text) {
    const std::string path = dir.file("zendral_skn.ini");
    ScratchDir::Write(path, text);
    return path;
  }
  // Two bytes are enough, as the host only asks whether the file exists. Without this file a theme
  // that names no other library fails to load.
  void Library(const char* name = "ODCtrlRes.dll") { ScratchDir::Write(dir.file(name), "MZ"); }

  ScratchDir dir;
  RecordingHost host;
  CountingWindow window;
  ODScrollBarSettings m_saved;
  ODListCtrlSettings m_savedList;
};

TEST_F(ThemeTest, LookUps_AnswerFromTheIniInMemory) {
  Library();
  const std::string ini =
      Ini("[ScrollBarEx]\nColor=#255#128#0\nRed=#300#0#0\nNum=12abc\nEmpty=\n"
          "Pt=(5,7)\nHalf=(5\nName=hello\n");
  ASSERT_EQ(ODManagerInit(ini.c_str(), OD_THEME_FILE, &host, &window), 1);
  ScratchDir::Write(ini, "");  // look-ups never read the file again

  EXPECT_EQ(ODThemeGetValue("scrollbarex", "COLOR", 0), int(ODMakeColor(255, 128, 0)));
  // Only the low 8 bits of a channel are kept, 300 - 256 = 44, and red is the lowest byte of the
  // colour.
  EXPECT_EQ(ODThemeGetValue("ScrollBarEx", "Red", 0), 44);
  // Reading stops at the first character that is no digit. An empty value, unlike a bad tail,
  // gives the caller's default, just as a missing key does.
  EXPECT_EQ(ODThemeGetValue("ScrollBarEx", "Num", 0), 12);
  EXPECT_EQ(ODThemeGetValue("ScrollBarEx", "Empty", 5), 5);
  EXPECT_EQ(ODThemeGetValue("ScrollBarEx", "Missing", 6), 6);
  int x = -1, y = -1;
  EXPECT_TRUE(ODThemeGetPoint("ScrollBarEx", "Pt", &x, &y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 7);
  // A missing second number counts as 0 and the call still succeeds; with an empty value it fails
  // and leaves the caller's numbers untouched.
  EXPECT_TRUE(ODThemeGetPoint("ScrollBarEx", "Half", &x, &y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 0);
  x = y = 9;
  EXPECT_FALSE(ODThemeGetPoint("ScrollBarEx", "Empty", &x, &y));
  EXPECT_EQ(x, 9);
  char buf[8] = {};
  EXPECT_EQ(ODThemeGetString("ScrollBarEx", "Name", "", buf, sizeof buf), 5);
  EXPECT_STREQ(buf, "hello");
  EXPECT_TRUE(host.errors.empty());
}

TEST_F(ThemeTest, Init_SecondCallReturnsOneAndKeepsTheFirstPath) {
  Library();
  const std::string ini = Ini("[ScrollBarEx]\nFixedSliderSize=30\n");
  ASSERT_EQ(ODManagerInit(ini.c_str(), OD_THEME_FILE, &host, &window), 1);
  // The second call succeeds without opening its pack, which does not exist: path, mode and window
  // stay those of the first.
  EXPECT_EQ(ODManagerInit("elsewhere.pak", OD_THEME_PACK, &host, &window), 1);
  EXPECT_EQ(ODGetThemePath(), ini);
  EXPECT_EQ(ODGetThemeMode(), OD_THEME_FILE);
  EXPECT_EQ(window.created, 1);
  EXPECT_EQ(g_odScrollBar.nFixedSliderSize, 30);
}

TEST_F(ThemeTest, Uninit_BeforeInitOrAfterAFailedInitReturnsZero) {
  EXPECT_EQ(ODManagerUninit(), 0);
  const std::string ini = Ini("[Resource]\nResFile=missing.dll\n");
  EXPECT_EQ(ODManagerInit(ini.c_str(), OD_THEME_FILE, &host, &window), 0);
  EXPECT_EQ(ODManagerUninit(), 0);
}

TEST_F(ThemeTest, Uninit_FreesTheLibraryAndDestroysTheWindow) {
  Library();
  ASSERT_EQ(ODManagerInit(Ini("").c_str(), OD_THEME_FILE, &host, &window), 1);
  EXPECT_EQ(ODManagerUninit(), 1);
  EXPECT_EQ(host.freed, 1);
  EXPECT_EQ(window.destroyed, 1);
  EXPECT_EQ(ODGetTheme().GetLibrary(), nullptr);
}

TEST_F(ThemeTest, MissingIni_ShowsTheFirstMessageAndStillLoads) {
  Library();
  // The default library lies in the folder of the absent ini, so loading succeeds with the
  // built-in looks after one message.
  EXPECT_EQ(ODManagerInit(dir.file("absent.ini").c_str(), OD_THEME_FILE, &host, &window), 1);
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], kODMsgNoIni);
  EXPECT_EQ(g_odScrollBar.nFixedSliderSize, -1);
}

TEST_F(ThemeTest, IniCutShortByALongLine_ShowsTheFirstMessageAndUsesNoneOfIt) {
  Library();
  // The line is 10 characters over the limit and comes last, so the keys before it are well formed
  // and would show up if a partly read ini were used.
  const std::string longLine(ZQ_INI_MAX_LINE + 10, 'x');
  for (const char* resFile : {"ResFile=Other.dll\n", "ResFile=\n"}) {
    host.errors.clear();
    host.loaded.clear();
    const std::string ini =
        Ini(std::string("[ScrollBarEx]\nFixedSliderSize=30\n[Resource]\n") + resFile + longLine);
    ASSERT_EQ(ODManagerInit(ini.c_str(), OD_THEME_FILE, &host, &window), 1) << resFile;
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], kODMsgNoIni);
    ASSERT_EQ(host.loaded.size(), 1u);
    EXPECT_EQ(host.loaded[0], dir.file("ODCtrlRes.dll")) << resFile;  // the default library
    EXPECT_EQ(g_odScrollBar.nFixedSliderSize, -1) << resFile;         // the built-in look
    EXPECT_EQ(ODThemeGetValue("ScrollBarEx", "FixedSliderSize", -7), -7);
    // Without this the next round's Init would find the manager started and return 1 without
    // loading anything.
    ODManagerUninit();
  }
}

TEST_F(ThemeTest, ResFile_WhereTheLibraryIsLookedFor) {
  struct Case {
    std::string value;  // the ResFile line, or none
    std::string expected;
  };
  const std::string folder = dir.file("");
  // A bare name is joined to the ini's folder, a full path is taken as it is, and with no key the
  // default name is used.
  const Case cases[] = {
      {"", folder + "ODCtrlRes.dll"},
      {"ResFile=Other.dll\n", folder + "Other.dll"},
      {"ResFile=" + dir.file("sub/Exact.dll") + "\n", dir.file("sub/Exact.dll")},
  };
  for (const Case& c : cases) {
    host.loaded.clear();
    // A theme of its own keeps the global one out of it. Load's result is not checked, since these
    // libraries do not exist and only the path asked for matters.
    CODTheme theme(&host);
    theme.Load(Ini("[Resource]\n" + c.value).c_str(), OD_THEME_FILE);
    ASSERT_EQ(host.loaded.size(), 1u) << c.value;
    EXPECT_EQ(host.loaded[0], c.expected) << c.value;
  }
}

TEST_F(ThemeTest, EmptyResFile_ShowsTheSecondMessageAndInitReturnsZero) {
  Library();
  const std::string ini = Ini("[Resource]\nResFile=\n");
  // A key that is present but empty replaces the default name, so the path is just the folder.
  // That is no regular file, and the load fails although ODCtrlRes.dll is there.
  EXPECT_EQ(ODManagerInit(ini.c_str(), OD_THEME_FILE, &host, &window), 0);
  ASSERT_EQ(host.loaded.size(), 1u);
  EXPECT_EQ(host.loaded[0], dir.file(""));  // the ini's folder itself
  ASSERT_EQ(host.errors.size(), 1u);
  EXPECT_EQ(host.errors[0], kODMsgNoResFile);
  EXPECT_FALSE(ODIsInitialised());
}

TEST_F(ThemeTest, Reload_ThemeWithoutAKeyKeepsTheValueLoadedBefore) {
  Library();
  const std::string ini =
      Ini("[ODListCtrl]\nColorText=#1#2#3\n[ScrollBarEx]\nFixedSliderSize=30\n");
  ASSERT_EQ(ODManagerInit(ini.c_str(), OD_THEME_FILE, &host, &window), 1);
  EXPECT_EQ(g_odListCtrl.crColors[3], ODMakeColor(1, 2, 3));
  Ini("[ScrollBarEx]\nFixedSliderSize=12\n");
  ASSERT_EQ(ODManagerReload(), 1);
  EXPECT_EQ(g_odScrollBar.nFixedSliderSize, 12);
  // The reloaded ini has no list section. A missing key keeps the value now in the settings
  // instead of going back to the built-in one.
  EXPECT_EQ(g_odListCtrl.crColors[3], ODMakeColor(1, 2, 3));
}

TEST_F(ThemeTest, Reload_FailingAfterAStartKeepsTheLooksAndTheInitialisedFlag) {
  Library();
  ASSERT_EQ(ODManagerInit(Ini("[ScrollBarEx]\nFixedSliderSize=30\n").c_str(), OD_THEME_FILE, &host,
                          &window),
            1);
  // With the library gone the reload fails after the old theme was dropped. The settings hold
  // copies of what was read, so the slider size of 30 outlives the ini.
  std::remove(dir.file("ODCtrlRes.dll").c_str());
  EXPECT_EQ(ODManagerReload(), 0);
  EXPECT_TRUE(ODIsInitialised());
  EXPECT_EQ(ODGetTheme().GetLibrary(), nullptr);
  EXPECT_EQ(g_odScrollBar.nFixedSliderSize, 30);
  EXPECT_EQ(ODThemeGetValue("ScrollBarEx", "FixedSliderSize", -7), -7);  // the ini went too
}

TEST_F(ThemeTest, ClassLoaders_MoverKeysComeFromTheirOwnSection) {
  Library();
  // The fixture restores only the scroll bar and list settings, so the three others that this ini
  // changes are saved here and put back at the end.
  const ODTxtMovSettings savedMov = g_odTxtMov;
  const ODDialogCaptionSettings savedCaption = g_odDialogCaption;
  const ODProgressSettings savedProgress = g_odProgress;
  const std::string ini =
      Ini("[ODTxtMov]\nTxtMovNormalColor=#1#2#3\n[ODDialog]\nTxtMovNormalColor=#4#5#6\n"
          "TitleTextPos=(9\n[ODProgress]\nBlockFill=3\nBlockImg=0,12\n");
  ASSERT_EQ(ODManagerInit(ini.c_str(), OD_THEME_FILE, &host, &window), 1);
  // Both sections use the same key with different colours, so a loader reading the wrong section
  // would get the other's value.
  EXPECT_EQ(g_odTxtMov.crNormal, ODMakeColor(1, 2, 3));
  EXPECT_EQ(g_odDialogCaption.crTitleText, ODMakeColor(4, 5, 6));
  EXPECT_EQ(g_odDialogCaption.ptTitleText.x, 9);
  EXPECT_EQ(g_odDialogCaption.ptTitleText.y, 0);
  EXPECT_EQ(g_odDialogCaption.ptTitleExitBtn.x, 4);  // no key: the default stays
  EXPECT_EQ(g_odDialogCaption.ptTitleExitBtn.y, 65535);
  EXPECT_EQ(g_odProgress.nBlockFill, 3);
  // The value is kept as text and not split into numbers; the image with no key stays empty.
  EXPECT_STREQ(g_odProgress.szBlockImg, "0,12");
  EXPECT_STREQ(g_odProgress.szBkImg, "");
  g_odTxtMov = savedMov;
  g_odDialogCaption = savedCaption;
  g_odProgress = savedProgress;
}

TEST_F(ThemeTest, Pack_ReadsZQThemeIniAndImageEntries) {
  const std::string pack = dir.file("theme.pak");
  ScratchDir::Write(
      pack, PackBytes({{"ZQTheme.ini",
                        "[Resource]\nZQImage7=img7.bmp\n[ScrollBarEx]\nFixedSliderSize=25\n"},
                       {"img7.bmp", "BMbytes"}}));
  ASSERT_EQ(ODManagerInit(pack.c_str(), OD_THEME_PACK, &host, &window), 1);
  EXPECT_EQ(g_odScrollBar.nFixedSliderSize, 25);
  CODTheme& theme = ODGetTheme();
  // The number in the key ZQImage7 leads to an entry name, and that name finds the bytes in the
  // pack whatever its case. A number with no key gives an empty name, which finds no entry.
  EXPECT_EQ(theme.ImageEntryName(7), "img7.bmp");
  EXPECT_EQ(theme.ImageEntryName(8), "");
  std::vector<BYTE> bytes;
  ASSERT_TRUE(theme.ReadPackEntry("IMG7.BMP", &bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "BMbytes");
  EXPECT_FALSE(theme.ReadPackEntry("", &bytes));
  EXPECT_TRUE(host.loaded.empty());  // a pack needs no library
}

TEST_F(ThemeTest, Pack_Failures) {
  struct Case {
    std::string bytes;  // empty: no file
    std::string message;
  };
  const std::string pack = dir.file("theme.pak");
  std::string noPack(512, '\0');
  // The expected message contains the path of this run's folder, so it is formatted here and then
  // cut at its closing zero to compare equal as a string.
  std::snprintf(&noPack[0], noPack.size(), kODMsgNoPackFmt, pack.c_str());
  noPack.resize(std::strlen(noPack.c_str()));
  const Case cases[] = {
      {"", noPack},
      {PackBytes({{"other.ini", "x"}}), kODMsgNoPackIni},
      {PackBytes({{"ZQTheme.ini", std::string("a\0b", 3)}}), ""},  // unparsable: no box
  };
  for (const Case& c : cases) {
    host.errors.clear();
    // All cases use one path, so the pack of the case before must go, or the case meant to have no
    // file would find one.
    std::remove(pack.c_str());
    if (!c.bytes.empty()) ScratchDir::Write(pack, c.bytes);
    CODTheme theme(&host);
    EXPECT_EQ(theme.Load(pack.c_str(), OD_THEME_PACK), 0) << c.message;
    // An ini that is found in the pack but cannot be parsed fails with 0 and no message, unlike a
    // missing pack or a missing ini.
    if (c.message.empty()) {
      EXPECT_TRUE(host.errors.empty());
    } else {
      ASSERT_EQ(host.errors.size(), 1u) << c.message;
      EXPECT_EQ(host.errors[0], c.message);
    }
  }
}

}  // namespace
