/*
 * Reads a piece of a regular file into a string: count bytes from position, counted from the end
 * when position is negative; a path that cannot be opened or is not a regular file gives an empty
 * string.
 */
#include "text/file_piece.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/fs.h"

std::string ReadFilePiece(const std::string& path, int64_t position, int64_t count) {
  if (count <= 0) return std::string();
  // Non-blocking, so that opening a pipe never waits for a writer; only regular files are read.
  int fd = ::open(fs::ToNative(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return std::string();
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::string();
  }
  const int64_t size = st.st_size;
  int64_t start = 0;
  // A piece that would run past either end starts at byte 0 instead. In a 100-byte file, position
  // 90 with count 20 reads bytes 0 to 19, while position -30 with count 20 reads bytes 70 to 89.
  if (position > 0 && count <= size - position) start = position;
  else if (position < 0 && position <= -count && position >= -size) start = size + position;
  std::string out(static_cast<size_t>(std::min(count, size - start)), '\0');
  size_t got = 0;
  // pread may return fewer bytes than asked, so it is called again; EINTR retries, and end of file
  // or an error keeps what was read so far.
  while (got < out.size()) {
    ssize_t n = ::pread(fd, out.data() + got, out.size() - got, static_cast<off_t>(start + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  out.resize(got);
  return out;
}
