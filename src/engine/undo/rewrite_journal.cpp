#include "undo/rewrite_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/ini.h"
#include "base/new_file.h"
#include "base/walk.h"

namespace {

constexpr size_t kTextProbe = 64 * 1024;
constexpr int kDefaultKept = 20;
const char* const kFolder = "改写日记";

[[noreturn]] void Fail(const std::string& what, const std::string& path, int err) {
  throw EInOutError("I/O error: " + what + " " + path + ": " + std::strerror(err));
}

bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Writes data to a new temporary file beside target and renames it over target: the old inode
// (and any link to it, such as a kept copy) keeps the old bytes. errno is set on failure.
bool ReplaceContent(const std::string& target, const char* data, size_t size, mode_t mode) {
  size_t slash = target.rfind('/');
  std::string tmp = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + ".quorvel-XXXXXX";
  std::vector<char> name(tmp.begin(), tmp.end());
  name.push_back(0);
  int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data, size);
  int e = errno;
  ::fchmod(fd, mode & 07777);
  if (::close(fd) != 0 && ok) ok = false, e = errno;
  if (ok && ::rename(name.data(), target.c_str()) != 0) ok = false, e = errno;
  if (!ok) ::unlink(name.data());
  errno = e;
  return ok;
}

std::string Identity(const struct stat& st) {
  return std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + " " +
         std::to_string(st.st_mtim.tv_nsec);
}

// The real path of an existing file (links resolved), as native bytes; empty when none.
std::string RealNative(const std::string& native) {
  char* r = ::realpath(native.c_str(), nullptr);
  if (!r) return std::string();
  std::string s(r);
  ::free(r);
  return s;
}

// The batch folders under root, oldest first.
std::vector<std::string> Batches(const std::string& rootNative) {
  std::vector<std::pair<std::pair<int64_t, long>, std::string>> found;
  DIR* d = ::opendir(rootNative.c_str());
  if (!d) return {};
  int dfd = ::dirfd(d);
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n.rfind("rw", 0) != 0) continue;
    struct stat st;
    if (::fstatat(dfd, n.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode)) continue;
    found.push_back({{st.st_mtim.tv_sec, st.st_mtim.tv_nsec}, n});
  }
  ::closedir(d);
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

}  // namespace

bool IsTextContent(std::string_view content) {
  return std::memchr(content.data(), 0, std::min(content.size(), kTextProbe)) == nullptr;
}

int RewriteBatchesKept(const std::string& configDir) {
  IniFile ini(configDir + "quorvel.ini");
  int n = 0;
  if (!TryStrToInt(Trim(ini.ReadString("rewrite", "keep", "")), n) || n < 1) return kDefaultKept;
  return n;
}

RewriteJournal::RewriteJournal(std::string exeDir, std::string configDir)
    : exeDir_(std::move(exeDir)), configDir_(std::move(configDir)) {}

RewriteJournal::~RewriteJournal() {
  try {
    Close();
  } catch (...) {
    // A journal that cannot be completed keeps what it has: the restore then takes every file.
  }
}

