#include "undo/rewrite_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string_view>
#include <unordered_set>

#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/program_settings.h"
#include "base/new_file.h"
#include "base/walk.h"

namespace {

using fs::DiskName;

constexpr size_t kTextProbe = 64 * 1024;
const char* const kFolder = "改写日记";

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
  throw EInOutError("I/O error: " + what + " " + path + ": " + std::strerror(err));
}

// What the older lists record of a file: inode, size and modification time.
std::string Identity(const struct stat& st) {
  return std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + " " +
         std::to_string(st.st_mtim.tv_nsec);
}

// The same with the device, as the steps record it.
std::string FullIdentity(const struct stat& st) { return std::to_string(st.st_dev) + " " + Identity(st); }

// The real path of what path names, or would name once created (its folder resolved); empty
// when neither resolves, or a broken link stands there.
DiskName RealOrParent(const DiskName& native) {
  DiskName real = fs::RealPath(native);
  if (!real.empty()) return real;
  struct stat st;
  if (::lstat(native.c_str(), &st) == 0) return DiskName();
  if (native.bytes().find('/') == std::string::npos) return DiskName();
  DiskName parent = fs::RealPath(native.FolderPart());
  if (parent.empty()) return DiskName();
  return std::move(parent) / native.LastPart();
}

bool Below(const DiskName& path, const DiskName& folder) {
  const std::string_view p = path.view(), f = folder.view();
  if (f == "/") return !p.empty() && p[0] == '/';
  return p.size() > f.size() && p.substr(0, f.size()) == f && p[f.size()] == '/';
}

