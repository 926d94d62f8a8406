#include "undo/history.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/ini.h"
#include "undo/creation_journal.h"
#include "undo/journal.h"
#include "undo/trash.h"

namespace {

// Where the journals of each kind are, numbered as the index numbers them. Rewrite batches
// are folders of their own, each holding its list.
struct Source {
  const char* folder;
  bool nested;
};
const Source kSources[] = {
    {"改名日记", false}, {"移动日记", false}, {"创建日记", false}, {"改写日记", true}, {kDeletionRecords, false},
};
constexpr int kSourceCount = sizeof kSources / sizeof kSources[0];

const char kIndexName[] = ".history";
const char kIndexHeader[] = "quorvel history 1";

const BatchKind kKinds[] = {BatchKind::Rename,  BatchKind::Move,         BatchKind::FolderPerFile, BatchKind::NewFiles,
                            BatchKind::Rewrite, BatchKind::NameEncoding, BatchKind::Deletion};

// A journal as the index knows it.
struct Indexed {
  uint64_t seq = 0;
  int source = 0;
  std::string name;  // GBK, below the source's folder
  uint64_t ino = 0;
  int64_t born = 0;  // when the file was made: a new journal under a removed one's name and inode is another
  int64_t size = 0, mtime = 0;
  BatchKind kind = BatchKind::Rename;
  size_t count = 0;
  bool undone = false;
  std::string folder;
};

std::string Key(int source, const std::string& name) { return std::to_string(source) + '\t' + name; }

std::string JournalPath(const std::string& exeDir, int source, const std::string& name) {
  return exeDir + kSources[source].folder + "/" + name;
}

bool KindNamed(const std::string& name, BatchKind& kind) {
  for (BatchKind k : kKinds)
    if (name == KindName(k)) {
      kind = k;
      return true;
    }
  return false;
}

bool ToU64(const std::string& s, uint64_t& v) {
  if (s.empty() || s.size() > 20 || s.find_first_not_of("0123456789") != std::string::npos) return false;
  v = std::strtoull(s.c_str(), nullptr, 10);
  return true;
}

bool ToI64(const std::string& s, int64_t& v) {
  uint64_t u;
  bool negative = !s.empty() && s[0] == '-';
  if (!ToU64(negative ? s.substr(1) : s, u) || u > static_cast<uint64_t>(INT64_MAX)) return false;
  v = negative ? -static_cast<int64_t>(u) : static_cast<int64_t>(u);
  return true;
}

// seq, source, name, ino, born, size, mtime, kind, count, undone, folder (the rest of the line).
bool ParseIndexLine(const std::string& line, Indexed& x) {
  std::vector<std::string> f;
  size_t i = 0;
  while (f.size() < 10) {
    size_t tab = line.find('\t', i);
    if (tab == std::string::npos) return false;
    f.push_back(line.substr(i, tab - i));
    i = tab + 1;
  }
  x.folder = line.substr(i);
  uint64_t source, count, undone;
  if (!ToU64(f[0], x.seq) || !ToU64(f[1], source) || source >= kSourceCount || f[2].empty() || !ToU64(f[3], x.ino) ||
      !ToI64(f[4], x.born) || !ToI64(f[5], x.size) || !ToI64(f[6], x.mtime) || !KindNamed(f[7], x.kind) ||
      !ToU64(f[8], count) || !ToU64(f[9], undone))
    return false;
  x.source = static_cast<int>(source);
  x.name = f[2];
  x.count = static_cast<size_t>(count);
  x.undone = undone != 0;
  return true;
}

std::string IndexLine(const Indexed& x) {
  return std::to_string(x.seq) + '\t' + std::to_string(x.source) + '\t' + x.name + '\t' + std::to_string(x.ino) + '\t' +
         std::to_string(x.born) + '\t' + std::to_string(x.size) + '\t' + std::to_string(x.mtime) + '\t' + KindName(x.kind) + '\t' +
         std::to_string(x.count) + '\t' + (x.undone ? "1" : "0") + '\t' + x.folder + '\n';
}

// A name or folder the index's lines can hold.
bool Indexable(const std::string& s) { return s.find_first_of("\t\r\n") == std::string::npos; }

std::unordered_map<std::string, Indexed> LoadIndex(const std::string& exeDir) {
  std::unordered_map<std::string, Indexed> index;
  std::string data;
  if (!fs::ReadFile(exeDir + kIndexName, data)) return index;
  size_t i = data.find('\n');
  if (i == std::string::npos || data.compare(0, i, kIndexHeader) != 0) return index;  // another format: read afresh
  ++i;
  while (i < data.size()) {
    size_t e = data.find('\n', i);
    if (e == std::string::npos) break;  // a line cut short
    Indexed x;
    if (ParseIndexLine(data.substr(i, e - i), x)) index[Key(x.source, x.name)] = std::move(x);
    i = e + 1;
  }
  return index;
}

std::string IndexText(const std::vector<const Indexed*>& entries) {
  std::string text = std::string(kIndexHeader) + "\n";
  for (const Indexed* x : entries) text += IndexLine(*x);
  return text;
}

// --- reading the journals ---

bool EndsWithIni(const std::string& name) {
  return name.size() > 4 && AnsiLower(name.substr(name.size() - 4)) == ".ini";
}

struct Found {
  int source;
  std::string name;  // GBK
  uint64_t ino;
  int64_t born, size, mtime;
};

int64_t Nanoseconds(const struct statx_timestamp& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The journals of one folder (native), named below prefix.
void ScanFolder(int dirFd, int source, const std::string& prefix, bool nested, std::vector<Found>& out) {
  DIR* d = ::fdopendir(dirFd);
  if (!d) {
    ::close(dirFd);
    return;
  }
  while (dirent* e = ::readdir(d)) {
    const char* n = e->d_name;
    if (n[0] == '.') continue;  // ".", "..", the companions and the index
    struct statx st;
    if (::statx(::dirfd(d), n, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) continue;
    std::string name = prefix + fs::FromNative(fs::DiskName(n));
    if (nested) {
      if (!S_ISDIR(st.stx_mode)) continue;
      int sub = ::openat(::dirfd(d), n, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (sub >= 0) ScanFolder(sub, source, name + "/", false, out);
    } else if (S_ISREG(st.stx_mode) && EndsWithIni(name)) {
      int64_t born = (st.stx_mask & STATX_BTIME) ? Nanoseconds(st.stx_btime) : 0;
      out.push_back({source, std::move(name), st.stx_ino, born, static_cast<int64_t>(st.stx_size), Nanoseconds(st.stx_mtime)});
    }
  }
  ::closedir(d);
}

std::vector<Found> ScanJournals(const std::string& exeDir) {
  std::vector<Found> found;
  for (int s = 0; s < kSourceCount; ++s) {
    fs::DiskName native;
    try {
      native = fs::ToNative(exeDir + kSources[s].folder);
    } catch (const std::exception&) {
      continue;
    }
    int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) ScanFolder(fd, s, "", kSources[s].nested, found);
  }
  return found;
}

std::string FolderOf(const std::string& path) {
  std::string d = DirWithSlash(path);
  if (d.size() > 1) d.pop_back();
  return d;
}

// The deepest folder that holds every path given to it.
class CommonFolder {
 public:
  void Add(const std::string& path) {
    if (path.empty() || path[0] != '/') return;
    std::string f = FolderOf(path);
    if (!any_) {
      folder_ = f;
      any_ = true;
      return;
    }
    while (folder_ != "/" && !(f == folder_ || (f.size() > folder_.size() && f.compare(0, folder_.size(), folder_) == 0 &&
                                                f[folder_.size()] == '/')))
      folder_ = FolderOf(folder_);
  }
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  bool any_ = false;
};

// A "new=old" line of a rename or move journal. Without the disk: at the "=" before the old
// path's "/"; where several could be, the journal's own reading (the disk) decides, then a
// split that keeps both in one folder, then the first.
bool SplitPair(const std::string& line, std::string& now, std::string& before) {
  if (line.empty() || line[0] != '/') return false;
  std::vector<size_t> at;
  for (size_t p = line.find("=/"); p != std::string::npos; p = line.find("=/", p + 1)) at.push_back(p);
  if (at.empty()) return false;
  if (at.size() > 1) {
    if (SplitJournalPair(line, now, before)) return true;
    for (size_t p : at)
      if (DirWithSlash(line.substr(0, p)) == DirWithSlash(line.substr(p + 1))) {
        now = line.substr(0, p);
        before = line.substr(p + 1);
        return true;
      }
  }
  now = line.substr(0, at[0]);
  before = line.substr(at[0] + 1);
  return true;
}

std::vector<HistoryItem> PairItems(const std::string& path) {
  std::vector<HistoryItem> items;
  for (const std::string& pair : ReadJournal(path).pairs) {
    std::string now, before;
    if (SplitPair(pair, now, before)) items.push_back({std::move(before), std::move(now)});
  }
  return items;
}

std::vector<HistoryItem> CreationItems(const CreationJournal& j) {
  std::vector<HistoryItem> items;
  for (const std::string& line : j.lines) {
    std::string v = CreationValue(line);
    if (v.empty() || v[0] != '/') continue;
    // na: a listed file moved into the folder made for it; di: what was made.
    if (AnsiLower(line.substr(0, 2)) == "na") items.push_back({JoinPath(FolderOf(FolderOf(v)), ExtractFileName(v)), v});
    else items.push_back({"", v});
  }
  return items;
}

std::vector<HistoryItem> RewriteItems(const std::string& path) {
  std::vector<HistoryItem> items;
  std::unordered_set<std::string> seen;
  for (const std::string& line : IniFile(path).ReadSectionValues("rewrite")) {
    size_t eq = line.rfind('=');  // kept copies never hold one
    if (eq == std::string::npos || line[0] != '/') continue;
    std::string file = line.substr(0, eq);
    if (seen.insert(file).second) items.push_back({file, file});
  }
  return items;
}

std::vector<HistoryItem> DeletionItems(const std::string& path) {
  std::vector<HistoryItem> items;
  for (const DeletedItem& d : ReadDeletionRecord(path))
    items.push_back({d.from.empty() ? fs::FromNative(d.original) : d.from, fs::FromNative(d.trashed)});
  return items;
}

// What a journal holds: its kind, items and folder.
void Summarize(const std::string& path, int source, Indexed& x) {
  std::vector<HistoryItem> items;
  switch (source) {
    case 0:
    case 1: {
      items = PairItems(path);
      bool respelt = !items.empty() && std::all_of(items.begin(), items.end(), [](const HistoryItem& i) {
        return i.before == i.after;
      });
      x.kind = respelt ? BatchKind::NameEncoding : source == 0 ? BatchKind::Rename : BatchKind::Move;
      x.count = items.size();
      break;
    }
    case 2: {
      CreationJournal j = ReadCreationJournal(path);
      x.kind = j.folders ? BatchKind::FolderPerFile : BatchKind::NewFiles;
      items = CreationItems(j);
      x.count = static_cast<size_t>(
          std::count_if(items.begin(), items.end(), [](const HistoryItem& i) { return i.before.empty(); }));
      break;
    }
    case 3:
      x.kind = BatchKind::Rewrite;
      items = RewriteItems(path);
      x.count = items.size();
      break;
    default:
      x.kind = BatchKind::Deletion;
      items = DeletionItems(path);
      x.count = items.size();
      break;
  }
  CommonFolder common;
  for (const HistoryItem& i : items) common.Add(i.before.empty() ? i.after : i.before);
  x.folder = common.Folder();
}

// --- which batch changed which batch's items ---

// Paths, with every folder above them, so that a path is found to touch one of them when it is
// one of them, lies inside one, or holds one.
class PathSet {
 public:
  void Add(const std::string& p) {
    if (p.empty()) return;
    exact_.insert(p);
    for (size_t q = p.find('/', 1); q != std::string::npos; q = p.find('/', q + 1)) above_.insert(p.substr(0, q));
  }
  bool Touches(const std::string& p) const {
    if (p.empty()) return false;
    if (exact_.count(p) || above_.count(p)) return true;
    for (size_t q = p.find('/', 1); q != std::string::npos; q = p.find('/', q + 1))
      if (exact_.count(p.substr(0, q))) return true;
    return false;
  }

 private:
  std::unordered_set<std::string> exact_, above_;
};

// What a batch took (its items' places before) and what it left (their places after).
struct Footprint {
  BatchKind kind;
  PathSet took, left;
  std::vector<std::string> tookList, leftList;
};

Footprint FootprintOf(const HistoryEntry& e) {
  Footprint f{e.kind, {}, {}, {}, {}};
  for (const HistoryItem& i : ItemsOf(e)) {
    if (!i.before.empty()) {
      f.took.Add(i.before);
      f.tookList.push_back(i.before);
    }
    // What went to the trash is out of every other batch's way.
    if (e.kind != BatchKind::Deletion && !i.after.empty()) {
      f.left.Add(i.after);
      f.leftList.push_back(i.after);
    }
  }
  return f;
}

// A rewrite changes what a file holds and a name encoding how its name is spelt: either undoes
// alone, in any order.
bool Commute(BatchKind a, BatchKind b) {
  return (a == BatchKind::Rewrite && b == BatchKind::NameEncoding) ||
         (a == BatchKind::NameEncoding && b == BatchKind::Rewrite);
}

// The later batch took what the earlier left, or left something where the earlier took from.
bool Touches(const Footprint& earlier, const Footprint& later) {
  if (Commute(earlier.kind, later.kind)) return false;
  for (const std::string& p : later.tookList)
    if (earlier.left.Touches(p)) return true;
  for (const std::string& p : later.leftList)
    if (earlier.took.Touches(p)) return true;
  return false;
}

bool KeepsItsItems(BatchKind k) { return k == BatchKind::Rewrite || k == BatchKind::NameEncoding; }

// Of two batches whose journals were written within one tick of the clock: a ran before b when
// b took what a left, and that is gone from there now (or b left it in place).
bool RanBefore(const Footprint& a, const Footprint& b) {
  if (Commute(a.kind, b.kind)) return false;
  for (const std::string& p : b.tookList)
    if (a.left.Touches(p) && (KeepsItsItems(b.kind) || !fs::Exists(p))) return true;
  return false;
}

HistoryEntry EntryOf(const std::string& exeDir, const Indexed& x) {
  HistoryEntry e;
  e.kind = x.kind;
  e.journal = JournalPath(exeDir, x.source, x.name);
  e.folder = x.folder;
  e.time = x.mtime;
  e.seq = x.seq;
  e.count = x.count;
  e.undone = x.undone;
  return e;
}

// Past this many journals of one tick (a program folder copied in whole), their order is left
// to kind and name: weighing each against each would take longer than it is worth.
constexpr size_t kLargestTieWeighed = 64;

// New journals, oldest first: by time, and within one tick by what each did to the others'
// items, then by kind and name.
void OrderNew(const std::string& exeDir, std::vector<Indexed*>& fresh) {
  auto fallback = [](const Indexed* a, const Indexed* b) {
    if (a->mtime != b->mtime) return a->mtime < b->mtime;
    if (a->kind != b->kind) return a->kind < b->kind;
    return a->name < b->name;
  };
  std::sort(fresh.begin(), fresh.end(), fallback);
  for (size_t i = 0; i < fresh.size();) {
    size_t j = i;
    while (j < fresh.size() && fresh[j]->mtime == fresh[i]->mtime) ++j;
    const size_t n = j - i;
    if (n > 1 && n <= kLargestTieWeighed) {
      std::vector<Indexed*> group(fresh.begin() + i, fresh.begin() + j);
      std::vector<Footprint> prints;
      for (Indexed* x : group) prints.push_back(FootprintOf(EntryOf(exeDir, *x)));
      // first[a][b]: a ran before b, and not the other way round as well.
      std::vector<std::vector<char>> first(n, std::vector<char>(n, 0));
      for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b)
          if (a != b) first[a][b] = RanBefore(prints[a], prints[b]);
      for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b)
          if (first[a][b] && first[b][a]) first[a][b] = first[b][a] = 0;
      std::vector<bool> placed(n, false);
      for (size_t k = i; k < j; ++k) {
        // The first (in the fallback order) that no unplaced batch ran before; in a circle, the first.
        size_t pick = n;
        for (size_t a = 0; a < n && pick == n; ++a) {
          if (placed[a]) continue;
          bool free = true;
          for (size_t b = 0; b < n && free; ++b) free = placed[b] || !first[b][a];
          if (free) pick = a;
        }
        for (size_t a = 0; a < n && pick == n; ++a)
          if (!placed[a]) pick = a;
        placed[pick] = true;
        fresh[k] = group[pick];
      }
    }
    i = j;
  }
}

bool Newer(const HistoryEntry& a, const HistoryEntry& b) {
  if (a.time != b.time) return a.time > b.time;
  return a.seq > b.seq;
}

}  // namespace

