#include "base/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <stdlib.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <ctime>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>

#include "base/big_buffer.h"
#include "base/errors.h"
#include "base/gbk.h"
#include "base/name_spellings.h"
#include "base/temp_files.h"
#include "base/two_threads.h"
#include "base/unique_fd.h"
#include "base/walk.h"

namespace fs {

using gbk::AllAscii;

namespace spelling {

std::string StripComponent(const std::string& c) {
  if (c.find_first_not_of('.') == std::string::npos) return c;
  size_t e = c.size();
  while (e > 0 && (c[e - 1] == '.' || c[e - 1] == ' ')) --e;
  return c.substr(0, e);
}

Spellings SpellingsOf(const std::string& name) {
  // A name's GBK bytes are one of its spellings on disk as they are.
  if (AllAscii(name)) return {DiskName(name), {}};
  Spellings s;
  if (!gbk::IsValidUtf8(name)) s.raw = DiskName(name);
  std::string u;
  if (gbk::CommonToUtf8(name, u)) {
    s.utf8 = DiskName(std::move(u));
    return s;
  }
  u = gbk::ToUtf8(name);
  // Only a name that converts there and back unchanged has a UTF-8 form.
  if (gbk::FromUtf8(u) == name) s.utf8 = DiskName(std::move(u));
  if (s.utf8.empty() && s.raw.empty()) s.raw = DiskName(name);  // neither: the bytes as they are
  return s;
}

}  // namespace spelling

namespace {

using spelling::kPathMax;
using spelling::Spellings;
using spelling::SpellingsOf;
using spelling::StripComponent;

// Whether a path holds a "." or a blank (a loop: find_first_of calls memchr once a byte).
bool HasDotOrBlank(const std::string& path) {
  for (char c : path)
    if (c == '.' || c == ' ') return true;
  return false;
}

// Whether Resolve would give the path back as it is, without a look at the disk: ASCII, no NUL,
// not too long, and no name ending in a dot or a blank (nor "." or "..", which Resolve keeps too).
bool IsOwnNative(const std::string& path) {
  if (path.size() > kPathMax) return false;
  const size_t n = path.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (c >= 0x80 || c == 0) return false;
    if ((c == '.' || c == ' ') && (i + 1 == n || path[i + 1] == '/')) return false;
  }
  return true;
}

bool LExists(const std::string& native) {
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0;
}

enum class Found { None, Utf8, Raw, Both };

Found Look(const std::string& prefix, const Spellings& s) {
  bool u = !s.utf8.empty() && LExists(prefix + s.utf8.bytes());
  bool r = !s.raw.empty() && s.raw != s.utf8 && LExists(prefix + s.raw.bytes());
  return u && r ? Found::Both : u ? Found::Utf8 : r ? Found::Raw : Found::None;
}

bool LExists(const DiskName& native) { return LExists(native.bytes()); }

struct Resolved {
  DiskName native;
  NameCoding lastCoding = NameCoding::Any;  // of the last component as chosen
};

// Shows the start of an over-long or refused path, not all of it.
std::string Shortened(const std::string& path) { return path.size() <= 200 ? path : path.substr(0, 200) + "..."; }

[[noreturn]] void Refuse(const std::string& message) { throw EInOutError(message); }

// A GBK path to the bytes on disk, component by component in one pass (no recursion, no copies
// of the path per level). A component is taken in the spelling it has on disk; where it is on
// disk in neither, it is new: written in UTF-8, except a new last component asked for in GBK.
// Trailing dots and blanks: the exact name where it exists, else the name without them; a
// name to create (newLast) always drops them. lenient: where one name stands for two items,
// the UTF-8 one is taken instead of refusing (for questions such as "does it exist").
Resolved Resolve(const std::string& path, bool newLast, NameCoding coding, bool lenient) {
  if (path.find('\0') != std::string::npos) Refuse("Invalid file name (it holds a NUL byte): " + Shortened(path));
  if (path.size() > kPathMax)
    Refuse("File name too long (" + std::to_string(path.size()) + " bytes, at most " + std::to_string(kPathMax) +
           "): " + Shortened(path));
  Resolved r;
  std::string out;  // the disk's bytes, component by component
  out.reserve(path.size() + path.size() / 2);
  bool missing = false;  // a component was not on disk: nothing below it is either
  size_t i = 0;
  for (;;) {
    size_t j = path.find('/', i);
    bool last = j == std::string::npos;
    std::string c = path.substr(i, (last ? path.size() : j) - i);
    std::string stripped = StripComponent(c);
    if (last && newLast) c = stripped;
    if (c.empty() || c == "." || c == "..") {
      out += c;
    } else if (AllAscii(c) && c == stripped) {
      out += c;
      r.lastCoding = NameCoding::Any;
    } else {
      // The exact name first, then without its trailing dots and blanks.
      bool done = false;
      for (const std::string* name : {&c, &stripped}) {
        if (missing || (name == &stripped && stripped == c)) break;
        Spellings s = SpellingsOf(*name);
        Found f = Look(out, s);
        if (f == Found::Both && !lenient)
          Refuse("Two items have the name \"" + *name + "\" (one in GBK bytes, one in UTF-8) in " +
                 Shortened(path.substr(0, i)) + ": neither is taken for the other");
        if (f == Found::None) continue;
        bool raw = f == Found::Raw;
        out += (raw ? s.raw : s.utf8).bytes();
        r.lastCoding = AllAscii(*name) ? NameCoding::Any : raw ? NameCoding::Gbk : NameCoding::Utf8;
        done = true;
        break;
      }
      if (!done) {
        missing = true;
        Spellings s = SpellingsOf(stripped);
        bool raw = s.utf8.empty() || (last && coding == NameCoding::Gbk && !s.raw.empty());
        out += (raw ? s.raw : s.utf8).bytes();
        r.lastCoding = AllAscii(stripped) ? NameCoding::Any : raw ? NameCoding::Gbk : NameCoding::Utf8;
      }
    }
    if (out.size() > kPathMax)
      Refuse("File name too long (more than " + std::to_string(kPathMax) + " bytes on disk): " + Shortened(path));
    if (last) break;
    out += '/';
    i = j + 1;
  }
  r.native = DiskName(std::move(out));
  return r;
}

// The bytes of a path to act on: false where ToNative refuses it.
bool Strict(const std::string& path, DiskName& native) {
  try {
    native = Resolve(path, false, NameCoding::Any, false).native;
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

// The bytes of a path for a question about it (exists? a folder?): false when no item can be
// there (too long, a NUL byte).
bool Probe(const std::string& path, DiskName& native) {
  try {
    native = Resolve(path, false, NameCoding::Any, true).native;
    return true;
  } catch (const EInOutError&) {
    return false;
  }
}

}  // namespace

DiskName RealPath(const DiskName& path) {
  char* r = ::realpath(path.c_str(), nullptr);
  if (!r) return {};
  DiskName real(r);
  ::free(r);
  return real;
}

std::string StripTrailingDotsAndBlanks(const std::string& path) {
  if (!HasDotOrBlank(path)) return path;
  std::string out;
  out.reserve(path.size());
  size_t i = 0;
  for (;;) {
    size_t j = path.find('/', i);
    out += StripComponent(path.substr(i, (j == std::string::npos ? path.size() : j) - i));
    if (j == std::string::npos) break;
    out += '/';
    i = j + 1;
  }
  return out;
}

DiskName ToNative(const std::string& gbkPath) {
  if (IsOwnNative(gbkPath)) return DiskName(gbkPath);
  return Resolve(gbkPath, false, NameCoding::Any, false).native;
}

DiskName ToNewNative(const std::string& gbkPath, NameCoding coding) {
  return Resolve(gbkPath, true, coding, false).native;
}

NameCoding CodingOf(const std::string& path) {
  try {
    return Resolve(path, false, NameCoding::Any, true).lastCoding;
  } catch (const EInOutError&) {
    return NameCoding::Any;
  }
}

NameCoding FolderCoding(const std::string& folder) {
  DiskName nd;
  if (!Probe(folder.empty() ? std::string(".") : folder, nd)) return NameCoding::Any;
  DIR* d = ::opendir(nd.c_str());
  if (!d) return NameCoding::Any;
  size_t utf8 = 0, raw = 0;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (AllAscii(n)) continue;
    ++(gbk::IsValidUtf8(n) ? utf8 : raw);
  }
  ::closedir(d);
  if (raw > utf8) return NameCoding::Gbk;
  return utf8 ? NameCoding::Utf8 : NameCoding::Any;
}

namespace {

// The bytes put in out as they are (ASCII, or not UTF-8: raw GBK, where *raw is then set), else
// converted.
void DecodeInto(std::string_view bytes, std::string& out, bool* raw = nullptr) {
  if (AllAscii(bytes)) {
    out.assign(bytes);
    return;
  }
  if (gbk::CommonFromUtf8(bytes, out)) return;  // in one pass, as most names
  if (gbk::IsValidUtf8(bytes)) {
    out = gbk::FromUtf8(bytes);
    return;
  }
  out.assign(bytes);
  if (raw) *raw = true;
}
std::string Decode(std::string_view bytes) {
  std::string out;
  DecodeInto(bytes, out);
  return out;
}
std::string Decode(std::string&& bytes) {
  if (AllAscii(bytes)) return std::move(bytes);
  std::string out;
  bool raw = false;
  DecodeInto(bytes, out, &raw);
  return raw ? std::move(bytes) : out;
}

}  // namespace

std::string FromNative(const DiskName& native) { return Decode(std::string_view(native.bytes())); }

std::string FromNative(DiskName&& native) { return Decode(std::move(native).bytes()); }

namespace {

// Where a listed name sits in the listing's order: its first 8 bytes (ASCII letters in
// capitals) as one number that orders as those bytes do, and the native name in a pool shared by
// the whole listing. Sorting these instead of the entries themselves settles most comparisons
// with one integer compare and moves no strings.
struct Ordered {
  uint64_t prefix;
  uint32_t off, len;  // the native name in the pool
  uint32_t index;     // the entry as listed (its details, where asked for)
  bool isDir, isLink;
};

// What a stat tells of a listed entry, kept only where details are asked for.
struct Details {
  FileId id;
  int64_t size = 0;
  bool readOnly = false;
};

unsigned char UpperAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

uint64_t OrderPrefix(const char* n, size_t len) {
  uint64_t p = 0;
  for (size_t i = 0; i < 8; ++i) p = p << 8 | (i < len ? UpperAscii(static_cast<unsigned char>(n[i])) : 0);
  return p;
}

// The bytes after the first 8, letters without regard to case: <0, 0 or >0.
int CompareRest(const char* a, size_t al, const char* b, size_t bl) {
  size_t n = std::min(al, bl);
  for (size_t i = 8; i < n; ++i) {
    unsigned char x = UpperAscii(static_cast<unsigned char>(a[i])), y = UpperAscii(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return al < bl ? -1 : al > bl ? 1 : 0;
}

}  // namespace

bool ListDir(const std::string& dir, std::vector<Entry>& out, bool details) {
  out.clear();
  UniqueFd fd = OpenFolder(dir);
  return fd.ok() && ListOpenDir(fd.get(), out, details);
}

bool ListDir(const std::string& dir, std::vector<Entry>& out, FolderNames* names) {
  out.clear();
  UniqueFd fd = OpenFolder(dir);
  return fd.ok() && ListOpenDir(fd.get(), out, false, nullptr, names);
}

namespace {

// File systems of this machine, whose folders take the clock's time at every change of their
// names.
bool KeepsChangeTimes(int64_t type) {
  switch (type) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// Ticks of the file systems' clock are at most 10 ms (at 100 Hz); a folder last changed this
// long before its listing began would show any change since.
constexpr int64_t kChangeTicks = 20'000'000;  // ns

int64_t Nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// The folder's identity and change time, read before its names.
void BeginNames(int dirFd, FolderNames& names) {
  names = FolderNames();
  struct timespec began;
  struct stat st;
  struct statfs sfs;
  // The clock first: a change after it gives the folder a time past began less a tick.
  if (::clock_gettime(CLOCK_REALTIME, &began) != 0 || ::fstat(dirFd, &st) != 0 || ::fstatfs(dirFd, &sfs) != 0) return;
  names.dev = static_cast<uint64_t>(st.st_dev);
  names.ino = static_cast<uint64_t>(st.st_ino);
  names.changed = st.st_ctim;
  names.provable = KeepsChangeTimes(static_cast<int64_t>(sfs.f_type)) &&
                   Nanoseconds(st.st_ctim) < Nanoseconds(began) - kChangeTicks;
}

}  // namespace

bool FolderNames::StillAt(const struct stat& now) const {
  return provable && static_cast<uint64_t>(now.st_dev) == dev && static_cast<uint64_t>(now.st_ino) == ino &&
         now.st_ctim.tv_sec == changed.tv_sec && now.st_ctim.tv_nsec == changed.tv_nsec;
}

UniqueFd OpenFolder(const std::string& dir) {
  DiskName nd;
  if (!Probe(dir.empty() ? std::string(".") : dir, nd)) return UniqueFd();
  return UniqueFd(::open(nd.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

namespace {

// A folder of this many bytes and more (some 20,000 names) is read in two halves at once where
// its names lie in the order of their hashes (an indexed folder of ext4): the second half read
// on another thread from the middle of the hashes on. A listing of many names also sorts them
// and makes its entries on two threads.
constexpr off_t kTwoHalvesFrom = off_t{1} << 20;
// Where the second half of an indexed folder's hashes begins, as a place in the folder.
constexpr off_t kSecondHalf = off_t{1} << 62;

// Whether the folder's places are the hashes of its names, from which another descriptor can
// read on: an indexed folder of ext4, large enough to be worth a second thread.
bool ReadsByHash(int dirFd, const struct stat& st) {
  struct statfs sfs;
  int flags = 0;
  return st.st_size >= kTwoHalvesFrom && ::fstatfs(dirFd, &sfs) == 0 &&
         sfs.f_type == EXT4_SUPER_MAGIC && ::ioctl(dirFd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_INDEX_FL) &&
         ::lseek(dirFd, 0, SEEK_CUR) == 0;
}

// Reads the folder's entries from where fd stands, each given to each(entry, place) with the
// place it was read from; each() false stops the reading there. False on a reading error.
template <class Each>
bool ReadEntries(int fd, off_t place, Each each) {
  alignas(8) char buf[32768];
  for (;;) {
    ssize_t got = ::getdents64(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const struct dirent64*>(buf + at);
      at += e->d_reclen;
      if (!each(e, place)) return true;
      place = e->d_off;  // where the next one lies
    }
  }
}

}  // namespace

namespace {

// One entry of a listing as it is handed on, in the listing's order.
struct Listed {
  std::string name;  // GBK
  std::string_view native;
  bool hidden, isDir, isLink;
  const Details* details;  // where asked for
};

// Reads the folder and sorts its names; then size(count) once, and put(i, entry) for each
// entry in order (from two threads at once for a large folder). False when it cannot be read.
template <class Size, class Put>
bool ListSorted(int dirFd, bool details, FolderNames* kept, Size size, Put put) {
  if (kept) BeginNames(dirFd, *kept);
  // Each name is held once while the folder is read: its bytes in one pool, a small record
  // each; the entries are made once the order is known (300,000 names are never held twice).
  std::vector<Ordered> order;
  std::vector<Details> stats;
  NamePool pool;
  auto take = [&](const struct dirent64* e) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) return;
    size_t len = std::strlen(n);
    Ordered o{OrderPrefix(n, len), pool.Store(std::string_view(n, len), e->d_type, e->d_ino),
              static_cast<uint32_t>(len), static_cast<uint32_t>(stats.size()), false, false};
    struct stat st;
    bool haveStat = false;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      if (::fstatat(dirFd, n, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        haveStat = true;
        type = S_ISLNK(st.st_mode) ? DT_LNK : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
      }
    }
    if (type == DT_LNK) {
      o.isLink = true;
      struct stat target;
      if (::fstatat(dirFd, n, &target, 0) == 0) o.isDir = S_ISDIR(target.st_mode);
    } else {
      o.isDir = type == DT_DIR;
    }
    if (details) {
      Details& d = stats.emplace_back();
      if (!haveStat) haveStat = ::fstatat(dirFd, n, &st, AT_SYMLINK_NOFOLLOW) == 0;
      if (haveStat) {
        d.id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
        if (!o.isDir) {
          d.size = st.st_size;
          d.readOnly = !(st.st_mode & S_IWUSR);
        }
      }
    }
    order.push_back(o);
  };
  // The entries read straight into one buffer, a few hundred a call.
  auto all = [&](const struct dirent64* e, off_t) {
    take(e);
    return true;
  };
  // Room for the records at once, from the folder's size (a record on disk takes at least 12
  // bytes, mostly more): room never written takes no memory, and none is copied as it grows.
  struct stat dirSt;
  const bool sized = ::fstat(dirFd, &dirSt) == 0;
  if (sized && dirSt.st_size > 0) order.reserve(static_cast<size_t>(std::min<off_t>(dirSt.st_size / 12, off_t{1} << 24)));
  UniqueFd second;
  if (sized && ReadsByHash(dirFd, dirSt)) {
    second = UniqueFd(::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (second.ok() && ::lseek(second.get(), kSecondHalf, SEEK_SET) != kSecondHalf) second.Reset();
  }
  if (!second.ok()) {
    if (!ReadEntries(dirFd, 0, all)) return false;
  } else {
    // The second half's records as they come, taken in here once the first half is.
    std::vector<char> rest;
    rest.reserve(static_cast<size_t>(dirSt.st_size));  // at most the folder's own records
    bool restRead = false, firstRead = false;
    BothAtOnce(
        [&] {
          restRead = ReadEntries(second.get(), kSecondHalf, [&](const struct dirent64* e, off_t) {
            rest.insert(rest.end(), reinterpret_cast<const char*>(e), reinterpret_cast<const char*>(e) + e->d_reclen);
            return true;
          });
        },
        [&] {
          firstRead = ReadEntries(dirFd, 0, [&](const struct dirent64* e, off_t place) {
            if (place >= kSecondHalf) return false;
            take(e);
            return true;
          });
        });
    if (!restRead || !firstRead) return false;
    for (size_t at = 0; at < rest.size();) {
      const auto* e = reinterpret_cast<const struct dirent64*>(rest.data() + at);
      at += e->d_reclen;
      take(e);
    }
  }
  // The order of a Windows folder listing: by the names' Unicode characters (UTF-8 bytes keep
  // that order), letters without regard to case; names equal that way by their GBK bytes.
  auto name = [&pool](const Ordered& o) { return std::string_view(pool.Bytes(o.off), o.len); };
  auto less = [&](const Ordered& a, const Ordered& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    int c = CompareRest(pool.Bytes(a.off), a.len, pool.Bytes(b.off), b.len);
    if (c != 0) return c < 0;
    return Decode(name(a)) < Decode(name(b));
  };
  const size_t count = order.size();
  if (count >= kTwoThreadsFrom) {
    // Those whose first bytes come before a middle one and the others, each sorted on a thread:
    // one after the other they are in order (the first bytes decide first).
    std::vector<uint64_t> sample;
    for (size_t i = 0; i < 63; ++i) sample.push_back(order[i * (count / 63)].prefix);
    std::nth_element(sample.begin(), sample.begin() + 31, sample.end());
    const uint64_t middle = sample[31];
    const auto mid = std::partition(order.begin(), order.end(), [middle](const Ordered& o) { return o.prefix < middle; });
    BothAtOnce([&] { std::sort(mid, order.end(), less); }, [&] { std::sort(order.begin(), mid, less); });
  } else {
    std::sort(order.begin(), order.end(), less);
  }
  size(count);
  std::atomic<bool> sawRaw{false};
  auto make = [&](size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const Ordered& o = order[i];
      const std::string_view bytes = name(o);
      Listed en{{}, bytes, bytes[0] == '.', o.isDir, o.isLink, details ? &stats[o.index] : nullptr};
      bool raw = false;
      DecodeInto(bytes, en.name, &raw);
      if (raw) sawRaw.store(true, std::memory_order_relaxed);
      put(i, std::move(en));
    }
  };
  InHalves(count, make);
  if (kept) {
    kept->utf8Only = !sawRaw.load();
    kept->pool = std::move(pool);
  }
  return true;
}

}  // namespace

bool ListOpenDir(int dirFd, std::vector<Entry>& out, bool details, std::vector<DiskName>* natives,
                 FolderNames* kept) {
  out.clear();
  if (natives) natives->clear();
  return ListSorted(
      dirFd, details, kept,
      [&](size_t count) {
        out.resize(count);
        if (natives) natives->resize(count);
      },
      [&](size_t i, Listed&& l) {
        Entry& en = out[i];
        en.name = std::move(l.name);
        en.hidden = l.hidden;
        en.isDir = l.isDir;
        en.isLink = l.isLink;
        if (l.details) {
          en.id = l.details->id;
          en.size = l.details->size;
          en.readOnly = l.details->readOnly;
        }
        if (natives) (*natives)[i] = DiskName(l.native);
      });
}

bool ListNames(const std::string& dir, std::vector<std::string>& names, std::vector<char>& isDir, size_t lead,
               FolderNames* kept) {
  names.assign(lead, std::string());
  isDir.assign(lead, 0);
  UniqueFd fd = OpenFolder(dir);
  return fd.ok() && ListSorted(
                        fd.get(), false, kept,
                        [&](size_t count) {
                          names.resize(lead + count);
                          isDir.resize(lead + count);
                        },
                        [&](size_t i, Listed&& l) {
                          names[lead + i] = std::move(l.name);
                          isDir[lead + i] = l.isDir;
                        });
}

bool ListDirAt(int folderFd, std::vector<Entry>& out, std::vector<DiskName>& natives) {
  // Its own descriptor: the listing reads from the folder's start, whatever was read of it.
  UniqueFd fd(::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.ok()) {
    out.clear();
    natives.clear();
    return false;
  }
  return ListOpenDir(fd.get(), out, true, &natives);
}

bool Exists(const std::string& path) {
  DiskName n;
  return Probe(path, n) && LExists(n);
}

bool FileExists(const std::string& path) {
  DiskName n;
  struct stat st;
  return Probe(path, n) && ::stat(n.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirExists(const std::string& path) {
  DiskName n;
  struct stat st;
  return Probe(path.empty() ? std::string(".") : path, n) && ::stat(n.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsLink(const std::string& path) {
  DiskName n;
  struct stat st;
  return Probe(path, n) && ::lstat(n.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool Identify(const std::string& path, FileId& id) {
  DiskName n;
  struct stat st;
  if (!Probe(path, n) || ::lstat(n.c_str(), &st) != 0) return false;
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

int64_t FileSize(const std::string& path) {
  DiskName n;
  struct stat st;
  if (!Probe(path, n) || ::stat(n.c_str(), &st) != 0) return -1;
  return st.st_size;
}

namespace {

// Opens a file for reading only when it is a plain file: a pipe, socket or device is never
// opened for reading (opening a pipe waits for a writer, reading one may never end). Returns
// the descriptor and its stat, or -1.
int OpenPlainFile(const DiskName& native, struct stat& st) {
  if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  // It may have been swapped for something else between the two looks.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  // O_NONBLOCK stays: reads of a plain file never wait on it, and clearing it cost two calls a file.
  return fd;
}

// The parent folder of a native path and its last name.
void SplitNative(const DiskName& native, DiskName& folder, DiskName& name) {
  folder = native.FolderPart();
  name = native.LastPart();
}

// Fills a new file from in and gives it the source's permission bits and times.
bool FillCopy(int in, int out, const struct stat& st) {
  if (!walk::CopyBytes(in, out)) return false;
  // A volume without modes (FAT) refuses this; the copy is good all the same.
  ::fchmod(out, st.st_mode & 0777);
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  ::futimens(out, times);
  return true;
}

// A copy keeps the source's permission bits and never touches the source. failIfExists: made
// with an exclusive create. Otherwise written beside the target and put in its place, so an
// older copy is replaced whole: a link standing there is replaced, never written through, and
// a copy of a file onto itself changes nothing.
bool CopyNative(const DiskName& from, const DiskName& to, bool failIfExists) {
  struct stat st;
  UniqueFd in(OpenPlainFile(from, st));
  if (!in.ok()) return false;
  if (failIfExists) {
    UniqueFd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!out.ok()) return false;
    bool ok = FillCopy(in.get(), out.get(), st);
    if (::close(out.Release()) != 0) ok = false;
    if (!ok) ::unlink(to.c_str());
    return ok;
  }
  struct stat tst;
  if (::lstat(to.c_str(), &tst) == 0) {
    if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) return true;
    if (S_ISDIR(tst.st_mode)) return false;
  }
  DiskName folder, name, tmp;
  SplitNative(to, folder, name);
  UniqueFd out(MakeTempFile(folder, tmp));
  if (!out.ok()) return false;
  bool ok = FillCopy(in.get(), out.get(), st);
  UnmarkTempFile(out.get());
  if (::close(out.Release()) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), to.c_str()) == 0) return true;
  ::unlink(tmp.c_str());
  return false;
}

}  // namespace

bool Rename(const std::string& fromPath, const std::string& toPath, NameCoding coding) {
  DiskName from, to;
  try {
    Resolved source = Resolve(fromPath, false, NameCoding::Any, false);
    from = std::move(source.native);
    to = ToNewNative(toPath, coding == NameCoding::Any ? source.lastCoding : coding);
  } catch (const EInOutError&) {
    return false;  // a path no item can have, or a name that stands for two items: refused
  }
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  int err = errno;
  if (err == EEXIST) {
    // On a file system that ignores case (a FAT stick), a.txt -> A.txt finds the item itself in
    // the way: that rename replaces nothing.
    struct stat a, b;
    if (from != to && ::lstat(from.c_str(), &a) == 0 && ::lstat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino && a.st_nlink == 1)
      return ::rename(from.c_str(), to.c_str()) == 0;
    return false;
  }
  if (err == EINVAL || err == ENOSYS) {
    // The file system has no no-replace rename: link (which never replaces) for files,
    // a test then rename for folders.
    struct stat st;
    if (::lstat(from.c_str(), &st) != 0) return false;
    if (LExists(to)) return false;
    if (!S_ISDIR(st.st_mode) && ::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
    return ::rename(from.c_str(), to.c_str()) == 0;
  }
  if (err != EXDEV) return false;
  // Another file system: copy, then delete the source by open handles (never through a link,
  // never into another volume, and only what was copied).
  return walk::MoveAcrossFileSystems(from, to);
}

bool CopyFile(const std::string& from, const std::string& to, bool failIfExists) {
  return CopyNative(ToNative(from), ToNative(to), failIfExists);
}

bool DeleteFile(const std::string& path) {
  DiskName folder, name;
  SplitNative(ToNative(path), folder, name);
  UniqueFd dir(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  struct stat st;
  if (!dir.ok() || name.empty() || ::fstatat(dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      S_ISDIR(st.st_mode))
    return false;
  // A read-only file is not deleted, as on Windows: its attributes must be cleared first.
  if (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR)) return false;
  return ::unlinkat(dir.get(), name.c_str(), 0) == 0;
}

bool RemoveDir(const std::string& path) {
  DiskName n;
  return Strict(path, n) && ::rmdir(n.c_str()) == 0;
}

bool CreateDir(const std::string& path) {
  DiskName n;
  try {
    n = ToNewNative(path, NameCoding::Any);
  } catch (const EInOutError&) {
    return false;
  }
  return ::mkdir(n.c_str(), 0777) == 0;
}

bool ForceDirectories(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p.empty()) return false;
  if (DirExists(p)) return true;
  size_t slash = p.rfind('/');
  if (slash != std::string::npos && slash > 0) {
    if (!ForceDirectories(p.substr(0, slash))) return false;
  }
  return CreateDir(p) || DirExists(p);
}

bool EnsurePrivateDir(const std::string& path) {
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  size_t slash = p.rfind('/');
  if (slash != std::string::npos && slash > 0 && !ForceDirectories(p.substr(0, slash))) return false;
  DiskName n = ToNative(p);
  if (::mkdir(n.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat st;
  if (::lstat(n.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
  if ((st.st_mode & 077) != 0) ::chmod(n.c_str(), 0700);
  return true;
}

void ClearAttributes(const std::string& path) {
  DiskName n;
  struct stat st;
  if (Strict(path, n) && ::lstat(n.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
    ::chmod(n.c_str(), (st.st_mode & 07777) | S_IWUSR);
}

bool ReadFile(const std::string& path, std::string& out) {
  struct stat st;
  UniqueFd fd(OpenPlainFile(ToNative(path), st));
  if (!fd.ok()) return false;
  return ReadOpenFile(fd.get(), static_cast<int64_t>(st.st_size), out);
}

bool ReadOpenFile(int fd, int64_t size, std::string& out) {
  // Read into out's own buffer, which a caller reading file after file keeps: no allocation
  // per file. One byte more than the file holds: the usual read then ends short, which for a
  // plain file is its end, in one call. A file that grew meanwhile, or one that tells no size
  // (as under /proc), is read on until its end. Only room beyond what out holds already is
  // filled before the read, not the whole of it file after file.
  std::string& data = out;
  const size_t want = static_cast<size_t>(size) + 1;
  if (data.capacity() < want) ReserveBig(data, want);
  data.resize(want);
  size_t got = 0;
  for (;;) {
    ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      data.clear();
      return false;
    }
    got += static_cast<size_t>(n);
    if (got < data.size()) {
      if (n == 0 || size > 0) break;
      continue;
    }
    data.resize(data.size() * 2);
  }
  data.resize(got);
  return true;
}

UniqueFd OpenPlainFile(const std::string& path, int64_t& size) {
  struct stat st;
  UniqueFd fd(OpenPlainFile(ToNative(path), st));
  size = fd.ok() ? static_cast<int64_t>(st.st_size) : 0;
  return fd;
}

bool ReadAt(int fd, int64_t offset, size_t count, std::string& out) {
  std::string data(count, '\0');
  size_t got = 0;
  while (got < count) {
    ssize_t n = ::pread(fd, data.data() + got, count - got, static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // the file ends here (it may have shrunk meanwhile)
    got += static_cast<size_t>(n);
  }
  data.resize(got);
  out = std::move(data);
  return true;
}

namespace {

// Writes all of data, at the file's position or (at given) at *at.
bool WriteWhole(int fd, std::string_view data, off_t* at) {
  size_t done = 0;
  while (done < data.size()) {
    const char* p = data.data() + done;
    const size_t left = data.size() - done;
    ssize_t n = at ? ::pwrite(fd, p, left, *at) : ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
    if (at) *at += n;
  }
  return true;
}

}  // namespace

bool WriteAll(int fd, std::string_view data) { return WriteWhole(fd, data, nullptr); }

bool WriteAllAt(int fd, std::string_view data, off_t& at) { return WriteWhole(fd, data, &at); }

bool WriteBeside(const DiskName& target, std::string_view data, unsigned mode, bool durable, DiskName& tmp,
                 struct stat* st) {
  tmp.clear();
  size_t slash = target.bytes().rfind('/');
  int fd = MakeTempFile(DiskName(slash == std::string::npos ? std::string() : target.bytes().substr(0, slash + 1)), tmp);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data);
  int err = errno;
  ::fchmod(fd, mode & 07777);
  if (ok && durable && ::fsync(fd) != 0) ok = false, err = errno;
  if (ok && st && ::fstat(fd, st) != 0) ok = false, err = errno;
  UnmarkTempFile(fd);
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (!ok) ::unlink(tmp.c_str());
  errno = err;
  return ok;
}

namespace {

[[noreturn]] void WriteFailed(const std::string& path, int err) {
  throw EInOutError("I/O error: cannot write " + path + ": " + std::strerror(err));
}

}  // namespace

void WriteFile(const std::string& path, const std::string& data) {
  DiskName n = ToNative(path);
  struct stat st;
  // A plain file with one name is replaced through a temporary file beside it, keeping its mode;
  // links and anything else are written in place.
  if (::lstat(n.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
    DiskName tmpName;
    if (WriteBeside(n, data, st.st_mode, false, tmpName)) {
      if (::rename(tmpName.c_str(), n.c_str()) == 0) return;
      int err = errno;
      ::unlink(tmpName.c_str());
      WriteFailed(path, err);
    }
    if (!tmpName.empty()) WriteFailed(path, errno);  // made but not filled: the old content stays
    // no temporary file could be made beside it: written in place below
  }
  // Without waiting for a reader: a pipe or device standing there is refused, never written.
  int fd = ::open(n.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) throw EInOutError("I/O error: cannot create " + path + ": " + std::strerror(errno));
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    throw EInOutError("I/O error: cannot create " + path + ": not a plain file");
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  if (::ftruncate(fd, 0) != 0 || !WriteAll(fd, data)) {
    int e = errno;
    ::close(fd);
    WriteFailed(path, e);
  }
  if (::close(fd) != 0) WriteFailed(path, errno);
}

bool WriteFileDurably(const std::string& path, const std::string& data, bool replace) {
  DiskName target = ToNative(path);
  DiskName dir = target.FolderPart();
  DiskName tmpName;
  if (!WriteBeside(target, data, 0644, true, tmpName)) return false;
  bool ok = replace ? ::rename(tmpName.c_str(), target.c_str()) == 0
                    : ::link(tmpName.c_str(), target.c_str()) == 0;  // never replaces
  ::unlink(tmpName.c_str());
  if (ok) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return ok;
}

std::string CurrentDir() {
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE) return "/";
    buf.resize(buf.size() * 2);
  }
  return FromNative(DiskName(buf.data()));
}

bool SetCurrentDir(const std::string& dir) {
  DiskName n;
  return Strict(dir, n) && ::chdir(n.c_str()) == 0;
}

namespace {
bool MatchFrom(const char* n, const char* m) {
  // Iterative wildcard match with backtracking on the last star.
  const char* star = nullptr;
  const char* back = nullptr;
  auto up = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
  while (*n) {
    if (*m == '*') {
      star = m++;
      back = n;
    } else if (*m == '?' || (*m && up(*m) == up(*n))) {
      ++m;
      ++n;
    } else if (star) {
      m = star + 1;
      n = ++back;
    } else {
      return false;
    }
  }
  while (*m == '*') ++m;
  return *m == 0;
}
}  // namespace

bool MatchesMask(const std::string& name, const std::string& masks) {
  size_t i = 0;
  while (i <= masks.size()) {
    size_t j = masks.find(';', i);
    if (j == std::string::npos) j = masks.size();
    std::string mask = masks.substr(i, j - i);
    i = j + 1;
    if (mask.empty()) continue;
    if (mask == "*.*" || mask == "*") return true;
    // "*." asks for names without an extension
    if (mask == "*.") {
      if (name.find('.') == std::string::npos) return true;
      continue;
    }
    if (MatchFrom(name.c_str(), mask.c_str())) return true;
  }
  return false;
}

std::string HomeDir() {
  const char* h = ::getenv("HOME");
  if (h && *h) return FromNative(DiskName(h));
  if (passwd* pw = ::getpwuid(::getuid())) return FromNative(DiskName(pw->pw_dir));
  return "/";
}

std::vector<std::string> MountedVolumes() {
  std::vector<std::string> v{"/"};
  std::ifstream in("/proc/self/mounts");
  std::string dev, mnt, type, rest;
  while (in >> dev >> mnt >> type && std::getline(in, rest)) {
    if (mnt == "/" || dev.rfind("/dev/", 0) != 0) continue;
    // octal escapes of blanks in mount points
    std::string m;
    for (size_t i = 0; i < mnt.size(); ++i) {
      if (mnt[i] == '\\' && i + 3 < mnt.size()) {
        m += static_cast<char>(std::stoi(mnt.substr(i + 1, 3), nullptr, 8));
        i += 3;
      } else {
        m += mnt[i];
      }
    }
    m = FromNative(DiskName(std::move(m)));
    if (std::find(v.begin(), v.end(), m) == v.end()) v.push_back(m);
  }
  return v;
}

}  // namespace fs
