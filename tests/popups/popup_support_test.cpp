#include "table/popups/popup_support.h"

#include "framework/services/zq_file_utils.h"
#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// Pictures cut short in a folder of this process's own under the program's,
// where the popups look for theirs.
class PopupPictureSize : public ::testing::Test {
 protected:
  static std::string Relative() {
    return "popup_support_test_" + std::to_string(::GetCurrentProcessId());
  }
  static std::string Folder() { return ZQGetProgramFolder() + "\\" + Relative(); }
  static void SetUpTestSuite() { ::CreateDirectoryA(Folder().c_str(), nullptr); }
  static void TearDownTestSuite() {
    for (const char* name : {"cut.png", "half.png", "text.png"})
      ::DeleteFileA((Folder() + "\\" + name).c_str());
    ::RemoveDirectoryA(Folder().c_str());
  }
  // The sample picture's first nBytes (all of it for 0) under a new name.
  static std::string Cut(const char* pszSample, size_t nBytes, const char* pszName) {
    std::string bytes = TempDir::ReadAll(ZQGetProgramFolder() + "\\" + pszSample);
    EXPECT_GT(bytes.size(), nBytes) << pszSample;
    bytes.resize(nBytes ? nBytes : bytes.size());
    EXPECT_TRUE(TempDir::WriteAll(Folder() + "\\" + pszName, bytes)) << pszName;
    return Relative() + "\\" + pszName;
  }
};

TEST_F(PopupPictureSize, PictureWhoseBodyDoesNotDecode_MeasuresNothing) {
  constexpr char kSheet[] = "theme\\score\\scorebk.png";  // the sample sheet: 380 x 230
  // The signature and the IHDR chunk (33 bytes), and the next chunk's length and type.
  constexpr size_t kPngHead = 41;
  const std::string text = Relative() + "\\text.png";
  ASSERT_TRUE(TempDir::WriteAll(Folder() + "\\text.png", "not a picture"));
  const size_t nWhole = TempDir::ReadAll(ZQGetProgramFolder() + "\\" + kSheet).size();
  const struct {
    const char* what;
    std::string relative;
    int cx, cy;
  } cases[] = {
      {"whole", kSheet, 380, 230},
      {"header only", Cut(kSheet, kPngHead, "cut.png"), 0, 0},
      {"half", Cut(kSheet, nWhole / 2, "half.png"), 0, 0},
      {"no picture", text, 0, 0},
      {"missing", Relative() + "\\missing.png", 0, 0},
  };
  for (const auto& c : cases) {
    const SIZE size = ZQPopupPictureSize(c.relative.c_str());
    EXPECT_EQ(c.cx, size.cx) << c.what;
    EXPECT_EQ(c.cy, size.cy) << c.what;
  }
}

}  // namespace
