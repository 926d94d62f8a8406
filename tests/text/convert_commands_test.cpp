#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "base/fs.h"
#include "undo/rewrite_journal.h"
#include "fixture.h"
#include "text/listed_read_ahead.h"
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

// The batch over pages in every encoding, with the next pages read (and converted out) on a
// thread of their own: the same bytes and titles as when every page is read in turn, also where
// a page is listed twice or reached again through a link (the second conversion works on the
// first's result), and a batch stopped part way leaves the pages after the stop as they were.
class HtmlBatchTest : public StartedFormTest {
 protected:
  void TearDown() override {
    ReadAheadOffForTests(false);
    ReadAheadConvertsOutForTests(false);
    StartedFormTest::TearDown();
  }
  // 第一段 and an emoji in UTF-8 (the literals of the tests are GBK)
  const std::string utf8Line = "\xe7\xac\xac\xe4\xb8\x80\xe6\xae\xb5\xf0\x9f\x98\x80";
  struct Kind {
    const char* name;
    std::string bytes;
  };
  std::vector<Kind> Kinds() const {
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("<p>ab&amp;amp;</p>")) utf16 += std::string(1, c) + '\0';
    return {
        {"gbk", "<p>第一段&lt;b&gt;</p><script>x</script>\r\n"},
        {"utf8", "<meta charset=\"utf-8\"><p>" + utf8Line + "&lt;b&gt;</p>"},
        {"bom", "\xEF\xBB\xBF<p>" + utf8Line + "</p>"},
        {"utf16", utf16},
        {"bin", std::string("ID3\0\0<p>", 8)},
        {"empty", ""},
    };
  }
  // Writes the pages afresh: pages/1.htm ... of every kind in turn, then the same page listed
  // again, a link to one and a hard link to another, a link out of the folder and a missing page.
  std::vector<std::string> WritePages() {
    fs::DeleteFile(root + "/outside.htm");
    MakeFile(root + "/outside.htm", "<p>outside</p>");
    std::string cmd = "rm -rf '" + Path("pages") + "'";
    (void)!::system(cmd.c_str());
    std::vector<std::string> items;
    const std::vector<Kind> kinds = Kinds();
    for (int i = 1; i <= 24; ++i) {
      items.push_back(Path("pages/" + std::to_string(i) + ".htm"));
      MakeFile(items.back(), kinds[static_cast<size_t>(i - 1) % kinds.size()].bytes);
    }
    const std::string native = fs::ToNative(Path("pages")).bytes();
    EXPECT_EQ(::symlink("2.htm", (native + "/link.htm").c_str()), 0);
    EXPECT_EQ(::link((native + "/3.htm").c_str(), (native + "/hard.htm").c_str()), 0);
    EXPECT_EQ(::symlink("../../outside.htm", (native + "/out.htm").c_str()), 0);
    for (const char* extra : {"1.htm", "link.htm", "hard.htm", "out.htm", "missing.htm", "7.htm", "2.htm"})
      items.insert(items.begin() + static_cast<long>(items.size() % 9 + 1), Path(std::string("pages/") + extra));
    return items;
  }
  struct Outcome {
    std::vector<std::string> bytes;  // of every listed page, and of the page out of the folder
    std::string title;
    friend bool operator==(const Outcome&, const Outcome&) = default;
  };
  Outcome Convert(const std::vector<std::string>& items) {
    form->ListBox4.Assign(items);
    form->CheckBox1.Checked = true;
    form->Edit20.SetText("");
    FireResult r = Run("BitBtn1MouseDown");
    EXPECT_FALSE(r.failed) << r.error;
    Outcome o;
    for (const std::string& item : items) o.bytes.push_back(fs::Exists(item) ? ReadAll(item) : "(none)");
    o.bytes.push_back(ReadAll(root + "/outside.htm"));
    o.title = form->AppTitle();
    return o;
  }
};

TEST_F(HtmlBatchTest, ReadingAheadGivesTheSameBytesAsReadingInTurn) {
  std::vector<std::string> items = WritePages();
  ReadAheadOffForTests(true);
  const Outcome inTurn = Convert(items);
  ReadAheadOffForTests(false);
  for (bool convertsOut : {false, true}) {
    ReadAheadConvertsOutForTests(convertsOut);
    WritePages();
    EXPECT_EQ(Convert(items), inTurn) << convertsOut;
  }
  // Each page in its own encoding; a page listed twice, or again through a link, is converted
  // again from what the first conversion left.
  EXPECT_EQ(ReadAll(Path("pages/8.htm")), utf8Line + "<b>\r\n");
  EXPECT_EQ(ReadAll(Path("pages/2.htm")), utf8Line + "\r\n");
  EXPECT_EQ(ReadAll(Path("pages/7.htm")), "第一段\r\n");
  EXPECT_EQ(ReadAll(root + "/outside.htm"), "<p>outside</p>");
  EXPECT_EQ(inTurn.title, "已转换：24 未转换：6");
}

