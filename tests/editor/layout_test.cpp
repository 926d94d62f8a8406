// Reading layouts, the dragged border, reloading at a font size, the style controls, quick exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "base/fs.h"
#include "editor/pane_commands.h"
#include "fixture.h"

namespace {

class Layout : public StartedFormTest {
 protected:
  struct Geometry {
    bool toolPanel, fileList;
    int listLeft, listWidth, editorLeft, editorWidth;
    TForm1::Align align;
    bool maximized;
  };
  void ExpectGeometry(const Geometry& g, const char* what) {
    // Failures carry the `what` label, and every field is checked even after one fails, so a wrong
    // layout shows all its mismatches at once.
    EXPECT_EQ(form->Panel5.Visible, g.toolPanel) << what;
    EXPECT_EQ(form->Panel8.Visible, g.fileList) << what;
    EXPECT_EQ(form->Panel8.Left, g.listLeft) << what;
    EXPECT_EQ(form->Panel8.Width, g.listWidth) << what;
    EXPECT_EQ(form->Panel7.Left, g.editorLeft) << what;
    EXPECT_EQ(form->Panel7.Width, g.editorWidth) << what;
    EXPECT_EQ(form->Panel7Align, g.align) << what;
    EXPECT_EQ(form->Maximized, g.maximized) << what;
  }
  // Only x is set; in DraggingTheBorder an x over the list becomes the list's width, while an x
  // over the editor is added to it (200, then 200 + 30 = 230).
  Event At(int x) {
    Event e;
    e.x = x;
    return e;
  }
  // With the default empty shift state the event is a plain key press with no modifier flags.
  Event Key(int key, ShiftState s = {}) {
    Event e;
    e.key = key;
    e.shift = s;
    return e;
  }
};

using A = TForm1::Align;

TEST_F(Layout, CompactFullScreenAndRestore) {
  // Button16 twice: compact, then full screen, and its caption back.
  Run("Button16Click");
  EXPECT_EQ(form->Button16.Caption, "全 屏");
  // The list moves to the tool panel's place; the editor takes the rest less 15.
  ExpectGeometry({false, true, -1, 129, 128, 800 + 1 - 129 - 15, A::Right, true}, "compact");
  EXPECT_TRUE(form->Panel7Anchored);
  EXPECT_EQ(form->Panel7.Height, 477);
  EXPECT_EQ(form->FnemYenf5.Height, 476);

  Run("Button16Click");
  EXPECT_EQ(form->Button16.Caption, "简 洁");
  ExpectGeometry({false, false, -1, 129, 128, 657, A::Client, true}, "full screen");

  // Restore: all three side by side, the window normal again.
  Run("BitBtn7Click");
  // Restored: the editor follows the list at 111 + 129 = 240 and gets 800 - 111 - 129 - 14 = 546.
  ExpectGeometry({true, true, 111, 129, 240, 800 - 111 - 129 - 14, A::None, false}, "restored");
  EXPECT_EQ(form->Button16.Caption, "简 洁");

  // Compact from full screen brings the list back first.
  FullScreenLayout(*form);
  // Called directly, the layout functions leave Button16's caption alone; from full screen,
  // compact shows the list again but keeps the 657 width and alignment None instead of Right.
  CompactLayout(*form);
  ExpectGeometry({false, true, -1, 129, 128, 657, A::None, true}, "compact after full screen");
}

TEST_F(Layout, DraggingTheBorder) {
  Run("BitBtn7Click");  // list at 111, 129 wide; editor at 240
  Run("Panel8DragOver", At(200));
  // The list keeps its left edge at 111, so the editor moves to 111 + 200 = 311 and shrinks to
  // 475.
  ExpectGeometry({true, true, 111, 200, 311, 800 - 200 - 111 - 14, A::None, false}, "over the list");
  Run("Panel7DragOver", At(30));
  // The list grows to 200 + 30 = 230, the editor moves to 341 and loses the same 30.
  ExpectGeometry({true, true, 111, 230, 341, 475 - 30, A::None, false}, "over the editor");
  Run("Panel8DragOver", At(900));  // wider than the window: the editor has no width left
  // A list wider than the window leaves the editor at 0, not a negative width.
  EXPECT_EQ(form->Panel7.Width, 0);
}

// Each reload appends exactly one line end to whatever text is there and puts the caret at 0; a
// size of zero or below leaves the font size as it was.
TEST_F(Layout, ReloadAddsOneLineEndAndSetsTheSize) {
  TRichEdit& ed = form->FnemYenf5;
  ed.Text = "第一行\r\nx";
  ed.SelStart = 3;
  ed.Font.Size = 12;
  ReloadWithFontSize(*form, 20);
  EXPECT_EQ(ed.Text, "第一行\r\nx\r\n");
  EXPECT_EQ(ed.Font.Size, 20);
  EXPECT_EQ(ed.SelStart, 0);
  ReloadWithFontSize(*form, 0);  // 0 keeps the size
  EXPECT_EQ(ed.Text, "第一行\r\nx\r\n\r\n");
  EXPECT_EQ(ed.Font.Size, 20);
  ReloadWithFontSize(*form, -3);
  EXPECT_EQ(ed.Font.Size, 20);

  Run("GroupBox6DblClick");
  // GroupBox6's double click reloads at 25 and also hides the tool panel.
  EXPECT_EQ(ed.Font.Size, 25);
  EXPECT_FALSE(form->Panel5.Visible);
}

TEST_F(Layout, ReloadThatCannotWriteTheWorkFileChangesNothing) {
  // The work file's folder is taken by a file: the write fails before the editor is emptied.
  MakeFile(root + "/work", "in the way");
  TRichEdit& ed = form->FnemYenf5;
  ed.Text = "keep";
  ed.Font.Size = 12;
  form->Edit18.SetTextSilently("12");
  FireResult r = Run("SpinButton1UpClick");
  // The failed write is reported through the handler's result, not thrown out of the test.
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(ed.Text, "keep");
  EXPECT_EQ(ed.Font.Size, 12);
}

TEST_F(Layout, ReloadNeverWritesThroughALink) {
  const std::string victim = Path("victim.txt");
  MakeFile(victim, "precious");
  fs::ForceDirectories(root + "/work");
  ASSERT_EQ(::symlink(fs::ToNative(victim).c_str(), fs::ToNative(places.workFile).c_str()), 0);
  TRichEdit& ed = form->FnemYenf5;
  ed.Text = "keep";
  form->Edit18.SetTextSilently("12");
  // The link is replaced by a work file of the program's own.
  FireResult r = Run("SpinButton1UpClick");
  EXPECT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_FALSE(fs::IsLink(places.workFile));
  EXPECT_EQ(ReadAll(places.workFile), "keep\r\n");
}

// Spin buttons step by 2, the first shift flag adds 5, the second subtracts 5, no flag or both
// flags give 8, and double click adds 10; results below 1 reload keeping the size, 1 stepping down
// changes nothing.
TEST_F(Layout, SizeFieldSpinKeysAndDoubleClick) {
  TRichEdit& ed = form->FnemYenf5;
  struct Case {
    const char* handler;
    const char* before;
    ShiftState shift;
    const char* after;
    int size;  // the editor's size afterwards (12 before)
  } cases[] = {
      {"SpinButton1UpClick", "12", {}, "14", 14},
      {"SpinButton1DownClick", "12", {}, "10", 10},
      {"SpinButton1DownClick", "2", {}, "0", 12},  // reloaded, size kept
      {"SpinButton1DownClick", "1", {}, "1", 12},  // nothing
      {"Edit18KeyDown", "12", {true, false, false}, "17", 17},
      {"Edit18KeyDown", "12", {false, true, false}, "7", 7},
      {"Edit18KeyDown", "4", {false, true, false}, "4", 12},
      {"Edit18KeyDown", "12", {}, "8", 8},
      {"Edit18KeyDown", "12", {true, true, false}, "8", 8},
      {"Edit18KeyDown", "abc", {}, "8", 8},  // no number needed here
      {"Edit18DblClick", "12", {}, "22", 22},
  };
  for (const auto& c : cases) {
    // Resetting the size and writing the field silently before each case means only the handler
    // under test can trigger a reload.
    ed.Font.Size = 12;
    form->Edit18.SetTextSilently(c.before);
    Event e;
    e.shift = c.shift;
    FireResult r = Run(c.handler, e);
    EXPECT_FALSE(r.failed) << c.handler << " " << r.error;
    EXPECT_EQ(form->Edit18.Text(), c.after) << c.handler << " from " << c.before;
    EXPECT_EQ(ed.Font.Size, c.size) << c.handler << " from " << c.before;
  }

  form->ComboBox1.SetTextSilently("x");  // the double click is off
  form->Edit18.SetTextSilently("12");
  Run("Edit18DblClick");
  // With ComboBox1 holding "x", the size field ignores the double click and keeps its text.
  EXPECT_EQ(form->Edit18.Text(), "12");
}

TEST_F(Layout, TheLargestSizeStepsUpWithoutWrappingRound) {
  // 大小 of 2147483647 in tool.ini: every step up stays at the largest int.
  fs::WriteFile(config + "/tool.ini", "[大小]\r\nid=2147483647\r\n");
  // A new form is built so that Start reads the tool.ini just written.
  form = std::make_unique<TForm1>(places, dialogs, shell, window);
  Start();
  TRichEdit& ed = form->FnemYenf5;
  ASSERT_EQ(ed.Font.Size, INT_MAX);
  Event f5;
  f5.key = vk::F5;
  // F5 in the list's key-up and in Button17's key-down also reload a step larger, and must neither
  // fail nor wrap at INT_MAX.
  EXPECT_FALSE(Run("ListBox4KeyUp", f5).failed);
  EXPECT_EQ(ed.Font.Size, INT_MAX);
  EXPECT_FALSE(Run("Button17KeyDown", f5).failed);
  EXPECT_EQ(ed.Font.Size, INT_MAX);
  // The +2 spin step and the +10 double click both stop at INT_MAX instead of overflowing.
  for (const char* h : {"SpinButton1UpClick", "Edit18DblClick"}) {
    form->Edit18.SetTextSilently("2147483647");
    EXPECT_FALSE(Run(h).failed) << h;
    EXPECT_EQ(form->Edit18.Text(), "2147483647") << h;
  }
  Event shift;
  shift.shift.shift = true;
  form->Edit18.SetTextSilently("2147483647");
  Run("Edit18KeyDown", shift);
  EXPECT_EQ(form->Edit18.Text(), "2147483647");
  EXPECT_EQ(ed.Font.Size, INT_MAX);
}

TEST_F(Layout, SizeFieldThatIsNotANumber) {
  TRichEdit& ed = form->FnemYenf5;
  ed.Text = "t";
  ed.Font.Size = 12;
  // Each of these handlers parses the field first, so a non-number fails with the conversion
  // message before the editor is touched.
  for (const char* h : {"SpinButton1UpClick", "SpinButton1DownClick", "Edit18DblClick"}) {
    form->Edit18.SetTextSilently("abc");
    FireResult r = Run(h);
    EXPECT_TRUE(r.failed) << h;
    EXPECT_EQ(r.error, "'abc' is not a valid integer value") << h;
  }
  form->Edit18.SetText("");  // typed empty: the change fails, nothing else happens
  EXPECT_EQ(form->LastError, "'' is not a valid integer value");
  form->Edit18.SetText("x");  // the one text that is left alone
  EXPECT_EQ(ed.Text, "t");
  EXPECT_EQ(ed.Font.Size, 12);
  form->Edit18.SetText("16");
  // A valid typed size reloads at once, adding one line end and setting the font.
  EXPECT_EQ(ed.Text, "t\r\n");
  EXPECT_EQ(ed.Font.Size, 16);
}

TEST_F(Layout, FontNameAndColours) {
  // The font name follows ComboBox1's text whether it was picked from the list or typed.
  form->ComboBox1.Items = {"宋体", "黑体", "Mono"};
  form->ComboBox1.ItemIndex = 1;
  form->ComboBox1.SetText("黑体");
  EXPECT_EQ(form->FnemYenf5.Font.Name, "黑体");
  form->ComboBox1.ItemIndex = -1;  // typed
  form->ComboBox1.SetText("Sans");
  EXPECT_EQ(form->FnemYenf5.Font.Name, "Sans");

  // Button14 sets the background of both editor and list, Button15 their font colour; a cancelled
  // dialog leaves the colour chosen before.
  dialogs.QueueColour(0x00FF00);
  Run("Button14Click");
  dialogs.QueueColour(0x0000FF);
  Run("Button15Click");
  dialogs.QueueCancel();
  Run("Button14Click");
  dialogs.QueueCancel();
  Run("Button15Click");
  EXPECT_EQ(form->FnemYenf5.Color, 0x00FF00);
  EXPECT_EQ(form->ListBox4.Color, 0x00FF00);
  EXPECT_EQ(form->FnemYenf5.Font.Color, 0x0000FF);
  EXPECT_EQ(form->ListBox4.Font.Color, 0x0000FF);
}

TEST_F(Layout, QuickExitKeepsTheListAndSkipsTheShutDown) {
  MakeFile(config + "/tool.ini", "[字体]\r\nid=宋体\r\n");
  fs::ForceDirectories(root + "/work");
  MakeFile(places.workFile, "work");
  form->ListBox4.Items = {"a", "第二", "c"};
  Run("FormDblClick");
  // The list is saved with CRLF line ends and one extra empty line, before it is emptied.
  EXPECT_EQ(ReadAll(home + "/listbox4xS.txt"), "a\r\n第二\r\nc\r\n\r\n");
  EXPECT_FALSE(fs::Exists(places.workFile));
  EXPECT_EQ(form->ListBox4.Count(), 0);
  EXPECT_TRUE(form->QuitNow);
  // The quick exit leaves tool.ini byte for byte as it was.
  EXPECT_EQ(ReadAll(config + "/tool.ini"), "[字体]\r\nid=宋体\r\n");
}

TEST_F(Layout, RightPressOnTheToolPanelSwitchesTheTab) {
  int page = form->PageControl1.ActivePage;
  Event e;
  e.button = MouseButton::Left;
  Run("Panel5MouseDown", e);
  // A left press leaves the tab alone; only a right press moves to another page.
  EXPECT_EQ(form->PageControl1.ActivePage, page);
  e.button = MouseButton::Right;
  Run("Panel5MouseDown", e);
  EXPECT_NE(form->PageControl1.ActivePage, page);
}

}  // namespace
