#include "base/work_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "base/errors.h"
#include "base/fs.h"
#include "base/unique_fd.h"

namespace {

std::string FolderOf(const std::string& file) {
  size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : file.substr(0, slash);
}

std::string NameOf(const std::string& file) {
  size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

[[noreturn]] void CannotCreate(const std::string& file) { throw EInOutError("Cannot create file \"" + file + "\""); }

// The folder, opened without following a link, when it is the user's own. The file is then
// reached through this handle only, so the folder cannot be swapped after the check.
int OpenOwnFolder(const std::string& folder, bool& wasPrivate) {
  UniqueFd fd(::open(fs::ToNative(folder).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return -1;
  wasPrivate = (st.st_mode & 077) == 0;
  return fd.Release();
}

}  // namespace

void WriteWorkFile(const std::string& workFile, const std::string& data) {
  const std::string folder = FolderOf(workFile);
  const fs::DiskName name = fs::ToNative(NameOf(workFile));
  // Made if missing (0700); someone else's folder, or a link, is refused.
  if (!fs::EnsurePrivateDir(folder)) CannotCreate(workFile);
  bool wasPrivate = false;
  UniqueFd dir(OpenOwnFolder(folder, wasPrivate));
  if (!dir.ok()) CannotCreate(workFile);
  if (!wasPrivate && ::fchmod(dir.get(), 0700) != 0) CannotCreate(workFile);
  // What stands under the name may have been put there by someone else while the folder was
  // open to others (a link, a second name of one of the user's files): it is removed, never
  // written through, and the work file is made anew, the user's alone.
  if (::unlinkat(dir.get(), name.c_str(), 0) != 0 && errno != ENOENT) CannotCreate(workFile);
  UniqueFd fd(::openat(dir.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
  if (!fd.ok()) CannotCreate(workFile);
  ::fchmod(fd.get(), 0600);
  if (!fs::WriteAll(fd.get(), data)) throw EInOutError("I/O error: cannot write " + workFile);
  if (::close(fd.Release()) != 0) throw EInOutError("I/O error: cannot write " + workFile);
}

void DeleteWorkFile(const std::string& workFile) {
  bool wasPrivate = false;
  UniqueFd dir(OpenOwnFolder(FolderOf(workFile), wasPrivate));
  if (!dir.ok()) return;
  const fs::DiskName name = fs::ToNative(NameOf(workFile));
  struct stat st;
  if (::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(st.st_mode))
    ::unlinkat(dir.get(), name.c_str(), 0);
}
