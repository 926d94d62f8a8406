// The bar "查找替换" beside the editor: find, replace, replace all, the fields' function keys,
// and the swap of the two fields.
#include "form/form.h"
#include "undo/rewrite_journal.h"
#include "form/editor_find.h"
#include "workspace/shown_file_commands.h"
#include "text/replace_commands.h"

// An empty find only clears MarkerLoop. When the editor call returns false, MarkerLoop is cleared
// and, with stepToNextFile and a valid selection in ListBox4, the next listed file is shown. Focus
// goes back to FnemYenf5 unless find was empty.
void ReplaceAndFindNext(TForm1& f, const std::string& find, const std::string& replacement, bool stepToNextFile) {
  if (find.empty()) {
    f.MarkerLoop = 0;
    return;
  }
  if (!ReplaceAndFindNext(f.FnemYenf5, find, replacement)) {
    const TListBox& l = f.ListBox4;
    if (stepToNextFile && l.ItemIndex >= 0 && l.ItemIndex < l.Count()) ShowNextFile(f);
    f.MarkerLoop = 0;
  }
  f.FocusedControl = f.FnemYenf5.Name;
}

void ReplaceAllInEditor(TForm1& f, const std::string& find, const std::string& replacement) {
  // One pass does what the steps would do until MarkerLoop drops.
  f.MarkerLoop = 1;
  ReplaceAllInEditor(f.FnemYenf5, find, replacement);
  f.MarkerLoop = 0;
  f.FocusedControl = f.FnemYenf5.Name;
}

void TForm1::Panel10Click(Event&) {
  // The replacement is empty, and stepToNextFile is false, so this never leaves the current file.
  if (!Edit19.Text().empty()) ReplaceAndFindNext(*this, Edit19.Text(), "", false);
}

void TForm1::Panel10DblClick(Event&) {
  // ListBox4 is set to single selection before a step that may move on to the next listed file.
  ListBox4.MultiSelect = false;
  if (!Edit19.Text().empty()) ReplaceAndFindNext(*this, Edit19.Text(), "", true);
}

void TForm1::Panel11Click(Event&) {
  if (!Edit19.Text().empty()) ReplaceAndFindNext(*this, Edit19.Text(), Edit20.Text(), false);
}

void TForm1::Panel11DblClick(Event&) {
  if (!Edit19.Text().empty()) ReplaceAllInEditor(*this, Edit19.Text(), Edit20.Text());
}

void TForm1::Edit19DblClick(Event&) { Edit19.SetText(FnemYenf5.SelText()); }

void TForm1::Edit20DblClick(Event&) { Edit20.SetText(FnemYenf5.SelText()); }

// The find text is saved first because Edit19 is overwritten before Edit20 gets the old value.
void TForm1::GroupBox8Click(Event&) {
  std::string find = Edit19.Text();
  Edit19.SetText(Edit20.Text());
  Edit20.SetText(find);
}

void TForm1::Edit19KeyUp(Event& e) {
  const char* text = nullptr;
  switch (e.key) {
    case vk::F1: text = "。”"; break;
    case vk::F2: text = "。"; break;
    case vk::F3: text = "”"; break;
    case vk::F4: text = "］"; break;
    case vk::F5: text = "<重命名文件>"; break;
    case vk::F6: text = "<改上级目录>"; break;
    // Any other key returns here, so neither the field nor the focus changes.
    default: return;
  }
  Edit19.SetText(text);
  FocusedControl = Edit19.Name;
}

void TForm1::Edit20KeyUp(Event& e) {
  if (e.key == vk::F1) {
    N210Click(e);
  } else if (e.key == vk::F2) {
    // F2 replaces Edit19 by Edit20 across the listed files under one journal and batch. Failures
    // collect in the tally while every file is tried, and only afterwards does ThrowIfFailed raise
    // the first one.
    HoldFlag = 0;
    RewriteJournal journal(ExeDir, places.configDir, DirectoryListBox1.Directory);
    Batch batch(*this);
    StableReplaceResult r = ReplaceInFilesStable(*this, Edit19.Text(), Edit20.Text(), true, journal, batch);
    r.tally.ThrowIfFailed();
  }
}

// The handlers are bound by event name when this static object is initialized.
static RegisterHandlers findBarHandlers({
    {"Panel10Click", &TForm1::Panel10Click},
    {"Panel10DblClick", &TForm1::Panel10DblClick},
    {"Panel11Click", &TForm1::Panel11Click},
    {"Panel11DblClick", &TForm1::Panel11DblClick},
    {"Edit19DblClick", &TForm1::Edit19DblClick},
    {"Edit20DblClick", &TForm1::Edit20DblClick},
    {"GroupBox8Click", &TForm1::GroupBox8Click},
    {"Edit19KeyUp", &TForm1::Edit19KeyUp},
    {"Edit20KeyUp", &TForm1::Edit20KeyUp},
});
