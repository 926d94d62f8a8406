// The text tab's menu "繁简转换": the listed files between Traditional and Simplified Chinese,
// undone by "改名恢复" with the batch's rw*.ini.
#include <algorithm>

#include "form/form.h"
#include "text/script_files.h"
#include "workspace/shown_file_commands.h"

void TForm1::TextScriptClick(Event&) {
  const ScriptConversion* c = ScriptFromAnswer(dialogs.InputBox("繁简转换", ScriptPrompt(), "1"));
  if (!c) return;
  if (!dialogs.Confirm("把列出的 " + std::to_string(ListBox4.Count()) + " 个文本文件 " + c->label + "？")) return;
  const ScriptConverter converter(*c);
  auto big5AsGbk = [this](const std::string& path) {
    return dialogs.Confirm("Big5 文件转为简体后，Big5 大多容不下：\r\n" + path +
                           "\r\n是否把转为简体的 Big5 文件都存为 GBK？\r\n（否：仍存为 Big5，有 Big5 容不下的字的文件不转换）");
  };
  ScriptFilesResult r;
  {
    RewriteJournal journal(ExeDir, places.configDir, DirectoryListBox1.Directory);
    Batch batch(*this);
    r = ConvertScriptFiles(ListBox4.Items, converter, big5AsGbk, journal, batch);
  }
  // The editor shows the file as it is now, in its encoding now.
  ShownFile& shown = State<ShownFile>();
  if (!shown.path.empty() && std::find(r.written.begin(), r.written.end(), shown.path) != r.written.end()) {
    const std::string path = shown.path;
    shown.chosen.erase(path);
    ShowFileConverted(*this, path);
  }
  std::string caption = std::string("繁简转换 ") + c->label + "：已转换 " + std::to_string(r.converted);
  if (r.big5AsGbk) caption += "（Big5 存为 GBK " + std::to_string(r.big5AsGbk) + "）";
  caption += "　无需转换 " + std::to_string(r.unchanged) + "　编码容不下 " + std::to_string(r.cannotHold);
  Caption = caption;
  r.tally.ThrowIfFailed();
}

static RegisterHandlers scriptCommands({{"TextScriptClick", &TForm1::TextScriptClick}});
