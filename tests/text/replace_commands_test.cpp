#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/fs.h"
#include "undo/rewrite_journal.h"
#include "fixture.h"

namespace {

// The inode of a file: a rewrite puts new content in place under a new inode.
ino_t Inode(const std::string& path) {
  struct stat st;
  return ::stat(fs::ToNative(path).c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

class ReplaceCommandsTest : public StartedFormTest {
 protected:
  // Every list of a rewrite batch under the program folder, oldest first by name.
  std::vector<std::string> Journals() {
    std::vector<std::string> lists;
    std::string root = home + "/改写日记";
    std::vector<fs::Entry> batches;
    fs::ListDir(root, batches);
    for (const fs::Entry& b : batches) {
      std::vector<fs::Entry> files;
      fs::ListDir(root + "/" + b.name, files);
      for (const fs::Entry& f : files)
        if (f.name.size() > 4 && f.name.compare(f.name.size() - 4, 4, ".ini") == 0) lists.push_back(root + "/" + b.name + "/" + f.name);
    }
    return lists;
  }
  void List(std::vector<std::string> items) { form->ListBox4.Assign(items); }
  // Yes, then the find text, the replacement and the two byte counts.
  void QuickAnswers(const std::string& find, const std::string& rep, const std::string& before = "0",
                    const std::string& after = "0") {
    dialogs.QueueYes();
    for (const std::string& a : {find, rep, before, after}) dialogs.QueueText(a);
  }
  std::string NotFoundList() { return ReadAll(home + "/listbox4S.txt"); }
};

TEST_F(ReplaceCommandsTest, QuickReplaceRewritesOnlyWhatChangesAndListsTheRest) {
  std::string a = Path("a.txt"), b = Path("b.txt"), c = Path("c.txt"), bin = Path("song.mp3");
  MakeFile(a, "x旧y旧z");
  MakeFile(b, "nothing here");
  MakeFile(c, "");
  MakeFile(bin, std::string("ID3\0旧", 6));
  List({a, b, c, Path("missing.txt"), bin});
  ino_t bInode = Inode(b);
  QuickAnswers("旧", "新");
  FireResult r = Run("N42Click");
  ASSERT_FALSE(r.failed) << r.error;

  EXPECT_EQ(ReadAll(a), "x新y新z\r\n");
  // Without the find text: listed, counted, and left exactly as it was.
  EXPECT_EQ(ReadAll(b), "nothing here");
  EXPECT_EQ(Inode(b), bInode);
  EXPECT_EQ(ReadAll(c), "");
  EXPECT_EQ(ReadAll(bin), std::string("ID3\0旧", 6));  // not text: never rewritten
  EXPECT_EQ(NotFoundList(), b + "\r\n" + bin + "\r\n\r\n");
  // The empty and the missing file count as replaced, as the count of the list says.
  EXPECT_EQ(form->Caption, " 替换:3 未替换:2未替换文件名已导出");
  EXPECT_EQ(window.titles.back(), "当前:5 剩:0");
  EXPECT_EQ(window.minimized, 1);
  EXPECT_FALSE(form->Minimized);
  // The editor shows the first file as it is on disk.
  EXPECT_EQ(form->FnemYenf5.Text, "x新y新z\r\n");

  // The batch can be undone.
  std::vector<std::string> journals = Journals();
  ASSERT_EQ(journals.size(), 1u);
  RewriteRestore back = RestoreRewriteJournal(journals[0]);
  EXPECT_EQ(back.restored, 1u);
  EXPECT_EQ(ReadAll(a), "x旧y旧z");
}

TEST_F(ReplaceCommandsTest, QuickReplaceModesAndBytesAround) {
  std::string f = Path("f.txt");
  struct Case {
    const char* why;
    std::string text, edit19, find, rep, before, after, want;
  } cases[] = {
      {"mode 1 when the find field is exactly 1", "aXbXc", "1", "X", "-", "0", "0", "a-bXc\r\n"},
      {"mode 2 otherwise", "aXbXc", "11", "X", "-", "0", "0", "a-b-c\r\n"},
      {"a byte on each side", "x旧y", "", "旧", "新", "1", "1", "新\r\n"},
      {"negative counts delete nothing", "x旧y", "", "旧", "新", "-3", "-1", "x新y\r\n"},
      {"replacing keeps forming the find text: each once", "aab", "", "ab", "bbaa", "0", "0", "abbaa\r\n"},
  };
  for (const Case& c : cases) {
    MakeFile(f, c.text);
    List({f});
    form->Edit19.SetText(c.edit19);
    QuickAnswers(c.find, c.rep, c.before, c.after);
    FireResult r = Run("N42Click");
    ASSERT_FALSE(r.failed) << c.why << ": " << r.error;
    EXPECT_EQ(ReadAll(f), c.want) << c.why;
  }
}

TEST_F(ReplaceCommandsTest, TheEditorShowsTheFirstFileAsTheWholeBatchLeftIt) {
  // Listed twice in mode 1: the second turn rewrites the file the first turn wrote.
  std::string f = Path("f.txt");
  MakeFile(f, "旧旧");
  List({f, f});
  form->Edit19.SetText("1");
  QuickAnswers("旧", "新");
  ASSERT_FALSE(Run("N42Click").failed);
  EXPECT_EQ(ReadAll(f), "新新\r\n\r\n");
  EXPECT_EQ(form->FnemYenf5.Text, "新新\r\n\r\n");
  // Written once and not touched since: shown as written.
  List({f});
  form->Edit19.SetText("");
  QuickAnswers("新新", "x");
  ASSERT_FALSE(Run("N42Click").failed);
  EXPECT_EQ(form->FnemYenf5.Text, "x\r\n\r\n\r\n");
  EXPECT_EQ(ReadAll(f), form->FnemYenf5.Text);
}

TEST_F(ReplaceCommandsTest, QuickReplaceStopsOnBadInputWithoutTouchingAFile) {
  std::string f = Path("f.txt");
  MakeFile(f, "abc");
  List({f});
  // Empty find text, and a find text inside its replacement: nothing at all, no list written.
  for (auto [find, rep] : {std::pair<std::string, std::string>{"", "x"}, {"b", "xbx"}}) {
    QuickAnswers(find, rep);
    FireResult r = Run("N42Click");
    EXPECT_FALSE(r.failed) << r.error;
    EXPECT_EQ(ReadAll(f), "abc");
    EXPECT_FALSE(fs::Exists(home + "/listbox4S.txt"));
  }
  // A byte count that is no number: the conversion error, before the window is minimised.
  int minimized = window.minimized;
  QuickAnswers("b", "x", "two");
  FireResult r = Run("N42Click");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "'two' is not a valid integer value");
  EXPECT_EQ(window.minimized, minimized);
  EXPECT_EQ(ReadAll(f), "abc");
  // Not confirmed: no file touched, the first file shown all the same.
  dialogs.QueueNo();
  EXPECT_FALSE(Run("N42Click").failed);
  EXPECT_EQ(form->FnemYenf5.Text, "abc");
  EXPECT_EQ(ReadAll(f), "abc");
  EXPECT_TRUE(Journals().empty());
}

TEST_F(ReplaceCommandsTest, AReadOnlyFileIsLeftAloneAndNamedAfterTheOthersAreDone) {
  std::string a = Path("a.txt"), ro = Path("ro.txt"), c = Path("c.txt");
  for (const std::string& p : {a, ro, c}) MakeFile(p, "old");
  ::chmod(fs::ToNative(ro).c_str(), 0444);
  List({a, ro, c});
  QuickAnswers("old", "new");
  FireResult r = Run("N42Click");
  EXPECT_TRUE(r.failed);
  EXPECT_NE(r.error.find(ro), std::string::npos) << r.error;
  EXPECT_EQ(ReadAll(a), "new\r\n");
  EXPECT_EQ(ReadAll(ro), "old");
  EXPECT_EQ(ReadAll(c), "new\r\n");
  EXPECT_EQ(NotFoundList(), ro + "\r\n\r\n");
  EXPECT_EQ(form->Caption, " 替换:2 未替换:1未替换文件名已导出");
  EXPECT_FALSE(form->Minimized);
}

TEST_F(ReplaceCommandsTest, AnEmptyListEndsWithTheListIndexErrorAfterTheWork) {
  List({});
  QuickAnswers("a", "b");
  FireResult r = Run("N42Click");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "List index out of bounds (0)");
  EXPECT_EQ(NotFoundList(), "\r\n");
  EXPECT_FALSE(form->Minimized);
  // The stable engine has nothing to do and says nothing.
  EXPECT_FALSE(Run("N210Click").failed);
}

TEST_F(ReplaceCommandsTest, StableReplaceSavesTheDisplayTextWithTheReplacements) {
  std::string page = Path("p.htm"), plain = Path("q.txt");
  MakeFile(page, "<p>旧文</p>");
  MakeFile(plain, "没有");
  List({page, plain});
  ino_t plainInode = Inode(plain);
  form->CheckBox1.Checked = true;
  form->CheckBox4.Checked = true;
  form->HoldFlag = 1;
  form->Edit19.SetText("旧");
  form->Edit20.SetText("新");
  FireResult r = Run("N210Click");
  ASSERT_FALSE(r.failed) << r.error;
  // The tags go with the display conversion; the display's line end and the save's follow.
  EXPECT_EQ(ReadAll(page), "新文\r\n\r\n");
  EXPECT_EQ(ReadAll(plain), "没有");
  EXPECT_EQ(Inode(plain), plainInode);
  EXPECT_EQ(form->HoldFlag, 0);
  EXPECT_FALSE(form->CheckBox4.Checked);
  EXPECT_FALSE(form->RadioButton12.Checked());
  EXPECT_EQ(form->MarkerLoop, 0);
  EXPECT_EQ(window.titles.back(), "当前文件：2 剩余：0");
  EXPECT_FALSE(form->Minimized);
  EXPECT_EQ(Journals().size(), 1u);
}

TEST_F(ReplaceCommandsTest, PairListsApplyOneAfterTheOther) {
  std::string a = Path("a.txt"), b = Path("b.txt");
  MakeFile(home + "/bt.txt", "甲->乙\r\n乙->丙\r\nskipped->\r\n  ->x\r\n");
  MakeFile(a, "甲乙");
  MakeFile(b, "丁");
  List({a, b});
  dialogs.QueueYes();
  FireResult r = Run("a2Click");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(a), "丙丙\r\n\r\n");  // one line end per pair that changed it
  EXPECT_EQ(ReadAll(b), "丁");
  // The list of the last pair run ("  " -> "x"): nothing held two blanks.
  EXPECT_EQ(NotFoundList(), a + "\r\n" + b + "\r\n\r\n");
  std::vector<std::string> titles = window.titles;
  EXPECT_NE(std::find(titles.begin(), titles.end(), "当前为:4剩余:0"), titles.end());
  EXPECT_EQ(Journals().size(), 1u);  // one batch for all pairs

