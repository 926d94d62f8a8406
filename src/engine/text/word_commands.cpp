// "txt=>html": every listed text file as an HTML page beside it, in the editor's font, size and
// colours, through the program's own document writer.
#include <string>

#include "form/form.h"
#include "base/text_encoding.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "text/document_writer.h"
#include "text/template_images.h"

void TForm1::txthtml1Click(Event&) {
  HtmlDocument doc;
  doc.fontSize = StrToInt(Edit18.Text());
  doc.fontName = ComboBox1.Text();
  doc.fontColour = FnemYenf5.Font.Color;
  doc.background = FnemYenf5.Color;
  doc.backgroundVisible = true;

  RewriteJournal journal(ExeDir, places.configDir);
  const size_t n = ListBox4.Items.size();
  Batch batch(*this);
  for (size_t i = 0; i < n && i < ListBox4.Items.size(); ++i) {
    if (!batch.Step(i, n, "")) break;
    const std::string path = ListBox4.Items[i];
    const std::string page = HtmlPagePath(path);
    // A page of that name would be written over its own text (a.htm): the file is left alone.
    if (page == path) continue;
    // Each page holds its own file's text alone; a missing or empty file gives an empty page.
    std::string text;
    if (fs::FileExists(path)) {
      if (!fs::ReadFile(path, text)) throw EInOutError("Cannot open file \"" + path + "\"");
      textenc::ToText(text);
      if (!IsTextContent(text)) continue;
    }
    doc.text = std::move(text);
    std::string title = ExtractFileName(page);
    title.resize(title.size() - 4);
    // An older page of that name is replaced, as a save under a taken name does, and kept in
    // the journal.
    if (journal.Write(page, doc.Html(title), /*textOnly=*/true) != RewriteJournal::Written::Skipped)
      ListBox4.Items[i] = page;
  }
  dialogs.ShowMessage("共转换txt文件: " + std::to_string(ListBox4.Count()) + "\r\n" + "程序重启再运行");
}

static RegisterHandlers wordHandlers({
    {"txthtml1Click", &TForm1::txthtml1Click},
});
