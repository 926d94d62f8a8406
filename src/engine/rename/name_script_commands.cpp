// The folder tree's menu "繁简转换": the names of the listed items (ListBox1) between Traditional
// and Simplified Chinese at once, as one journalled batch rename: the rename restore puts the old
// names back. A name whose new form another item holds is never renamed.
#include <algorithm>

#include "form/form.h"
#include "rename/batch_rename_commands.h"
#include "undo/rename_plan.h"
#include "textkit/chinese_script.h"

void TForm1::NameScriptClick(Event&) {
  const ScriptConversion* c = ScriptFromAnswer(dialogs.InputBox("繁简转换", ScriptPrompt(), "1"));
  if (!c) return;
  const ScriptConverter converter(*c);
  std::vector<PlannedRename> plan;
  size_t unchanged = 0, refused = 0;
  for (const std::string& path : ListBox1.Items) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash + 1 == path.size()) continue;
    const std::string name = path.substr(slash + 1);
    std::string to = converter.Convert(name);
    if (to == name) {
      ++unchanged;
    } else if (to.find('/') != std::string::npos || to.find('\0') != std::string::npos) {
      ++refused;  // never a name that leaves the folder
    } else {
      PlannedRename r;
      r.from = path;
      r.to = std::move(to);
      plan.push_back(std::move(r));
    }
  }
  size_t renamed = 0;
  if (!plan.empty()) {
    std::vector<bool> done = RenameInBatch(*this, plan, plan.size());
    renamed = static_cast<size_t>(std::count(done.begin(), done.end(), true));
  }
  refused += plan.size() - renamed;
  Event e;
  e.sender = "DirectoryListBox1";
  DirectoryListBox1Click(e);
  Caption = std::string("繁简转换 ") + c->label + "：改名 " + std::to_string(renamed) + "　未改名 " +
            std::to_string(refused) + "　无需转换 " + std::to_string(unchanged);
}

static RegisterHandlers nameScriptHandlers({{"NameScriptClick", &TForm1::NameScriptClick}});
