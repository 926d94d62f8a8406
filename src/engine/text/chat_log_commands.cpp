// The chat-log commands of the text tab's pop-up menu: tidying the listed logs in place,
// appending them to the logs of the same name in another folder, and cutting the log in the
// editor at each message of one speaker.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "form/form.h"
#include "form/controls.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/text_encoding.h"
#include "undo/plan_check.h"
#include "undo/rename_plan.h"
#include "undo/rewrite_journal.h"
#include "text/chat_log.h"
#include "text/listed_files.h"
#include "workspace/shown_file_commands.h"
#include "textkit/html_to_text.h"
#include "text/search_commands.h"
#include "text/split_commands.h"
#include "workspace/browse.h"
#include "workspace/browse_commands.h"
#include "workspace/refused_rows.h"

namespace {

// The first listed file into the editor as it is stored, without the display conversion.
void LoadFirstLog(TForm1& f) {
  const std::string& first = At(f.ListBox4.Items, 0);
  std::string text;
  LoadFileText(first, text);
  textenc::ToText(text);
  f.FnemYenf5.Text = std::move(text);
  f.FnemYenf5.SelStart = 0;
  f.FnemYenf5.SelLength = 0;
}

// The folder part of a path without its "/" ("/" stays).
std::string FolderOf(const std::string& path) {
  std::string d = DirWithSlash(path);
  if (d.size() > 1) d.pop_back();
  return d;
}

// Both files hold text (a log is never appended to, or from, a file that is not).
bool BothText(const std::string& log, const std::string& older) {
  try {
    std::string a, b;
    if (!fs::ReadFile(log, a) || !fs::ReadFile(older, b)) return false;
    textenc::ToText(a);
    textenc::ToText(b);
    return IsTextContent(a) && IsTextContent(b);
  } catch (const EngineError&) {
    return false;
  }
}

}  // namespace

void TForm1::N59Click(Event& e) {
  const std::string selection = FnemYenf5.SelText();
  if (Edit19.Text().empty() && Edit20.Text().empty() && selection.empty()) {
    dialogs.ShowMessage("请录入本人QQ或UC名称(注意顺序)或者选择文本！     \r如果未在查找替换栏中,请重新录入");
    return;
  }
  if (!selection.empty()) Edit19.SetText(selection);
  CheckBox2.Checked = true;  // the conversion drops blank lines

  const ConvertOptions options = ConvertOptionsOf(*this);
  const std::string own = Edit19.Text();
  const bool ucJoins = !Edit20.Text().empty();
  RewriteJournal journal(ExeDir, places.configDir, DirectoryListBox1.Directory);
  ListedTally passedOver;  // a log that cannot be read or written is passed over
  std::string data;
  textenc::Form form;
  for (const std::string& path : std::vector<std::string>(ListBox4.Items.Vec())) {
    // Each log in its own encoding, written back in it.
    if (ReadListedText(journal, path, data, form, passedOver, false, /*keepEmpty=*/true) != Listed::Text) continue;
    // The conversion writes its result with a line end, and the tidied text gets another.
    std::string text = ConvertText(options, data, kConvertChunkSize, ConvertMode::Clean) + "\r\n";
    text = JoinChatHeaders(std::move(text), OtherPartyName(path), own, ucJoins);
    // A log tidied already is left as it is: nothing to keep for a restore.
    RewriteListedText(journal, path, data, text + "\r\n", form, passedOver);
  }
  journal.Close();

  CheckBox2.Checked = false;
  HoldFlag = 0;
  LoadFirstLog(*this);
  if (dialogs.Confirm("是否直接追加到目标文件夹")) N60Click(e);
}

