/*
 * Serves the folder browser with path and caption helpers, a recursive find, a tree-move planner,
 * a tree copy and the lookup of the user's removable volume. FindInTree opens the top folder and
 * hands its handle and device to FindBelow. FindBelow lists each folder through its handle,
 * gathers matches through Collect and Matches, and opens each sub-folder that is not a link
 * relative to its parent. Past kOpenLevels levels the walk moves to FindByPath, which reopens each
 * folder by path and closes it before going deeper; both walks skip folders on another device.
 * CopyTree makes the source the current folder for the copy and puts the old one back on each exit
 * after that.
 */
#include "workspace/browse.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string_view>

#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/unique_fd.h"
#include "base/walk.h"

// Trailing slashes go first, so "/a/b/" and "/a/b" both give "/a". "/x" gives "/", "/" stays "/",
// and a name with no slash gives "".
std::string ParentPath(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  size_t slash = f.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return f.substr(0, slash);
}

// k is zero-based: n=10, k=3 shows current 4 and 6 after it, while k=-1 (no selection) shows
// current 0 and 10 after.
std::string CountersCaption(int n, int k) {
  return "全部记录：" + std::to_string(n) + "　当前：" + std::to_string(k + 1) + "　距后：" + std::to_string(n - k - 1);
}

namespace {

// AnsiLower(ExtractFileExt(name)) == lowered, without copies for the usual ASCII extension.
bool ExtensionIs(const std::string& name, const std::string& lowered) {
  // The extension keeps its dot, so ".TXT" matches ".txt", and a name without a dot matches only
  // an empty pattern.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return lowered.empty();
  const std::string_view ext = std::string_view(name).substr(dot);
  if (ext.size() != lowered.size()) return false;  // lowering keeps the length
  for (size_t k = 0; k < ext.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(ext[k]);
    // A byte of 0x80 or above can start a two-byte character, which cannot be lowered byte by
    // byte, so the whole extension goes through AnsiLower; plain ASCII is folded in place.
    if (c >= 0x80) return AnsiLower(std::string(ext)) == lowered;
    if ((c >= 'A' && c <= 'Z' ? c + 32 : c) != static_cast<unsigned char>(lowered[k])) return false;
  }
  return true;
}

// Folders and WithExtension ignore the pattern. The named modes look for the pattern as passed,
// unlowered, in the lowered name. A value outside the enum matches nothing.
bool Matches(const fs::Entry& e, const std::string& pattern, FindMode mode) {
  switch (mode) {
    case FindMode::Folders: return e.isDir;
    case FindMode::FoldersNamed: return e.isDir && AnsiLower(e.name).find(pattern) != std::string::npos;
    case FindMode::WithExtension: return !ExtractFileExt(e.name).empty();
    case FindMode::ByExtension: return ExtensionIs(e.name, pattern);
    case FindMode::FilesNamed: return !e.isDir && AnsiLower(e.name).find(pattern) != std::string::npos;
    default: return false;
  }
}

// Below this many folders deep the walk goes on by paths: each level holds its folder open.
constexpr int kOpenLevels = 200;

// Sub-folders are kept as indices, so the caller can pair each one with its on-disk spelling at
// the same index. A link to a folder can match, but it is never kept for descent.
void Collect(const std::vector<fs::Entry>& entries, const std::string& folder, const std::string& pattern,
             FindMode mode, std::vector<std::string>& out, std::vector<size_t>& subfolders) {
  for (size_t k = 0; k < entries.size(); ++k) {
    const fs::Entry& e = entries[k];
    if (Matches(e, pattern, mode)) out.push_back(folder + e.name);
    if (e.isDir && !e.isLink) subfolders.push_back(k);
  }
}

// Deeper than the levels held open: folder by folder through its path, none held open while
// the walk goes on below it.
void FindByPath(const std::string& folder, dev_t dev, const std::string& pattern, std::vector<std::string>& out,
                FindMode mode) {
  std::vector<fs::Entry> entries;
  {
    UniqueFd fd = fs::OpenFolder(folder);
    struct stat st;
    // A folder that fails to open or list, or that lies on another device, is skipped along with
    // everything below it; the block closes the handle before the recursion.
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || st.st_dev != dev || !fs::ListOpenDir(fd.get(), entries)) return;
  }
  std::vector<size_t> subfolders;
  Collect(entries, folder, pattern, mode, out, subfolders);
  for (size_t k : subfolders) FindByPath(folder + entries[k].name + "/", dev, pattern, out, mode);
}

