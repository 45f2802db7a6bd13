// Inflating a compressed message: the body is the 32-bit inflated length
// followed by what the compression library's uncompress reads.
#pragma once

#include "framework/net/zq_msg.h"

// The signature of the library's uncompress (zlib's).
typedef int (*ZQUncompressFn)(BYTE* pDest, unsigned long* pDestLen, const BYTE* pSource,
                              unsigned long nSourceLen);

enum class ZQInflateResult { Ok, ShortBody, TooLarge, NoMemory, Failed };

// A new message with the same header (result word included), bit 30 cleared
// and the inflated body. The announced length is the room the library gets;
// the new length is the one it reports. A stream that does not fit that room
// counts as a damaged message.
ZQInflateResult ZQInflateMessage(const ZQMsgHeader* pMsg, ZQUncompressFn fnUncompress,
                                 ZQMsgPtr* pOut);
