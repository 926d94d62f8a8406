/*
 * Tests commands that act on the entries of ListBox1, paired by position with ListBox2 and
 * ListBox3. They cover backup into the browsed folder, sending one file into each listed folder,
 * and opening entries through the shell stub. They also cover isolating renamed files into a
 * folder of their own, which writes a move journal that N8 reads to put each file back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include "base/fs.h"
#include "fixture.h"

namespace {

class ListedFiles : public StartedFormTest {
 protected:
  // Selects the entry by setting ItemIndex to its position. A name missing from FileListBox1 fails
  // the test and leaves ItemIndex unchanged.
  void SelectFileEntry(const std::string& name) {
    auto& items = form->FileListBox1.Items;
    auto it = std::find(items.begin(), items.end(), name);
    ASSERT_NE(it, items.end()) << name;
    form->FileListBox1.ItemIndex = static_cast<int>(it - items.begin());
  }
};

// ListBox2 gives each file's path relative to src, and the copy goes to bak plus that path.
// pop/a.txt exists there and is kept, while pop/x/b.txt is created with its folder. A No answer
// copies nothing.
TEST_F(ListedFiles, BackupMirrorsRelativePathsWithoutOverwriting) {
  MakeFile(Path("src/pop/a.txt"), "A");
  MakeFile(Path("src/pop/x/b.txt"), "B");
  MakeFile(Path("bak/pop/a.txt"), "older A");
  Browse(Path("bak"));
  // as a file find below src/pop lists them
  form->ListBox1.Items = {Path("src/pop/a.txt"), Path("src/pop/x/b.txt")};
  form->ListBox2.Items = {"/pop/a.txt", "/pop/x/b.txt"};
  dialogs.QueueNo();
  Run("N20Click");
  EXPECT_FALSE(fs::Exists(Path("bak/pop/x")));
  EXPECT_EQ(dialogs.shown.back().text, "请确认是否备份或还原到当前目录（相同文件不覆盖）！");
  dialogs.QueueYes();
  Run("N20Click");
  EXPECT_EQ(ReadAll(Path("bak/pop/a.txt")), "older A");
  EXPECT_EQ(ReadAll(Path("bak/pop/x/b.txt")), "B");
}

TEST_F(ListedFiles, BackupWithUnequalListsOnlySaysSo) {
  MakeFile(Path("src/a.txt"));
  Browse(Path("src"));
  // An empty ListBox2 and one longer than ListBox1 both draw the same message, and the working
  // folder stays src.
  for (auto names : {std::vector<std::string>{}, std::vector<std::string>{"a", "b"}}) {
    form->ListBox2.Items = names;
    dialogs.QueueYes();
    Run("N20Click");
    EXPECT_EQ(dialogs.shown.back().text, "请先清空最右边表框，再查找出将要备份的所有文件");
  }
  EXPECT_EQ(fs::CurrentDir(), Path("src"));
}

// The file selected in FileListBox1 is copied into each folder listed in ListBox1. It replaces
// t1's copy and creates t2's. t3's link becomes a regular file, while the link's target keeps its
// text.
TEST_F(ListedFiles, SendReplacesCopiesInEveryListedFolder) {
  MakeFile(Path("s/note.txt"), "new");
  MakeFile(Path("t1/note.txt"), "old");
  MakeDir(Path("t2"));
  MakeFile(root + "/elsewhere.txt", "not mine");
  MakeDir(Path("t3"));
  ASSERT_EQ(::symlink((root + "/elsewhere.txt").c_str(), Path("t3/note.txt").c_str()), 0);
  Browse(Path("s"));
  form->ListBox1.Items = {Path("t1"), Path("t2"), Path("t3"), Path("s"), Path("s/note.txt"), Path("missing")};
  Run("N21Click");  // no entry selected: nothing happens
  EXPECT_EQ(ReadAll(Path("t1/note.txt")), "old");
  SelectFileEntry("note.txt");
  Run("N21Click");
  EXPECT_EQ(ReadAll(Path("t1/note.txt")), "new");
  EXPECT_EQ(ReadAll(Path("t2/note.txt")), "new");
  EXPECT_EQ(ReadAll(Path("t3/note.txt")), "new");
  EXPECT_FALSE(fs::IsLink(Path("t3/note.txt")));
  EXPECT_EQ(ReadAll(root + "/elsewhere.txt"), "not mine");
  // the copy into the file's own folder leaves it whole
  EXPECT_EQ(ReadAll(Path("s/note.txt")), "new");
}

// N39 opens only the current item, and nothing at ItemIndex -1. N40 opens every item in list
// order, appending to the shell's record.
TEST_F(ListedFiles, OpenTheCurrentOrEveryItem) {
  form->ListBox1.Items = {"/a.txt", "/b.txt"};
  form->ListBox1.ItemIndex = -1;
  Run("N39Click");
  EXPECT_TRUE(shell.opened.empty());
  form->ListBox1.ItemIndex = 1;
  Run("N39Click");
  EXPECT_EQ(shell.opened, std::vector<std::string>{"/b.txt"});
  Run("N40Click");
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"/b.txt", "/a.txt", "/b.txt"}));
}

// ListBox2 and ListBox3 give the new names and extensions, and the files go into a folder under
// top. z/e.txt already holds the name e.txt, so it moves in too, and the renamed d.txt becomes
// e1.txt.
TEST_F(ListedFiles, IsolationMovesRenamedFilesAndTheOnesHoldingTheirNames) {
  MakeFile(Path("x/a.txt"), "xa");
  MakeFile(Path("y/b.txt"), "yb");
  MakeFile(Path("z/d.txt"), "zd");
  MakeFile(Path("z/e.txt"), "holder of e");
  MakeDir(Path("top"));
  Browse(Path("top"));
  form->ListBox1.Items = {Path("x/a.txt"), Path("y/b.txt"), Path("z/d.txt")};
  form->ListBox2.Items = {"c", "c", "e:"};
  form->ListBox3.Items = {"txt", "txt", "txt"};
  dialogs.QueueYes();
  Run("N101Click");
  // Of two items named c the first goes; the second would stay behind as y/c.txt, so it is
  // refused and left as it was.
  EXPECT_EQ(dialogs.shown.back().text, "1 个文件不能改名：b.txt（与第1行的新名相同）。改其余的？");
  std::string iso = Path("top/同名文件/");
  EXPECT_EQ(ReadAll(iso + "c.txt"), "xa");
  EXPECT_EQ(ReadAll(Path("y/b.txt")), "yb");
  EXPECT_FALSE(fs::Exists(Path("y/c.txt")));
  EXPECT_EQ(ReadAll(iso + "e1.txt"), "zd");
  EXPECT_EQ(ReadAll(iso + "e.txt"), "holder of e");
  // The window title and the form's title agree at the end of the run, and the form is not left
  // minimized.
  EXPECT_EQ(window.titles.back(), "当前:3剩余:0");
  EXPECT_EQ(form->AppTitle(), "当前:3剩余:0");
  EXPECT_FALSE(form->Minimized);
  EXPECT_EQ(form->StatusLine, "隔离 2 个，1 个文件不能改名：b.txt（与第1行的新名相同）");

  // The journal holds the steps that took place: its restore gives every file back its place.
  std::vector<std::string> journals = VisibleNames(home + "/移动日记");
  ASSERT_EQ(journals.size(), 1u);
  dialogs.QueueFiles({home + "/移动日记/" + journals[0]});
  Run("N8Click");
  EXPECT_EQ(ReadAll(Path("x/a.txt")), "xa");
  EXPECT_EQ(ReadAll(Path("y/b.txt")), "yb");
  EXPECT_EQ(ReadAll(Path("z/d.txt")), "zd");
  EXPECT_EQ(ReadAll(Path("z/e.txt")), "holder of e");
  EXPECT_FALSE(fs::Exists(iso + "c.txt"));
}

}  // namespace
