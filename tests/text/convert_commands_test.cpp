#include <gtest/gtest.h>

#include "base/fs.h"
#include "undo/rewrite_journal.h"
#include "fixture.h"
#include "workspace/shown_file_commands.h"

class ConvertCommandsTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    page1 = Path("one.htm");
    page2 = Path("two.htm");
    WritePages();
    form->ListBox4.Assign({page1, Path("missing.htm"), page2});
    form->ListBox4.ItemIndex = 2;
  }
  void WritePages() {
    MakeFile(page1, "<p>他说！”</p>\r\n<a href=\"x.htm\">link</a>");
    MakeFile(page2, "<b>two</b>");
  }
  void CheckAll() {
    form->CheckBox1.Checked = form->CheckBox2.Checked = form->CheckBox3.Checked = form->CheckBox4.Checked = true;
    form->RadioButton12.SetChecked(true);
  }
  std::string page1, page2;
};

TEST_F(ConvertCommandsTest, BatchModeFollowsTheButtonAndTheMarks) {
  struct Case {
    const char* why;
    MouseButton button;
    std::string edit19, edit20;
    std::string want1, want2;
  } cases[] = {
      // a page without the marks would convert to nothing: it stays as it is
      {"marks that differ: the text between them", MouseButton::Left, "=\"", "\"", "x.htm\r\n", "<b>two</b>"},
      {"equal marks: plain conversion", MouseButton::Left, "\"", "\"", "他说！”\r\nlink\r\n", "two\r\n"},
      {"no closing mark: plain conversion", MouseButton::Left, "=\"", "", "他说！”\r\nlink\r\n", "two\r\n"},
      {"the right button: with the punctuation rules", MouseButton::Right, "=\"", "\"", "他说!\"\r\nlink\r\n", "two\r\n"},
  };
  for (const Case& c : cases) {
    WritePages();
    form->CheckBox1.Checked = true;
    form->Edit19.SetText(c.edit19);
    form->Edit20.SetText(c.edit20);
    Event e;
    e.button = c.button;
    FireResult r = Run("BitBtn1MouseDown", e);
    EXPECT_FALSE(r.failed) << r.error;
    EXPECT_EQ(ReadAll(page1), c.want1) << c.why;
    EXPECT_EQ(ReadAll(page2), c.want2) << c.why;
    EXPECT_FALSE(form->CheckBox1.Checked) << c.why;
  }
}

TEST_F(ConvertCommandsTest, BatchSkipsMissingFilesShowsProgressAndClearsTheOptions) {
  CheckAll();
  form->Edit20.SetText("");
  Event e;
  FireResult r = Run("BitBtn1MouseDown", e);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_FALSE(fs::Exists(Path("missing.htm")));
  EXPECT_EQ(window.titles, (std::vector<std::string>{"当前文件：1 剩余：2", "当前文件：2 剩余：1", "当前文件：3 剩余：0",
                                                     "已转换：2 未转换：0"}));
  EXPECT_EQ(window.minimized, 1);
  EXPECT_EQ(window.restored, 1);
  EXPECT_FALSE(form->Minimized);
  EXPECT_FALSE(form->CheckBox1.Checked || form->CheckBox2.Checked || form->CheckBox3.Checked ||
               form->CheckBox4.Checked || form->RadioButton12.Checked());
  // Clearing "解析html" shows the current file again; the options after it are cleared after
  // that display, so it still squeezes and indents.
  EXPECT_EQ(form->CurrentTextFile, page2);
  EXPECT_EQ(form->FnemYenf5.Text, "two\r\n    \r\n");
}

TEST_F(ConvertCommandsTest, BatchWithoutTagRemovalLeavesTheMarkFieldsAlone) {
  form->Edit20.SetText("\"");
  form->Edit19.SetText("\"");
  form->FnemYenf5.Text = "kept";
  Run("BitBtn1MouseDown", Event{});
  EXPECT_EQ(form->Edit20.Text(), "\"");
  EXPECT_EQ(form->FnemYenf5.Text, "kept");
  EXPECT_EQ(ReadAll(page2), "<b>two</b>\r\n");
}

