// Launch values as the command line gives them (NUL-separated here), and the
// same bytes taken as the lobby's 496-byte record.
#include "framework/services/zq_launch_args.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> values(1);
  for (size_t i = 0; i < size && values.size() <= 16; ++i) {
    if (data[i] == 0)
      values.emplace_back();
    else
      values.back() += char(data[i]);
  }
  std::vector<const char*> ptrs;
  for (const auto& v : values) ptrs.push_back(v.c_str());
  ZQLaunchArgs args;
  if (ZQLaunchArgsFromValues(int(ptrs.size()), ptrs.data(), &args)) {
    if (args.nSeat < 0 || args.nSeat > 7) __builtin_trap();
    if (!std::memchr(args.szUserName, 0, sizeof args.szUserName)) __builtin_trap();
  }
  if (ZQLaunchArgsFromRecord(data, size, &args)) {
    if (!std::memchr(args.szSpare, 0, sizeof args.szSpare) ||
        !std::memchr(args.szLevel, 0, sizeof args.szLevel))
      __builtin_trap();
  }
  return 0;
}
