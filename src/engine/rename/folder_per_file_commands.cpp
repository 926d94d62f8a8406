// A folder per listed file (the file moved in) or a new empty file per name, journalled, and
// the undo from that journal.
#include "form/form.h"
#include "workspace/browse.h"
#include "workspace/browse_commands.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/new_name.h"
#include "base/folder_batch.h"
#include "undo/creation_journal.h"
#include "undo/journal.h"
#include "undo/restore.h"
#include "undo/step_journal.h"
#include "rename/restore_report.h"

namespace {

void ReopenBrowsed(TForm1& f) {
  fs::SetCurrentDir(f.DirectoryListBox1.Directory);
  f.FileListBox1.Directory = f.DirectoryListBox1.Directory;
  RefreshLists(f);
}

// An item's steps: made together, never split between two blocks.
constexpr size_t kBlockSteps = 4096;

// Makes a step's folder or file, or moves its file (only the one that was looked at); after
// gets what it made or moved.
bool MakeOrMove(const JournalStep& s, fs::FolderBatch& batch, fs::FileId& after) {
  switch (s.op) {
    case JournalStep::MakeFolder:
      fs::ForceDirectories(s.to);
      return fs::DirExists(s.to) && fs::Identify(s.to, after);
    case JournalStep::Move: {
      fs::FolderBatch::Check check;
      check.expect = s.id;
      bool ok = batch.Rename(s.from, s.to, fs::NameCoding::Any, false, false, &check);
      after = check.after;
      return ok;
    }
    case JournalStep::MakeFile:
      if (fs::WriteFileDurably(s.to, "\r\n", false)) return fs::Identify(s.to, after);
      if (!fs::Exists(s.to)) throw EInOutError("Cannot create file \"" + s.to + "\"");
      return false;
    default: return true;  // a folder that was there: its line only
  }
}

}  // namespace

void TForm1::Button6Click(Event&) {
  bool folders = dialogs.Confirm("yes为建目录，no为建文件");
  int n = ListBox2.Count();
  // What each item makes and moves is worked out first (a list shorter than ListBox2 raises
  // here, before anything is made).
  fs::FolderBatch batch;
  std::vector<JournalStep> steps;
  std::vector<size_t> itemEnds;  // an item's steps end there: a block never splits them
  for (int i = 0; i < n; ++i) {
    const std::string& item = At(ListBox1.Items, i);
    const std::string& name = ListBox2.Items[i];
    std::string k = std::to_string(i + 1);
    if (folders) {
      // No name, no new folder: the file would stay where it is and the undo would move it
      // up out of its own folder.
      // A name is made only in the item's own folder: one that is a path (../x) is refused.
      if (!IsSingleName(name)) continue;
      JournalStep made, moved;
      made.to = DirWithSlash(item) + name;
      moved.to = made.to + "/" + ExtractFileName(item);
      // A line break would split its journal line, and the undo would read what it never wrote.
      if (!JournalCanHold(made.to) || !JournalCanHold(moved.to)) continue;
      made.key = "di" + k;
      made.op = fs::DirExists(made.to) ? JournalStep::Note : JournalStep::MakeFolder;
      steps.push_back(made);
      moved.key = "na" + k;
      moved.from = item;
      if (fs::FileExists(item) && batch.Identify(item, moved.id, &moved.fromCoding)) steps.push_back(std::move(moved));
    } else {
      JournalStep made;
      made.op = JournalStep::MakeFile;
      made.key = "di" + k;
      const std::string file = name + "." + At(ListBox3.Items, i);
      if (!IsSingleName(file)) continue;  // only in the item's own folder
      made.to = DirWithSlash(item) + file;
      // A file that is already there is neither emptied nor put in the journal, whose undo
      // deletes what it lists.
      if (fs::Exists(made.to) || !JournalCanHold(made.to)) continue;
      steps.push_back(std::move(made));
    }
    itemEnds.push_back(steps.size());
  }
  // The journal records what is made and moved as it happens, with each item's identity: its
  // undo deletes or moves back only what is still as the run left it. Raises before anything is
  // made when it cannot be written.
  StepJournal journal(JournalKind::Create, ExeDir, ListBox1.Count(), DirectoryListBox1.Directory);
  journal.Open();
  size_t begin = 0;
  for (size_t e = 0; e < itemEnds.size(); ++e) {
    if (itemEnds[e] - begin < kBlockSteps && e + 1 < itemEnds.size()) continue;
    std::vector<JournalStep> block(steps.begin() + static_cast<long>(begin), steps.begin() + static_cast<long>(itemEnds[e]));
    begin = itemEnds[e];
    if (block.empty()) continue;
    journal.Intend(block);
    std::vector<char> ran(block.size(), 0);
    std::vector<fs::FileId> after(block.size());
    try {
      for (size_t i = 0; i < block.size(); ++i) ran[i] = MakeOrMove(block[i], batch, after[i]);
    } catch (...) {
      journal.Ran(block, ran, after);
      throw;
    }
    journal.Ran(block, ran, after);
  }
  journal.Finish();
  ReopenBrowsed(*this);
}

void TForm1::Button4Click(Event&) {
  OpenDialog1.initialDir = ExeDir + "创建日记";
  OpenDialog1.filter = "inifile|*.ini|allfile|*.* ";
  std::vector<std::string> files;
  if (!dialogs.OpenFiles(OpenDialog1, files) || files.empty() || files[0].empty()) return;
  ListBox1.Clear();
  CreationJournal journal = ReadCreationJournal(files[0]);
  ListBox1.Assign(journal.lines);
  if (journal.lines.empty()) return;
  StepRecord record;
  if (StepsOfJournal(files[0], record)) {
    // What the run made and moved, each only while it is still as the run left it.
    SilentProgress quiet;
    StepsRestored r = RestoreSteps(files[0], record, quiet);
    if (!r.changed.empty() || !r.failed.empty())
      dialogs.ShowMessage(RestoreReport("已恢复 " + std::to_string(r.restored) + " 项。",
                                        "以下文件或文件夹在创建后又有改动或已不在，未恢复：", r.changed,
                                        "以下文件未能移回（原处已被占用）：", r.failed));
    std::string folder = DirWithSlash(CreationValue(journal.lines.back()));
    if (folder.size() > 1) folder.pop_back();
    shell.Open(folder);
  } else {
    // A journal from before the companions: by its names.
    shell.Open(UndoCreation(journal));
  }
  ReopenBrowsed(*this);
}

static RegisterHandlers folderPerFileHandlers({
    {"Button6Click", &TForm1::Button6Click},
    {"Button4Click", &TForm1::Button4Click},
});
