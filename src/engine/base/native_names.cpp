#include "base/native_names.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "base/fs.h"

namespace fs {

namespace {

bool PlainName(const std::string& n) {
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos && n.find('\0') == std::string::npos;
}

}  // namespace

NativeFolder::NativeFolder(const std::string& folder) {
  fd_ = ::open(ToNative(folder.empty() ? std::string(".") : folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

NativeFolder::~NativeFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool NativeFolder::Has(const std::string& native) const {
  struct stat st;
  return fd_ >= 0 && PlainName(native) && ::fstatat(fd_, native.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool NativeFolder::Rename(const std::string& from, const std::string& to) const {
  if (fd_ < 0 || !PlainName(from) || !PlainName(to)) return false;
  if (::renameat2(fd_, from.c_str(), fd_, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // No no-replace rename on this file system: a file gets a second name (a link never
  // replaces) and loses the first; a folder is tested, then renamed.
  if (::linkat(fd_, from.c_str(), fd_, to.c_str(), 0) == 0) {
    ::unlinkat(fd_, from.c_str(), 0);
    return true;
  }
  if (errno == EEXIST || Has(to)) return false;
  return ::renameat(fd_, from.c_str(), fd_, to.c_str()) == 0;
}

}  // namespace fs
