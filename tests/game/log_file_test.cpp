/*
 * Runs the log against real files in a temporary folder and takes what is on disk apart again,
 * line by line. Lines splits the text, and LineMessage checks the prefix of a line and returns its
 * number and message, so the tests can compare both. CountingLog replaces the single open attempt
 * to count tries and to make a chosen number fail. A log needs SetPath, then Start, before Write
 * has an effect, and End or the destructor adds the closing line.
 */
#include "game/log_file.h"

#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace {
// Keeps the line feed on each piece and returns an unfinished last piece as well, so a torn line
// shows up: "a\nb" gives "a\n" and "b". Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string::npos) {
      out.push_back(text.substr(pos));
      break;
    }
    out.push_back(text.substr(pos, nl + 1 - pos));
    pos = nl + 1;
  }
  return out;
}

// "MM/DD/YY HH:MM:SS pppppppp:N message\r\n"
std::string LineMessage(const std::string& line, int* number) {
  static const std::regex re(R"(^\d\d/\d\d/\d\d \d\d:\d\d:\d\d ([0-9a-f]{8}):(\d+) (.*)\r\n$)");
  std::smatch m;
  // A mismatch comes back as text, so the caller's comparison fails and prints the offending line;
  // the number is then left as it was.
  if (!std::regex_match(line, m, re)) return "<malformed: " + line + ">";
  char pid[16];
  snprintf(pid, sizeof pid, "%08x", unsigned(GetCurrentProcessId()));
  if (m[1] != pid) return "<wrong pid>";
  *number = std::stoi(m[2]);
  return m[3];
}

// Simulated failures are used up before the real open is tried, and both kinds count as attempts.
class CountingLog : public CLogFile {
 public:
  int failuresLeft = 0;
  int attempts = 0;

 protected:
  BOOL OpenOnce() override {
    ++attempts;
    if (failuresLeft > 0) {
      --failuresLeft;
      return FALSE;
    }
    return CLogFile::OpenOnce();
  }
};
}  // namespace

TEST(CLogFile, Run_WritesStartNumberedLinesAndEnd) {
  TempDir dir;
  std::string path = dir.file(CLogFile::kFileName);
  {
    CLogFile log;
    log.SetPath(path.c_str());
    ASSERT_TRUE(log.Start());
    EXPECT_TRUE(log.Write("%s(%d), dwAttrLen:%d", "doc.cpp", 12, 40));
  }  // the destructor ends the log
  auto lines = Lines(TempDir::ReadAll(path));
  ASSERT_EQ(3u, lines.size());
  int n = 0;
  EXPECT_EQ("StartLog------------------------", LineMessage(lines[0], &n));
  EXPECT_EQ(1, n);
  EXPECT_EQ("doc.cpp(12), dwAttrLen:40", LineMessage(lines[1], &n));
  EXPECT_EQ(2, n);
  EXPECT_EQ("EndLog--------------------------", LineMessage(lines[2], &n));
  EXPECT_EQ(3, n);
}

TEST(CLogFile, SetPath_RemovesPreviousRunsFile) {
  TempDir dir;
  std::string path = dir.file(CLogFile::kFileName);
  ASSERT_TRUE(TempDir::WriteAll(path, "old run\r\n"));
  CLogFile log;
  log.SetPath(path.c_str());
  EXPECT_FALSE(TempDir::Exists(path));
  log.Start();
  // The file is read while the log is still running: each line must already be on disk when its
  // call returns.
  auto lines = Lines(TempDir::ReadAll(path));
  ASSERT_EQ(1u, lines.size());
  int n = 0;
  EXPECT_EQ("StartLog------------------------", LineMessage(lines[0], &n));
  EXPECT_EQ(1, n);
}

// SetPath creates no file, and a refused write uses up no line number. The two lines at the end
// are those of Start and End.
TEST(CLogFile, WriteBeforeStartOrAfterEnd_WritesNothing) {
  TempDir dir;
  std::string path = dir.file(CLogFile::kFileName);
  CLogFile log;
  log.SetPath(path.c_str());
  EXPECT_FALSE(log.Write("early"));
  EXPECT_FALSE(TempDir::Exists(path));
  EXPECT_EQ(0, log.GetLineNumber());
  log.Start();
  log.End();
  EXPECT_FALSE(log.Write("late"));
  EXPECT_EQ(2u, Lines(TempDir::ReadAll(path)).size());
}

TEST(CLogFile, StartWithoutPath_Fails) {
  CLogFile log;
  EXPECT_FALSE(log.Start());
  EXPECT_FALSE(log.IsStarted());
}

// The cut applies to the whole line, prefix included, and leaves room for the line feed. Without
// it the next message would join this line and LineMessage could not match it.
TEST(CLogFile, LongMessage_IsCutAndKeepsItsLineFeed) {
  TempDir dir;
  std::string path = dir.file(CLogFile::kFileName);
  CLogFile log;
  log.SetPath(path.c_str());
  log.Start();
  log.Write("%s", std::string(2000, 'x').c_str());
  log.Write("next");
  auto lines = Lines(TempDir::ReadAll(path));
  ASSERT_EQ(3u, lines.size());
  // 1,023 characters of line (text mode adds the "\r" on disk).
  EXPECT_EQ(1023u + 1, lines[1].size());
  EXPECT_EQ("x\r\n", lines[1].substr(lines[1].size() - 3));
  int n = 0;
  EXPECT_EQ("next", LineMessage(lines[2], &n));
  EXPECT_EQ(3, n);
}

TEST(CLogFile, FileHeldElsewhere_RetriesTenTimesThenLosesOnlyThatLine) {
  TempDir dir;
  std::string path = dir.file(CLogFile::kFileName);
  CountingLog log;
  log.SetPath(path.c_str());
  log.Start();
  {
    CFile holder;  // an exclusive handle, as another program might hold
    ASSERT_TRUE(holder.Open(path.c_str(), CFile::modeWrite));
    // Start has already opened the file, so the counter is cleared to count only the attempts of
    // this one Write.
    log.attempts = 0;
    EXPECT_FALSE(log.Write("lost"));
    EXPECT_EQ(CLogFile::kOpenAttempts, log.attempts);
  }
  // The holder was closed at the end of its block, so from here on only the nine simulated
  // failures stand in the way.
  log.attempts = 0;
  log.failuresLeft = 9;  // the tenth attempt still counts
  EXPECT_TRUE(log.Write("kept"));
  EXPECT_EQ(10, log.attempts);
  auto lines = Lines(TempDir::ReadAll(path));
  // The first line is the one from Start; the lost message is not kept and written later.
  ASSERT_EQ(2u, lines.size());
  int n = 0;
  EXPECT_EQ("kept", LineMessage(lines[1], &n));
  EXPECT_EQ(3, n);  // line 2 was lost and shows as a gap
}
