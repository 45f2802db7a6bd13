#include "framework/net/zq_frame_reader.h"

#include <cstdlib>

namespace {
uint64_t WholeSize(const BYTE* p) {
  ZQMsgHeader h;
  std::memcpy(&h, p, sizeof h);
  return ZQMessageSize(&h);
}
}  // namespace

size_t CZQFrameReader::Wanted() const {
  if (m_nRecvLen < sizeof(ZQMsgHeader)) return sizeof(ZQMsgHeader) - m_nRecvLen;
  uint64_t whole = WholeSize(m_pRecvBuf);
  // A hostile length is refused at Commit, so this is only reached within the cap.
  return whole > m_nRecvLen ? size_t(whole - m_nRecvLen) : 1;
}

BYTE* CZQFrameReader::Reserve(size_t n) {
  size_t need = m_nRecvLen + n;
  if (need > m_nCapacity) {
    // Grow to the whole message once its length is known, so a large body is
    // not copied again for every read.
    size_t target = need;
    if (m_nRecvLen >= sizeof(ZQMsgHeader)) {
      uint64_t whole = WholeSize(m_pRecvBuf);
      if (whole <= ZQMSG_MAX_INCOMING && whole > target) target = size_t(whole);
    }
    BYTE* p = static_cast<BYTE*>(std::realloc(m_pRecvBuf, target));
    if (!p) return nullptr;
    m_pRecvBuf = p;
    m_nCapacity = target;
  }
  return m_pRecvBuf + m_nRecvLen;
}

CZQFrameReader::Status CZQFrameReader::Commit(size_t n) {
  m_nRecvLen += n;
  if (m_nRecvLen < sizeof(ZQMsgHeader)) return Status::NeedMore;
  uint64_t whole = WholeSize(m_pRecvBuf);
  if (whole > ZQMSG_MAX_INCOMING) return Status::TooLarge;
  if (m_nRecvLen < whole) return Status::NeedMore;
  return Status::Complete;
}

ZQMsgPtr CZQFrameReader::Take() {
  ZQMsgPtr msg(reinterpret_cast<ZQMsgHeader*>(m_pRecvBuf));
  m_pRecvBuf = nullptr;
  m_nRecvLen = 0;
  m_nCapacity = 0;
  return msg;
}

void CZQFrameReader::Reset() {
  std::free(m_pRecvBuf);
  m_pRecvBuf = nullptr;
  m_nRecvLen = 0;
  m_nCapacity = 0;
}
