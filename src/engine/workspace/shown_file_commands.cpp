// The editor's display filter: every file is shown as the converter makes it, through the
// work file.
#include "form/form.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "base/work_file.h"
#include "workspace/shown_file_commands.h"

ConvertOptions ConvertOptionsOf(const TForm1& f) {
  ConvertOptions o;
  o.parseHtml = f.CheckBox1.Checked;
  o.blankLines = f.CheckBox2.Checked;
  o.joinLines = f.CheckBox3.Checked;
  o.reflow = f.CheckBox4.Checked;
  o.ideographicEnds = f.CheckBox5.Checked;
  o.splitAtBlanks = f.RadioButton12.Checked();
  o.openMark = f.Edit19.Text();
  o.closeMark = f.Edit20.Text();
  return o;
}

void ShowFileConverted(TForm1& f, const std::string& path) {
  TRichEdit& editor = f.FnemYenf5;
  editor.Text.clear();
  editor.SelStart = 0;
  editor.SelLength = 0;

  ConvertMode mode = ConvertMode::Clean;
  if (!f.Edit20.Text().empty() && f.RadioButton12.Checked() && !f.CheckBox1.Checked) mode = ConvertMode::KeepBetweenMarks;
  else if (f.CheckBox5.Checked) mode = ConvertMode::CleanPunctuation;

  // A missing file converts to nothing: the editor stays empty rather than showing the last
  // file again.
  ShownFile& state = f.State<ShownFile>();
  state.path.clear();
  f.StatusEncoding.Visible = false;
  if (fs::FileExists(path)) {
    std::string data;
    if (!fs::ReadFile(path, data)) throw EInOutError("Cannot open file \"" + path + "\"");
    // The file in the program's own text form: as the user chose for it, else as detected.
    textenc::Form form;
    std::string text;
    auto chosen = state.chosen.find(path);
    if (chosen != state.chosen.end() && textenc::Decode(data, chosen->second, text)) {
      form = chosen->second;
      data.swap(text);
    } else {
      form = textenc::ToText(data, f.CheckBox1.Checked);
    }
    // The display is what the work file holds: the converted text and a line end.
    std::string shown = ConvertText(ConvertOptionsOf(f), data, kConvertChunkSize, mode);
    const bool asStored = shown == data;
    shown += "\r\n";
    WriteWorkFile(f.places.workFile, shown);
    editor.Text = std::move(shown);
    state.path = path;
    state.form = form;
    state.asStored = asStored;
    f.StatusEncoding.Caption = textenc::Name(form);
    f.StatusEncoding.Visible = true;
  }

  if (!f.RadioButton12.Checked())
    f.Caption = "全部记录：" + std::to_string(f.ListBox4.Count()) + "　当前为：" +
                std::to_string(f.ListBox4.ItemIndex + 1);
}

void SaveEditorToListedFile(TForm1& f, const std::string& path, bool plain) {
  ShownFile& state = f.State<ShownFile>();
  f.FnemYenf5.PlainText = plain;
  if (path.empty() || !fs::FileExists(path)) return;
  if (path == state.path && state.asStored) {
    // Plain editing, in the encoding the file was shown in.
    fs::WriteFile(path, textenc::BytesFor(path, f.FnemYenf5.Text + "\r\n", state.form));
    return;
  }
  std::string old;
  if (!fs::ReadFile(path, old)) throw EInOutError("Cannot open file \"" + path + "\"");
  textenc::Form form = textenc::ToText(old);
  if (!IsTextContent(old)) return;
  // The file shown converted is written in the encoding it was shown in.
  if (path == state.path) form = state.form;
  RewriteJournal journal(f.ExeDir, f.places.configDir);
  journal.Rewrite(path, textenc::BytesFor(path, f.FnemYenf5.Text + "\r\n", form));
  // The editor's text is now that file's: saving on goes there as plain editing.
  state.path = path;
  state.form = form;
  state.asStored = true;
  f.StatusEncoding.Caption = textenc::Name(form);
  f.StatusEncoding.Visible = true;
}

void ReopenShownFile(TForm1& f, textenc::Encoding encoding) {
  ShownFile& state = f.State<ShownFile>();
  std::string path = state.path;
  if (path.empty()) SelectedItem(f.ListBox4, path);
  if (path.empty() || !fs::FileExists(path)) return;
  std::string data, text;
  if (!fs::ReadFile(path, data)) throw EInOutError("Cannot open file \"" + path + "\"");
  textenc::Form form = textenc::Chosen(encoding, data);
  if (!textenc::Decode(data, form, text)) {
    f.dialogs.Error("该文件不是 " + textenc::Name(form) + " 编码的文本：" + path);
    return;
  }
  state.chosen[path] = form;
  ShowFileConverted(f, path);
}

namespace {

// Stepping ends multi-selection: the new current item is the one selected item.
void SelectOnly(TListBox& l, int i) {
  l.MultiSelect = false;
  l.ClearSelection();
  if (i < 0 || i >= l.Count()) {
    l.ItemIndex = -1;
    return;
  }
  l.ItemIndex = i;
  l.SetSelected(i, true);
}

std::string CurrentFile(const TForm1& f) {
  std::string path;
  SelectedItem(f.ListBox4, path);
  return path;
}

void ShowSelected(TForm1& f) {
  if (!f.RadioButton12.Checked())
    f.Caption = "全部记录：" + std::to_string(f.ListBox4.Count()) + "　当前为：" + std::to_string(f.ListBox4.ItemIndex + 1);
  ShowFileConverted(f, CurrentFile(f));
}

}  // namespace

void ShowNextFile(TForm1& f) {
  TListBox& l = f.ListBox4;
  int i = l.ItemIndex;
  if (i == l.Count() - 1) i = -1;
  SelectOnly(l, i + 1);
  ShowSelected(f);
}

void ShowPreviousFile(TForm1& f) {
  TListBox& l = f.ListBox4;
  int i = l.ItemIndex - 1;
  if (i < 0) i = l.Count() - 1;
  SelectOnly(l, i);
  ShowSelected(f);
}
