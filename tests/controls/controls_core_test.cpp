// The portable parts of the control wrappers: the chat records, the avatar
// frame's arithmetic and the preparation of advertisement records.
#include "framework/controls/zq_ad_record.h"
#include "framework/controls/zq_avatar_layout.h"
#include "framework/controls/zq_chat_records.h"
#include "framework/services/zq_launch_args.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Copies the word out with memcpy, so the offset need not be aligned. Nothing checks the range:
// the four bytes at off must lie inside the record.
int32_t Word(const BYTE* p, size_t off) {
  int32_t v;
  std::memcpy(&v, p + off, 4);
  return v;
}

ZQLaunchArgs SampleArgs() {
  ZQLaunchArgs args{};
  std::strcpy(args.szUserName, "zhangsan");
  std::strcpy(args.szNickName, "张三");
  std::memcpy(args.szLevel, "0123456789ABCDEF", 16);  // fills its field, no terminator
  args.nScore = 1200;
  return args;
}

// Makes one text for each column, in column order, as ZQWriteChatRecord takes its texts. A header
// id of 29923 becomes "h29923", so a swapped column shows in the result.
std::vector<std::string> Headers(const std::vector<ZQChatColumn>& columns) {
  std::vector<std::string> texts;
  for (const ZQChatColumn& c : columns) texts.push_back("h" + std::to_string(c.nHeaderId));
  return texts;
}

// A record starts with its total length, then the number of fields, then one size for each field
// from offset 8.
std::vector<int32_t> Sizes(const BYTE* p) {
  std::vector<int32_t> sizes;
  for (int i = 0; i < Word(p, 4); ++i) sizes.push_back(Word(p, 8 + 4 * size_t(i)));
  return sizes;
}

// The texts of a record, field by field.
std::vector<std::string> Fields(const BYTE* p) {
  std::vector<std::string> texts;
  // The texts start behind the size table: with two fields at 8 + 4 * 2 = 16.
  size_t off = 8 + 4 * size_t(Word(p, 4));
  for (int32_t size : Sizes(p)) {
    // Reads up to the terminator, so each field must hold one. The step to the next field uses the
    // declared size, not the text's length.
    texts.emplace_back(reinterpret_cast<const char*>(p + off));
    off += size_t(size);
  }
  return texts;
}

}  // namespace

// 56 is the head of 8, two sizes of 4 and two fields of 20. The null watch target leaves its
// column out.
TEST(ChatRecord, NoOptionalColumn_Is56BytesWithTwoNameFields) {
  auto columns = ZQChatColumns(SampleArgs(), 0, 0, nullptr);
  BYTE buf[ZQCHAT_RECORD_CAPACITY];
  int L = ZQWriteChatRecord(columns, Headers(columns), buf, sizeof buf);
  EXPECT_EQ(56, L);
  EXPECT_EQ(56, Word(buf, 0));
  EXPECT_EQ(2, Word(buf, 4));
  EXPECT_EQ((std::vector<int32_t>{20, 20}), Sizes(buf));
  EXPECT_EQ((std::vector<std::string>{"h29923", "h29924"}), Fields(buf));
}

TEST(ChatRecord, PaneSetupScoreAndWatchTarget_Is100BytesWithFourColumns) {
  // An empty watch target still asks for the column; only null drops it. The length is 8 + 4 * 4 +
  // 20 + 20 + 16 + 20 = 100.
  auto columns = ZQChatColumns(SampleArgs(), 0, 29926, "");
  BYTE buf[ZQCHAT_RECORD_CAPACITY];
  EXPECT_EQ(100, ZQWriteChatRecord(columns, Headers(columns), buf, sizeof buf));
  EXPECT_EQ(4, Word(buf, 4));
  EXPECT_EQ((std::vector<int32_t>{20, 20, 16, 20}), Sizes(buf));
  EXPECT_EQ((std::vector<std::string>{"h29923", "h29924", "h29926", "h29927"}), Fields(buf));
  // The own row over the same buffer: same shape, the user's texts.
  std::vector<std::string> own;
  for (const ZQChatColumn& c : columns) own.push_back(c.strOwnText);
  EXPECT_EQ(100, ZQWriteChatRecord(columns, own, buf, sizeof buf));
  // The last field held "h29927" from the header row, so the empty text here also shows that a
  // second write leaves nothing of the first.
  EXPECT_EQ((std::vector<std::string>{"zhangsan", "张三", "1200", ""}), Fields(buf));
}

