// The merges of the listed files: all into one chosen file with numbered headings (Button9), and
// folder by folder into one file beside each folder (N67). Files are appended as they are read,
// so no merge holds more than one piece of a file in memory.
#include <map>

#include "form/form.h"
#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "text/merge.h"
#include "base/new_file.h"
#include "workspace/browse_commands.h"

namespace {

const char* const kSaveFilter = "txt(*.txt)|*.txt|html(*.html)|*.html|htm(*.htm)|*.htm|all(*.*)|*.*";

// The merge of a folder goes beside it: the folder's path with the item's extension (a file in
// the root folder gives "/" + extension).
std::string FolderTarget(const std::string& item) {
  std::string dir = DirWithSlash(item);
  if (dir.size() > 1) dir.pop_back();
  return dir + ExtractFileExt(item);
}

// The files a merge left out, in the title.
void ReportLeftOut(TForm1& f, int notText, int outside) {
  std::string title;
  if (notText) title = "非文本未合并：" + std::to_string(notText);
  if (outside) title += (title.empty() ? "" : " ") + std::string("链接在外未合并：") + std::to_string(outside);
  if (!title.empty()) f.SetAppTitle(title);
}

}  // namespace

void TForm1::Button9Click(Event&) {
  const std::string first = At(ListBox4.Items, 0);
  const std::string mark = dialogs.InputBox("是否添加序列号      ", "录入唯一标志          ", "篇");
  FileDialogOptions o;
  o.fileName = "wjb.txt";
  o.initialDir = first.empty() ? fs::HomeDir() : DirWithSlash(first);
  o.filter = kSaveFilter;
  std::string output;
  // No file chosen: nothing to merge into.
  if (!dialogs.SaveFile(o, output) || output.empty()) return;

  const int n = ListBox4.Count();
  int notText = 0, outside = 0;
  {
    // The file chosen in the dialog is written where the dialog named it; the listed files are
    // read only where no link leads them out of the browsed folder.
    RewriteJournal journal(ExeDir, places.configDir);
    WorkFolder browsed(DirectoryListBox1.Directory);
    FileAppender merged;
    merged.Expect(ListBox4.Items);
    // Started with one line end; a file that was there keeps its old content in the journal.
    BeginMergeTarget(journal, merged, output);
    Batch batch(*this);
    for (int i = 1; i <= n; ++i) {
      if (!batch.Step(i - 1, n, "当前文件：" + std::to_string(i) + " 剩余：" + std::to_string(ListBox4.Count() - i)))
        break;
      if (i - 1 >= ListBox4.Count()) break;
      const std::string item = ListBox4.Items[i - 1];
      if (browsed.LeadsOutside(item)) {
        ++outside;
        continue;
      }
      // A missing file, or anything that is not a plain file, is passed over.
      if (merged.Append(item, MergeHeading(i, mark)) == Appended::NotText) ++notText;
    }
    merged.Finish();
  }
  RefreshLists(*this);
  ReportLeftOut(*this, notText, outside);
  if (dialogs.Confirm("共合并：" + std::to_string(n) + "\r" + "路径：" + output + "\r" + "是否打开？")) {
    std::string text;
    if (!fs::ReadFile(output, text)) text.clear();
    textenc::ToText(text);
    FnemYenf5.Text = std::move(text);
    FnemYenf5.SelStart = FnemYenf5.SelLength = 0;
  }
}

void TForm1::N67Click(Event&) {
  const std::vector<std::string> items = ListBox4.Items;
  const size_t n = items.size();
  int notText = 0, outside = 0;
  {
    RewriteJournal journal(ExeDir, places.configDir, DirectoryListBox1.Directory);
    Batch batch(*this);
    // The targets begun in the current run of one folder's files, and whether each may be
    // written; a folder that comes back later in the list begins its target again.
    std::map<std::string, bool> begun;
    FileAppender merged;
    merged.Expect(items);
    for (size_t i = 0; i < n; ++i) {
      if (!batch.Step(i, n, "存在上一层目录_当前文件：" + std::to_string(i + 1) + " 剩余：" + std::to_string(n - i - 1)))
        break;
      const std::string& item = items[i];
      if (i == 0 || DirWithSlash(item) != DirWithSlash(items[i - 1])) begun.clear();
      // Without an extension the target would be the folder itself.
      if (ExtractFileExt(item).empty()) continue;
      const std::string target = FolderTarget(item);
      auto [at, fresh] = begun.emplace(target, false);
      // Begun afresh: a file that was there is replaced (its old content kept in the journal).
      if (fresh) at->second = BeginMergeTarget(journal, merged, target);
      else if (at->second && merged.Target() != target) merged.Open(target);
      // A target, or a listed file, that is a link leading out of the folder is never used.
      if (!at->second || journal.LeadsOutside(item)) {
        ++outside;
        continue;
      }
      if (merged.Append(item, "") == Appended::NotText) ++notText;
    }
    merged.Finish();
  }
  Caption = "共合并文件数:   " + std::to_string(n);
  ReportLeftOut(*this, notText, outside);
}

void TForm1::GroupBox4Click(Event& e) { RunHandler(*this, "FormClick", e); }

void TForm1::Panel5Click(Event& e) { RunHandler(*this, "FormClick", e); }

static RegisterHandlers mergeHandlers({
    {"Button9Click", &TForm1::Button9Click},
    {"N67Click", &TForm1::N67Click},
    {"GroupBox4Click", &TForm1::GroupBox4Click},
    {"Panel5Click", &TForm1::Panel5Click},
});
