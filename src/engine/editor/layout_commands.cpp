// The reading layouts of the text tab (compact, full screen, restored, the dragged border) and
// the editor's text style: font name, size and colours.
#include <algorithm>
#include <string>

#include "form/form.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/work_file.h"
#include "editor/pane_commands.h"

namespace {

// The size in Edit18, which the spin, key and double-click handlers step from.
int FontField(TForm1& f) { return StrToInt(f.Edit18.Text()); }

}  // namespace

void SetMaximized(TForm1& f, bool on) { f.Maximized = on; }

// Panel8 takes Panel5's place and Panel7 fills the width to its right. After FullScreenLayout,
// Panel8 is shown again first and Panel7 loses client alignment so its left and width can be set.
void CompactLayout(TForm1& f) {
  if (!f.Panel8.Visible) {
    f.Panel8.Visible = true;
    f.Panel7Align = TForm1::Align::None;
    f.Panel7.Left = f.Panel8.Left + 1;
  }
  SetMaximized(f, true);
  f.Panel5.Visible = false;
  f.Panel8.Left = f.Panel5.Left;
  f.Panel7.Height = f.Panel8.Height;
  f.Panel7.Left = f.Panel8.Left + f.Panel8.Width;
  // Clamped at 0, so a window narrower than Panel8 plus the 15-pixel margin gives no negative
  // width.
  f.Panel7.Width = std::max(0, f.Form1.Width - f.Panel8.Left - f.Panel8.Width - 15);
  f.Panel7Anchored = true;
  f.FnemYenf5.Height = f.Panel7.Height - 1;
}

// Hides Panel8 and lets Panel7 fill the client area; CompactLayout and BitBtn7Click lay the panels
// out again.
void FullScreenLayout(TForm1& f) {
  SetMaximized(f, true);
  f.Panel8.Visible = false;
  f.FnemYenf5.Height = f.Panel7.Height - 1;
  f.Panel7Align = TForm1::Align::Client;
}

void ReloadWithFontSize(TForm1& f, int size) {
  TRichEdit& ed = f.FnemYenf5;
  // The text goes through the work file as it would be read back from it: with a line end.
  std::string text = ed.Text + "\r\n";
  WriteWorkFile(f.places.workFile, text);  // fails before the editor is changed
  // A size of 0 or less keeps the font size and only reloads the text.
  if (size > 0) ed.Font.Size = size;
  ed.Text = std::move(text);
  // The reload starts with no selection and the view at the top.
  ed.SelStart = ed.SelLength = 0;
  ed.TopLine = 0;
}

// Restored layout: Panel5, Panel8 and Panel7 side by side from the left; the window then leaves
// the maximized state.
void TForm1::BitBtn7Click(Event&) {
  SetMaximized(*this, true);
  FnemYenf5.Height = Panel8.Height - 1;
  Panel7Align = Align::None;
  Panel8.Visible = true;
  Panel8.Left = Panel5.Left + Panel5.Width + 1;
  Panel5.Visible = true;
  Panel7.Left = Panel8.Left + Panel8.Width;
  Panel7.Width = std::max(0, Form1.Width - Panel8.Left - Panel8.Width - 14);
  Panel7Anchored = true;
  SetMaximized(*this, false);
}

void TForm1::Button16Click(Event&) {
  // The caption names the layout the click applies and switches to the other one; any other
  // caption makes the click do nothing.
  if (Button16.Caption == "简 洁") {
    CompactLayout(*this);
    Button16.Caption = "全 屏";
  } else if (Button16.Caption == "全 屏") {
    FullScreenLayout(*this);
    Button16.Caption = "简 洁";
  }
}

void TForm1::Panel8DragOver(Event& e) {
  // e.x, clamped at 0, is Panel8's new width; Panel7 follows its right edge and takes the rest,
  // less a 14-pixel margin.
  Panel8.Width = std::max(0, e.x);
  Panel7.Left = Panel8.Left + Panel8.Width;
  Panel7.Width = std::max(0, Form1.Width - Panel8.Width - Panel8.Left - 14);
}

void TForm1::Panel7DragOver(Event& e) {
  // Clamped so neither width drops below 0: with Panel8 200 wide and Panel7 500 wide, e.x = -300
  // gives x = -200, so Panel8 becomes 0 and Panel7 700.
  int x = std::clamp(e.x, -Panel8.Width, Panel7.Width);
  Panel8.Width += x;
  Panel7.Left += x;
  Panel7.Width -= x;
}

