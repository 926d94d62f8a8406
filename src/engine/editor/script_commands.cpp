// "选中文字繁简转换": the editor's selection between Traditional and Simplified Chinese, in place.
#include <algorithm>

#include "form/form.h"
#include "base/gbk.h"
#include "textkit/chinese_script.h"

void TForm1::SelectionScriptClick(Event&) {
  TRichEdit& ed = FnemYenf5;
  const std::string& text = ed.Text;
  const size_t start = std::min<size_t>(std::max(ed.SelStart, 0), text.size());
  const size_t end = std::min<size_t>(start + std::max(ed.SelLength, 0), text.size());
  if (end == start) return;
  const ScriptConversion* c = ScriptFromAnswer(dialogs.InputBox("繁简转换", ScriptPrompt(), "1"));
  if (!c) return;
  // Whole characters: a selection that starts or ends inside one takes all of it, so no half
  // is read together with its neighbour as another character.
  size_t a = 0;
  while (a < start && a + gbk::CharLen(text, a) <= start) a += gbk::CharLen(text, a);
  size_t b = a;
  while (b < end) b += gbk::CharLen(text, b);
  b = std::min(b, text.size());
  const std::string before = text.substr(a, b - a);
  const std::string after = ScriptConverter(*c).Convert(before);
  ed.SelStart = static_cast<int>(a);
  ed.SelLength = static_cast<int>(b - a);
  if (after == before) return;
  ed.SetSelText(after);
  // The converted text stays selected, so another conversion can follow.
  ed.SelStart = static_cast<int>(a);
  ed.SelLength = static_cast<int>(after.size());
}

static RegisterHandlers selectionScriptCommands({{"SelectionScriptClick", &TForm1::SelectionScriptClick}});
