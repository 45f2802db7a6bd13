// The chat pane's rules without a window: the kept chat height, the markup of
// an added line and the score written back after a game.
#include "table/chat/chat_pane_rules.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(ChatHeight, AboveTheMostIsCutAndEverythingElseKept) {
  const struct {
    int nStored, nKept;
  } cases[] = {{400, 150}, {151, 150}, {150, 150}, {90, 90}, {0, 0}, {-1, -1}, {-400, -400}};
  for (const auto& c : cases) EXPECT_EQ(c.nKept, ZQClampChatHeight(c.nStored)) << c.nStored;
}

TEST(ChatLineMarkup, BreaksTheLineThenSizeColourAsRedGreenBlueAndBold) {
  const struct {
    const char* pszText;
    COLORREF cr;
    int nSize;
    const char* pszLine;
  } cases[] = {
      {"abc", 0x0000FF, 10, "\r\n<s=10,c=#FF#00#00,b>abc"},
      {"截图已保存", 0x00FF8040, 12, "\r\n<s=12,c=#40#80#FF,b>截图已保存"},
      {"", 0xFFFFFFFF, 9, "\r\n<s=9,c=#FF#FF#FF,b>"},
      {nullptr, 0, -1, "\r\n<s=-1,c=#00#00#00,b>"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.pszLine, ZQChatLineMarkup(c.pszText, c.cr, c.nSize));
}

TEST(ChatScoreText, IsTheStartScorePlusTheTotal) {
  const struct {
    int nStart, nTotal;
    const char* pszText;
  } cases[] = {{1200, -50, "1150"}, {0, 0, "0"}, {-30, 10, "-20"}, {INT_MAX, 1, "-2147483648"}};
  for (const auto& c : cases) EXPECT_EQ(c.pszText, ZQChatScoreText(c.nStart, c.nTotal));
}

TEST(ChatAdvertisement, CornerOfTheModesPaneOnePixelInAndTheChatBelowIt) {
  const struct {
    ZQDisplayMode mode;
    ZQRect ad;
  } cases[] = {{ZQDisplayMode::Narrow, {1, 1, 159, 119}}, {ZQDisplayMode::Wide, {1, 1, 239, 249}}};
  for (const auto& c : cases) {
    const ZQRect ad = ZQChatAdRect(c.mode);
    EXPECT_EQ(c.ad, ad) << int(c.mode);
    EXPECT_EQ((ZQRect{1, ad.bottom + 1, 239, 599}), ZQChatHostRect(240, 600, &ad)) << int(c.mode);
  }
  // Without an advertisement the chat fills the pane inside its border; a pane
  // lower than the advertisement leaves the chat no height, never a negative one.
  EXPECT_EQ((ZQRect{1, 1, 159, 599}), ZQChatHostRect(160, 600, nullptr));
  const ZQRect ad = ZQChatAdRect(ZQDisplayMode::Narrow);
  EXPECT_EQ((ZQRect{1, 79, 159, 79}), ZQChatHostRect(160, 80, &ad));
}

}  // namespace
