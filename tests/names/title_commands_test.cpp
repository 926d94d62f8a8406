#include <gtest/gtest.h>

#include "base/fs.h"
#include "base/gbk.h"
#include "undo/rewrite_journal.h"
#include "fixture.h"

namespace {
std::string U(const std::string& gbkText) { return gbk::ToUtf8(gbkText); }
std::vector<std::string> Us(const std::vector<std::string>& v) {
  std::vector<std::string> out;
  for (const std::string& s : v) out.push_back(U(s));
  return out;
}
}  // namespace

// A folder of chapter files whose headings give the names.
class TitleCommandsTest : public StartedFormTest {
 protected:
  void Chapters() {
    MakeFile(Path("books/01.txt"), "序\r\n第一章 山门之外\r\n正文");
    MakeFile(Path("books/02.txt"), "书名\r\n第十二章 初入江湖\r\n他走进了");
    MakeFile(Path("books/03.txt"), "第三回 山下");
    Browse(Path("books"));
  }
  std::string Home(const std::string& name) { return ReadAll(home + "/" + name); }
};

TEST_F(TitleCommandsTest, SmartRenameGivesNumberAndTitle) {
  struct Case {
    std::string length;
    std::string first, second;
  } cases[] = {
      {"9", "01章 山门之外", "12章 初入江湖"},
      {"10", "01章 山门之外", "12章 初入江湖"},  // the next byte is the line end
      {"12", "01章 山门之外 \xD5", "12章 初入江湖 \xCB"},  // half a character
      {"13", "01章 山门之外 正", "12章 初入江湖 他"},        // one more byte repairs it
      {"+9", "01章 山门之外", "12章 初入江湖"},
      {"-1", "01章", "12章"},  // no title, rather than the number twice
  };
  for (const Case& c : cases) {
    Chapters();
    dialogs.QueueText(c.length);
    FireResult r = Run("RadioButton10DblClick");
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(U(form->ListBox2.Items[0]), U(c.first)) << c.length;
    EXPECT_EQ(U(form->ListBox2.Items[1]), U(c.second)) << c.length;
    // The file without 章: its o made 0 by the numeral step, then nofind again.
    EXPECT_EQ(form->ListBox2.Items[2], "n0find3nofind3") << c.length;
  }
  EXPECT_EQ(form->Edit13.Text(), "第");
  EXPECT_EQ(form->Edit7.Text(), "第");
  EXPECT_EQ(form->Edit8.Text(), "章");
  EXPECT_EQ(U(form->FnemYenf5.Text), U("01章\r\n12章\r\nn0find3"));
  EXPECT_EQ(U(form->Caption), U("共计:3 找到:2 未找到:1"));
  EXPECT_EQ(form->ListBox2.Hint, "找到已经复制\r\n未找到已导出到后面列表框    ");
  EXPECT_EQ(Home("fz.txt"), Path("books/01.txt") + "\r\n" + Path("books/02.txt") + "\r\n\r\n");
  EXPECT_EQ(Home("listbox4S.txt"), Path("books/03.txt") + "\r\n\r\n");
  EXPECT_EQ(window.restored, window.minimized);
  EXPECT_FALSE(form->Minimized);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().caption, "选择标题长度");
  EXPECT_EQ(dialogs.shown.back().text, "如有乱码，增加1");
  EXPECT_EQ(dialogs.shown.back().def, "18");
  EXPECT_EQ(U(form->AppTitle()), U("当前：3 剩余：0"));
}

TEST_F(TitleCommandsTest, SmartRenameAgainRenamesOnlyTheNoFindItems) {
  MakeFile(Path("books/04.txt"), "第四回 江湖夜雨");
  Chapters();
  dialogs.QueueText("13");
  ASSERT_FALSE(Run("RadioButton10DblClick").failed);
  std::vector<std::string> first = form->ListBox2.Items;
  EXPECT_EQ(first[2], "n0find3nofind3");
  EXPECT_EQ(first[3], "n0find4nofind4");
  // Now with 回: only the nofind items are renamed; the names found before stay. 03.txt is gone
  // by then, so its item keeps its name (and its nofind for the next try).
  form->Edit14.SetText("回");
  fs::DeleteFile(Path("books/03.txt"));
  dialogs.QueueText("9");
  FireResult r = Run("RadioButton10DblClick");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(Us(form->ListBox2.Items), Us({first[0], first[1], "n0find3nofind3", "04回 江湖夜雨"}));
  // The next search is still a retry for the file that is missing.
  EXPECT_EQ(U(form->Caption), U("共计:4 找到:1 未找到:3"));
}

