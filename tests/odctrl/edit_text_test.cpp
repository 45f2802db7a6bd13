/*
 * Pins the byte-level rules of an edit field's text model, along with its horizontal scroll
 * helpers and its font-description parser. The text tests build a CODEditText, drive it with typed
 * bytes, caret moves, pastes or selections, then compare text and offsets, which count bytes and
 * not characters. A double-byte character arrives as two TypeByte calls, so both must be given the
 * same ODLeadByteState. The scroll and font tests call free functions and need no text object.
 */
#include "odctrl/od_edit_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "中" in code page 936.
const std::string kHan = "\xD6\xD0";

// Returns the result of the last byte only, so a test that cares about the lead byte's own result
// calls TypeByte directly. The state is taken by reference because a pair may be split over two
// calls.
ODTypeResult Type(CODEditText& text, ODLeadByteState& state, const std::string& bytes) {
  ODTypeResult last = ODTypeResult::kDefault;
  for (char c : bytes) last = text.TypeByte(static_cast<BYTE>(c), state);
  return last;
}

// The limit is in place before the text goes in. The caret ends up behind the text, which the
// typing, Backspace and Left tests rely on.
CODEditText WithText(const std::string& s, int nLimit = CODEditText::kNoLimit) {
  CODEditText text;
  text.SetLimit(nLimit);
  text.SetText(s);
  return text;
}

// A pair is judged whole at its lead byte: 3 + 2 = 5 passes the limit of 4. The refused trail byte
// ends the pair, so the "d" that follows counts as a fresh single byte and fills the last place.
TEST(EditText, Limit4With3Used_DoubleByteRefusedSingleByteTaken) {
  CODEditText text = WithText("abc", 4);
  ODLeadByteState state;
  EXPECT_EQ(text.TypeByte(0xD6, state), ODTypeResult::kRefused);
  EXPECT_EQ(text.TypeByte(0xD0, state), ODTypeResult::kRefused);  // its trail byte too
  EXPECT_EQ(text.GetText(), "abc");
  EXPECT_EQ(Type(text, state, "d"), ODTypeResult::kInserted);
  EXPECT_EQ(text.GetText(), "abcd");
  EXPECT_EQ(Type(text, state, "e"), ODTypeResult::kRefused);
}

// Here 2 + 2 = 4 just fits. The lead byte gets a result of its own, which lets a caller tell a
// half-finished character from a complete one.
TEST(EditText, Limit4With2Used_DoubleByteTakenWithHookAfterTrail) {
  CODEditText text = WithText("ab", 4);
  ODLeadByteState state;
  EXPECT_EQ(text.TypeByte(0xD6, state), ODTypeResult::kInsertedLead);
  EXPECT_EQ(text.TypeByte(0xD0, state), ODTypeResult::kInserted);
  EXPECT_EQ(text.GetText(), "ab" + kHan);
  EXPECT_EQ(text.GetCaret(), 4);
}

TEST(EditText, TrailByteBelow0x80IsNotTakenForALead) {
  // "丂" is 0x81 0x40: the second byte is printable ASCII.
  CODEditText text = WithText("", 3);
  ODLeadByteState state;
  Type(text, state, "\x81\x40");
  EXPECT_EQ(Type(text, state, "\xD6"), ODTypeResult::kRefused);  // 2 + 2 > 3
  EXPECT_EQ(text.GetText(), "\x81\x40");
}

// The caret may rest at offsets 0, 1, 3 and 4 here. SetCaret(2) would split the pair, so it falls
// back to the character's start at 1.
TEST(EditText, CaretMovementStepsOverDoubleByteCharacters) {
  CODEditText text = WithText("a" + kHan + "b");
  text.Left(false);
  EXPECT_EQ(text.GetCaret(), 3);
  text.Left(false);
  EXPECT_EQ(text.GetCaret(), 1);  // never 2, inside the character
  text.Right(false);
  EXPECT_EQ(text.GetCaret(), 3);
  text.SetCaret(2);
  EXPECT_EQ(text.GetCaret(), 1);
}

TEST(EditText, BackspaceAndDeleteRemoveWholeDoubleByteCharacters) {
  CODEditText text = WithText("a" + kHan + kHan);
  EXPECT_TRUE(text.Backspace());
  EXPECT_EQ(text.GetText(), "a" + kHan);
  text.Home(false);
  text.Right(false);
  EXPECT_TRUE(text.Delete());
  EXPECT_EQ(text.GetText(), "a");
  EXPECT_FALSE(text.Delete());  // at the end
}

