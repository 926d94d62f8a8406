// The list commands: keys in the four lists, presses on the panels around them, and the list
// entries of the context menus (clipboard file, export, import, keep, delete, edit, sort, move up).
#include <algorithm>

#include "form/form.h"
#include "workspace/browse.h"
#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "undo/rename_plan.h"
#include "workspace/browse_commands.h"
#include "workspace/list_procs.h"

namespace {

bool ExactlyCtrl(const ShiftState& s) { return s.ctrl && !s.shift && !s.alt; }
bool ExactlyAlt(const ShiftState& s) { return s.alt && !s.ctrl && !s.shift; }

// The control PopupMenu3 was opened on.
std::string Owner(const TForm1& f, const Event& e) { return e.owner.empty() ? f.PopupMenu3Owner : e.owner; }

// Every selected item becomes the answer; an empty answer changes nothing.
void EditSelected(TForm1& f, TListBox& list) {
  std::string current;
  SelectedItem(list, current);
  std::string answer = f.dialogs.InputBox("请修改当前记录，确认更改", "为空退出", current);
  if (answer.empty()) return;
  for (int i : list.SelectedIndices()) list.Items[i] = answer;
}

std::string ExportFile(const TForm1& f, const std::string& control) {
  return f.ExeDir + AnsiLower(control) + "S.txt";
}

// The lines of a list file into the editor, less the last (empty) one.
void LoadEditorLines(TRichEdit& editor, const std::string& text) {
  std::vector<std::string> lines = ListFileItems(text);
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) joined += "\r\n";
    joined += lines[i];
  }
  editor.Text = std::move(joined);
  editor.SelStart = 0;
  editor.SelLength = 0;
}

// x of the middle of a list in its panel's coordinates (the width's half, fraction dropped).
int Middle(const TListBox& list) { return list.Left + list.Width / 2; }

// a[i] := a[i] + b[i] (atEnd) or b[i] + a[i]; only when both lists have the same count.
void MergeInto(TListBox& a, const TListBox& b, bool atEnd) {
  if (a.Count() != b.Count()) return;
  for (size_t i = 0; i < a.Items.size(); ++i) a.Items[i] = atEnd ? a.Items[i] + b.Items[i] : b.Items[i] + a.Items[i];
}

// Width of an item in pixels in the list's font: two-byte characters are a full em, the rest half.
int TextWidth(const TListBox& list, const std::string& s) {
  int em = std::max(1, list.Font.Size * 96 / 72);
  int half = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (size_t n = gbk::CharLen(s, i); n > 1) {
      half += 2;
      i += n - 1;
    } else {
      half += 1;
    }
  }
  return half * em / 2;
}

}  // namespace

void TForm1::ListBox1KeyDown(Event& e) {
  TListBox* list = List(e.sender);
  if (!list) list = &ListBox1;
  if (e.key == vk::Delete) {
    // Only the lists of paths name files: a row of names or extensions is never taken for one.
    const bool paths = list != &ListBox2 && list != &ListBox3;
    const bool files = paths && ExactlyCtrl(e.shift);
    std::string notDeleted = DeleteSelected(list->Name, *list, files, ExeDir);
    if (files) ShowDiskAfterDeletion(*this, list);
    if (!notDeleted.empty()) dialogs.ShowMessage(notDeleted);
  }
  if (e.key == vk::Insert) KeepSelected(list->Name, *list);
  if (ExactlyAlt(e.shift)) EditSelected(*this, *list);
}

void TForm1::ListBox1MouseMove(Event& e) {
  TListBox* list = List(e.sender);
  if (!list) list = &ListBox1;
  int widest = 0;
  for (const std::string& item : list->Items) widest = std::max(widest, TextWidth(*list, item));
  list->ScrollWidth = widest + 35;
}

void TForm1::ListBox3KeyUp(Event& e) {
  Caption = "txt,bmp,mp3,tif:(f1_f8):zip,rar,arj,exe";
  if (ListBox3.Items.empty()) return;
  static const char* const kExts[] = {"txt", "bmp", "mp3", "tif", "zip", "rar", "arj", "exe"};
  if (e.key < vk::F1 || e.key > vk::F8) return;
  FillList(ListBox3, kExts[e.key - vk::F1]);
  RunHandler(*this, "Button2Click", e);  // the batch rename
  FocusedControl = "ListBox3";
}

