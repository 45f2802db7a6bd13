// Game messages for the tests: a body built field by field at fixed offsets,
// then the whole message in a buffer of exactly its size (so a read past its
// end is caught by the sanitizers natively, and by a guard page under Wine).
#pragma once

#include "framework/net/zq_msg.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

class MsgBuilder {
 public:
  explicit MsgBuilder(uint32_t dwId, uint32_t dwResult = 0) : m_id(dwId) {
    Put32(0, dwId);
    Put32(4, 0);
    if (dwId & ZQMSG_HAS_RESULT) Put32(8, dwResult);
  }
  MsgBuilder& Put8(size_t at, uint32_t v) { return PutBytes(at, &v, 1); }
  MsgBuilder& Put16(size_t at, uint32_t v) { return PutBytes(at, &v, 2); }
  MsgBuilder& Put32(size_t at, uint32_t v) { return PutBytes(at, &v, 4); }
  MsgBuilder& PutText(size_t at, const std::string& s, bool bTerminate = true) {
    PutBytes(at, s.data(), s.size());
    if (bTerminate) Put8(at + s.size(), 0);
    return *this;
  }
  MsgBuilder& PutBytes(size_t at, const void* p, size_t n) {
    if (m_bytes.size() < at + n) m_bytes.resize(at + n);
    std::memcpy(m_bytes.data() + at, p, n);
    return *this;
  }
  // Zero bytes up to a total size.
  MsgBuilder& Size(size_t n) {
    if (m_bytes.size() < n) m_bytes.resize(n);
    return *this;
  }
  // The whole message: dwLength is the bytes after the header.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b = m_bytes;
    const size_t h = ZQHeaderSize(m_id);
    if (b.size() < h) b.resize(h);
    const uint32_t len = uint32_t(b.size() - h);
    std::memcpy(b.data() + 4, &len, 4);
    return b;
  }

 private:
  uint32_t m_id;
  std::vector<uint8_t> m_bytes;
};

// The first n bytes of a message as a message of its own (dwLength cut to match).
inline std::vector<uint8_t> Truncated(const std::vector<uint8_t>& whole, size_t n) {
  std::vector<uint8_t> b(whole.begin(), whole.begin() + std::ptrdiff_t(n));
  uint32_t id;
  std::memcpy(&id, b.data(), 4);
  const uint32_t len = uint32_t(n - ZQHeaderSize(id));
  std::memcpy(b.data() + 4, &len, 4);
  return b;
}

// A heap copy of exactly the message's size.
inline ZQMsgPtr ExactCopy(const std::vector<uint8_t>& bytes) {
  const size_t n = bytes.size() < sizeof(ZQMsgHeader) ? sizeof(ZQMsgHeader) : bytes.size();
  void* p = std::calloc(n, 1);
  std::memcpy(p, bytes.data(), bytes.size());
  return ZQMsgPtr(static_cast<ZQMsgHeader*>(p));
}

inline std::string HexOf(const void* p, size_t n) {
  std::string s;
  char buf[4];
  const uint8_t* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", b[i]);
    s += buf;
  }
  return s;
}
