// The .bmp layout checker: every header field is checked against the bytes given.
#include "framework/paint/zq_dib_layout.h"

#include "tests/art/dib_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Tests a bitmap layout checker from both sides: well-formed bytes must be accepted with exact
// offsets and counts, and damaged bytes must be refused. The two file builders return fresh
// buffers, so a test can change header fields in its own copy without affecting another. Expected
// layout offsets count from the info header, 14 bytes into a file, while Put32 and Put16 positions
// count from the start of whichever buffer they get, file or packed DIB. The parameterised cases
// damage the 8-bit file, and the last test cuts a packed DIB short.
std::vector<uint8_t> ValidFile24() {
  return BmpFile(PackedDib24(5, 3, [](int x, int y) { return uint32_t(x * 40 + y); }));
}
std::vector<uint8_t> ValidFile8() {
  // Four table entries of 4 bytes make the 16 passed to BmpFile, which puts the bit offset at 14 +
  // 40 + 16 = 70. Rows of 6 bytes are padded to 8, so the file is 70 + 16 = 86 bytes long.
  return BmpFile(PackedDib8(6, 2, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF},
                            [](int x, int) { return uint8_t(x % 4); }),
                 16);
}
}  // namespace

TEST(DibLayout, Valid24BitFile_Layout) {
  const std::vector<uint8_t> f = ValidFile24();
  ZQDibLayout l;
  ASSERT_TRUE(ZQCheckBmpFile(f.data(), f.size(), &l));
  EXPECT_EQ(5, l.nWidth);
  EXPECT_EQ(3, l.nHeight);
  EXPECT_EQ(24, l.nBitCount);
  EXPECT_EQ(0u, l.nColors);
  // The file header says 54; the layout drops the 14 bytes of the file header.
  EXPECT_EQ(40u, l.nBitsOffset);
  EXPECT_EQ(16u * 3u, l.nBitsSize);  // rows of 15 bytes padded to 16
}

TEST(DibLayout, Valid8BitFile_ColorsUsedSizeTheTable) {
  const std::vector<uint8_t> f = ValidFile8();
  ZQDibLayout l;
  ASSERT_TRUE(ZQCheckBmpFile(f.data(), f.size(), &l));
  EXPECT_EQ(4u, l.nColors);
  // 40 header bytes plus 4 colours of 4 bytes; the pixels follow at once, so the bit offset is the
  // same.
  EXPECT_EQ(56u, l.nInfoSize);
  EXPECT_EQ(56u, l.nBitsOffset);
}

TEST(DibLayout, EightBitsWithoutColorsUsed_FullTable) {
  std::vector<uint8_t> dib =
      PackedDib8(2, 2, std::vector<uint32_t>(256, 0x123456), [](int, int) { return uint8_t(7); });
  // The builder wrote 256 here. Zero must be read as the full table for the depth, 2 to the power
  // 8, not as an empty one.
  Put32(dib, 32, 0);
  ZQDibLayout l;
  ASSERT_TRUE(ZQCheckPackedDib(dib.data(), dib.size(), &l));
  EXPECT_EQ(256u, l.nColors);
}

TEST(DibLayout, BitOffsetPastTheTable_IsHonoured) {
  // Two spare bytes between the colour table and the pixels, as some writers leave.
  std::vector<uint8_t> f = ValidFile24();
  f.insert(f.begin() + 54, 2, 0);
  // The file offset moves from 54 to 56 with the inserted bytes, so the layout must report 56 - 14
  // = 42.
  Put32(f, 10, 56);
  ZQDibLayout l;
  ASSERT_TRUE(ZQCheckBmpFile(f.data(), f.size(), &l));
  EXPECT_EQ(42u, l.nBitsOffset);
}

TEST(DibLayout, TopDownRows_Accepted) {
  std::vector<uint8_t> f = ValidFile24();
  // Offset 22 is the height. Only its sign changes, so the three rows still need the same 48
  // bytes.
  Put32(f, 22, uint32_t(-3));
  ZQDibLayout l;
  ASSERT_TRUE(ZQCheckBmpFile(f.data(), f.size(), &l));
  EXPECT_EQ(-3, l.nHeight);
}

TEST(DibLayout, BitFieldsWithPlainHeader_MasksBeforeTable) {
  // A 40-byte header, three 4-byte colour masks, then two 32-bit pixels for a picture 2 wide and 1
  // high. Nothing fills in the masks, so they stay zero.
  std::vector<uint8_t> dib(40 + 12 + 8, 0);
  Put32(dib, 0, 40);
  Put32(dib, 4, 2);
  Put32(dib, 8, 1);
  Put16(dib, 12, 1);
  Put16(dib, 14, 32);
  Put32(dib, 16, 3);
  ZQDibLayout l;
  ASSERT_TRUE(ZQCheckPackedDib(dib.data(), dib.size(), &l));
  // 40 + 12 = 52. With no colour table, the table and the pixels share this offset.
  EXPECT_EQ(52u, l.nTableOffset);
  EXPECT_EQ(52u, l.nBitsOffset);
}

