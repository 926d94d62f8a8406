/*
 * Tests the numbered-list builder, the label extractor and the keyword sorting rule directly. It
 * then drives the form's menu handlers through the StartedFormTest fixture's Run, covering label
 * extraction with its rewrite journal, size limits on generated lists, a cancelled open dialog and
 * empty marks. The form tests work in the fixture's start folder through Path, queue dialog
 * answers before each Run, and read results back from files, list boxes, the window title and the
 * recorded dialogs.
 */
#include <gtest/gtest.h>

#include "base/fs.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"
#include "fixture.h"
#include "lists/label_extract.h"
#include "lists/numbered_list.h"

TEST(NumberedLines, FormatsTheNumbersBelowTenAndAHundred) {
  struct Case {
    std::string format;
    int64_t last;
    std::vector<std::string> want;
  } cases[] = {
      {"1", 3, {"p1.j", "p2.j", "p3.j"}},
      {"2", 10, {"p01.j", "p02.j", "p03.j", "p04.j", "p05.j", "p06.j", "p07.j", "p08.j", "p09.j", "p10.j"}},
      {"3", 2, {"p01.j", "p1.j", "p02.j", "p2.j"}},
      {"5", 11, {"p10.j", "p11.j"}},
      {"1", 0, {}},
  };
  // Format 1 writes plain numbers and 2 pads to two digits. Format 3 gives each number below ten
  // twice, padded then plain; 5 gives only the numbers from ten on, and a last of 0 gives no
  // lines.
  for (const Case& c : cases) EXPECT_EQ(NumberedLines(c.last, "p .j", c.format), c.want) << c.format;
  // Format 4 pads to three digits, so 1 becomes p001 and 100 stays p100.
  std::vector<std::string> four = NumberedLines(100, "p .j", "4");
  ASSERT_EQ(four.size(), 100u);
  EXPECT_EQ(four[0], "p001.j");
  EXPECT_EQ(four[98], "p099.j");
  EXPECT_EQ(four[99], "p100.j");
  // Format 3 doubles only 1 to 9, so 21 numbers give 21 + 9 = 30 lines.
  EXPECT_EQ(NumberedLines(21, "x", "3").size(), 21u + 9);
  // without a blank the number goes at the end; only the first blank splits
  EXPECT_EQ(NumberedLines(1, "a b c", "1"), std::vector<std::string>{"a1b c"});
  EXPECT_EQ(NumberedLines(1, "img", "1"), std::vector<std::string>{"img1"});
}

TEST(ExtractByLabel, TakesTheWordAfterTheLabel) {
  const std::string card = "姓名：张三\r\n电话：123\r\n";
  struct Case {
    std::string text, label, want;
  } cases[] = {
      {card, "电话：", "123 "},
      {card, "姓名：", "张三 "},
      {card, "地址：", "null "},
      {"电话：123", "电话：", ""},  // no blank after the value
      {"客服记录 a b c", "客服记录", "*a*b*c"},
      {"客服记录 a\r\n\r\nb  c\r\n", "客服记录", "*a*b*c*"},
      {card, "", "null "},
  };
  // A value runs to the next blank or line break and gets one trailing blank. An absent or empty
  // label gives "null ", and a value that runs to the end of the text gives an empty string. The
  // 客服记录 label gathers every later word, each led by "*", joining runs of blanks and breaks; a
  // closing break adds a last "*".
  for (const Case& c : cases) EXPECT_EQ(ExtractByLabel(c.text, c.label), c.want) << c.label;
}

class ListsTest : public StartedFormTest {};

TEST_F(ListsTest, KeywordsSortByPathThenTextAndMakeTheirFoldersEvenWhenNothingMoves) {
  MakeFile(Path("ads/上海/a.txt"), "x");
  MakeFile(Path("ads/b.txt"), "在北京");
  MakeFile(Path("ads/c.txt"), "nothing");
  LazyText a(Path("ads/上海/a.txt")), b(Path("ads/b.txt")), c(Path("ads/c.txt"));
  // a.txt holds only "x", so it matches through its path. The target is the folder, then the
  // keyword, then the file name, even inside a folder already named for the keyword.
  EXPECT_EQ(KeywordMoveTarget("上海", Path("ads/上海/a.txt"), Path("ads/上海"), "上海", a), Path("ads/上海/上海/a.txt"));
  // b.txt matches through its text, and the folder's trailing slash gives no doubled separator.
  EXPECT_EQ(KeywordMoveTarget("北京", Path("ads/b.txt"), Path("ads/"), "北京", b), Path("ads/北京/b.txt"));
  EXPECT_EQ(KeywordMoveTarget("广州", Path("ads/c.txt"), Path("ads"), "广州", c), "");
  // No match returns an empty target, yet the keyword folder is still made.
  EXPECT_TRUE(fs::DirExists(Path("ads/广州")));
  EXPECT_EQ(KeywordMoveTarget("", Path("ads/c.txt"), Path("ads"), "", c), "");
  // a keyword that is no single folder name sorts nothing and makes nothing
  for (std::string bad : {"..", ".", "a/b"}) {
    MakeFile(Path("ads/d.txt"), bad);
    LazyText d(Path("ads/d.txt"));
    EXPECT_EQ(KeywordMoveTarget(bad, Path("ads/d.txt"), Path("ads"), bad, d), "") << bad;
  }
  // ads/a would have come from the "a/b" keyword.
  EXPECT_FALSE(fs::Exists(Path("ads/a")));
  EXPECT_TRUE(fs::FileExists(Path("ads/b.txt")));  // the rule moves nothing itself
}

