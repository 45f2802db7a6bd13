// A fresh folder for one test, removed with everything in it; portable, for
// tests of code that also builds natively.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class ScratchDir {
 public:
  ScratchDir() {
    // Shared by the whole process and atomic, so folders made at the same clock reading, even on
    // several threads, get different names.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
      m_path =
          base / ("zendral_scratch_" + std::to_string(stamp) + "_" + std::to_string(counter++));
      std::error_code ec;
      // The answer is false for a folder that already exists, so only one made here is accepted;
      // the counter has moved on for the next try.
      if (std::filesystem::create_directory(m_path, ec)) break;
    }
  }
  ~ScratchDir() {
    // The error_code form keeps a failed removal, such as a file still open, from throwing out of
    // the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::string file(const std::string& name) const { return (m_path / name).string(); }
  const std::filesystem::path& path() const { return m_path; }

  static std::string Read(const std::string& path) {
    // A file that cannot be opened reads as empty text; use Exists to tell the two apart.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  static void Write(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
  }
  static bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
  }
  static long long Size(const std::string& path) {
    std::error_code ec;
    auto n = std::filesystem::file_size(path, ec);
    // -1 marks a failure, so an empty file's 0 stays distinct.
    return ec ? -1 : static_cast<long long>(n);
  }

 private:
  std::filesystem::path m_path;
};
