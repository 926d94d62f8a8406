/*
 * Creates the program's temporary files through mkostemp, then locks and marks each one. A later
 * start removes the strays: RemoveStrayTempFiles first lists the names of the right shape. It then
 * deletes only regular files that carry the mark, whose lock it can take, and that still sit under
 * the name it read.
 */
#include "base/temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "base/errors.h"
#include "base/fs.h"
#include "base/unique_fd.h"

namespace fs {

namespace {

const char kPrefix[] = ".quorvel-";
const char kMark[] = "user.quorvel";
const char kMarkValue[] = "temp";

bool TempName(const char* n) {
  const size_t p = sizeof(kPrefix) - 1;
  // The length must be the prefix plus exactly six characters, the six that mkostemp fills in.
  if (std::strncmp(n, kPrefix, p) != 0 || std::strlen(n) != p + 6) return false;
  for (size_t i = p; i < p + 6; ++i) {
    char c = n[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

}  // namespace

int MakeTempFile(const DiskName& nativeFolder, DiskName& nativePath) {
  std::string folder = nativeFolder.bytes();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::vector<char> name(folder.begin(), folder.end());
  name.insert(name.end(), kPrefix, kPrefix + sizeof(kPrefix) - 1);
  // mkostemp needs a template ending in six 'X' characters, which it replaces in place within
  // name.
  for (char c : std::string("XXXXXX")) name.push_back(c);
  name.push_back(0);
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  // Locked before it is marked: a start never sees the mark of a file without its lock.
  ::flock(fd, LOCK_EX);
  ::fsetxattr(fd, kMark, kMarkValue, sizeof(kMarkValue) - 1, 0);  // no mark where the disk keeps none
  nativePath = DiskName(name.data());
  return fd;
}

void UnmarkTempFile(int fd) { ::fremovexattr(fd, kMark); }

size_t RemoveStrayTempFiles(const std::string& folder) {
  DiskName native;
  try {
    native = ToNative(folder.empty() ? std::string(".") : folder);
  } catch (const EngineError&) {
    return 0;
  }
  UniqueFd dir(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.ok()) return 0;
  std::vector<DiskName> names;
  // Duplicated because closedir closes the descriptor it is given, while dir must stay open for
  // the openat and unlinkat calls below.
  if (DIR* d = ::fdopendir(::dup(dir.get()))) {
    while (dirent* e = ::readdir(d))
      if (TempName(e->d_name)) names.emplace_back(e->d_name);
    ::closedir(d);
  }
  size_t removed = 0;
  for (const DiskName& n : names) {
    UniqueFd fd(::openat(dir.get(), n.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st, now;
    char mark[16];
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    ssize_t m = ::fgetxattr(fd.get(), kMark, mark, sizeof mark);
    // A file without the mark gives m = -1, which fails the size test before memcmp runs.
    if (m != static_cast<ssize_t>(sizeof(kMarkValue) - 1) || std::memcmp(mark, kMarkValue, m) != 0) continue;
    // Locked: a running program is writing it.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    // The name must still refer to the file that was opened and locked. A file renamed or replaced
    // in between is left alone.
    if (::fstatat(dir.get(), n.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev)
      continue;
    // Only successful unlinks are counted.
    removed += ::unlinkat(dir.get(), n.c_str(), 0) == 0;
  }
  return removed;
}

}  // namespace fs