TEST(ChatRecord, EveryOptionalColumn_AddsItsFieldAndSize) {
  auto columns = ZQChatColumns(SampleArgs(), 29925, 29926, "lisi");
  BYTE buf[ZQCHAT_RECORD_CAPACITY];
  std::vector<std::string> own;
  for (const ZQChatColumn& c : columns) own.push_back(c.strOwnText);
  // Each column costs its field and its size word: 16 + 4 for 29925, 16 + 4 for 29926 and 20 + 4
  // for the watch target, 120 bytes in all.
  EXPECT_EQ(56 + 20 + 20 + 24, ZQWriteChatRecord(columns, own, buf, sizeof buf));
  EXPECT_EQ((std::vector<int32_t>{20, 20, 16, 16, 20}), Sizes(buf));
  // A text as long as its field is cut to the field less one byte.
  EXPECT_EQ("0123456789ABCDE", Fields(buf)[2]);
  EXPECT_EQ("lisi", Fields(buf)[4]);
}

TEST(ChatRecord, TextThatFillsItsField_IsCutBeforeAHalfCharacter) {
  ZQLaunchArgs args = SampleArgs();
  const std::string strLevel = "一二三四五六七八";  // 16 bytes: its whole field
  // Fills the field to its last byte, so the reader of szLevel has to stop at the field's size and
  // not look for a terminator.
  std::memcpy(args.szLevel, strLevel.data(), sizeof args.szLevel);
  auto columns = ZQChatColumns(args, 29925, 0, nullptr);
  std::vector<std::string> own;
  for (const ZQChatColumn& c : columns) own.push_back(c.strOwnText);
  BYTE buf[ZQCHAT_RECORD_CAPACITY];
  ASSERT_EQ(76, ZQWriteChatRecord(columns, own, buf, sizeof buf));
  // The field has room for 15 bytes before its terminator. Byte 15 would be the first half of the
  // eighth character, so seven whole ones, 14 bytes, remain.
  EXPECT_EQ(strLevel.substr(0, 14), Fields(buf)[2]);
}

TEST(ChatRecord, TooSmallBuffer_WritesNothing) {
  auto columns = ZQChatColumns(SampleArgs(), 0, 0, nullptr);
  // The two name columns need 56 bytes; a buffer of 40 must be answered with 0.
  BYTE buf[40];
  EXPECT_EQ(0, ZQWriteChatRecord(columns, Headers(columns), buf, sizeof buf));
}

// The border counts on both sides: type 5 with border 2 gives 84 x 116 around an area of 80 x 112.
TEST(AvatarLayout, SizeTypes_FrameIsControlAreaPlusBorder) {
  struct Case {
    int nType, nBorder, cx, cy;
  } cases[] = {{5, 2, 84, 116}, {1, 2, 54, 72}, {2, 5, 71, 96}, {12, 0, 150, 190}, {3, 1, 62, 86}};
  for (const Case& c : cases) {
    int cx = 0, cy = 0;
    ASSERT_TRUE(ZQAvatarFrameSize(c.nType, c.nBorder, &cx, &cy)) << c.nType;
    EXPECT_EQ(c.cx, cx) << "type " << c.nType;
    EXPECT_EQ(c.cy, cy) << "type " << c.nType;
  }
  // The sevens are marks: a refused type must leave the caller's value as it was. 0 and 13 lie
  // just outside the accepted 1 and 12.
  int cx = 7, cy = 7;
  EXPECT_FALSE(ZQAvatarFrameSize(13, 2, &cx, &cy));
  EXPECT_FALSE(ZQAvatarFrameSize(0, 2, &cx, &cy));
  EXPECT_EQ(7, cx);
}

// At 200 the offset is half the height beyond 190, (200 - 190) / 2 = 5. Below 190 it moves in
// steps: 54, 60 and 85 share -27, and 189 gives 14 where 190 gives 0.
TEST(AvatarLayout, ControlY_FollowsTheInnerHeight) {
  struct Case {
    int cy, y;
  } cases[] = {{200, 5},  {190, 0},  {40, -34}, {54, -27}, {60, -27},
               {85, -27}, {110, -9}, {144, -6}, {150, -5}, {189, 14}};
  for (const Case& c : cases) EXPECT_EQ(c.y, ZQAvatarControlY(c.cy)) << "cy " << c.cy;
  // Half of 90 - 150: a control wider than the inner window starts left of it.
  EXPECT_EQ(-30, ZQAvatarControlX(90));
}

