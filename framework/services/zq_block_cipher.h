// RC6-32/20 in electronic code book over 16-byte blocks, as the enciphered ini
// form stores its text; the bytes after the last whole block are XORed with one
// fixed byte instead.
#pragma once

#include "afx/types.h"

#include <cstdint>

class CZQBlockCipher {
 public:
  // nTailByte: the byte the last n mod 16 bytes are XORed with.
  explicit CZQBlockCipher(BYTE nTailByte);
  CZQBlockCipher();  // with the build's tail byte
  virtual ~CZQBlockCipher();

  // Key bytes taken as little-endian words; only whole words count, at most 8.
  // nKeyBits is the key's length in bits (8 x its bytes). FALSE, unkeyed, for a
  // key shorter than one word.
  BOOL SetKey(const void* pKey, int nKeyBits);
  BOOL IsKeyed() const { return m_bKeyed; }

  // In place; return the length, 0 when no key is set.
  int Encrypt(void* pBuffer, int nLength) const;
  int Decrypt(void* pBuffer, int nLength) const;

  void EncryptBlock(BYTE* pBlock) const;
  void DecryptBlock(BYTE* pBlock) const;

  static constexpr int kRounds = 20;
  static constexpr int kBlockBytes = 16;

 private:
  uint32_t m_S[2 * kRounds + 4];
  BOOL m_bKeyed = FALSE;
  BYTE m_nTailByte;
};

// The key used when a reader or writer of the enciphered form names none, and
// the tail byte that goes with it: one build setting.
const char* ZQDefaultIniKey();
BYTE ZQDefaultIniTailByte();
