// The title search, the smart rename and the button that asks for a marker.
#include "names/title_commands.h"

#include <algorithm>

#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "workspace/shown_file_commands.h"
#include "workspace/list_procs.h"

namespace {

// The items of a list file of the program folder; none when it does not exist.
std::vector<std::string> ListFileOf(const std::string& path) {
  std::string text;
  if (!fs::FileExists(path)) return {};
  if (!fs::ReadFile(path, text)) throw EInOutError("Cannot open file \"" + path + "\"");
  return ListFileItems(text);
}

std::string Lines(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i) text += "\r\n";
    text += items[i];
  }
  return text;
}

}  // namespace

TitleSearch FindTitles(TForm1& f, const TListBox& files, TListBox& target, const std::string& left,
                       const std::string& right, const std::string& marker) {
  const TitleRule rule = ReadTitleRule(left, right, marker);
  if (files.Count() > target.Count()) throw EListError(target.Count());
  const std::string foundFile = f.ExeDir + "fz.txt";
  const std::string notFoundFile = f.ExeDir + "listbox4S.txt";
  const std::string retryFile = f.ExeDir + "listbox2S.txt";
  TitleSearch search;
  search.retry = AnyHoldsNoFind(target.Items);
  if (search.retry) {
    search.found = ListFileOf(foundFile);
    search.retryList = ListFileOf(retryFile);
  }
  // The target is changed as we go: a list searched into itself is searched in a copy.
  std::vector<std::string> copy;
  if (&files == &target) copy = files.Items.Vec();
  const std::vector<std::string>& paths = &files == &target ? copy : files.Items.Vec();
  f.Minimize();
  {
    TForm1::Batch batch(f);
    FindTitlesIn(paths, target.Items.Edit(), rule, search, batch);
  }
  SaveListFile(search.found, foundFile);
  if (search.retry) SaveListFile(search.retryList, retryFile);
  else SaveListFile(search.notFound, notFoundFile);
  f.Restore();
  f.Caption = "共计:" + std::to_string(f.ListBox2.Count()) + " 找到:" + std::to_string(search.found.size()) +
              " 未找到:" + std::to_string(search.notFound.size());
  f.ListBox2.Hint = "找到已经复制\r\n未找到已导出到后面列表框    ";
  return search;
}

// While "nofind" items remain, only those are renamed: the names found before stay as they are,
// and an item whose file still lacks the markers keeps its name for the next try.
void SmartRename(TForm1& f, const std::string& leftMarker, const std::string& rightMarker) {
  // Read before anything changes: a length that is no number changes nothing, and a signed
  // one ("+9", "-1") is used as the number it is (below 0: no title) rather than taken for an
  // end marker, which would double every number.
  const int titleLength = StrToInt(f.dialogs.InputBox("选择标题长度", "如有乱码，增加1", "18"));
  const std::string length = std::to_string(std::max(titleLength, 0));
  const std::vector<std::string> before = f.ListBox2.Items;
  const bool retry = AnyHoldsNoFind(before);

  FindTitles(f, f.ListBox4, f.ListBox2, "8", "0", rightMarker);
  Event e;
  e.sender = "Edit13";
  f.Edit13.SetText(leftMarker);
  f.Edit13DblClick(e);
  e.sender = "RadioButton3";
  f.Edit7.SetText(leftMarker);
  f.Edit8.SetText(rightMarker);
  f.RadioButton3DblClick(e);
  e.sender = "RadioButton4";
  f.RadioButton4DblClick(e);
  PadListLeft(f.ListBox2, "0000");
  const std::vector<std::string> numbers = f.ListBox2.Items;
  f.FnemYenf5.Text = Lines(numbers);
  f.FnemYenf5.SelStart = f.FnemYenf5.SelLength = 0;
  f.State<ShownFile>().path.clear();  // the editor shows no file now: a save must not take it for one

  TitleSearch titles = FindTitles(f, f.ListBox4, f.ListBox2, "-2", length, rightMarker);
  std::vector<std::string>& names = f.ListBox2.Items.Edit();
  for (size_t i = 0; i < names.size(); ++i) {
    names[i] = At(numbers, static_cast<long>(i)) + names[i];
    if (!retry || i >= before.size()) continue;
    bool found = i < titles.outcome.size() && (titles.outcome[i] == TitleMatch::Found ||
                                               titles.outcome[i] == TitleMatch::FoundByCounts);
    if (!HoldsNoFind(before[i]) || !found) names[i] = before[i];
  }
}

void TForm1::RadioButton10DblClick(Event&) {
  SmartRename(*this, Edit13.Text().empty() ? "第" : Edit13.Text(), Edit14.Text().empty() ? "章" : Edit14.Text());
}

void TForm1::Button1MouseDown(Event& e) {
  if (e.button != MouseButton::Left) {
    std::string level = dialogs.InputBox("0，1—6", "主标题、子标题     ", "0");
    if (level == "0") FindTitles(*this, ListBox4, ListBox2, "0", "</title>", "<title>");
    else if (level.size() == 1) FindTitles(*this, ListBox4, ListBox2, "0", "</h" + level + ">", "<h" + level + ">");
    Restore();
    return;
  }
  const std::string selection = FnemYenf5.SelText();
  const std::string lowered = AnsiLower(selection);
  std::string marker = selection.empty()
                           ? dialogs.InputBox("输入标题所含标识", "如果要退出应填写：exit      ", "第")
                           : dialogs.InputBox("输入标题所含标识", "如果要退出应填写：exit     ", lowered);
  if (marker == "exit") return;
  std::string left = dialogs.InputBox("输入文本左边字符", "xxxxxxABC 一般为-2，0      ",
                                      selection.empty() ? "-2" : "-" + std::to_string(selection.size()));
  std::string right = dialogs.InputBox("输入文本右边字符", "ABCxxxxxx 一般为18       ", left == "0" ? lowered : "18");
  if (left.empty() || right.empty()) {
    left = "0";
    right = "18";
  }
  FindTitles(*this, ListBox4, ListBox2, left, right, marker);
  Restore();
}

static RegisterHandlers titleHandlers({
    {"RadioButton10DblClick", &TForm1::RadioButton10DblClick},
    {"Button1MouseDown", &TForm1::Button1MouseDown},
});
