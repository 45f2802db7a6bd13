#include "framework/services/zq_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <string>

BOOL ZQReadWholeFile(const char* pszPath, BOOL bCreate, std::vector<BYTE>* pBytes) {
  if (!pszPath || !*pszPath || !pBytes) return FALSE;
  pBytes->clear();
  int fd = ::open(pszPath, bCreate ? O_RDONLY | O_CREAT : O_RDONLY, 0644);
  if (fd < 0) return FALSE;
  struct stat st;
  BOOL ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= ZQ_MAX_WHOLE_FILE;
  if (ok) {
    pBytes->resize(size_t(st.st_size));
    size_t got = 0;
    while (ok && got < pBytes->size()) {
      ssize_t n = ::read(fd, pBytes->data() + got, pBytes->size() - got);
      if (n <= 0)
        ok = FALSE;
      else
        got += size_t(n);
    }
  }
  ::close(fd);
  if (!ok) pBytes->clear();
  return ok;
}

BOOL ZQReplaceFileContents(const char* pszPath, const void* pData, size_t cbData) {
  if (!pszPath || !*pszPath) return FALSE;
  const std::string temp = std::string(pszPath) + ".zqtmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return FALSE;
  const BYTE* p = static_cast<const BYTE*>(pData);
  size_t done = 0;
  bool ok = true;
  while (ok && done < cbData) {
    ssize_t n = ::write(fd, p + done, cbData - done);
    if (n <= 0)
      ok = false;
    else
      done += size_t(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temp.c_str(), pszPath) != 0) ok = false;
  if (!ok) std::remove(temp.c_str());
  return ok;
}
