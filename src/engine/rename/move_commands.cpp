// Copies and moves of the listed files (with the move journal) and the move of the browsed
// folder's tree, both journalled as they take place.
#include <algorithm>
#include <unordered_map>

#include "form/form.h"
#include "workspace/browse.h"
#include "workspace/browse_commands.h"
#include "base/folder_batch.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "rename/file_commands.h"
#include "undo/plan_check.h"
#include "undo/rename_plan.h"
#include "undo/protected_folders.h"

namespace {

const char* const kSaveFilter = "txt(*.txt)|*.txt|html(*.html)|*.html|htm(*.htm)|*.htm|all(*.*)|*.*";

}  // namespace

void CopyOrMoveListed(TForm1& f, CopyOrMove kind) {
  FileDialogOptions o;
  o.fileName = "选择保存路径";
  o.initialDir = f.FileListBox1.Directory;
  o.filter = kSaveFilter;
  std::string chosen;
  if (!f.dialogs.SaveFile(o, chosen) || chosen.empty()) return;
  std::string target = DirWithSlash(chosen);
  const std::vector<std::string>& items = f.ListBox1.Items;
  // The folders of the items and the target are opened once; a folder holding many items (and
  // the target, when many come) is listed once, and every item is then asked about and moved
  // through the handles, without a probe of its own.
  fs::FolderBatch folders;
  std::unordered_map<std::string, size_t> perFolder;
  for (const std::string& item : items) ++perFolder[DirWithSlash(item)];
  for (const auto& [folder, count] : perFolder) folders.Expect(folder, count);
  if (kind == CopyOrMove::Move) folders.Expect(target, items.size());
  // Only files that are there go: a stale entry of the list never reaches the journal.
  std::vector<PlannedRename> planned;
  for (const std::string& item : items)
    if (folders.FileExists(item)) planned.push_back({item, target + ExtractFileName(item)});
  // Every move is checked before the first: those that cannot be made never reach the journal.
  // They stay silent, as a taken name always blocked its move; of two files of one name, the
  // first listed goes.
  std::vector<PlannedRename> moves;
  size_t lineBreaks = 0, left = 0;
  std::string firstLeft;
  {
    FolderBatchDisk disk(folders);
    std::vector<PlanItem> asked(planned.size());
    for (size_t i = 0; i < planned.size(); ++i) asked[i] = {&planned[i].from, planned[i].to};
    PlanCheck check = CheckPlan(asked, disk);
    for (size_t i = 0; i < planned.size(); ++i) {
      const PlanRow& row = check.rows[i];
      bool first = row.why == Refusal::SameTarget && row.other > i && !disk.Exists(planned[i].to);
      if (row.outcome == PlanRow::Rename || first) {
        moves.push_back(planned[i]);
        continue;
      }
      if (row.why == Refusal::BadChar) ++lineBreaks;
      if (row.outcome != PlanRow::Refused) continue;
      if (left++ == 0) firstLeft = ExtractFileName(planned[i].from) + "（" + RefusalText(row) + "）";
    }
  }
  RenameOptions options;
  options.inPlace = false;
  options.copy = kind == CopyOrMove::Copy;
  MoveResult result;
  {
    TForm1::Batch batch(f);
    result = MoveJournalled(f.ExeDir, items.size(), moves, batch, options, nullptr, &folders);
  }
  const std::string verb = kind == CopyOrMove::Copy ? "复制" : "移动";
  const size_t done = static_cast<size_t>(std::count(result.moved.begin(), result.moved.end(), true));
  f.StatusLine = verb + " " + std::to_string(done) + " 个";
  if (left > 0) f.StatusLine += "，" + std::to_string(left) + " 个未" + verb + "：" + firstLeft;
  // A line break in a name would split its journal line, and the restore could not find it.
  lineBreaks += result.refused;
  if (lineBreaks > 0)
    f.dialogs.ShowMessage("有 " + std::to_string(lineBreaks) + " 个文件的名称含回车或换行，未" + verb + "。");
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
  std::vector<TreeMove> found;
  PlanTreeMove(root, dest, ParentPath(source), listed, found);
  // Each entry moves only while it is the one the walk found: a sub-folder swapped for a link
  // meanwhile leads to other items, which stay where they are. The journal records the moves
  // as they take place; its restore brings the tree back.
  std::vector<PlannedRename> moves;
  moves.reserve(found.size());
  for (TreeMove& m : found) {
    PlannedRename r{std::move(m.from), std::move(m.to)};
    r.id = m.id;
    moves.push_back(std::move(r));
  }
  if (!moves.empty()) {
    Batch batch(*this);
    RenameOptions options;
    options.inPlace = false;
    options.makeFolders = true;
    MoveJournalled(ExeDir, moves.size(), moves, batch, options);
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
