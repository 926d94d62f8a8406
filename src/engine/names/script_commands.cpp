// "繁简转换" of the name panel: every target name in ListBox2 between Traditional and Simplified
// Chinese. Only the list changes: the batch rename then applies it, with its journal.
#include "form/form.h"
#include "textkit/chinese_script.h"

void TForm1::ScriptRadioDblClick(Event&) {
  if (ListBox2.Items.empty()) return;
  const ScriptConversion* c = ScriptFromAnswer(dialogs.InputBox("繁简转换", ScriptPrompt(), "1"));
  if (!c) return;
  const ScriptConverter converter(*c);
  for (std::string& name : ListBox2.Items) name = converter.Convert(name);
}

static RegisterHandlers nameScriptCommands({{"ScriptRadioDblClick", &TForm1::ScriptRadioDblClick}});
