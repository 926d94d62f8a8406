// Undoing a batch from its journal: items still under their new paths go back to the old ones.
#include "app/form.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/journal.h"

namespace {

// The first chosen journal, or empty when the dialog was cancelled.
std::string ChooseJournal(TForm1& f) {
  std::vector<std::string> files;
  if (!f.dialogs.OpenFiles(f.OpenDialog1, files) || files.empty()) return "";
  return files[0];
}

}  // namespace

void TForm1::RadioButton7Click(Event& e) {
  RadioButton7.SetChecked(true);
  OpenDialog1.initialDir = ExeDir + "改名日记";
  OpenDialog1.filter = "inifile|*.ini|allfile|*.* ";
  std::string journal = ChooseJournal(*this);
  if (!journal.empty()) {
    ListBox1.Assign(ReadJournalPairs(journal));
    std::string current;  // RenameInPlace, making each folder current once
    for (const std::string& pair : ListBox1.Items) {
      std::string now, before;
      if (!SplitJournalPair(pair, now, before) || !fs::Exists(now)) continue;
      std::string folder = DirWithSlash(now);
      if (folder != current) {
        fs::SetCurrentDir(folder);
        current = std::move(folder);
      }
      fs::ClearAttributes(now);
      fs::Rename(now, before);
    }
  }
  e.sender = "DirectoryListBox1";
  DirectoryListBox1Click(e);
}

void TForm1::N8Click(Event&) {
  ListBox1.Clear();
  OpenDialog1.initialDir = ExeDir + "移动日记";
  std::string journal = ChooseJournal(*this);
  if (journal.empty()) return;
  ListBox1.Assign(ReadJournalPairs(journal));
  for (const std::string& pair : ListBox1.Items) {
    std::string now, before;
    if (!SplitJournalPair(pair, now, before)) continue;
    if (fs::FileExists(now) && !fs::Exists(before)) fs::Rename(now, before);
  }
}

static RegisterHandlers restoreHandlers({
    {"RadioButton7Click", &TForm1::RadioButton7Click},
    {"N8Click", &TForm1::N8Click},
});