const char* KindName(BatchKind kind) {
  switch (kind) {
    case BatchKind::Rename: return "rename";
    case BatchKind::Move: return "move";
    case BatchKind::FolderPerFile: return "folder-per-file";
    case BatchKind::NewFiles: return "new-files";
    case BatchKind::Rewrite: return "rewrite";
    case BatchKind::NameEncoding: return "name-encoding";
    case BatchKind::Deletion: return "deletion";
  }
  return "";
}

const char* KindCaption(BatchKind kind) {
  switch (kind) {
    case BatchKind::Rename: return "改名";
    case BatchKind::Move: return "移动";
    case BatchKind::FolderPerFile: return "建目录移入";
    case BatchKind::NewFiles: return "生成文件";
    case BatchKind::Rewrite: return "改写";
    case BatchKind::NameEncoding: return "文件名编码";
    case BatchKind::Deletion: return "删除到回收站";
  }
  return "";
}

std::string TimeText(int64_t nanoseconds) {
  time_t t = static_cast<time_t>(nanoseconds / 1000000000);
  struct tm tm;
  if (!::localtime_r(&t, &tm)) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d-%d-%d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec);
  return buf;
}

std::vector<HistoryItem> ItemsOf(const HistoryEntry& entry) {
  switch (entry.kind) {
    case BatchKind::Rename:
    case BatchKind::Move:
    case BatchKind::NameEncoding: return PairItems(entry.journal);
    case BatchKind::FolderPerFile:
    case BatchKind::NewFiles: return CreationItems(ReadCreationJournal(entry.journal));
    case BatchKind::Rewrite: return RewriteItems(entry.journal);
    case BatchKind::Deletion: return DeletionItems(entry.journal);
  }
  return {};
}

