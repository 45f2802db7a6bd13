// Reassembles whole messages from reads of any size. The reader asks for at
// most what completes the current message, so a read never crosses into the
// next one: the bytes after a message stay in the socket.
#pragma once

#include "framework/net/zq_msg.h"

#include <cstddef>

class CZQFrameReader {
 public:
  enum class Status { NeedMore, Complete, TooLarge, NoMemory };

  CZQFrameReader() = default;
  ~CZQFrameReader() { Reset(); }
  CZQFrameReader(const CZQFrameReader&) = delete;
  CZQFrameReader& operator=(const CZQFrameReader&) = delete;

  // Bytes that complete the first 8, then the whole message; never 0.
  size_t Wanted() const;
  // The read size for nAvailable waiting bytes: the smaller of the two.
  size_t ReadSize(size_t nAvailable) const {
    size_t w = Wanted();
    return nAvailable < w ? nAvailable : w;
  }
  // Room for n more bytes (n at most Wanted()); null when memory runs out.
  BYTE* Reserve(size_t n);
  // Counts n bytes written at Reserve's pointer.
  Status Commit(size_t n);
  // The completed message; the reader starts over.
  ZQMsgPtr Take();
  // Drops a partial message.
  void Reset();

  size_t GetCount() const { return m_nRecvLen; }
  const BYTE* GetData() const { return m_pRecvBuf; }

 private:
  BYTE* m_pRecvBuf = nullptr;
  size_t m_nRecvLen = 0;
  size_t m_nCapacity = 0;
};
