// The reader on the text tab: showing, stepping, paging, saving, renames from a selection, keys.
#include <gtest/gtest.h>

#include "base/fs.h"
#include "editor/pane_commands.h"
#include "workspace/shown_file_commands.h"
#include "fixture.h"

namespace {

// Each test builds its files under Path(), drives the form by handler name through Run, then reads
// the form's fields and the files back; the helpers below only set state and build events, they
// fire nothing.
class Pane : public StartedFormTest {
 protected:
  // Files named 1.txt ... n.txt holding "one", "two", ... listed in ListBox4.
  void List(int n) {
    // With five words, List takes n of at most 5, and file i+1 holds words[i], so 3.txt holds
    // "three".
    static const char* words[] = {"one", "two", "three", "four", "five"};
    // Cleared first so that a second List call does not keep the items of the first.
    form->ListBox4.Clear();
    for (int i = 0; i < n; ++i) {
      std::string path = Path(std::to_string(i + 1) + ".txt");
      MakeFile(path, words[i]);
      form->ListBox4.Add(path);
    }
  }
  // Sets the current item and leaves exactly that one selected; ClearSelection drops what an
  // earlier case or a MultiSelect setup left behind.
  void Select(int i) {
    form->ListBox4.ItemIndex = i;
    form->ListBox4.ClearSelection();
    form->ListBox4.SetSelected(i, true);
  }
  // Shift defaults to no modifier held, so Key('A') is a bare press.
  Event Key(int key, ShiftState shift = {}) {
    Event e;
    e.key = key;
    e.shift = shift;
    return e;
  }
  Event Press(MouseButton b) {
    Event e;
    e.button = b;
    return e;
  }
  // The editor shows the converted file: its text, then the converter's line end.
  std::string Shown() { return form->FnemYenf5.Text.substr(0, form->FnemYenf5.Text.find('\r')); }
  // Positions count as the editor counts them; in the selection tests each of 中, 文, 书 and 新 takes
  // two positions.
  void SelectText(int start, int length) {
    form->FnemYenf5.SelStart = start;
    form->FnemYenf5.SelLength = length;
  }
};

// The fields run shift, ctrl, then a third flag, so {true, true, false} in the paging cases holds
// Shift and Ctrl together.
const ShiftState kCtrl{false, true, false}, kShift{true, false, false};

// Each case gives the starting item (-1 for none), the direction, and the item and text expected:
// next from 2 wraps to 0, previous from 0 wraps to 2, and with nothing selected next takes the
// first and previous the last.
TEST_F(Pane, SteppingWrapsAroundBothWays) {
  List(3);
  struct Case {
    int from;
    bool next;
    int to;
    const char* shown;
  } cases[] = {
      {0, true, 1, "two"},   {2, true, 0, "one"},    {-1, true, 0, "one"},
      {1, false, 0, "one"},  {0, false, 2, "three"}, {-1, false, 2, "three"},
  };
  for (const auto& c : cases) {
    Select(c.from);
    // A second selected item under MultiSelect checks that stepping leaves only the new item
    // selected and turns MultiSelect off.
    form->ListBox4.MultiSelect = true;
    form->ListBox4.SetSelected(2, true);
    if (c.next) ShowNextFile(*form);
    else ShowPreviousFile(*form);
    EXPECT_EQ(form->ListBox4.ItemIndex, c.to) << c.from << (c.next ? " next" : " previous");
    EXPECT_EQ(form->ListBox4.SelectedIndices(), std::vector<int>{c.to});
    EXPECT_FALSE(form->ListBox4.MultiSelect);
    EXPECT_EQ(Shown(), c.shown);
    // The caption gives the count of items and the 1-based position of the new one: stepping from
    // 0 to 1 shows 当前为：2.
    EXPECT_EQ(form->Caption, "全部记录：3　当前为：" + std::to_string(c.to + 1));
  }

  // An empty list: stepping selects nothing and leaves the editor empty.
  form->ListBox4.Clear();
  ShowNextFile(*form);
  EXPECT_EQ(form->ListBox4.ItemIndex, -1);
  EXPECT_EQ(form->FnemYenf5.Text, "");
}

TEST_F(Pane, ClickShowsTheFileAndTheCounters) {
  List(5);
  // Set before the click to check that showing a file keeps the editor's font size.
  form->FnemYenf5.Font.Size = 17;
  Select(2);
  Run("ListBox4Click");
  EXPECT_EQ(Shown(), "three");
  // The counters: 5 items, the third shown, and 5 - 3 = 2 after it.
  EXPECT_EQ(form->Caption, "全部记录：5　当前：3　距后：2");
  EXPECT_EQ(form->CurrentTextFile, Path("3.txt"));
  EXPECT_EQ(form->ListBox4.Hint, Path("3.txt"));
  EXPECT_EQ(form->FnemYenf5.Font.Size, 17);

  Run("Button12MouseDown", Press(MouseButton::Right));  // "下 翻" right button: next file
  EXPECT_EQ(form->Caption, "全部记录：5　当前为：4");
  EXPECT_EQ(Shown(), "four");

  // Held: the click only notes the file.
  form->HoldFlag = 1;
  Select(0);
  Run("ListBox4Click");
  EXPECT_EQ(Shown(), "four");
  EXPECT_EQ(form->CurrentTextFile, Path("1.txt"));
  // Even held, the counters follow the click: item 1 of 5 leaves 4 after it.
  EXPECT_EQ(form->Caption, "全部记录：5　当前：1　距后：4");

  // Save-as-you-type leaves the caption alone; a missing file shows nothing new.
  form->HoldFlag = 0;
  form->RadioButton12.SetChecked(true);
  form->Caption = "before";
  // Item 1 now names a file that does not exist.
  form->ListBox4.Items[1] = Path("gone.txt");
  Select(1);
  Run("ListBox4Click");
  EXPECT_EQ(form->Caption, "before");
  EXPECT_EQ(Shown(), "four");
  EXPECT_EQ(form->CurrentTextFile, Path("gone.txt"));
}

// A left press turns MultiSelect on; each right press flips HoldFlag, 0 to 1 and back to 0.
TEST_F(Pane, ListPressesAndDoubleClick) {
  List(2);
  Run("ListBox4MouseDown", Press(MouseButton::Left));
  EXPECT_TRUE(form->ListBox4.MultiSelect);
  EXPECT_EQ(form->HoldFlag, 0);
  Run("ListBox4MouseDown", Press(MouseButton::Right));
  EXPECT_EQ(form->HoldFlag, 1);
  Run("ListBox4MouseDown", Press(MouseButton::Right));
  EXPECT_EQ(form->HoldFlag, 0);

  // The double click takes ListBox2's items over as the file list.
  form->ListBox2.Items = {"a", "b", "c"};
  Run("ListBox4DblClick");
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(Pane, SaveAsYouTypeWritesTheTextBeforeEachKey) {
  List(2);
  Select(0);
  Run("ListBox4Click");
  form->RadioButton12.SetChecked(true);
  const std::string file = Path("1.txt");
  // The shown text already ends in the converter's line end, and the saved file gains one more
  // "\r\n".
  const std::string shown = form->FnemYenf5.Text;

  Run("FnemYenf5KeyDown", Key('A'));  // before "a" lands: the text as shown
  EXPECT_EQ(ReadAll(file), shown + "\r\n");
  // Stands for the typed letter landing in the editor before the next key.
  form->FnemYenf5.Text = "a" + shown;
  Run("FnemYenf5KeyDown", Key('B'));
  EXPECT_EQ(ReadAll(file), "a" + shown + "\r\n");

  // Blocked while the display is not the file's own text, and never off.
  struct Case {
    // html, titles and mode set CheckBox1, CheckBox3 and RadioButton12; in each case the file
    // keeps the text saved by the key before.
    bool html, titles, mode;
  } blocked[] = {{true, false, true}, {false, true, true}, {false, false, false}};
  for (const auto& c : blocked) {
    form->CheckBox1.Checked = c.html;
    form->CheckBox3.Checked = c.titles;
    form->RadioButton12.SetChecked(c.mode);
    form->FnemYenf5.Text = "changed";
    Run("FnemYenf5KeyDown", Key('C'));
    EXPECT_EQ(ReadAll(file), "a" + shown + "\r\n");
  }

  // The quick save writes whatever the mode; a listed file that is gone is not created.
  Run("N66Click");
  EXPECT_EQ(ReadAll(file), "changed\r\n");
  form->ListBox4.Items[0] = Path("gone.txt");
  Run("FnemYenf5KeyDown", Key(vk::F9));
  EXPECT_FALSE(fs::Exists(Path("gone.txt")));
}

// The editor text is set without a click; only the plain or Shift F9 writes it, with a "\r\n"
// added.
TEST_F(Pane, F9InTheEditorSavesButCtrlF9DoesNot) {
  List(1);
  Select(0);
  form->FnemYenf5.Text = "new";
  Run("FnemYenf5KeyDown", Key(vk::F9, kCtrl));
  EXPECT_EQ(ReadAll(Path("1.txt")), "one");
  Run("FnemYenf5KeyDown", Key(vk::F9, kShift));
  EXPECT_EQ(ReadAll(Path("1.txt")), "new\r\n");
}

// In save-as-you-type mode a right press steps to the next file and turns PopupMenu3Auto off; a
// left press turns it back on without stepping.
TEST_F(Pane, RightPressInTheEditorStepsOnInSaveAsYouTypeMode) {
  List(3);
  Select(0);
  form->RadioButton12.SetChecked(true);
  Run("FnemYenf5MouseDown", Press(MouseButton::Right));
  EXPECT_EQ(form->ListBox4.ItemIndex, 1);
  EXPECT_FALSE(form->PopupMenu3Auto);
  Run("FnemYenf5MouseDown", Press(MouseButton::Left));
  EXPECT_TRUE(form->PopupMenu3Auto);
  EXPECT_EQ(form->ListBox4.ItemIndex, 1);

  // With CheckBox1 checked the right press no longer steps, so the item stays at 1.
  form->CheckBox1.Checked = true;  // the menu opens as usual
  Run("FnemYenf5MouseDown", Press(MouseButton::Right));
  EXPECT_EQ(form->ListBox4.ItemIndex, 1);
  EXPECT_TRUE(form->PopupMenu3Auto);
}

TEST_F(Pane, SelectionStatusLineAndTitleCollection) {
  List(1);
  // Three lines: "ab", "中文x" from position 4 and "y" from position 10. The column is the position
  // less its line's start plus one: position 8 gives 8 - 4 + 1 = 5. The count of chosen characters
  // is SelLength.
  form->FnemYenf5.Text = "ab\r\n中文x\ry";
  struct Case {
    int start, length;
    const char* caption;
  } cases[] = {
      {0, 0, "总行数:3  当前行:1  列号:1  共选字符：0"},
      {4, 2, "总行数:3  当前行:2  列号:1  共选字符：2"},
      {8, 3, "总行数:3  当前行:2  列号:5  共选字符：3"},
      {10, 1, "总行数:3  当前行:3  列号:1  共选字符：1"},
  };
  for (const auto& c : cases) {
    SelectText(c.start, c.length);
    Run("FnemYenf5SelectionChange");
    EXPECT_EQ(form->Caption, c.caption);
  }
  // Without CheckBox3, selection changes add nothing to the list.
  EXPECT_EQ(form->ListBox4.Count(), 1);

  // With CheckBox3 each selection change appends the selected text as an item: positions 4 to 8
  // give "中文".
  form->CheckBox3.Checked = true;
  SelectText(4, 4);
  Run("FnemYenf5SelectionChange");
  SelectText(0, 0);  // a caret move adds an empty item
  Run("FnemYenf5SelectionChange");
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{Path("1.txt"), "中文", ""}));

