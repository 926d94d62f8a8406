// The batch rename and its journal: every pair is on disk before the first file is renamed.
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
  std::vector<std::string> now, before;
  std::vector<fs::NameCoding> beforeCoding;
  now.reserve(n);
  before.reserve(n);
  beforeCoding.reserve(n);
  std::map<std::string, fs::NameCoding> folderCoding;  // asked once per folder, where needed
  for (size_t i = 0; i < n; ++i) {
    PlannedRename& r = plan[i];
    std::string target = DirWithSlash(r.from) + r.to;
    // A pair whose journal line would not read back as written cannot be undone: such an item
    // is left as it is, as a failed rename is.
    if (!JournalCanHold(r.from) || !JournalCanHold(target)) {
      r.skip = true;
      continue;
    }
    // Each item keeps the spelling its name has on disk; an ASCII name has none, and a new
    // non-ASCII name then takes the spelling most names of its folder have.
    fs::NameCoding coding = folders.CodingOf(r.from);
    now.push_back(std::move(target));
    before.push_back(r.from);
    beforeCoding.push_back(coding);
    if (coding == fs::NameCoding::Any && !gbk::AllAscii(r.to)) {
      std::string folder = DirWithSlash(r.from);
      auto it = folderCoding.find(folder);
      if (it == folderCoding.end()) it = folderCoding.emplace(folder, folders.FolderCoding(folder)).first;
      coding = it->second;
    }
    r.coding = coding;
  }
  // Raises before anything is renamed when the journal cannot be written.
  std::string journal = WriteJournal(f.ExeDir + "改名日记/", "ren" + ShortDate() + "x" + std::to_string(count),
                                     RenameJournalLines(now, before, beforeCoding));

  TForm1::Batch batch(f);
  std::vector<bool> renamed = RenameAll(plan, batch, &ProgressTitle, &folders);
  // Stopped part way: the journal holds exactly the renames done, so its restore undoes
  // exactly those. (The journal's pairs are the plan's items that were not skipped, in order.)
  if (batch.Stopped()) {
    std::vector<std::string> nowDone, beforeDone;
    std::vector<fs::NameCoding> codingDone;
    for (size_t i = 0, k = 0; i < n; ++i) {
      if (plan[i].skip) continue;
      if (renamed[i]) {
        nowDone.push_back(std::move(now[k]));
        beforeDone.push_back(std::move(before[k]));
        codingDone.push_back(beforeCoding[k]);
      }
      ++k;
    }
    ReplaceJournal(journal, RenameJournalLines(nowDone, beforeDone, codingDone));
  }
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
