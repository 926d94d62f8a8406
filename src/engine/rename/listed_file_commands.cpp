// Commands on the listed files besides moves and deletions: backup by relative paths, sending a
// file into the listed folders, opening, and isolating same-name files.
#include <chrono>

#include "form/form.h"
#include "workspace/browse.h"
#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/new_name.h"
#include "undo/rename_plan.h"
#include "rename/isolation.h"
#include "undo/plan_check.h"
#include "workspace/refused_rows.h"

namespace {

std::string FolderOf(const std::string& path) {
  std::string d = DirWithSlash(path);
  if (d.size() > 1) d.pop_back();
  return d;
}

}  // namespace

void TForm1::N20Click(Event&) {
  if (!dialogs.Confirm("请确认是否备份或还原到当前目录（相同文件不覆盖）！")) return;
  if (ListBox2.Count() == 0 || ListBox1.Count() != ListBox2.Count()) {
    dialogs.ShowMessage("请先清空最右边表框，再查找出将要备份的所有文件");
    return;
  }
  for (int i = 0; i < ListBox1.Count(); ++i) {
    // The relative path a file find gave: a path that climbs out of the browsed folder is no
    // backup of it.
    const std::string& rel = ListBox2.Items[i];
    if (!IsRelativeBelow(rel.substr(!rel.empty() && rel[0] == '/'))) continue;
    std::string t = DirectoryListBox1.Directory + "/" + ListBox2.Items[i];
    fs::ForceDirectories(FolderOf(t));
    if (fs::Exists(t)) continue;
    fs::CopyFile(ListBox1.Items[i], t, true);
  }
}

void TForm1::N21Click(Event&) {
  int k = FileListBox1.ItemIndex;
  if (k < 0 || k >= static_cast<int>(FileListBox1.Items.size())) return;
  const std::string& entry = FileListBox1.Items[k];
  if (entry.empty() || FileListBox1.IsFolder(static_cast<size_t>(k))) return;
  std::string from = JoinPath(FileListBox1.Directory, entry);
  // Older copies are replaced whole and get the file's own permission bits; a link standing
  // where a copy goes is replaced, never written through, and the file's own folder keeps the
  // file as it is. A pipe or device is never read.
  for (const std::string& item : ListBox1.Items)
    if (fs::DirExists(item)) fs::CopyFile(from, JoinPath(item, entry), /*failIfExists=*/false);
}

void TForm1::N39Click(Event&) {
  if (ListBox1.ItemIndex >= 0 && ListBox1.ItemIndex < ListBox1.Count()) shell.Open(ListBox1.Items[ListBox1.ItemIndex]);
}

void TForm1::N40Click(Event&) {
  for (const std::string& item : ListBox1.Items) shell.Open(item);
}

void TForm1::N101Click(Event&) {
  const auto began = std::chrono::steady_clock::now();
  StatusSeconds = -1;
  std::string isolated = JoinPath(FileListBox1.Directory, "同名文件");
  const int n = ListBox1.Count();
  std::vector<IsolationItem> items;
  for (int i = 0; i < n; ++i)
    items.push_back({ListBox1.Items.Vec()[i], SanitizeName(At(ListBox2.Items, i)), At(ListBox3.Items, i)});
  // The steps are worked out first against what is on disk, and every item that would not end
  // in the folder is named and asked about once; the journal then records the steps that take
  // place, as they do, so its restore undoes exactly those.
  ListingDisk disk;
  IsolationPlan plan = CheckIsolation(items, isolated, disk);
  std::string refused;
  {
    std::vector<PlanItem> asked(items.size());
    for (size_t i = 0; i < items.size(); ++i) asked[i] = {&items[i].path, items[i].name + "." + items[i].ext};
    refused = RefusedSummary(plan.check, asked);
    if (!GoWithoutRefused(*this, plan.check, refused)) return;
  }
  if (!fs::DirExists(isolated)) fs::ForceDirectories(isolated);
  std::vector<std::pair<std::string, std::string>> moves;
  std::vector<size_t> itemEnds;  // the steps of item i end before itemEnds[i]
  for (const auto& item : plan.steps) {
    moves.insert(moves.end(), item.begin(), item.end());
    itemEnds.push_back(moves.size());
  }
  // The window stays up, its bar and Esc in reach.
  bool stopped = false;
  size_t done = 0;
  if (!moves.empty()) {
    Batch batch(*this);
    RenameOptions options;
    options.title = [](size_t done, size_t total) {
      return "当前:" + std::to_string(done) + "剩余:" + std::to_string(total - done);
    };
    MoveResult result = MoveJournalled(ExeDir, moves.size(), MovesOf(moves), batch, options, &itemEnds);
    stopped = batch.Stopped();
    // An item is isolated when all of its steps took place.
    for (size_t i = 0, from = 0; i < itemEnds.size(); from = itemEnds[i++]) {
      bool all = itemEnds[i] > from;
      for (size_t k = from; k < itemEnds[i]; ++k) all = all && result.moved[k];
      if (all) ++done;
    }
  }
  StatusLine = (stopped ? "已停止：隔离 " : "隔离 ") + std::to_string(done) + " 个";
  if (done < plan.check.renamed) StatusLine += "，" + std::to_string(plan.check.renamed - done) + " 个未隔离";
  if (!refused.empty()) StatusLine += "，" + refused;
  StatusSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

static RegisterHandlers listedFileHandlers({
    {"N20Click", &TForm1::N20Click},
    {"N21Click", &TForm1::N21Click},
    {"N39Click", &TForm1::N39Click},
    {"N40Click", &TForm1::N40Click},
    {"N101Click", &TForm1::N101Click},
});