// The signed length is caret minus anchor: 2 - 4 = -2 after two steps left. GetSelStart gives the
// lower end whichever way the selection grew.
TEST(EditText, ShiftRightOverDoubleByteGrowsBy2_ShiftLeftGoesNegative) {
  CODEditText text = WithText(kHan + "ab");
  text.Home(false);
  text.Right(true);
  EXPECT_EQ(text.GetSelLength(), 2);
  EXPECT_EQ(text.GetSelText(), kHan);
  text.End(false);
  text.Left(true);
  text.Left(true);
  EXPECT_EQ(text.GetSelLength(), -2);
  EXPECT_EQ(text.GetSelAnchor(), 4);
  EXPECT_EQ(text.GetSelStart(), 2);
  EXPECT_EQ(text.GetSelText(), "ab");
}

TEST(EditText, CopyOutToSmallBufferReturnsTheCopiedLength) {
  struct Case {
    int nSize;
    int nExpected;
    const char* pszCopied;
  };
  // nSize counts the terminating null, so at most nSize - 1 bytes are copied: size 5 gives the 4
  // bytes of "hell". Size 0 has no room even for the null and still returns 0.
  const Case cases[] = {{0, 0, ""},     {1, 0, ""},      {3, 2, "he"},
                        {5, 4, "hell"}, {6, 5, "hello"}, {64, 5, "hello"}};
  const CODEditText text = WithText("hello");
  for (const Case& c : cases) {
    char buffer[64] = "";
    EXPECT_EQ(text.CopyOut(buffer, c.nSize), c.nExpected) << c.nSize;
    EXPECT_STREQ(buffer, c.pszCopied) << c.nSize;
  }
}

TEST(EditText, PasswordCopiesNothingAndRefusesPaste) {
  CODEditText text = WithText("secret");
  text.SetStyle({true, false, false});
  char buffer[16] = "x";
  EXPECT_EQ(text.CopyOut(buffer, sizeof buffer), 0);
  // The buffer keeps its old content; not even a terminating null is written.
  EXPECT_STREQ(buffer, "x");
  EXPECT_EQ(text.GetTextLengthForCaller(), 0);
  EXPECT_FALSE(text.Paste("more"));
}

TEST(EditText, PasteWithLimitStopsBeforeADoubleByteThatWouldPassIt) {
  CODEditText text = WithText("ab", 5);
  // Three bytes are free: "c" takes one, the pair two, and "d" is dropped. Paste still returns
  // true for a shortened insert.
  EXPECT_TRUE(text.Paste("c" + kHan + "d"));
  EXPECT_EQ(text.GetText(), "abc" + kHan);
  text.SetText("ab");
  // After "cd" one byte is left, too few for the pair, so the text stays at 4 bytes under a limit
  // of 5.
  EXPECT_TRUE(text.Paste("cd" + kHan));
  EXPECT_EQ(text.GetText(), "abcd");
}

TEST(EditText, SetTextStripsLineBreaksAtBothEnds) {
  EXPECT_EQ(WithText("abc\r\n").GetText(), "abc");
  // Only the ends are stripped; the "\r" between "b" and "c" stays.
  EXPECT_EQ(WithText("\nab\rc\n").GetText(), "ab\rc");
  EXPECT_EQ(WithText("abc\r\n").GetCaret(), 3);
}

TEST(EditText, SetSelEndIsInclusiveAndClipped) {
  CODEditText text = WithText("abcdef");
  // Bytes 1 and 2 are both selected, so the caret lands at 3, one past the inclusive end. Further
  // down, an end of -1 reaches to the end of the text, while a start of -1 selects nothing.
  text.SetSel(1, 2);
  EXPECT_EQ(text.GetSelText(), "bc");
  EXPECT_EQ(text.GetCaret(), 3);
  text.SetSel(4, 100);
  EXPECT_EQ(text.GetSelText(), "ef");
  text.SetSel(2, -1);
  EXPECT_EQ(text.GetSelText(), "cdef");
  text.SetSel(6, -1);
  EXPECT_FALSE(text.HasSelection());
  text.SetSel(-1, 0);
  EXPECT_FALSE(text.HasSelection());
}

TEST(EditText, TypingReplacesTheSelection) {
  CODEditText text = WithText("abcd");
  ODLeadByteState state;
  text.SetSel(1, 2);
  Type(text, state, "X");
  EXPECT_EQ(text.GetText(), "aXd");
  EXPECT_EQ(text.GetCaret(), 2);
}

TEST(EditText, DigitsOnlyAcceptsMinusAnywhere_ReadOnlyTakesNothing) {
  CODEditText text = WithText("12");
  text.SetStyle({false, false, true});
  ODLeadByteState state;
  // A filtered key gives kDefault, not kRefused, which is the answer to a full field.
  EXPECT_EQ(Type(text, state, "x"), ODTypeResult::kDefault);
  text.Home(false);
  EXPECT_EQ(Type(text, state, "-"), ODTypeResult::kInserted);
  EXPECT_EQ(text.GetText(), "-12");
  text.SetStyle({false, true, false});
  EXPECT_EQ(Type(text, state, "3"), ODTypeResult::kDefault);
  EXPECT_FALSE(text.Backspace());
}

