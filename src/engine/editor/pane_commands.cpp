// The reader on the text tab: showing the listed files, stepping and paging through them,
// saving the editor back, renames from a selection, and the keys of the editor, the file list
// and the paging buttons.
#include <algorithm>
#include <cstring>

#include "form/form.h"
#include "workspace/browse.h"
#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rename_plan.h"
#include "editor/pane_commands.h"
#include "workspace/shown_file_commands.h"

namespace {

constexpr int kCapsLock = 0x14;

std::string CurrentFile(const TForm1& f) {
  std::string path;
  SelectedItem(f.ListBox4, path);
  return path;
}

bool OnlyCtrl(const ShiftState& s) { return s.ctrl && !s.shift && !s.alt; }
bool OnlyShift(const ShiftState& s) { return s.shift && !s.ctrl && !s.alt; }

// Save-as-you-type writes only while the editor shows the file's own text.
bool SavingAsYouType(const TForm1& f) {
  return !f.CheckBox1.Checked && !f.CheckBox3.Checked && f.RadioButton12.Checked();
}

// Where a byte position lies among the editor's hard lines (CR LF, CR or LF ends a line; a
// position between CR and LF belongs to the line before), and how many lines there are: one pass
// from line end to line end, so a caret move in a long text stays quick.
struct LinePlace {
  int lines = 0, line = 0;
  size_t start = 0;  // the first byte of the line
};
LinePlace Locate(const std::string& t, size_t pos) {
  LinePlace r;
  const char* p = t.data();
  size_t n = t.size();
  auto find = [p, n](char c, size_t from) {
    const void* q = from < n ? std::memchr(p + from, c, n - from) : nullptr;
    return q ? static_cast<size_t>(static_cast<const char*>(q) - p) : n;
  };
  size_t cr = find('\r', 0), lf = find('\n', 0), i = 0;
  while (i < n) {
    ++r.lines;
    size_t end = std::min(cr, lf);
    if (end == n) break;
    i = p[end] == '\r' && end + 1 < n && p[end + 1] == '\n' ? end + 2 : end + 1;
    if (i <= pos) {
      r.line = r.lines;
      r.start = i;
    }
    if (cr < i) cr = find('\r', i);
    if (lf < i) lf = find('\n', i);
  }
  return r;
}

// A command of the editor's menu, run as if chosen there (it may not be built yet).
void RunMenu(TForm1& f, const char* handler, const char* owner) {
  Event e;
  e.owner = owner;
  RunHandler(f, handler, e);
}

// Renames a listed file in place; the item follows only when the file really moved, so the list
// never names a file that is not there (a later save to it would write nothing).
void RenameListed(TForm1& f, TListBox& l, int index, const std::string& path, const std::string& newName) {
  std::string target = DirWithSlash(path) + newName;
  RenameJournalled(f.ExeDir, {{path, target}});
  if (target != path && fs::Exists(target) && !fs::Exists(path)) l.Items[index] = target;
}

}  // namespace

void PageEditor(TForm1& f, int direction) { f.FnemYenf5.PageRequest += direction == 1 ? -1 : 1; }

void TForm1::ListBox4Click(Event&) {
  SelectedItem(ListBox4, CurrentTextFile);
  int size = FnemYenf5.Font.Size;
  if (HoldFlag == 0 && fs::FileExists(CurrentTextFile)) ShowFileConverted(*this, CurrentTextFile);
  FnemYenf5.Font.Size = size;
  // In save-as-you-type mode the caption is left alone.
  if (!RadioButton12.Checked()) Caption = CountersCaption(ListBox4.Count(), ListBox4.ItemIndex);
  if (!CurrentTextFile.empty()) ListBox4.Hint = CurrentTextFile;
}

void TForm1::ListBox4DblClick(Event&) { ListBox4.Assign(ListBox2.Items); }

// A file dropped on the editor is shown as a click on its row of ListBox4 shows it (added to the
// list where it is not there yet), so that saving goes back into that file and no other.
void TForm1::FnemYenf5DropFiles(Event& e) {
  for (const std::string& path : e.files) {
    if (path.empty() || path.front() != '/' || !fs::FileExists(path)) continue;  // a folder has no text
    const ItemList& items = ListBox4.Items;
    auto at = std::find(items.begin(), items.end(), path);
    int i = static_cast<int>(at - items.begin());
    if (at == items.end()) ListBox4.Add(path);
    ListBox4.ClearSelection();
    ListBox4.ItemIndex = i;
    ListBox4.SetSelected(i, true);
    ListBox4Click(e);
    return;
  }
}

