/*
 * Checks the run-state text file through the disk: a test builds CRunStateFile objects on a folder
 * of its own, calls Write, Update, Read or Remove, and compares the file's bytes or its presence.
 * The fixture makes that folder from the test name and process id, and TearDown deletes the names
 * built from "alice", so a test with another user would leave files behind. Write has to come
 * before Update, which needs an existing file. The stem rule for file names is tested without the
 * fixture.
 */
#include "game/run_state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <direct.h>
#include <process.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Binary mode keeps line ends as they are on disk; a missing file gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
bool Exists(const std::string& path) { return std::ifstream(path).good(); }

class RunStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
#ifdef _WIN32
    m_folder = std::string(".\\run_state_") + info->name() + "_" + std::to_string(_getpid());
    _mkdir(m_folder.c_str());
#else
    m_folder = std::string("./run_state_") + info->name() + "_" + std::to_string(getpid());
    mkdir(m_folder.c_str(), 0700);
#endif
  }
  void TearDown() override {
    // The folder can be removed only once it is empty. Both separators are tried, since the path
    // may be joined with either; where a backslash is an ordinary character, that path names a
    // file beside the folder.
    for (const char* name : {"/alice.txt", "/alice_crix.txt", "\\alice.txt", "\\alice_crix.txt"})
      std::remove((m_folder + name).c_str());
#ifdef _WIN32
    _rmdir(m_folder.c_str());
#else
    rmdir(m_folder.c_str());
#endif
  }
  std::string m_folder;
  const time_t m_tStart = 1766136896;  // a fixed moment
};

TEST(RunStateNames, SafeFileStem_KeepsPlainNamesAndDefusesPaths) {
  // A first or last dot becomes an underscore and inner dots stay, so "..\\..\\windows\\x" turns
  // into "_", ".", "_", "..", "_windows_x". A double-byte character with a backslash as its second
  // byte loses both bytes, and a lone lead byte is replaced.
  const struct {
    const char* pszName;
    const char* pszStem;
  } kCases[] = {{"alice", "alice"},
                {"bob_2-x.y", "bob_2-x.y"},
                {"..\\..\\windows\\x", "_._.._windows_x"},
                {"a/b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
                {"..", "__"},
                {".hidden", "_hidden"},
                {"name.", "name_"},
                {"", "_"},
                {"CON", "_CON"},
                {"nul.txt", "_nul.txt"},
                {"COM1", "_COM1"},
                {"\xD5\xC5\xC8\xFD", "\xD5\xC5\xC8\xFD"},
                {"\x81\x5C"
                 "a",
                 "__a"},
                {"a\xD5", "a_"}};
  for (const auto& c : kCases) EXPECT_EQ(c.pszStem, ZQSafeFileStem(c.pszName)) << c.pszName;
  EXPECT_EQ(64u, ZQSafeFileStem(std::string(100, 'x').c_str()).size());
}

TEST_F(RunStateTest, Write_EightLinesNamedFromTheUserInTheFolder) {
  CRunStateFile f(m_folder, "alice", m_tStart, true);
  ASSERT_TRUE(f.Write());
  EXPECT_EQ(14u, f.StartText().size());
  EXPECT_EQ("[CRIX]\nStartTime=" + f.StartText() +
                "\nUserName=alice\nWatch=0\nSchedule=1\nSocketClose=0\nMainFrameClose=0\n"
                "ExitInstance=0\n",
            ReadAll(f.Path()));
  // Ten is the separator plus the nine characters of "alice.txt".
  EXPECT_EQ(m_folder.size() + 10, f.Path().size());
}

TEST_F(RunStateTest, Update_LastLineOfAKeyWins) {
  CRunStateFile f(m_folder, "alice", m_tStart, true);
  ASSERT_TRUE(f.Write());
  // Write has already stored 0 for both keys, so the ones read back below can come only from
  // Update.
  ASSERT_TRUE(f.Update(CRunStateFile::kWatch, "1"));
  ASSERT_TRUE(f.Update(CRunStateFile::kSocketClose, "1"));
  ZQRunState s;
  ASSERT_TRUE(f.Read(&s));
  EXPECT_EQ(f.StartText(), s.strStartTime);
  EXPECT_EQ("alice", s.strUserName);
  EXPECT_EQ("1", s.strWatch);
  EXPECT_EQ("1", s.strSchedule);
  EXPECT_EQ("1", s.strSocketClose);
  EXPECT_EQ("0", s.strMainFrameClose);
  EXPECT_EQ("0", s.strExitInstance);
}

TEST_F(RunStateTest, Off_WritesNothingAndUpdateNeedsAnExistingFile) {
  // With the last argument false, the writing calls report success and leave no file, while Update
  // and Read report failure.
  CRunStateFile off(m_folder, "alice", m_tStart, false);
  EXPECT_TRUE(off.Write());
  EXPECT_TRUE(off.WriteFallback(0, "game start", "d", "t"));
  EXPECT_FALSE(off.Update(CRunStateFile::kWatch, "1"));
  ZQRunState s;
  EXPECT_FALSE(off.Read(&s));
  EXPECT_FALSE(Exists(off.Path()));
  EXPECT_FALSE(Exists(off.FallbackPath()));
}

TEST_F(RunStateTest, Remove_DeletesThisRunsFileOnly) {
  CRunStateFile earlier(m_folder, "alice", m_tStart, true);
  // Same user and folder, so both objects share one path; the start time, an hour apart, is all
  // that tells the runs apart.
  CRunStateFile later(m_folder, "alice", m_tStart + 3600, true);
  ASSERT_TRUE(later.Write());
  earlier.Remove();  // the file is the later run's: it stays
  EXPECT_TRUE(Exists(later.Path()));
  ASSERT_TRUE(later.Update(CRunStateFile::kExitInstance, "1"));
  later.Remove();
  EXPECT_FALSE(Exists(later.Path()));
}

TEST_F(RunStateTest, Fallback_AppendsOneLinePerEventAndKeepsEarlierOnes) {
  CRunStateFile f(m_folder, "alice", m_tStart, true);
  ASSERT_TRUE(
      f.WriteFallback(0, "game start", "can not enter channel,Vorl 617", "can not enter channel"));
  // A later run of the same user appends to the same fallback file, so the first run's line has to
  // survive.
  CRunStateFile again(m_folder, "alice", m_tStart + 1, true);
  ASSERT_TRUE(again.WriteFallback(2, "c", "d", "t"));
  EXPECT_EQ("0:game start:can not enter channel,Vorl 617:can not enter channel\n2:c:d:t\n",
            ReadAll(f.FallbackPath()));
}

}  // namespace
