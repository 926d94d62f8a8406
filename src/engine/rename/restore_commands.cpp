// The restores of the name panel and the file menu: a rename journal or a move journal chosen
// in the open dialog is undone (undo/restore.h); either also takes a rewrite journal.
#include "form/form.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/journal.h"
#include "undo/rewrite_journal.h"
#include "undo/restore.h"
#include "rename/restore_report.h"

namespace {

// The first chosen journal, or empty when the dialog was cancelled.
std::string ChooseJournal(TForm1& f) {
  std::vector<std::string> files;
  if (!f.dialogs.OpenFiles(f.OpenDialog1, files) || files.empty()) return "";
  return files[0];
}

// A restore by the journal's companion says what it left alone, and only then.
void ReportSteps(TForm1& f, const StepsRestored& r, bool moves) {
  if (r.changed.empty() && r.failed.empty()) return;
  if (moves)
    f.dialogs.ShowMessage(RestoreReport("已移回 " + std::to_string(r.restored) + " 个文件。",
                                        "以下文件在移动后又有改动或已不在，未移回：", r.changed,
                                        "以下文件未能移回（原处已被占用）：", r.failed));
  else
    f.dialogs.ShowMessage(RestoreReport("已恢复 " + std::to_string(r.restored) + " 个文件名。",
                                        "以下文件在改名后又有改动或已不在，未恢复：", r.changed,
                                        "以下文件未能恢复（原名已被占用）：", r.failed));
}

// The journal's lines go to ListBox1, then its items go back: by the steps its companion
// recorded where it has one, else by its names.
void RestoreJournal(TForm1& f, const std::string& path, bool moves) {
  JournalText journal = ReadJournal(path);
  f.ListBox1.Assign(journal.pairs);
  StepRecord record;
  StepsRestored done;
  {
    TForm1::Batch batch(f);
    // A creation journal chosen here has no pairs to undo, as it never had.
    if (StepsOfJournal(path, record) && record.kind != JournalKind::Create) done = RestoreSteps(path, record, batch);
    else if (moves) RestoreMoveJournal(journal, batch);
    else RestoreRenameJournal(journal, batch);
  }
  ReportSteps(f, done, moves);
}

// A rewrite journal: the old content of every file of its batch comes back, except where a file
// changed again since; the message names those.
void RestoreRewrites(TForm1& f, const std::string& path) {
  RewriteRestore r = RestoreRewriteJournal(path);
  f.dialogs.ShowMessage(RestoreReport("已恢复 " + std::to_string(r.restored) + " 个文件的内容。",
                                      "以下文件在改写后又有改动或已不在，未恢复：", r.changed, "以下文件未能恢复：", r.failed));
}

}  // namespace

void TForm1::RadioButton7Click(Event& e) {
  RadioButton7.SetChecked(true);
  OpenDialog1.initialDir = ExeDir + "改名日记";
  OpenDialog1.filter = "inifile|*.ini|allfile|*.* ";
  std::string journal = ChooseJournal(*this);
  if (!journal.empty()) {
    if (IsRewriteJournal(journal)) RestoreRewrites(*this, journal);
    else RestoreJournal(*this, journal, false);
  }
  e.sender = "DirectoryListBox1";
  DirectoryListBox1Click(e);
}

void TForm1::N8Click(Event&) {
  ListBox1.Clear();
  OpenDialog1.initialDir = ExeDir + "移动日记";
  std::string journal = ChooseJournal(*this);
  if (journal.empty()) return;
  if (IsRewriteJournal(journal)) RestoreRewrites(*this, journal);
  else RestoreJournal(*this, journal, true);
}

static RegisterHandlers restoreHandlers({
    {"RadioButton7Click", &TForm1::RadioButton7Click},
    {"N8Click", &TForm1::N8Click},
});
