// Period texts in both forms and package lines of the skin list.
#include "framework/services/zq_period_list.h"
#include "framework/services/zq_skin_line.h"

#include <cstdint>
#include <string>

// Results are ignored: only a crash or a sanitizer report counts as a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // The three moments let a parsed period lie before, around or after the time asked for.
  const ZQTimeStamp times[] = {ZQMakeTime(2021, 6, 10, 21, 0), ZQMakeTime(1999, 1, 1),
                               ZQMakeTime(2100, 12, 31, 23, 59, 59)};
  // Each separator gets a fresh list, holding the same text with and without a reference time.
  for (char sep : {',', '&'}) {
    CZQTimePeriodList list;
    list.SetTimeSeparator(sep);
    list.Add(text.c_str(), 1, FALSE);
    list.Add(text.c_str(), 2, TRUE, &times[0]);
    for (const auto& t : times) {
      int value = 0;
      list.FindCurrent(&t, &value);
      list.AllExpired(&t);
    }
  }
  ZQSkinLine line;
  ZQParseSkinLine(text.c_str(), &line, &times[0]);
  return 0;
}