TEST_F(ListsTest, LabelExtractionCanBeRestoredAndLeavesWhatIsNotText) {
  // The two labels in home's bt.txt give the two values, in that order, on one line.
  MakeFile(home + "/bt.txt", "姓名：\r\n电话：\r\n");
  MakeFile(Path("one.txt"), "姓名：张三\r\n电话：123\r\n");
  MakeFile(Path("pic.png"), std::string("\x89PNG\0\0姓名：", 11));
  form->ListBox4.Assign({Path("one.txt"), Path("pic.png")});
  FireResult r = Run("N41Click");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(Path("one.txt")), "张三 123 \r\n");
  // A binary file that holds a label stays byte for byte and counts once in the title.
  EXPECT_EQ(ReadAll(Path("pic.png")), std::string("\x89PNG\0\0姓名：", 11));
  EXPECT_EQ(window.titles.back(), "未提取：1");
  std::vector<fs::Entry> batches;
  ASSERT_TRUE(fs::ListDir(home + "/改写日记", batches));
  // One Run writes one batch folder under 改写日记.
  ASSERT_EQ(batches.size(), 1u);
  std::vector<fs::Entry> files;
  const std::string folder = home + "/改写日记/" + batches[0].name + "/";
  fs::ListDir(folder, files);
  for (const fs::Entry& e : files)
    if (e.name.rfind("rw", 0) == 0) {
      // Each journal file whose name starts with "rw" restores exactly one file.
      EXPECT_EQ(RestoreRewriteJournal(folder + e.name).restored, 1u);
    }
  EXPECT_EQ(ReadAll(Path("one.txt")), "姓名：张三\r\n电话：123\r\n");
}

TEST_F(ListsTest, ListsAreRefusedPastTheirLimitAndCancelledChoicesChangeNothing) {
  // Ten million lines of a 2 KB pattern, or two thousand million short ones: refused before
  // anything is made (each would take gigabytes).
  form->DirectoryListBox1.Directory = start;
  form->Edit20.SetText("");  // the list is named list.lst
  const std::vector<std::string> before = form->ListBox3.Items;
  // 2048 bytes times ten million lines, and the two larger counts, exceed the limit. Each must
  // fail with a message in MB and leave neither list.lst nor ListBox3 changed.
  for (auto [pattern, last] : {std::pair<std::string, std::string>{std::string(2048, 'a') + " .j", "10000000"},
                               {"p .j", "2000000000"}, {"p .j", "99999999999999999"}}) {
    form->FnemYenf5.Text = pattern;
    // The selection covers the whole pattern text.
    form->FnemYenf5.SelLength = static_cast<int>(pattern.size());
    form->Edit19.SetText(last);
    // Answers the handler's prompt with 1, the plain format in the NumberedLines cases above.
    dialogs.QueueText("1");
    FireResult r = Run("N63Click");
    EXPECT_TRUE(r.failed) << last;
    EXPECT_NE(r.error.find("MB"), std::string::npos) << r.error;
    EXPECT_FALSE(fs::Exists(Path("list.lst")));
    EXPECT_EQ(form->ListBox3.Items, before);
  }
  // A large list within the limit is made.
  form->FnemYenf5.Text = "http://server/p .jpg";
  form->FnemYenf5.SelLength = static_cast<int>(form->FnemYenf5.Text.size());
  form->Edit19.SetText("200000");
  dialogs.QueueText("1");
  FireResult r = Run("N63Click");
  EXPECT_FALSE(r.failed) << r.error;
  EXPECT_EQ(form->ListBox3.Count(), 200000);
  EXPECT_EQ(form->ListBox3.Items[199999], "http://server/p200000.jpg");
  // The written file is two bytes longer than ListFileText gives for the same items.
  EXPECT_EQ(fs::FileSize(Path("list.lst")), static_cast<int64_t>(ListFileText(form->ListBox3.Items).size() + 2));

  MakeFile(home + "/fz.txt", "kept\r\n\r\n");
  // The open dialog is cancelled, so fz.txt must keep its blank line.
  dialogs.QueueCancel();
  r = Run("N111Click");
  EXPECT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(home + "/fz.txt"), "kept\r\n\r\n");
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().kind, "open");

  // empty marks: the message for every listed file, and empty lists
  MakeFile(Path("a.txt"), "x");
  MakeFile(Path("b.txt"), "y");
  form->ListBox4.Assign({Path("a.txt"), Path("b.txt")});
  form->Edit19.SetText("");
  dialogs.shown.clear();
  r = Run("N69Click");
  ASSERT_FALSE(r.failed) << r.error;
  int messages = 0;
  // Counts only this message, once for each of the two listed files.
  for (const DialogRecord& d : dialogs.shown) messages += d.kind == "message" && d.text == "未选择文本或查找替换栏无内容    ";
  EXPECT_EQ(messages, 2);
  // With empty marks, the list and log files each hold just one line break.
  EXPECT_EQ(ReadAll(Path("a.lst")), "\r\n");
  EXPECT_EQ(ReadAll(Path("a.log")), "\r\n");
  EXPECT_FALSE(form->Minimized);
}
