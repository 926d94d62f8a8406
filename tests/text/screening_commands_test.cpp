#include <gtest/gtest.h>

#include "base/fs.h"
#include "base/gbk.h"
#include "fixture.h"

namespace {
std::string U(const std::string& gbkText) { return gbk::ToUtf8(gbkText); }
}  // namespace

class ScreeningTest : public StartedFormTest {
 protected:
  void List(std::vector<std::string> rel) {
    std::vector<std::string> paths;
    for (const std::string& r : rel) paths.push_back(Path(r));
    form->ListBox4.Assign(paths);
  }
  std::string ListFile(const std::vector<std::string>& rel) {
    std::string t;
    for (const std::string& r : rel) t += Path(r) + "\r\n";
    return t + "\r\n";
  }
  void Select(const std::string& text) {
    form->FnemYenf5.Text = text;
    form->FnemYenf5.SelStart = 0;
    form->FnemYenf5.SelLength = static_cast<int>(text.size());
  }
};

TEST_F(ScreeningTest, TextThatOccursTooSeldom) {
  MakeFile(Path("s/0.txt"), "没有");
  MakeFile(Path("s/2.txt"), "第一第二");
  MakeFile(Path("s/5.txt"), "第第第第第");
  MakeFile(Path("s/e.txt"), "");  // empty after a file with five: judged as empty, so listed
  List({"s/0.txt", "s/2.txt", "s/5.txt", "s/e.txt", "s/missing.txt"});
  Select("第");
  dialogs.QueueDefault();
  FireResult r = Run("N89Click");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(home + "/fz.txt"), ListFile({"s/0.txt", "s/2.txt", "s/e.txt", "s/missing.txt"}));
  EXPECT_EQ(U(form->Caption), U("字符重复不足文件: 4 文件表单已复制"));
  EXPECT_EQ(U(form->AppTitle()), U("当前:5剩余:0"));
  EXPECT_EQ(dialogs.shown.back().caption, "筛选不含字符,或重复数不到此数文件　");
  EXPECT_EQ(dialogs.shown.back().text, "录入重复上限  ");
  EXPECT_EQ(dialogs.shown.back().def, "3");
  EXPECT_FALSE(form->Minimized);
  EXPECT_EQ(form->ListBox4.Count(), 5);  // the list is not changed

  // Nothing selected: no prompt, nothing written.
  fs::DeleteFile(home + "/fz.txt");
  form->FnemYenf5.SelLength = 0;
  size_t shown = dialogs.shown.size();
  ASSERT_FALSE(Run("N89Click").failed);
  EXPECT_EQ(dialogs.shown.size(), shown);
  EXPECT_FALSE(fs::Exists(home + "/fz.txt"));
  // A limit that is no number: nothing written, the window not minimised.
  Select("第");
  dialogs.QueueText("三");
  r = Run("N89Click");
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(fs::Exists(home + "/fz.txt"));
  EXPECT_EQ(window.minimized, 1);
}

TEST_F(ScreeningTest, AllLinesShort) {
  const std::string l110(110, 'x'), l40(40, 'y'), l200(200, 'z'), l111(111, 'w');
  MakeFile(Path("l/a.txt"), l110 + "\r\n" + l40 + "\r\n" + l200);
  MakeFile(Path("l/b.txt"), l111 + "\r\nshort\r\n");
  MakeFile(Path("l/c.txt"), "");  // after a file with a long line: empty, so listed
  MakeFile(Path("l/d.txt"), std::string(3000, 'q'));
  List({"l/a.txt", "l/b.txt", "l/c.txt", "l/d.txt"});
  dialogs.QueueDefault();  // 110
  FireResult r = Run("N102Click");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(home + "/fz.txt"), ListFile({"l/a.txt", "l/c.txt", "l/d.txt"}));
  EXPECT_EQ(U(form->Caption), U("行距不足所输值文件: 3 文件表单已复制"));
  EXPECT_EQ(dialogs.shown.back().caption, "筛选所有行不足一定数文件　");
  EXPECT_EQ(dialogs.shown.back().text, "录入字符数  ");
  EXPECT_EQ(dialogs.shown.back().def, "110");
  // A selection gives the limit, without a prompt: 5 bytes.
  size_t shown = dialogs.shown.size();
  Select("abcde");
  ASSERT_FALSE(Run("N102Click").failed);
  EXPECT_EQ(dialogs.shown.size(), shown);
  EXPECT_EQ(ReadAll(home + "/fz.txt"), ListFile({"l/c.txt", "l/d.txt"}));
}

