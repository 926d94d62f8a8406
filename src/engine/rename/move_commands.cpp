// Copies and moves of the listed files (with the move journal) and the move of the browsed
// folder's tree.
#include <unordered_map>

#include "form/form.h"
#include "workspace/browse.h"
#include "base/folder_batch.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "rename/file_commands.h"
#include "undo/journal.h"
#include "undo/protected_folders.h"

namespace {

const char* const kSaveFilter = "txt(*.txt)|*.txt|html(*.html)|*.html|htm(*.htm)|*.htm|all(*.*)|*.*";

}  // namespace

std::vector<std::string> MoveJournalLines(const std::vector<std::string>& items, const std::string& targetDir) {
  std::vector<std::string> lines;
  lines.reserve(items.size() + 1);
  lines.push_back("[new-old]");
  for (const std::string& item : items) lines.push_back(targetDir + ExtractFileName(item) + "=" + item);
  return lines;
}

void CopyOrMoveListed(TForm1& f, CopyOrMove kind) {
  FileDialogOptions o;
  o.fileName = "选择保存路径";
  o.initialDir = f.FileListBox1.Directory;
  o.filter = kSaveFilter;
  std::string chosen;
  if (!f.dialogs.SaveFile(o, chosen) || chosen.empty()) return;
  std::string target = DirWithSlash(chosen);
  const std::vector<std::string>& items = f.ListBox1.Items;
  // The journal is on disk before the first file moves, so every move can be undone.
  WriteJournal(f.ExeDir + "移动日记/", "fd" + std::to_string(items.size()), MoveJournalLines(items, target));
  // The folders of the items and the target are opened once; a folder holding many items (and
  // the target, when many come) is listed once, and every item is then asked about and moved
  // through the handles, without a probe of its own.
  fs::FolderBatch folders;
  std::unordered_map<std::string, size_t> perFolder;
  for (const std::string& item : items) ++perFolder[DirWithSlash(item)];
  for (const auto& [folder, count] : perFolder) folders.Expect(folder, count);
  if (kind == CopyOrMove::Move) folders.Expect(target, items.size());
  TForm1::Batch batch(f);
  size_t done = 0;
  for (const std::string& item : items) {
    if (!batch.Step(done++, items.size(), "")) break;
    if (!folders.FileExists(item)) continue;
    std::string to = target + ExtractFileName(item);
    if (kind == CopyOrMove::Copy) fs::CopyFile(item, to, true);
    else folders.Rename(item, to, fs::NameCoding::Any, false, true);
  }
  Event e;
  f.DirectoryListBox1Click(e);
}

void TForm1::N55Click(Event&) { CopyOrMoveListed(*this, CopyOrMove::Copy); }

void TForm1::N38Click(Event&) { CopyOrMoveListed(*this, CopyOrMove::Move); }

void TForm1::N9Click(Event&) {
  std::string source = DirectoryListBox1.Directory;
  // Everything below the folder moves away and the folder goes: the protected-folder rule.
  if (ProtectedFolders(places).Protects(source)) {
    dialogs.ShowMessage("此目录不能移动：" + source);
    return;
  }
  ListBox1.Clear();
  FileDialogOptions o;
  o.fileName = "wjb.txt";
  o.initialDir = fs::HomeDir();
  o.filter = kSaveFilter;
  std::string chosen;
  if (!dialogs.SaveFile(o, chosen) || chosen.empty()) return;
  std::string dest = DirWithSlash(chosen);
  // A destination inside the tree would be walked again after each move, burying the files
  // one level deeper every time.
  if (IsSameOrInside(dest, source)) {
    dialogs.ShowMessage("目标目录不能在当前目录之内：" + dest);
    return;
  }
  std::string root = source.empty() || source.back() != '/' ? source + "/" : source;
  std::vector<std::string> listed;
  std::vector<std::pair<std::string, std::string>> moves;
  PlanTreeMove(root, dest, ParentPath(source), listed, moves);
  // The move journal is on disk before the first entry moves; its restore brings the tree back.
  std::vector<std::string> lines = MoveJournalFor(moves);
  if (!moves.empty()) WriteJournal(ExeDir + "移动日记/", "fd" + std::to_string(moves.size()), lines);
  {
    Batch batch(*this);
    for (size_t i = 0; i < moves.size(); ++i) {
      if (!batch.Step(i, moves.size(), "")) break;
      fs::ForceDirectories(DirWithSlash(moves[i].second));
      fs::Rename(moves[i].first, moves[i].second);
    }
  }
  ListBox1.Assign(listed);
  // Deeper folders were listed after their parents.
  for (auto it = listed.rbegin(); it != listed.rend(); ++it) fs::RemoveDir(*it);
  BrowseTreeOnly(*this, ParentPath(source));
  fs::RemoveDir(source);
}

static RegisterHandlers fileMoveHandlers({
    {"N55Click", &TForm1::N55Click},
    {"N38Click", &TForm1::N38Click},
    {"N9Click", &TForm1::N9Click},
});
