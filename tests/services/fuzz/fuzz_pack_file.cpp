// Pack files: a valid header (version from the first byte), then entries built
// from the input: each a control byte, sizes and a name, sometimes with sizes
// that lie, sometimes raw bytes; opened read-only and read-write, every listed
// entry read.
#include "framework/services/zq_pack_file.h"

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Copies instead of inflating, so entries marked as compressed need no real compressed data. A
// result of 0 reports that the data does not fit, which drives the reader's failure path.
UINT CopyInflate(void* dst, UINT cap, const void* src, UINT len) {
  if (len > cap) return 0;
  std::memcpy(dst, src, len);
  return len;
}

// The process id gives fuzzers running side by side their own files.
std::string TempPath() {
  static const std::string path = "/tmp/zq_fuzz_pack_" + std::to_string(::getpid()) + ".zqs";
  return path;
}

void Write(const std::string& path, const std::string& bytes) {
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  ZQPackHeader h{};
  std::memcpy(h.szMagic, "ZQS", 4);
  h.nVersion = (data[0] & 1) ? ZQ_PACK_VERSION_1 : ZQ_PACK_VERSION_257;
  std::string bytes(reinterpret_cast<const char*>(&h),
                    h.nVersion == ZQ_PACK_VERSION_1 ? 136 : sizeof h);
  bytes += '\0';
  size_t i = 1;
  // An entry takes just four bytes of input; name and payload are generated from them. Fewer than
  // four bytes left over are ignored.
  while (i + 4 <= size) {
    const uint8_t control = data[i], dataLen = data[i + 1], extraLen = data[i + 2],
                  nameLen = data[i + 3];
    i += 4;
    if (control & 0x80) {  // raw bytes as they come
      // The length is cut to what the input still holds, so the copy cannot run past its end.
      const size_t n = std::min<size_t>(dataLen, size - i);
      bytes.append(reinterpret_cast<const char*>(data + i), n);
      i += n;
      continue;
    }
    ZQPackEntryHeader e;
    std::memset(&e, 0, sizeof e);
    e.byDeleted = control & 1;
    e.nCompressed = (control >> 1) & 1;
    // Names use only a, b and c, so equal names turn up often. The length is twice the input byte,
    // capped at 263.
    for (size_t k = 0; k < 263 && k < size_t(nameLen) * 2; ++k)
      e.szName[k] = char('a' + (k + control) % 3);
    e.nDataSize = dataLen;
    // A negative extra size is written without any extra bytes behind it.
    e.nExtraSize = (control & 4) ? -int32_t(extraLen) : int32_t(extraLen);
    // With 10 data bytes and an extra length of 1 the header claims 65546 data bytes.
    if (control & 8) e.nDataSize += int32_t(extraLen) << 16;  // claims more than there is
    std::string payload(size_t(dataLen) + ((control & 4) ? 0 : extraLen), 'p');
    if (e.nCompressed && dataLen >= 4) {
      // The first four payload bytes hold either a size near 4 GiB or twice the data length, such
      // as 20 for 10.
      const uint32_t claimed = (control & 16) ? 0xFFFFFFF0u : uint32_t(dataLen) * 2u;
      std::memcpy(&payload[0], &claimed, 4);
    }
    bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
    bytes += payload;
  }
  const std::string path = TempPath();
  // The file is written anew for each mode, so the read-write pass starts from the same bytes
  // whatever the first did.
  for (int writable = 0; writable < 2; ++writable) {
    Write(path, bytes);
    CZQPackFile pack(CopyInflate);
    if (!pack.Open(path.c_str(), writable)) continue;
    for (const auto& e : pack.GetEntries()) {
      BYTE *out = nullptr, *extra = nullptr;
      int n = 0, extraSize = 0;
      if (pack.ReadEntry(e.szName, &out, &n, &extra, &extraSize)) {
        std::free(out);
        std::free(extra);
      }
    }
  }
  std::remove(path.c_str());
  std::remove((path + ".bak").c_str());
  return 0;
}
