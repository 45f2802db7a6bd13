#include "framework/net/zq_inflate.h"

ZQInflateResult ZQInflateMessage(const ZQMsgHeader* pMsg, ZQUncompressFn fnUncompress,
                                 ZQMsgPtr* pOut) {
  const size_t headerSize = ZQHeaderSize(pMsg->dwMsgID);
  if (pMsg->dwLength < 4) return ZQInflateResult::ShortBody;
  const BYTE* body = ZQMsgBody(pMsg);
  DWORD announced;
  std::memcpy(&announced, body, 4);
  if (uint64_t(headerSize) + announced > ZQMSG_MAX_INCOMING) return ZQInflateResult::TooLarge;
  // One spare byte so an empty body still gets a buffer of its own.
  BYTE* out = static_cast<BYTE*>(std::malloc(headerSize + announced + 1));
  if (!out) return ZQInflateResult::NoMemory;
  ZQMsgPtr result(reinterpret_cast<ZQMsgHeader*>(out));
  unsigned long outLen = announced;
  int rc = fnUncompress(out + headerSize, &outLen, body + 4, pMsg->dwLength - 4);
  // The announced length is the room given; the body is what the library reports.
  if (rc != 0 || outLen > announced) return ZQInflateResult::Failed;
  std::memcpy(out, pMsg, headerSize);
  result->dwMsgID &= ~ZQMSG_COMPRESSED;
  result->dwLength = DWORD(outLen);
  *pOut = std::move(result);
  return ZQInflateResult::Ok;
}
