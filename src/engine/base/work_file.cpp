#include "base/work_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/errors.h"
#include "base/fs.h"

namespace {

std::string FolderOf(const std::string& file) {
  size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

[[noreturn]] void CannotCreate(const std::string& file) { throw EInOutError("Cannot create file \"" + file + "\""); }

// The folder, made if missing: a folder of the user's own, 0700, not a link.
bool TrustedFolder(const std::string& folder) {
  if (!fs::EnsurePrivateDir(folder)) return false;
  struct stat st;
  std::string n = fs::ToNative(folder);
  return ::lstat(n.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

void WriteWorkFile(const std::string& workFile, const std::string& data) {
  if (!TrustedFolder(FolderOf(workFile))) CannotCreate(workFile);
  std::string n = fs::ToNative(workFile);
  int fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) CannotCreate(workFile);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
    ::close(fd);
    CannotCreate(workFile);
  }
  ::fchmod(fd, 0600);
  size_t done = 0;
  while (done < data.size()) {
    ssize_t w = ::write(fd, data.data() + done, data.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      ::close(fd);
      throw EInOutError("I/O error: cannot write " + workFile);
    }
    done += static_cast<size_t>(w);
  }
  if (::close(fd) != 0) throw EInOutError("I/O error: cannot write " + workFile);
}

void DeleteWorkFile(const std::string& workFile) {
  std::string folder = FolderOf(workFile);
  struct stat st;
  std::string n = fs::ToNative(folder);
  if (::lstat(n.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return;
  std::string file = fs::ToNative(workFile);
  if (::lstat(file.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(file.c_str());
}
