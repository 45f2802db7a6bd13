#include <windows.h>

#include <gtest/gtest.h>

// The whole test run depends on Wine running with the Chinese ANSI code page.
TEST(Environment, AnsiCodePage_Is936) { EXPECT_EQ(936u, GetACP()); }
