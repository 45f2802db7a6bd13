// Fuzzes the preparation of the server's advertisement records: whatever the
// record says, the texts end inside their fields and a local address never
// names a file outside the ad's own folder.
#include "framework/controls/zq_ad_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool AlwaysThere(const std::string&) { return true; }

void CheckLocal(const char* pszText) {
  static const std::string kPrefix = "file://S:\\Advert\\";
  std::string s(pszText);
  if (s.compare(0, kPrefix.size(), kPrefix) != 0) return;
  std::string rest = s.substr(kPrefix.size());
  size_t slash = rest.find('\\');
  if (slash == std::string::npos) std::abort();
  std::string file = rest.substr(slash + 1);
  size_t q = file.find('?');
  if (q != std::string::npos && q > 0) file.resize(q);
  if (file.find("..") != std::string::npos || file.find('/') != std::string::npos ||
      file.find(':') != std::string::npos)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ZQPreparedAd ad;
  std::memset(&ad, 0x5A, sizeof ad);
  const char* p1 = size % 2 ? "a%2b" : nullptr;
  const char* p2 = size % 2 ? "%1" : nullptr;
  if (!ZQPrepareAd(data, size, "S:", p1, p2, &AlwaysThere, &ad)) return 0;
  for (const char* psz : ad.szText) {
    if (!std::memchr(psz, 0, ZQ_AD_TEXT_SIZE)) std::abort();
    CheckLocal(psz);
  }
  return 0;
}