void TForm1::Panel5MouseDown(Event& e) {
  if (e.button == MouseButton::Right) RunHandler(*this, "FormClick", e);
}

void TForm1::FormDblClick(Event&) {
  // ListBox4's items go to listbox4xS.txt and the work file is removed before the program quits.
  SaveFileText(ExeDir + "listbox4xS.txt", ListFileText(ListBox4.Items));
  DeleteWorkFile(places.workFile);
  ListBox4.Clear();
  // The window ends the program without its shut-down steps: no settings are written.
  QuitNow = true;
}

void TForm1::GroupBox6DblClick(Event&) {
  CompactLayout(*this);
  ReloadWithFontSize(*this, 25);
}

void TForm1::Button14Click(Event&) {
  int64_t c = FnemYenf5.Color;
  // Cancelling the dialog leaves both controls unchanged; choosing a colour sets it on the editor
  // and on ListBox4 alike.
  if (!dialogs.ChooseColour(c)) return;
  FnemYenf5.Color = c;
  ListBox4.Color = c;
}

void TForm1::Button15Click(Event&) {
  int64_t c = FnemYenf5.Font.Color;
  if (!dialogs.ChooseColour(c)) return;
  FnemYenf5.Font.Color = c;
  ListBox4.Font.Color = c;
}

void TForm1::ComboBox1Change(Event&) {
  // A name picked from the list; a typed one (no entry chosen) is taken as it stands.
  int i = ComboBox1.ItemIndex;
  if (i >= 0 && i < static_cast<int>(ComboBox1.Items.size())) FnemYenf5.Font.Name = ComboBox1.Items[i];
  else FnemYenf5.Font.Name = ComboBox1.Text();
}

void TForm1::Edit18Change(Event&) {
  // An "x" in the field skips the reload.
  if (Edit18.Text() == "x") return;
  ReloadWithFontSize(*this, StrToInt(Edit18.Text()));
}

void TForm1::SpinButton1UpClick(Event&) { Edit18.SetText(std::to_string(AddClamped(FontField(*this), 2))); }

void TForm1::SpinButton1DownClick(Event&) {
  int v = FontField(*this);
  // Steps down only from 2 upward, so the field never goes below 0.
  if (v > 1) Edit18.SetText(std::to_string(v - 2));
}

void TForm1::Edit18KeyDown(Event& e) {
  // Shift alone adds 5; Ctrl alone takes 5 off when at least 5 remain; any other key or mix of
  // modifiers resets the field to 8.
  bool shift = e.shift.shift && !e.shift.ctrl && !e.shift.alt;
  bool ctrl = e.shift.ctrl && !e.shift.shift && !e.shift.alt;
  if (shift) {
    Edit18.SetText(std::to_string(AddClamped(FontField(*this), 5)));
  } else if (ctrl) {
    int v = FontField(*this);
    if (v >= 5) Edit18.SetText(std::to_string(v - 5));
  } else {
    Edit18.SetText("8");
  }
}

void TForm1::Edit18DblClick(Event&) {
  if (ComboBox1.Text() == "x") return;
  Edit18.SetText(std::to_string(AddClamped(FontField(*this), 10)));
}

// The handlers are registered under these names; RunHandler finds a handler by its name.
static RegisterHandlers layoutHandlers({
    {"BitBtn7Click", &TForm1::BitBtn7Click},
    {"Button16Click", &TForm1::Button16Click},
    {"Panel8DragOver", &TForm1::Panel8DragOver},
    {"Panel7DragOver", &TForm1::Panel7DragOver},
    {"Panel5MouseDown", &TForm1::Panel5MouseDown},
    {"FormDblClick", &TForm1::FormDblClick},
    {"GroupBox6DblClick", &TForm1::GroupBox6DblClick},
    {"Button14Click", &TForm1::Button14Click},
    {"Button15Click", &TForm1::Button15Click},
    {"ComboBox1Change", &TForm1::ComboBox1Change},
    {"Edit18Change", &TForm1::Edit18Change},
    {"SpinButton1UpClick", &TForm1::SpinButton1UpClick},
    {"SpinButton1DownClick", &TForm1::SpinButton1DownClick},
    {"Edit18KeyDown", &TForm1::Edit18KeyDown},
    {"Edit18DblClick", &TForm1::Edit18DblClick},
});
