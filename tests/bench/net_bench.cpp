// Throughput of the receive path without a window: framed messages reassembled
// from socket-sized reads, compressed bodies inflated, and small messages
// decoded and dispatched past the reply slots.
#include "framework/net/zq_frame_reader.h"
#include "framework/net/zq_inflate.h"
#include "framework/net/zq_reply_slots.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstring>
#include <vector>

namespace {
std::vector<BYTE> Stream(size_t nBody, size_t nCount, bool bCompress) {
  std::vector<BYTE> body(nBody);
  for (size_t i = 0; i < nBody; ++i) body[i] = BYTE(i * 7 % 61);
  std::vector<BYTE> payload = body;
  DWORD id = 0x00050011;
  if (bCompress) {
    uLongf n = compressBound(uLong(nBody));
    payload.assign(4 + n, 0);
    DWORD len = DWORD(nBody);
    std::memcpy(payload.data(), &len, 4);
    compress(payload.data() + 4, &n, body.data(), uLong(nBody));
    payload.resize(4 + n);
    id |= ZQMSG_COMPRESSED;
  }
  std::vector<BYTE> out;
  for (size_t k = 0; k < nCount; ++k) {
    ZQMsgHeader h = {id, DWORD(payload.size())};
    const BYTE* p = reinterpret_cast<const BYTE*>(&h);
    out.insert(out.end(), p, p + sizeof h);
    out.insert(out.end(), payload.begin(), payload.end());
  }
  return out;
}

int Uncompress(BYTE* d, unsigned long* dl, const BYTE* s, unsigned long sl) {
  uLongf n = *dl;
  int rc = uncompress(d, &n, s, sl);
  *dl = n;
  return rc;
}

class Handler {
 public:
  virtual ~Handler() = default;
  virtual void OnMessage(const ZQMsgHeader* p) { m_nSum += p->dwLength; }
  size_t m_nSum = 0;
};

// What OnReceive does for each notification: read at most what completes the
// message out of what is waiting (here: the rest of the stream).
template <class F>
void Receive(const std::vector<BYTE>& stream, CZQFrameReader& r, F&& onMessage) {
  size_t pos = 0;
  while (pos < stream.size()) {
    size_t n = r.ReadSize(stream.size() - pos);
    std::memcpy(r.Reserve(n), stream.data() + pos, n);
    pos += n;
    if (r.Commit(n) == CZQFrameReader::Status::Complete) onMessage(r.Take());
  }
}

void BM_Reassemble(benchmark::State& state) {
  const size_t body = size_t(state.range(0));
  auto stream = Stream(body, (4u << 20) / (body + 8) + 1, false);
  CZQFrameReader r;
  size_t n = 0;
  for (auto _ : state) {
    Receive(stream, r, [&](ZQMsgPtr m) { n += m->dwLength; });
  }
  benchmark::DoNotOptimize(n);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}
BENCHMARK(BM_Reassemble)->Arg(1024)->Arg(16384)->Arg(65528);

void BM_ReassembleAndInflate(benchmark::State& state) {
  const size_t body = size_t(state.range(0));
  const size_t count = (4u << 20) / body + 1;
  auto stream = Stream(body, count, true);
  CZQFrameReader r;
  size_t n = 0;
  for (auto _ : state) {
    Receive(stream, r, [&](ZQMsgPtr m) {
      ZQMsgPtr out;
      ZQInflateMessage(m.get(), Uncompress, &out);
      n += out->dwLength;
    });
  }
  benchmark::DoNotOptimize(n);
  // Counted as what the handlers get: inflated bytes.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count * (body + 8)));
}
BENCHMARK(BM_ReassembleAndInflate)->Arg(1024)->Arg(16384);

void BM_SmallMessageDelivery(benchmark::State& state) {
  const size_t count = 100000;
  auto stream = Stream(16, count, false);
  CZQFrameReader r;
  CZQReplySlots slots;
  slots.Take(0x80000200);  // waits that never match, as during a login
  slots.Take(0x8000021A);
  Handler handler;
  Handler* h = &handler;
  for (auto _ : state) {
    Receive(stream, r, [&](ZQMsgPtr m) {
      if (ZQIsCompressed(m->dwMsgID)) return;
      if (slots.Match(m) >= 0) return;
      h->OnMessage(m.get());
    });
  }
  benchmark::DoNotOptimize(handler.m_nSum);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(BM_SmallMessageDelivery);
}  // namespace

BENCHMARK_MAIN();
