// The sample theme holds what the table plays and shows: every sound file the
// view and the document ask for (recorded by the sound backend) exists, each
// with its own bytes; the resource library holds the table's WAVE sounds, each
// its own; the score sheet's and the help window's pictures load from where
// those windows look for them.
#include "tests/table/setup/setup_fixture.h"

#include "table/popups/popup_support.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using ThemeAssets = TableSetup;

std::string Tail(const std::string& line, const char* pszHead) {
  const std::string head = pszHead;
  return line.compare(0, head.size(), head) == 0 ? line.substr(head.size()) : std::string();
}

// The file paths of the recorded "File X" and "Music X n" lines.
std::vector<std::string> PlayedFiles() {
  std::vector<std::string> out;
  for (const std::string& line : GameViewFixture::s->sounds.calls.lines) {
    std::string path = Tail(line, "File ");
    if (path.empty()) {
      path = Tail(line, "Music ");
      const size_t sp = path.rfind(' ');
      if (sp != std::string::npos) path.resize(sp);
    }
    if (!path.empty()) out.push_back(path);
  }
  return out;
}

bool IsWave(const std::string& data) {
  return data.size() > 44 && data.compare(0, 4, "RIFF") == 0 && data.compare(8, 4, "WAVE") == 0;
}
// MPEG audio: an ID3 tag or a frame sync at the start.
bool IsMpeg(const std::string& data) {
  return data.size() > 4 && (data.compare(0, 3, "ID3") == 0 ||
                             (uint8_t(data[0]) == 0xFF && (uint8_t(data[1]) & 0xE0) == 0xE0));
}

TEST_F(ThemeAssets, EverySoundTheTablePlays_IsASampleFileOfItsOwn) {
  CZendralDoc& d = doc();
  d.m_bSound = d.m_bMusic = TRUE;
  s->sounds.calls.Clear();
  // The click (the watch icon, twice, so it ends as it was), won and lost on the
  // result panel, the five-second warning, the music.
  view().InvalidateView(TRUE);
  view().UpdateView();
  Pump();
  const ZQRect rcWatch = view().m_hot.rcWatch;
  ASSERT_FALSE(rcWatch.IsEmpty());
  for (int n = 0; n < 2; ++n) view().OnLButtonUp(ZQPt{rcWatch.left + 2, rcWatch.top + 2});
  d.m_nSchedule = SCHEDULE_RESULT;
  view().m_bShowResult = TRUE;
  for (int nPlace : {1, 2}) {
    app().m_aPlayers[3].nPlace = nPlace;
    app().m_aPlayers[1].nPlace = 3;
    view().m_bResultSoundPlayed = FALSE;
    view().InvalidateView(FALSE);
    ::UpdateWindow(view().GetSafeHwnd());
  }
  view().m_bShowResult = FALSE;
  d.m_nSchedule = SCHEDULE_READY;
  app().m_aPlayers[3].nPlace = app().m_aPlayers[1].nPlace = -1;
  view().SetClock(6);
  view().OnTimer(ZQTIMER_CLOCK);
  d.PlayMusic();
  const std::set<std::string> effects = [] {
    const std::vector<std::string> v = PlayedFiles();
    return std::set<std::string>(v.begin(), v.end());
  }();
  const size_t nEffects = effects.size();
  EXPECT_EQ(5u, nEffects) << ::testing::PrintToString(s->sounds.calls.lines);
  // Every voice id for a male and a female player, twice each, so that a list of
  // two gives both.
  constexpr int kVoiceIds = 43;
  for (int nGender : {0, 1}) {
    for (int& g : app().m_anGender) g = nGender;
    for (int id = 0; id < kVoiceIds; ++id) {
      for (int n = 0; n < 2; ++n) {
        char szPath[MAX_PATH];
        if (d.PlayVoice(id, szPath, sizeof szPath, 3)) d.PlayWaveFile(szPath);
      }
    }
  }
  for (int& g : app().m_anGender) g = 0;
  d.m_bSound = d.m_bMusic = FALSE;

  std::map<std::string, std::string> contents;  // bytes -> the first path with them
  std::set<std::string> voices;
  for (const std::string& path : PlayedFiles()) {
    SCOPED_TRACE(path);
    const std::string data = TempDir::ReadAll(path);
    EXPECT_TRUE(IsWave(data) || IsMpeg(data)) << data.size() << " bytes";
    const bool bMp3 = path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0;
    EXPECT_TRUE(!bMp3 || IsMpeg(data));
    if (path.find("\\sound\\\xc4\xd0\\") != std::string::npos ||
        path.find("\\sound\\\xc5\xae\\") != std::string::npos)
      voices.insert(path);
    auto it = contents.emplace(data, path);
    if (!it.second && it.first->second != path) {
      ADD_FAILURE() << "same bytes as " << it.first->second;
    }
  }
  // 43 ids, one file each but two for the pass, in both folders.
  EXPECT_EQ(2u * (kVoiceIds + 1), voices.size());
  EXPECT_EQ(nEffects + voices.size(), contents.size());
}

