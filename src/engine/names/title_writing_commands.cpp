// Names into files: each target name written into its file as a title line, or as the title of
// its HTML page. Every file rewritten goes through the rewrite journal, so the batch can be
// restored; files that are not text are left alone and counted.
#include "form/form.h"
#include "base/text_encoding.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "names/titles.h"

namespace {

std::string SkippedNote(size_t notText) {
  return notText ? "  跳过非文本文件: " + std::to_string(notText) : std::string();
}

}  // namespace

void TForm1::N14Click(Event&) {
  const std::string answer = dialogs.InputBox("默认创建新行建标题    ", "其他则添在同行前      ", "1");
  const std::vector<std::string> paths = ListBox1.Items;
  const std::vector<std::string>& names = ListBox2.Items;
  // Every file gets a name, or none does.
  if (names.size() < paths.size()) throw EListError(static_cast<long>(names.size()));
  Minimize();
  RewriteJournal journal(ExeDir, places.configDir);
  Batch batch(*this);
  size_t notText = 0;
  const size_t n = paths.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string title = "当前:" + std::to_string(i + 1) + "剩余:" + std::to_string(n - (i + 1));
    if (!batch.Step(i, n, title)) break;
    const std::string& path = paths[i];
    if (!fs::FileExists(path)) continue;
    std::string text;  // an empty file is an empty text
    LoadFileText(path, text);
    const textenc::Form form = textenc::ToText(text);
    if (!IsTextContent(text)) {
      ++notText;
      continue;
    }
    journal.Rewrite(path, textenc::BytesFor(path, WithTitleLine(names[i], text, answer == "1") + "\r\n", form));
  }
  journal.Close();
  Restore();
  Caption = "写入完成" + SkippedNote(notText);
}

void TForm1::text1Click(Event&) {
  if (ListBox1.Count() != ListBox2.Count()) return;
  const std::vector<std::string> paths = ListBox1.Items;
  const std::vector<std::string> names = ListBox2.Items;
  Minimize();
  RewriteJournal journal(ExeDir, places.configDir);
  Batch batch(*this);
  size_t notText = 0;
  HtmlRetitle last;
  const size_t n = paths.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string title = "当前:" + std::to_string(i + 1) + "剩余:" + std::to_string(n - (i + 1));
    if (!batch.Step(i, n, title)) break;
    last = HtmlRetitle();
    std::string page;
    try {
      if (!LoadFileText(paths[i], page)) continue;  // missing or empty: left alone
    } catch (const EInOutError&) {
      continue;  // unreadable: left alone
    }
    const textenc::Form form = textenc::ToText(page, true);
    if (!IsTextContent(page)) {
      ++notText;
      continue;
    }
    last = RetitlePage(page, names[i]);
    if (last.retitled) journal.Rewrite(paths[i], textenc::BytesFor(paths[i], last.text + "\r\n", form));
  }
  journal.Close();
  Caption = std::to_string(last.titleAt) + std::to_string(last.titleEndAt) + SkippedNote(notText);
  Restore();
}

static RegisterHandlers titleWritingHandlers({
    {"N14Click", &TForm1::N14Click},
    {"text1Click", &TForm1::text1Click},
});