void TForm1::ListBox3DblClick(Event&) { FillList(ListBox3, dialogs.InputBox("请输入修改后缀名!", "xxx", "txt")); }

void TForm1::ListBox2DblClick(Event&) { JoinLists(ListBox4, ListBox4, ListBox2); }

// The dragged control comes as the event's owner; ListBox3 takes only ListBox2.
void TForm1::ListBox3DragDrop(Event& e) {
  if (!e.owner.empty() && e.owner != "ListBox2") return;
  size_t n = std::min(ListBox2.Items.size(), ListBox3.Items.size());
  for (size_t i = 0; i < n; ++i) ListBox3.Items[i] += ListBox2.Items[i];
}

void TForm1::Panel2MouseDown(Event& e) {
  if (e.button == MouseButton::Left) {
    FillList(ListBox2, "");
    return;
  }
  if (e.button == MouseButton::Right) MergeInto(ListBox2, ListBox3, e.x > Middle(ListBox2));
  std::string parked = ExeDir + "listbox3S.txt";
  LoadListFile(ListBox3, parked);
}

void TForm1::Panel6MouseDown(Event& e) {
  if (e.button == MouseButton::Right) {
    MergeInto(ListBox3, ListBox2, e.x > Middle(ListBox3));
    return;
  }
  SaveListFile(ListBox3.Items, ExeDir + "listbox3S.txt");
  FillList(ListBox3, "");
}

void TForm1::Panel3Click(Event&) { JoinLists(ListBox1, ListBox1, ListBox4); }

void TForm1::GroupBox1MouseDown(Event&) { FilterChars(ListBox2, 7); }

// --- PopupMenu2, always opened on ListBox1 ---

void TForm1::N30Click(Event&) {
  FnemYenf5.Font.Size = 6;
  SaveListFile(ListBox1.Items, ExeDir + "fz.txt");
}

void TForm1::N11Click(Event&) { LoadListFile(ListBox1, ExeDir + "fz.txt"); }

void TForm1::N31Click(Event&) { DeleteSelected(ListBox1.Name, ListBox1, false); }

void TForm1::N26Click(Event&) { KeepSelected(ListBox1.Name, ListBox1); }

void TForm1::N12Click(Event&) {
  // GBK orders the common characters by their reading, so byte order with ASCII letters folded
  // is the order a Chinese-locale user expects; equal keys keep their order.
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(ListBox1.Items.size());
  for (std::string& item : ListBox1.Items) keyed.emplace_back(AnsiLower(item), std::move(item));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> sorted;
  sorted.reserve(keyed.size());
  for (auto& k : keyed) sorted.push_back(std::move(k.second));
  ListBox1.Assign(sorted);
}

void TForm1::N2Click(Event&) {
  if (!dialogs.Confirm("不可恢复，请确认是否上移！")) return;
  std::vector<std::pair<std::string, std::string>> moves;
  for (const std::string& item : ListBox1.Items) {
    if (!fs::FileExists(item)) continue;
    std::string folder = DirWithSlash(item);
    if (folder.size() > 1) folder.pop_back();
    if (folder == "/") continue;  // nothing above the root
    moves.emplace_back(item, JoinPath(ParentPath(folder), ExtractFileName(item)));
  }
  // Journalled as the other moves are: "移回" with the journal puts them back.
  if (!moves.empty()) {
    Batch batch(*this);
    RenameOptions options;
    options.inPlace = false;
    MoveJournalled(ExeDir, ListBox1.Count(), MovesOf(moves), batch, options);
  }
  FileListBox1.Update();
}

// --- PopupMenu3, on ListBox2, ListBox3, ListBox4 and the editor ---

