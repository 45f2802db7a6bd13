// The document's sounds in the program: cached waves, music and the enable
// flag reach the global sound manager.
#include "framework/services/zq_sound_manager.h"
#include "game/table_view_iface.h"
#include "tests/support/recording_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class GameSoundsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend.m_waves[189] = MakeWaveFile();
    backend.m_bMusicPresent = true;
    g_soundManager.SetBackend(&backend);
    g_soundManager.SetEnabled(TRUE);
  }
  void TearDown() override {
    // backend dies with the fixture while g_soundManager lives on, so it is detached here; sound
    // is switched on again because a test may have left it off.
    g_soundManager.SetBackend(nullptr);
    g_soundManager.SetEnabled(TRUE);
  }
  CRecordingSoundBackend backend;
  CZQGameSounds sounds;
};

TEST_F(GameSoundsTest, CachedWaveAndMusic_GoThroughTheManager) {
  sounds.PlayCachedWave(189);
  sounds.StopMusic("bgm.mp3");  // nothing loaded yet: nothing to stop
  sounds.PlayMusic("bgm.mp3", 1);
  sounds.CloseAllMusic();
  // StopMusic leaves no line, because the library is loaded by the first PlayMusic. The wave makes
  // its buffer at the first play, so its set-up lines come before "Play buffer 0".
  const std::vector<std::string> expected = {"SetCooperativeLevel window 1",
                                             "CreateSoundBuffer flags 0xE0 bytes 128 format 1",
                                             "Play buffer 0 flags 0",
                                             "LoadLibrary ZQMPDll.dll",
                                             "ZQMPInit",
                                             "ZQMPPlayFile bgm.mp3 1",
                                             "ZQMPCloseAll"};
  EXPECT_EQ(expected, backend.Lines());
  EXPECT_EQ(1, g_soundManager.GetWaveCount());
}

TEST_F(GameSoundsTest, SetEnabled_SwitchesTheManager) {
  sounds.SetEnabled(FALSE);
  EXPECT_FALSE(g_soundManager.IsEnabled());
  sounds.PlayCachedWave(189);
  // An empty record means the call ended before any DirectSound set-up: with sound enabled, the
  // first play records SetCooperativeLevel.
  EXPECT_TRUE(backend.Lines().empty());
  sounds.SetEnabled(TRUE);
  EXPECT_TRUE(g_soundManager.IsEnabled());
}

}  // namespace
