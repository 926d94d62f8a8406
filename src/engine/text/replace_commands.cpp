// "替换字符" of the text tab's menu: the quick and the stable replacement over every file of
// ListBox4, with one pair or with the pairs of "bt.txt", and the cycling replacement from ListBox2.
#include <algorithm>

#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "form/editor_find.h"
#include "workspace/shown_file_commands.h"
#include "text/replace_commands.h"
#include "workspace/list_procs.h"

namespace {

const char kConfirm[] = " 替换文件并保存，确认是否继续？";

// A count of bytes from a prompt: the platform's conversion error for text; below 0 is none.
size_t BytesFrom(TForm1& f, const char* caption) {
  return static_cast<size_t>(std::max(0, StrToInt(f.dialogs.InputBox(caption, "", "0"))));
}

// The quick engine over ListBox4 with its list of files left unreplaced and its caption.
// The first listed file as written goes to `written`, where the batch rewrote it.
ListedTally RunQuickReplace(TForm1& f, const QuickReplace& q, RewriteJournal& journal, Progress& progress,
                            WrittenFile& written) {
  const std::vector<std::string> items = f.ListBox4.Items;
  QuickReplaceResult r = ReplaceInFiles(items, q, journal, progress);
  if (!r.ran) return r.tally;
  if (!r.first.path.empty()) written = std::move(r.first);
  SaveListFile(r.notReplaced, f.ExeDir + "listbox4S.txt");
  size_t u = r.notReplaced.size();
  f.Caption = " 替换:" + std::to_string(r.total - u) + " 未替换:" + std::to_string(u) + "未替换文件名已导出";
  return r.tally;
}

// The pairs of "bt.txt"; false (after the message) when there is no such file.
bool ReadPairList(TForm1& f, std::vector<std::string>& lines) {
  const std::string path = f.ExeDir + "bt.txt";
  if (!fs::FileExists(path)) {
    // The program folder ends in its separator, and one more stands before the name.
    f.dialogs.ShowMessage("nofile: " + f.ExeDir + "/bt.txt");
    return false;
  }
  std::string text;
  bool failed;
  if (!ReadPlainFile(path, text, failed) && failed) throw EInOutError("Cannot open file \"" + path + "\"");
  lines = TextLines(text);
  return true;
}

std::string PairTitle(size_t j, size_t m) { return "当前为:" + std::to_string(j) + "剩余:" + std::to_string(m - j); }

}  // namespace

StableReplaceResult ReplaceInFilesStable(TForm1& f, const std::string& find, const std::string& replacement,
                                         bool plain, RewriteJournal& journal, Progress& progress) {
  if (f.ListBox4.Items.empty()) return {};
  const std::vector<std::string> items = f.ListBox4.Items;
  const std::string F = find, R = replacement;  // the fields may change while files are shown
  auto pass = [&f, &F, &R, plain](const std::string& path) {
    ShowFileConverted(f, path);
    TRichEdit& ed = f.FnemYenf5;
    // A replacement as long as the find text may give back the very text shown.
    std::string shown;
    if (R.size() == F.size()) shown = ed.Text;
    EditorPass p;
    p.replaced = ReplaceAllInEditor(ed, F, R);
    p.changed = p.replaced > 0 && (R.size() != F.size() || ed.Text != shown);
    p.text = &ed.Text;
    ed.PlainText = plain;
    return p;
  };
  f.MarkerLoop = 1;
  StableReplaceResult r = ReplaceInFilesStable(items, pass, journal, progress);
  f.MarkerLoop = 0;
  f.HoldFlag = 0;
  f.RadioButton12.SetChecked(false);
  f.CheckBox4.Checked = false;
  return r;
}

void LoadFirstListedFile(TForm1& f, WrittenFile* written) {
  const std::string path = At(f.ListBox4.Items, 0);
  std::string data;
  bool failed;
  // What the batch wrote there, where it is still on disk, is taken as it would be read.
  if (written && written->StillOnDisk(path)) data = std::move(written->data);
  else if (!ReadPlainFile(path, data, failed) && failed) throw EInOutError("Cannot open file \"" + path + "\"");
  textenc::ToText(data);
  TRichEdit& e = f.FnemYenf5;
  e.Text = std::move(data);
  e.SelStart = 0;
  e.SelLength = 0;
  e.TopLine = 0;
}

void EndListedBatch(TForm1& f, const ListedTally& tally, bool loadFirst, const std::function<void()>& afterLoad,
                    WrittenFile* written) {
  try {
    if (loadFirst) LoadFirstListedFile(f, written);
  } catch (const EngineError&) {
    f.Restore();
    tally.ThrowIfFailed();  // the files left alone matter more than the editor's view
    throw;
  }
  f.Restore();
  if (afterLoad) afterLoad();
  tally.ThrowIfFailed();
}

