// The restores of the name panel and the file menu: a rename journal or a move journal chosen
// in the open dialog is undone (rename/restore.h); either also takes a rewrite journal.
#include "form/form.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/journal.h"
#include "undo/rewrite_journal.h"
#include "rename/restore.h"

namespace {

// The first chosen journal, or empty when the dialog was cancelled.
std::string ChooseJournal(TForm1& f) {
  std::vector<std::string> files;
  if (!f.dialogs.OpenFiles(f.OpenDialog1, files) || files.empty()) return "";
  return files[0];
}

// The journal's lines go to ListBox1, then its items go back.
void RestoreRenames(TForm1& f, const std::string& path) {
  JournalText journal = ReadJournal(path);
  f.ListBox1.Assign(journal.pairs);
  TForm1::Batch batch(f);
  RestoreRenameJournal(journal, batch);
}

// A rewrite journal: the old content of every file of its batch comes back, except where a file
// changed again since; the message names those.
void RestoreRewrites(TForm1& f, const std::string& path) {
  RewriteRestore r = RestoreRewriteJournal(path);
  std::string text = "已恢复 " + std::to_string(r.restored) + " 个文件的内容。";
  auto name = [&](const char* heading, const std::vector<std::string>& files) {
    if (files.empty()) return;
    text += "\r\n" + std::string(heading);
    const size_t shown = 20;
    for (size_t i = 0; i < files.size() && i < shown; ++i) text += "\r\n" + files[i];
    if (files.size() > shown) text += "\r\n……（共 " + std::to_string(files.size()) + " 个）";
  };
  name("以下文件在改写后又有改动或已不在，未恢复：", r.changed);
  name("以下文件未能恢复：", r.failed);
  f.dialogs.ShowMessage(text);
}

void RestoreMoves(TForm1& f, const std::string& path) {
  JournalText journal = ReadJournal(path);
  f.ListBox1.Assign(journal.pairs);
  TForm1::Batch batch(f);
  RestoreMoveJournal(journal, batch);
}

}  // namespace

void TForm1::RadioButton7Click(Event& e) {
  RadioButton7.SetChecked(true);
  OpenDialog1.initialDir = ExeDir + "改名日记";
  OpenDialog1.filter = "inifile|*.ini|allfile|*.* ";
  std::string journal = ChooseJournal(*this);
  if (!journal.empty()) {
    if (IsRewriteJournal(journal)) RestoreRewrites(*this, journal);
    else RestoreRenames(*this, journal);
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
  else RestoreMoves(*this, journal);
}

static RegisterHandlers restoreHandlers({
    {"RadioButton7Click", &TForm1::RadioButton7Click},
    {"N8Click", &TForm1::N8Click},
});