TEST_F(ScreeningTest, FirstLine) {
  MakeFile(Path("f/a.txt"), "\r\n正文");
  MakeFile(Path("f/b.txt"), "第一章 山门\r\n");
  MakeFile(Path("f/c.txt"), "第一章　山门\n");
  MakeFile(Path("f/d.txt"), "序\r\n");
  MakeFile(Path("f/e.txt"), "");  // after d.txt: judged as empty, not by the line "序"
  MakeFile(Path("f/g.txt"), "no line end");
  List({"f/a.txt", "f/b.txt", "f/c.txt", "f/d.txt", "f/e.txt", "f/g.txt"});
  struct Case {
    std::string answer;
    std::vector<std::string> want;
  } cases[] = {
      {"0", {"f/a.txt", "f/e.txt", "f/g.txt"}},
      {"1", {"f/b.txt", "f/c.txt"}},
      {"8", {"f/d.txt"}},
      {"13", {"f/b.txt", "f/c.txt", "f/d.txt"}},  // 11 and 12 bytes
  };
  for (const Case& c : cases) {
    form->FnemYenf5.SelLength = 0;
    dialogs.QueueText(c.answer);
    FireResult r = Run("N105Click");
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(ReadAll(home + "/listbox4S.txt"), ListFile(c.want)) << c.answer;
    EXPECT_EQ(U(form->Caption), U("找到记录: " + std::to_string(c.want.size()) + "  (表单已导出)"));
    // The first file as stored, without the display conversion.
    EXPECT_EQ(form->FnemYenf5.Text, "\r\n正文");
  }
  EXPECT_EQ(dialogs.shown.back().caption, "输入首行字符数     ");
  EXPECT_EQ(dialogs.shown.back().text, "筛选大于此数文件   ");
  EXPECT_EQ(dialogs.shown.back().def, "1");
  EXPECT_EQ(U(form->AppTitle()), U("当前:6剩余:0"));

  // An empty list: an empty result, then the list error when the first file is to be shown.
  form->ListBox4.Clear();
  dialogs.QueueText("0");
  FireResult r = Run("N105Click");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "List index out of bounds (0)");
  EXPECT_EQ(ReadAll(home + "/listbox4S.txt"), "\r\n");
}

TEST_F(ScreeningTest, NamesThatBeginAlikeAndNameFilter) {
  List({"n/abcd1.txt", "n/abcd2.txt", "n/xy", "n/abcd3.txt", "n/efgh1.txt"});
  dialogs.QueueText("4");
  ASSERT_FALSE(Run("N76Click").failed);
  EXPECT_EQ(form->ListBox4.Items,
            (std::vector<std::string>{Path("n/abcd1.txt"), Path("n/abcd2.txt"), Path("n/abcd3.txt")}));
  EXPECT_EQ(dialogs.shown.back().caption, "保留前N位相同表单");
  EXPECT_EQ(dialogs.shown.back().text, "文件路径列表有效");
  EXPECT_EQ(dialogs.shown.back().def, "8");
  dialogs.QueueText("x");
  EXPECT_TRUE(Run("N76Click").failed);
  form->ListBox4.Clear();
  dialogs.QueueText("x");  // an empty list reads no number
  EXPECT_FALSE(Run("N76Click").failed);

  // The name filter works on the list the menu was opened on, its name in any case.
  form->ListBox2.Items = {"第一章", "序", "第二章"};
  form->ListBox3.Items = {"txt", "txt", "txt"};
  Event e;
  e.owner = "listbox2";
  dialogs.QueueText("章");
  ASSERT_FALSE(Run("N44Click", e).failed);
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"第一章", "第二章"}));
  EXPECT_EQ(form->ListBox3.Count(), 3);
  EXPECT_EQ(dialogs.shown.back().caption, "按文件    ");
  EXPECT_EQ(dialogs.shown.back().text, "筛选表单     ");
  EXPECT_EQ(dialogs.shown.back().def, "");
  dialogs.QueueText("");  // an empty answer: nothing
  ASSERT_FALSE(Run("N44Click", e).failed);
  EXPECT_EQ(form->ListBox2.Count(), 2);
  // The menu never opened: no list is filtered.
  dialogs.QueueText("第一");
  ASSERT_FALSE(Run("N44Click").failed);
  EXPECT_EQ(form->ListBox2.Count(), 2);
  // F1 released in ListBox4 runs it on ListBox4.
  List({"n/第一章.txt", "n/序.txt"});
  dialogs.QueueText("章");
  Event key;
  key.key = vk::F1;
  ASSERT_FALSE(Fire(*form, "ListBox4", "OnKeyUp", key).failed);
  EXPECT_EQ(form->ListBox4.Items, (std::vector<std::string>{Path("n/第一章.txt")}));
}

TEST_F(ScreeningTest, BytePositionTableBesideTheFile) {
  MakeFile(Path("b/book.txt"), "ABCDEFG");
  List({"b/book.txt"});
  form->ListBox4.ItemIndex = 0;
  dialogs.QueueDefault();
  FireResult r = Run("N104Click");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(Path("b/book.txt.txt")), "1 *ABC* 7\r\n4 *DEF* 4\r\n7=G=1\r\n");
  EXPECT_EQ(dialogs.shown.back().caption, "选择字符间距，过长可能遗漏     ");
  EXPECT_EQ(dialogs.shown.back().text, "当前为默认值   ");
  EXPECT_EQ(dialogs.shown.back().def, "3");
  EXPECT_EQ(U(form->AppTitle()), U("当前:2剩余:0"));
  EXPECT_EQ(window.minimized, 0);

  // An earlier table is replaced; its content is kept in the rewrite journal.
  MakeFile(Path("b/book.txt.txt"), "my notes");
  dialogs.QueueText("4");
  ASSERT_FALSE(Run("N104Click").failed);
  EXPECT_EQ(ReadAll(Path("b/book.txt.txt")), "1 *ABCD* 7\r\n5=EFG=3\r\n");
  std::vector<fs::Entry> batches;
  ASSERT_TRUE(fs::ListDir(home + "/改写日记", batches));
  EXPECT_EQ(batches.size(), 1u);

  dialogs.QueueText("0");
  r = Run("N104Click");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "Division by zero");
  form->ListBox4.ItemIndex = -1;
  r = Run("N104Click");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "Cannot open file \"\"");
}
