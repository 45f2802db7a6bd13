// Without libFuzzer a fuzz target still runs: every file or folder named on the
// command line is replayed, then --random=N inputs from a fixed seed.
#include <dirent.h>
#include <sys/stat.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// Runs a fuzz target over saved inputs and then over generated ones. Arguments are taken in order,
// folders are walked recursively, and the random inputs come last wherever the option stands. No
// result is compared, so only a crash or abort in the target shows a failure.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
void RunFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return;
  std::vector<uint8_t> buf;
  uint8_t chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) buf.insert(buf.end(), chunk, chunk + n);
  std::fclose(f);
  LLVMFuzzerTestOneInput(buf.data(), buf.size());
}

void RunPath(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    RunFile(path);
    return;
  }
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      // Skipping names with a leading dot also skips "." and "..", which would recurse without
      // end.
      if (e->d_name[0] != '.') RunPath(path + "/" + e->d_name);
    }
    closedir(d);
  }
}
}  // namespace

int main(int argc, char** argv) {
  long random = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--random=", 9) == 0) {
      random = std::atol(argv[i] + 9);
    } else {
      RunPath(argv[i]);
    }
  }
  std::mt19937 rng(12345);
  for (long i = 0; i < random; ++i) {
    // Each sixteenth input may reach 4095 bytes, the others 255, and a length of 0 can occur.
    size_t len = rng() % (i % 16 == 0 ? 4096 : 256);
    std::vector<uint8_t> buf(len);
    for (auto& b : buf) b = uint8_t(rng());
    LLVMFuzzerTestOneInput(buf.data(), buf.size());
  }
  std::printf("replayed, %ld random inputs\n", random);
  return 0;
}
