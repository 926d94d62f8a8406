// Files and folders dropped from the desktop's file manager: a list takes them as items, the
// folder tree browses the folder.
#include "form/form.h"
#include "base/fs.h"
#include "base/helpers.h"

namespace {

// A dropped folder as the lists hold folders: without a closing "/", but for the root.
std::string WithoutClosingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// ListBox1 and ListBox4: each dropped file or folder that is still there is added, in the
// order dropped, as its full path.
void TForm1::ListBox1DropFiles(Event& e) {
  TListBox* list = List(e.sender);
  if (!list) list = &ListBox1;
  for (const std::string& dropped : e.files) {
    std::string path = WithoutClosingSlash(dropped);
    if (!path.empty() && path.front() == '/' && fs::Exists(path)) list->Add(path);
  }
}

// The first dropped folder is browsed as a click in the tree would; a file stands for its folder.
void TForm1::DirectoryListBox1DropFiles(Event& e) {
  for (const std::string& dropped : e.files) {
    std::string path = WithoutClosingSlash(dropped);
    if (path.empty() || path.front() != '/') continue;
    if (!fs::DirExists(path)) {
      if (!fs::Exists(path)) continue;
      path = WithoutClosingSlash(DirWithSlash(path));
    }
    DirectoryListBox1.Directory = path;
    DirectoryListBox1Click(e);
    return;
  }
}

static RegisterHandlers dropHandlers({
    {"ListBox1DropFiles", &TForm1::ListBox1DropFiles},
    {"DirectoryListBox1DropFiles", &TForm1::DirectoryListBox1DropFiles},
});
