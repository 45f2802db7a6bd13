// The sound manager over a recording backend: PlaySound calls, the cached
// DirectSound effects, the music library's binding and the voice choice. And
// our own ZQMPDll.dll, loaded as the program loads it.
#include "framework/services/zq_sound_manager.h"

#include "framework/services/zq_file_utils.h"
#include "outside/zqmpdll/zqmpdll.h"
#include "tests/support/recording_sound.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>
#include <tlhelp32.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

constexpr UINT kTrustWave = 189;

class SoundManagerTest : public ::testing::Test {
 protected:
  // backend is declared before manager, so it exists when the manager is built on it and is
  // destroyed after it. Waves can be added later because they are looked up at play time.
  SoundManagerTest() : manager(&backend) { backend.m_waves[kTrustWave] = MakeWaveFile(); }
  CRecordingSoundBackend backend;
  CZQSoundManager manager;
};

// Only the lines of one kind (a prefix).
Lines Only(const Lines& all, const std::string& prefix) {
  Lines out;
  for (const std::string& s : all)
    if (s.compare(0, prefix.size(), prefix) == 0) out.push_back(s);
  return out;
}

// 0x10000000 is 268435456 in decimal; the key joins module handle and resource number with an
// underscore, so equal numbers from two modules stay apart.
TEST(SoundKeyTest, ModuleAt0x10000000AndWave189_Is268435456_189) {
  EXPECT_STREQ("268435456_189", ZQWaveKey(reinterpret_cast<HMODULE>(0x10000000), 189));
}

// The top bit makes the handle negative when its 32 bits are read as signed: 0x80000000 becomes
// -2147483648.
TEST(SoundKeyTest, HandleIsSignedDecimal) {
  EXPECT_STREQ("-2147483648_7", ZQWaveKey(reinterpret_cast<HMODULE>(uintptr_t(0x80000000u)), 7));
}

TEST_F(SoundManagerTest, PlayResourceSound_StopsTheCurrentSoundThenPlaysAsync) {
  manager.PlayResourceSound(177);
  const Lines expected = {"PlaySound stop purge", "PlaySound resource 177 module async"};
  EXPECT_EQ(expected, backend.Lines());
}

TEST_F(SoundManagerTest, PlayFileSound_StopsTheCurrentSoundThenPlaysTheFileAsync) {
  manager.PlayFileSound("C:\\x\\a.wav");
  const Lines expected = {"PlaySound stop purge", "PlaySound file C:\\x\\a.wav async"};
  EXPECT_EQ(expected, backend.Lines());
}

// The flag is checked before anything is played: not even the stop call is recorded, and no
// DirectSound object is made.
TEST_F(SoundManagerTest, Disabled_PlaysNothingAndCachesNothing) {
  manager.SetEnabled(FALSE);
  manager.PlayResourceSound(177);
  manager.PlayFileSound("a.wav");
  manager.PlayWave(kTrustWave);
  EXPECT_TRUE(backend.Lines().empty());
  EXPECT_EQ(0, manager.GetWaveCount());
  EXPECT_EQ(0, backend.m_nDirectSounds);
}

// An effect has nine buffers, and the recorded ones go on playing until EndAll, so the first nine
// calls take buffers 0 to 8. The tenth finds none free and starts no sound, rather than cutting
// one off.
TEST_F(SoundManagerTest, TenRapidPlayWave_NinePlayAndTheTenthIsDropped) {
  for (int i = 0; i < 10; ++i) manager.PlayWave(kTrustWave);
  const Lines expected = {
      "Play buffer 0 flags 0", "Play buffer 1 flags 0", "Play buffer 2 flags 0",
      "Play buffer 3 flags 0", "Play buffer 4 flags 0", "Play buffer 5 flags 0",
      "Play buffer 6 flags 0", "Play buffer 7 flags 0", "Play buffer 8 flags 0"};
  EXPECT_EQ(expected, Only(backend.Lines(), "Play buffer"));
  EXPECT_EQ(1, backend.m_nDirectSounds);
  ASSERT_EQ(1, manager.GetWaveCount());
  EXPECT_STREQ("268435456_189", manager.GetWave(0)->GetKey());
}

