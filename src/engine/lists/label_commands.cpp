// Batches driven by the label list bt.txt: every listed file reduced to the values after the
// labels (N41), and every listed file sorted into the sub-folder of the first keyword it holds
// (N110, with a move journal the restore undoes).
#include "form/form.h"
#include "base/text_encoding.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rename_plan.h"
#include "undo/rewrite_journal.h"
#include "lists/label_extract.h"
#include "base/new_file.h"

namespace {

// bt.txt of the program folder goes into the editor, whose lines are the list; without it the
// answer "fnemyenf5" takes the editor's lines as they are. False: no list, nothing to do.
bool LoadLabelList(TForm1& f, const std::string& caption, const std::string& promptTail) {
  const std::string answer = f.dialogs.InputBox(caption, f.ExeDir + "/" + promptTail, "bt.txt");
  const std::string list = f.ExeDir + "bt.txt";
  if (fs::FileExists(list)) {
    std::string text;
    if (!fs::ReadFile(list, text)) throw EInOutError("Cannot open file \"" + list + "\"");
    f.FnemYenf5.Text = std::move(text);
    f.FnemYenf5.SelStart = f.FnemYenf5.SelLength = 0;
    return true;
  }
  return answer == "fnemyenf5";
}

}  // namespace

void TForm1::N41Click(Event&) {
  if (!LoadLabelList(*this, "依据列表,提取数据", "bt.txt")) return;
  const std::vector<std::string> labels = FnemYenf5.Lines();
  const std::vector<std::string> items = ListBox4.Items;
  size_t notDone = 0;
  {
    RewriteJournal journal(ExeDir, places.configDir, DirectoryListBox1.Directory);
    Batch batch(*this);
    for (size_t i = 0; i < items.size(); ++i) {
      if (!batch.Step(i, items.size(), "")) break;
      const std::string& item = items[i];
      if (journal.LeadsOutside(item)) {
        ++notDone;
        continue;
      }
      std::string text, record;
      const bool has = LoadFileText(item, text);
      textenc::ToText(text);
      if (has && !IsTextContent(text)) {
        ++notDone;
        continue;
      }
      if (has) {
        const std::string work = LabelWork(text);
        for (const std::string& label : labels) record += ExtractByLabel(text, work, label);
      }
      if (fs::FileExists(item)) {
        journal.SaveText(item, record);
        continue;
      }
      // A listed file that is not there is made, holding the empty record.
      try {
        if (!CreateNewFile(item, record, "\r\n")) ++notDone;
      } catch (const EInOutError&) {
        ++notDone;
      }
    }
  }
  dialogs.ShowMessage("提取完毕，标题如下");
  if (notDone) SetAppTitle("未提取：" + std::to_string(notDone));
}

void TForm1::N110Click(Event&) {
  if (!LoadLabelList(*this, "搜索地区,装进目录", "bt.txt       ")) return;
  const std::vector<std::string> keywords = FnemYenf5.Lines();
  const std::vector<std::string> items = ListBox4.Items;
  const size_t n = items.size();
  // Where each file goes is settled first, so the journal is on disk before the first move.
  std::vector<std::pair<std::string, std::string>> moves;  // from, to
  {
    Batch batch(*this);
    for (size_t i = 0; i < n; ++i) {
      if (!batch.Step(i, n, "当前为:" + std::to_string(i + 1) + "剩余:" + std::to_string(n - (i + 1)))) break;
      const std::string& item = items[i];
      const std::string folder = DirWithSlash(item);
      LazyText text(item);
      bool placed = false;
      for (const std::string& keyword : keywords) {
        if (placed) {
          KeywordFolder(folder, keyword);
          continue;
        }
        std::string to = KeywordMoveTarget(keyword, item, folder, keyword, text);
        if (to.empty()) continue;
        moves.emplace_back(item, to);
        placed = true;
      }
    }
  }
  if (moves.empty()) return;
  // The move journal records the moves as they take place.
  SilentProgress quiet;
  RenameOptions options;
  options.inPlace = false;
  MoveJournalled(ExeDir, moves.size(), MovesOf(moves), quiet, options);
}

static RegisterHandlers labelListHandlers({
    {"N41Click", &TForm1::N41Click},
    {"N110Click", &TForm1::N110Click},
});