  // Save-as-you-type: nothing at all.
  form->RadioButton12.SetChecked(true);
  // In that mode the handler leaves both the caption and the list as they were.
  form->Caption = "kept";
  Run("FnemYenf5SelectionChange");
  EXPECT_EQ(form->Caption, "kept");
  EXPECT_EQ(form->ListBox4.Count(), 3);
}

// The status line agrees with the editor's own line functions at every position of texts with
// every kind of line end, empty lines and a last line with and without its line end.
TEST_F(Pane, StatusLineAgreesWithTheEditorsLines) {
  // The expected caption is built from the editor's own LineCount, LineFromPos and LineStart, so
  // each kind of line end counts as the editor counts it.
  TRichEdit& ed = form->FnemYenf5;
  for (const char* text : {"", "\r\n", "a", "ab\r\n", "\n\r\r\n\n", "x\ry\nz\r\n\r\nw", "中\r\r\n文\n"}) {
    ed.Text = text;
    // Positions run up to and including the text's size, so the caret after the last character is
    // checked too, and the empty text is checked at position 0.
    for (int pos = 0; pos <= static_cast<int>(ed.Text.size()); ++pos) {
      SelectText(pos, 0);
      Run("FnemYenf5SelectionChange");
      int line = ed.LineFromPos(pos);
      std::string want = "总行数:" + std::to_string(ed.LineCount()) + "  当前行:" + std::to_string(line + 1) +
                         "  列号:" + std::to_string(pos - ed.LineStart(line) + 1) + "  共选字符：0";
      ASSERT_EQ(form->Caption, want) << "text " << ::testing::PrintToString(std::string(text)) << " at " << pos;
    }
  }
}