  // The stable form, with the bar keeping the last pair.
  MakeFile(a, "甲乙");
  MakeFile(home + "/bt.txt", "甲->乙\n乙->丙\nlast->");
  EXPECT_FALSE(Run("N93Click").failed);
  EXPECT_EQ(ReadAll(a), "丙丙\r\n\r\n\r\n\r\n");  // the display's line end and the save's, twice
  EXPECT_EQ(form->Edit19.Text(), "last");
  EXPECT_EQ(form->Edit20.Text(), "");
  EXPECT_EQ(form->FnemYenf5.Text, ReadAll(a));
}

TEST_F(ReplaceCommandsTest, AMissingPairListIsNamed) {
  List({Path("a.txt")});
  for (const char* h : {"a2Click", "N93Click"}) {
    dialogs.shown.clear();
    EXPECT_FALSE(Run(h).failed);
    ASSERT_EQ(dialogs.shown.size(), 1u) << h;
    EXPECT_EQ(dialogs.shown[0].text, "nofile: " + home + "//bt.txt") << h;
  }
  EXPECT_EQ(window.minimized, 0);
}

TEST_F(ReplaceCommandsTest, CyclingReplacementCarriesItsTurnAcrossFiles) {
  std::string a = Path("a.txt"), b = Path("b.txt"), c = Path("c.txt");
  MakeFile(a, "F.F.F.F");
  MakeFile(b, "none");
  MakeFile(c, "F!");
  List({a, b, c});
  form->ListBox2.Assign({"一", "二", "三"});
  dialogs.QueueYes();
  dialogs.QueueText("F");
  FireResult r = Run("e1Click");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(ReadAll(a), "一.二.三.一\r\n");
  EXPECT_EQ(ReadAll(b), "none");
  EXPECT_EQ(ReadAll(c), "二!\r\n");
  EXPECT_EQ(dialogs.shown[2].text, "一\r\n二\r\n三");

  // A replacement holding the find text: every occurrence once, and the command ends.
  MakeFile(a, "FF");
  form->ListBox2.Assign({"FF"});
  dialogs.QueueYes();
  dialogs.QueueText("F");
  EXPECT_FALSE(Run("e1Click").failed);
  EXPECT_EQ(ReadAll(a), "FFFF\r\n");

  // No replacements: the list-index error before any file is touched.
  MakeFile(a, "F");
  form->ListBox2.Clear();
  dialogs.QueueYes();
  dialogs.QueueText("F");
  r = Run("e1Click");
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(ReadAll(a), "F");
  EXPECT_EQ(window.minimized, 2);
}