JournalText RedoJournalOf(const HistoryEntry& entry) {
  JournalText redo;
  if (entry.kind != BatchKind::Rename && entry.kind != BatchKind::Move && entry.kind != BatchKind::NameEncoding) return redo;
  JournalText j = ReadJournal(entry.journal);
  for (size_t k = j.pairs.size(); k-- > 0;) {
    std::string now, before;
    if (!SplitPair(j.pairs[k], now, before)) continue;
    redo.pairs.push_back(before + "=" + now);
    fs::NameCoding was = k < j.beforeCoding.size() ? j.beforeCoding[k] : fs::NameCoding::Any;
    // A rename kept each name's spelling (Any follows the item's); an encoding changed it.
    fs::NameCoding coding = fs::NameCoding::Any;
    if (entry.kind == BatchKind::NameEncoding && was != fs::NameCoding::Any)
      coding = was == fs::NameCoding::Gbk ? fs::NameCoding::Utf8 : fs::NameCoding::Gbk;
    redo.beforeCoding.push_back(coding);
  }
  return redo;
}

std::vector<HistoryEntry> ReadHistory(const std::string& exeDir) {
  std::unordered_map<std::string, Indexed> index = LoadIndex(exeDir);
  const size_t indexed = index.size();
  uint64_t lastSeq = 0;
  for (const auto& [key, x] : index) lastSeq = std::max(lastSeq, x.seq);

  bool changed = false;
  std::vector<Indexed*> listed, fresh;
  std::vector<Indexed> unindexable;  // names the index cannot hold: read every time
  std::vector<Found> found = ScanJournals(exeDir);
  unindexable.reserve(found.size());
  std::unordered_set<std::string> present;
  for (const Found& f : found) {
    std::string key = Key(f.source, f.name);
    auto it = index.find(key);
    const bool same = it != index.end() && it->second.ino == f.ino && it->second.born == f.born;
    if (same && it->second.size == f.size && it->second.mtime == f.mtime) {
      present.insert(key);
      listed.push_back(&it->second);
      continue;
    }
    Indexed x;
    x.source = f.source;
    x.name = f.name;
    x.ino = f.ino;
    x.born = f.born;
    x.size = f.size;
    x.mtime = f.mtime;
    Summarize(JournalPath(exeDir, f.source, f.name), f.source, x);
    if (same) {
      // The same journal grown or completed: it keeps its place and whether it was undone.
      x.seq = it->second.seq;
      x.undone = it->second.undone;
    }
    Indexed* slot;
    if (Indexable(x.name) && Indexable(x.folder)) {
      present.insert(key);
      it = index.insert_or_assign(key, std::move(x)).first;
      slot = &it->second;
      changed = true;
    } else {
      unindexable.push_back(std::move(x));
      slot = &unindexable.back();
    }
    listed.push_back(slot);
    if (slot->seq == 0) fresh.push_back(slot);
  }
  OrderNew(exeDir, fresh);
  for (Indexed* x : fresh) x->seq = ++lastSeq;

  // Journals removed by hand drop out of the index.
  if (present.size() != indexed) changed = true;
  if (changed) {
    std::vector<const Indexed*> kept;
    kept.reserve(present.size());
    for (const auto& [key, x] : index)
      if (present.count(key)) kept.push_back(&x);
    std::sort(kept.begin(), kept.end(), [](const Indexed* a, const Indexed* b) { return a->seq < b->seq; });
    try {
      fs::WriteFile(exeDir + kIndexName, IndexText(kept));
    } catch (const std::exception&) {
      // Only the next reading is slower.
    }
  }

  std::vector<HistoryEntry> history;
  history.reserve(listed.size());
  for (const Indexed* x : listed) history.push_back(EntryOf(exeDir, *x));
  std::sort(history.begin(), history.end(), Newer);
  return history;
}

