/*
 * Matches the blocks named in a transform message to functions compiled into the program.
 * ZQParseTransform splits the message, and ZQFindTrustedTransform hashes a block and looks its
 * digest up in a table. The parsed block pointers lead into the message, so it has to outlive
 * them.
 */
#include "framework/net/zq_transform.h"

#include "framework/net/zq_sha256.h"

#include <cstring>

namespace {
const char kLcgBlockText[] =
    "ZQ transport transform: byte ^= state >> 24; state = state * 1664525 + 1013904223";

// Blocks the program trusts, by digest. Adding a transform means adding its
// function here together with the digest of the block that names it.
const ZQTrustedTransform kTrusted[] = {
    {{0x7f, 0x33, 0xd3, 0x89, 0x66, 0x03, 0x24, 0xf1, 0x5b, 0x41, 0xce,
      0x97, 0x74, 0x56, 0xff, 0xe7, 0x52, 0x18, 0x64, 0x57, 0xd0, 0x6a,
      0xe4, 0xf5, 0x1d, 0xeb, 0x1e, 0xad, 0x54, 0x6c, 0x48, 0xbe},
     "lcg",
     ZQTransformLcg},
};

DWORD Word(const BYTE* p) {
  DWORD v;
  std::memcpy(&v, p, 4);
  return v;
}
}  // namespace

const BYTE* const kZQLcgBlock = reinterpret_cast<const BYTE*>(kLcgBlockText);
// The terminating zero is left out, so it does not count towards the block's digest.
const size_t kZQLcgBlockSize = sizeof kLcgBlockText - 1;

// Applying it twice from the same state restores the data. The state is carried on, so a stream
// may be split anywhere but must be processed in order.
void ZQTransformLcg(BYTE* pData, size_t nLength, DWORD* pState) {
  DWORD state = *pState;
  for (size_t i = 0; i < nLength; ++i) {
    pData[i] ^= BYTE(state >> 24);
    state = state * 1664525u + 1013904223u;
  }
  *pState = state;
}

BOOL ZQParseTransform(const ZQMsgHeader* pMsg, ZQTransformMsg* pOut) {
  if (pMsg->dwMsgID != ZQID_TRANSFORM || pMsg->dwLength < 16) return FALSE;
  const BYTE* body = ZQMsgBody(pMsg);
  DWORD s1 = Word(body + 8), s2 = Word(body + 12);
  // Summed in 64 bits: in 32 bits, 16 + 0xFFFFFFF0 would wrap to 0 and pass.
  if (uint64_t(16) + s1 + s2 > pMsg->dwLength) return FALSE;
  pOut->dwSendState = Word(body);
  pOut->dwRecvState = Word(body + 4);
  pOut->nSendBlock = s1;
  pOut->pSendBlock = body + 16;
  pOut->nRecvBlock = s2;
  pOut->pRecvBlock = body + 16 + s1;
  return TRUE;
}

const ZQTrustedTransform* ZQFindTrustedTransform(const BYTE* pBlock, size_t nLength) {
  BYTE digest[CZQSha256::kDigestSize];
  CZQSha256::Digest(pBlock, nLength, digest);
  for (const ZQTrustedTransform& t : kTrusted) {
    if (std::memcmp(t.digest, digest, sizeof digest) == 0) return &t;
  }
  return nullptr;
}