// The WAVE resources of the table: the refusal and trust sounds of the
// document, the clock's warning and end, the buttons' and the table's effects.
TEST_F(ThemeAssets, TheTablesWaveResources_ArePcmWavesEachOfItsOwn) {
  const UINT ids[] = {
      166, 171, 172, IDW_ZQ_CLOCK_WARN, IDW_ZQ_CLOCK_END, 183, 184, 185, 186, 187, 188,
      189, 190, 196};
  EXPECT_EQ(14u, sizeof ids / sizeof ids[0]);
  EXPECT_EQ(IDW_ZQ_REFUSED, 172u);
  EXPECT_EQ(IDW_ZQ_TRUST, 189u);
  HMODULE hRes = ZQLoadLibraryIn(ZQGetProgramFolder(), "Zendral_Res_936.dll", nullptr);
  ASSERT_TRUE(hRes);
  std::map<std::string, UINT> seen;
  for (UINT id : ids) {
    SCOPED_TRACE(id);
    HRSRC hInfo = ::FindResourceA(hRes, MAKEINTRESOURCEA(id), "WAVE");
    ASSERT_TRUE(hInfo);
    const DWORD n = ::SizeofResource(hRes, hInfo);
    const char* p = static_cast<const char*>(::LockResource(::LoadResource(hRes, hInfo)));
    ASSERT_TRUE(p);
    const std::string data(p, n);
    ASSERT_TRUE(IsWave(data));
    uint16_t wFormat = 0;
    std::memcpy(&wFormat, data.data() + 20, 2);
    EXPECT_EQ(1, wFormat);  // PCM: the cached player takes nothing else
    auto it = seen.emplace(data, id);
    if (!it.second) {
      ADD_FAILURE() << "same bytes as WAVE " << it.first->second;
    }
  }
}

// The score sheet's pictures and the help window's 30, by the names those
// windows load (relative to the program folder).
TEST_F(ThemeAssets, ScoreSheetAndHelpPictures_LoadFromWhereTheirWindowsLook) {
  std::vector<std::string> names = {"theme\\score\\scorebk.png", "theme\\score\\close.png",
                                    "theme\\score\\scrollbk.png", "theme\\score\\scroll.png",
                                    "theme\\double.png"};
  const char* const help[] = {"helpbk",     "close",  "base",   "baseno", "cardtype",
                              "cardtypeno", "Term",   "TermNo", "result", "resultno",
                              "left",       "leftno", "right",  "rightno"};
  for (const char* h : help) names.push_back(std::string("theme\\help\\") + h + ".png");
  const struct {
    const char* prefix;
    int pages;
  } books[] = {{"base", 5}, {"card", 6}, {"term", 3}, {"result", 2}};
  for (const auto& b : books)
    for (int i = 1; i <= b.pages; ++i)
      names.push_back("theme\\help\\" + std::string(b.prefix) + std::to_string(i) + ".png");
  EXPECT_EQ(5u + 30u, names.size());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    auto picture = ZQLoadPopupPicture(name.c_str());
    ASSERT_TRUE(picture);
    EXPECT_GT(ZQPictureWidth(picture.get()), 0);
    EXPECT_GT(ZQPictureHeight(picture.get()), 0);
  }
}

}  // namespace
