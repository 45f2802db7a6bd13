// Fuzz target for what the connection does with bytes from the network: the
// reassembler fed in reads of varying size, inflating compressed messages,
// parsing and checking message 352, and the SOCKS replies.
#include "framework/net/zq_frame_reader.h"
#include "framework/net/zq_inflate.h"
#include "framework/net/zq_socks.h"
#include "framework/net/zq_transform.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
// Passes the room in d to zlib and hands back the number of bytes written through the same
// variable.
int Uncompress(BYTE* d, unsigned long* dl, const BYTE* s, unsigned long sl) {
  uLongf n = *dl;
  int rc = uncompress(d, &n, s, sl);
  *dl = n;
  return rc;
}

void Handle(const ZQMsgHeader* m) {
  if (ZQIsCompressed(m->dwMsgID)) {
    ZQMsgPtr out;
    if (ZQInflateMessage(m, Uncompress, &out) == ZQInflateResult::Ok && out->dwLength > 0) {
      // Reading the last byte touches the far end of the inflated body, so a length larger than
      // the allocation shows up; volatile keeps the read from being dropped.
      volatile BYTE last = ZQMsgBody(out.get())[out->dwLength - 1];
      (void)last;
    }
  }
  ZQTransformMsg t;
  if (m->dwMsgID == ZQID_TRANSFORM && ZQParseTransform(m, &t)) {
    ZQFindTrustedTransform(t.pSendBlock, t.nSendBlock);
    ZQFindTrustedTransform(t.pRecvBlock, t.nRecvBlock);
  }
}

// Each round follows the reader's order: ReadSize, Reserve, copy, Commit, and Take only once
// Commit reports Complete.
void Reassemble(const uint8_t* data, size_t size, size_t step) {
  CZQFrameReader r;
  size_t pos = 0;
  while (pos < size) {
    size_t n = r.ReadSize(std::min(step, size - pos));
    BYTE* p = r.Reserve(n);
    if (!p) return;
    std::memcpy(p, data + pos, n);
    pos += n;
    auto st = r.Commit(n);
    if (st == CZQFrameReader::Status::TooLarge) return;
    if (st == CZQFrameReader::Status::Complete) Handle(r.Take().get());
    // The step stays between 1 and 17 and never reaches 0. From 1 it runs 4, 13, 6, 2, while 4096
    // drops to 15 after the first read.
    step = step * 3 % 17 + 1;
  }
}

// The input as the body of one message of the given id.
void AsBody(DWORD id, const uint8_t* data, size_t size) {
  // 12 bytes hold the larger header; an id without a result word uses only 8 of them.
  std::vector<BYTE> m(12 + size);
  ZQReplyHeader h = {id, DWORD(size), 0};
  std::memcpy(m.data(), &h, ZQHeaderSize(id));
  if (size) std::memcpy(m.data() + ZQHeaderSize(id), data, size);
  Handle(reinterpret_cast<const ZQMsgHeader*>(m.data()));
}

void Socks(const uint8_t* data, size_t size, bool five) {
  CZQSocksHandshake h;
  if (five)
    h.StartSocks5("game.example", 8000, "u", "p");
  else
    h.StartSocks4("game.example", 8000, "u");
  size_t pos = 0;
  // A reply is fed only when all the bytes wanted are there, and the pending output is marked as
  // sent before it.
  while (h.GetState() == CZQSocksHandshake::State::Running && pos + h.Wanted() <= size) {
    size_t n = h.Wanted();
    h.OutputSent();
    h.Feed(data + pos, n);
    pos += n;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte picks the mode and is then dropped, so the rest may be empty. Modes 2 and 3
  // both have the compressed bit, and 3 adds the result word.
  const uint8_t mode = data[0] % 6;
  ++data;
  --size;
  switch (mode) {
    case 0:
      Reassemble(data, size, 1);
      break;
    case 1:
      Reassemble(data, size, 4096);
      break;
    case 2:
      AsBody(0x40000123, data, size);
      break;
    case 3:
      AsBody(0xC0000123, data, size);
      break;
    case 4:
      AsBody(ZQID_TRANSFORM, data, size);
      break;
    case 5:
      // The parity of the remaining size chooses the protocol: even runs SOCKS5, odd SOCKS4.
      Socks(data, size, size % 2 == 0);
      break;
  }
  return 0;
}
