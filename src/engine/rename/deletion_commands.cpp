// Deleting folder trees and the listed files and folders.
#include <stdlib.h>

#include "app/form.h"
#include "workspace/browse.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "workspace/list_procs.h"
#include "rename/file_commands.h"

namespace {

std::string WithoutTrailingSlash(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}

std::string WithSlash(const std::string& p) { return p.empty() || p.back() != '/' ? p + "/" : p; }

// The path as the kernel resolves it, links followed; empty when it does not exist.
std::string Canonical(const std::string& gbkPath) {
  char* r = ::realpath(fs::ToNative(gbkPath).c_str(), nullptr);
  if (!r) return {};
  std::string s(r);
  ::free(r);
  return s;
}

// Both spellings of a path, native: as written and resolved. A link is resolved only up to
// its own name, since it is removed as a link.
std::vector<std::string> Spellings(const std::string& gbkPath) {
  std::string lexical = WithoutTrailingSlash(gbkPath);
  std::vector<std::string> out{fs::ToNative(lexical)};
  std::string c;
  if (fs::IsLink(lexical)) {
    std::string parent = Canonical(ParentPath(lexical));
    if (!parent.empty()) c = WithoutTrailingSlash(parent) + "/" + fs::ToNative(ExtractFileName(lexical));
  } else {
    c = Canonical(lexical);
  }
  if (!c.empty() && c != out[0]) out.push_back(c);
  return out;
}

bool SameOrAncestor(const std::string& folder, const std::string& of) {
  if (folder == of) return true;
  if (folder == "/") return true;
  return of.size() > folder.size() && of.compare(0, folder.size(), folder) == 0 && of[folder.size()] == '/';
}

}  // namespace

bool IsSameOrInside(const std::string& path, const std::string& folder) {
  for (const std::string& p : Spellings(path))
    for (const std::string& fo : Spellings(folder))
      if (SameOrAncestor(fo, p)) return true;
  return false;
}

bool IsProtectedFolder(const TForm1& f, const std::string& path) {
  if (path.empty()) return true;
  std::vector<std::string> mine = Spellings(path);
  for (const std::string& m : mine) {
    if (m == "/" || m.empty()) return true;
    for (const std::string& v : fs::MountedVolumes())
      if (m == WithoutTrailingSlash(fs::ToNative(v))) return true;
  }
  std::vector<std::string> kept{fs::HomeDir(), f.places.exeDir, f.places.configDir};
  for (const std::string& k : kept) {
    if (k.empty()) continue;
    for (const std::string& ks : Spellings(k))
      for (const std::string& m : mine)
        if (SameOrAncestor(m, ks)) return true;
  }
  return false;
}

void BrowseTreeOnly(TForm1& f, const std::string& dir) {
  f.DirectoryListBox1.Directory = dir;
  f.FileListBox1.Directory = dir;
  fs::SetCurrentDir(dir);
  f.FileListBox1.Update();
  std::string best = "/";
  for (const std::string& v : f.DriveComboBox1.Drives)
    if (v.size() > best.size() && (dir == v || dir.rfind(v + "/", 0) == 0)) best = v;
  f.DriveComboBox1.Drive = best;
}

void DeleteFolderContents(const std::string& folder, const std::string& mask, bool recursive) {
  std::vector<fs::Entry> entries;
  if (!fs::ListDir(folder, entries)) return;
  // Files first, hidden and read-only ones included. A link counts as a file here: removing it
  // leaves what it points to alone.
  for (const fs::Entry& e : entries) {
    if ((e.isDir && !e.isLink) || !fs::MatchesMask(e.name, mask)) continue;
    std::string path = folder + e.name;
    if (!fs::DeleteFile(path)) {
      fs::ClearAttributes(path);
      fs::DeleteFile(path);
    }
  }
  if (!recursive) return;
  // Hidden sub-folders are not listed by the plain folder filter, so they and their parents stay.
  for (const fs::Entry& e : entries) {
    if (!e.isDir || e.isLink || e.hidden) continue;
    std::string path = folder + e.name;
    fs::ClearAttributes(path);
    DeleteFolderContents(path + "/", mask, true);
    fs::RemoveDir(path);
  }
}

// By value: the path is often the browsed folder itself, which changes below.
void DeleteFolderTree(TForm1& f, std::string path) {
  if (IsProtectedFolder(f, path)) {
    f.dialogs.ShowMessage("此目录不能删除：" + path);
    return;
  }
  if (fs::IsLink(path) || fs::FileExists(path)) {
    fs::DeleteFile(path);
    return;
  }
  DeleteFolderContents(WithSlash(path), "*.*", true);
  BrowseTreeOnly(f, ParentPath(f.DirectoryListBox1.Directory));
  fs::RemoveDir(path);
}

void TForm1::N4Click(Event&) {
  if (!dialogs.Confirm("不可恢复，请确认是否删除！")) return;
  DeleteFolderTree(*this, DirectoryListBox1.Directory);
}

void TForm1::N35Click(Event& e) {
  N34Click(e);
  N4Click(e);
}

void TForm1::DirectoryListBox1KeyDown(Event& e) {
  switch (e.key) {
    case vk::Delete: DeleteFolderTree(*this, DirectoryListBox1.Directory); break;
    case vk::F1: N32Click(e); break;
    case vk::F2: N1Click(e); break;
    case vk::F3: N77Click(e); break;
    default: break;
  }
}

void TForm1::N36Click(Event& e) {
  if (!dialogs.Confirm("删除框内文件，请确认！")) return;
  for (const std::string& item : ListBox1.Items) {
    fs::ClearAttributes(item);
    if (fs::FileExists(item) && !ExtractFileExt(item).empty()) fs::DeleteFile(item);
  }
  DirectoryListBox1Click(e);
}

void TForm1::N37Click(Event& e) {
  if (!dialogs.Confirm("删除框内目录，请确认！")) return;
  for (const std::string& item : ListBox1.Items) {
    if (!fs::DirExists(item)) continue;
    if (fs::IsLink(item)) {
      fs::DeleteFile(item);
      continue;
    }
    DeleteFolderContents(WithSlash(item), "*.*", true);
    fs::RemoveDir(item);
  }
  DirectoryListBox1Click(e);
}

// PopupMenu2 only ever opens on ListBox1.
void TForm1::N71Click(Event&) { DeleteSelected("ListBox1", ListBox1, true); }

void TForm1::N70Click(Event& e) {
  DeleteSelected(e.owner.empty() ? PopupMenu3Owner : e.owner, ListBox4, true);
}

static RegisterHandlers deletionHandlers({
    {"N71Click", &TForm1::N71Click},
    {"N70Click", &TForm1::N70Click},
    {"N4Click", &TForm1::N4Click},
    {"N35Click", &TForm1::N35Click},
    {"DirectoryListBox1KeyDown", &TForm1::DirectoryListBox1KeyDown},
    {"N36Click", &TForm1::N36Click},
    {"N37Click", &TForm1::N37Click},
});