void TForm1::N22Click(Event& e) {
  std::string owner = Owner(*this, e);
  std::string clip = ExeDir + "fz.txt";
  if (owner == FnemYenf5.Name) SaveEditorToFile(FnemYenf5, clip, false);
  else if (owner == "ListBox2" || owner == "ListBox3" || owner == "ListBox4") SaveListFile(List(owner)->Items, clip);
  HoldFlag = 1 - HoldFlag;
}

void TForm1::N15Click(Event& e) {
  std::string owner = Owner(*this, e);
  std::string clip = ExeDir + "fz.txt";
  if (!fs::FileExists(clip)) return;
  if (owner == FnemYenf5.Name) {
    std::string text;
    if (!fs::ReadFile(clip, text)) throw EInOutError("Cannot open file \"" + clip + "\"");
    LoadEditorLines(FnemYenf5, text);
  } else if (owner == "ListBox2" || owner == "ListBox3" || owner == "ListBox4") {
    LoadListFile(*List(owner), clip);
  }
  HoldFlag = 1 - HoldFlag;
}

void TForm1::N28Click(Event& e) {
  std::string owner = Owner(*this, e);
  if (owner == FnemYenf5.Name) SaveEditorToFile(FnemYenf5, ExportFile(*this, owner), false);
  else if (owner == "ListBox2" || owner == "ListBox3" || owner == "ListBox4")
    SaveListFile(List(owner)->Items, ExportFile(*this, owner));
  HoldFlag = 1 - HoldFlag;
}

void TForm1::N19Click(Event& e) {
  std::string owner = Owner(*this, e);
  std::string file = ExportFile(*this, owner);
  if (owner == FnemYenf5.Name) {
    std::string text;
    if (fs::FileExists(file)) {
      if (!fs::ReadFile(file, text)) throw EInOutError("Cannot open file \"" + file + "\"");
      LoadEditorLines(FnemYenf5, text);
    }
  } else if (owner == "ListBox2" || owner == "ListBox3" || owner == "ListBox4") {
    LoadListFile(*List(owner), file);
  }
  HoldFlag = 1 - HoldFlag;
}

void TForm1::N25Click(Event& e) {
  std::string owner = Owner(*this, e);
  for (TListBox* l : {&ListBox2, &ListBox3, &ListBox4}) KeepSelected(owner, *l);
}

void TForm1::N29Click(Event& e) {
  std::string owner = Owner(*this, e);
  for (TListBox* l : {&ListBox2, &ListBox3, &ListBox4}) DeleteSelected(owner, *l, false);
}

void TForm1::N27Click(Event& e) {
  std::string owner = Owner(*this, e);
  if (owner == "ListBox2" || owner == "ListBox3") EditSelected(*this, *List(owner));
}

static RegisterHandlers listCommandHandlers({
    {"ListBox1KeyDown", &TForm1::ListBox1KeyDown},
    {"ListBox1MouseMove", &TForm1::ListBox1MouseMove},
    {"ListBox3KeyUp", &TForm1::ListBox3KeyUp},
    {"ListBox3DblClick", &TForm1::ListBox3DblClick},
    {"ListBox2DblClick", &TForm1::ListBox2DblClick},
    {"ListBox3DragDrop", &TForm1::ListBox3DragDrop},
    {"Panel2MouseDown", &TForm1::Panel2MouseDown},
    {"Panel6MouseDown", &TForm1::Panel6MouseDown},
    {"Panel3Click", &TForm1::Panel3Click},
    {"GroupBox1MouseDown", &TForm1::GroupBox1MouseDown},
    {"N30Click", &TForm1::N30Click},
    {"N11Click", &TForm1::N11Click},
    {"N31Click", &TForm1::N31Click},
    {"N26Click", &TForm1::N26Click},
    {"N12Click", &TForm1::N12Click},
    {"N2Click", &TForm1::N2Click},
    {"N22Click", &TForm1::N22Click},
    {"N15Click", &TForm1::N15Click},
    {"N28Click", &TForm1::N28Click},
    {"N19Click", &TForm1::N19Click},
    {"N25Click", &TForm1::N25Click},
    {"N29Click", &TForm1::N29Click},
    {"N27Click", &TForm1::N27Click},
});
