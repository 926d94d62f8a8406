/*
 * Reads a whole regular file or its last n bytes with POSIX calls. OpenRegular opens the file
 * without blocking, refuses pipes, devices and folders, and gives the size from fstat. ReadAt then
 * preads from an offset until it has n bytes or reaches the end of the file, and the callers close
 * the descriptor.
 */
#include "media/file_bytes.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fs.h"

namespace {

// Opens path for reading when it is a regular file; -1 otherwise. O_NONBLOCK keeps the open
// of a pipe from waiting for a writer.
int OpenRegular(const std::string& path, off_t& size) {
  int fd = ::open(fs::ToNative(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = st.st_size;
  return fd;
}

bool ReadAt(int fd, off_t at, size_t n, std::string& out) {
  std::string data(n, '\0');
  size_t got = 0;
  while (got < n) {
    ssize_t r = ::pread(fd, data.data() + got, n - got, at + static_cast<off_t>(got));
    // A read cut short by a signal is retried rather than failing the whole read.
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) break;  // the file shrank meanwhile
    got += static_cast<size_t>(r);
  }
  data.resize(got);
  out = std::move(data);
  return true;
}

}  // namespace

bool ReadFileTail(const std::string& path, size_t n, std::string& out) {
  off_t size = 0;
  int fd = OpenRegular(path, size);
  if (fd < 0) return false;
  // The tail is capped at the file's size: a 100-byte file with n 4096 reads all 100 bytes from
  // offset 0.
  size_t take = static_cast<size_t>(size) < n ? static_cast<size_t>(size) : n;
  bool ok = ReadAt(fd, size - static_cast<off_t>(take), take, out);
  ::close(fd);
  return ok;
}

bool ReadRegularFile(const std::string& path, std::string& out) {
  off_t size = 0;
  int fd = OpenRegular(path, size);
  if (fd < 0) return false;
  bool ok = ReadAt(fd, 0, static_cast<size_t>(size), out);
  ::close(fd);
  return ok;
}
