// The transport transform the server switches on with message 352. The message
// carries two blocks that name the transforms for each direction; a block is
// never run. It is looked up by its SHA-256 digest in the list of trusted
// blocks, each bound to a transform built into the program.
#pragma once

#include "framework/net/zq_msg.h"

#include <cstddef>

// Changes the bytes in place and may move the state word on.
typedef void (*ZQTransformFn)(BYTE* pData, size_t nLength, DWORD* pState);

struct ZQTrustedTransform {
  BYTE digest[32];
  const char* pszName;
  ZQTransformFn fn;
};

// The fields of message 352, pointing into the message.
struct ZQTransformMsg {
  DWORD dwSendState;
  DWORD dwRecvState;
  const BYTE* pSendBlock;
  DWORD nSendBlock;
  const BYTE* pRecvBlock;
  DWORD nRecvBlock;
};

// FALSE when the message is too short for its two blocks.
BOOL ZQParseTransform(const ZQMsgHeader* pMsg, ZQTransformMsg* pOut);

// The trusted transform for a block, or null when the block is not trusted.
const ZQTrustedTransform* ZQFindTrustedTransform(const BYTE* pBlock, size_t nLength);

// The built-in transform: each byte is combined with the top byte of a 32-bit
// linear congruential state, which then steps on.
void ZQTransformLcg(BYTE* pData, size_t nLength, DWORD* pState);
// The block that stands for it.
extern const BYTE* const kZQLcgBlock;
extern const size_t kZQLcgBlockSize;