// The walk by open folder handles: each folder listed through its handle, each sub-folder opened
// by its name on disk relative to it (one spelling, no path walked), never through a link, and
// never into another file system.
void FindBelow(int dirFd, dev_t dev, int level, const std::string& folder, const std::string& pattern,
               std::vector<std::string>& out, FindMode mode) {
  std::vector<fs::Entry> entries;
  std::vector<fs::DiskName> natives;
  // natives stays in step with entries index for index, so openat gets each name exactly as the
  // disk spells it.
  if (!fs::ListOpenDir(dirFd, entries, false, &natives)) return;
  std::vector<size_t> subfolders;
  Collect(entries, folder, pattern, mode, out, subfolders);
  for (size_t k : subfolders) {
    const std::string sub = folder + entries[k].name + "/";
    if (level >= kOpenLevels) {
      FindByPath(sub, dev, pattern, out, mode);
      continue;
    }
    // O_NOFOLLOW with O_DIRECTORY refuses a sub-folder swapped for a link after the listing, and
    // the device check keeps the walk out of mounts below.
    UniqueFd fd(::openat(dirFd, natives[k].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st;
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || st.st_dev != dev) continue;
    FindBelow(fd.get(), dev, level + 1, sub, pattern, out, mode);
  }
}

}  // namespace

void FindInTree(const std::string& folder, const std::string& pattern, std::vector<std::string>& out, FindMode mode) {
  // A blank pattern returns with out unchanged, so callers pass a dummy such as "xx" for the modes
  // that ignore the pattern. The top folder's own device becomes the one the walk stays on.
  if (Trim(pattern).empty()) return;
  UniqueFd fd = fs::OpenFolder(folder);
  struct stat st;
  if (!fd.ok() || ::fstat(fd.get(), &st) != 0) return;
  FindBelow(fd.get(), st.st_dev, 0, folder, pattern, out, mode);
}

void PlanTreeMove(const std::string& folder, const std::string& dest, const std::string& cutFront,
                  std::vector<std::string>& listed, std::vector<TreeMove>& moves) {
  walk::WalkTree(folder, [&](const walk::TreeEntry& e) {
    // rest is the entry's folder less cutFront's length, with leading slashes dropped. For
    // example, "/home/u/a/b/x.txt" with cutFront "/home/u/" gives "a/b/" and a target of
    // dest/a/b/x.txt. The min turns a cutFront longer than the folder into an empty rest.
    std::string rest = DirWithSlash(e.path).substr(std::min(cutFront.size(), DirWithSlash(e.path).size()));
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    if (!ExtractFileExt(e.name).empty()) {
      std::string to = JoinPath(JoinPath(dest, rest), e.name);
      // Returning false keeps the walk out of an entry that moves; an entry whose target exists
      // falls through to true and stays.
      if (!fs::Exists(to)) {
        moves.push_back({e.path, to, e.id});
        return false;
      }
    } else {
      listed.push_back(e.path);
    }
    return true;
  });
}

namespace {

fs::DiskName RealPath(const std::string& p) { return fs::RealPath(fs::ToNative(p)); }

// topTargetReal is the resolved top target. A source sub-folder that resolves to it is the copy
// itself, because the target lies inside the source, so it is made empty and not entered.
void CopyTreeInner(const std::string& source, const std::string& target, const fs::DiskName& topTargetReal) {
  std::vector<fs::Entry> entries;
  if (!fs::ListDir(source, entries)) return;
  fs::ForceDirectories(target);
  for (const fs::Entry& e : entries) {
    std::string from = JoinPath(source, e.name), to = JoinPath(target, e.name);
    if (e.isDir) {
      if (!fs::DirExists(to)) fs::CreateDir(to);
      // A copy into the source's own tree must not copy itself again and again.
      if (e.isLink || RealPath(from) == topTargetReal) continue;
      CopyTreeInner(from, to, topTargetReal);
    } else {
      fs::CopyFile(from, to, true);
    }
  }
}

}  // namespace

void CopyTree(const std::string& source, const std::string& target) {
  // A source ending in "/" (other than "/") is refused, so callers strip the slash first.
  if (!source.empty() && source.back() == '/' && source != "/") return;
  std::string remembered = fs::CurrentDir();
  // From here on, every return puts the old current folder back; a source that cannot be entered
  // or listed leaves the target uncreated.
  if (!fs::SetCurrentDir(source)) return;
  std::vector<fs::Entry> probe;
  if (!fs::ListDir(source, probe)) {
    fs::SetCurrentDir(remembered);
    return;
  }
  fs::ForceDirectories(target);
  // The target is resolved only after it is created, so the resolution has something on disk to
  // find.
  CopyTreeInner(source, target, RealPath(target));
  fs::SetCurrentDir(remembered);
}

// Returns the first entry of MountedVolumes under /media/USER/ or /run/media/USER/; with USER
// unset, nothing is found.
std::string RemovableVolume() {
  std::string user;
  if (const char* u = ::getenv("USER")) user = u;
  for (const std::string& v : fs::MountedVolumes()) {
    if (v == "/") continue;
    if ((!user.empty() && (v.rfind("/media/" + user + "/", 0) == 0 || v.rfind("/run/media/" + user + "/", 0) == 0)))
      return v;
  }
  return {};
}
