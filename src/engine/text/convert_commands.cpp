// The converter's commands on the text tab: the batch conversion of ListBox4 and the options
// that show the current file again as soon as they change.
#include "form/form.h"
#include "base/convert.h"
#include "base/helpers.h"
#include "text/listed_files.h"
#include "text/listed_read_ahead.h"
#include "undo/rewrite_journal.h"
#include "workspace/shown_file_commands.h"

void TForm1::BitBtn1MouseDown(Event& e) {
  Minimize();
  ConvertMode mode = ConvertMode::CleanPunctuation;
  if (e.button == MouseButton::Left) {
    const std::string& a = Edit19.Text();
    const std::string& b = Edit20.Text();
    mode = !a.empty() && !b.empty() && a != b ? ConvertMode::KeepBetweenMarks : ConvertMode::Clean;
  }
  const ConvertOptions options = ConvertOptionsOf(*this);
  const int n = ListBox4.Count();
  ListedTally tally;
  size_t emptied = 0;
  {
    RewriteJournal journal(ExeDir, places.configDir, DirectoryListBox1.Directory);
    Batch batch(*this);
    // The next pages are read, converted in and converted (and converted out, where this thread
    // falls behind) on another thread while this one writes. It reads the list as it is now: a
    // change to ListBox4 copies its items, leaving these.
    const ItemList listed = ListBox4.Items;
    auto convert = [&options, mode](const std::string& text) { return ConvertForRewrite(options, text, mode); };
    // A UTF-8 page is converted on its own bytes where that gives the same bytes.
    auto convertUtf8 = [&options, mode](std::string_view body, std::optional<std::string>& made) {
      return ConvertUtf8ForRewrite(options, body, mode, made);
    };
    ListedReadAhead pages(journal, DirectoryListBox1.Directory, listed.Vec(), /*html=*/true, /*keepEmpty=*/true,
                          convert, convertUtf8);
    std::string data;
    ListedReadAhead::Result result;
    textenc::Form form;
    for (int i = 1; i <= n; ++i) {
      if (!batch.Step(i - 1, n, "当前文件：" + std::to_string(i) + " 剩余：" + std::to_string(ListBox4.Count() - i)))
        break;
      if (i - 1 >= ListBox4.Count()) continue;
      const std::string item = ListBox4.Items[i - 1];
      // Each page in its own encoding (a <meta charset> counts), written back in it. An empty
      // file converts too: it comes out as one line end.
      if (pages.Read(i - 1, item, data, form, tally, &result) != Listed::Text) continue;
      // Text the conversion would empty stays as it is.
      if (!result.text && !result.encoded) {
        ++emptied;
        continue;
      }
      // One file that cannot be written does not stop the batch.
      RewriteWorked(journal, item, result, form, tally);
    }
  }
  const size_t converted = tally.rewritten + tally.unchanged;
  const size_t skipped = tally.notText + tally.outside + tally.failed + emptied;
  SetAppTitle("已转换：" + std::to_string(converted) + " 未转换：" + std::to_string(skipped));
  // The next display and the next batch start from plain conversion.
  if (CheckBox1.Checked) {
    CheckBox1.Checked = false;
    Event click;
    click.sender = "CheckBox1";
    CheckBox1Click(click);
  }
  CheckBox2.Checked = false;
  CheckBox3.Checked = false;
  CheckBox4.Checked = false;
  if (RadioButton12.Checked()) RadioButton12.SetChecked(false);
  Restore();
}

void TForm1::CheckBox1Click(Event&) {
  // Without a closing mark the display leaves the mark mode.
  Edit20.SetText("");
  SelectedItem(ListBox4, CurrentTextFile);
  ShowFileConverted(*this, CurrentTextFile);
}

void TForm1::CheckBox2MouseUp(Event& e) { CheckBox1Click(e); }

void TForm1::CheckBox4MouseUp(Event& e) { CheckBox1Click(e); }

void TForm1::CheckBox3MouseUp(Event& e) {
  // The title to collect is what the user selected before the file is shown again: the new
  // display has no selection.
  std::string title = Trim(FnemYenf5.SelText());
  CheckBox1Click(e);
  if (title.empty()) return;
  if (CheckBox3.Checked && !CheckBox1.Checked && !CheckBox4.Checked) ListBox4.Clear();
  ListBox4.Add(title);
}

void TForm1::GroupBox5DblClick(Event&) { shell.Open(ExeDir); }

void TForm1::GroupBox7Click(Event&) {
  std::string current;
  SelectedItem(ListBox4, current);
  SaveEditorToListedFile(*this, current, false);
  Caption = "当前文件已保存......";
}

static RegisterHandlers convertCommands({
    {"BitBtn1MouseDown", &TForm1::BitBtn1MouseDown},
    {"CheckBox1Click", &TForm1::CheckBox1Click},
    {"CheckBox2MouseUp", &TForm1::CheckBox2MouseUp},
    {"CheckBox3MouseUp", &TForm1::CheckBox3MouseUp},
    {"CheckBox4MouseUp", &TForm1::CheckBox4MouseUp},
    {"GroupBox5DblClick", &TForm1::GroupBox5DblClick},
    {"GroupBox7Click", &TForm1::GroupBox7Click},
});