TEST_F(ConvertCommandsTest, OptionClicksShowTheCurrentFileAgain) {
  for (const char* handler : {"CheckBox1Click", "CheckBox2MouseUp", "CheckBox4MouseUp", "CheckBox3MouseUp"}) {
    form->FnemYenf5.Text = "stale";
    form->CheckBox1.Checked = true;
    form->RadioButton12.SetChecked(true);
    form->Edit20.SetText("\"");
    ASSERT_FALSE(Run(handler, Event{}).failed) << handler;
    EXPECT_EQ(form->Edit20.Text(), "") << handler;
    EXPECT_EQ(form->CurrentTextFile, page2) << handler;
    EXPECT_EQ(form->FnemYenf5.Text, "two\r\n") << handler;
    EXPECT_EQ(form->ListBox4.Count(), 3) << handler << ": nothing was selected, nothing is collected";
  }
}

TEST_F(ConvertCommandsTest, AddingTitlesCollectsTheSelectedText) {
  auto selectInEditor = [&](const std::string& text, const std::string& part) {
    form->FnemYenf5.Text = text;
    form->FnemYenf5.SelStart = static_cast<int>(text.find(part));
    form->FnemYenf5.SelLength = static_cast<int>(part.size());
  };
  // Checking "添加标题" starts a new list with the selected title.
  form->CheckBox3.Checked = true;
  selectInEditor("正文 第一章 远行\r\n正文", " 第一章 远行\r\n");
  Run("CheckBox3MouseUp", Event{});
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{"第一章 远行"}));
  // Cleared, it adds to the list.
  form->CheckBox3.Checked = false;
  selectInEditor("第二章", "第二章");
  Run("CheckBox3MouseUp", Event{});
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{"第一章 远行", "第二章"}));
  // With tag removal on, the list is kept.
  form->CheckBox3.Checked = form->CheckBox1.Checked = true;
  selectInEditor("第三章", "第三章");
  Run("CheckBox3MouseUp", Event{});
  EXPECT_EQ(form->ListBox4.Count(), 3);
}

TEST_F(ConvertCommandsTest, GroupBoxesSaveTheEditorAndOpenTheProgramFolder) {
  form->FnemYenf5.Text = "edited";
  Run("GroupBox7Click", Event{});
  EXPECT_EQ(ReadAll(page2), "edited\r\n");
  EXPECT_EQ(form->Caption, "当前文件已保存......");
  // The selected item is gone from the disk: nothing is written.
  form->ListBox4.ItemIndex = 1;
  Run("GroupBox7Click", Event{});
  EXPECT_FALSE(fs::Exists(Path("missing.htm")));

  Start();
  Run("GroupBox5DblClick", Event{});
  ASSERT_EQ(shell.opened.size(), 1u);
  EXPECT_EQ(shell.opened[0], form->ExeDir);
  EXPECT_EQ(form->ExeDir, home + "/");
}

TEST_F(ConvertCommandsTest, SavingTheEditorIntoAnotherListedFileCanBeUndone) {
  form->ExeDir = places.exeDir;
  MakeFile(Path("shown.txt"), "shown");
  MakeFile(Path("other.txt"), "other's own text");
  MakeFile(Path("song.mp3"), std::string("ID3\x03\0\0 audio", 12));
  form->ListBox4.Assign({Path("shown.txt"), Path("other.txt"), Path("song.mp3")});
  form->ListBox4.ItemIndex = 0;
  ShowFileConverted(*form, Path("shown.txt"));
  form->FnemYenf5.Text = "edited";

  // The selection moved on without showing the file: the save replaces another file's text.
  form->ListBox4.ItemIndex = 2;
  SaveEditorToListedFile(*form, Path("song.mp3"), false);
  EXPECT_EQ(ReadAll(Path("song.mp3")), std::string("ID3\x03\0\0 audio", 12)) << "what is not text is never replaced";
  form->ListBox4.ItemIndex = 1;
  SaveEditorToListedFile(*form, Path("other.txt"), false);
  EXPECT_EQ(ReadAll(Path("other.txt")), "edited\r\n");

  std::vector<fs::Entry> batches;
  ASSERT_TRUE(fs::ListDir(home + "/改写日记", batches));
  ASSERT_EQ(batches.size(), 1u);
  std::vector<fs::Entry> files;
  fs::ListDir(home + "/改写日记/" + batches[0].name, files);
  std::string list;
  for (auto& e : files)
    if (e.name.find(".ini") != std::string::npos) list = home + "/改写日记/" + batches[0].name + "/" + e.name;
  RestoreRewriteJournal(list);
  EXPECT_EQ(ReadAll(Path("other.txt")), "other's own text");
  EXPECT_EQ(ReadAll(Path("shown.txt")), "shown");
}