void RewriteJournal::Open() {
  std::string root = exeDir_ + kFolder;
  if (!fs::ForceDirectories(root)) Fail("cannot create", root, errno);
  std::string stem = "rw" + ShortDate();
  // Numbers only grow, also after old batches went: a name never comes back for another batch.
  int k = 1;
  for (const std::string& b : Batches(fs::ToNative(root))) {
    int n = 0;
    if (b.rfind(stem + "-", 0) == 0 && TryStrToInt(b.substr(stem.size() + 1), n) && n >= k) k = n + 1;
  }
  for (;; ++k) {
    std::string folder = root + "/" + stem + "-" + std::to_string(k);
    std::string native = fs::ToNative(folder);
    if (::mkdir(native.c_str(), 0700) == 0) {
      folder_ = folder;
      folderNative_ = native;
      break;
    }
    if (errno != EEXIST || k > 100000) Fail("cannot create", folder, errno);
  }
  list_ = folder_ + "/" + stem + ".ini";
  listFd_ = ::open(fs::ToNative(list_).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
  if (listFd_ < 0) Fail("cannot create", list_, errno);
  static const char header[] = "[rewrite]\r\n";
  if (!WriteAll(listFd_, header, sizeof header - 1)) Fail("cannot write", list_, errno);
}

void RewriteJournal::Rewrite(const std::string& path, const std::string& data) {
  if (closed_) throw EInOutError("I/O error: the rewrite journal is closed");
  if (path.find_first_of("\r\n") != std::string::npos) throw EInOutError("I/O error: cannot journal " + path);
  std::string real = fs::ToNative(path);
  struct stat st;
  if (::lstat(real.c_str(), &st) != 0) Fail("cannot open", path, errno);
  // A link is followed to the file it names: that file is the one rewritten and restored.
  if (S_ISLNK(st.st_mode)) {
    real = RealNative(real);
    if (real.empty() || ::lstat(real.c_str(), &st) != 0) Fail("cannot open", path, errno ? errno : ENOENT);
  }
  if (!S_ISREG(st.st_mode)) Fail("cannot rewrite", path, EINVAL);
  // A read-only file stays read-only, as the platform refuses to write it.
  if (!(st.st_mode & S_IWUSR)) Fail("cannot write", path, EACCES);
  const std::string realGbk = fs::FromNative(real);
  if (realGbk.find_first_of("\r\n") != std::string::npos) throw EInOutError("I/O error: cannot journal " + path);

  if (!seen_.count(realGbk)) {
    if (listFd_ < 0) Open();
    std::string kept = std::to_string(files_.size() + 1);
    std::string keptNative = folderNative_ + "/" + kept;
    // The old inode stays reachable from the journal: the new content is renamed over the path.
    if (::link(real.c_str(), keptNative.c_str()) != 0 &&
        !fs::CopyFile(fs::FromNative(real), fs::FromNative(keptNative), /*failIfExists=*/true))
      Fail("cannot keep the content of", path, errno);
    std::string line = realGbk + "=" + kept + "\r\n";
    if (!WriteAll(listFd_, line.data(), line.size())) {
      int e = errno;
      ::unlink(keptNative.c_str());
      Fail("cannot write", list_, e);
    }
    files_.push_back({realGbk, kept});
    seen_.insert(realGbk);
  }
  if (!ReplaceContent(real, data.data(), data.size(), st.st_mode)) Fail("cannot write", path, errno);
}

RewriteJournal::Written RewriteJournal::Write(const std::string& path, const std::string& data, bool textOnly) {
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

void RewriteJournal::Close() {
  if (closed_) return;
  closed_ = true;
  if (listFd_ < 0) return;
  std::string text = "[written]\r\n";
  for (const File& f : files_) {
    struct stat st;
    if (::lstat(fs::ToNative(f.path).c_str(), &st) == 0) text += f.path + "=" + Identity(st) + "\r\n";
  }
  bool ok = WriteAll(listFd_, text.data(), text.size()) && ::fsync(listFd_) == 0;
  int e = errno;
  ::close(listFd_);
  listFd_ = -1;

  std::string root = fs::ToNative(exeDir_ + kFolder);
  std::vector<std::string> batches = Batches(root);
  size_t keep = static_cast<size_t>(RewriteBatchesKept(configDir_));
  std::string mine = folder_.substr(folder_.rfind('/') + 1);
  for (size_t i = 0; i + keep < batches.size(); ++i)
    if (batches[i] != mine) walk::RemoveTreeNative(root + "/" + batches[i]);
  if (!ok) Fail("cannot write", list_, e);
}

bool IsRewriteJournal(const std::string& path) {
  std::string text;
  if (!fs::ReadFile(path, text)) return false;
  return text.rfind("[rewrite]", 0) == 0;
}

namespace {

struct Entry {
  std::string path, kept, written;
};

// The journal's entries in batch order. Each pair splits at its last "=": kept copies and
// identities never hold one.
std::vector<Entry> ReadEntries(const std::string& text, bool& closed) {
  std::vector<Entry> entries;
  std::map<std::string, std::string> written;
  std::string section;
  closed = false;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find_first_of("\r\n", i);
    if (j == std::string::npos) j = text.size();
    std::string line = text.substr(i, j - i);
    i = j + (text.compare(j, 2, "\r\n") == 0 ? 2 : 1);
    if (line == "[rewrite]" || line == "[written]") {
      section = line;
      closed = closed || line == "[written]";
      continue;
    }
    size_t eq = line.rfind('=');
    if (eq == std::string::npos || eq == 0 || line[0] != '/') continue;
    if (section == "[rewrite]") entries.push_back({line.substr(0, eq), line.substr(eq + 1), ""});
    else if (section == "[written]") written[line.substr(0, eq)] = line.substr(eq + 1);
  }
  for (Entry& e : entries) {
    auto w = written.find(e.path);
    if (w != written.end()) e.written = w->second;
  }
  return entries;
}

}  // namespace

RewriteRestore RestoreRewriteJournal(const std::string& listPath) {
  RewriteRestore result;
  std::string text;
  if (!fs::ReadFile(listPath, text)) throw EInOutError("Cannot open file \"" + listPath + "\"");
  bool closed = false;
  std::vector<Entry> entries = ReadEntries(text, closed);
  std::string folder = fs::ToNative(listPath.substr(0, listPath.rfind('/')));
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    const Entry& e = *it;
    if (e.kept.find('/') != std::string::npos || e.kept.empty()) continue;
    std::string target = fs::ToNative(e.path);
    struct stat now;
    bool present = ::lstat(target.c_str(), &now) == 0 && S_ISREG(now.st_mode);
    // A batch that never closed has no record of what it wrote: its files are taken as it left them.
    if (!present || (closed && Identity(now) != e.written)) {
      result.changed.push_back(e.path);
      continue;
    }
    std::string kept = folder + "/" + e.kept;
    struct stat keptSt;
    std::string data;
    if (::lstat(kept.c_str(), &keptSt) != 0 || !S_ISREG(keptSt.st_mode) || !fs::ReadFile(fs::FromNative(kept), data) ||
        !ReplaceContent(target, data.data(), data.size(), keptSt.st_mode)) {
      result.failed.push_back(e.path);
      continue;
    }
    ++result.restored;
  }
  return result;
}