TEST_F(TitleCommandsTest, TitlesHoldingSlashesAndLineBreaksRenameInPlace) {
  MakeFile(Path("books/01.txt"), "第一章 ../../逃出\t去/x\r\nabc");
  MakeFile(Path("books/02.txt"), "第二章 a:b*c?<d>|e\r\n");
  Browse(Path("books"));
  dialogs.QueueText("30");
  ASSERT_FALSE(Run("RadioButton10DblClick").failed);
  EXPECT_EQ(U(form->ListBox2.Items[0]), U("01章 ../../逃出 去/x abc"));
  ASSERT_FALSE(Run("Button2Click").failed);
  std::vector<fs::Entry> entries;
  ASSERT_TRUE(fs::ListDir(Path("books"), entries));
  std::vector<std::string> names;
  for (const fs::Entry& e : entries) names.push_back(U(e.name));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, Us({"01章 逃出 去x abc.txt", "02章 abcd|e.txt"}));
  std::vector<fs::Entry> above;
  fs::ListDir(start, above);
  EXPECT_EQ(above.size(), 1u);  // nothing moved out of the folder
}

class TitleButtonTest : public StartedFormTest {
 protected:
  void SetUp() override {
    StartedFormTest::SetUp();
    MakeFile(Path("web/a.htm"), "<html><head><TITLE>My Page</TITLE></head><h2>Part Two</h2>\r\n第一章 风起云涌之时\r\n");
    MakeFile(Path("web/b.htm"), "<h2></h2><p>no title</p>");
    Browse(Path("web"));
    ASSERT_EQ(form->ListBox2.Items, (std::vector<std::string>{"a", "b"}));
  }
  FireResult Press(MouseButton b) {
    Event e;
    e.button = b;
    return Run("Button1MouseDown", e);
  }
  DialogRecord Shown(size_t fromEnd) { return dialogs.shown.at(dialogs.shown.size() - 1 - fromEnd); }
};

TEST_F(TitleButtonTest, RightButtonTakesTitleOrHeading) {
  struct Case {
    MouseButton button;
    std::string answer;
    std::vector<std::string> want;
  } cases[] = {
      {MouseButton::Right, "0", {"my page", "nofind2"}},
      {MouseButton::Middle, "2", {"part two", ""}},
      {MouseButton::Right, "12", {"a", "b"}},  // more than one byte: nothing
      {MouseButton::Right, "", {"a", "b"}},
  };
  for (const Case& c : cases) {
    form->ListBox2.Items = {"a", "b"};
    dialogs.QueueText(c.answer);
    FireResult r = Press(c.button);
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(form->ListBox2.Items, c.want) << c.answer;
    EXPECT_EQ(Shown(0).caption, "0，1—6");
    EXPECT_EQ(Shown(0).text, "主标题、子标题     ");
    EXPECT_EQ(Shown(0).def, "0");
    EXPECT_FALSE(form->Minimized);
  }
}