struct Broken {
  const char* name;
  // Edits the valid file in place; it takes the vector itself so that a case can also shorten or
  // empty it.
  std::function<void(std::vector<uint8_t>&)> spoil;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

// The numbers in the cases rely on the 86-byte file from ValidFile8. For example, bit offset 60
// falls inside the table at 54 to 69, and a height of 3 needs 24 pixel bytes where 16 exist.
class MalformedFile : public ::testing::TestWithParam<Broken> {};

TEST_P(MalformedFile, Refused) {
  std::vector<uint8_t> f = ValidFile8();
  GetParam().spoil(f);
  ZQDibLayout l;
  EXPECT_FALSE(ZQCheckBmpFile(f.data(), f.size(), &l)) << GetParam().name;
}

// clang-format off
// Offsets in the file: 10 bit offset, 14 header size, 18 width, 22 height, 26 planes,
// 28 bit count, 30 compression, 34 image size, 46 colours used; table at 54.
INSTANTIATE_TEST_SUITE_P(
    EveryField, MalformedFile,
    ::testing::Values(
        Broken{"no BM", [](auto& f) { f[0] = 'X'; }},
        Broken{"header size 0", [](auto& f) { Put32(f, 14, 0); }},
        Broken{"core header", [](auto& f) { Put32(f, 14, 12); }},
        Broken{"header past the end", [](auto& f) { Put32(f, 14, 124); f.resize(100); }},
        Broken{"odd header size", [](auto& f) { Put32(f, 14, 41); }},
        Broken{"width 0", [](auto& f) { Put32(f, 18, 0); }},
        Broken{"width negative", [](auto& f) { Put32(f, 18, uint32_t(-6)); }},
        Broken{"width huge", [](auto& f) { Put32(f, 18, 0x7FFFFFFF); }},
        Broken{"height 0", [](auto& f) { Put32(f, 22, 0); }},
        Broken{"height most negative", [](auto& f) { Put32(f, 22, 0x80000000u); }},
        Broken{"area too large", [](auto& f) { Put32(f, 18, 16384); Put32(f, 22, 16384); }},
        Broken{"planes 2", [](auto& f) { Put16(f, 26, 2); }},
        Broken{"bit count 7", [](auto& f) { Put16(f, 28, 7); }},
        Broken{"bit count 0", [](auto& f) { Put16(f, 28, 0); }},
        Broken{"compression unknown", [](auto& f) { Put32(f, 30, 9); }},
        Broken{"jpeg inside", [](auto& f) { Put32(f, 30, 4); }},
        Broken{"bit fields on 8 bits", [](auto& f) { Put32(f, 30, 3); }},
        Broken{"RLE4 on 8 bits", [](auto& f) { Put32(f, 30, 2); }},
        Broken{"RLE8 without size", [](auto& f) { Put32(f, 30, 1); Put32(f, 34, 0); }},
        Broken{"RLE8 size past the end", [](auto& f) { Put32(f, 30, 1); Put32(f, 34, 1000); }},
        Broken{"RLE8 top-down", [](auto& f) { Put32(f, 30, 1); Put32(f, 22, uint32_t(-2)); }},
        Broken{"more colours than bits allow", [](auto& f) { Put32(f, 46, 257); }},
        Broken{"colour table past the end", [](auto& f) { Put32(f, 46, 200); }},
        Broken{"bit offset inside the table", [](auto& f) { Put32(f, 10, 60); }},
        Broken{"bit offset inside the header", [](auto& f) { Put32(f, 10, 20); }},
        Broken{"bit offset below the header", [](auto& f) { Put32(f, 10, 2); }},
        Broken{"bit offset past the end", [](auto& f) { Put32(f, 10, uint32_t(f.size() + 1)); }},
        Broken{"one pixel byte short", [](auto& f) { f.pop_back(); }},
        Broken{"rows for a wider picture", [](auto& f) { Put32(f, 18, 9); }},
        Broken{"more rows than bytes", [](auto& f) { Put32(f, 22, 3); }},
        Broken{"file header only", [](auto& f) { f.resize(14); }},
        Broken{"empty", [](auto& f) { f.clear(); }}),
    [](const ::testing::TestParamInfo<Broken>& info) {
      std::string s = info.param.name;
      // GoogleTest allows only letters, digits and underscores in these names, so "no BM" becomes
      // "no_BM". Two case names must not become equal this way, since duplicates are rejected.
      for (char& c : s)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return s;
    });
// clang-format on

TEST(DibLayout, PackedDibTruncated_Refused) {
  std::vector<uint8_t> dib = PackedDib24(4, 4, [](int, int) { return 0u; });
  ZQDibLayout l;
  // Accepting the full 88 bytes first shows that the refusals below come from the size alone.
  ASSERT_TRUE(ZQCheckPackedDib(dib.data(), dib.size(), &l));
  // Nothing at all, less than the size field, one byte short of the header, a header without
  // pixels, and one pixel byte short.
  for (size_t n : {size_t(0), size_t(3), size_t(39), size_t(40), dib.size() - 1}) {
    EXPECT_FALSE(ZQCheckPackedDib(dib.data(), n, &l)) << "size " << n;
  }
  EXPECT_FALSE(ZQCheckPackedDib(nullptr, 100, &l));
}