TEST_F(HtmlBatchTest, AStopPartWayLeavesTheRestAndUndoesWhatWasDone) {
  std::vector<std::string> items = WritePages();
  Outcome before;
  for (const std::string& item : items) before.bytes.push_back(fs::Exists(item) ? ReadAll(item) : "(none)");
  window.stopAfter = 10;
  Outcome stopped[2];
  ReadAheadConvertsOutForTests(true);
  for (bool off : {true, false}) {
    WritePages();
    ReadAheadOffForTests(off);
    stopped[off] = Convert(items);
  }
  EXPECT_EQ(stopped[false], stopped[true]);
  // The pages listed after the stop (13.htm and on stand past the tenth item) are as they were.
  for (size_t i = 0; i < items.size(); ++i) {
    if (std::atoi(items[i].substr(items[i].rfind('/') + 1).c_str()) >= 13) {
      EXPECT_EQ(stopped[false].bytes[i], before.bytes[i]) << items[i];
    }
  }
  EXPECT_NE(stopped[false].bytes[0], before.bytes[0]);
  std::vector<fs::Entry> batches;
  ASSERT_TRUE(fs::ListDir(home + "/改写日记", batches));
  std::string last;
  for (const fs::Entry& b : batches) last = std::max(last, b.name);
  std::vector<fs::Entry> files;
  fs::ListDir(home + "/改写日记/" + last, files);
  std::string list;
  for (const fs::Entry& e : files)
    if (e.name.rfind("rw", 0) == 0 && e.name.find(".ini") != std::string::npos) list = home + "/改写日记/" + last + "/" + e.name;
  ASSERT_FALSE(list.empty());
  RewriteRestore back = RestoreRewriteJournal(list);
  EXPECT_TRUE(back.changed.empty() && back.failed.empty());
  for (size_t i = 0; i < items.size(); ++i)
    EXPECT_EQ(fs::Exists(items[i]) ? ReadAll(items[i]) : "(none)", before.bytes[i]) << items[i];
}

// UTF-8 pages converted on their own bytes while read ahead: long pages the pieces cut inside
// characters, with and without a mark, give the bytes converting them gives; a page already
// converted is not written again and one the conversion would empty stays.
TEST_F(HtmlBatchTest, Utf8PagesReadAheadGiveWhatConvertingGives) {
  std::string body;
  for (int line = 0; line < 400; ++line) {
    body += "<p>" + utf8Line;
    for (int k = 0; k <= line % 7; ++k) body += "\xe4\xb8\xad";  // 中, a byte more in UTF-8 than in GBK
    body += line % 5 ? "&amp;</p>\r\n" : "</p><script>var a=\"\xe6\x96\x87\";</script>\r\n";
  }
  const std::vector<std::pair<std::string, std::string>> pages = {
      {"long.htm", body}, {"bom.htm", "\xEF\xBB\xBF" + body}, {"plain.htm", utf8Line + "\r\n"},
      {"meta.htm", "<meta charset=\"utf-8\"><p>" + utf8Line + "&lt;</p>"},
      {"tags.htm", "<p title=\"" + utf8Line + "\"></p><b></b>"}};
  std::vector<std::string> items;
  for (const auto& page : pages) items.push_back(Path("u8/" + page.first));
  auto write = [&] {
    for (size_t k = 0; k < pages.size(); ++k) {
      fs::DeleteFile(items[k]);
      MakeFile(items[k], pages[k].second);
    }
  };
  write();
  ReadAheadOffForTests(true);
  const Outcome inTurn = Convert(items);
  ReadAheadOffForTests(false);
  write();
  struct stat before;
  ASSERT_EQ(::stat(fs::ToNative(items[2]).c_str(), &before), 0);
  EXPECT_EQ(Convert(items), inTurn);
  struct stat after;
  ASSERT_EQ(::stat(fs::ToNative(items[2]).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadAll(items[2]), utf8Line + "\r\n");
  EXPECT_EQ(ReadAll(items[3]), utf8Line + "<\r\n");
  EXPECT_EQ(ReadAll(items[4]), pages[4].second);
  EXPECT_EQ(ReadAll(items[1]), "\xEF\xBB\xBF" + ReadAll(items[0]));
  EXPECT_EQ(ReadAll(items[0]).substr(0, utf8Line.size() + 3), utf8Line + "\xe4\xb8\xad");
}
