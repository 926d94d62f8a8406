// The batch rename and its journal, which records the renames as they take place.
#include "rename/batch_rename_commands.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/folder_batch.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "undo/journal.h"
#include "undo/plan_check.h"
#include "undo/rename_plan.h"
#include "undo/step_journal.h"
#include "workspace/refused_rows.h"

namespace {

std::string ProgressTitle(size_t done, size_t total) {
  return "当前:" + std::to_string(done) + "剩余:" + std::to_string(total - done);
}

// What the batch did: renamed, unchanged, refused (the first with its reason), or how far a
// stopped batch got.
std::string BatchSummary(const PlanCheck& check, const std::string& refused, const std::vector<bool>& renamed,
                         bool stopped) {
  size_t done = static_cast<size_t>(std::count(renamed.begin(), renamed.end(), true));
  std::string text = stopped ? "已停止：改名 " + std::to_string(done) + " 个，" +
                                   std::to_string(check.renamed - std::min(done, check.renamed)) + " 个未改"
                             : "改名 " + std::to_string(done) + " 个";
  if (!stopped && done < check.renamed) text += "，" + std::to_string(check.renamed - done) + " 个未能改名";
  text += "，未变 " + std::to_string(check.unchanged) + " 个";
  if (!refused.empty()) text += "，" + refused;
  return text;
}

}  // namespace

std::vector<bool> RenameInBatch(TForm1& f, std::vector<PlannedRename>& plan, size_t count) {
  BatchPlan pooled = PlanOf(plan);
  return RenameInBatch(f, pooled, count);
}

std::vector<bool> RenameInBatch(TForm1& f, BatchPlan& plan, size_t count) {
  const auto began = std::chrono::steady_clock::now();
  const size_t n = plan.size();
  f.StatusSeconds = -1;
  // The items are looked up in their folders' listings (a folder of many items is listed once)
  // and renamed through the folders' handles.
  fs::FolderBatch folders;
  ExpectPlan(folders, plan);
  // The names the browse read: the folder is not read again where it shows no change since.
  folders.Offer(std::move(f.FileListBox1.Listed));
  // Every row is sorted before anything moves: those that cannot be renamed (and those that
  // keep their names) never reach the journal, and the person says whether the others go.
  PlanCheck check;
  std::string refused;
  // Where the check found each source: the batch takes each item from there, not looking its
  // name up a second time.
  std::vector<fs::FolderBatch::Spot> spots(n);
  {
    FolderBatchDisk disk(folders, &spots);
    check = CheckPlan(plan, disk);
    for (size_t i = 0; i < n; ++i)
      if (check.rows[i].outcome != PlanRow::Rename) plan.SetSkip(i);
    refused = RefusedSummary(check, plan);
    if (!GoWithoutRefused(f, check, refused)) return {};
  }
  if (check.renamed == 0) {
    f.StatusLine = BatchSummary(check, refused, {}, false);
    return std::vector<bool>(n, false);
  }
  std::map<std::string, fs::NameCoding, std::less<>> folderCoding;  // asked once per folder, where needed
  for (size_t i = 0; i < n; ++i) {
    if (plan.Skip(i)) continue;
    // A new non-ASCII name keeps the spelling the item's name has on disk (the rename finds it
    // there as it looks the item up: the plan's Any); an ASCII name has none, and the new name
    // then takes the spelling most names of its folder have.
    if (gbk::AllAscii(plan.To(i))) continue;
    const std::string_view from = plan.From(i);
    const size_t slash = from.rfind('/');
    if (!gbk::AllAscii(from.substr(slash == std::string_view::npos ? 0 : slash + 1))) continue;
    const std::string_view folder = from.substr(0, slash == std::string_view::npos ? 0 : slash + 1);
    auto it = folderCoding.find(folder);
    if (it == folderCoding.end()) {
      const std::string f = DirWithSlash(std::string(from));
      it = folderCoding.emplace(std::string(folder), folders.FolderCoding(f)).first;
    }
    plan.SetCoding(i, it->second);
  }
  // The journal records the renames as they take place (a batch stopped or killed part way
  // keeps exactly those); it raises before anything is renamed when it cannot be written.
  StepJournal journal(JournalKind::Rename, f.ExeDir, count, f.DirectoryListBox1.Directory);
  journal.Open();
  std::vector<bool> renamed;
  bool stopped = false;
  {
    TForm1::Batch batch(f);
    renamed = RenameAll(plan, batch, &ProgressTitle, &folders, &journal, &spots);
    stopped = batch.Stopped();
  }
  journal.Finish();
  f.StatusLine = BatchSummary(check, refused, renamed, stopped);
  f.StatusSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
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
  // The window stays up (its bar and Esc in reach); the lists are shown again once it ends.
  // The plan holds views of ListBox1's paths (left as they are until the batch ends) and one
  // pool of the new names.
  {
    const size_t n = sources.size();
    BatchPlan plan;
    // The new names' room at once (a cleaned name is never longer than the name).
    size_t bytes = 0;
    for (size_t i = 0; i < n; ++i) bytes += names[i].size() + 1 + At(exts, static_cast<long>(i)).size();
    plan.Reserve(n, bytes);
    for (size_t i = 0; i < n; ++i) {
      std::string& pool = plan.Pool();
      pool += SanitizeName(names[i]);
      pool += '.';
      pool += At(exts, static_cast<long>(i));
      plan.Added(sources[i]);
    }
    // Declined: the lists stay as they are, for the names to be mended.
    if (RenameInBatch(f, plan, n).empty()) return;
  }  // the plan goes before the lists are read again

  Event e;
  e.sender = "DirectoryListBox1";
  f.DirectoryListBox1Click(e);
}

void TForm1::Button2Click(Event&) { BatchRename(*this); }

static RegisterHandlers batchRenameHandlers({{"Button2Click", &TForm1::Button2Click}});
