// The C runtime's low-level file calls under one set of names, so the pack code
// reads the same on Windows and elsewhere.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace zqio {

#ifdef _WIN32
// Without this flag the runtime may translate line endings, so byte counts and offsets would no
// longer match the file. Open adds it to every call.
constexpr int kBinary = _O_BINARY;
constexpr int kUserReadWrite = _S_IREAD | _S_IWRITE;
inline int Open(const char* p, int flags, int mode = 0) {
  return ::_open(p, flags | kBinary, mode);
}
inline int Close(int fd) { return ::_close(fd); }
inline int64_t Seek(int fd, int64_t off, int whence) { return ::_lseeki64(fd, off, whence); }
// _chsize_s returns an error number on failure; this maps it to the -1 that ftruncate gives.
inline int Truncate(int fd, int64_t len) { return ::_chsize_s(fd, len) == 0 ? 0 : -1; }
// The count is narrowed to 32 bits, so large transfers belong in ReadAll, which asks for bounded
// pieces.
inline long ReadSome(int fd, void* p, size_t n) { return ::_read(fd, p, unsigned(n)); }
inline long WriteSome(int fd, const void* p, size_t n) { return ::_write(fd, p, unsigned(n)); }
#else
constexpr int kUserReadWrite = S_IRUSR | S_IWUSR;
inline int Open(const char* p, int flags, int mode = 0) { return ::open(p, flags, mode); }
inline int Close(int fd) { return ::close(fd); }
inline int64_t Seek(int fd, int64_t off, int whence) {
  return int64_t(::lseek(fd, off_t(off), whence));
}
inline int Truncate(int fd, int64_t len) { return ::ftruncate(fd, off_t(len)); }
inline long ReadSome(int fd, void* p, size_t n) { return long(::read(fd, p, n)); }
inline long WriteSome(int fd, const void* p, size_t n) { return long(::write(fd, p, n)); }
#endif

// Reads or writes all n bytes in pieces; returns the count that got through.
inline size_t ReadAll(int fd, void* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    // At most 1 GiB per call keeps the count and the returned long within 32 signed bits. A 3 GiB
    // read therefore takes at least three calls.
    size_t piece = n - done > (1u << 30) ? (1u << 30) : n - done;
    long got = ReadSome(fd, static_cast<char*>(p) + done, piece);
    // End of file and a read error both stop here; the caller sees only a count below n.
    if (got <= 0) break;
    done += size_t(got);
  }
  return done;
}
inline size_t WriteAll(int fd, const void* p, size_t n) {
  size_t done = 0;
  while (done < n) {
    size_t piece = n - done > (1u << 30) ? (1u << 30) : n - done;
    long put = WriteSome(fd, static_cast<const char*>(p) + done, piece);
    if (put <= 0) break;
    done += size_t(put);
  }
  // A result below n means a write stopped early, with the first part already in the file.
  return done;
}

}  // namespace zqio