TEST_F(Pane, FileRenameFromTheSelection) {
  MakeDir(Path("书"));
  const std::string one = Path("书/1.txt"), two = Path("书/2.txt");
  MakeFile(one, "第一章 开始");
  MakeFile(two, "two");
  form->ListBox4.Items = {one, two};
  Select(0);
  // The text of Edit19 chooses what a selection in the editor does; here it renames the current
  // item's file.
  form->Edit19.SetTextSilently("<重命名文件>");
  form->FnemYenf5.Text = "第一章 开始";

  // Positions 0 to 6 select "第一章", which becomes the file's new name with .txt kept in the same
  // folder.
  SelectText(0, 6);
  Run("FnemYenf5SelectionChange");
  EXPECT_TRUE(fs::FileExists(Path("书/第一章.txt")));
  EXPECT_FALSE(fs::Exists(one));
  EXPECT_EQ(form->ListBox4.Items[0], Path("书/第一章.txt"));
  EXPECT_EQ(form->ListBox4.ItemIndex, 1);  // the next file is shown
  EXPECT_EQ(Shown(), "two");

  // Characters a name cannot hold are dropped.
  form->FnemYenf5.Text = "a?b";
  SelectText(0, 3);
  Run("FnemYenf5SelectionChange");
  EXPECT_TRUE(fs::FileExists(Path("书/ab.txt")));
  EXPECT_EQ(form->ListBox4.Items[1], Path("书/ab.txt"));

  // An empty selection renames nothing.
  SelectText(1, 0);
  Run("FnemYenf5SelectionChange");
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{Path("书/第一章.txt"), Path("书/ab.txt")}));
}

