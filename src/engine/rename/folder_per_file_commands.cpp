// A folder per listed file (the file moved in) or a new empty file per name, journalled, and
// the undo from that journal.
#include "form/form.h"
#include "workspace/browse.h"
#include "workspace/browse_commands.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/creation_journal.h"
#include "undo/journal.h"

namespace {

struct Planned {
  std::string source;  // folder mode: the listed file
  std::string made;    // the folder or file to create
  std::string moved;   // folder mode: where the file goes
};

void ReopenBrowsed(TForm1& f) {
  fs::SetCurrentDir(f.DirectoryListBox1.Directory);
  f.FileListBox1.Directory = f.DirectoryListBox1.Directory;
  RefreshLists(f);
}

}  // namespace

void TForm1::Button6Click(Event&) {
  bool folders = dialogs.Confirm("yes为建目录，no为建文件");
  int n = ListBox2.Count();
  std::vector<Planned> plan;
  std::string journal = "[filename]\r\n";
  for (int i = 0; i < n; ++i) {
    const std::string& item = At(ListBox1.Items, i);
    const std::string& name = ListBox2.Items[i];
    std::string k = std::to_string(i + 1);
    if (folders) {
      // No name, no new folder: the file would stay where it is and the undo would move it
      // up out of its own folder.
      if (name.empty()) continue;
      Planned p{item, DirWithSlash(item) + name, ""};
      p.moved = p.made + "/" + ExtractFileName(item);
      // A line break would split its journal line, and the undo would read what it never wrote.
      if (!JournalCanHold(p.made) || !JournalCanHold(p.moved)) continue;
      journal += "na" + k + "=" + p.moved + "\r\n" + "di" + k + "=" + p.made + "\r\n";
      plan.push_back(std::move(p));
    } else {
      std::string made = DirWithSlash(item) + name + "." + At(ListBox3.Items, i);
      // A file that is already there is neither emptied nor put in the journal, whose undo
      // deletes what it lists.
      if (fs::Exists(made) || !JournalCanHold(made)) continue;
      journal += "di" + k + "=" + made + "\r\n";
      plan.push_back({"", made, ""});
    }
  }
  // The journal is complete on disk before anything is made or moved, and never replaces one.
  std::string path = FreeJournalPath(ExeDir + "创建日记/", "jl" + ShortDate() + "x" + std::to_string(ListBox1.Count()));
  if (!fs::WriteFileDurably(path, journal, false)) throw EInOutError("Cannot create file \"" + path + "\"");
  for (const Planned& p : plan) {
    if (folders) {
      if (!fs::DirExists(p.made)) fs::ForceDirectories(p.made);
      if (fs::FileExists(p.source)) fs::Rename(p.source, p.moved);
    } else if (!fs::WriteFileDurably(p.made, "\r\n", false) && !fs::Exists(p.made)) {
      throw EInOutError("Cannot create file \"" + p.made + "\"");
    }
  }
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
  shell.Open(UndoCreation(journal));
  ReopenBrowsed(*this);
}

static RegisterHandlers folderPerFileHandlers({
    {"Button6Click", &TForm1::Button6Click},
    {"Button4Click", &TForm1::Button4Click},
});
