#include "base/folder_batch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "base/errors.h"
#include "base/gbk.h"
#include "base/name_pool.h"
#include "base/name_spellings.h"
#include "base/two_threads.h"
#include "base/unique_fd.h"
#include "base/walk.h"

namespace fs {

using gbk::AllAscii;
using spelling::kPathMax;
using spelling::Spellings;
using spelling::SpellingsOf;
using spelling::StripComponent;

namespace {

// A batch of at least this many items in a folder may list it...
constexpr size_t kListFrom = 64;
// ...and does when the items are not far fewer than the folder's entries: a folder's size on
// disk runs to a few dozen bytes an entry, so this lists when the items are at least about an
// eighth of them. A few items moved into a huge folder are asked about one by one.
constexpr size_t kFolderBytesPerItem = 256;

// The folder part of a path (with its "/") and its last name; false for what only the path
// functions take (a bare name, a path ending in "/", "." or "..", a NUL byte, an over-long path).
// Views of the path: nothing is copied for an item looked up.
bool Split(std::string_view path, std::string_view& folder, std::string_view& name) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos || path.size() > kPathMax || path.find('\0') != std::string_view::npos)
    return false;
  folder = path.substr(0, slash + 1);
  name = path.substr(slash + 1);
  return !name.empty() && name != "." && name != "..";
}

bool IsFolderOrLink(mode_t mode) { return S_ISDIR(mode) || S_ISLNK(mode); }

}  // namespace

namespace {

// The slots of a table looked up at random. A large one asks for huge pages: each look-up in
// it would otherwise also cost a walk of the page tables, which a virtual machine makes dear.
template <class T>
class Slots {
 public:
  Slots() = default;
  Slots(const Slots&) = delete;
  Slots& operator=(const Slots&) = delete;
  Slots(Slots&& o) noexcept : p_(o.p_), n_(o.n_) { o.p_ = nullptr, o.n_ = 0; }
  Slots& operator=(Slots&& o) noexcept {
    std::swap(p_, o.p_);
    std::swap(n_, o.n_);
    return *this;
  }
  ~Slots() { std::free(p_); }
  void Assign(size_t n, const T& value) {
    std::free(p_);
    p_ = nullptr;
    n_ = 0;
    constexpr size_t kHuge = size_t{2} << 20;
    size_t bytes = std::max<size_t>(n * sizeof(T), 1);
    if (bytes >= kHuge) {
      bytes = (bytes + kHuge - 1) / kHuge * kHuge;
      p_ = static_cast<T*>(std::aligned_alloc(kHuge, bytes));
      if (p_) (void)::madvise(p_, bytes, MADV_HUGEPAGE);
    } else {
      p_ = static_cast<T*>(std::malloc(bytes));
    }
    if (!p_) throw std::bad_alloc();
    n_ = n;
    std::fill_n(p_, n, value);
  }
  size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  T& operator[](size_t i) { return p_[i]; }
  const T& operator[](size_t i) const { return p_[i]; }
  const T* begin() const { return p_; }
  const T* end() const { return p_ + n_; }

 private:
  T* p_ = nullptr;
  size_t n_ = 0;
};

// The names of a listed folder: open addressing over one pool of name bytes, with each name's
// hash kept beside it, so that a look-up costs one hash and mostly one comparison, and the
// listing costs no allocation per name. A slot is 8 bytes (the name's length, type and inode
// lie in the pool before it).
class NameTable {
 public:
  // Lists the names first and sizes the table once for them: room for them at most half full,
  // so that a batch that renames every one of them (each leaving a mark where it was) seldom
  // grows the table, and no more (a folder's size on disk overstates its names).
  template <class Next>
  void Fill(Next next) {
    std::vector<Slot> listed;
    std::string_view n;
    unsigned char type;
    uint64_t ino;
    while (next(n, type, ino)) listed.push_back({Store(n, type, ino), Hash(n)});
    Seat(listed);
  }
  // The same from the names of a listing, taken over whole; utf8Only: the listing found no name
  // in raw GBK (none to look for here).
  void Take(NamePool&& names, bool utf8Only) {
    pool_ = std::move(names);
    std::vector<Slot> listed;
    listed.reserve(pool_.Count());
    pool_.ForEach([&](uint32_t off) {
      const std::string_view n = pool_.Name(off);
      if (!utf8Only) Saw(n);
      listed.push_back({off, Hash(n)});
    });
    Seat(listed);
  }
  const NamePool& Pool() const { return pool_; }

 private:
  struct Slot;
  void Seat(const std::vector<Slot>& listed) {
    size_t cap = 16;
    while (cap < listed.size() * 2) cap *= 2;
    Rehash(cap);
    for (const Slot& s : listed) {
      size_t i = Index(s.hash);
      while (slots_[i].off != kEmpty) i = (i + 1) & (cap - 1);
      slots_[i] = s;
    }
    used_ = live_ = listed.size();
  }

