/*
 * Expands a key into a table of 44 round words and uses it to encipher or decipher buffers in
 * place. SetKey must succeed first: until then Encrypt and Decrypt return 0 and leave the buffer
 * alone. Both cut the buffer into 16-byte blocks, each handled independently of its neighbours,
 * and treat the leftover bytes separately, so the length never changes.
 */
#include "framework/services/zq_block_cipher.h"

#include <cstring>

namespace {

constexpr uint32_t kP32 = 0xB7E15163u;
constexpr uint32_t kQ32 = 0x9E3779B9u;

inline uint32_t Rotl(uint32_t x, uint32_t n) {
  n &= 31;
  // A shift by 32 is undefined for a 32-bit value, so a count of zero returns x as it is.
  return n ? (x << n) | (x >> (32 - n)) : x;
}
inline uint32_t Rotr(uint32_t x, uint32_t n) {
  n &= 31;
  return n ? (x >> n) | (x << (32 - n)) : x;
}
inline uint32_t Load(const BYTE* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void Store(BYTE* p, uint32_t v) {
  p[0] = BYTE(v);
  p[1] = BYTE(v >> 8);
  p[2] = BYTE(v >> 16);
  p[3] = BYTE(v >> 24);
}

}  // namespace

CZQBlockCipher::CZQBlockCipher(BYTE nTailByte) : m_nTailByte(nTailByte) {
  std::memset(m_S, 0, sizeof m_S);
}

CZQBlockCipher::CZQBlockCipher() : CZQBlockCipher(ZQDefaultIniTailByte()) {}

CZQBlockCipher::~CZQBlockCipher() { std::memset(m_S, 0, sizeof m_S); }

BOOL CZQBlockCipher::SetKey(const void* pKey, int nKeyBits) {
  // Dropped first, so a refused key also disables the key set before it.
  m_bKeyed = FALSE;
  if (!pKey || nKeyBits < 32) return FALSE;
  // 40 bits give one word and the fifth byte is ignored; 300 bits give nine words, cut to eight.
  int words = nKeyBits / 32;
  if (words > 8) words = 8;
  uint32_t L[8];
  const BYTE* key = static_cast<const BYTE*>(pKey);
  for (int i = 0; i < words; ++i) L[i] = Load(key + 4 * i);

  const int t = 2 * kRounds + 4;
  m_S[0] = kP32;
  for (int i = 1; i < t; ++i) m_S[i] = m_S[i - 1] + kQ32;
  uint32_t A = 0, B = 0;
  int i = 0, j = 0;
  // The table has 44 words and the key at most 8, so this is 132 steps: three passes over m_S.
  const int steps = 3 * (t > words ? t : words);
  for (int s = 0; s < steps; ++s) {
    A = m_S[i] = Rotl(m_S[i] + A + B, 3);
    // The rotation count is the whole sum A + B; Rotl keeps its low five bits.
    B = L[j] = Rotl(L[j] + A + B, A + B);
    i = (i + 1) % t;
    j = (j + 1) % words;
  }
  std::memset(L, 0, sizeof L);
  m_bKeyed = TRUE;
  return TRUE;
}

void CZQBlockCipher::EncryptBlock(BYTE* p) const {
  uint32_t A = Load(p), B = Load(p + 4), C = Load(p + 8), D = Load(p + 12);
  B += m_S[0];
  D += m_S[1];
  for (int i = 1; i <= kRounds; ++i) {
    // The product wraps modulo 2^32, which both directions rely on.
    uint32_t t = Rotl(B * (2 * B + 1), 5);
    uint32_t u = Rotl(D * (2 * D + 1), 5);
    A = Rotl(A ^ t, u) + m_S[2 * i];
    C = Rotl(C ^ u, t) + m_S[2 * i + 1];
    // The four words move one place round, so the next round changes the two that served as
    // multipliers here.
    uint32_t a = A;
    A = B;
    B = C;
    C = D;
    D = a;
  }
  A += m_S[2 * kRounds + 2];
  C += m_S[2 * kRounds + 3];
  Store(p, A);
  Store(p + 4, B);
  Store(p + 8, C);
  Store(p + 12, D);
}

void CZQBlockCipher::DecryptBlock(BYTE* p) const {
  uint32_t A = Load(p), B = Load(p + 4), C = Load(p + 8), D = Load(p + 12);
  C -= m_S[2 * kRounds + 3];
  A -= m_S[2 * kRounds + 2];
  for (int i = kRounds; i >= 1; --i) {
    // Undoes the move first, so B and D again hold the values from which encryption derived t and
    // u.
    uint32_t d = D;
    D = C;
    C = B;
    B = A;
    A = d;
    uint32_t u = Rotl(D * (2 * D + 1), 5);
    uint32_t t = Rotl(B * (2 * B + 1), 5);
    // Subtract, rotate back, then XOR: the exact reverse of the encryption step.
    C = Rotr(C - m_S[2 * i + 1], t) ^ u;
    A = Rotr(A - m_S[2 * i], u) ^ t;
  }
  D -= m_S[1];
  B -= m_S[0];
  Store(p, A);
  Store(p + 4, B);
  Store(p + 8, C);
  Store(p + 12, D);
}

int CZQBlockCipher::Encrypt(void* pBuffer, int nLength) const {
  if (!m_bKeyed || !pBuffer || nLength <= 0) return 0;
  BYTE* p = static_cast<BYTE*>(pBuffer);
  // For 35 bytes whole is 32, and the last three bytes take the XOR below.
  const int whole = nLength / kBlockBytes * kBlockBytes;
  for (int i = 0; i < whole; i += kBlockBytes) EncryptBlock(p + i);
  for (int i = whole; i < nLength; ++i) p[i] ^= m_nTailByte;
  return nLength;
}

int CZQBlockCipher::Decrypt(void* pBuffer, int nLength) const {
  if (!m_bKeyed || !pBuffer || nLength <= 0) return 0;
  BYTE* p = static_cast<BYTE*>(pBuffer);
  const int whole = nLength / kBlockBytes * kBlockBytes;
  for (int i = 0; i < whole; i += kBlockBytes) DecryptBlock(p + i);
  // XOR with the same byte undoes itself, so this loop matches the one in Encrypt.
  for (int i = whole; i < nLength; ++i) p[i] ^= m_nTailByte;
  return nLength;
}
