// The screening entries of the list menu: lists filtered by name, names that begin alike, and
// the files of ListBox4 screened by their content into a list file. The screened files are only
// read; a missing or empty file is judged as an empty text.
#include "form/form.h"
#include "base/text_encoding.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "workspace/shown_file_commands.h"
#include "text/screening.h"
#include "workspace/list_procs.h"

namespace {

// The whole file; empty when it is missing or empty (never the text of the file before).
std::string TextOf(const std::string& path) {
  std::string text;
  LoadFileText(path, text);
  textenc::ToText(text);
  return text;
}

std::string ProgressText(size_t k, size_t count) {
  return "当前:" + std::to_string(k) + "剩余:" + std::to_string(count - k);
}

// The selection's length when there is one, else the answer to the prompt, read as a number.
int LimitOf(TForm1& f, const std::string& caption, const std::string& prompt, const std::string& def) {
  if (f.FnemYenf5.SelLength > 0) return static_cast<int>(f.FnemYenf5.SelText().size());
  return StrToInt(f.dialogs.InputBox(caption, prompt, def));
}

}  // namespace

void TForm1::N44Click(Event& e) {
  const std::string answer = dialogs.InputBox("按文件    ", "筛选表单     ", "");
  if (answer.empty()) return;
  const std::string owner = AnsiLower(e.owner.empty() ? PopupMenu3Owner : e.owner);
  for (TListBox* list : {&ListBox2, &ListBox3, &ListBox4})
    if (owner == AnsiLower(list->Name)) FilterByName(*list, *list, answer);
}

void TForm1::N76Click(Event&) {
  const std::string answer = dialogs.InputBox("保留前N位相同表单", "文件路径列表有效", "8");
  if (ListBox4.Items.empty()) return;
  ListBox4.Assign(RunsOfLikeNames(ListBox4.Items, StrToInt(answer)));
}

void TForm1::N89Click(Event&) {
  const std::string s = FnemYenf5.SelLength > 0 ? FnemYenf5.SelText() : std::string();
  if (s.empty()) return;
  const int limit = StrToInt(dialogs.InputBox("筛选不含字符,或重复数不到此数文件　", "录入重复上限  ", "3"));
  Minimize();
  const std::vector<std::string> paths = ListBox4.Items;
  std::vector<std::string> result;
  {
    Batch batch(*this);
    for (size_t k = 1; k <= paths.size(); ++k) {
      if (CountDeletions(TextOf(paths[k - 1]), s, limit) < limit) result.push_back(paths[k - 1]);
      if (!batch.Step(k, paths.size(), ProgressText(k, paths.size()))) break;
    }
  }
  SaveListFile(result, ExeDir + "fz.txt");
  Caption = "字符重复不足文件: " + std::to_string(result.size()) + " 文件表单已复制";
  Restore();
}

void TForm1::N102Click(Event&) {
  const int limit = LimitOf(*this, "筛选所有行不足一定数文件　", "录入字符数  ", "110");
  Minimize();
  const std::vector<std::string> paths = ListBox4.Items;
  std::vector<std::string> result;
  {
    Batch batch(*this);
    for (size_t k = 1; k <= paths.size(); ++k) {
      if (LinesWithin(TextOf(paths[k - 1]), limit)) result.push_back(paths[k - 1]);
      if (!batch.Step(k, paths.size(), ProgressText(k, paths.size()))) break;
    }
  }
  SaveListFile(result, ExeDir + "fz.txt");
  Caption = "行距不足所输值文件: " + std::to_string(result.size()) + " 文件表单已复制";
  Restore();
}

void TForm1::N105Click(Event&) {
  const int n = LimitOf(*this, "输入首行字符数     ", "筛选大于此数文件   ", "1");
  Minimize();
  const std::vector<std::string> paths = ListBox4.Items;
  std::vector<std::string> result;
  {
    Batch batch(*this);
    for (size_t k = 1; k <= paths.size(); ++k) {
      if (!batch.Step(k - 1, paths.size(), ProgressText(k, paths.size()))) break;
      if (FirstLineMatches(FirstLine(TextOf(paths[k - 1])), n)) result.push_back(paths[k - 1]);
    }
  }
  SaveListFile(result, ExeDir + "listbox4S.txt");
  Restore();
  // The first file as stored, without the display conversion.
  const std::string& first = At(ListBox4.Items, 0);
  std::string text;
  if (!fs::ReadFile(first, text)) throw EInOutError("Cannot open file \"" + first + "\"");
  textenc::ToText(text);
  FnemYenf5.Text = std::move(text);
  FnemYenf5.SelStart = FnemYenf5.SelLength = 0;
  FnemYenf5.TopLine = 0;
  State<ShownFile>().path = first;
  Caption = "找到记录: " + std::to_string(result.size()) + "  (表单已导出)";
}

static RegisterHandlers screeningHandlers({
    {"N44Click", &TForm1::N44Click},
    {"N76Click", &TForm1::N76Click},
    {"N89Click", &TForm1::N89Click},
    {"N102Click", &TForm1::N102Click},
    {"N105Click", &TForm1::N105Click},
});