 public:
  // place: where the name was found, for EraseAt.
  struct Place {
    size_t slot = SIZE_MAX;
    uint32_t off = kEmpty;
  };
  // The slot a look-up of n starts at, asked for ahead of the look-up.
  void Prefetch(std::string_view n) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[Index(Hash(n))]);
  }
  bool Find(std::string_view n, unsigned char* type, uint64_t* ino = nullptr, Place* place = nullptr) const {
    if (slots_.empty()) return false;
    uint32_t h = Hash(n);
    for (size_t i = Index(h);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& s = slots_[i];
      if (s.off == kEmpty) return false;
      if (s.off != kGone && s.hash == h && Is(s, n)) {
        if (type) *type = TypeOf(s);
        if (ino) *ino = InoOf(s);
        if (place) *place = {i, s.off};
        return true;
      }
    }
  }
  // The name found at place goes, without a look-up: false when the table changed meanwhile
  // (the slot holds another record, or none), for the caller to erase it by its name.
  bool EraseAt(const Place& place) {
    if (place.slot >= slots_.size() || slots_[place.slot].off != place.off) return false;
    slots_[place.slot].off = kGone;
    --live_;
    return true;
  }
  // Whether the name found at place is still there.
  bool Holds(const Place& place) const { return place.slot < slots_.size() && slots_[place.slot].off == place.off; }
  std::string_view NameAt(const Place& place) const { return NameOf(slots_[place.slot]); }
  unsigned char TypeAt(const Place& place) const { return TypeOf(slots_[place.slot]); }
  uint64_t InoAt(const Place& place) const { return InoOf(slots_[place.slot]); }
  // The slot and the record of a place, asked for ahead of their use (a rename between).
  void Prefetch(const Place& place) const {
    if (place.slot >= slots_.size() || place.off >= kGone) return;
    __builtin_prefetch(&slots_[place.slot], 1);
    if (pool_.Holds(place.off)) __builtin_prefetch(pool_.Bytes(place.off));
  }
  void Insert(std::string_view n, unsigned char type, uint64_t ino) {
    // Full of names and marks: the marks go, and the table grows only when the names need it.
    if ((used_ + 1) * 4 >= slots_.size() * 3)
      Rehash(slots_.size() < 16 ? 16 : live_ * 2 < slots_.size() ? slots_.size() : slots_.size() * 2);
    uint32_t h = Hash(n);
    size_t free = SIZE_MAX;
    for (size_t i = Index(h);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (s.off != kEmpty && s.off != kGone && s.hash == h && Is(s, n)) {
        pool_.Set(s.off, type, ino);
        return;
      }
      if (s.off == kGone && free == SIZE_MAX) free = i;
      if (s.off == kEmpty) {
        if (free == SIZE_MAX) {
          free = i;
          ++used_;
        }
        break;
      }
    }
    slots_[free] = {Store(n, type, ino), h};
    ++live_;
  }
  void Erase(std::string_view n) {
    if (slots_.empty()) return;
    uint32_t h = Hash(n);
    for (size_t i = Index(h);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& s = slots_[i];
      if (s.off == kEmpty) return;
      if (s.off != kGone && s.hash == h && Is(s, n)) {
        s.off = kGone;
        --live_;
        return;
      }
    }
  }
  // Whether a name that is not UTF-8 ever came into the table.
  bool HadNonUtf8() const { return nonUtf8_; }
  template <class F>
  void ForEach(F f) const {
    for (const Slot& s : slots_)
      if (s.off != kEmpty && s.off != kGone) f(NameOf(s));
  }

 private:
  // A slot's off: where its name's record (length, type, bytes) starts in the pool, or one of:
  static constexpr uint32_t kEmpty = UINT32_MAX, kGone = UINT32_MAX - 1;
  struct Slot {
    uint32_t off, hash;
  };
  static uint32_t Hash(std::string_view n) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : n) h = (h ^ c) * 16777619u;
    return h;
  }
  // The first slot of a hash: its bits spread by a multiplication and the top ones taken, as
  // names that differ in a digit or two leave FNV's low bits in runs.
  size_t Index(uint32_t h) const { return static_cast<size_t>((h * 0x9E3779B97F4A7C15ull) >> shift_); }
  uint32_t Store(std::string_view n, unsigned char type, uint64_t ino) {
    Saw(n);
    return pool_.Store(n, type, ino);
  }
  void Saw(std::string_view n) {
    if (!nonUtf8_ && !AllAscii(n) && !gbk::IsValidUtf8(n)) nonUtf8_ = true;
  }
  std::string_view NameOf(const Slot& s) const { return pool_.Name(s.off); }
  unsigned char TypeOf(const Slot& s) const { return pool_.Type(s.off); }
  uint64_t InoOf(const Slot& s) const { return pool_.Ino(s.off); }
  bool Is(const Slot& s, std::string_view n) const {
    return pool_.Length(s.off) == n.size() && std::memcmp(pool_.Bytes(s.off), n.data(), n.size()) == 0;
  }
  void Rehash(size_t cap) {
    Slots<Slot> old = std::move(slots_);
    slots_.Assign(cap, Slot{kEmpty, 0});
    used_ = 0;
    shift_ = 64;
    for (size_t c = cap; c > 1; c >>= 1) --shift_;
    for (const Slot& s : old) {
      if (s.off == kEmpty || s.off == kGone) continue;
      size_t i = Index(s.hash);
      while (slots_[i].off != kEmpty) i = (i + 1) & (cap - 1);
      slots_[i] = s;
      ++used_;
    }
  }
  Slots<Slot> slots_;
  NamePool pool_;
  size_t used_ = 0;   // slots not empty: names and the marks of names gone
  size_t live_ = 0;   // names
  unsigned shift_ = 64;
  bool nonUtf8_ = false;
};

}  // namespace

