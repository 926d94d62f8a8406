// Chinese numeral renaming: the two conversions over ListBox2 and the quick number rename.
#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/helpers.h"
#include "names/chinese_numerals.h"
#include "workspace/list_procs.h"

// Item by item: an item never splits into two, so ListBox2 stays in step with ListBox1.
void TForm1::RadioButton4DblClick(Event& e) {
  for (std::string& name : ListBox2.Items) name = ChineseNumeralsToDigits(name);
  RadioButton8DblClick(e);
}

void TForm1::RadioButton5DblClick(Event&) {
  for (std::string& name : ListBox2.Items) name = DigitsToChineseNumerals(name);
}

// Chapter files to plain numbers: 第十二章.txt becomes 012.txt. When the first file is already
// named with three bytes the new names get four digits, so old and new names never meet.
void TForm1::Edit3DblClick(Event& e) {
  const std::string& first = At(ListBox1.Items, 0);
  size_t firstLength = ExtractFileName(first).size() - ExtractFileExt(first).size();
  RadioButton4DblClick(e);
  FilterChars(ListBox2, 4);
  // A name left without a digit stops the command; the error names the file it came from.
  const std::vector<std::string>& files = ListBox1.Items;
  std::vector<std::string>& names = ListBox2.Items.Edit();
  for (size_t i = 0; i < names.size(); ++i) {
    ItemInWork where(i < files.size() ? files[i] : names[i]);
    names[i] = IntToStr(StrToInt(names[i]));
  }
  PadListLeft(ListBox2, firstLength == 3 ? "0000" : "000");
  FillList(ListBox3, "txt");
  RunHandler(*this, "Button2Click", e);  // the batch rename
}

static RegisterHandlers chineseNumeralHandlers({
    {"Edit3DblClick", &TForm1::Edit3DblClick},
    {"RadioButton4DblClick", &TForm1::RadioButton4DblClick},
    {"RadioButton5DblClick", &TForm1::RadioButton5DblClick},
});
