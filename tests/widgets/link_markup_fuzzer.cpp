// Fuzzes the hyperlink static's text: every token lies inside the text, every
// placed run is a token, and whatever address comes out for the shell is an
// absolute http or https address of plain characters.
#include "framework/widgets/zq_link_markup.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
void CheckShellAddress(const std::string& s) {
  if (s.empty()) return;
  // The scheme keeps the case it was written in.
  std::string scheme = s.substr(0, 8);
  for (char& c : scheme) c = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (scheme.compare(0, 7, "http://") != 0 && scheme.compare(0, 8, "https://") != 0) std::abort();
  for (unsigned char c : s)
    if (c <= 0x20 || c >= 0x7F || std::strchr("\"<>\\^`{|}", c)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Exactly the bytes given, with nothing after them.
  std::vector<char> text(data, data + size);
  const std::vector<ZQLinkToken> tokens = ZQScanLinkMarkup(text.data(), text.size());
  for (const ZQLinkToken& t : tokens) {
    if (t.nStart > size || t.nLength > size - t.nStart) std::abort();
    if (t.strAddress.size() > kZQLinkAddressMax) std::abort();
    CheckShellAddress(ZQShellSafeLinkAddress(t.strAddress));
  }
  const int nWidth = size ? data[0] : 100;
  const auto runs = ZQLayoutLinkRuns(
      tokens, [](size_t, size_t n) { return CSize(int(n % 7) * 9, 12); }, nWidth, 200);
  for (const ZQLinkPlacedRun& r : runs)
    if (r.nToken >= tokens.size() || tokens[r.nToken].nKind == ZQLINK_BREAK) std::abort();
  CheckShellAddress(ZQShellSafeLinkAddress(std::string(text.begin(), text.end())));
  return 0;
}