struct FolderBatch::Folder {
  bool ok = false;
  uint32_t serial = 0;
  DiskName native;  // ends in "/"
  UniqueFd fd;         // O_PATH handle of the folder
  dev_t dev = 0;
  ino_t ino = 0;
  bool listed = false;
  bool inodesListed = false;  // the listing's inode numbers are the ones a look at the item gives
  NameTable names;  // native names -> d_type and inode, when listed

  bool Has(const DiskName& n, unsigned char* type = nullptr, uint64_t* ino = nullptr,
           NameTable::Place* place = nullptr) const {
    return names.Find(n.view(), type, ino, place);
  }
  // The same for a name's raw GBK spelling: a folder that never listed a name other than
  // UTF-8 holds none (the usual case), which costs no look-up.
  bool HasRaw(const DiskName& n, unsigned char* type = nullptr, uint64_t* ino = nullptr,
              NameTable::Place* place = nullptr) const {
    if (!names.HadNonUtf8() && !gbk::IsValidUtf8(n.view())) return false;
    return names.Find(n.view(), type, ino, place);
  }
  // The name went; place: where a look-up found it (its slot is then marked without another).
  void Gone(const DiskName& n, const NameTable::Place& place = {}) {
    if (listed && !names.EraseAt(place)) names.Erase(n.view());
  }
  void Came(const DiskName& n, unsigned char type, uint64_t ino) {
    if (listed) names.Insert(n.view(), type, ino);
  }

