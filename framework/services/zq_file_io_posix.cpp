/*
 * Reads and replaces whole files through POSIX calls. The reader takes the size first and then
 * insists on exactly that many bytes. The writer completes a temporary file before renaming it
 * over the target.
 */
#include "framework/services/zq_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>

BOOL ZQReadWholeFile(const char* pszPath, BOOL bCreate, CZQNothrowList<BYTE>* pBytes) {
  if (!pszPath || !*pszPath || !pBytes) return FALSE;
  pBytes->clear();
  int fd = ::open(pszPath, bCreate ? O_RDONLY | O_CREAT : O_RDONLY, 0644);
  if (fd < 0) return FALSE;
  struct stat st;
  // Only a regular file has a size that can be trusted as the byte count to read.
  BOOL ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= ZQ_MAX_WHOLE_FILE;
  if (ok) ok = pBytes->Resize(size_t(st.st_size));
  if (ok) {
    size_t got = 0;
    while (ok && got < pBytes->size()) {
      ssize_t n = ::read(fd, pBytes->data() + got, pBytes->size() - got);
      // End of file before the expected size means the file shrank meanwhile, which counts as
      // failure.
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
  char temp[MAX_PATH + 8];
  const int nTemp = std::snprintf(temp, sizeof temp, "%s.zqtmp", pszPath);
  if (nTemp < 0 || size_t(nTemp) >= sizeof temp) return FALSE;
  int fd = ::open(temp, O_WRONLY | O_CREAT | O_TRUNC, 0644);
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
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete contents.
  if (ok && ::fsync(fd) != 0) ok = false;
  // Close can report a delayed write error, so it too decides whether the rename happens.
  if (::close(fd) != 0) ok = false;
  if (ok && std::rename(temp, pszPath) != 0) ok = false;
  if (!ok) std::remove(temp);
  return ok;
}