// All nine buffers exist after the first play, yet one CreateSoundBuffer is recorded: the other
// eight are duplicates of that buffer.
TEST_F(SoundManagerTest, FirstPlay_SetsNormalLevelAndMakesOnePcmBufferWithItsControls) {
  manager.PlayWave(kTrustWave);
  const Lines expected = {"SetCooperativeLevel window 1",
                          "CreateSoundBuffer flags 0xE0 bytes 128 format 1",
                          "Play buffer 0 flags 0"};
  EXPECT_EQ(expected, backend.Lines());
  EXPECT_TRUE(manager.GetLastReady());
}

TEST_F(SoundManagerTest, FirstPlay_CopiesTheSamplesIntoTheBuffer) {
  manager.PlayWave(kTrustWave);
  ASSERT_FALSE(backend.m_buffers.empty());
  const std::vector<BYTE>& data = backend.m_buffers[0]->Data();
  ASSERT_EQ(128u, data.size());
  EXPECT_EQ(0x10, data[0]);
  EXPECT_EQ(0x10, data[127]);
}

// An entry whose buffers have all gone silent is released at the next PlayWave, before the effect
// is looked up. The same effect is then built afresh, hence two DirectSound objects made in total
// but one entry.
TEST_F(SoundManagerTest, AfterTheEffectsEnd_TheNextCallEvictsAndRebuilds) {
  for (int i = 0; i < 3; ++i) manager.PlayWave(kTrustWave);
  backend.EndAll();
  manager.PlayWave(kTrustWave);
  EXPECT_EQ(2, backend.m_nDirectSounds);
  EXPECT_EQ(1, manager.GetWaveCount());
  // The old object and its nine buffers are gone; the new one holds ten.
  EXPECT_EQ(10, backend.m_nLiveObjects);
}

// Eviction comes before the enabled check, so a disabled manager still lets go of silent effects:
// the count falls to 0 although nothing new plays.
TEST_F(SoundManagerTest, SilentEntriesAreEvicted_EvenWhileDisabled) {
  manager.PlayWave(kTrustWave);
  backend.EndAll();
  manager.SetEnabled(FALSE);
  manager.PlayWave(kTrustWave);
  EXPECT_EQ(0, manager.GetWaveCount());
  EXPECT_EQ(0, backend.m_nLiveObjects);
}

// The keys differ by resource number alone. New entries go to the end, so 172 is at index 1.
TEST_F(SoundManagerTest, TwoEffects_AreCachedApart) {
  backend.m_waves[172] = MakeWaveFile(10);
  manager.PlayWave(kTrustWave);
  manager.PlayWave(172);
  ASSERT_EQ(2, manager.GetWaveCount());
  EXPECT_STREQ("268435456_172", manager.GetWave(1)->GetKey());
}

struct FailureCase {
  const char* name;
  void (*arrange)(CRecordingSoundBackend&);
  BOOL bLastReady;
};

// bLastReady is FALSE where DirectSound itself could not be set up, and TRUE where it was ready
// and only the wave or its buffers failed. In the last case the original and seven duplicates
// exist when the eighth duplicate fails, and they must all be released.
const FailureCase kFailures[] = {
    {"NoSoundDevice", [](CRecordingSoundBackend& b) { b.m_bFailCreate = true; }, FALSE},
    {"NoMainWindow", [](CRecordingSoundBackend& b) { b.m_hMainWnd = nullptr; }, FALSE},
    {"CooperativeLevelFails", [](CRecordingSoundBackend& b) { b.m_bFailCooperative = true; },
     FALSE},
    {"MissingResource", [](CRecordingSoundBackend& b) { b.m_waves.clear(); }, TRUE},
    {"NotPcm", [](CRecordingSoundBackend& b) { b.m_waves[kTrustWave] = MakeWaveFile(64, 2); },
     TRUE},
    {"Truncated",
     [](CRecordingSoundBackend& b) { b.m_waves[kTrustWave] = MakeWaveFile().substr(0, 50); }, TRUE},
    {"NotRiff", [](CRecordingSoundBackend& b) { b.m_waves[kTrustWave] = std::string(80, 'x'); },
     TRUE},
    {"LastDuplicateFails", [](CRecordingSoundBackend& b) { b.m_nFailDuplicateAt = 8; }, TRUE},
};

class SoundFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SoundFailureTest, EffectDoesNotPlay_NothingIsCachedOrLeaked) {
  CRecordingSoundBackend backend;
  backend.m_waves[kTrustWave] = MakeWaveFile();
  GetParam().arrange(backend);
  CZQSoundManager manager(&backend);
  manager.PlayWave(kTrustWave);
  EXPECT_TRUE(Only(backend.Lines(), "Play buffer").empty());
  EXPECT_EQ(0, manager.GetWaveCount());
  EXPECT_EQ(0, backend.m_nLiveObjects);
  EXPECT_EQ(GetParam().bLastReady, manager.GetLastReady());
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundFailureTest, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SoundManagerTest, CachedEffect_WhenTheMainWindowIsGone_IsDroppedNotPlayed) {
  manager.PlayWave(kTrustWave);
  // Drops the lines of the first play, which would otherwise match the filter below.
  backend.Clear();
  backend.m_hMainWnd = nullptr;
  manager.PlayWave(kTrustWave);
  EXPECT_TRUE(Only(backend.Lines(), "Play buffer").empty());
  EXPECT_EQ(0, manager.GetWaveCount());
  EXPECT_FALSE(manager.GetLastReady());
}

TEST(SoundManagerLifetimeTest, Destruction_ReleasesEveryBufferAndUnloadsMusic) {
  CRecordingSoundBackend backend;
  backend.m_waves[kTrustWave] = MakeWaveFile();
  backend.m_bMusicPresent = true;
  {
    CZQSoundManager manager(&backend);
    manager.PlayWave(kTrustWave);
    manager.PlayMusic("bgm.mp3", 1);
    // One DirectSound object and its nine buffers. The inner block ends the manager while the
    // backend is still there to record the releases.
    EXPECT_EQ(10, backend.m_nLiveObjects);
  }
  EXPECT_EQ(0, backend.m_nLiveObjects);
  EXPECT_EQ("FreeLibrary", backend.Lines().back());
}

// ---- music ------------------------------------------------------------------------

TEST_F(SoundManagerTest, Music_MissingLibrary_ReturnsZeroAndIsTriedAgainAtEachPlay) {
  EXPECT_EQ(0, manager.PlayMusic("bgm.mp3", 1));
  EXPECT_EQ(0, manager.PlayMusicEx("bgm.mp3", 1));
  manager.StopMusic("bgm.mp3");
  manager.CloseAllMusic();
  // Two plays, two attempts: a failed load does not stop the next play from trying. StopMusic and
  // CloseAllMusic do not load anything.
  EXPECT_EQ(2, backend.m_nMusicLoads);
  EXPECT_EQ("LoadLibrary ZQMPDll.dll", backend.Lines().front());
}

TEST_F(SoundManagerTest, Music_Present_InitOnceThenPlayStopClose) {
  backend.m_bMusicPresent = true;
  EXPECT_EQ(1, manager.PlayMusicEx("C:\\g\\sound\\bgm.mp3", 1));
  manager.StopMusic("C:\\g\\sound\\bgm.mp3");
  EXPECT_EQ(1, manager.PlayMusic("C:\\g\\sound\\5.mp3", 0));
  manager.CloseAllMusic();
  // Both play calls end in ZQMPPlayFile, and the second one reuses the loaded library, so
  // LoadLibrary and ZQMPInit appear once.
  const Lines expected = {"LoadLibrary ZQMPDll.dll",
                          "ZQMPInit",
                          "ZQMPPlayFile C:\\g\\sound\\bgm.mp3 1",
                          "ZQMPStopPlayName C:\\g\\sound\\bgm.mp3",
                          "ZQMPPlayFile C:\\g\\sound\\5.mp3 0",
                          "ZQMPCloseAll"};
  EXPECT_EQ(expected, backend.Lines());
}

