/*
 * Checks the cipher on single 16-byte blocks against known RC6 vectors, then on whole bodies,
 * where full blocks are enciphered and the remaining bytes are XORed with the byte given to the
 * constructor. Each test sets a key before it enciphers, with the key length in bits but body
 * lengths in bytes. Expected and actual bytes are mostly compared as lowercase hex, so a mismatch
 * prints readably.
 */
#include "framework/services/zq_block_cipher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<BYTE> Hex(const char* hex) {
  std::vector<BYTE> out;
  // Testing both digits stops before the terminator; an odd last digit is dropped.
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
    out.push_back(BYTE(std::stoi(std::string(hex + i, 2), nullptr, 16)));
  return out;
}

std::string ToHex(const BYTE* p, size_t n) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < n; ++i) {
    s += digits[p[i] >> 4];
    s += digits[p[i] & 15];
  }
  return s;
}

}  // namespace

TEST(Rc6, PublishedVector_ZeroKeyZeroBlock) {
  CZQBlockCipher c(0x5A);
  const BYTE key[16] = {};
  ASSERT_TRUE(c.SetKey(key, 128));
  BYTE block[16] = {};
  c.EncryptBlock(block);
  EXPECT_EQ("8fc3a53656b1f778c129df4e9848a41e", ToHex(block, 16));
  c.DecryptBlock(block);
  EXPECT_EQ(std::string(32, '0'), ToHex(block, 16));
}

TEST(Rc6, PublishedVector_SixteenByteKey) {
  CZQBlockCipher c(0x5A);
  auto key = Hex("0123456789abcdef0112233445566778");
  ASSERT_TRUE(c.SetKey(key.data(), 128));
  auto block = Hex("02132435465768798a9bacbdcedfe0f1");
  c.EncryptBlock(block.data());
  EXPECT_EQ("524e192f4715c6231f51f6367ea43f18", ToHex(block.data(), 16));
}

TEST(BlockCipher, Body35Bytes_TwoBlocksAndThreeXoredBytes) {
  const BYTE tail = 0x3C;
  CZQBlockCipher c(tail);
  const char* key = "TESTKEYS";
  ASSERT_TRUE(c.SetKey(key, 64));
  std::vector<BYTE> plain(35);
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = BYTE('a' + i % 26);
  std::vector<BYTE> body = plain;
  // 35 = 2 * 16 + 3, and the length does not grow, as there is no padding.
  EXPECT_EQ(35, c.Encrypt(body.data(), int(body.size())));

  std::vector<BYTE> blocks(plain.begin(), plain.begin() + 32);
  // Enciphering each block on its own must give the same bytes as the body, so blocks are not
  // chained.
  c.EncryptBlock(blocks.data());
  c.EncryptBlock(blocks.data() + 16);
  EXPECT_EQ(ToHex(blocks.data(), 32), ToHex(body.data(), 32));
  for (size_t i = 32; i < 35; ++i) EXPECT_EQ(plain[i] ^ tail, body[i]) << "byte " << i;

  EXPECT_EQ(35, c.Decrypt(body.data(), int(body.size())));
  EXPECT_EQ(ToHex(plain.data(), 35), ToHex(body.data(), 35));
}

TEST(BlockCipher, FifteenBytesOrLess_AreOnlyXored) {
  CZQBlockCipher c(0x77);
  ASSERT_TRUE(c.SetKey("ABCDEFGH", 64));
  BYTE text[15];
  std::memset(text, 'k', sizeof text);
  c.Encrypt(text, sizeof text);
  for (BYTE b : text) EXPECT_EQ(BYTE('k' ^ 0x77), b);
}

TEST(BlockCipher, OnlyWholeKeyWordsCount) {
  CZQBlockCipher a(1), b(1);
  ASSERT_TRUE(a.SetKey("ABCDEFGH", 64));
  // 88 bits are 11 bytes: two 4-byte words, with "xyz" left over and ignored.
  ASSERT_TRUE(b.SetKey("ABCDEFGHxyz", 88));
  BYTE x[16] = {1, 2, 3}, y[16] = {1, 2, 3};
  a.EncryptBlock(x);
  b.EncryptBlock(y);
  EXPECT_EQ(ToHex(x, 16), ToHex(y, 16));
}

TEST(BlockCipher, KeyShorterThanOneWord_IsRefusedAndEnciphersNothing) {
  CZQBlockCipher c(1);
  // 24 bits are 3 bytes, less than one 4-byte word.
  EXPECT_FALSE(c.SetKey("abc", 24));
  BYTE text[4] = {1, 2, 3, 4};
  EXPECT_EQ(0, c.Encrypt(text, 4));
  EXPECT_EQ(1, text[0]);
}

TEST(BlockCipher, BuildKey_IsEightCapitalsWithNonZeroTail) {
  const char* key = ZQDefaultIniKey();
  ASSERT_EQ(8u, std::strlen(key));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(key[i] >= 'A' && key[i] <= 'Z') << key;
  // XOR with zero would leave the tail bytes of a body unchanged.
  EXPECT_NE(0, ZQDefaultIniTailByte());
}
