#include "undo/protected_folders.h"

#include <stdlib.h>

#include <fstream>

#include "base/fs.h"

namespace {

std::string WithoutTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

// A GBK path as the kernel is given it, made absolute.
std::string AbsoluteNative(const std::string& gbkPath) {
  std::string n = fs::ToNative(WithoutTrailingSlash(gbkPath));
  if (n.empty() || n[0] != '/') n = WithoutTrailingSlash(fs::ToNative(fs::CurrentDir())) + "/" + n;
  return n;
}

// Both spellings of a path, native: as written and resolved. A link is resolved only up to its
// own name (what goes is the link); resolve=true resolves it too.
std::vector<std::string> Spellings(const std::string& gbkPath, bool resolveLastLink) {
  std::string lexical = AbsoluteNative(gbkPath);
  std::vector<std::string> out{lexical};
  std::string real;
  if (!resolveLastLink && fs::IsLink(gbkPath)) {
    size_t slash = lexical.rfind('/');
    std::string parent = RealPath(slash == 0 ? "/" : lexical.substr(0, slash));
    if (!parent.empty()) real = WithoutTrailingSlash(parent) + "/" + lexical.substr(slash + 1);
  } else {
    real = RealPath(lexical);
  }
  if (!real.empty() && real != lexical) out.push_back(real);
  return out;
}

bool SameOrAncestor(const std::string& folder, const std::string& of) {
  if (folder == of || folder == "/") return true;
  return of.size() > folder.size() && of.compare(0, folder.size(), folder) == 0 && of[folder.size()] == '/';
}

// Undoes the octal escapes (\040 for a blank ...) of the mount table.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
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

std::string RealPath(const std::string& native) {
  char* r = ::realpath(native.c_str(), nullptr);
  if (!r) return {};
  std::string s(r);
  ::free(r);
  return s;
}

std::vector<std::string> MountPoints() {
  std::vector<std::string> points;
  std::string data;
  if (!fs::ReadFile("/proc/self/mountinfo", data)) return points;
  size_t i = 0;
  while (i < data.size()) {
    size_t end = data.find('\n', i);
    if (end == std::string::npos) end = data.size();
    // id, parent id, major:minor, root, mount point, ...
    size_t field = i;
    for (int k = 0; k < 4 && field < end; ++k) {
      field = data.find(' ', field);
      if (field == std::string::npos || field >= end) break;
      ++field;
    }
    if (field < end) {
      size_t stop = data.find(' ', field);
      if (stop == std::string::npos || stop > end) stop = end;
      points.push_back(Unescape(data.substr(field, stop - field)));
    }
    i = end + 1;
  }
  return points;
}

ProtectedFolders::ProtectedFolders(const Places& places) {
  kept_.push_back("/");
  std::vector<std::string> folders{fs::HomeDir(), places.exeDir, places.configDir};
  if (!places.programFile.empty()) {
    size_t slash = places.programFile.rfind('/');
    if (slash != std::string::npos) folders.push_back(slash == 0 ? "/" : places.programFile.substr(0, slash));
  }
  for (const std::string& f : folders) {
    if (f.empty()) continue;
    for (std::string& s : Spellings(f, true)) kept_.push_back(std::move(s));
  }
  for (std::string& m : MountPoints()) kept_.push_back(WithoutTrailingSlash(m));
}

bool ProtectedFolders::Protects(const std::string& path) const {
  if (WithoutTrailingSlash(path).empty()) return true;
  for (const std::string& mine : Spellings(path, false))
    for (const std::string& k : kept_)
      if (SameOrAncestor(mine, k)) return true;
  return false;
}

bool IsProtectedFolder(const Places& places, const std::string& path) { return ProtectedFolders(places).Protects(path); }

bool IsSameOrInside(const std::string& path, const std::string& folder) {
  for (const std::string& p : Spellings(path, false))
    for (const std::string& fo : Spellings(folder, true))
      if (SameOrAncestor(fo, p)) return true;
  return false;
}
