// The handlers of the name edits by content: reversal, character classes, markers, middle cut
// and keep, clearing and replacing, and the keys and clicks that fill the panel's fields.
#include "form/form.h"
#include "base/convert.h"
#include "base/helpers.h"
#include "names/name_edits.h"
#include "textkit/split.h"
#include "workspace/list_procs.h"

namespace {

// Field keys: Down or End clear the field, Insert fills it from the selected name.
void FieldKeys(TForm1& f, TEdit& field, int key) {
  if (key == vk::Down || key == vk::End) {
    field.SetText("");
  } else if (key == vk::Insert) {
    std::string name;
    SelectedItem(f.ListBox2, name);
    field.SetText(f.dialogs.InputBox("提取字符", "修改", name));
  }
}

// F1 ... F8 to the marker words of the presets; empty for any other key.
std::string Preset(int key, const char* const (&words)[8]) {
  if (key < vk::F1 || key > vk::F8) return std::string();
  return words[key - vk::F1];
}

// Both middle edits do nothing unless both fields hold a number other than 0.
bool MiddleRange(const TEdit& a, const TEdit& b, int64_t& s, int64_t& c) {
  if (a.Text().empty() || b.Text().empty()) return false;
  s = StrToInt(a.Text());
  c = StrToInt(b.Text());
  return s != 0 && c != 0;
}

}  // namespace

void TForm1::Edit5DblClick(Event&) {
  bool chineseOnly = !Edit5.Text().empty(), spaced = Edit6.Text().empty();
  for (std::string& name : ListBox2.Items) name = ReverseName(name, chineseOnly, spaced);
}

void TForm1::Edit5KeyDown(Event& e) {
  static const int classes[8] = {8, 3, 2, 1, 4, 5, 6, 9};
  if (e.key >= vk::F1 && e.key <= vk::F8) FilterChars(ListBox2, classes[e.key - vk::F1]);
}

void TForm1::Edit5Enter(Event&) { Caption = "F1-4提取：(中英数|中数|非中|中)=F5-8提取:(数|非数|英数|非英数|)"; }

void TForm1::Edit13DblClick(Event&) {
  if (Edit13.Text().empty()) return;
  for (std::string& name : ListBox2.Items) name = AfterMarker(name, Edit13.Text());
}

void TForm1::Edit14DblClick(Event&) {
  if (Edit14.Text().empty()) return;
  for (std::string& name : ListBox2.Items) name = BeforeMarker(name, Edit14.Text());
}

void TForm1::Edit13KeyDown(Event& e) {
  static const char* const words[8] = {"章", "节", "回", "讲", "卷", "部", "集", "编"};
  std::string word = Preset(e.key, words);
  if (!word.empty()) Edit13.SetText(word);
  FieldKeys(*this, Edit13, e.key);
}

void TForm1::Edit14KeyDown(Event& e) {
  static const char* const words[8] = {"章", "节", "回", "讲", "卷", "部", "集", "第"};
  Edit13.SetText("第");
  std::string word = Preset(e.key, words);
  if (!word.empty()) Edit14.SetText(word);
  FieldKeys(*this, Edit14, e.key);
}

void TForm1::Edit8KeyDown(Event& e) {
  if (TEdit* field = EditNamed(e.sender)) FieldKeys(*this, *field, e.key);
}

void TForm1::Edit14Click(Event& e) {
  TEdit* field = EditNamed(e.sender);
  if (!field || !field->Text().empty()) return;
  std::string name;
  SelectedItem(ListBox2, name);
  field->SetText(dialogs.InputBox("提取字符", "修改", name));
}

void TForm1::Edit19Click(Event& e) {
  TEdit* field = EditNamed(e.sender);
  if (!field || FnemYenf5.SelLength <= 0 || !field->Text().empty()) return;
  field->SetText(dialogs.InputBox("提取字符", "修改", FnemYenf5.SelText()));
}

void TForm1::RadioButton1DblClick(Event&) {
  int64_t s = 0, c = 0;
  if (!MiddleRange(Edit3, Edit4, s, c)) return;
  for (std::string& name : ListBox2.Items) name = MiddleCut(name, s, c);
}

void TForm1::RadioButton2DblClick(Event&) {
  int64_t s = 0, c = 0;
  if (!MiddleRange(Edit5, Edit6, s, c)) return;
  for (std::string& name : ListBox2.Items) name = MiddleKeep(name, s, c);
}

void TForm1::RadioButton3DblClick(Event&) {
  for (std::string& name : ListBox2.Items) name = ClearBlanks(name);
  const std::string& find = Edit7.Text();
  const std::string& with = Edit8.Text();
  std::string text = ListFileText(ListBox2.Items);
  if (!find.empty() && !with.empty()) text = ReplaceAll(text, find, with);
  else if (!find.empty() || !with.empty()) text = ReplaceAll(AnsiLower(text), find.empty() ? with : find, "");
  // With both fields empty the text is still read back line by line: a name holding a line
  // break becomes two.
  std::vector<std::string> items = HardLines(text);
  if (items.size() == ListBox2.Items.size()) ListBox2.Items = std::move(items);
  else ListBox2.Assign(items);
}

static RegisterHandlers extractionEditHandlers({
    {"Edit5DblClick", &TForm1::Edit5DblClick},
    {"Edit5KeyDown", &TForm1::Edit5KeyDown},
    {"Edit5Enter", &TForm1::Edit5Enter},
    {"Edit13DblClick", &TForm1::Edit13DblClick},
    {"Edit14DblClick", &TForm1::Edit14DblClick},
    {"Edit13KeyDown", &TForm1::Edit13KeyDown},
    {"Edit14KeyDown", &TForm1::Edit14KeyDown},
    {"Edit8KeyDown", &TForm1::Edit8KeyDown},
    {"Edit14Click", &TForm1::Edit14Click},
    {"Edit19Click", &TForm1::Edit19Click},
    {"RadioButton1DblClick", &TForm1::RadioButton1DblClick},
    {"RadioButton2DblClick", &TForm1::RadioButton2DblClick},
    {"RadioButton3DblClick", &TForm1::RadioButton3DblClick},
});
