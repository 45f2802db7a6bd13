/*
 * Checks the text handling around embedded web pages: filling the user name and ticket into an
 * address, finding an address's host, and reading the JSON a page sends back. Building an address
 * yields two strings, one to open and one for the log. The parser fills a callback structure and
 * can also report whether any data was present.
 */
#include "table/popups/page_address.h"

#include <gtest/gtest.h>

namespace {

// Written as escapes so that the bytes don't depend on the compiler's character set. Each
// character takes three bytes, and each byte becomes one %XX in the address.
constexpr char kZhangSanUtf8[] = "\xE5\xBC\xA0\xE4\xB8\x89";  // 张三

// Each occurrence of the name is replaced, not just the first. In the ticket, + / = become %2B %2F
// %3D; an unencoded + would be read as a space. The logged form keeps the placeholder %Ticket% in
// its place.
TEST(PageAddress, UserNameAndTicket_AreEncoded_TicketNeverLogged) {
  const auto a =
      BuildPageAddress("http://shop.example/bag?u=%UserName%&t=%Ticket%&again=%UserName%",
                       kZhangSanUtf8, "a+b/c=", false);
  EXPECT_EQ(a.url,
            "http://shop.example/bag?u=%E5%BC%A0%E4%B8%89&t=a%2Bb%2Fc%3D&again=%E5%BC%A0%E4%B8%89");
  EXPECT_EQ(a.logged,
            "http://shop.example/bag?u=%E5%BC%A0%E4%B8%89&t=%Ticket%&again=%E5%BC%A0%E4%B8%89");
  EXPECT_EQ(a.logged.find("a%2Bb"), std::string::npos);
}

// Form encoding turns the space into + instead of %20, leaves - _ . ~ alone and writes # as %23,
// which would otherwise start a fragment.
TEST(PageAddress, SpacesAndMarks_EncodedAsForms) {
  EXPECT_EQ(BuildPageAddress("u=%UserName%", "a b-_.~#", "", false).url, "u=a+b-_.~%23");
}

TEST(PageAddress, WithoutPlaceholders_Unchanged) {
  EXPECT_EQ(BuildPageAddress("http://h.example/x?y=1", "me", "T", false).url,
            "http://h.example/x?y=1");
}

// With the last argument true, everything after returnurl= is encoded as one value. The address in
// x= stands before it and stays as it was.
TEST(PageAddress, ReturnUrl_OnlyItsOwnTailIsEncoded) {
  const auto a = BuildPageAddress(
      "http://show.example/r?x=http://a.example/&returnurl=http://a.example/p?q=1 2", "me", "T",
      true);
  EXPECT_EQ(a.url,
            "http://show.example/r?x=http://a.example/"
            "&returnurl=http%3A%2F%2Fa.example%2Fp%3Fq%3D1+2");
}

// The ticket's = has to come out as %3D; encoding it on insertion and again with the tail would
// give %253D. In the log the tail is encoded around the placeholder, which stays readable.
TEST(PageAddress, TicketInsideTheReturnUrl_EncodedOnce) {
  const auto a = BuildPageAddress("http://s.example/?returnurl=http://b.example/?t=%Ticket%", "me",
                                  "k=1", true);
  EXPECT_EQ(a.url, "http://s.example/?returnurl=http%3A%2F%2Fb.example%2F%3Ft%3Dk%3D1");
  EXPECT_EQ(a.logged, "http://s.example/?returnurl=http%3A%2F%2Fb.example%2F%3Ft%3D%Ticket%");
}

// The host is lower-cased and loses its port and user part. An address without a host gives an
// empty string.
TEST(PageHost, OfAddresses) {
  EXPECT_EQ(PageHost("http://Shop.Example:8080/a?b"), "shop.example");
  EXPECT_EQ(PageHost("https://user@h.example"), "h.example");
  EXPECT_EQ(PageHost("about:blank"), "");
  EXPECT_EQ(PageHost(""), "");
}

TEST(PageCallbackParse, TypedMembers_AbsentReadAsZero) {
  PageCallback cb;
  bool hasData = false;
  ASSERT_TRUE(ParsePageCallback(R"({"data":{"MsgId":7,"itemguid":12,"proptype":3,"effectType":1}})",
                                &cb, &hasData));
  EXPECT_TRUE(hasData);
  EXPECT_EQ(cb.nMsgId, 7);
  EXPECT_EQ(cb.nItemGuid, 12);
  EXPECT_EQ(cb.nPropType, 3);
  EXPECT_EQ(cb.nEffectType, 1);
  EXPECT_EQ(cb.nAction, 0);
}

TEST(PageCallbackParse, EmptyObject_ParsesWithoutData) {
  PageCallback cb;
  // Starts as true so that the parser has to clear it. An empty data object counts as no data, the
  // same as a missing one.
  bool hasData = true;
  ASSERT_TRUE(ParsePageCallback("{}", &cb, &hasData));
  EXPECT_FALSE(hasData);
  ASSERT_TRUE(ParsePageCallback(R"({"data":{}})", &cb, &hasData));
  EXPECT_FALSE(hasData);
}

// Values are not converted: a number in quotes, a fraction, a boolean or null is refused, as is
// 99999999999, which is beyond 32 bits. An absent member is fine and reads as zero, but one that
// is present must be a fitting integer.
TEST(PageCallbackParse, BadTexts_AreRefused) {
  const char* bad[] = {
      "",
      "not json",
      "[1,2]",
      R"({"data":5})",
      R"({"data":{"itemguid":"12"}})",
      R"({"data":{"itemguid":1.5}})",
      R"({"data":{"itemguid":99999999999}})",
      R"({"data":{"effectType":true}})",
      R"({"data":{"action":null}})",
  };
  for (const char* text : bad) {
    PageCallback cb;
    EXPECT_FALSE(ParsePageCallback(text, &cb)) << text;
  }
  PageCallback cb;
  EXPECT_FALSE(ParsePageCallback(nullptr, &cb));
}

// Standard JSON has no comments, so this holds the parser to a more lenient mode that a strict one
// would refuse.
TEST(PageCallbackParse, CommentsAllowed) {
  PageCallback cb;
  ASSERT_TRUE(ParsePageCallback("{/* page */ \"data\":{\"action\":1}}", &cb));
  EXPECT_EQ(cb.nAction, 1);
}

}  // namespace
