#include "base/new_file.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/errors.h"
#include "base/fs.h"
#include "base/new_name.h"
#include "base/helpers.h"

namespace {

// Writes every byte of the parts; false on failure (errno set).
bool WriteParts(int fd, std::string_view a, std::string_view b, std::string_view c) {
  return fs::WriteAll(fd, a) && fs::WriteAll(fd, b) && fs::WriteAll(fd, c);
}

}  // namespace

bool CreateNewFile(const std::string& path, std::string_view a, std::string_view b, std::string_view c) {
  const fs::DiskName native = fs::ToNative(fs::StripTrailingDotsAndBlanks(path));
  int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    throw EInOutError("I/O error: cannot create " + path + ": " + std::strerror(errno));
  }
  bool ok = WriteParts(fd, a, b, c);
  int err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (!ok) {
    ::unlink(native.c_str());
    throw EInOutError("I/O error: cannot write " + path + ": " + std::strerror(err));
  }
  return true;
}

std::string CreateFreeFile(const std::string& folder, const std::string& name, const std::string& ext,
                           std::string_view a, std::string_view b, std::string_view c) {
  // A name cut from text by bytes may end in half a character: a new name is whole text.
  const std::string whole = WholeCharacters(name);
  std::string path = JoinPath(folder, whole + ext);
  for (int n = 2; !CreateNewFile(path, a, b, c); ++n)
    path = JoinPath(folder, whole + "(" + std::to_string(n) + ")" + ext);
  return path;
}