TEST_F(Pane, RenameOntoAnExistingNameKeepsFileAndItem) {
  const std::string one = Path("1.txt"), taken = Path("taken.txt");
  MakeFile(one, "mine");
  MakeFile(taken, "theirs");
  form->ListBox4.Items = {one};
  Select(0);
  form->Edit19.SetTextSilently("<重命名文件>");
  form->FnemYenf5.Text = "taken";
  // Selecting "taken" asks for taken.txt, which exists: neither file is touched and the item still
  // names 1.txt.
  SelectText(0, 5);
  Run("FnemYenf5SelectionChange");
  EXPECT_EQ(ReadAll(one), "mine");
  EXPECT_EQ(ReadAll(taken), "theirs");
  EXPECT_EQ(form->ListBox4.Items[0], one);

  // With no item selected the item cannot be read.
  form->ListBox4.ItemIndex = -1;
  SelectText(0, 4);
  // Run catches the failure and reports it with its message, so the test checks the out-of-range
  // read instead of stopping.
  FireResult r = Run("FnemYenf5SelectionChange");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "List index out of bounds (-1)");
}

TEST_F(Pane, FolderRenameFromTheSelection) {
  MakeDir(Path("old"));
  const std::string a = Path("old/a.txt"), b = Path("old/b.txt");
  MakeFile(a, "a");
  MakeFile(b, "b");
  form->ListBox4.Items = {a, b};
  Select(0);
  // This Edit19 text renames the folder of the current item's file instead of the file.
  form->Edit19.SetTextSilently("<改上级目录>");
  form->FnemYenf5.Text = "新:书";
  // Five positions select 新, ":" and 书; the colon cannot stand in a name and is dropped, giving
  // the folder 新书.
  SelectText(0, 5);
  Run("FnemYenf5SelectionChange");
  EXPECT_TRUE(fs::FileExists(Path("新书/a.txt")));
  EXPECT_FALSE(fs::Exists(Path("old")));
  // The items keep the old folder; the step to the next file finds nothing there.
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{a, b}));
  EXPECT_EQ(form->ListBox4.ItemIndex, 1);
  // The next item still names a file in old/, which no longer exists, so the editor shows nothing.
  EXPECT_EQ(form->FnemYenf5.Text, "");
}