// The batch folders under root, oldest first.
std::vector<DiskName> Batches(const DiskName& rootNative) {
  std::vector<std::pair<std::pair<int64_t, long>, DiskName>> found;
  DIR* d = ::opendir(rootNative.c_str());
  if (!d) return {};
  int dfd = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    DiskName n(e->d_name);
    if (n.bytes().rfind("rw", 0) != 0) continue;
    struct stat st;
    if (::fstatat(dfd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
    found.push_back({{st.st_mtim.tv_sec, st.st_mtim.tv_nsec}, std::move(n)});
  }
  ::closedir(d);
  std::sort(found.begin(), found.end());
  std::vector<DiskName> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

// The steps beside a list: ".rw<date>.ini.steps" in the same folder.
std::string StepsPathOf(const std::string& list) {
  size_t slash = list.rfind('/');
  return list.substr(0, slash + 1) + "." + list.substr(slash + 1) + ".steps";
}

}  // namespace

bool IsTextContent(std::string_view content) {
  return std::memchr(content.data(), 0, std::min(content.size(), kTextProbe)) == nullptr;
}

int RewriteBatchesKept(const std::string& configDir) {
  ProgramSettings s;
  s.Read(configDir);
  return s.rewriteKeep;
}

WorkFolder::WorkFolder(std::string folder) : folder_(std::move(folder)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  if (folder_.empty()) return;
  try {
    native_ = fs::ToNative(folder_);
  } catch (const EInOutError&) {
    native_ = DiskName(folder_);  // a folder no path reaches: every link leads outside it
  }
}

bool WorkFolder::LeadsOutside(const std::string& path) {
  if (folder_.empty()) return false;
  DiskName native;
  try {
    native = fs::ToNative(path);
  } catch (const EInOutError&) {
    return false;  // no file can be reached by it
  }
  // Below the folder every step is looked at (a link to a folder leads anywhere); elsewhere only
  // the path itself, which the user listed as it is.
  bool linked = false;
  struct stat st;
  if (Below(native, native_)) {
    const std::string& bytes = native.bytes();
    size_t i = native_.bytes() == "/" ? 1 : native_.size() + 1;
    while (!linked) {
      size_t slash = bytes.find('/', i);
      std::string_view part(bytes.data() + i, (slash == std::string::npos ? bytes.size() : slash) - i);
      if (part == "..") {
        linked = true;
        break;
      }
      if (::lstat(DiskName(bytes.substr(0, slash)).c_str(), &st) != 0) break;
      linked = S_ISLNK(st.st_mode);
      if (slash == std::string::npos) break;
      i = slash + 1;
    }
  } else {
    linked = ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  }
  if (!linked) return false;
  if (!realKnown_) {
    real_ = fs::RealPath(native_);
    realKnown_ = true;
  }
  DiskName real = RealOrParent(native);
  return real.empty() || real_.empty() || !(real == real_ || Below(real, real_));
}

RewriteJournal::RewriteJournal(std::string exeDir, std::string configDir, std::string within)
    : exeDir_(std::move(exeDir)), configDir_(std::move(configDir)), within_(std::move(within)) {}

RewriteJournal::~RewriteJournal() {
  try {
    Close();
  } catch (...) {
    // A list that cannot be completed keeps its steps: the restore reads those.
  }
}

void RewriteJournal::Open() {
  std::string root = exeDir_ + kFolder;
  if (!fs::ForceDirectories(root)) Fail("cannot create", root, errno);
  std::string stem = "rw" + ShortDate();
  // Numbers only grow, also after old batches went: a name never comes back for another batch.
  int k = 1;
  // Batch folders are named in ASCII: the same bytes on disk as in GBK.
  for (const DiskName& b : Batches(fs::ToNative(root))) {
    int n = 0;
    const std::string& name = b.bytes();
    if (name.rfind(stem + "-", 0) == 0 && TryStrToInt(name.substr(stem.size() + 1), n) && n >= k) k = n + 1;
  }
  for (;; ++k) {
    std::string folder = root + "/" + stem + "-" + std::to_string(k);
    DiskName native = fs::ToNative(folder);
    if (::mkdir(native.c_str(), 0700) == 0) {
      folder_ = folder;
      folderNative_ = native;
      break;
    }
    if (errno != EEXIST || k > 100000) Fail("cannot create", folder, errno);
  }
  struct stat st;
  if (::stat(folderNative_.c_str(), &st) != 0) Fail("cannot open", folder_, errno);
  folderDev_ = st.st_dev;
  list_ = folder_ + "/" + stem + ".ini";
  const std::string steps = StepsPathOf(list_);
  listFd_ = ::open(fs::ToNative(list_).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
  if (listFd_ < 0) Fail("cannot create", list_, errno);
  stepsFd_ = ::open(fs::ToNative(steps).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
  if (stepsFd_ < 0) Fail("cannot create", steps, errno);
  static const char header[] = "[rewrite]\r\n";
  if (!fs::WriteAll(listFd_, std::string_view(header, sizeof header - 1))) Fail("cannot write", list_, errno);
  std::string head = "kind=rewrite\r\nfolder=" + within_.Path();
  // A header line never reads as a step: a folder's name may hold anything but a line break.
  std::replace_if(head.begin() + 14, head.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, '?');
  head += "\r\n";
  if (!fs::WriteAll(stepsFd_, head)) Fail("cannot write", steps, errno);
  stepsSize_ = static_cast<off_t>(head.size());
}

void RewriteJournal::Rewrite(const std::string& path, const std::string& data) {
  if (closed_) throw EInOutError("I/O error: the rewrite journal is closed");
  if (path.find_first_of("\r\n") != std::string::npos) throw EInOutError("I/O error: cannot journal " + path);
  if (LeadsOutside(path)) throw EInOutError("I/O error: " + path + " leads out of " + within_.Path() + " through a link");
  DiskName real = fs::ToNative(path);
  struct stat st;
  if (::lstat(real.c_str(), &st) != 0) Fail("cannot open", path, errno);
  // A link is followed to the file it names: that file is the one rewritten and restored.
  if (S_ISLNK(st.st_mode)) {
    real = fs::RealPath(real);
    if (real.empty() || ::lstat(real.c_str(), &st) != 0) Fail("cannot open", path, errno ? errno : ENOENT);
  }
  if (!S_ISREG(st.st_mode)) Fail("cannot rewrite", path, EINVAL);
  // A read-only file stays read-only, as the platform refuses to write it.
  if (!(st.st_mode & S_IWUSR)) Fail("cannot write", path, EACCES);
  const std::string realGbk = fs::FromNative(real);
  if (realGbk.find_first_of("\r\n") != std::string::npos) throw EInOutError("I/O error: cannot journal " + path);

  auto known = seen_.find(realGbk);
  const bool first = known == seen_.end();
  std::string kept;
  DiskName keptNative;
  if (first) {
    if (listFd_ < 0) Open();
    kept = std::to_string(files_.size() + 1);
    keptNative = folderNative_ / DiskName(kept);  // a number: the same bytes on disk
    // The old inode itself is kept where nothing else links to it; a copy where something does
    // (a write through that link must not change what is kept) or where it cannot move here.
    bool linked = st.st_nlink == 1 && st.st_dev == folderDev_ && ::link(real.c_str(), keptNative.c_str()) == 0;
    if (!linked && !fs::CopyFile(realGbk, fs::FromNative(keptNative), /*failIfExists=*/true))
      Fail("cannot keep the content of", path, errno);
  } else {
    kept = files_[known->second].kept;
  }
  auto undo = [&](int e, const DiskName& tmp) {
    if (!tmp.empty()) ::unlink(tmp.c_str());
    if (first) ::unlink(keptNative.c_str());
    if (::ftruncate(stepsFd_, stepsSize_) != 0) {
      // the step stays recorded; the file still holds what it held, which the restore sees
    }
    errno = e;
  };
  DiskName tmp;
  struct stat written;
  if (!fs::WriteBeside(real, data, st.st_mode, false, tmp, &written)) {
    undo(errno, DiskName());
    Fail("cannot write", path, errno);
  }
  // The step is recorded before it takes place and taken back if it fails, so the steps hold
  // every rewrite that took place, also after the program was killed between the two.
  const std::string step = kept + "\t" + FullIdentity(st) + "\t" + FullIdentity(written) + "\t" + realGbk + "\r\n";
  if (!fs::WriteAll(stepsFd_, step)) {
    int e = errno;
    undo(e, tmp);
    Fail("cannot write", list_, e);
  }
  if (::rename(tmp.c_str(), real.c_str()) != 0) {
    int e = errno;
    undo(e, tmp);
    Fail("cannot write", path, e);
  }
  stepsSize_ += static_cast<off_t>(step.size());
  if (first) {
    seen_.emplace(realGbk, files_.size());
    files_.push_back({realGbk, kept, written.st_dev, written.st_ino});
  } else {
    files_[known->second].dev = written.st_dev;
    files_[known->second].ino = written.st_ino;
  }
}

RewriteJournal::Written RewriteJournal::Write(const std::string& path, const std::string& data, bool textOnly) {
  if (LeadsOutside(path)) throw EInOutError("I/O error: " + path + " leads out of " + within_.Path() + " through a link");
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Made by another program meanwhile: then it is replaced as an existing file.
    if (!fs::Exists(path) && CreateNewFile(path, data)) return Written::Created;
    if (!fs::FileExists(path)) continue;
    std::string old;
    if (!fs::ReadFile(path, old)) throw EInOutError("Cannot open file \"" + path + "\"");
    if (old == data) return Written::Unchanged;
    if (textOnly && !IsTextContent(old)) return Written::Skipped;
    Rewrite(path, data);
    return Written::Replaced;
  }
  throw EInOutError("Cannot create file \"" + path + "\"");
}

std::string RewriteJournal::KeptContentOf(const std::string& path) const {
  if (files_.empty()) return std::string();
  DiskName real;
  try {
    real = fs::ToNative(path);
  } catch (const EInOutError&) {
    return std::string();
  }
  struct stat st;
  if (::lstat(real.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) real = fs::RealPath(real);
  auto known = seen_.find(fs::FromNative(real));
  return known == seen_.end() ? std::string() : folder_ + "/" + files_[known->second].kept;
}

void RewriteJournal::Close() {
  if (closed_) return;
  closed_ = true;
  if (listFd_ < 0) return;
  std::string text, ends;
  for (const File& f : files_) text += f.path + "=" + f.kept + "\r\n";
  text += "[written]\r\n";
  for (const File& f : files_) {
    struct stat st;
    if (::lstat(fs::ToNative(f.path).c_str(), &st) != 0) continue;
    text += f.path + "=" + Identity(st) + "\r\n";
    // A command may go on writing into the file it rewrote (a merge appends): what it left is
    // the batch's too. Only the file the batch put there counts.
    if (st.st_dev == f.dev && st.st_ino == f.ino) ends += f.kept + "\t-\t" + FullIdentity(st) + "\t" + f.path + "\r\n";
  }
  bool ok = fs::WriteAll(stepsFd_, ends) && fs::WriteAll(listFd_, text) &&
            ::fsync(listFd_) == 0 && ::fsync(stepsFd_) == 0;
  int e = errno;
  ::close(listFd_);
  ::close(stepsFd_);
  listFd_ = stepsFd_ = -1;

  const DiskName root = fs::ToNative(exeDir_ + kFolder);
  std::vector<DiskName> batches = Batches(root);
  size_t keep = static_cast<size_t>(RewriteBatchesKept(configDir_));
  const DiskName mine = folderNative_.LastPart();
  for (size_t i = 0; i + keep < batches.size(); ++i)
    if (batches[i] != mine) walk::RemoveTreeNative(root / batches[i]);
  if (!ok) Fail("cannot write", list_, e);
}

bool IsRewriteJournal(const std::string& path) {
  std::string text;
  if (!fs::ReadFile(path, text)) return false;
  return text.rfind("[rewrite]", 0) == 0;
}

namespace {

// One file of a batch as its journal records it.
struct Entry {
  std::string path, kept;
  bool fromSteps = false;
  std::string before;                // steps: what the file was before the batch
  std::unordered_set<std::string> written;  // steps: every state the batch left it in
  std::string listed;                // an older list: its [written] identity, empty when none
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find_first_of("\r\n", i);
    if (j == std::string::npos) j = text.size();
    lines.push_back(text.substr(i, j - i));
    i = j + (text.compare(j, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

// The entries of an older list in batch order. Each pair splits at its last "=": kept copies
// and identities never hold one. closed: the batch reached its end ([written] is there).
std::vector<Entry> ListEntries(const std::string& text, bool& closed) {
  std::vector<Entry> entries;
  std::map<std::string, std::string> written;
  std::string section;
  closed = false;
  for (const std::string& line : Lines(text)) {
    if (line == "[rewrite]" || line == "[written]") {
      section = line;
      closed = closed || line == "[written]";
      continue;
    }
    size_t eq = line.rfind('=');
    if (eq == std::string::npos || eq == 0 || line[0] != '/') continue;
    if (section == "[rewrite]") {
      Entry e;
      e.path = line.substr(0, eq);
      e.kept = line.substr(eq + 1);
      entries.push_back(std::move(e));
    }
    else if (section == "[written]") written[line.substr(0, eq)] = line.substr(eq + 1);
  }
  for (Entry& e : entries) {
    auto w = written.find(e.path);
    if (w != written.end()) e.listed = w->second;
  }
  return entries;
}

// The entries of the steps, by first rewrite: "kept TAB before TAB written TAB path" lines.
std::vector<Entry> StepEntries(const std::string& text) {
  std::vector<Entry> entries;
  std::map<std::string, size_t> byKept;
  for (const std::string& line : Lines(text)) {
    size_t a = line.find('\t');
    size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    size_t c = b == std::string::npos ? b : line.find('\t', b + 1);
    if (c == std::string::npos || c + 1 >= line.size() || line[c + 1] != '/') continue;
    std::string kept = line.substr(0, a);
    auto [at, added] = byKept.emplace(kept, entries.size());
    if (added) {
      Entry e;
      e.path = line.substr(c + 1);
      e.kept = kept;
      e.fromSteps = true;
      e.before = line.substr(a + 1, b - a - 1);
      entries.push_back(std::move(e));
    }
    entries[at->second].written.insert(line.substr(b + 1, c - b - 1));
  }
  return entries;
}

enum class PutBack { Done, Changed, Failed };

// The kept file takes the place of what stands at target (st: what was checked there).
PutBack PutKeptBack(const DiskName& kept, const DiskName& target, const struct stat& st) {
  struct stat ks;
  if (::lstat(kept.c_str(), &ks) != 0 || !S_ISREG(ks.st_mode)) return PutBack::Failed;
  if (ks.st_dev != st.st_dev) {
    // Another file system: the kept content is copied back (the copy goes in beside it first).
    return fs::CopyFile(fs::FromNative(kept), fs::FromNative(target), /*failIfExists=*/false) ? PutBack::Done
                                                                                              : PutBack::Failed;
  }
  if (::renameat2(AT_FDCWD, kept.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    // What came out must be what was checked; anything else that took its place goes back.
    struct stat out;
    if (::lstat(kept.c_str(), &out) != 0 || out.st_dev != st.st_dev || out.st_ino != st.st_ino) {
      ::renameat2(AT_FDCWD, kept.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE);
      return PutBack::Changed;
    }
    return PutBack::Done;
  }
  // A file system without exchanges: the kept file replaces what the batch wrote.
  if ((errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) && ::rename(kept.c_str(), target.c_str()) == 0)
    return PutBack::Done;
  return PutBack::Failed;
}

}  // namespace

RewriteRestore RestoreRewriteJournal(const std::string& listPath) {
  RewriteRestore result;
  std::string text;
  if (!fs::ReadFile(listPath, text)) throw EInOutError("Cannot open file \"" + listPath + "\"");
  bool closed = false;
  std::vector<Entry> entries;
  std::string steps;
  if (fs::ReadFile(StepsPathOf(listPath), steps)) entries = StepEntries(steps);
  if (entries.empty()) entries = ListEntries(text, closed);
  const DiskName folder = fs::ToNative(listPath.substr(0, listPath.rfind('/')));
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Entry& e = *it;
    if (e.kept.find('/') != std::string::npos || e.kept.empty() || e.kept[0] == '.') continue;
    // The list names a kept file as it is named on disk (a number).
    DiskName target, kept = folder / DiskName(e.kept);
    try {
      target = fs::ToNative(e.path);
    } catch (const EInOutError&) {
      result.changed.push_back(e.path);
      continue;
    }
    struct stat now, keptNow;
    if (::lstat(target.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) {
      result.changed.push_back(e.path);
      continue;
    }
    // Put back already: the kept name holds what the batch wrote.
    const bool keptIsWritten = ::lstat(kept.c_str(), &keptNow) == 0 && S_ISREG(keptNow.st_mode) &&
                               (e.fromSteps ? e.written.count(FullIdentity(keptNow)) > 0
                                            : !e.listed.empty() && Identity(keptNow) == e.listed);
    bool asLeft;
    if (e.fromSteps) {
      const std::string id = FullIdentity(now);
      asLeft = e.written.count(id) > 0;
      // Never rewritten (the batch ended before) or put back already: nothing to do.
      if (!asLeft && (id == e.before || keptIsWritten)) continue;
    } else {
      // An older batch that never closed has no record of what it wrote: its files are taken as it left them.
      asLeft = !closed || Identity(now) == e.listed;
      if (!asLeft && keptIsWritten) continue;
    }
    if (!asLeft) {
      result.changed.push_back(e.path);
      continue;
    }
    switch (PutKeptBack(kept, target, now)) {
      case PutBack::Done: ++result.restored; break;
      case PutBack::Changed: result.changed.push_back(e.path); break;
      case PutBack::Failed: result.failed.push_back(e.path); break;
    }
  }
  return result;
}
