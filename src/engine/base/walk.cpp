#include "base/walk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/fs.h"
#include "base/unique_fd.h"

namespace walk {
namespace {

using fs::DiskName;

std::function<void(const DiskName&)>& TheHook() {
  static std::function<void(const DiskName&)> hook;
  return hook;
}

void CallHook(const DiskName& path) {
  if (TheHook()) TheHook()(path);
}

using Fd = UniqueFd;

// Where a folder lies: its file system and, where the kernel tells it, its mount (a bind mount
// of a folder of the same file system has the same device but another mount).
struct Place {
  dev_t dev = 0;
  uint64_t mount = 0;
  bool knowsMount = false;
};

Place PlaceOf(int fd, const struct stat& st) {
  Place p;
  p.dev = st.st_dev;
  struct statx sx;
  if (::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) == 0 && (sx.stx_mask & STATX_MNT_ID)) {
    p.mount = sx.stx_mnt_id;
    p.knowsMount = true;
  }
  return p;
}

bool SamePlace(const Place& a, const Place& b) {
  return a.dev == b.dev && (!a.knowsMount || !b.knowsMount || a.mount == b.mount);
}

// The folder part and the last name of a path; false for a path that names no entry of its own
// ("/", ".", "..").
bool SplitPath(const DiskName& path, DiskName& parent, DiskName& name) {
  std::string p = path.bytes();
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  const DiskName trimmed(std::move(p));
  parent = trimmed.FolderPart();
  name = trimmed.LastPart();
  const std::string& n = name.bytes();
  return !n.empty() && n != "." && n != ".." && n != "/";
}

// A folder's entries without "." and "..".
bool ReadNames(int dirFd, std::vector<DiskName>& names) {
  names.clear();
  int fd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return false;
  }
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
    names.emplace_back(n);
  }
  bool ok = errno == 0;
  ::closedir(d);
  return ok;
}

