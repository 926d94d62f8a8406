#include <gtest/gtest.h>

#include "base/fs.h"
#include "fixture.h"

class RestoreTest : public StartedFormTest {
 protected:
  std::string Journal(const std::string& name, const std::vector<std::string>& pairs) {
    std::string text = "[new-old]\r\n";
    for (const std::string& p : pairs) text += p + "\r\n";
    std::string path = home + "/" + name;
    MakeFile(path, text + "\r\n");
    return path;
  }
};

TEST_F(RestoreTest, RenameRestorePutsBackWhatIsStillThereAndRefreshes) {
  MakeFile(Path("x.txt"), "A");
  MakeFile(Path("b.txt"), "B");  // b.txt was restored already (or never renamed)
  MakeFile(Path("taken.txt"), "T");
  MakeFile(Path("z.txt"), "Z");
  MakeDir(Path("newdir"));
  Browse(start);
  std::string j = Journal("ren.ini", {Path("x.txt") + "=" + Path("a.txt"), Path("y.txt") + "=" + Path("b.txt"),
                                      Path("z.txt") + "=" + Path("taken.txt"), "no pair",
                                      Path("newdir") + "=" + Path("olddir")});
  dialogs.QueueFiles({j, home + "/ignored.ini"});
  Run("RadioButton7Click");
  EXPECT_EQ(ReadAll(Path("a.txt")), "A");
  EXPECT_EQ(ReadAll(Path("b.txt")), "B");
  EXPECT_EQ(ReadAll(Path("taken.txt")), "T");  // an old name now taken: the item stays
  EXPECT_EQ(ReadAll(Path("z.txt")), "Z");
  EXPECT_TRUE(fs::DirExists(Path("olddir")));
  EXPECT_TRUE(form->RadioButton7.Checked());
  EXPECT_EQ(form->ListBox1.Items, (std::vector<std::string>{Path("a.txt"), Path("b.txt"), Path("taken.txt"),
                                                           Path("z.txt")}));
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].kind, "open");
  EXPECT_EQ(dialogs.shown[0].text, "inifile|*.ini|allfile|*.* ");
  EXPECT_EQ(dialogs.shown[0].def, home + "/" + "改名日记");
}

TEST_F(RestoreTest, CancelledRenameRestoreStillRefreshes) {
  MakeFile(Path("a.txt"));
  Browse(start);
  form->ListBox1.Assign({"stale"});
  Run("RadioButton7Click");
  EXPECT_EQ(form->ListBox1.Items, std::vector<std::string>{Path("a.txt")});
}

TEST_F(RestoreTest, MoveRestoreMovesBackOnlyWhereTheOldPlaceIsFree) {
  MakeDir(Path("dest"));
  MakeDir(Path("src"));
  MakeFile(Path("dest/a.txt"), "moved");
  MakeFile(Path("dest/b.txt"), "copy");
  MakeFile(Path("src/b.txt"), "original");  // a copy's original is still there
  std::string j = Journal("fd3.ini", {Path("dest/a.txt") + "=" + Path("src/a.txt"),
                                      Path("dest/b.txt") + "=" + Path("src/b.txt"),
                                      Path("dest/c.txt") + "=" + Path("src/c.txt")});
  // The form's own filter until a rename restore replaces it; the folder of the move journals.
  dialogs.QueueFiles({j});
  Run("N8Click");
  EXPECT_EQ(ReadAll(Path("src/a.txt")), "moved");
  EXPECT_FALSE(fs::Exists(Path("dest/a.txt")));
  EXPECT_EQ(ReadAll(Path("src/b.txt")), "original");
  EXPECT_EQ(ReadAll(Path("dest/b.txt")), "copy");
  EXPECT_EQ(form->ListBox1.Count(), 3);  // the journal's lines stay in the list
  EXPECT_EQ(dialogs.shown.back().text, "1 移动恢复|fd*.ini|2 改名恢复|ren*.ini|inifile|*.ini|allfile|*.*");
  EXPECT_EQ(dialogs.shown.back().def, home + "/" + "移动日记");
  // After a rename restore the dialog keeps the shorter filter.
  dialogs.QueueCancel();
  Run("RadioButton7Click");
  form->ListBox1.Assign({"x"});
  Run("N8Click");
  EXPECT_EQ(dialogs.shown.back().text, "inifile|*.ini|allfile|*.* ");
  EXPECT_TRUE(form->ListBox1.Items.empty());  // cancelled: the list stays empty
}

TEST_F(RestoreTest, NamesHoldingAnEqualsSignComeBackToo) {
  // Both the new and the old name hold "=": the split falls where the left side is on disk.
  MakeFile(Path("a=b.txt"), "A");
  MakeFile(Path("plain.txt"), "P");
  std::string j = Journal("ren.ini", {Path("a=b.txt") + "=" + Path("x=y.txt"), Path("plain.txt") + "=" + Path("p=q.txt")});
  dialogs.QueueFiles({j});
  Run("RadioButton7Click");
  EXPECT_EQ(ReadAll(Path("x=y.txt")), "A");
  EXPECT_EQ(ReadAll(Path("p=q.txt")), "P");
  EXPECT_FALSE(fs::Exists(Path("a=b.txt")));
}
