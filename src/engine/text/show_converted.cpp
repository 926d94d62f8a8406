// The editor's display filter: every file is shown as the converter makes it, through the
// work file.
#include "app/form.h"
#include "core/errors.h"
#include "core/fs.h"
#include "core/helpers.h"
#include "text/html_to_text.h"

void ShowFileConverted(TForm1& f, const std::string& path) {
  TRichEdit& editor = f.FnemYenf5;
  editor.Text.clear();
  editor.SelStart = 0;
  editor.SelLength = 0;

  int mode = 0;
  if (!f.Edit20.Text().empty() && f.RadioButton12.Checked() && !f.CheckBox1.Checked) mode = 2;
  else if (f.CheckBox5.Checked) mode = 1;

  const std::string& work = f.places.workFile;
  // A missing file converts to nothing; the work file then still holds the last file shown,
  // which must not come back as this one.
  bool present = fs::FileExists(path);
  if (present) {
    std::string folder = DirWithSlash(work);
    if (folder.size() > 1) folder.pop_back();
    // The work folder may lie in a shared temporary folder: a link planted there would have the
    // converted text written over whatever file it points to.
    if (!fs::EnsurePrivateDir(folder) || fs::IsLink(work)) throw EInOutError("Cannot create file \"" + work + "\"");
    ConvertTextFile(f, path, work, kConvertChunkSize, mode);
    std::string text;
    if (LoadFileText(work, text)) editor.Text = std::move(text);
  }

  if (!f.RadioButton12.Checked())
    f.Caption = "全部记录：" + std::to_string(f.ListBox4.Count()) + "　当前为：" +
                std::to_string(f.ListBox4.ItemIndex + 1);
}
