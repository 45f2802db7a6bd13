// Writes an RGB picture as a PNG file with stored (uncompressed) deflate blocks:
// enough for the test pictures people look at, and no library needed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace png_writer {
inline uint32_t Crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    c ^= p[i];
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c;
}

inline void Be32(std::vector<uint8_t>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  Be32(out, uint32_t(data.size()));
  std::vector<uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  Be32(out, Crc(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

// The PNG file's bytes; rgb: width * height * 3 bytes, top row first.
inline std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + size_t(y) * width * 3,
               rgb.begin() + size_t(y + 1) * width * 3);
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    z.push_back(at + n >= raw.size() ? 1 : 0);
    z.push_back(uint8_t(n));
    z.push_back(uint8_t(n >> 8));
    z.push_back(uint8_t(~n));
    z.push_back(uint8_t(~n >> 8));
    z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
    if (raw.empty()) break;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);

  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  Be32(ihdr, uint32_t(width));
  Be32(ihdr, uint32_t(height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

// The folder a path names (without its last separator), or "" for a bare name.
inline std::string FolderOf(const std::string& path) {
  const size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? std::string() : path.substr(0, at);
}

// The one folder of the build tree that a test's pictures go into, with a
// trailing separator: "shots" beside the folder of the test programs
// (build/<preset>/shots/), whatever the working folder is. Made on first use.
inline std::string ShotFolder() {
#ifdef _WIN32
  char module[MAX_PATH] = {};
  ::GetModuleFileNameA(nullptr, module, MAX_PATH);
  const std::string dir = FolderOf(FolderOf(module)) + "\\shots";
  ::CreateDirectoryA(dir.c_str(), nullptr);
  return dir + "\\";
#else
  char module[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", module, sizeof module - 1);
  const std::string dir = FolderOf(FolderOf(std::string(module, n > 0 ? size_t(n) : 0))) + "/shots";
  ::mkdir(dir.c_str(), 0777);
  return dir + "/";
#endif
}

// A picture's file: a bare name goes into the shot folder, a path stays as given.
inline std::string ShotPath(const std::string& name) {
  return name.find_first_of("/\\") == std::string::npos ? ShotFolder() + name : name;
}

inline bool Write(const std::string& name, int width, int height, const std::vector<uint8_t>& rgb) {
  const std::vector<uint8_t> out = Encode(width, height, rgb);
  FILE* f = std::fopen(ShotPath(name).c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  return std::fclose(f) == 0 && ok;
}
}  // namespace png_writer
