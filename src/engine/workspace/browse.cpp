#include "workspace/browse.h"

#include <stdlib.h>

#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"

std::string ParentPath(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  size_t slash = f.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return f.substr(0, slash);
}

std::string CountersCaption(int n, int k) {
  return "全部记录：" + std::to_string(n) + "　当前：" + std::to_string(k + 1) + "　距后：" + std::to_string(n - k - 1);
}

void FindInTree(const std::string& folder, const std::string& pattern, std::vector<std::string>& out, FindMode mode) {
  if (Trim(pattern).empty()) return;
  std::vector<fs::Entry> entries;
  if (!fs::ListDir(folder, entries)) return;
  std::vector<std::string> subfolders;
  for (const fs::Entry& e : entries) {
    std::string path = folder + e.name;
    bool matches = false;
    bool descend = e.isDir && !e.isLink;
    switch (mode) {
      case FindMode::Folders: matches = e.isDir; break;
      case FindMode::FoldersNamed: matches = e.isDir && AnsiLower(e.name).find(pattern) != std::string::npos; break;
      case FindMode::WithExtension: matches = !ExtractFileExt(e.name).empty(); break;
      case FindMode::ByExtension: matches = AnsiLower(ExtractFileExt(e.name)) == pattern; break;
      case FindMode::FilesNamed: matches = !e.isDir && AnsiLower(e.name).find(pattern) != std::string::npos; break;
      default: break;
    }
    if (matches) out.push_back(path);
    if (descend) subfolders.push_back(path + "/");
  }
  for (const std::string& sub : subfolders) FindInTree(sub, pattern, out, mode);
}

void PlanTreeMove(const std::string& folder, const std::string& dest, const std::string& cutFront,
                  std::vector<std::string>& listed, std::vector<std::pair<std::string, std::string>>& moves) {
  std::vector<fs::Entry> entries;
  if (!fs::ListDir(folder, entries)) return;
  std::string rest = folder.substr(std::min(cutFront.size(), folder.size()));
  while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
  const std::string target = JoinPath(dest, rest);
  std::vector<std::string> subfolders;
  for (const fs::Entry& e : entries) {
    std::string path = folder + e.name;
    bool descend = e.isDir && !e.isLink;
    if (!ExtractFileExt(e.name).empty()) {
      std::string to = JoinPath(target, e.name);
      if (!fs::Exists(to)) {
        moves.emplace_back(path, to);
        descend = false;
      }
    } else {
      listed.push_back(path);
    }
    if (descend) subfolders.push_back(path + "/");
  }
  for (const std::string& sub : subfolders) PlanTreeMove(sub, dest, cutFront, listed, moves);
}

namespace {

std::string RealPath(const std::string& p) {
  char* r = ::realpath(fs::ToNative(p).c_str(), nullptr);
  if (!r) return {};
  std::string s(r);
  ::free(r);
  return s;
}

void CopyTreeInner(const std::string& source, const std::string& target, const std::string& topTargetReal) {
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
  if (!source.empty() && source.back() == '/' && source != "/") return;
  std::string remembered = fs::CurrentDir();
  if (!fs::SetCurrentDir(source)) return;
  std::vector<fs::Entry> probe;
  if (!fs::ListDir(source, probe)) {
    fs::SetCurrentDir(remembered);
    return;
  }
  fs::ForceDirectories(target);
  CopyTreeInner(source, target, RealPath(target));
  fs::SetCurrentDir(remembered);
}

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