// Opens the sub-folder name of parentFd that was seen as seen, without following a link, and
// only if it still is that folder and lies where the walk started.
int OpenSubFolder(int parentFd, const DiskName& name, const struct stat& seen, const Place& place) {
  int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_dev != seen.st_dev || st.st_ino != seen.st_ino ||
      !SamePlace(PlaceOf(fd, st), place)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// What a copy took: the deletion after it removes these entries only, and a file only as long
// as it has not changed since it was copied.
struct Copied {
  struct Item {
    off_t size;
    struct timespec mtime;
    bool dir;
  };
  dev_t dev = 0;
  std::unordered_map<ino_t, Item> items;

  void Add(const struct stat& st) { items[st.st_ino] = {st.st_size, st.st_mtim, S_ISDIR(st.st_mode)}; }
  bool Allows(const struct stat& st) const {
    if (st.st_dev != dev) return false;
    auto it = items.find(st.st_ino);
    if (it == items.end()) return false;
    const Item& i = it->second;
    if (i.dir || S_ISDIR(st.st_mode)) return i.dir && S_ISDIR(st.st_mode);
    return i.size == st.st_size && i.mtime.tv_sec == st.st_mtim.tv_sec && i.mtime.tv_nsec == st.st_mtim.tv_nsec;
  }
};

// Folder handles kept open down a walk; deeper folders re-open their parent through ".." and
// check it is the folder they came from.
constexpr size_t kOpenLevels = 64;

struct Level {
  Fd fd;
  dev_t dev = 0;
  ino_t ino = 0;
  DiskName name;  // in its parent
  std::vector<DiskName> names;
  size_t next = 0;
  bool whole = true;  // everything below was removed
};

DiskName PathOf(const DiskName& top, const std::vector<Level>& stack, const DiskName& last) {
  DiskName p = top;
  for (size_t i = 1; i < stack.size(); ++i) p /= stack[i].name;
  return p / last;
}

// Removes name in parentFd (shown as path to the hook). only: remove nothing but what it allows.
bool RemoveIn(int parentFd, const DiskName& name, const DiskName& path, const Copied* only) {
  struct stat pst, st;
  if (::fstat(parentFd, &pst) != 0) return false;
  if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (only && !only->Allows(st)) return false;
  if (!S_ISDIR(st.st_mode)) return ::unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT;
  if (st.st_dev != pst.st_dev) return false;  // another volume is mounted here
  Place place = PlaceOf(parentFd, pst);

  std::vector<Level> stack;
  {
    CallHook(path);
    Level top;
    top.fd.Reset(OpenSubFolder(parentFd, name, st, place));
    if (!top.fd.ok()) return false;
    top.dev = st.st_dev;
    top.ino = st.st_ino;
    top.name = name;
    if (!ReadNames(top.fd.get(), top.names)) return false;
    stack.push_back(std::move(top));
  }
  while (true) {
    Level& level = stack.back();
    if (level.next < level.names.size()) {
      const DiskName& n = level.names[level.next++];
      struct stat cst;
      if (::fstatat(level.fd.get(), n.c_str(), &cst, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) level.whole = false;
        continue;
      }
      if (only && !only->Allows(cst)) {
        level.whole = false;
        continue;
      }
      if (!S_ISDIR(cst.st_mode)) {
        if (::unlinkat(level.fd.get(), n.c_str(), 0) != 0 && errno != ENOENT) level.whole = false;
        continue;
      }
      if (cst.st_dev != place.dev) {  // a mounted volume stays, and so do the folders above it
        level.whole = false;
        continue;
      }
      if (TheHook()) CallHook(PathOf(path, stack, n));
      Level sub;
      // A folder swapped for a link (or moved away) since it was seen is not opened.
      sub.fd.Reset(OpenSubFolder(level.fd.get(), n, cst, place));
      if (!sub.fd.ok() || !ReadNames(sub.fd.get(), sub.names)) {
        level.whole = false;
        continue;
      }
      sub.dev = cst.st_dev;
      sub.ino = cst.st_ino;
      sub.name = n;
      if (stack.size() >= kOpenLevels) stack[stack.size() - kOpenLevels].fd.Reset();
      stack.push_back(std::move(sub));
      continue;
    }
    Level done = std::move(stack.back());
    stack.pop_back();
    if (stack.empty()) {
      done.fd.Reset();
      if (!done.whole) return false;
      return ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
    }
    Level& up = stack.back();
    if (!up.fd.ok()) {
      up.fd.Reset(::openat(done.fd.get(), "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      struct stat ust;
      if (!up.fd.ok() || ::fstat(up.fd.get(), &ust) != 0 || ust.st_dev != up.dev || ust.st_ino != up.ino)
        return false;  // the tree was moved under the walk: stop here
    }
    done.fd.Reset();
    if (!done.whole || (::unlinkat(up.fd.get(), done.name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT))
      up.whole = false;
  }
}

// The copy side of a move across file systems.
class TreeCopy {
 public:
  explicit TreeCopy(dev_t dev) {
    copied.dev = dev;
    struct rlimit rl;
    // Two handles a level (source and copy), and room for the rest of the program.
    if (::getrlimit(RLIMIT_NOFILE, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
      maxDepth_ = std::max<long>(8, std::min<long>(maxDepth_, (static_cast<long>(rl.rlim_cur) - 64) / 2));
  }

  // Copies name of srcParent as toName into dstParent (shown as path to the hook).
  bool Copy(int srcParent, int dstParent, const DiskName& name, const DiskName& toName, const struct stat& st,
            const Place& place, const DiskName& path, int depth, bool top) {
    if (S_ISLNK(st.st_mode)) {
      std::vector<char> buf(std::max<size_t>(static_cast<size_t>(st.st_size) + 1, 256));
      ssize_t n;
      while ((n = ::readlinkat(srcParent, name.c_str(), buf.data(), buf.size())) >= static_cast<ssize_t>(buf.size()))
        buf.resize(buf.size() * 2);
      if (n < 0) return false;
      if (::symlinkat(std::string(buf.data(), n).c_str(), dstParent, toName.c_str()) != 0) return false;
      createdTop |= top;
      copied.Add(st);
      return true;
    }
    if (S_ISREG(st.st_mode)) {
      Fd in(::openat(srcParent, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
      struct stat ist;
      if (!in.ok() || ::fstat(in.get(), &ist) != 0 || !S_ISREG(ist.st_mode) || ist.st_ino != st.st_ino) return false;
      Fd out(::openat(dstParent, toName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (!out.ok()) return false;
      createdTop |= top;
      if (!CopyBytes(in.get(), out.get())) return false;
      ::fchmod(out.get(), ist.st_mode & 07777);
      struct timespec times[2] = {ist.st_atim, ist.st_mtim};
      ::futimens(out.get(), times);
      if (::close(out.Release()) != 0) return false;
      copied.Add(ist);
      return true;
    }
    if (!S_ISDIR(st.st_mode)) return false;  // a pipe, socket or device is never read
    if (st.st_dev != place.dev || depth >= maxDepth_) return false;
    CallHook(path);
    Fd src(OpenSubFolder(srcParent, name, st, place));
    if (!src.ok()) return false;
    if (::mkdirat(dstParent, toName.c_str(), 0700) != 0) return false;
    createdTop |= top;
    Fd dst(::openat(dstParent, toName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    std::vector<DiskName> names;
    if (!dst.ok() || !ReadNames(src.get(), names)) return false;
    for (const DiskName& n : names) {
      struct stat cst;
      if (::fstatat(src.get(), n.c_str(), &cst, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) continue;
        return false;
      }
      if (!Copy(src.get(), dst.get(), n, n, cst, place, path / n, depth + 1, false)) return false;
    }
    ::fchmod(dst.get(), st.st_mode & 07777);
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(dst.get(), times);
    copied.Add(st);
    return true;
  }

  Copied copied;
  bool createdTop = false;

 private:
  long maxDepth_ = 256;
};

}  // namespace

namespace {

constexpr int kMaxWalkDepth = 256;

void WalkFolder(int fd, const std::string& folder, const DiskName& native, const Place& place, int depth,
                const std::function<bool(const TreeEntry&)>& visit) {
  std::vector<fs::Entry> entries;
  std::vector<DiskName> natives;
  if (!fs::ListDirAt(fd, entries, natives)) return;
  std::vector<size_t> down;
  for (size_t i = 0; i < entries.size(); ++i) {
    const fs::Entry& e = entries[i];
    TreeEntry t{folder + e.name, e.name, e.isDir, e.isLink, e.id};
    if (visit(t) && e.isDir && !e.isLink && e.id.dev == place.dev) down.push_back(i);
  }
  if (depth >= kMaxWalkDepth) return;
  for (size_t i : down) {
    const fs::Entry& e = entries[i];
    const DiskName sub = native / natives[i];
    CallHook(sub);
    struct stat seen{};
    seen.st_dev = static_cast<dev_t>(e.id.dev);
    seen.st_ino = static_cast<ino_t>(e.id.ino);
    Fd child(OpenSubFolder(fd, natives[i], seen, place));
    if (child.ok()) WalkFolder(child.get(), folder + e.name + "/", sub, place, depth + 1, visit);
  }
}

}  // namespace

bool WalkTree(const std::string& folder, const std::function<bool(const TreeEntry&)>& visit) {
  std::string bytes;
  try {
    bytes = fs::ToNative(folder).bytes();
  } catch (const EngineError&) {
    return false;
  }
  while (bytes.size() > 1 && bytes.back() == '/') bytes.pop_back();
  const DiskName native(std::move(bytes));
  Fd fd(::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  struct stat st;
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return false;
  std::string gbk = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  WalkFolder(fd.get(), gbk, native, PlaceOf(fd.get(), st), 0, visit);
  return true;
}

void SetHookForTests(std::function<void(const DiskName&)> hook) { TheHook() = std::move(hook); }

bool CopyBytes(int in, int out) {
  while (true) {
    ssize_t n = ::sendfile(out, in, nullptr, 1 << 30);
    if (n > 0) continue;
    if (n == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EINVAL && errno != ENOSYS) return false;
    break;
  }
  // sendfile cannot take these two: read and write what is left
  std::vector<char> buf(1 << 16);
  while (true) {
    ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return false;
    if (r == 0) return true;
    if (!fs::WriteAll(out, std::string_view(buf.data(), static_cast<size_t>(r)))) return false;
  }
}

bool RemoveTreeNative(const DiskName& nativePath) {
  DiskName parent, name;
  if (!SplitPath(nativePath, parent, name)) return false;
  Fd p(::open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!p.ok()) return errno == ENOENT;
  return RemoveIn(p.get(), name, nativePath, nullptr);
}

bool RemoveTree(const std::string& gbkPath) { return RemoveTreeNative(fs::ToNative(gbkPath)); }

bool MoveAcrossFileSystems(const DiskName& fromNative, const DiskName& toNative, const DiskName& tempName,
                           const std::function<void(const fs::FileId&)>& placed) {
  DiskName fromParent, fromName, toParent, toName;
  if (!SplitPath(fromNative, fromParent, fromName) || !SplitPath(toNative, toParent, toName)) return false;
  static unsigned counter = 0;
  const DiskName temp =
      tempName.empty() ? DiskName(".quorvel-move-" + std::to_string(::getpid()) + "-" + std::to_string(++counter))
                       : tempName;
  Fd sp(::open(fromParent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  Fd dp(::open(toParent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (!sp.ok() || !dp.ok()) return false;
  struct stat pst, st, tst;
  if (::fstat(sp.get(), &pst) != 0 || ::fstatat(sp.get(), fromName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (::fstatat(dp.get(), toName.c_str(), &tst, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT) return false;
  // The mount point of a volume is not moved.
  if (S_ISDIR(st.st_mode) && st.st_dev != pst.st_dev) return false;
  TreeCopy copy(st.st_dev);
  if (!copy.Copy(sp.get(), dp.get(), fromName, temp, st, PlaceOf(sp.get(), pst), fromNative, 0, true)) {
    if (copy.createdTop) RemoveIn(dp.get(), temp, toParent / temp, nullptr);
    return false;
  }
  // The copy is on the disk before it takes the name, and before anything of the source goes.
  Fd target(::openat(dp.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  bool placedOk = target.ok() && ::syncfs(target.get()) == 0;
  if (placedOk) {
    placedOk = ::renameat2(dp.get(), temp.c_str(), dp.get(), toName.c_str(), RENAME_NOREPLACE) == 0;
    if (!placedOk && (errno == EINVAL || errno == ENOSYS)) {
      // No no-replace rename there: a file gets the name by a link (which never replaces).
      placedOk = !S_ISDIR(st.st_mode) && ::linkat(dp.get(), temp.c_str(), dp.get(), toName.c_str(), 0) == 0 &&
                 ::unlinkat(dp.get(), temp.c_str(), 0) == 0;
    }
  }
  if (!placedOk) {
    RemoveIn(dp.get(), temp, toParent / temp, nullptr);
    return false;
  }
  struct stat cst;
  if (placed && ::fstatat(dp.get(), toName.c_str(), &cst, AT_SYMLINK_NOFOLLOW) == 0)
    placed({static_cast<uint64_t>(cst.st_dev), static_cast<uint64_t>(cst.st_ino)});
  RemoveIn(sp.get(), fromName, fromNative, &copy.copied);
  return true;
}

}  // namespace walk
