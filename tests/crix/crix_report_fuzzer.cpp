// The report reader over any bytes: whole, and again in pieces whose sizes the
// input's first byte picks; both ways must agree.
#include "outside/crix/zq_crix_wire.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t step = size_t(data[0] % 16) + 1;
  ++data;
  --size;
  CZQCrixReader whole;
  whole.Feed(data, size);
  CZQCrixReader pieces;
  for (size_t at = 0; at < size; at += step)
    pieces.Feed(data + at, size - at < step ? size - at : step);
  if (whole.GetState() != pieces.GetState() || whole.Error() != pieces.Error()) std::abort();
  if (whole.GetState() == CZQCrixReader::State::Done &&
      whole.Report().dump != pieces.Report().dump) {
    std::abort();
  }
  return 0;
}