TEST(EditText, CharFromPointWalksWholeCharacters) {
  const CODEditText text = WithText("a" + kHan + "b");
  // One pixel per byte: the double-byte character spans 1..3.
  auto width = [](int n) { return n * 10; };
  // The width function gives 10 per byte, so the pair covers x from 10 to 30 and a point in either
  // half, 15 or 25, yields its start, 1. The second argument is the scroll offset added to x: 5 +
  // 20 = 25 also yields 1.
  EXPECT_EQ(text.CharFromPoint(5, 0, width), 0);
  EXPECT_EQ(text.CharFromPoint(15, 0, width), 1);
  EXPECT_EQ(text.CharFromPoint(25, 0, width), 1);
  EXPECT_EQ(text.CharFromPoint(35, 0, width), 3);
  EXPECT_EQ(text.CharFromPoint(99, 0, width), 4);
  EXPECT_EQ(text.CharFromPoint(5, 20, width), 1);
}

TEST(EditText, ScrollKeepsTheCaretInsideTheTextArea) {
  // The caret at 150 needs 150 - 100 = 50 to sit at the right edge. At 80 it fits an unscrolled
  // area, so the offset drops to 0.
  EXPECT_EQ(ODEditScrollRight(150, 0, 100), 50);
  EXPECT_EQ(ODEditScrollRight(80, 30, 100), 0);
  // 120 - 90 = 30 is in sight, so the offset stays. In the next check the caret lies left of the
  // view, and the offset becomes 130 - 2 = 128, leaving the 2-pixel margin.
  EXPECT_EQ(ODEditScrollLeft(120, 90, 100, 2), 0 + 90);
  EXPECT_EQ(ODEditScrollLeft(130, 140, 100, 2), 128);
}

TEST(EditText, ScrollForANewText_KeepsTheCaretInSight) {
  struct Case {
    const char* pszName;
    int nCaretX, nOffset;
    int nExpected;
  };
  // A text area 100 wide whose text starts 2 pixels in.
  const Case cases[] = {
      {"long text from the start: the end shows", 250, 0, 150},
      {"shorter, still long, after a longer scrolled one", 180, 400, 178},
      {"short after a scrolled one: from the start", 40, 400, 0},
      {"a scrolled text that still fits its place", 150, 60, 60},
  };
  for (const Case& c : cases) {
    const int nOffset = ODEditScrollForText(c.nCaretX, c.nOffset, 100, 2);
    EXPECT_EQ(nOffset, c.nExpected) << c.pszName;
    // Whatever offset a case expects, the caret must land within 0 to 100 of the area's left edge.
    EXPECT_GE(c.nCaretX - nOffset, 0) << c.pszName;
    EXPECT_LE(c.nCaretX - nOffset, 100) << c.pszName;
  }
  // What the right-only rule kept: the caret far left of the field.
  EXPECT_LT(180 - ODEditScrollRight(180, 400, 100), 0);
}

TEST(EditFont, TheThemesDescriptionGivesFaceHeightWeightAndStyle) {
  struct Case {
    const char* pszText;
    // Expected return value: false for null or empty text, yet true for ",20", whose face is
    // empty.
    bool bRead;
    const char* pszFace;
    int nHeight, nWeight;
    bool bItalic, bUnderline;
  };
  const Case cases[] = {
      {"", false, "", 0, 0, false, false},
      {nullptr, false, "", 0, 0, false, false},
      {"Arial", true, "Arial", 0, 0, false, false},
      {"Arial,16", true, "Arial", 16, 0, false, false},
      {"Arial,16,700,1,1", true, "Arial", 16, 700, true, true},
      {",20", true, "", 20, 0, false, false},  // the default face at another height
      {"Arial,-5,abc", true, "Arial", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pszText ? c.pszText : "(null)");
    ODEditFontParts font;
    // A stale height shows that the parser resets its output, even when it returns false. Negative
    // or non-numeric numbers also come out as 0, as in "Arial,-5,abc".
    font.nHeight = 99;
    EXPECT_EQ(ODParseEditFont(c.pszText, &font), c.bRead);
    EXPECT_EQ(font.strFace, c.pszFace);
    EXPECT_EQ(font.nHeight, c.nHeight);
    EXPECT_EQ(font.nWeight, c.nWeight);
    EXPECT_EQ(font.bItalic, c.bItalic);
    EXPECT_EQ(font.bUnderline, c.bUnderline);
  }
}

}  // namespace
