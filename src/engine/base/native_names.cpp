#include "base/native_names.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

#include "base/errors.h"
#include "base/fs.h"
#include "base/gbk.h"

namespace fs {

namespace {

bool PlainName(const DiskName& name) {
  const std::string& n = name.bytes();
  return !n.empty() && n != "." && n != ".." && n.find('/') == std::string::npos && n.find('\0') == std::string::npos;
}

}  // namespace

NativeFolder::NativeFolder(const std::string& folder) {
  DiskName native;
  try {
    native = ToNative(folder.empty() ? std::string(".") : folder);
  } catch (const EInOutError&) {
    return;  // a path no folder can have, or one that stands for two: not open
  }
  fd_ = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

NativeFolder::~NativeFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool NativeFolder::Has(const DiskName& native) const {
  struct stat st;
  return fd_ >= 0 && PlainName(native) && ::fstatat(fd_, native.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool NativeFolder::Identify(const DiskName& native, FileId& id) const {
  struct stat st;
  if (fd_ < 0 || !PlainName(native) || ::fstatat(fd_, native.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

bool NativeFolder::Rename(const DiskName& from, const DiskName& to) const {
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

DiskName RawSpelling(const std::string& gbkName) { return DiskName(gbkName); }
DiskName Utf8Spelling(const std::string& gbkName) { return DiskName(gbk::ToUtf8(gbkName)); }

bool RespellName(const std::string& path, bool toGbk) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash + 1 == path.size()) return false;
  std::string name = path.substr(slash + 1);
  // The raw spelling must not read as UTF-8 (it would list as another name), and the UTF-8
  // one must come from whole GBK characters.
  if (gbk::IsValidUtf8(name)) return false;
  const DiskName raw = RawSpelling(name), spelt = Utf8Spelling(name);
  if (gbk::FromUtf8(spelt.bytes()) != name) return false;
  NativeFolder dir(slash == 0 ? std::string("/") : path.substr(0, slash));
  return toGbk ? dir.Rename(spelt, raw) : dir.Rename(raw, spelt);
}

}  // namespace fs
