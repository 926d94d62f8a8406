// The batch rename and its journal, which records the renames as they take place.
#include "rename/batch_rename_commands.h"

#include <map>

#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/folder_batch.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "undo/journal.h"
#include "undo/rename_plan.h"
#include "undo/step_journal.h"

namespace {

std::string ProgressTitle(size_t done, size_t total) {
  return "当前:" + std::to_string(done) + "剩余:" + std::to_string(total - done);
}

}  // namespace

std::vector<bool> RenameInBatch(TForm1& f, std::vector<PlannedRename>& plan, size_t count) {
  const size_t n = plan.size();
  // The items are looked up in their folders' listings (a folder of many items is listed once)
  // and renamed through the folders' handles.
  fs::FolderBatch folders;
  ExpectPlan(folders, plan);
  std::map<std::string, fs::NameCoding> folderCoding;  // asked once per folder, where needed
  for (size_t i = 0; i < n; ++i) {
    PlannedRename& r = plan[i];
    // A pair whose journal line would not read back as written cannot be undone: such an item
    // is left as it is, as a failed rename is.
    if (!JournalCanHold(r.from) || !JournalCanHold(DirWithSlash(r.from) + r.to)) {
      r.skip = true;
      continue;
    }
    // A new non-ASCII name keeps the spelling the item's name has on disk; an ASCII name has
    // none, and the new name then takes the spelling most names of its folder have.
    if (gbk::AllAscii(r.to)) continue;
    fs::NameCoding coding = folders.CodingOf(r.from);
    if (coding == fs::NameCoding::Any) {
      std::string folder = DirWithSlash(r.from);
      auto it = folderCoding.find(folder);
      if (it == folderCoding.end()) it = folderCoding.emplace(folder, folders.FolderCoding(folder)).first;
      coding = it->second;
    }
    r.coding = coding;
  }
  // The journal records the renames as they take place (a batch stopped or killed part way
  // keeps exactly those); it raises before anything is renamed when it cannot be written.
  StepJournal journal(JournalKind::Rename, f.ExeDir + "改名日记/", "ren" + ShortDate() + "x" + std::to_string(count),
                      f.DirectoryListBox1.Directory);
  journal.Open();
  std::vector<bool> renamed;
  {
    TForm1::Batch batch(f);
    renamed = RenameAll(plan, batch, &ProgressTitle, &folders, &journal);
  }
  journal.Finish();
  return renamed;
}

void BatchRename(TForm1& f) {
  const std::vector<std::string>& sources = f.ListBox1.Items;
  const std::vector<std::string>& names = f.ListBox2.Items;
  const std::vector<std::string>& exts = f.ListBox3.Items;
  if (sources.empty() || sources[0].empty()) return;
  if (At(names, 0).empty()) return;
  if (sources.size() != names.size()) {
    f.dialogs.Information("请检查文件与名称数是否相等" + std::to_string(sources.size()) + ";" +
                          std::to_string(names.size()));
    return;
  }
  f.Minimize();

  const size_t n = sources.size();
  std::vector<PlannedRename> plan(n);
  for (size_t i = 0; i < n; ++i) {
    plan[i].from = sources[i];
    plan[i].to = SanitizeName(names[i]) + "." + At(exts, static_cast<long>(i));
  }
  RenameInBatch(f, plan, n);

  f.Restore();
  Event e;
  e.sender = "DirectoryListBox1";
  f.DirectoryListBox1Click(e);
}

void TForm1::Button2Click(Event&) { BatchRename(*this); }

static RegisterHandlers batchRenameHandlers({{"Button2Click", &TForm1::Button2Click}});