void TForm1::ListBox4MouseDown(Event& e) {
  if (e.button == MouseButton::Right) HoldFlag = HoldFlag == 0 ? 1 : 0;
  ListBox4.MultiSelect = true;
}

void TForm1::ListBox4KeyUp(Event& e) {
  int size = FnemYenf5.Font.Size;
  switch (e.key) {
    case vk::F1:
      RunMenu(*this, "N44Click", "ListBox4");
      if (!Panel5.Visible) BitBtn7Click(e);
      break;
    case vk::F3:
      FullScreenLayout(*this);
      FocusedControl = "FnemYenf5";
      break;
    case vk::F4:
      if (Panel5.Visible) {
        CompactLayout(*this);
        return;
      }
      break;
    case vk::F5: ReloadWithFontSize(*this, AddClamped(size, 10)); break;
    case vk::F6:
      if (size >= 10) ReloadWithFontSize(*this, size - 10);
      break;
    case vk::F7: FnemYenf5.Font.Size = 24; break;
    case vk::F8: FnemYenf5.Font.Size = 8; break;
    case vk::F9: N85Click(e); break;
    default: break;
  }
  Edit18.SetText(std::to_string(FnemYenf5.Font.Size));
}

void TForm1::FnemYenf5KeyDown(Event& e) {
  // The key has not changed the text yet: the file gets the text as it was before this key.
  std::string current = CurrentFile(*this);
  if (SavingAsYouType(*this) && fs::FileExists(current)) SaveEditorToListedFile(*this, current, false);

  bool ctrl = OnlyCtrl(e.shift);
  switch (e.key) {
    case vk::F1:
      if (Panel5.Visible) CompactLayout(*this);
      else BitBtn7Click(e);
      break;
    case vk::F2: N62Click(e); break;
    case vk::F3: N58Click(e); break;
    case vk::F4: N57Click(e); break;
    case vk::F5: RunMenu(*this, ctrl ? "N95Click" : "N94Click", "FnemYenf5"); break;
    case vk::F6: RunMenu(*this, ctrl ? "N91Click" : "N90Click", "FnemYenf5"); break;
    case vk::F7: RunMenu(*this, ctrl ? "N84Click" : "N82Click", "FnemYenf5"); break;
    case vk::F8: RunMenu(*this, ctrl ? "N83Click" : "N81Click", "FnemYenf5"); break;
    case vk::F9:
      if (!ctrl) N66Click(e);
      break;
    case vk::F11: RunMenu(*this, ctrl ? "N97Click" : "N96Click", "FnemYenf5"); break;
    default: break;
  }
}

void TForm1::FnemYenf5MouseDown(Event& e) {
  if (e.button == MouseButton::Right && SavingAsYouType(*this) && fs::FileExists(CurrentFile(*this))) {
    // The right button steps on instead of opening the menu, also on the lists, until the next
    // press in the editor.
    PopupMenu3Auto = false;
    ShowNextFile(*this);
    return;
  }
  PopupMenu3Auto = true;
}

void TForm1::FnemYenf5SelectionChange(Event&) {
  if (RadioButton12.Checked()) return;
  TRichEdit& ed = FnemYenf5;
  std::string sel = ed.SelText();
  if (CheckBox3.Checked && !CheckBox1.Checked) ListBox4.Add(sel);

  size_t start = static_cast<size_t>(std::clamp(ed.SelStart, 0, static_cast<int>(ed.Text.size())));
  LinePlace at = Locate(ed.Text, start);
  Caption = "总行数:" + std::to_string(at.lines) + "  当前行:" + std::to_string(at.line + 1) +
            "  列号:" + std::to_string(start - at.start + 1) + "  共选字符：" + std::to_string(sel.size());

  if (Edit19.Text() == "<改上级目录>" && !sel.empty()) {
    std::string current = CurrentFile(*this);
    std::string folder = ParentPath(current);
    if (!current.empty() && folder != "/" && fs::DirExists(folder)) {
      Caption = "原文件 " + folder + "更名为:" + sel;
      // The list keeps the old folder in its items.
      RenameJournalled(ExeDir, {{folder, JoinPath(ParentPath(folder), SanitizeName(sel))}});
      ShowNextFile(*this);
    }
  }
  if (Edit19.Text() == "<重命名文件>" && !sel.empty()) {
    int i = ListBox4.ItemIndex;
    std::string path = At(ListBox4.Items, i);
    RenameListed(*this, ListBox4, i, path, SanitizeName(sel) + ".txt");
    ShowNextFile(*this);
  }
  RecordExcerpt(*this);
}

