// Ini texts, plain and in the enciphered form, then look-ups into small buffers.
#include "framework/services/zq_ini_file.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  CZQIniFile ini;
  switch (mode % 3) {
    case 0:
      ini.LoadBuffer(text.data(), int(text.size()));
      break;
    case 1: {
      CZQNothrowList<BYTE> image;
      if (CZQIniFile::MakeFileImage(text.data(), text.size(), TRUE, "FUZZKEYS", &image))
        ini.LoadBuffer(image.data(), int(image.size()), mode & 8, "FUZZKEYS");
      break;
    }
    default: {
      // A marker before arbitrary bytes: deciphered with the build key.
      std::string marked = std::string("\x01\xBE\x02\xED", 4) + text;
      ini.LoadBuffer(marked.data(), int(marked.size()));
      break;
    }
  }
  char small[7];
  char keys[64];
  const char* section = text.size() > 2 ? "S" : nullptr;
  ini.GetString(section, "k", "default", small, int(mode % 7) + 1);
  ini.GetString(nullptr, "key", nullptr, small, sizeof small);
  ini.GetSectionKeys("S", keys, int(mode % 64) + 1);
  return 0;
}