// The bits count in combination: 0x02 alone gives 29708, but with 0x10 or 0x20 it gives 29712. A
// result of 0 means no picture.
TEST(AvatarLayout, StatusFlags_ChooseThePictureByPrecedence) {
  struct Case {
    int nFlags;
    UINT nPicture;
  } cases[] = {{0x44, 29713}, {0x14, 29709}, {0x12, 29712}, {0x02, 29708},
               {0x22, 29712}, {0x01, 0},     {0x00, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(c.nPicture, ZQAvatarStatusPicture(c.nFlags)) << std::hex << c.nFlags;
}

namespace {

// Builds an advertisement record: the head and the four texts.
std::vector<BYTE> AdRecord(DWORD dwSlot, DWORD dwAd, DWORD dwBanner, DWORD dwPage, DWORD dwSize,
                           const std::vector<std::string>& texts) {
  std::vector<BYTE> r(ZQ_AD_RECORD_HEAD, 0);
  // Stores the low byte first, whatever the byte order of the machine.
  auto put = [&r](size_t off, DWORD v) {
    for (int i = 0; i < 4; ++i) r[off + size_t(i)] = BYTE(v >> (8 * i));
  };
  put(0, dwSlot);
  put(4, dwAd);
  put(8, dwBanner);
  put(12, dwPage);
  put(20, dwSize);
  for (size_t i = 0; i < 4; ++i) {
    // The length is a single byte, so a text may have at most 255 bytes; 256 would be stored as 0.
    // The texts follow the head back to back without terminators.
    r[24 + i] = BYTE(texts[i].size());
    r.insert(r.end(), texts[i].begin(), texts[i].end());
  }
  return r;
}

// Stands in for the disk. It keeps its content from test to test, so a test that depends on a file
// sets or clears it first.
std::set<std::string> g_existing;
// The match is exact, so a path asked for in the wrong case counts as missing.
bool Exists(const std::string& strPath) { return g_existing.count(strPath) != 0; }

const std::string kShare = "C:\\Share";

ZQPreparedAd Prepare(const std::vector<BYTE>& r, const char* p1 = nullptr,
                     const char* p2 = nullptr) {
  // Zeroed first, so that a refused record gives empty texts to compare instead of random bytes.
  ZQPreparedAd ad{};
  EXPECT_TRUE(ZQPrepareAd(r.data(), r.size(), kShare, p1, p2, &Exists, &ad));
  return ad;
}

}  // namespace

TEST(AdRecord, Numbers_AreTakenFromTheirWords) {
  // The halves are not taken in one order: the first banner number is the low half, while the page
  // mode and the first size are high halves. 0x01900012 splits into 0x190 = 400 and 0x12.
  auto r = AdRecord(0x100005, 12, 0x00020001, 0x00030007, 0x01900012, {"", "", "", ""});
  ZQPreparedAd ad = Prepare(r);
  EXPECT_EQ(0x100005u, ad.dwSlotId);
  EXPECT_EQ(12u, ad.dwAdId);
  EXPECT_EQ(1, ad.wBanner1);
  EXPECT_EQ(2, ad.wBanner2);
  EXPECT_EQ(3, ad.wPageMode);
  EXPECT_EQ(7, ad.wDisplayTime);
  EXPECT_EQ(400, ad.wSize1);
  EXPECT_EQ(0x12, ad.wSize2);
}

TEST(AdRecord, LocalImage_PresentBecomesLowerCaseFileAddressElseDefaultPage) {
  auto r = AdRecord(5, 12, 0, 0, 0, {"Pic.GIF?x=1", "", "", ""});
  // The folder is the advertisement's number. The file is looked up without "?x=1", which comes
  // back in the address.
  g_existing = {kShare + "\\Advert\\12\\pic.gif"};
  EXPECT_STREQ("file://C:\\Share\\Advert\\12\\pic.gif?x=1", Prepare(r).szText[ZQ_AD_IMAGE]);
  g_existing.clear();
  EXPECT_STREQ("file://C:\\Share\\gg.htm", Prepare(r).szText[ZQ_AD_IMAGE]);
}

TEST(AdRecord, WebPrefix_CountsOnlyAtTheStartAndIgnoresCase) {
  g_existing.clear();
  auto r = AdRecord(5, 12, 0, 0, 0, {"HTTP://Ads.Example/x.gif", "go?u=http://x", "", ""});
  ZQPreparedAd ad = Prepare(r);
  EXPECT_STREQ("HTTP://Ads.Example/x.gif", ad.szText[ZQ_AD_IMAGE]);
  EXPECT_STREQ("file://C:\\Share\\gg.htm", ad.szText[ZQ_AD_LINK]);
}

TEST(AdRecord, NamesLeavingTheAdFolder_CountAsMissing) {
  for (const char* psz :
       {"..\\..\\x.gif", "a/b.gif", "c:x.gif", "sub\\x.gif", "..gif", "\xB1/x.gif", "\xB1:x.gif"}) {
    // Pretends that the joined path exists, so the default page can only come from refusing the
    // name. The \xB1 names put a lead byte before the separator, which must still be seen.
    g_existing = {kShare + "\\Advert\\12\\" + psz};
    auto r = AdRecord(5, 12, 0, 0, 0, {psz, "", "", ""});
    EXPECT_STREQ("file://C:\\Share\\gg.htm", Prepare(r).szText[ZQ_AD_IMAGE]) << psz;
  }
}

TEST(AdRecord, DefaultPages_BySlot) {
  struct Case {
    DWORD dwSlot;
    const char* pszPage;
  } cases[] = {{1003, "default_vkq.htm"}, {1009, "default_vkq.htm"}, {1004, "warning60.htm"},
               {1006, "exitad.htm"},      {1007, "exdlgad.htm"},     {1005, "gg.htm"}};
  for (const Case& c : cases)
    EXPECT_EQ(std::string("file://C:\\Share\\") + c.pszPage, GetDefaultAdPage(c.dwSlot, kShare));
}

TEST(AdRecord, EmptyImage_OfSlotTwoOrLessTakesTheDefaultPage) {
  EXPECT_STREQ("file://C:\\Share\\gg.htm",
               Prepare(AdRecord(2, 1, 0, 0, 0, {"", "", "", ""})).szText[ZQ_AD_IMAGE]);
  EXPECT_STREQ("", Prepare(AdRecord(3, 1, 0, 0, 0, {"", "", "", ""})).szText[ZQ_AD_IMAGE]);
}

TEST(AdRecord, Replacements_BothGivenAreSetEverywhereEncodedInAddresses) {
  // The same value is written in two ways: percent-encoded byte by byte in the page address,
  // unchanged in the caption.
  auto r = AdRecord(0x100001, 1, 0, 0, 0, {"", "", "http://x/?u=%1&n=%2", "%1 和 %2, %1"});
  ZQPreparedAd ad = Prepare(r, "a b&c", "张三");
  EXPECT_STREQ("http://x/?u=a%20b%26c&n=%D5%C5%C8%FD", ad.szText[ZQ_AD_PAGE]);
  EXPECT_STREQ("a b&c 和 张三, a b&c", ad.szText[ZQ_AD_CAPTION]);
  // With one replacement missing neither mark is touched, not even %1.
  ZQPreparedAd one = Prepare(r, "a", nullptr);
  EXPECT_STREQ("%1 和 %2, %1", one.szText[ZQ_AD_CAPTION]);
}

TEST(AdRecord, ReplacementHoldingAMark_IsNotReplacedAgain) {
  auto r = AdRecord(0x100001, 1, 0, 0, 0, {"", "", "", "%1/%2"});
  // Replacing %1 and then %2 in the result would give "yx/y"; the marks must be found in the
  // original text only.
  EXPECT_STREQ("%2x/y", Prepare(r, "%2x", "y").szText[ZQ_AD_CAPTION]);
}

TEST(AdRecord, TruncatedRecords_AreRefused) {
  auto r = AdRecord(5, 12, 0, 0, 0, {"pic.gif", "link", "", "caption"});
  ZQPreparedAd ad{};
  // One byte short: the caption's length byte still says 7, but only 6 bytes follow.
  EXPECT_FALSE(ZQPrepareAd(r.data(), r.size() - 1, kShare, nullptr, nullptr, &Exists, &ad));
  EXPECT_FALSE(
      ZQPrepareAd(r.data(), ZQ_AD_RECORD_HEAD - 1, kShare, nullptr, nullptr, &Exists, &ad));
  EXPECT_FALSE(ZQPrepareAd(nullptr, 0, kShare, nullptr, nullptr, &Exists, &ad));
  EXPECT_TRUE(ZQPrepareAd(r.data(), r.size(), kShare, nullptr, nullptr, &Exists, &ad));
}

TEST(AdRecord, LongAddress_IsCutTo255Bytes) {
  // 7 + 240 = 247 bytes still fit, so the page address stays whole; the caption would grow to 600
  // and is cut.
  std::string strLong = "http://" + std::string(240, 'a');
  auto r = AdRecord(0x100001, 1, 0, 0, 0, {"", "", strLong, "%1%1%1"});
  ZQPreparedAd ad = Prepare(r, std::string(200, 'b').c_str(), "c");
  EXPECT_EQ(247u, std::strlen(ad.szText[ZQ_AD_PAGE]));
  EXPECT_EQ(255u, std::strlen(ad.szText[ZQ_AD_CAPTION]));
}

TEST(AdRecord, LongCaption_IsCutBeforeAHalfCharacter) {
  std::string strName;
  for (int i = 0; i < 150; ++i) strName += "张";
  auto r = AdRecord(0x100001, 1, 0, 0, 0, {"", "", "", "xy%1"});
  ZQPreparedAd ad = Prepare(r, strName.c_str(), "c");
  // "xy" and 126 characters make 254 bytes. Byte 255 would be half a character and is left off.
  EXPECT_EQ("xy" + strName.substr(0, 252), std::string(ad.szText[ZQ_AD_CAPTION]));
}