void TForm1::N42Click(Event&) {
  ListedTally tally;
  WrittenFile written;
  if (dialogs.Confirm(kConfirm)) {
    const std::string sel = FnemYenf5.SelText();
    QuickReplace q;
    q.find = dialogs.InputBox("查找字符", "空退出  ", sel);
    q.replacement = dialogs.InputBox("录入替换字符", "", sel);
    q.before = BytesFrom(*this, "向左扩展字符数");
    q.after = BytesFrom(*this, "向右扩展字符数");
    q.firstOnly = Edit19.Text() == "1";
    Minimize();
    RewriteJournal journal(ExeDir, places.configDir, DirectoryListBox1.Directory);
    Batch batch(*this);
    tally = RunQuickReplace(*this, q, journal, batch, written);
  }
  EndListedBatch(*this, tally, true, {}, &written);
}

void TForm1::N210Click(Event&) {
  HoldFlag = 0;
  Minimize();
  RewriteJournal journal(ExeDir, places.configDir, DirectoryListBox1.Directory);
  StableReplaceResult r;
  {
    Batch batch(*this);
    r = ReplaceInFilesStable(*this, Edit19.Text(), Edit20.Text(), false, journal, batch);
  }
  EndListedBatch(*this, r.tally, false);
}

namespace {

// The pair list's lines in turn under one journal and one batch, the progress in the title:
// replace(pair, journal, batch) gives what each pair did; the listed batch then ends as usual.
template <class Replace>
void ReplaceEachPair(TForm1& f, const std::vector<std::string>& lines, Replace replace, WrittenFile* written = nullptr) {
  ListedTally tally;
  {
    RewriteJournal journal(f.ExeDir, f.places.configDir, f.DirectoryListBox1.Directory);
    TForm1::Batch batch(f);
    const size_t m = lines.size();
    for (size_t j = 1; j <= m; ++j) {
      if (!batch.Step(j - 1, m, PairTitle(j, m))) break;
      tally.Merge(replace(ParseReplacePair(lines[j - 1]), journal, batch));
      if (batch.Stopped()) break;
    }
  }
  EndListedBatch(f, tally, true, {}, written);
}

}  // namespace

void TForm1::a2Click(Event&) {
  std::vector<std::string> lines;
  if (!ReadPairList(*this, lines)) return;
  if (!dialogs.Confirm(kConfirm)) return;
  QuickReplace q;
  q.before = BytesFrom(*this, "向左扩展字符数");
  q.after = BytesFrom(*this, "向右扩展字符数");
  q.firstOnly = Edit19.Text() == "1";
  Minimize();
  HoldFlag = 0;
  WrittenFile written;  // from the last pair that rewrote the first file
  ReplaceEachPair(
      *this, lines,
      [&](const ReplacePair& pair, RewriteJournal& journal, Batch& batch) {
        if (pair.skipped) return ListedTally();
        q.find = pair.find;
        q.replacement = pair.replacement;
        return RunQuickReplace(*this, q, journal, batch, written);
      },
      &written);
}

void TForm1::N93Click(Event&) {
  std::vector<std::string> lines;
  if (!ReadPairList(*this, lines)) return;
  HoldFlag = 0;
  Minimize();
  ReplaceEachPair(*this, lines, [&](const ReplacePair& pair, RewriteJournal& journal, Batch& batch) {
    Edit19.SetText(pair.find);
    Edit20.SetText(pair.replacement);
    if (pair.skipped) return ListedTally();
    return ReplaceInFilesStable(*this, Edit19.Text(), Edit20.Text(), false, journal, batch).tally;
  });
}

void TForm1::e1Click(Event&) {
  if (!dialogs.Confirm(" 替换并保存文件，确认是否继续？")) return;
  const std::string find = dialogs.InputBox("查找字符", "空退出  ", FnemYenf5.SelText());
  if (find.empty()) return;
  const std::vector<std::string> replacements = ListBox2.Items;
  std::string shown;
  for (size_t i = 0; i < replacements.size(); ++i) shown += (i ? "\r\n" : "") + replacements[i];
  dialogs.ShowMessage(shown);
  // Without replacements there is no item to put in: the list-index error, before any file.
  if (replacements.empty()) throw EListError(0);
  Minimize();
  ListedTally tally;
  {
    RewriteJournal journal(ExeDir, places.configDir, DirectoryListBox1.Directory);
    Batch batch(*this);
    size_t next = 0;
    tally = CycleReplaceInFiles(ListBox4.Items, find, replacements, next, journal, batch);
  }
  EndListedBatch(*this, tally, true);
}

static RegisterHandlers replaceHandlers({
    {"N42Click", &TForm1::N42Click},
    {"N210Click", &TForm1::N210Click},
    {"a2Click", &TForm1::a2Click},
    {"N93Click", &TForm1::N93Click},
    {"e1Click", &TForm1::e1Click},
});