TEST_F(SoundManagerTest, Music_LibraryWithoutInit_CountsAsAbsent) {
  backend.m_bMusicPresent = true;
  // The library loads but lacks this export; PlayMusic must answer 0 as if no library were there,
  // and must not go on to ZQMPPlayFile.
  backend.m_musicMissing = {"ZQMPInit"};
  EXPECT_EQ(0, manager.PlayMusic("bgm.mp3", 1));
  EXPECT_TRUE(Only(backend.Lines(), "ZQMPPlayFile").empty());
}

TEST_F(SoundManagerTest, Music_StopBeforeAnyPlay_DoesNotLoadTheLibrary) {
  backend.m_bMusicPresent = true;
  manager.StopMusic("bgm.mp3");
  manager.CloseAllMusic();
  EXPECT_EQ(0, backend.m_nMusicLoads);
}

TEST_F(SoundManagerTest, Music_LongName_IsCutTo259BytesNeverInsideACharacter) {
  backend.m_bMusicPresent = true;
  // 258 ASCII bytes, then a double-byte character that would end at byte 260.
  const std::string name = std::string(258, 'a') + "\xD2\xF4" + "tail.mp3";
  manager.PlayMusic(name.c_str(), 0);
  const Lines plays = Only(backend.Lines(), "ZQMPPlayFile ");
  ASSERT_EQ(1u, plays.size());
  EXPECT_EQ("ZQMPPlayFile " + std::string(258, 'a') + " 0", plays[0]);
}

// ---- voices -----------------------------------------------------------------------

struct VoiceCase {
  const char* name;
  const char* list;    // MALE list of section 5
  // Counts from 1: with "a.wav,b.wav", 2 means b.wav.
  int nPick;           // the random pick
  const char* last;    // file name of the last voice ("" none)
  const char* expect;  // file name chosen ("" none)
};

// A pick equal to the last voice moves on one place, past the end back to the first; a list of one
// has nowhere to go and gives no voice. The file is still checked after such a move: in the last
// case a.wav gives way to missing.wav, which does not exist, and there is no second move.
const VoiceCase kVoices[] = {
    {"PickIsLastOfTwo_TakesTheNext", "a.wav,b.wav", 1, "a.wav", "b.wav"},
    {"PickIsLastOfTwoAtTheEnd_WrapsToTheFirst", "a.wav,b.wav", 2, "b.wav", "a.wav"},
    {"OnlyEntryWasLast_NoVoice", "a.wav", 1, "a.wav", ""},
    {"PickDiffersFromLast_TakenAsIs", "a.wav,b.wav", 2, "a.wav", "b.wav"},
    {"TrailingComma_AddsNoEntry", "a.wav,", 1, "", "a.wav"},
    {"EmptyList_NoVoice", "", 1, "", ""},
    {"MissingFile_NoVoice", "missing.wav", 1, "", ""},
    {"SwapToMissingFile_NoVoice", "a.wav,missing.wav", 1, "a.wav", ""},
};

class VoiceTest : public ::testing::TestWithParam<VoiceCase> {
 protected:
  // One folder serves the whole suite, since the tests only read the wave files; each test writes
  // its own list into sound.ini. Both voice folders hold the same file names, so a result tells
  // its folder by the path.
  static void SetUpTestSuite() {
    s_pDir = new TempDir();
    ::CreateDirectoryA(s_pDir->file("sound").c_str(), nullptr);
    ::CreateDirectoryA(s_pDir->file("sound\\男").c_str(), nullptr);
    ::CreateDirectoryA(s_pDir->file("sound\\女").c_str(), nullptr);
    for (const char* f : {"a.wav", "b.wav"}) {
      TempDir::WriteAll(s_pDir->file(std::string("sound\\男\\") + f), "x");
      TempDir::WriteAll(s_pDir->file(std::string("sound\\女\\") + f), "x");
    }
  }
  static void TearDownTestSuite() {
    delete s_pDir;
    s_pDir = nullptr;
  }
  static std::string MalePath(const std::string& f) { return s_pDir->file("sound\\男\\" + f); }
  static TempDir* s_pDir;
};
TempDir* VoiceTest::s_pDir = nullptr;