TEST_F(Pane, QuickMarkPutsABlankBeforeTheName) {
  MakeDir(Path("书"));
  const std::string one = Path("书/1.txt"), two = Path("书/2.txt");
  MakeFile(one);
  MakeFile(two);
  MakeFile(Path("书/ 2.txt"), "already marked");
  form->ListBox4.Items = {one, two, ""};
  Select(0);
  // F9 on the list renames the current file to the same name with a blank in front.
  Run("ListBox4KeyUp", Key(vk::F9));
  EXPECT_TRUE(fs::FileExists(Path("书/ 1.txt")));
  EXPECT_EQ(form->ListBox4.Items[0], Path("书/ 1.txt"));

  Select(1);
  // " 2.txt" already exists, so nothing moves and the item keeps its name.
  Run("N85Click");
  EXPECT_TRUE(fs::FileExists(two));
  EXPECT_EQ(ReadAll(Path("书/ 2.txt")), "already marked");
  EXPECT_EQ(form->ListBox4.Items[1], two);

  Select(2);
  // An empty item is no failure; with no item selected the item cannot be read and Run reports the
  // failure.
  EXPECT_FALSE(Run("N85Click").failed);
  form->ListBox4.ItemIndex = -1;
  EXPECT_TRUE(Run("N85Click").failed);
}

TEST_F(Pane, EditorKeys) {
  List(1);
  Select(0);
  // F1 flips between the compact and the restored layout.
  Run("FnemYenf5KeyDown", Key(vk::F1, kShift));
  EXPECT_FALSE(form->Panel5.Visible);
  Run("FnemYenf5KeyDown", Key(vk::F1));
  EXPECT_TRUE(form->Panel5.Visible);
  // F4 switches excerpting, F2 clears, F3 views.
  Run("FnemYenf5KeyDown", Key(vk::F4));
  EXPECT_EQ(form->Menu("N57")->Caption, "停止摘录");
  EXPECT_TRUE(fs::FileExists(home + "/cutboard.txt"));
  // F3 hands both cutboard files to the shell to open, in that order.
  Run("FnemYenf5KeyDown", Key(vk::F3));
  EXPECT_EQ(shell.opened, (std::vector<std::string>{home + "/cutboard.txt", home + "/cutboard1.txt"}));
  // Ctrl+F2 deletes cutboard.txt.
  Run("FnemYenf5KeyDown", Key(vk::F2, kCtrl));
  EXPECT_FALSE(fs::Exists(home + "/cutboard.txt"));
  // Keys outside the table change nothing.
  const std::string text = form->FnemYenf5.Text;
  for (int key : {vk::F10, vk::F12, int('A')}) {
    for (ShiftState s : {ShiftState{}, kCtrl}) {
      FireResult r = Run("FnemYenf5KeyDown", Key(key, s));
      EXPECT_FALSE(r.failed) << key << " " << r.error;
    }
  }
  EXPECT_EQ(form->FnemYenf5.Text, text);
  EXPECT_EQ(ReadAll(Path("1.txt")), "one");
}

TEST_F(Pane, FileListKeys) {
  List(2);
  Select(0);
  Run("ListBox4Click");
  form->FnemYenf5.Font.Size = 12;
  const std::string text = form->FnemYenf5.Text;
  struct Case {
    int key;
    int size;
    const char* field;
    // Each reload appends one "\r\n" to the shown text, so the counts add up case by case: F5
    // reloads twice (2), F6 once more (4), F7 and F8 once each (5, 6), and the last two cases add
    // none.
    size_t lineEndsAdded;
  } cases[] = {
      {vk::F5, 22, "22", 2},  // reloaded at 22, and again by the field's change
      {vk::F6, 12, "12", 4},
      {vk::F7, 24, "24", 5},  // the size only; the field's change reloads
      {vk::F8, 8, "8", 6},
      {vk::F6, 8, "8", 6},    // under 10: nothing, and the field holds the size already
      {vk::Down, 8, "8", 6},
  };
  for (const auto& c : cases) {
    Run("ListBox4KeyUp", Key(c.key));
    EXPECT_EQ(form->FnemYenf5.Font.Size, c.size) << c.key;
    EXPECT_EQ(form->Edit18.Text(), c.field) << c.key;
    std::string ends;
    for (size_t i = 0; i < c.lineEndsAdded; ++i) ends += "\r\n";
    EXPECT_EQ(form->FnemYenf5.Text, text + ends) << c.key;
  }

  // F4 with the tool panel shown only compacts; pressed again with the panel hidden it also writes
  // the present size, 8, back into Edit18 over the "x".
  Run("ListBox4KeyUp", Key(vk::F4));  // tool panel shown: compact, the field is left alone
  EXPECT_FALSE(form->Panel5.Visible);
  form->Edit18.SetTextSilently("x");
  Run("ListBox4KeyUp", Key(vk::F4));  // hidden now: the last step runs
  EXPECT_EQ(form->Edit18.Text(), "8");
  // F3 hides Panel8 and puts the focus in the editor.
  Run("ListBox4KeyUp", Key(vk::F3));
  EXPECT_FALSE(form->Panel8.Visible);
  EXPECT_EQ(form->FocusedControl, "FnemYenf5");
}

