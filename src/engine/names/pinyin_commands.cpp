// The pinyin commands of the name panel: every target name in ListBox2 to Latin letters.
#include "form/form.h"
#include "base/convert.h"
#include "names/pinyin.h"

namespace {
constexpr int kNameLimit = 255;

void ConvertNames(TListBox& names, int flags, int separator, int letters) {
  for (std::string& name : names.Items) name = GbkToPinyin(name, flags, kNameLimit, separator, letters);
}
}  // namespace

void TForm1::RadioButton11DblClick(Event&) {
  const std::string& letterField = Edit15.Text();
  if (letterField.empty() || ListBox2.Items.empty()) return;
  // One byte is the number of letters kept of each syllable; anything longer keeps them whole.
  // Read before the first name changes, so a bad digit leaves every name as it was.
  int letters = letterField.size() == 1 ? StrToInt(letterField) : 6;
  int separator = Edit16.Text().empty() ? 1 : 0;
  ConvertNames(ListBox2, kPinyinFull, separator, letters);
}

void TForm1::Edit15DblClick(Event&) { ConvertNames(ListBox2, kPinyinMarkUnread, 0, 6); }

void TForm1::Edit16DblClick(Event&) { ConvertNames(ListBox2, kPinyinKeepAll, 0, 6); }

static RegisterHandlers pinyinHandlers({
    {"RadioButton11DblClick", &TForm1::RadioButton11DblClick},
    {"Edit15DblClick", &TForm1::Edit15DblClick},
    {"Edit16DblClick", &TForm1::Edit16DblClick},
});