void TForm1::Button17MouseDown(Event& e) {
  if (e.button == MouseButton::Left) PageEditor(*this, 1);
  else ShowPreviousFile(*this);
}

void TForm1::Button12MouseDown(Event& e) {
  if (e.button == MouseButton::Left) PageEditor(*this, 2);
  else ShowNextFile(*this);
}

void TForm1::Button17KeyDown(Event& e) {
  if (e.key == kCapsLock) {
    SetMaximized(*this, !Maximized);
    return;
  }
  int size = FnemYenf5.Font.Size;
  switch (e.key) {
    case vk::F1:
      if (Panel5.Visible) {
        CompactLayout(*this);
        return;  // the focus stays
      }
      BitBtn7Click(e);
      break;
    case vk::F2: FullScreenLayout(*this); break;
    case vk::F3:
    case vk::Prior: FnemYenf5.TopLine = 0; break;
    case vk::F4:
    case vk::Next: FnemYenf5.TopLine = std::max(0, FnemYenf5.LineCount() - 1); break;
    case vk::F5:
    case vk::Delete: ReloadWithFontSize(*this, AddClamped(size, 10)); break;
    case vk::F6:
    case vk::Insert:
      if (size >= 10) ReloadWithFontSize(*this, size - 10);
      break;
    case vk::F7: FnemYenf5.Font.Size = 26; break;
    case vk::F8: FnemYenf5.Font.Size = 10; break;
    case vk::Back: ShowPreviousFile(*this); break;
    default:
      if (OnlyCtrl(e.shift)) PageEditor(*this, 2);
      else if (OnlyShift(e.shift)) ShowNextFile(*this);
      else PageEditor(*this, 1);
  }
  // The next key lands here again.
  FocusedControl = "Button12";
}

void TForm1::Button16KeyDown(Event& e) {
  if (e.shift.shift) SetMaximized(*this, !Maximized);
}

void TForm1::N66Click(Event&) { SaveEditorToListedFile(*this, CurrentFile(*this), false); }

void TForm1::N85Click(Event&) {
  int i = ListBox4.ItemIndex;
  std::string path = At(ListBox4.Items, i);
  if (path.empty()) return;
  // A leading blank sorts the file before the others.
  std::string marked(1, ' ');
  marked += ExtractFileName(path);
  RenameListed(*this, ListBox4, i, path, marked);
}

void TForm1::RadioButton12Click(Event& e) {
  if (RadioButton12.Checked() && (CheckBox1.Checked || CheckBox2.Checked || CheckBox3.Checked || CheckBox4.Checked))
    RunHandler(*this, "CheckBox1Click", e);
}

void TForm1::RadioButton12MouseDown(Event& e) {
  std::string current = CurrentFile(*this);
  if (!CheckBox1.Checked && !CheckBox3.Checked && !RadioButton12.Checked() && !current.empty() && current[0] == '/')
    SaveEditorToListedFile(*this, current, false);
  // A radio button cannot otherwise be cleared.
  if (e.button == MouseButton::Right) RadioButton12.SetChecked(!RadioButton12.Checked());
}

void TForm1::CheckBox5Click(Event& e) {
  std::string current = CurrentFile(*this);
  if (!fs::FileExists(current)) return;
  if (CheckBox1.Checked) RunHandler(*this, "CheckBox1Click", e);
  else ShowFileConverted(*this, current);
}

static RegisterHandlers editorPaneHandlers({
    {"ListBox4Click", &TForm1::ListBox4Click},
    {"ListBox4DblClick", &TForm1::ListBox4DblClick},
    {"FnemYenf5DropFiles", &TForm1::FnemYenf5DropFiles},
    {"ListBox4MouseDown", &TForm1::ListBox4MouseDown},
    {"ListBox4KeyUp", &TForm1::ListBox4KeyUp},
    {"FnemYenf5KeyDown", &TForm1::FnemYenf5KeyDown},
    {"FnemYenf5MouseDown", &TForm1::FnemYenf5MouseDown},
    {"FnemYenf5SelectionChange", &TForm1::FnemYenf5SelectionChange},
    {"Button17MouseDown", &TForm1::Button17MouseDown},
    {"Button12MouseDown", &TForm1::Button12MouseDown},
    {"Button17KeyDown", &TForm1::Button17KeyDown},
    {"Button16KeyDown", &TForm1::Button16KeyDown},
    {"N66Click", &TForm1::N66Click},
    {"N85Click", &TForm1::N85Click},
    {"RadioButton12Click", &TForm1::RadioButton12Click},
    {"RadioButton12MouseDown", &TForm1::RadioButton12MouseDown},
    {"CheckBox5Click", &TForm1::CheckBox5Click},
});
