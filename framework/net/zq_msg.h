// The message record on the wire: header, the optional result word, the body.
// Portable: no window code, the same layout on every build.
#pragma once

#include "afx/types.h"

#include <cstdlib>
#include <cstring>
#include <memory>

// Every message starts with this. When bit 31 of the id is set a result word
// follows (ZQReplyHeader); bit 30 marks a compressed body.
struct ZQMsgHeader {
  DWORD dwMsgID;
  DWORD dwLength;  // body bytes, header excluded
};
struct ZQReplyHeader {
  DWORD dwMsgID;
  DWORD dwLength;
  DWORD dwResult;
};
static_assert(sizeof(ZQMsgHeader) == 8 && offsetof(ZQMsgHeader, dwLength) == 4, "wire layout");
static_assert(sizeof(ZQReplyHeader) == 12 && offsetof(ZQReplyHeader, dwResult) == 8, "wire layout");

constexpr DWORD ZQMSG_HAS_RESULT = 0x80000000u;
constexpr DWORD ZQMSG_COMPRESSED = 0x40000000u;

// Message ids of the connection layer; never renumbered.
constexpr DWORD ZQID_LOGIN_OLD = 256;
constexpr DWORD ZQID_TRANSFORM = 352;
constexpr DWORD ZQID_LOGIN = 512;
constexpr DWORD ZQID_PORT_RELAY = 1635;
constexpr DWORD ZQID_GAME_ENDED = 0xFFFFFFFFu;

// What the program sends, header included, is at most this long.
constexpr size_t ZQMSG_MAX_SEND = 65536;
// Incoming messages and inflated bodies above this close the connection.
constexpr size_t ZQMSG_MAX_INCOMING = 16u * 1024 * 1024;

constexpr size_t ZQHeaderSize(DWORD dwMsgID) {
  return (dwMsgID & ZQMSG_HAS_RESULT) ? sizeof(ZQReplyHeader) : sizeof(ZQMsgHeader);
}
// The id 0xFFFFFFFF has bit 30 set but is never a compressed message.
constexpr bool ZQIsCompressed(DWORD dwMsgID) {
  return dwMsgID != ZQID_GAME_ENDED && (dwMsgID & ZQMSG_COMPRESSED) != 0;
}
// Header plus body of a whole message, in 64 bits so a hostile length cannot wrap.
inline uint64_t ZQMessageSize(const ZQMsgHeader* p) {
  return uint64_t(ZQHeaderSize(p->dwMsgID)) + p->dwLength;
}
inline DWORD ZQMsgResult(const ZQMsgHeader* p) {
  return (p->dwMsgID & ZQMSG_HAS_RESULT) ? reinterpret_cast<const ZQReplyHeader*>(p)->dwResult : 0;
}
inline const BYTE* ZQMsgBody(const ZQMsgHeader* p) {
  return reinterpret_cast<const BYTE*>(p) + ZQHeaderSize(p->dwMsgID);
}

// Messages live in malloc'ed buffers: whoever receives one frees it with free.
struct ZQMsgFree {
  void operator()(void* p) const { std::free(p); }
};
using ZQMsgPtr = std::unique_ptr<ZQMsgHeader, ZQMsgFree>;

// The port-80 relay header: the real game port and the relay word.
constexpr size_t ZQRELAY_HEADER_SIZE = 16;
inline void ZQBuildRelayHeader(DWORD dwPort, DWORD dwWord, BYTE out[ZQRELAY_HEADER_SIZE]) {
  const DWORD words[4] = {ZQID_PORT_RELAY, 8, dwPort, dwWord};
  std::memcpy(out, words, sizeof words);
}
