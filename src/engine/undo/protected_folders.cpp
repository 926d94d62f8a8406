/*
 * Decides whether deleting or moving a folder would take a protected place with it. The
 * ProtectedFolders constructor gathers the kept list once: "/", the home, program and settings
 * folders in both spellings, and every mount point MountPoints reads from the kernel's mount
 * table. Protects then compares each spelling of the asked path against that list. AbsoluteNative
 * and Spellings make every comparison absolute and native, so relative, linked and trailing-slash
 * forms still meet.
 */
#include "undo/protected_folders.h"

#include <stdlib.h>

#include <fstream>

#include "base/fs.h"

namespace {

using fs::DiskName;
using fs::SameOrBelow;
using fs::WithoutTrailingSlash;

// Keeps a lone root: "/a//" gives "/a", and "/" stays "/" rather than becoming empty.
std::string WithoutTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// A GBK path as the kernel is given it, made absolute.
DiskName AbsoluteNative(const std::string& gbkPath) {
  DiskName n = fs::ToNative(WithoutTrailingSlash(gbkPath));
  // A relative or empty path is put under the current folder, so "x" asked in /home/u becomes
  // /home/u/x.
  if (n.empty() || n.bytes()[0] != '/') n = WithoutTrailingSlash(fs::ToNative(fs::CurrentDir())) / n;
  return n;
}

// Both spellings of a path, native: as written and resolved. A link is resolved only up to its
// own name (what goes is the link); resolve=true resolves it too.
std::vector<DiskName> Spellings(const std::string& gbkPath, bool resolveLastLink) {
  DiskName lexical = AbsoluteNative(gbkPath);
  std::vector<DiskName> out{lexical};
  DiskName real;
  // Only the parent is resolved and the link's own name appended, so the spelling names the link,
  // not its target; an unresolvable parent leaves just the lexical spelling.
  if (!resolveLastLink && fs::IsLink(gbkPath)) {
    DiskName parent = fs::RealPath(lexical.FolderPart());
    if (!parent.empty()) real = WithoutTrailingSlash(std::move(parent)) / lexical.LastPart();
  } else {
    real = fs::RealPath(lexical);
  }
  // The resolved form is added only when it differs, so there are one or two spellings.
  if (!real.empty() && real != lexical) out.push_back(std::move(real));
  return out;
}

// Undoes the octal escapes (\040 for a blank ...) of the mount table.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The first digit must be at most 3 so the value fits a byte, and i + 3 < size keeps all three
    // digits inside the string: "\040" gives 0<<6 | 4<<3 | 0 = 32, a blank.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' && s[i + 2] <= '7' &&
        s[i + 3] >= '0' && s[i + 3] <= '7') {
      out += static_cast<char>(((s[i + 1] - '0') << 6) | ((s[i + 2] - '0') << 3) | (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::vector<DiskName> MountPoints() {
  std::vector<DiskName> points;
  std::string data;
  if (!fs::ReadFile("/proc/self/mountinfo", data)) return points;
  size_t i = 0;
  while (i < data.size()) {
    size_t end = data.find('\n', i);
    if (end == std::string::npos) end = data.size();
    // id, parent id, major:minor, root, mount point, ...
    size_t field = i;
    // Skips four space-separated fields; a line with fewer gives no mount point.
    for (int k = 0; k < 4 && field < end; ++k) {
      field = data.find(' ', field);
      if (field == std::string::npos || field >= end) break;
      ++field;
    }
    if (field < end) {
      size_t stop = data.find(' ', field);
      if (stop == std::string::npos || stop > end) stop = end;
      points.emplace_back(Unescape(data.substr(field, stop - field)));
    }
    i = end + 1;
  }
  return points;
}

ProtectedFolders::ProtectedFolders(const Places& places) {
  kept_.emplace_back("/");
  std::vector<std::string> folders{fs::HomeDir(), places.exeDir, places.configDir};
  if (!places.programFile.empty()) {
    size_t slash = places.programFile.rfind('/');
    // A program file at "/prog" has its slash at 0, so its folder is "/" instead of the empty
    // string.
    if (slash != std::string::npos) folders.push_back(slash == 0 ? "/" : places.programFile.substr(0, slash));
  }
  for (const std::string& f : folders) {
    if (f.empty()) continue;
    // Kept folders are resolved through every link, so a home reached through a link matches by
    // where it really is.
    for (DiskName& s : Spellings(f, true)) kept_.push_back(std::move(s));
  }
  for (DiskName& m : MountPoints()) kept_.push_back(WithoutTrailingSlash(std::move(m)));
}

bool ProtectedFolders::Protects(const std::string& path) const {
  if (WithoutTrailingSlash(path).empty()) return true;
  // A kept folder equal to or below any spelling of the path protects it.
  for (const DiskName& mine : Spellings(path, false))
    for (const DiskName& k : kept_)
      if (SameOrBelow(k, mine)) return true;
  return false;
}

bool IsProtectedFolder(const Places& places, const std::string& path) { return ProtectedFolders(places).Protects(path); }

bool IsSameOrInside(const std::string& path, const std::string& folder) {
  // The path keeps its last link unresolved, while the folder is resolved through every link.
  for (const DiskName& p : Spellings(path, false))
    for (const DiskName& fo : Spellings(folder, true))
      if (SameOrBelow(p, fo)) return true;
  return false;
}
