// Deleting folder trees and the listed files and folders: everything goes to the desktop trash,
// where any file manager can put it back. Folders pass the protected-folder rule first.
#include "form/form.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/protected_folders.h"
#include "undo/trash.h"
#include "rename/file_commands.h"
#include "workspace/browse.h"
#include "workspace/browse_commands.h"
#include "workspace/list_procs.h"

namespace {

void ShowIfAny(TForm1& f, const std::string& message) {
  if (!message.empty()) f.dialogs.ShowMessage(message);
}

}  // namespace

void DeleteFolderContents(const std::string& folder, const std::string& mask, bool recursive, TrashCan& trash) {
  std::vector<fs::Entry> entries;
  if (!fs::ListDir(folder, entries)) return;
  std::string why;
  // Files first, hidden and read-only ones included. A link counts as a file here: it goes as a
  // link and what it points to stays.
  for (const fs::Entry& e : entries) {
    if ((e.isDir && !e.isLink) || !fs::MatchesMask(e.name, mask)) continue;
    trash.Move(folder + e.name, why);
  }
  if (!recursive) return;
  // Hidden sub-folders are not listed by the plain folder filter, so they and their parents stay.
  for (const fs::Entry& e : entries) {
    if (!e.isDir || e.isLink || e.hidden) continue;
    std::string path = folder + e.name;
    DeleteFolderContents(path + "/", mask, true, trash);
    fs::RemoveDir(path);
  }
}

// By value: the path is often the browsed folder itself, which changes below.
void DeleteFolderTree(TForm1& f, std::string path) {
  if (ProtectedFolders(f.places).Protects(path)) {
    f.dialogs.ShowMessage("此目录不能删除：" + path);
    return;
  }
  if (!fs::Exists(path)) return;
  // A folder goes whole, as one item of the trash: it comes back as it was.
  TrashCan trash(f.ExeDir);
  std::string why;
  if (trash.Move(path, why) == TrashOutcome::NoTrash) {
    f.dialogs.ShowMessage(why);
    return;
  }
  ShowDiskAfterDeletion(f);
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
  TrashCan trash(ExeDir);
  std::string why;
  Batch batch(*this);
  size_t done = 0, total = ListBox1.Items.size();
  for (const std::string& item : ListBox1.Items) {
    if (!batch.Step(done++, total, "")) break;
    if (fs::FileExists(item) && !ExtractFileExt(item).empty()) trash.Move(item, why, /*foldersToo=*/false);
  }
  ShowIfAny(*this, trash.NoTrashMessage());
  ShowDiskAfterDeletion(*this);
  DirectoryListBox1Click(e);
}

void TForm1::N37Click(Event& e) {
  if (!dialogs.Confirm("删除框内目录，请确认！")) return;
  // The Delete key's protection for every listed folder: one protected folder and nothing goes.
  ProtectedFolders rule(places);
  std::vector<std::string> folders;
  std::string refused;
  for (const std::string& item : ListBox1.Items) {
    if (!fs::DirExists(item)) continue;
    if (rule.Protects(item)) refused += (refused.empty() ? "" : "\r\n") + item;
    else folders.push_back(item);
  }
  if (!refused.empty()) {
    dialogs.ShowMessage("此目录不能删除：" + refused);
    return;
  }
  TrashCan trash(ExeDir);
  std::string why;
  Batch batch(*this);
  size_t done = 0;
  for (const std::string& folder : folders) {
    if (!batch.Step(done++, folders.size(), "")) break;
    trash.Move(folder, why);
  }
  ShowIfAny(*this, trash.NoTrashMessage());
  ShowDiskAfterDeletion(*this);
  DirectoryListBox1Click(e);
}

// PopupMenu2 only ever opens on ListBox1.
void TForm1::N71Click(Event&) {
  std::string notDeleted = DeleteSelected("ListBox1", ListBox1, true, ExeDir);
  ShowDiskAfterDeletion(*this, &ListBox1);
  ShowIfAny(*this, notDeleted);
}

void TForm1::N70Click(Event& e) {
  const std::string owner = e.owner.empty() ? PopupMenu3Owner : e.owner;
  std::string notDeleted = DeleteSelected(owner, ListBox4, true, ExeDir);
  if (owner == ListBox4.Name) ShowDiskAfterDeletion(*this, &ListBox4);
  ShowIfAny(*this, notDeleted);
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
