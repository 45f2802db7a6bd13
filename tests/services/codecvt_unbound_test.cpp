// The text functions before anything bound the code-page converter: a program
// of its own, since a binding lasts for the process.
#include "framework/services/zq_codecvt.h"

#include <gtest/gtest.h>

TEST(CodeConverter, WithoutConverter_TextIsCopiedUnchangedAndCut) {
  ASSERT_FALSE(ZQIsCodeConverterBound());
  char out[4];
  EXPECT_EQ(3, ZQTranStrCodePage("a\xD6\xD0\xCE\xC4", out, sizeof out, 936, CP_UTF8));
  EXPECT_STREQ("a\xD6\xD0", out);
}