TEST_F(Pane, PagingButtonKeys) {
  List(3);
  struct Case {
    int key;
    ShiftState shift;
    int from;  // the selected item before
    // page is the editor's PageRequest, topLine its first shown line, size its font size and index
    // the list's current item after the key.
    int page, topLine, size, index;
    bool maximized;
    const char* focus;
  } cases[] = {
      {'Q', {}, 1, -1, 1, 12, 1, false, "Button12"},  // any other key pages up
      {'Q', kCtrl, 1, 1, 1, 12, 1, false, "Button12"},
      {'Q', kShift, 1, 0, 1, 12, 2, false, "Button12"},  // the next file
      {'Q', {true, true, false}, 1, -1, 1, 12, 1, false, "Button12"},
      {vk::Shift, kShift, 2, 0, 1, 12, 0, false, "Button12"},
      {vk::Control, kCtrl, 2, 1, 1, 12, 2, false, "Button12"},
      {vk::Back, {}, 0, 0, 1, 12, 2, false, "Button12"},
      {vk::F3, {}, 1, 0, 0, 12, 1, false, "Button12"},
      {vk::Prior, {}, 1, 0, 0, 12, 1, false, "Button12"},
      {vk::F4, {}, 1, 0, 3, 12, 1, false, "Button12"},
      {vk::Next, {}, 1, 0, 3, 12, 1, false, "Button12"},
      {vk::F7, {}, 1, 0, 1, 26, 1, false, "Button12"},
      {vk::F8, {}, 1, 0, 1, 10, 1, false, "Button12"},
      {0x14, {}, 1, 0, 1, 12, 1, true, "elsewhere"},  // Caps Lock only flips the window
  };
  for (const auto& c : cases) {
    // Each case starts from the same four-line text, page, top line, size, window and focus, so no
    // case depends on the one before.
    form->FnemYenf5.Text = "a\r\nb\r\nc\r\nd";
    form->FnemYenf5.PageRequest = 0;
    form->FnemYenf5.TopLine = 1;
    form->FnemYenf5.Font.Size = 12;
    form->Maximized = false;
    form->FocusedControl = "elsewhere";
    Select(c.from);
    Run("Button17KeyDown", Key(c.key, c.shift));
    EXPECT_EQ(form->FnemYenf5.PageRequest, c.page) << c.key;
    EXPECT_EQ(form->FnemYenf5.TopLine, c.topLine) << c.key;
    EXPECT_EQ(form->FnemYenf5.Font.Size, c.size) << c.key;
    EXPECT_EQ(form->ListBox4.ItemIndex, c.index) << c.key;
    EXPECT_EQ(form->Maximized, c.maximized) << c.key;
    EXPECT_EQ(form->FocusedControl, c.focus) << c.key;
  }
}

// F5 and Delete add ten to the size and F6 takes ten off (12 to 2); at 8, F6 leaves size and text
// alone. Insert keeps the size and still reloads, which appends the "\r\n".
TEST_F(Pane, PagingButtonsSizeKeys) {
  List(1);
  form->FnemYenf5.Text = "t";
  struct Case {
    int key, from, to;
    bool reloaded;
  } cases[] = {
      {vk::F5, 12, 22, true}, {vk::Delete, 8, 18, true}, {vk::F6, 12, 2, true},
      {vk::Insert, 10, 10, true}, {vk::F6, 8, 8, false},
  };
  for (const auto& c : cases) {
    form->FnemYenf5.Text = "t";
    form->FnemYenf5.Font.Size = c.from;
    Run("Button17KeyDown", Key(c.key));
    // Size 0 keeps the present size.
    EXPECT_EQ(form->FnemYenf5.Font.Size, c.to) << c.key << " at " << c.from;
    EXPECT_EQ(form->FnemYenf5.Text, c.reloaded ? "t\r\n" : "t") << c.key << " at " << c.from;
  }
}

