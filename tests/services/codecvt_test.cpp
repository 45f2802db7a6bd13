#include "framework/services/zq_codecvt.h"

#include "framework/services/zq_outside_libs.h"
#include "tests/services/win_test_support.h"

#include "afx/module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The fixture resource library names code page 936 in string 29936.
class CodeConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_hOld = AfxGetResourceHandle();
    m_hLib = ::LoadLibraryA((ProgramFolder() + "ZqFixOk_Res.dll").c_str());
    ASSERT_NE(nullptr, m_hLib);
    AfxSetResourceHandle(m_hLib);
  }
  void TearDown() override {
    AfxSetResourceHandle(m_hOld);
    if (m_hLib) ::FreeLibrary(m_hLib);
  }
  HINSTANCE m_hOld = nullptr;
  HMODULE m_hLib = nullptr;
};

std::string Hex(const char* s) {
  std::string out;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", *p);
    out += b;
  }
  return out;
}

}  // namespace

TEST_F(CodeConverterTest, ResourceLibraryNamesCodePage_ConverterIsBound) {
  ASSERT_TRUE(LoadCodeConverter());
  EXPECT_EQ(936u, ZQGetProgramCodePage());
  EXPECT_TRUE(ZQIsCodeConverterBound());
}

TEST_F(CodeConverterTest, ChineseToUtf8_ThroughTheLibrary) {
  ASSERT_TRUE(LoadCodeConverter());
  char out[32];
  EXPECT_EQ(6, ZQTranStrCodePage("\xD6\xD0\xCE\xC4", out, sizeof out, 936, CP_UTF8));
  EXPECT_EQ("e4b8ade69687", Hex(out));
}

TEST_F(CodeConverterTest, SmallDestination_IsCutBetweenWholeCharacters) {
  ASSERT_TRUE(LoadCodeConverter());
  char out[6];
  // Two characters of three bytes each do not fit in five: one stays.
  EXPECT_EQ(3, ZQTranStrCodePage("\xD6\xD0\xCE\xC4", out, sizeof out, 936, CP_UTF8));
  EXPECT_EQ("e4b8ad", Hex(out));
}

TEST_F(CodeConverterTest, CharacterTheTargetLacks_BecomesUnderscore) {
  ASSERT_TRUE(LoadCodeConverter());
  auto raw = ZQGetTranStrCodePage();
  ASSERT_NE(nullptr, raw);
  char out[32];
  // "中" has no place in the Western code page.
  EXPECT_EQ(2, raw("a\xD6\xD0", out, 936, 1252, 0x5F5F));
  EXPECT_STREQ("a_", out);
}

TEST(CodeConverter, NoCodePageString_BindsNothing) {
  // The test program has no string 29936 and is the resource module here.
  EXPECT_FALSE(LoadCodeConverter());
  EXPECT_EQ(0u, ZQGetProgramCodePage());
}