// Each case overwrites the MALE key of section 5, then calls PlayVoice for that section. strLast
// goes in as the full path of the last voice and comes out as the path just chosen, ready for a
// next call.
TEST_P(VoiceTest, ChoosesTheExpectedFile) {
  const VoiceCase& c = GetParam();
  const std::string ini = s_pDir->file("sound.ini");
  ::WritePrivateProfileStringA("5", "MALE", c.list, ini.c_str());
  CRecordingSoundBackend backend;
  backend.m_nPick = c.nPick;
  CZQSoundManager manager(&backend);
  CString strLast = *c.last ? CString(MalePath(c.last).c_str()) : CString();
  char szBuf[MAX_PATH] = {};
  const int r = manager.PlayVoice(5, FALSE, s_pDir->path().c_str(), strLast, szBuf, sizeof szBuf);
  if (*c.expect) {
    EXPECT_EQ(1, r);
    EXPECT_EQ(MalePath(c.expect), szBuf);
    EXPECT_EQ(MalePath(c.expect), std::string(strLast));
  } else {
    EXPECT_EQ(0, r);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, VoiceTest, ::testing::ValuesIn(kVoices),
                         [](const ::testing::TestParamInfo<VoiceCase>& info) {
                           return std::string(info.param.name);
                         });

// MALE and FEMALE name different files, so reading the wrong list or the wrong folder would give
// another path.
TEST_F(VoiceTest, FemaleKey_ReadsFemaleListAndFolder) {
  const std::string ini = s_pDir->file("sound.ini");
  ::WritePrivateProfileStringA("7", "MALE", "a.wav", ini.c_str());
  ::WritePrivateProfileStringA("7", "FEMALE", "b.wav", ini.c_str());
  CRecordingSoundBackend backend;
  CZQSoundManager manager(&backend);
  CString strLast;
  char szBuf[MAX_PATH] = {};
  ASSERT_EQ(1, manager.PlayVoice(7, TRUE, s_pDir->path().c_str(), strLast, szBuf, sizeof szBuf));
  EXPECT_EQ(s_pDir->file("sound\\女\\b.wav"), szBuf);
}

TEST_F(VoiceTest, PathLongerThanTheBuffer_NoVoice) {
  const std::string ini = s_pDir->file("sound.ini");
  ::WritePrivateProfileStringA("8", "MALE", "a.wav", ini.c_str());
  CRecordingSoundBackend backend;
  CZQSoundManager manager(&backend);
  CString strLast;
  // Eight bytes cannot hold the path; the voice is then refused, not cut. The second call has no
  // buffer at all and gets the same answer.
  char szBuf[8] = {};
  EXPECT_EQ(0, manager.PlayVoice(8, FALSE, s_pDir->path().c_str(), strLast, szBuf, sizeof szBuf));
  EXPECT_EQ(0, manager.PlayVoice(8, FALSE, s_pDir->path().c_str(), strLast, nullptr, 0));
}

// ---- our music library ---------------------------------------------------------------

class MusicLibraryTest : public ::testing::Test {
 protected:
  // The library is loaded once for the suite, so its player state carries over from test to test:
  // each one must close the files it opens, or a later closeAll count would be wrong.
  static void SetUpTestSuite() {
    s_hLib = ZQLoadLibraryIn(ZQGetProgramFolder(), CZQSoundManager::kMusicLibrary);
  }
  template <class T>
  static T Get(const char* name) {
    return reinterpret_cast<T>(reinterpret_cast<void*>(::GetProcAddress(s_hLib, name)));
  }
  static HMODULE s_hLib;
};
HMODULE MusicLibraryTest::s_hLib = nullptr;

TEST_F(MusicLibraryTest, ExportsTheFiveEntriesByTheirPlainNames) {
  ASSERT_NE(nullptr, s_hLib);
  for (const char* name :
       {"ZQMPInit", "ZQMPIsValid", "ZQMPPlayFile", "ZQMPStopPlayName", "ZQMPCloseAll"})
    EXPECT_NE(nullptr, ::GetProcAddress(s_hLib, name)) << name;
}

TEST_F(MusicLibraryTest, StartedPlayer_RefusesMissingAndUnsafeNames) {
  ASSERT_NE(nullptr, s_hLib);
  auto init = Get<PFN_ZQMPInit>("ZQMPInit");
  auto valid = Get<PFN_ZQMPIsValid>("ZQMPIsValid");
  auto play = Get<PFN_ZQMPPlayFile>("ZQMPPlayFile");
  auto stop = Get<PFN_ZQMPStopPlayName>("ZQMPStopPlayName");
  auto closeAll = Get<PFN_ZQMPCloseAll>("ZQMPCloseAll");
  EXPECT_EQ(1, init());
  EXPECT_EQ(1, valid());
  EXPECT_EQ(0, play("C:\\no\\such\\file.mp3", 1));
  // A double quote cannot occur in a Windows file name; it is refused like the name of a file that
  // is not there.
  EXPECT_EQ(0, play("a\" alias x", 0));
  EXPECT_EQ(0, play(nullptr, 0));
  EXPECT_EQ(0, stop("C:\\no\\such\\file.mp3"));
  EXPECT_EQ(0, closeAll());
  EXPECT_EQ(1, valid());
}

TEST_F(MusicLibraryTest, FileThatIsThere_GoesToThePlayer_StopAndCloseAllAnswerByTheOpenFiles) {
  ASSERT_NE(nullptr, s_hLib);
  TempDir tmp;
  // Files the media stack cannot play: the player thread's opening fails, the
  // calls answer the same.
  const std::string first = tmp.file("bgm.mp3"), second = tmp.file("5.wav");
  for (const std::string& f : {first, second}) TempDir::WriteAll(f, "not music");
  auto play = Get<PFN_ZQMPPlayFile>("ZQMPPlayFile");
  auto stop = Get<PFN_ZQMPStopPlayName>("ZQMPStopPlayName");
  auto closeAll = Get<PFN_ZQMPCloseAll>("ZQMPCloseAll");
  EXPECT_EQ(1, Get<PFN_ZQMPInit>("ZQMPInit")());
  EXPECT_EQ(1, play(first.c_str(), 1));
  EXPECT_EQ(1, play(first.c_str(), 1));  // restarted: still one open file
  EXPECT_EQ(1, stop(first.c_str()));
  EXPECT_EQ(0, stop(first.c_str()));
  EXPECT_EQ(1, play(first.c_str(), 1));
  EXPECT_EQ(1, play(second.c_str(), 0));
  // first was played again after its stop and second was added: two open files, and closing them
  // leaves none for the next call.
  EXPECT_EQ(2, closeAll());
  EXPECT_EQ(0, closeAll());
}

// Handles of this process's threads that started in the module.
std::vector<HANDLE> ThreadsStartedIn(HMODULE hModule) {
  using PFN_Query = LONG(WINAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
  constexpr int kWin32StartAddress = 9;
  const auto query = reinterpret_cast<PFN_Query>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationThread")));
  // The caller owns these handles and closes them.
  std::vector<HANDLE> found;
  HANDLE hSnap = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 te;
  te.dwSize = sizeof te;
  for (BOOL b = ::Thread32First(hSnap, &te); b; b = ::Thread32Next(hSnap, &te)) {
    if (te.th32OwnerProcessID != ::GetCurrentProcessId()) continue;
    // The query right is for the start address; SYNCHRONIZE lets the caller wait for the thread to
    // end.
    HANDLE h = ::OpenThread(THREAD_QUERY_INFORMATION | SYNCHRONIZE, FALSE, te.th32ThreadID);
    PVOID pStart = nullptr;
    HMODULE hFrom = nullptr;
    // A thread counts as the module's own if its start address lies in it. The flags look the
    // module up by address and add no reference, so the check does not keep the library loaded.
    if (h && query(h, kWin32StartAddress, &pStart, sizeof pStart, nullptr) == 0 &&
        ::GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            static_cast<LPCSTR>(pStart), &hFrom) &&
        hFrom == hModule) {
      // This handle is passed on, so the CloseHandle below must be skipped.
      found.push_back(h);
      continue;
    }
    if (h) ::CloseHandle(h);
  }
  ::CloseHandle(hSnap);
  return found;
}

// Handles this thread's messages until the module has a thread of its own
// (its handles), or nothing after the time-out.
std::vector<HANDLE> IdleUntilAThreadStartsIn(HMODULE hModule, DWORD dwTimeout) {
  const DWORD dwStart = ::GetTickCount();
  for (;;) {
    // The player starts once this thread idles, so waiting messages are dispatched before each
    // look at the threads.
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    std::vector<HANDLE> threads = ThreadsStartedIn(hModule);
    const DWORD dwSpent = ::GetTickCount() - dwStart;
    // Leaving here when the time is up keeps dwTimeout - dwSpent above 0 in the wait below; the
    // unsigned difference would otherwise wrap to a very long wait.
    if (!threads.empty() || dwSpent >= dwTimeout) return threads;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, dwTimeout - dwSpent, QS_ALLINPUT);
  }
}