TEST_F(Pane, PagingButtonsMouseAndF1) {
  List(3);
  Select(1);
  Run("Button17MouseDown", Press(MouseButton::Left));
  Run("Button12MouseDown", Press(MouseButton::Left));
  Run("Button12MouseDown", Press(MouseButton::Left));
  EXPECT_EQ(form->FnemYenf5.PageRequest, 1);
  // A middle press on Button17 steps back from item 1 to item 0.
  Run("Button17MouseDown", Press(MouseButton::Middle));
  EXPECT_EQ(form->ListBox4.ItemIndex, 0);

  form->FocusedControl = "Button17";
  Run("Button17KeyDown", Key(vk::F1));  // compact: the focus stays
  EXPECT_FALSE(form->Panel5.Visible);
  EXPECT_EQ(form->FocusedControl, "Button17");
  Run("Button17KeyDown", Key(vk::F1));  // restore
  EXPECT_TRUE(form->Panel5.Visible);
  // Restoring the layout moves the focus to Button12.
  EXPECT_EQ(form->FocusedControl, "Button12");
  Run("Button17KeyDown", Key(vk::F2));
  EXPECT_FALSE(form->Panel8.Visible);

  Run("Button16KeyDown", Key('A', {true, true, false}));
  EXPECT_FALSE(form->Maximized);  // full screen maximised it; Shift flips it back
  Run("Button16KeyDown", Key('A'));
  EXPECT_FALSE(form->Maximized);
  // The Shift key alone flips the window back to maximized.
  Run("Button16KeyDown", Key(vk::Shift, kShift));
  EXPECT_TRUE(form->Maximized);
}

TEST_F(Pane, SaveAsYouTypeSwitch) {
  List(1);
  Select(0);
  form->FnemYenf5.Text = "edited";
  // A left press saves the editor's text while the mode is off and leaves it off; a right press
  // turns the mode on.
  Run("RadioButton12MouseDown", Press(MouseButton::Left));  // saved before it goes on
  EXPECT_EQ(ReadAll(Path("1.txt")), "edited\r\n");
  EXPECT_FALSE(form->RadioButton12.Checked());
  Run("RadioButton12MouseDown", Press(MouseButton::Right));
  EXPECT_TRUE(form->RadioButton12.Checked());
  form->FnemYenf5.Text = "again";
  Run("RadioButton12MouseDown", Press(MouseButton::Right));  // already on: no save
  EXPECT_FALSE(form->RadioButton12.Checked());
  EXPECT_EQ(ReadAll(Path("1.txt")), "edited\r\n");

  form->ListBox4.Items[0] = "1.txt";  // not an absolute path: no save
  Run("RadioButton12MouseDown", Press(MouseButton::Left));
  EXPECT_EQ(ReadAll(Path("1.txt")), "edited\r\n");
}

TEST_F(Pane, ModeSwitchRedisplaysTheFile) {
  const std::string file = Path("t.txt");
  MakeFile(file, "a\tb");
  form->ListBox4.Items = {file};
  Select(0);
  Run("ListBox4Click");
  EXPECT_EQ(Shown(), "a\tb");
  // The click on CheckBox5 redisplays the current file in the new mode; switched back, the tab
  // returns.
  form->CheckBox5.Checked = true;  // display mode 1 drops tabs
  Run("CheckBox5Click");
  EXPECT_EQ(Shown(), "ab");
  form->CheckBox5.Checked = false;
  Run("CheckBox5Click");
  EXPECT_EQ(Shown(), "a\tb");

  // With the listed file gone, the mode switch leaves the editor's text as it was.
  form->ListBox4.Items = {Path("gone.txt")};
  form->FnemYenf5.Text = "kept";
  Run("CheckBox5Click");
  EXPECT_EQ(form->FnemYenf5.Text, "kept");
}

}  // namespace
