// The text tab's menu "文本编码": the listed files from GBK to UTF-8 or from UTF-8 to GBK,
// undone by "改名恢复" with the batch's rw*.ini.
#include "form/form.h"
#include "base/convert.h"
#include "text/recode.h"

void TForm1::TextEncodingClick(Event&) {
  const std::string answer = Trim(dialogs.InputBox("文本编码", "1：GBK→UTF-8　　2：UTF-8→GBK", "1"));
  if (answer != "1" && answer != "2") return;
  const Recode direction = answer == "1" ? Recode::GbkToUtf8 : Recode::Utf8ToGbk;
  const std::string what = direction == Recode::GbkToUtf8 ? "GBK→UTF-8" : "UTF-8→GBK";
  if (!dialogs.Confirm("把列出的 " + std::to_string(ListBox4.Count()) + " 个文本文件 " + what + "？")) return;
  RecodeResult r;
  {
    RewriteJournal journal(ExeDir, places.configDir, DirectoryListBox1.Directory);
    Batch batch(*this);
    r = RecodeFiles(ListBox4.Items, direction, journal, batch);
  }
  SetAppTitle("已转换：" + std::to_string(r.converted) + " 未转换：" + std::to_string(r.notConverted));
  r.tally.ThrowIfFailed();
}

static RegisterHandlers recodeCommands({{"TextEncodingClick", &TForm1::TextEncodingClick}});