  bool List() {
    UniqueFd d(::openat(fd.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!d.ok()) return false;
    DIR* dir = ::fdopendir(d.get());
    if (!dir) return false;
    d.Release();
    std::string first;
    uint64_t firstIno = 0;
    names.Fill([&](std::string_view& name, unsigned char& type, uint64_t& ino) {
      while (dirent* e = ::readdir(dir)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        name = n;
        type = e->d_type;
        ino = e->d_ino;
        if (first.empty() && e->d_type != DT_DIR) {
          first = n;
          firstIno = e->d_ino;
        }
        return true;
      }
      return false;
    });
    ::closedir(dir);
    Listed(first, firstIno);
    return true;
  }
  // The same from names a listing read before, taken over whole.
  void Take(FolderNames&& known) {
    names.Take(std::move(known.pool), known.utf8Only);
    std::string first;
    uint64_t firstIno = 0;
    const NamePool& pool = names.Pool();
    uint32_t off;
    if (pool.FindFirst([&](uint32_t at) { return pool.Type(at) != DT_DIR && pool.Length(at) > 0; }, off)) {
      first = pool.Name(off);
      firstIno = pool.Ino(off);
    }
    Listed(first, firstIno);
  }
  void Listed(const std::string& first, uint64_t firstIno) {
    listed = true;
    // Some file systems (an overlay of two) list other inode numbers than a look at the item
    // gives: one look tells whether this one does.
    struct stat fst;
    inodesListed = !first.empty() && ::fstatat(fd.get(), first.c_str(), &fst, AT_SYMLINK_NOFOLLOW) == 0 &&
                   static_cast<uint64_t>(fst.st_ino) == firstIno;
  }
};

// A name of a folder as the path functions would take it: its spelling on disk, and what the
// batch already knows of it.
struct FolderBatch::Hit {
  DiskName native;
  NameCoding coding = NameCoding::Any;
  int present = -1;  // -1 unknown, 0 not on disk, 1 on disk
  unsigned char type = DT_UNKNOWN;
  uint64_t ino = 0;  // from the listing
  NameTable::Place place;  // where the listing holds it
  bool both = false;       // there in both spellings (a lenient look took the UTF-8 one)
  bool haveStat = false;
  struct stat st;
};

FolderBatch::FolderBatch(Listing listing) : listing_(listing) {}
FolderBatch::~FolderBatch() = default;

void FolderBatch::Expect(const std::string& folder, size_t items) {
  size_t& n = expected_[folder.empty() || folder.back() != '/' ? folder + "/" : folder];
  if (items > n) n = items;
}

FolderBatch::Folder* FolderBatch::Get(std::string_view folderPath) {
  // A batch goes from one item to the next of the same folder or two.
  for (Recent& r : recent_)
    if (r.folder && r.path == folderPath) return r.folder;
  std::string path(folderPath);
  Folder* f = Open(path);
  if (f) {
    recent_[1] = std::move(recent_[0]);
    recent_[0] = {std::move(path), f};
  }
  return f;
}

FolderBatch::Folder* FolderBatch::Open(const std::string& folderPath) {
  auto it = byPath_.find(folderPath);
  if (it != byPath_.end()) return it->second->ok ? it->second : nullptr;
  auto f = std::make_unique<Folder>();
  try {
    f->native = ToNative(folderPath);
  } catch (const EInOutError&) {
    f->native.clear();  // a folder the path functions refuse: left to them
  }
  struct stat st;
  if (!f->native.empty()) {
    if (f->native.bytes().back() != '/') f->native = DiskName(std::move(f->native).bytes() + '/');
    f->fd.Reset(::open(f->native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    f->ok = f->fd.ok() && ::fstat(f->fd.get(), &st) == 0 && f->native.size() < kPathMax;
  }
  Folder* raw = f.get();
  f->serial = ++serials_ & ((1u << 29) - 1);
  if (f->ok) {
    f->dev = st.st_dev;
    f->ino = st.st_ino;
    // The same folder reached by another spelling of its path is the same folder.
    auto same = byIdentity_.find({f->dev, f->ino});
    if (same != byIdentity_.end()) raw = same->second;
    if (raw == f.get()) {
      byIdentity_.emplace(std::make_pair(f->dev, f->ino), raw);
      auto e = expected_.find(folderPath);
      size_t items = e == expected_.end() ? 0 : e->second;
      bool worth = items >= kListFrom && static_cast<size_t>(st.st_size) / kFolderBytesPerItem <= items;
      if (listing_ == Listing::Always || (listing_ == Listing::WhenWorthIt && worth)) {
        if (offered_ && offered_.use_count() == 1 && offered_->StillAt(st)) {
          f->Take(std::move(*offered_));
          offered_.reset();
          ++listedCount_;
          ++takenCount_;
        } else if (f->List()) {
          ++listedCount_;
        }
      }
    }
  }
  // A folder that is not there (yet) is asked for again next time: a batch may make it.
  if (!raw->ok) return nullptr;
  if (raw == f.get()) folders_.push_back(std::move(f));
  byPath_.emplace(folderPath, raw);
  return raw;
}

void FolderBatch::ForgetAllBut(const Folder* a, const Folder* b) {
  ++generation_;
  for (Recent& r : recent_)
    if (r.folder != a && r.folder != b) r = Recent();
  for (auto it = byPath_.begin(); it != byPath_.end();)
    it = it->second == a || it->second == b ? std::next(it) : byPath_.erase(it);
  for (auto it = byIdentity_.begin(); it != byIdentity_.end();)
    it = it->second == a || it->second == b ? std::next(it) : byIdentity_.erase(it);
  std::vector<std::unique_ptr<Folder>> kept;
  for (auto& f : folders_)
    if (f.get() == a || f.get() == b) kept.push_back(std::move(f));
  folders_ = std::move(kept);
}

// The last name of a path to act on or ask about, as Resolve takes it: the exact name first,
// then without its trailing dots and blanks; in each, the UTF-8 spelling or the raw GBK one,
// whichever is on disk; neither: the name is not there (UTF-8, unless it has no UTF-8 form).
// False where the path functions refuse (a name standing for two items, unless lenient).
bool FolderBatch::Source(Folder& f, std::string_view view, bool lenient, Hit& hit, Spellings* spelt) {
  // A plain ASCII name that ends in no dot or blank is its own spelling (the usual case).
  if (!view.empty() && view.back() != '.' && view.back() != ' ' && AllAscii(view)) {
    hit.native = DiskName(view);
    if (f.listed) hit.present = f.Has(hit.native, &hit.type, &hit.ino, &hit.place) ? 1 : 0;
  } else {
    const std::string c(view);
    const std::string stripped = StripComponent(c);
    bool done = false;
    Spellings s;  // the spellings of the name asked last: the stripped one, when it is not there
    for (const std::string* name : {&c, &stripped}) {
      if (name == &stripped && stripped == c) break;
      s = name == &c && spelt ? std::move(*spelt) : SpellingsOf(*name);
      bool twoSpellings = !s.raw.empty() && s.raw != s.utf8;
      bool u = false, r = false;
      unsigned char ut = DT_UNKNOWN, rt = DT_UNKNOWN;
      uint64_t uino = 0, rino = 0;
      NameTable::Place uplace, rplace;
      struct stat ust, rst;
      if (f.listed) {
        u = !s.utf8.empty() && f.Has(s.utf8, &ut, &uino, &uplace);
        r = twoSpellings && f.HasRaw(s.raw, &rt, &rino, &rplace);
      } else {
        u = !s.utf8.empty() && ::fstatat(f.fd.get(), s.utf8.c_str(), &ust, AT_SYMLINK_NOFOLLOW) == 0;
        r = twoSpellings && ::fstatat(f.fd.get(), s.raw.c_str(), &rst, AT_SYMLINK_NOFOLLOW) == 0;
      }
      if (u && r && !lenient) return false;
      if (!u && !r) continue;
      hit.both = u && r;
      bool raw = !u;
      hit.native = std::move(raw ? s.raw : s.utf8);
      hit.coding = AllAscii(*name) ? NameCoding::Any : raw ? NameCoding::Gbk : NameCoding::Utf8;
      hit.present = 1;
      hit.type = raw ? rt : ut;
      hit.ino = raw ? rino : uino;
      hit.place = raw ? rplace : uplace;
      if (!f.listed) {
        hit.haveStat = true;
        hit.st = raw ? rst : ust;
      }
      done = true;
      break;
    }
    if (!done) {
      // Not there: its spelling as a new name.
      bool raw = s.utf8.empty();
      hit.native = std::move(raw ? s.raw : s.utf8);
      hit.coding = AllAscii(stripped) ? NameCoding::Any : raw ? NameCoding::Gbk : NameCoding::Utf8;
      hit.present = 0;
    }
  }
  return f.native.size() + hit.native.size() <= kPathMax;
}

// A new last name, as ToNewNative takes it: without trailing dots and blanks; the spelling it
// has on disk where it is there already, else `coding`'s. A listed folder answers from its
// listing; another is asked only about the spelling that will not be made (the rename itself
// finds out whether the one made is taken): one probe at most.
bool FolderBatch::Target(Folder& f, std::string_view name, NameCoding coding, Hit& hit) {
  std::string c = StripComponent(std::string(name));
  if (AllAscii(c)) {
    hit.native = DiskName(std::move(c));
  } else {
    Spellings s = SpellingsOf(c);
    bool twoSpellings = !s.raw.empty() && !s.utf8.empty() && s.raw != s.utf8;
    bool makeRaw = s.utf8.empty() || (coding == NameCoding::Gbk && !s.raw.empty());
    const DiskName& made = makeRaw ? s.raw : s.utf8;
    const DiskName& other = makeRaw ? s.utf8 : s.raw;
    hit.native = made;
    if (twoSpellings) {
      if (f.listed) {
        bool u = f.Has(s.utf8), r = f.HasRaw(s.raw);
        if (u && r) return false;
        if (u || r) hit.native = u ? s.utf8 : s.raw;
      } else {
        struct stat st;
        if (::fstatat(f.fd.get(), other.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) hit.native = other;
      }
    }
  }
  return f.native.size() + hit.native.size() <= kPathMax;
}

NameCoding FolderBatch::CodingOf(const std::string& path) {
  std::string_view folder, name;
  Folder* f = Split(path, folder, name) ? Get(folder) : nullptr;
  if (!f) return fs::CodingOf(path);
  Hit hit;
  if (!Source(*f, name, true, hit)) return NameCoding::Any;
  return hit.coding;
}

NameCoding FolderBatch::FolderCoding(const std::string& folderPath) {
  std::string key = folderPath.empty() || folderPath.back() != '/' ? folderPath + "/" : folderPath;
  auto it = byPath_.find(key);
  Folder* f = it != byPath_.end() && it->second->ok ? it->second : nullptr;
  if (!f || !f->listed) return fs::FolderCoding(folderPath);
  size_t utf8 = 0, raw = 0;
  f->names.ForEach([&](std::string_view n) {
    bool ascii = true;
    for (unsigned char ch : n) ascii = ascii && ch < 0x80;
    if (!ascii) ++(gbk::IsValidUtf8(n) ? utf8 : raw);
  });
  if (raw > utf8) return NameCoding::Gbk;
  return utf8 ? NameCoding::Utf8 : NameCoding::Any;
}

bool FolderBatch::Exists(const std::string& path) { return Exists(path, nullptr); }

void FolderBatch::Mark(const Folder& f, const Hit& hit, Spot& spot) {
  if (hit.present != 1 || !f.listed || hit.place.slot >= UINT32_MAX || f.serial == 0) return;
  spot.folder = f.serial;
  spot.coding = static_cast<uint32_t>(hit.coding);
  spot.both = hit.both;
  spot.slot = static_cast<uint32_t>(hit.place.slot);
  spot.record = hit.place.off;
}

bool FolderBatch::Exists(const std::string& path, Spot* spot) {
  std::string_view folder, name;
  Folder* f = Split(path, folder, name) ? Get(folder) : nullptr;
  if (!f) return fs::Exists(path);
  Hit hit;
  if (!Source(*f, name, true, hit)) return false;
  if (spot) Mark(*f, hit, *spot);
  if (hit.present >= 0) return hit.present == 1;
  struct stat st;
  return ::fstatat(f->fd.get(), hit.native.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

void FolderBatch::ExistAll(size_t n, const std::function<std::string_view(size_t)>& pathOf, std::vector<char>& out,
                           std::vector<Spot>* spots) {
  out.assign(n, 0);
  if (spots && spots->size() < n) spots->resize(n);
  // Each path's folder, found here (a folder is opened and listed once); the others are asked
  // here one by one, as Exists asks.
  std::vector<Folder*> listed(n, nullptr);
  std::string p;
  for (size_t i = 0; i < n; ++i) {
    std::string_view path = pathOf(i), folder, name;
    if (path.empty()) continue;
    Folder* f = Split(path, folder, name) ? Get(folder) : nullptr;
    if (f && f->listed) {
      listed[i] = f;
    } else {
      p.assign(path);
      out[i] = Exists(p, spots ? &(*spots)[i] : nullptr);
    }
  }
  // A listed folder's answers come from its listing alone, which nothing changes meanwhile. The
  // name some paths on is spelt and its slot asked for ahead, so that the look-ups in a large
  // listing do not wait on memory one by one.
  auto look = [&](size_t from, size_t to) {
    constexpr size_t kAhead = 8;
    Spellings spelt[kAhead];
    bool have[kAhead] = {};
    auto ahead = [&](size_t j) {
      have[j % kAhead] = false;
      Folder* f = listed[j];
      if (!f) return;
      std::string_view folder, name;
      Split(pathOf(j), folder, name);
      if (name.empty() || name.back() == '.' || name.back() == ' ') return;
      if (AllAscii(name)) {
        f->names.Prefetch(name);
        return;
      }
      Spellings& s = spelt[j % kAhead];
      s = SpellingsOf(std::string(name));
      have[j % kAhead] = true;
      if (!s.utf8.empty()) f->names.Prefetch(s.utf8.view());
    };
    for (size_t j = from; j < std::min(to, from + kAhead); ++j) ahead(j);
    for (size_t i = from; i < to; ++i) {
      Folder* f = listed[i];
      if (f) {
        std::string_view folder, name;
        Split(pathOf(i), folder, name);
        Hit hit;
        if (Source(*f, name, true, hit, have[i % kAhead] ? &spelt[i % kAhead] : nullptr)) {
          if (spots) Mark(*f, hit, (*spots)[i]);
          out[i] = hit.present == 1;
        }
      }
      if (i + kAhead < to) ahead(i + kAhead);
    }
  };
  InHalves(n, look);
}

bool FolderBatch::FileExists(const std::string& path) {
  std::string_view folder, name;
  Folder* f = Split(path, folder, name) ? Get(folder) : nullptr;
  if (!f) return fs::FileExists(path);
  Hit hit;
  if (!Source(*f, name, true, hit)) return false;
  if (hit.present == 1 && f->listed && hit.type != DT_UNKNOWN && hit.type != DT_LNK) return hit.type != DT_DIR;
  // Not in the listing (made since?), a link, or a folder asked one by one: as FileExists asks.
  struct stat st;
  return ::fstatat(f->fd.get(), hit.native.c_str(), &st, 0) == 0 && !S_ISDIR(st.st_mode);
}

UniqueFd FolderBatch::OpenPlainFile(const std::string& path, struct stat& st) {
  // A file after file of the same folder: its path is not copied to find the folder.
  std::string_view folder, name;
  Folder* f = Split(path, folder, name) ? Get(folder) : nullptr;
  Hit hit;
  // A name the path functions refuse is refused by them.
  if (!f || !Source(*f, name, false, hit)) {
    int64_t size = 0;
    UniqueFd fd = fs::OpenPlainFile(path, size);
    if (fd.ok() && ::fstat(fd.get(), &st) != 0) fd.Reset();
    return fd;
  }
  if (hit.present == 0) return UniqueFd();
  // Only a plain file is opened (nothing that could wait or act on being opened), and it is
  // looked at again once open: it may have been swapped for something else meanwhile. A
  // listing that says plain file is the first look.
  const bool plain = f->listed && hit.present == 1 ? hit.type == DT_REG : hit.haveStat && S_ISREG(hit.st.st_mode);
  if (!plain && (::fstatat(f->fd.get(), hit.native.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))) return UniqueFd();
  UniqueFd fd(::openat(f->fd.get(), hit.native.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.ok() && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) fd.Reset();
  return fd;
}

bool FolderBatch::ReadFile(const std::string& path, std::string& out) {
  struct stat st;
  UniqueFd fd = OpenPlainFile(path, st);
  return fd.ok() && ReadOpenFile(fd.get(), static_cast<int64_t>(st.st_size), out);
}

bool FolderBatch::Identify(const std::string& path, FileId& id, NameCoding* coding, Looked* looked, const Spot* spot) {
  std::string_view folder, name;
  Folder* f = Split(path, folder, name) ? Get(folder) : nullptr;
  if (!f) {
    if (coding) *coding = fs::CodingOf(path);
    return fs::Identify(path, id);
  }
  Hit hit;
  const NameTable::Place place{spot ? spot->slot : SIZE_MAX, spot ? spot->record : 0};
  if (spot && spot->folder != 0 && spot->folder == f->serial && f->listed && f->names.Holds(place)) {
    // Found there by Exists and still there: what a look-up would find again.
    if (spot->both && looked) return false;  // a name standing for two items, as Source refuses it
    hit.native = DiskName(f->names.NameAt(place));
    hit.coding = static_cast<NameCoding>(spot->coding);
    hit.present = 1;
    hit.type = f->names.TypeAt(place);
    hit.ino = f->names.InoAt(place);
    hit.place = place;
  } else if (!Source(*f, name, !looked, hit) || hit.present == 0) {
    return false;
  }
  if (coding) *coding = hit.coding;
  if (looked) *looked = {generation_, f, hit.native, hit.coding, hit.type, hit.place.slot, hit.place.off};
  if (hit.present == 1 && f->listed && f->inodesListed && hit.type != DT_DIR && hit.ino != 0) {
    id = {static_cast<uint64_t>(f->dev), hit.ino};
    return true;
  }
  struct stat st;
  if (hit.haveStat) st = hit.st;
  else if (::fstatat(f->fd.get(), hit.native.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  return true;
}

bool FolderBatch::Rename(const std::string& from, const std::string& to, NameCoding coding, bool clearReadOnly,
                         bool notFolder, Check* check) {
  const bool expect = check && check->expect.Known();
  std::string_view sfolder, sname, tfolder, tname;
  Folder* sf = Split(from, sfolder, sname) ? Get(sfolder) : nullptr;
  Folder* tf = sf && Split(to, tfolder, tname) ? Get(tfolder) : nullptr;
  if (!sf || !tf) {
    // What the path functions alone take; whatever was renamed, the folders may have moved.
    FileId id;
    if (expect && (!fs::Identify(from, id) || id != check->expect)) return false;
    if (clearReadOnly) fs::ClearAttributes(from);
    bool ok = fs::Rename(from, to, coding);
    if (ok) ForgetAllBut(nullptr, nullptr);
    if (ok && check && !fs::Identify(to, check->after)) check->after = check->expect;
    return ok;
  }
  Hit src, dst;
  if (check && check->looked && check->looked->generation == generation_ && check->looked->folder == sf) {
    // Looked up by Identify already: its look at the item below tells whether it is still there.
    src.native = check->looked->native;
    src.coding = check->looked->coding;
    src.type = check->looked->type;
    src.place = {check->looked->slot, check->looked->record};
    // Its place in the listing, wanted again once the rename is done.
    if (sf->listed) sf->names.Prefetch(src.place);
  } else if (!Source(*sf, sname, false, src)) {
    return false;
  }
  // The one look at the item: whether it is read-only, and whether it is a folder or a link.
  bool folderOrLink = !notFolder;
  unsigned char type = src.type;
  FileId id;
  if (clearReadOnly || !notFolder || expect) {
    struct stat st;
    bool have = src.haveStat;
    if (have) st = src.st;
    if (!have && (clearReadOnly || expect || !sf->listed || src.type == DT_UNKNOWN))
      have = ::fstatat(sf->fd.get(), src.native.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (have) id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    // Not the item the journal said would go: it is left where it is.
    if (expect && (!have || id != check->expect)) return false;
    if (have) {
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
      folderOrLink = !notFolder && IsFolderOrLink(st.st_mode);
      if (clearReadOnly && !S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))
        (void)!::fchmodat(sf->fd.get(), src.native.c_str(), (st.st_mode & 07777) | S_IWUSR, 0);
    } else if (!notFolder && sf->listed && src.present == 1) {
      folderOrLink = src.type == DT_DIR || src.type == DT_LNK;
    }
  }
  if (!Target(*tf, tname, coding == NameCoding::Any ? src.coding : coding, dst)) return false;

  const int sd = sf->fd.get(), td = tf->fd.get();
  const char* a = src.native.c_str();
  const char* b = dst.native.c_str();
  bool ok = ::renameat2(sd, a, td, b, RENAME_NOREPLACE) == 0;
  if (!ok) {
    int err = errno;
    struct stat x, y;
    if (err == EEXIST) {
      // On a file system that ignores case (a FAT stick), a.txt -> A.txt finds the item itself
      // in the way: that rename replaces nothing.
      bool same = sf == tf && src.native == dst.native;
      ok = !same && ::fstatat(sd, a, &x, AT_SYMLINK_NOFOLLOW) == 0 && ::fstatat(td, b, &y, AT_SYMLINK_NOFOLLOW) == 0 &&
           x.st_dev == y.st_dev && x.st_ino == y.st_ino && x.st_nlink == 1 && ::renameat(sd, a, td, b) == 0;
    } else if (err == EINVAL || err == ENOSYS) {
      // No no-replace rename here: link (which never replaces) for files, a test then rename
      // for folders.
      if (::fstatat(sd, a, &x, AT_SYMLINK_NOFOLLOW) == 0 && ::fstatat(td, b, &y, AT_SYMLINK_NOFOLLOW) != 0) {
        if (!S_ISDIR(x.st_mode) && ::linkat(sd, a, td, b, 0) == 0) ok = ::unlinkat(sd, a, 0) == 0;
        else ok = ::renameat(sd, a, td, b) == 0;
      }
    } else if (err == EXDEV) {
      // Another file system: copy, then delete the source by open handles.
      FileId made;
      auto placed = [&](const FileId& c) {
        made = c;
        if (check && check->placed) check->placed(c);
      };
      ok = walk::MoveAcrossFileSystems(sf->native / src.native, tf->native / dst.native,
                                       check ? check->crossTemp : DiskName(), placed);
      if (ok) id = made;
    }
  }
  if (!ok) return false;
  if (check) check->after = id.Known() ? id : check->expect;
  sf->Gone(src.native, src.place);
  tf->Came(dst.native, type, id.ino);
  if (folderOrLink) ForgetAllBut(sf, tf);
  return true;
}

bool FolderBatch::Prepare(const std::string& from, const std::string& to, NameCoding coding, bool clearReadOnly,
                          const Check& check, Ready& r) {
  const Looked* looked = check.looked;
  if (!check.expect.Known() || !looked || looked->generation != generation_ || looked->type != DT_REG) return false;
  std::string_view sfolder, sname, tfolder, tname;
  Folder* sf = Split(from, sfolder, sname) ? Get(sfolder) : nullptr;
  Folder* tf = sf && Split(to, tfolder, tname) ? Get(tfolder) : nullptr;
  if (!sf || !tf || looked->folder != sf || !sf->listed) return false;
  Hit dst;
  if (!Target(*tf, tname, coding == NameCoding::Any ? looked->coding : coding, dst)) return false;
  r.sd = sf->fd.get();
  r.td = tf->fd.get();
  r.from = &looked->native;
  r.to = std::move(dst.native);
  r.expect = check.expect;
  r.sf = sf;
  r.tf = tf;
  r.slot = looked->slot;
  r.record = looked->record;
  r.clearReadOnly = clearReadOnly;
  return true;
}

FolderBatch::Outcome FolderBatch::Perform(const Ready& r, FileId& after) {
  struct stat st;
  if (::fstatat(r.sd, r.from->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return Outcome::Refused;
  const FileId id{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
  if (id != r.expect) return Outcome::Refused;
  if (!S_ISREG(st.st_mode) || (r.clearReadOnly && !(st.st_mode & S_IWUSR))) return Outcome::ToRename;
  // Any refusal goes back to Rename, which tries again and knows what to do where a no-replace
  // rename is refused (a file system that ignores case, or has no such rename).
  if (::renameat2(r.sd, r.from->c_str(), r.td, r.to.c_str(), RENAME_NOREPLACE) != 0) return Outcome::ToRename;
  after = id;
  return Outcome::Renamed;
}

void FolderBatch::Performed(const Ready& r, const FileId& after) {
  r.sf->Gone(*r.from, {r.slot, r.record});
  r.tf->Came(r.to, DT_REG, after.ino);
}

}  // namespace fs
