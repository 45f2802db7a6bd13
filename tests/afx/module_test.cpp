/*
 * Checks that strings are loaded from the current resource module, which CAfxResourceScope changes
 * for one block and AfxSetResourceHandle changes until it is called again.
 */
#include "afx/module.h"
#include "afx/cstring.h"

#include "tests/support/win_temp_dir.h"

#include <gtest/gtest.h>

namespace {
// Declared ahead of the scope in the tests, so the DLL is unloaded only after the previous module
// is back.
struct ResourceDll {
  ResourceDll() {
    h = ::LoadLibraryExA((ProgramFolder() + "afx_test_strings.dll").c_str(), nullptr, 0);
  }
  ~ResourceDll() {
    if (h) ::FreeLibrary(h);
  }
  HMODULE h = nullptr;
};
}  // namespace

TEST(LoadString, ChineseText_ComesBackInCodePage936) {
  ResourceDll dll;
  ASSERT_NE(nullptr, dll.h);
  CAfxResourceScope scope(dll.h);
  CString s;
  ASSERT_TRUE(s.LoadString(104));
  // "Windows 通信端口初始化失败。" in GBK.
  const char expected[] =
      "Windows \xCD\xA8\xD0\xC5\xB6\xCB\xBF\xDA\xB3\xF5\xCA\xBC\xBB\xAF\xCA\xA7\xB0\xDC\xA1\xA3";
  EXPECT_EQ(CString(expected), s);
}

TEST(LoadString, MissingId_FailsAndEmpties) {
  ResourceDll dll;
  ASSERT_NE(nullptr, dll.h);
  CAfxResourceScope scope(dll.h);
  // Starts with text so that the failed load has something to clear.
  CString s("keep?");
  EXPECT_FALSE(s.LoadString(9999));
  EXPECT_TRUE(s.IsEmpty());
}

TEST(ResourceScope, RestoresPreviousModule) {
  ResourceDll dll;
  ASSERT_NE(nullptr, dll.h);
  HINSTANCE before = AfxGetResourceHandle();
  {
    CAfxResourceScope scope(dll.h);
    EXPECT_EQ(dll.h, AfxGetResourceHandle());
  }
  EXPECT_EQ(before, AfxGetResourceHandle());
  // No scope undoes this call; the reset at the end keeps later tests from looking in an unloaded
  // DLL.
  AfxSetResourceHandle(dll.h);
  CString s;
  EXPECT_TRUE(s.LoadString(105));
  EXPECT_EQ(CString("plain"), s);
  AfxSetResourceHandle(nullptr);
}