TEST_F(TitleButtonTest, LeftButtonPromptsWithAndWithoutSelection) {
  // No selection: the 18 bytes after the first 第, with the prompts' defaults.
  dialogs.QueueDefault();
  dialogs.QueueDefault();
  dialogs.QueueDefault();
  ASSERT_FALSE(Press(MouseButton::Left).failed);
  EXPECT_EQ(U(form->ListBox2.Items[0]), U("一章 风起云涌之时"));
  EXPECT_EQ(form->ListBox2.Items[1], "nofind2");
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(Shown(2).caption, "输入标题所含标识");
  EXPECT_EQ(Shown(2).text, "如果要退出应填写：exit      ");
  EXPECT_EQ(Shown(2).def, "第");
  EXPECT_EQ(Shown(1).caption, "输入文本左边字符");
  EXPECT_EQ(Shown(1).text, "xxxxxxABC 一般为-2，0      ");
  EXPECT_EQ(Shown(1).def, "-2");
  EXPECT_EQ(Shown(0).caption, "输入文本右边字符");
  EXPECT_EQ(Shown(0).text, "ABCxxxxxx 一般为18       ");
  EXPECT_EQ(Shown(0).def, "18");

  // A selection: the marker lowered, its negative length as left count. Retry mode now: only
  // b.htm is searched.
  form->FnemYenf5.Text = "<H2>x";
  form->FnemYenf5.SelStart = 0;
  form->FnemYenf5.SelLength = 4;
  dialogs.QueueDefault();
  dialogs.QueueDefault();
  dialogs.QueueText("5");
  ASSERT_FALSE(Press(MouseButton::Left).failed);
  EXPECT_EQ(Shown(2).text, "如果要退出应填写：exit     ");
  EXPECT_EQ(Shown(2).def, "<h2>");
  EXPECT_EQ(Shown(1).def, "-4");
  EXPECT_EQ(U(form->ListBox2.Items[0]), U("一章 风起云涌之时"));
  EXPECT_EQ(form->ListBox2.Items[1], "</h2>");
  EXPECT_EQ(ReadAll(home + "/fz.txt"), Path("web/a.htm") + "\r\n" + Path("web/b.htm") + "\r\n\r\n");

  // Left count 0: the right part's default is the selection, as an end marker.
  form->ListBox2.Items = {"a", "b"};
  form->FnemYenf5.Text = "<h2>Part</h2>";
  form->FnemYenf5.SelLength = 4;
  dialogs.QueueDefault();
  dialogs.QueueText("0");
  dialogs.QueueText("</h2>");
  ASSERT_FALSE(Press(MouseButton::Left).failed);
  EXPECT_EQ(Shown(0).def, "<h2>");
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"part two", ""}));
}

TEST_F(TitleButtonTest, LeftButtonStopsAndFallsBack) {
  dialogs.QueueText("exit");
  ASSERT_FALSE(Press(MouseButton::Left).failed);
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(fs::Exists(home + "/fz.txt"));

  // An empty left count or right part: both become 0 and 18 (the marker and 18 bytes).
  dialogs.QueueText("<h2>");
  dialogs.QueueText("-4");
  dialogs.QueueText("");
  ASSERT_FALSE(Press(MouseButton::Left).failed);
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"<h2>part two</h2> 第\xD2", "<h2></h2><p>no title</"}));
}

TEST_F(TitleButtonTest, BadNumbersAndShortTargetsChangeNothing) {
  struct Case {
    const char* why;
    std::vector<std::string> answers;
    std::string error;
  } cases[] = {
      {"left count no number", {"第", "x", "18"}, "'x' is not a valid integer value"},
      {"right part that starts with a digit", {"第", "-2", "18字"}, "'18字' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    for (const std::string& a : c.answers) dialogs.QueueText(a);
    FireResult r = Press(MouseButton::Left);
    EXPECT_TRUE(r.failed) << c.why;
    EXPECT_EQ(U(r.error), U(c.error)) << c.why;
    EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"a", "b"})) << c.why;
    EXPECT_FALSE(fs::Exists(home + "/fz.txt")) << c.why;
    EXPECT_FALSE(form->Minimized) << c.why;
  }
  // A title length that is no number: the smart rename changes nothing.
  dialogs.QueueText("长");
  FireResult r = Run("RadioButton10DblClick");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"a", "b"}));
  // More files than names: the list error, before any item changes.
  form->ListBox2.Items = {"a"};
  dialogs.QueueText("0");
  r = Press(MouseButton::Right);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "List index out of bounds (1)");
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"a"}));
}

// Names written into files, undone by the rewrite journal.
class TitleWritingTest : public StartedFormTest {
 protected:
  std::string LastJournal() {
    std::vector<fs::Entry> batches;
    if (!fs::ListDir(home + "/改写日记", batches) || batches.empty()) return "";
    std::sort(batches.begin(), batches.end(), [](const fs::Entry& a, const fs::Entry& b) { return a.name < b.name; });
    std::vector<fs::Entry> files;
    std::string folder = home + "/改写日记/" + batches.back().name;
    fs::ListDir(folder, files);
    for (const fs::Entry& e : files)
      if (e.name.size() > 4 && e.name.substr(e.name.size() - 4) == ".ini") return folder + "/" + e.name;
    return "";
  }
};