void TForm1::N60Click(Event&) {
  OpenDialog1.filter = "all files(*.*)|*.*";
  OpenDialog1.initialDir = "";
  OpenDialog1.title = "***追加该目录文件中去***///无文件选中就退出此项操作///";
  std::vector<std::string> chosen;
  if (!dialogs.OpenFiles(OpenDialog1, chosen) || chosen.empty()) return;
  OpenDialog1.fileName = chosen[0];
  const std::string target = FolderOf(chosen[0]);
  if (target.empty() || target == FolderOf(At(ListBox4.Items, 0))) return;

  const std::vector<std::string> logs = ListBox4.Items.Vec();
  // Which logs are appended is worked out before anything is written: a log with an older one of
  // its name in the target, both text. Each is then renamed with its number prefix (so it is not
  // appended twice), and those renames are checked first: a log whose new name cannot be used is
  // neither appended nor renamed, and the person says whether the others go.
  enum Fate : char { Missing, Left, Appending };
  std::vector<char> fate(logs.size(), Missing);
  std::vector<PlanItem> renames;
  std::vector<size_t> renameOf(logs.size(), SIZE_MAX);
  for (size_t i = 0; i < logs.size(); ++i) {
    const std::string& log = logs[i];
    if (!fs::FileExists(log)) continue;
    const std::string name = ExtractFileName(log);
    const std::string older = JoinPath(target, name);
    fate[i] = older != log && fs::FileExists(older) && BothText(log, older) ? Appending : Left;
    if (fate[i] != Appending) continue;
    renameOf[i] = renames.size();
    renames.push_back({&logs[i], AppendedLogName(i, name)});
  }
  ListingDisk disk;
  const PlanCheck check = CheckPlan(renames, disk);
  const std::string refused = RefusedSummary(check, renames);
  if (!GoWithoutRefused(*this, check, refused)) return;

  std::string appended = "已被添加文件如下:---VVV---", notAppended = "\r\n\r\n未被添加文件如下:---VVV---";
  int count = 0;
  std::vector<std::pair<std::string, std::string>> renamed;  // (log, its new path)
  {
    RewriteJournal journal(ExeDir, places.configDir);
    for (size_t i = 0; i < logs.size(); ++i) {
      if (fate[i] == Missing) continue;
      const std::string& log = logs[i];
      const std::string name = ExtractFileName(log);
      bool done = false;
      if (fate[i] == Appending && check.rows[renameOf[i]].outcome == PlanRow::Rename) {
        try {
          std::string add, old;
          // The log is appended in the target's encoding; a file that changed into one that is
          // not text meanwhile is never written into.
          const std::string older = JoinPath(target, name);
          if (fs::ReadFile(log, add) && fs::ReadFile(older, old)) {
            textenc::ToText(add);
            const textenc::Form form = textenc::ToText(old);
            if (IsTextContent(add) && IsTextContent(old)) {
              journal.Rewrite(older, textenc::BytesFor(older, old + "\r\n" + add, form));
              done = true;
            }
          }
        } catch (const EngineError&) {
          // not appended: the log keeps its name and is reported with the others left out
        }
      }
      if (done) {
        ++count;
        appended += "\r\n" + name;
        renamed.emplace_back(log, DirWithSlash(log) + renames[renameOf[i]].to);
      } else {
        notAppended += "\r\n" + name;
      }
    }
  }
  // The number prefix keeps a log from being appended twice; the rename journal undoes it.
  size_t numbered = renamed.empty() ? 0 : RenameJournalled(ExeDir, std::move(renamed));
  StatusSeconds = -1;
  StatusLine = "追加 " + std::to_string(count) + " 个，改名 " + std::to_string(numbered) + " 个";
  if (!refused.empty()) StatusLine += "，" + refused;

  SetAppTitle("添加情况如下:    +" + std::to_string(count) + "   -" + std::to_string(ListBox4.Count() - count));
  dialogs.ShowMessage(appended + notAppended);
  HoldFlag = 0;
  OpenDialog1.initialDir = places.configDir;
  if (!fs::SetCurrentDir(target)) throw EInOutError("Cannot open folder " + target);
  DirectoryListBox1.Directory = target;
  FileListBox1.Directory = target;
  RefreshLists(*this);
  LoadFirstLog(*this);
}

void TForm1::N61Click(Event& e) {
  if (FnemYenf5.SelText().empty()) {
    dialogs.ShowMessage("请选定查找内容");
    return;
  }
  const std::vector<std::string> logs = ListBox4.Items.Vec();
  // Every message of the selected speaker, with its context, as the headings of the split.
  SearchEditorText(*this);
  ListBox2DblClick(e);
  // Each piece is named after its header up to the first ")": a QQ header "张三(12345) 12:00"
  // names its piece "张三(12345)".
  Edit14.SetText(")");
  Edit14DblClick(e);
  Edit7.SetText("");
  Edit8.SetText(")");
  Edit8DblClick(e);
  SplitByHeadings(*this, 1);
  // The lists show the browsed folder again, less the logs that were listed before: what is
  // left are the pieces and the folder's other files.
  RefreshLists(*this);
  std::vector<std::string> items = ListBox4.Items.Vec();
  for (const std::string& log : logs) {
    auto it = std::find(items.begin(), items.end(), log);
    if (it != items.end()) items.erase(it);
  }
  if (items.size() != static_cast<size_t>(ListBox4.Count())) ListBox4.Assign(items);
}

static RegisterHandlers chatLogHandlers({
    {"N59Click", &TForm1::N59Click},
    {"N60Click", &TForm1::N60Click},
    {"N61Click", &TForm1::N61Click},
});