TEST_F(MusicLibraryTest, PlayerStartsOnceTheCallingThreadIdles_AndEndsWhenNoFileIsOpen) {
  ASSERT_NE(nullptr, s_hLib);
  TempDir tmp;
  const std::string file = tmp.file("bgm.mp3");
  TempDir::WriteAll(file, "not music");
  EXPECT_EQ(1, Get<PFN_ZQMPInit>("ZQMPInit")());
  // The file must exist, or the play is refused and no player starts; that it holds no music does
  // not matter here.
  EXPECT_EQ(1, Get<PFN_ZQMPPlayFile>("ZQMPPlayFile")(file.c_str(), 1));
  EXPECT_TRUE(ThreadsStartedIn(s_hLib).empty()) << "the player started inside the call";
  const std::vector<HANDLE> threads = IdleUntilAThreadStartsIn(s_hLib, 30000);
  ASSERT_EQ(1u, threads.size());
  EXPECT_EQ(1, Get<PFN_ZQMPCloseAll>("ZQMPCloseAll")());
  // A thread handle is signalled when its thread ends, so this waits for the player to leave after
  // its last file was closed.
  EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(threads[0], 30000));
  ::CloseHandle(threads[0]);
}

TEST_F(MusicLibraryTest, Recording_EveryCallALineInTheNamedFileInOrder) {
  ASSERT_NE(nullptr, s_hLib);
  TempDir tmp;
  const std::string record = tmp.file("music.txt");
  ::SetEnvironmentVariableA("ZENDRAL_MUSIC_RECORD", record.c_str());
  // The variable is read here: it is removed right after, and the calls that follow are still
  // recorded.
  Get<PFN_ZQMPInit>("ZQMPInit")();
  ::SetEnvironmentVariableA("ZENDRAL_MUSIC_RECORD", nullptr);
  Get<PFN_ZQMPPlayFile>("ZQMPPlayFile")("C:\\no\\such\\bgm.mp3", 1);
  Get<PFN_ZQMPStopPlayName>("ZQMPStopPlayName")("C:\\no\\such\\bgm.mp3");
  Get<PFN_ZQMPCloseAll>("ZQMPCloseAll")();
  // A start without the variable ends the recording.
  Get<PFN_ZQMPInit>("ZQMPInit")();
  // Not in the expected text, which ends with the first closeall.
  Get<PFN_ZQMPCloseAll>("ZQMPCloseAll")();
  EXPECT_EQ("init\nplay C:\\no\\such\\bgm.mp3 1\nstop C:\\no\\such\\bgm.mp3\ncloseall\n",
            TempDir::ReadAll(record));
}

TEST(SoundManagerProgramTest, ThroughTheRealLibrary_AMissingFileDoesNotPlay) {
  CZQSoundManager manager;  // the system backend: our ZQMPDll beside the test
  EXPECT_EQ(0, manager.PlayMusic("C:\\no\\such\\bgm.mp3", 1));
  // After the play has loaded the library, these two reach it with no file open; the test asks
  // only that they return.
  manager.StopMusic("C:\\no\\such\\bgm.mp3");
  manager.CloseAllMusic();
}

}  // namespace