TEST_F(TitleWritingTest, TitleLinesOwnOrSameLine) {
  MakeFile(Path("t/a.txt"), "abc");
  MakeFile(Path("t/b.txt"), "");         // an empty file is an empty text, not the text before
  MakeFile(Path("t/c.mp3"), std::string("ID3\0\0x", 6));  // not text: left alone, counted
  form->ListBox1.Items = {Path("t/a.txt"), Path("t/b.txt"), Path("t/c.mp3"), Path("t/gone.txt")};
  form->ListBox2.Items = {"T", "U", "V", "W"};
  dialogs.QueueDefault();  // the default: a line of its own
  FireResult r = Run("N14Click");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(Path("t/a.txt")), "T\r\nabc\r\n");
  EXPECT_EQ(ReadAll(Path("t/b.txt")), "U\r\n\r\n");
  EXPECT_EQ(ReadAll(Path("t/c.mp3")), std::string("ID3\0\0x", 6));
  EXPECT_FALSE(fs::Exists(Path("t/gone.txt")));
  EXPECT_EQ(U(form->Caption), U("写入完成  跳过非文本文件: 1"));
  EXPECT_EQ(U(form->AppTitle()), U("当前:4剩余:0"));
  EXPECT_EQ(dialogs.shown.back().caption, "默认创建新行建标题    ");
  EXPECT_EQ(dialogs.shown.back().text, "其他则添在同行前      ");
  EXPECT_EQ(dialogs.shown.back().def, "1");
  EXPECT_FALSE(form->Minimized);

  // Any other answer: on the first line. The journal of the first batch still undoes it.
  std::string first = LastJournal();
  ASSERT_FALSE(first.empty());
  MakeFile(Path("t/d.txt"), "abc");
  form->ListBox1.Items = {Path("t/d.txt")};
  dialogs.QueueText("2");
  ASSERT_FALSE(Run("N14Click").failed);
  EXPECT_EQ(ReadAll(Path("t/d.txt")), "Tabc\r\n");
  EXPECT_EQ(form->Caption, "写入完成");
  RewriteRestore back = RestoreRewriteJournal(first);
  EXPECT_EQ(back.restored, 2u);
  EXPECT_EQ(ReadAll(Path("t/a.txt")), "abc");
  EXPECT_EQ(ReadAll(Path("t/b.txt")), "");

  // Fewer names than files: nothing is written.
  form->ListBox1.Items = {Path("t/a.txt"), Path("t/d.txt")};
  form->ListBox2.Items = {"X"};
  r = Run("N14Click");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(ReadAll(Path("t/a.txt")), "abc");
}

TEST_F(TitleWritingTest, HtmlTitles) {
  MakeFile(Path("h/a.htm"), "<title>Old</title><h1>Old</h1>");
  MakeFile(Path("h/b.htm"), "<head><title></title></head><body><p></p><br><br></body>");
  MakeFile(Path("h/c.htm"), "<p>no title</p>");
  form->ListBox1.Items = {Path("h/a.htm"), Path("h/b.htm"), Path("h/c.htm")};
  form->ListBox2.Items = {"New", "第二页", "C"};
  FireResult r = Run("text1Click");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(Path("h/a.htm")), "<title>New</title><h1>New</h1>\r\n");
  // An empty title: the page gets one title and nothing else changes.
  EXPECT_EQ(U(ReadAll(Path("h/b.htm"))), U("<head><title>第二页</title></head><body><p></p><br><br></body>\r\n"));
  EXPECT_EQ(ReadAll(Path("h/c.htm")), "<p>no title</p>");
  EXPECT_EQ(form->Caption, "00");  // the last page has neither tag
  EXPECT_EQ(U(form->AppTitle()), U("当前:3剩余:0"));
  RewriteRestore back = RestoreRewriteJournal(LastJournal());
  EXPECT_EQ(back.restored, 2u);
  EXPECT_EQ(ReadAll(Path("h/a.htm")), "<title>Old</title><h1>Old</h1>");

  // The caption: where <title> and </title> stand in the last page; a skipped last page: 00.
  form->ListBox1.Items = {Path("h/c.htm"), Path("h/a.htm")};
  form->ListBox2.Items = {"C", "A"};
  ASSERT_FALSE(Run("text1Click").failed);
  EXPECT_EQ(form->Caption, "111");
  form->ListBox1.Items = {Path("h/a.htm"), Path("h/missing.htm")};
  ASSERT_FALSE(Run("text1Click").failed);
  EXPECT_EQ(form->Caption, "00");
  // Lists of different lengths: nothing happens.
  form->ListBox2.Items = {"A"};
  form->Caption = "before";
  ASSERT_FALSE(Run("text1Click").failed);
  EXPECT_EQ(form->Caption, "before");
}
