/*
 * Moves items into a per-user trash folder and keeps an optional deletion record so that they can
 * be put back. Each trash folder has files/ and info/ subfolders, and each item gets a .trashinfo
 * file. The home trash is used when the item's device matches the home trash's device. Otherwise
 * the volume's top folder holds the trash, as .Trash/UID or .Trash-UID. TrashCan::Move checks the
 * item, opens the record before anything moves, calls Put and then Record. RestoreDeletionRecord
 * reads that record back and renames each item still in the trash to its old place.
 */
#include "undo/trash.h"

#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <vector>

#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "undo/protected_folders.h"
#include "base/unique_fd.h"

namespace {

using fs::DiskName;
using fs::WithoutTrailingSlash;

// Drops trailing slashes but keeps a lone root: "/a//" gives "/a", and "/" stays "/".
std::string WithoutTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// rest below folder, one "/" after the folder's own trailing ones are dropped.
DiskName Under(const DiskName& folder, std::string_view rest) {
  // Folder "/x/" with rest "y" gives "/x/y".
  std::string p = WithoutTrailingSlash(folder).bytes();
  p += '/';
  p += rest;
  return DiskName(std::move(p));
}

std::string Errno(int e) { return std::strerror(e); }

// An unset or empty variable gives an empty name, so callers fall back to another source.
DiskName EnvNative(const char* name) {
  const char* v = ::getenv(name);
  return v && *v ? DiskName(v) : DiskName();
}

// The home trash's folder: $XDG_DATA_HOME/Trash, default ~/.local/share/Trash.
DiskName HomeTrashPath() {
  // XDG_DATA_HOME counts only when it is absolute. Otherwise the path is built from HOME, or from
  // the password entry when HOME is unset.
  DiskName data = EnvNative("XDG_DATA_HOME");
  if (data.empty() || data.bytes()[0] != '/') {
    DiskName home = EnvNative("HOME");
    if (home.empty())
      if (passwd* pw = ::getpwuid(::getuid())) home = DiskName(pw->pw_dir);
    data = Under(home, ".local/share");
  }
  return Under(data, "Trash");
}

// Makes a folder with its missing parents, new ones with this mode (private to the user by
// default). A link to a folder counts as a folder.
bool MakeFolders(const DiskName& path, mode_t mode = 0700) {
  struct stat st;
  // stat follows links, so a link to a folder passes. An existing non-folder gives false.
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = path.bytes().rfind('/');
  // Parents are made first. A path with no slash, or whose only slash leads it, has nothing above
  // to make.
  if (slash != std::string::npos && slash > 0 && !MakeFolders(path.FolderPart(), mode)) return false;
  // EEXIST counts as success, so a folder made by someone else in the meantime is accepted.
  return ::mkdir(path.c_str(), mode) == 0 || errno == EEXIST;
}

// Path= of a .trashinfo: every byte but the unreserved ones and "/" as %XX.
std::string PercentEncode(std::string_view path) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(path.size() + 16);
  // Example: "/a b" gives "/a%20b", and a GBK byte 0xB0 gives "%B0". Any byte can therefore pass
  // through a line-based text file.
  for (unsigned char c : path) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                 c == '_' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

DiskName PercentDecode(const std::string& text) {
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    int hi = -1, lo = -1;
    // A '%' needs two hex digits after it, in either case, to be decoded. "a%2fb" gives "a/b",
    // while "50%" or "%zz" stays literal.
    if (text[i] == '%' && i + 2 < text.size() && (hi = hex(text[i + 1])) >= 0 && (lo = hex(text[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return DiskName(std::move(out));
}

std::string DeletionDate() {
  // Local time, with no zone, in the form yyyy-mm-ddThh:mm:ss.
  time_t now = ::time(nullptr);
  struct tm t;
  ::localtime_r(&now, &t);
  char buf[32];
  ::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &t);
  return buf;
}

// One trash folder: its files/ and info/ open, checked to be the user's own and no links.
struct Bin {
  // Set by the caller only once files/ and info/ are both open.
  bool ok = false;
  std::string why;  // when not ok
  DiskName where;  // for messages
  UniqueFd files, info;
  // The device of the info/ folder, the last one OpenBin opens.
  dev_t dev = 0;
  DiskName topdir;  // the volume's top folder; empty for the home trash
  // Set only for .Trash-UID bins. Their Path= lines omit the volume's top folder.
  bool relative = false;  // Path= relative to topdir
};

bool OpenBin(int trashFd, Bin& bin) {
  const char* names[] = {"files", "info"};
  UniqueFd* fds[] = {&bin.files, &bin.info};
  for (int k = 0; k < 2; ++k) {
    // Missing subfolders are made private (0700). O_NOFOLLOW then refuses a link standing in their
    // place.
    if (::mkdirat(trashFd, names[k], 0700) != 0 && errno != EEXIST) {
      bin.why = Errno(errno);
      return false;
    }
    fds[k]->Reset(::openat(trashFd, names[k], O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!fds[k]->ok() || ::fstat(fds[k]->get(), &st) != 0) {
      bin.why = Errno(errno);
      return false;
    }
    // Another user's files/ or info/ would expose what is put there.
    if (st.st_uid != ::getuid()) {
      bin.why = "不属于当前用户";
      return false;
    }
    bin.dev = st.st_dev;
  }
  return true;
}

}  // namespace

struct TrashCan::Impl {
  struct Parent {
    DiskName native;
    UniqueFd fd;
    DiskName real;
    dev_t dev = 0;
  };

  // Home is opened once. A failure stays in home.why and is not retried.
  bool homeOpened = false;
  Bin home;
  bool homeDevKnown = false;
  dev_t homeDev = 0;
  // One bin per device, kept even when it failed, so a bad volume is tried only once.
  std::map<dev_t, Bin> volumes;
  bool mountsRead = false;
  std::vector<DiskName> mounts;
  // At most eight are kept, each with an open descriptor and its resolved path.
  std::vector<Parent> parents;  // the last folders items came from
  size_t nextParent = 0;
  // Counts items refused for lack of a trash. firstNoTrash keeps the first of their messages.
  int noTrash = 0;
  std::string firstNoTrash;
  // The deletion record, when one is kept.
  std::string exeDir;
  std::string record;
  UniqueFd recordFd;
  size_t recorded = 0;

  // Makes the record before the first item goes: a deletion the history cannot undo never starts.
  void OpenRecord() {
    // Nothing happens without a program folder, or when the record is already open.
    if (exeDir.empty() || recordFd.ok()) return;
    std::string folder = exeDir + kDeletionRecords;
    if (!fs::DirExists(folder)) fs::ForceDirectories(folder);
    std::string stem = folder + "/del" + ShortDate();
    // O_EXCL never overwrites an earlier record: del<date>.ini first, then del<date>-2.ini and so
    // on. Any error other than EEXIST stops the search.
    for (int k = 1; k <= 100000 && !recordFd.ok(); ++k) {
      std::string path = stem + (k == 1 ? std::string() : "-" + std::to_string(k)) + ".ini";
      recordFd.Reset(::open(fs::ToNative(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600));
      if (recordFd.ok()) record = path;
      else if (errno != EEXIST) break;
    }
    // A failure throws before any item moves, since Move calls this first.
    if (!recordFd.ok() || !fs::WriteAll(recordFd.get(), "[deleted]\r\n"))
      throw EInOutError("Cannot create file \"" + stem + ".ini\": " + Errno(errno));
  }

  // The item is in the trash: its lines, at once.
  void Record(const DiskName& original, const DiskName& trashed, const struct stat& st) {
    if (!recordFd.ok()) return;
    // Item k gets four lines, fromK, pathK, trashK and idK (dev:ino), written in one call. For
    // example, the third item writes from3=, path3=, trash3= and id3=.
    std::string k = std::to_string(++recorded);
    std::string text = "from" + k + "=" + fs::FromNative(original) + "\r\npath" + k + "=" + PercentEncode(original.view()) +
                       "\r\ntrash" + k + "=" + PercentEncode(trashed.view()) + "\r\nid" + k + "=" +
                       std::to_string(static_cast<uint64_t>(st.st_dev)) + ":" +
                       std::to_string(static_cast<uint64_t>(st.st_ino)) + "\r\n";
    // The item is already in the trash here, so the message says so along with the write error.
    if (!fs::WriteAll(recordFd.get(), text))
      throw EInOutError("Cannot write file \"" + record + "\": " + Errno(errno) + "\r\n" + fs::FromNative(original) +
                        " 已在回收站中");
  }

  Bin& Home() {
    // The first call decides the outcome, and every later call returns the same bin.
    if (homeOpened) return home;
    homeOpened = true;
    DiskName path = HomeTrashPath();
    home.where = path;
    if (!MakeFolders(path)) {
      home.why = Errno(errno);
      return home;
    }
    UniqueFd trash(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!trash.ok() || ::fstat(trash.get(), &st) != 0) {
      home.why = Errno(errno);
      return home;
    }
    if (st.st_uid != ::getuid()) {
      home.why = "不属于当前用户";
      return home;
    }
    home.ok = OpenBin(trash.get(), home);
    return home;
  }

  // The home trash's file system, also when the trash cannot be made there.
  dev_t HomeDev() {
    // When the home trash cannot be opened, this climbs from its path to the nearest existing
    // folder and takes that folder's device. For example, a missing ~/.local/share/Trash gives the
    // device of ~/.local/share.
    if (!homeDevKnown) {
      homeDevKnown = true;
      Bin& h = Home();
      if (h.ok) {
        homeDev = h.dev;
      } else {
        DiskName p = HomeTrashPath();
        struct stat st;
        while (::stat(p.c_str(), &st) != 0 && p.size() > 1) p = p.FolderPart();
        homeDev = st.st_dev;
      }
    }
    return homeDev;
  }

  // The top folder of the volume holding the real folder real, on device dev.
  DiskName TopDir(const DiskName& real, dev_t dev) {
    // The mount list is read once per can.
    if (!mountsRead) {
      mountsRead = true;
      mounts = MountPoints();
    }
    DiskName best;
    for (const DiskName& m : mounts) {
      DiskName mp = WithoutTrailingSlash(m);
      // The longest mount point at or above real wins. It is accepted only if stat shows it on
      // dev.
      if (fs::SameOrBelow(real, mp) && mp.size() >= best.size()) best = std::move(mp);
    }
    struct stat st;
    if (!best.empty() && ::stat(best.c_str(), &st) == 0 && st.st_dev == dev) return best;
    // No mount point of that device above it (a sub-volume): the highest folder on it.
    DiskName top = real;
    // With no such mount point, this climbs while the parent is still on dev. That yields the
    // highest folder of that device.
    while (top.bytes() != "/") {
      DiskName up = top.FolderPart();
      if (::stat(up.c_str(), &st) != 0 || st.st_dev != dev) break;
      top = up;
    }
    return top;
  }

  Bin& Volume(dev_t dev, const DiskName& real) {
    auto found = volumes.find(dev);
    if (found != volumes.end()) return found->second;
    // The entry is inserted before it is set up, so a failure here is cached too.
    Bin& bin = volumes[dev];
    bin.topdir = TopDir(real, dev);
    std::string uid = std::to_string(::getuid());
    UniqueFd top(::open(bin.topdir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!top.ok()) {
      bin.where = bin.topdir;
      bin.why = Errno(errno);
      return bin;
    }
    // An administrator's shared .Trash: a real folder with the sticky bit, holding one per user.
    UniqueFd shared(::openat(top.get(), ".Trash", O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    // The shared .Trash must be no link and must have the sticky bit. Otherwise the UID subfolder
    // inside it is not used.
    if (shared.ok() && ::fstat(shared.get(), &st) == 0 && (st.st_mode & S_ISVTX)) {
      if (::mkdirat(shared.get(), uid.c_str(), 0700) == 0 || errno == EEXIST) {
        UniqueFd mine(::openat(shared.get(), uid.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (mine.ok() && ::fstat(mine.get(), &st) == 0 && st.st_uid == ::getuid() && OpenBin(mine.get(), bin)) {
          bin.ok = true;
          bin.where = Under(bin.topdir, ".Trash/" + uid);
          return bin;
        }
      }
    }
    std::string own = ".Trash-" + uid;
    bin.where = Under(bin.topdir, own);
    // A failed attempt on the shared folder may have left a reason, which the fallback must not
    // report.
    bin.why.clear();
    if (::mkdirat(top.get(), own.c_str(), 0700) != 0 && errno != EEXIST) {
      bin.why = Errno(errno);
      return bin;
    }
    UniqueFd mine(::openat(top.get(), own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!mine.ok() || ::fstat(mine.get(), &st) != 0) {
      bin.why = Errno(errno);
      return bin;
    }
    // Someone else's folder under that name would see everything put there.
    if (st.st_uid != ::getuid()) {
      bin.why = "不属于当前用户";
      return bin;
    }
    // Group and other bits are removed from an existing .Trash-UID.
    if (st.st_mode & 077) ::fchmod(mine.get(), 0700);
    bin.ok = OpenBin(mine.get(), bin);
    bin.relative = true;
    return bin;
  }

  Parent* ParentOf(const DiskName& native, int& err) {
    // The result points into parents. It lasts only until the next call, which may grow or
    // overwrite the vector.
    for (Parent& p : parents)
      if (p.fd.ok() && p.native == native) return &p;
    UniqueFd fd(::open(native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0) {
      err = errno;
      return nullptr;
    }
    DiskName real = fs::RealPath(native);
    if (real.empty()) {
      err = errno;
      return nullptr;
    }
    Parent p{native, std::move(fd), real, st.st_dev};
    // The ninth distinct folder replaces parents[0], the tenth parents[1], and so on in a ring.
    if (parents.size() < 8) {
      parents.push_back(std::move(p));
      return &parents.back();
    }
    Parent& slot = parents[nextParent];
    nextParent = (nextParent + 1) % parents.size();
    slot = std::move(p);
    return &slot;
  }

  // Puts name (in parent) into bin: the info file first, as its name's reservation, then the
  // item. 0 when done (put: its path in the trash), else the error of the move.
  int Put(Bin& bin, Parent& parent, const DiskName& name, DiskName& put) {
    // The recorded path uses the parent's resolved path, not the spelling asked for.
    const DiskName original = Under(parent.real, name.view());
    std::string_view recorded = original.view();
    // Relative bins drop "topdir/": with topdir /mnt/d, the path /mnt/d/a/b gives "a/b". A root
    // topdir drops only "/".
    if (bin.relative) recorded.remove_prefix(bin.topdir.bytes() == "/" ? 1 : bin.topdir.size() + 1);
    std::string text = "[Trash Info]\nPath=" + PercentEncode(recorded) + "\nDeletionDate=" + DeletionDate() + "\n";
    // Room for ".trashinfo" and a counter within the longest name a folder takes.
    const std::string_view base = name.view().substr(0, 200);
    for (int k = 1; k <= 1000; ++k) {
      std::string spelt(base);
      // Candidates run: name, then name.2 through name.9, then name.TIME-PID-K from the tenth try
      // on.
      if (k > 1 && k < 10) spelt += "." + std::to_string(k);
      else if (k >= 10) spelt += "." + std::to_string(::time(nullptr)) + "-" + std::to_string(::getpid()) + "-" + std::to_string(k);
      const DiskName candidate(std::move(spelt));
      const DiskName infoName(candidate.bytes() + ".trashinfo");
      // O_EXCL makes the info file the claim on the name. EEXIST moves on to the next candidate.
      UniqueFd info(::openat(bin.info.get(), infoName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
      if (!info.ok()) {
        if (errno == EEXIST) continue;
        return errno;
      }
      bool written = ::write(info.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
      int werr = errno;
      // A failed close also counts as a failed write, since the data may not have reached the
      // file.
      if (::close(info.Release()) != 0 && written) written = false, werr = errno;
      if (!written) {
        ::unlinkat(bin.info.get(), infoName.c_str(), 0);
        // errno may be zero after a short write, so EIO stands in.
        return werr ? werr : EIO;
      }
      // A no-replace rename, so that an item already in files/ under that name is never
      // overwritten.
      int rc = ::renameat2(parent.fd.get(), name.c_str(), bin.files.get(), candidate.c_str(), RENAME_NOREPLACE);
      int err = rc == 0 ? 0 : errno;
      if (err == EINVAL || err == ENOSYS) {
        // A file system without a no-replace rename; the trash folder is the user's own.
        struct stat st;
        // Without no-replace support, an existing name is checked first and then a plain rename is
        // done.
        if (::fstatat(bin.files.get(), candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) err = EEXIST;
        else err = ::renameat(parent.fd.get(), name.c_str(), bin.files.get(), candidate.c_str()) == 0 ? 0 : errno;
      }
      if (err == 0) {
        put = Under(bin.where, "files/" + candidate.bytes());
        return 0;
      }
      ::unlinkat(bin.info.get(), infoName.c_str(), 0);
      if (err != EEXIST) return err;
    }
    // Reached after 1000 names were all taken.
    return EEXIST;
  }

  TrashOutcome NoTrashFor(const std::string& gbkPath, const Bin& bin, const std::string& detail, std::string& why) {
    why = "未删除，没有可用的回收站：" + gbkPath + "\r\n" + fs::FromNative(bin.where) + "：" + detail;
    if (noTrash++ == 0) firstNoTrash = why;
    return TrashOutcome::NoTrash;
  }
};

// Without a program folder no deletion record is kept.
TrashCan::TrashCan() : impl_(std::make_unique<Impl>()) {}
TrashCan::TrashCan(const std::string& exeDir) : impl_(std::make_unique<Impl>()) { impl_->exeDir = exeDir; }
TrashCan::~TrashCan() {
  // Flushes the record's lines to disk before the descriptor closes.
  if (impl_->recordFd.ok()) ::fdatasync(impl_->recordFd.get());
}

const std::string& TrashCan::RecordPath() const { return impl_->record; }

TrashOutcome TrashCan::Move(const std::string& gbkPath, std::string& why, bool foldersToo) {
  why.clear();
  DiskName native = fs::ToNative(WithoutTrailingSlash(gbkPath));
  if (native.empty()) {
    why = "未删除：路径为空";
    return TrashOutcome::Missing;
  }
  // A relative path is taken below the current folder.
  if (native.bytes()[0] != '/') native = Under(fs::ToNative(fs::CurrentDir()), native.view());
  const DiskName parentPath = native.FolderPart(), name = native.LastPart();
  if (name.empty() || name.bytes() == "." || name.bytes() == "..") {
    why = "未删除：" + gbkPath;
    return TrashOutcome::NotMoved;
  }
  int err = 0;
  Impl::Parent* parent = impl_->ParentOf(parentPath, err);
  struct stat st;
  // A link is examined itself, not what it leads to, and so the link itself is what gets trashed.
  if (!parent || ::fstatat(parent->fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (parent) err = errno;
    why = "未删除：" + gbkPath + "：" + Errno(err);
    // ENOENT and ENOTDIR mean the item is not there, which callers can tell apart from a refusal.
    return err == ENOENT || err == ENOTDIR ? TrashOutcome::Missing : TrashOutcome::NotMoved;
  }
  if (S_ISDIR(st.st_mode) && !foldersToo) {
    why = "未删除，这是目录：" + gbkPath;
    return TrashOutcome::NotMoved;
  }
  // A folder on another device than its parent is a mount point.
  if (S_ISDIR(st.st_mode) && st.st_dev != parent->dev) {
    why = "未删除，这是另一个卷的挂载点：" + gbkPath;
    return TrashOutcome::NotMoved;
  }
  // Opened only once the item is known to be movable, and before it moves.
  impl_->OpenRecord();
  DiskName original = Under(parent->real, name.view()), put;
  // The home trash is tried only for items on the home trash's device.
  bool onHome = st.st_dev == impl_->HomeDev();
  if (onHome) {
    Bin& home = impl_->Home();
    if (!home.ok) return impl_->NoTrashFor(gbkPath, home, home.why, why);
    err = impl_->Put(home, *parent, name, put);
    if (err == 0) {
      impl_->Record(original, put, st);
      return TrashOutcome::Trashed;
    }
    // The same file system mounted a second time elsewhere: that mount's own trash.
    if (err != EXDEV) {
      why = "未删除：" + gbkPath + "：" + Errno(err);
      return TrashOutcome::NotMoved;
    }
  }
  // Reached for items on other devices, and for an item whose home move gave EXDEV.
  Bin& bin = impl_->Volume(st.st_dev, parent->real);
  if (!bin.ok) return impl_->NoTrashFor(gbkPath, bin, bin.why, why);
  err = impl_->Put(bin, *parent, name, put);
  if (err == 0) {
    impl_->Record(original, put, st);
    return TrashOutcome::Trashed;
  }
  // EXDEV even into the volume's own trash means no trash is reachable on that file system.
  if (err == EXDEV) return impl_->NoTrashFor(gbkPath, bin, Errno(err), why);
  why = "未删除：" + gbkPath + "：" + Errno(err);
  return TrashOutcome::NotMoved;
}

std::string TrashCan::NoTrashMessage() const {
  if (impl_->noTrash == 0) return {};
  if (impl_->noTrash == 1) return impl_->firstNoTrash;
  // With several refusals, the first message is followed by the total count.
  return impl_->firstNoTrash + "\r\n（共 " + std::to_string(impl_->noTrash) + " 项未删除）";
}

bool MoveToTrash(const std::string& gbkPath, std::string& why) {
  // This can has no program folder, so the move leaves no deletion record.
  TrashCan can;
  return can.Move(gbkPath, why) == TrashOutcome::Trashed;
}

std::vector<DeletedItem> ReadDeletionRecord(const std::string& path) {
  std::vector<DeletedItem> items;
  std::string data;
  if (!fs::ReadFile(path, data)) return items;
  bool inSection = false;
  size_t i = 0;
  while (i < data.size()) {
    // Splits at '\r' or '\n'. A "\r\n" pair therefore yields an empty line between them, which has
    // no '=' and is skipped.
    size_t e = data.find_first_of("\r\n", i);
    if (e == std::string::npos) e = data.size();
    std::string line = data.substr(i, e - i);
    i = e + 1;
    if (!line.empty() && line[0] == '[') {
      inSection = AnsiLower(Trim(line)) == "[deleted]";
      continue;
    }
    size_t eq = line.find('=');
    if (!inSection || eq == std::string::npos) continue;
    std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    // The key splits at its first digit: "trash12" gives field "trash" and item 12.
    size_t digits = key.find_first_of("0123456789");
    int k = 0;
    if (digits == std::string::npos || !TryStrToInt(key.substr(digits), k) || k < 1 || k > 10000000) continue;
    std::string field = key.substr(0, digits);
    // Lines come item by item; an item's number names its place.
    if (static_cast<size_t>(k) > items.size()) items.resize(static_cast<size_t>(k));
    DeletedItem& item = items[static_cast<size_t>(k) - 1];
    if (field == "from") {
      item.from = value;
    } else if (field == "path") {
      item.original = PercentDecode(value);
    } else if (field == "trash") {
      item.trashed = PercentDecode(value);
    } else if (field == "id") {
      size_t colon = value.find(':');
      if (colon != std::string::npos) {
        // "2049:131" gives dev 2049 and ino 131. A malformed value reads as 0 and drops the item.
        item.dev = std::strtoull(value.substr(0, colon).c_str(), nullptr, 10);
        item.ino = std::strtoull(value.substr(colon + 1).c_str(), nullptr, 10);
      }
    }
  }
  // A record cut short while an item's lines were written has no whole line for it.
  std::erase_if(items, [](const DeletedItem& d) { return d.original.empty() || d.trashed.empty() || d.ino == 0; });
  return items;
}

TrashRestore RestoreDeletionRecord(const std::string& path) {
  TrashRestore result;
  std::vector<DeletedItem> items = ReadDeletionRecord(path);
  // Items go back in reverse deletion order. If two share an original path, the one deleted later
  // takes the place and the other is reported as taken.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const DeletedItem& d = *it;
    const std::string shown = d.from.empty() ? fs::FromNative(d.original) : d.from;
    struct stat st;
    // The trashed name must still hold the recorded identity. If it does not, the item was emptied
    // or replaced and counts as gone.
    if (::lstat(d.trashed.c_str(), &st) != 0 || static_cast<uint64_t>(st.st_dev) != d.dev ||
        static_cast<uint64_t>(st.st_ino) != d.ino) {
      result.gone.push_back(shown);
      continue;
    }
    const bool inFolder = d.original.bytes().find('/') != std::string::npos;
    const DiskName folder = d.original.FolderPart();
    // lstat sees a dangling link as well, so any entry at the original place counts as taken.
    if (!inFolder || d.original.LastPart().empty() || ::lstat(d.original.c_str(), &st) == 0) {
      result.taken.push_back(shown);
      continue;
    }
    // Missing folders are made again, as a file manager's restore does.
    if (!MakeFolders(folder, 0777)) {
      result.failed.push_back(shown);
      continue;
    }
    // The place was recorded as a real path: a link standing in it now leads elsewhere.
    if (fs::RealPath(folder) != WithoutTrailingSlash(folder)) {
      result.taken.push_back(shown);
      continue;
    }
    // The rename never replaces an item made in the original place since the check above.
    int rc = ::renameat2(AT_FDCWD, d.trashed.c_str(), AT_FDCWD, d.original.c_str(), RENAME_NOREPLACE);
    int err = rc == 0 ? 0 : errno;
    if (err == EINVAL || err == ENOSYS) {
      err = ::lstat(d.original.c_str(), &st) == 0 ? EEXIST
                                                  : (::rename(d.trashed.c_str(), d.original.c_str()) == 0 ? 0 : errno);
    }
    if (err == EEXIST) {
      result.taken.push_back(shown);
      continue;
    }
    if (err != 0) {
      result.failed.push_back(shown);
      continue;
    }
    // files/NAME's record is info/NAME.trashinfo.
    const std::string& trashed = d.trashed.bytes();
    size_t files = trashed.rfind("/files/");
    if (files != std::string::npos)
      ::unlink(DiskName(trashed.substr(0, files) + "/info/" + trashed.substr(files + 7) + ".trashinfo").c_str());
    ++result.restored;
  }
  return result;
}