size_t FindEntry(const std::vector<HistoryEntry>& history, const std::string& journal) {
  for (size_t i = 0; i < history.size(); ++i)
    if (history[i].journal == journal) return i;
  return history.size();
}

std::vector<size_t> LaterInTheWay(const std::vector<HistoryEntry>& history, size_t index) {
  std::vector<size_t> way;
  if (index >= history.size()) return way;
  std::vector<Footprint> mine;  // the batch, and the later ones found in its way so far
  mine.push_back(FootprintOf(history[index]));
  // Oldest first, so that a batch in the way of one in the way is found too.
  for (size_t j = index; j-- > 0;) {
    if (history[j].undone) continue;
    Footprint later = FootprintOf(history[j]);
    bool touches = std::any_of(mine.begin(), mine.end(), [&](const Footprint& m) { return Touches(m, later); });
    if (!touches) continue;
    way.push_back(j);
    mine.push_back(std::move(later));
  }
  std::reverse(way.begin(), way.end());
  return way;
}

void MarkUndone(const std::string& exeDir, const std::string& journal, bool undone) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::unordered_map<std::string, Indexed> index = LoadIndex(exeDir);
    for (auto& [key, x] : index) {
      if (JournalPath(exeDir, x.source, x.name) != journal) continue;
      x.undone = undone;
      std::vector<const Indexed*> all;
      for (const auto& [k, y] : index) all.push_back(&y);
      std::sort(all.begin(), all.end(), [](const Indexed* a, const Indexed* b) { return a->seq < b->seq; });
      if (!fs::WriteFileDurably(exeDir + kIndexName, IndexText(all), true))
        throw EInOutError("Cannot write file \"" + exeDir + kIndexName + "\"");
      return;
    }
    // Not indexed yet: the history reads it in first.
    ReadHistory(exeDir);
  }
}
