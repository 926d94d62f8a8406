// The heading search and the two filters of the merge-and-split group: they fill ListBox4 with
// headings from the editor's text and thin it, leaving a cleaned copy in ListBox2 as file names.
#include "text/search_commands.h"

#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "textkit/contexts.h"
#include "textkit/split.h"

namespace {

bool ContainsAny(const std::string& item, std::initializer_list<const char*> words) {
  for (const char* w : words)
    if (item.find(w) != std::string::npos) return true;
  return false;
}

void TakeFilteredNames(TForm1& f, std::vector<std::string> kept) {
  f.ListBox2.Assign(kept);
  f.ListBox4.Assign(kept);
  Event e;
  e.sender = "RadioButton3";
  f.RadioButton3DblClick(e);
}

}  // namespace

void SearchEditorText(TForm1& f) {
  // Every prompt is answered before the list is cleared: a cancelled one leaves it as it was.
  const bool selected = f.FnemYenf5.SelLength > 0;
  std::string search = selected ? f.dialogs.InputBox("输入搜索字符", "退出：exit         ", f.FnemYenf5.SelText())
                                 : f.dialogs.InputBox("输入搜索字符", "退出：exit          ", "第");
  if (search == "exit") {
    f.ListBox4.Clear();
    return;
  }
  const std::string beforeText = f.dialogs.InputBox("输入文本左边字符", "xxxxxxABC 一般为0            ", "0");
  const std::string afterText = f.dialogs.InputBox("输入文本右边字符", "ABCxxxxxx 一般为18           ", "50");
  f.ListBox4.Clear();
  int before = StrToInt(beforeText);
  int after = StrToInt(afterText);
  std::vector<std::string> hits;
  CollectContexts(f.FnemYenf5.Text, search, before, hits, after);
  f.ListBox4.Assign(hits);
}

void TForm1::Button10Click(Event&) { SearchEditorText(*this); }

void TForm1::Button10MouseDown(Event& e) {
  // A left press is followed by the button's click, which runs the search: one press, one search.
  if (e.button != MouseButton::Right) return;
  const std::string answer = dialogs.InputBox("按记录分解", "录入间隔数", "3500");
  ListBox4.Clear();
  int n = StrToInt(answer);
  if (n == 0) throw EngineError("Division by zero");
  LineBlocks blocks = CutIntoLineBlocks(FnemYenf5.Text, n);
  std::vector<std::string> lines(blocks.firstLines.begin(), blocks.firstLines.end());
  ListBox4.Assign(lines);
}

void TForm1::Button3Click(Event&) {
  std::string answer =
      FnemYenf5.SelLength > 0
          ? dialogs.InputBox("输入须保留关键字，必须填写", "如果空，则为一章，二章，三章。。。         ", FnemYenf5.SelText())
          : dialogs.InputBox("输入须保留关键字，必须填写",
                             "如果空，则为一章，二章，三章。。。一　章，二　章，三　章。。。         ", "章");
  ListBox2.Clear();
  std::vector<std::string> kept;
  for (const std::string& item : ListBox4.Items) {
    bool keep = answer.empty()
                    ? ContainsAny(item, {"一章", "二章", "三章", "四章", "五章", "六章", "七章", "八章", "九章", "一 章",
                                         "二 章", "三 章", "四 章", "五 章", "六 章", "七 章", "八 章", "九 章"})
                    : item.find(answer) != std::string::npos;
    if (keep) kept.push_back(item);
  }
  TakeFilteredNames(*this, std::move(kept));
}

void TForm1::Button5Click(Event&) {
  std::string answer = dialogs.InputBox("输入须删除字符", "如果空则为非一，二，三...         ", FnemYenf5.SelText());
  ListBox2.Clear();
  std::vector<std::string> kept;
  for (const std::string& item : ListBox4.Items) {
    bool keep = answer.empty()
                    ? ContainsAny(item, {"o", "O", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"})
                    : item.find(answer) == std::string::npos;
    if (keep) kept.push_back(item);
  }
  TakeFilteredNames(*this, std::move(kept));
}

static RegisterHandlers searchHandlers({
    {"Button10Click", &TForm1::Button10Click},
    {"Button10MouseDown", &TForm1::Button10MouseDown},
    {"Button3Click", &TForm1::Button3Click},
    {"Button5Click", &TForm1::Button5Click},
});
