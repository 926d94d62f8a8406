#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fs.h"
#include "fixture.h"
#include "rename/file_commands.h"

namespace {

class FilesDeletion : public StartedFormTest {
 protected:
  void Link(const std::string& target, const std::string& at) { ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0); }
  void ReadOnly(const std::string& p) { ::chmod(p.c_str(), 0444); }
  Event Key(int key) {
    Event e;
    e.key = key;
    return e;
  }
};

TEST_F(FilesDeletion, TreeWithLinksIsDeletedWithoutTouchingWhatTheyPointTo) {
  std::string outside = root + "/outside";
  MakeFile(outside + "/keep.txt", "precious");
  MakeFile(root + "/lone.txt", "also precious");
  MakeFile(Path("t/sub/a.txt"));
  Link(outside, Path("t/dirlink"));
  Link(outside, Path("t/sub/.hiddenlink"));
  Link(root + "/lone.txt", Path("t/filelink.txt"));
  Browse(Path("t"));
  ASSERT_FALSE(Run("DirectoryListBox1KeyDown", Key(vk::Delete)).failed);
  EXPECT_FALSE(fs::Exists(Path("t")));
  EXPECT_EQ(ReadAll(outside + "/keep.txt"), "precious");
  EXPECT_EQ(ReadAll(root + "/lone.txt"), "also precious");
  EXPECT_EQ(form->DirectoryListBox1.Directory, start);
  EXPECT_EQ(fs::CurrentDir(), start);
}

TEST_F(FilesDeletion, BrowsedFolderThatIsALinkLosesOnlyTheLink) {
  MakeFile(root + "/real/a.txt");
  Link(root + "/real", Path("via"));
  DeleteFolderTree(*form, Path("via"));
  EXPECT_FALSE(fs::Exists(Path("via")));
  EXPECT_TRUE(fs::FileExists(root + "/real/a.txt"));
}

TEST_F(FilesDeletion, DeleteKeyAsksNothingAndTakesHiddenAndReadOnlyFiles) {
  MakeFile(Path("t/.hidden.txt"));
  MakeFile(Path("t/ro.txt"));
  ReadOnly(Path("t/ro.txt"));
  MakeFile(Path("t/a/b/c.txt"));
  Browse(Path("t"));
  Run("DirectoryListBox1KeyDown", Key(vk::Delete));
  EXPECT_FALSE(fs::Exists(Path("t")));
  EXPECT_TRUE(dialogs.shown.empty() || dialogs.shown.back().kind != "confirm");
}

TEST_F(FilesDeletion, FunctionKeysInTheTreeRunTheFinds) {
  MakeFile(Path("t/d/a.txt"));
  Browse(Path("t"));
  struct Case {
    int key;
    std::vector<std::string> listed;
  } cases[] = {
      {vk::F1, {Path("t/d/a.txt")}},  // the file find, answered ".txt"
      {vk::F2, {Path("t/d")}},        // the folder find, answered ""
      {'A', {}},
  };
  for (const Case& c : cases) {
    form->ListBox1.Clear();
    dialogs.QueueText(c.key == vk::F1 ? ".txt" : "");
    Run("DirectoryListBox1KeyDown", Key(c.key));
    EXPECT_EQ(form->ListBox1.Items, c.listed) << c.key;
    dialogs.answers.clear();
  }
  EXPECT_TRUE(fs::FileExists(Path("t/d/a.txt")));
}

TEST_F(FilesDeletion, HiddenSubFolderStaysWithItsParents) {
  MakeFile(Path("t/a/.git/config"));
  MakeFile(Path("t/a/x.txt"));
  MakeFile(Path("t/b/y.txt"));
  DeleteFolderContents(Path("t/"), "*.*", true);
  EXPECT_TRUE(fs::FileExists(Path("t/a/.git/config")));
  EXPECT_FALSE(fs::Exists(Path("t/a/x.txt")));
  EXPECT_FALSE(fs::Exists(Path("t/b")));
  EXPECT_TRUE(fs::DirExists(Path("t/a")));
}

TEST_F(FilesDeletion, NonRecursiveTakesOnlyMatchingFiles) {
  MakeFile(Path("t/a.txt"));
  MakeFile(Path("t/b.doc"));
  MakeFile(Path("t/s/c.txt"));
  DeleteFolderContents(Path("t/"), "*.txt", false);
  EXPECT_FALSE(fs::Exists(Path("t/a.txt")));
  EXPECT_TRUE(fs::Exists(Path("t/b.doc")));
  EXPECT_TRUE(fs::Exists(Path("t/s/c.txt")));
}

TEST_F(FilesDeletion, RefusesVolumesHomeAndProgramFolders) {
  // A home folder of the test's own, so that a fault here cannot reach the real one.
  std::string savedHome = ::getenv("HOME") ? ::getenv("HOME") : "";
  std::string fakeHome = root + "/user";
  MakeFile(fakeHome + "/notes.txt");
  ::setenv("HOME", fakeHome.c_str(), 1);
  MakeFile(home + "/改名日记/ren.ini");
  MakeFile(config + "/tool.ini");
  // The volume root is only asked about: a fault there must not start deleting.
  EXPECT_TRUE(IsProtectedFolder(*form, "/"));
  for (const std::string& dir : {fakeHome, home, config, root}) {
    EXPECT_TRUE(IsProtectedFolder(*form, dir)) << dir;
    form->DirectoryListBox1.Directory = dir;
    dialogs.shown.clear();
    Run("DirectoryListBox1KeyDown", Key(vk::Delete));
    ASSERT_FALSE(dialogs.shown.empty()) << dir;
    EXPECT_EQ(dialogs.shown.back().text, "此目录不能删除：" + dir);
  }
  ::setenv("HOME", savedHome.c_str(), 1);
  EXPECT_TRUE(fs::FileExists(fakeHome + "/notes.txt"));
  EXPECT_TRUE(fs::FileExists(home + "/改名日记/ren.ini"));
  EXPECT_TRUE(fs::FileExists(config + "/tool.ini"));
  // A link to a protected folder is only a link.
  Link(config, Path("cfglink"));
  EXPECT_FALSE(IsProtectedFolder(*form, Path("cfglink")));
  EXPECT_FALSE(IsProtectedFolder(*form, start));
}

TEST_F(FilesDeletion, MenuDeleteAsksFirst) {
  MakeFile(Path("t/a.txt"));
  Browse(Path("t"));
  dialogs.QueueNo();
  Run("N4Click");
  EXPECT_TRUE(fs::FileExists(Path("t/a.txt")));
  EXPECT_EQ(dialogs.shown.back().text, "不可恢复，请确认是否删除！");
  dialogs.QueueYes();
  Run("N4Click");
  EXPECT_FALSE(fs::Exists(Path("t")));
  EXPECT_EQ(form->DirectoryListBox1.Directory, start);
}

TEST_F(FilesDeletion, MoveToCopiesThenDeletesAfterConfirmation) {
  MakeFile(Path("src/a.txt"), "A");
  MakeFile(Path("src/d/b.txt"), "B");
  Browse(Path("src"));
  dialogs.QueueFiles({Path("dst")});
  dialogs.QueueYes();
  Run("N35Click");
  EXPECT_EQ(ReadAll(Path("dst/a.txt")), "A");
  EXPECT_EQ(ReadAll(Path("dst/d/b.txt")), "B");
  EXPECT_FALSE(fs::Exists(Path("src")));
}

TEST_F(FilesDeletion, ListedFilesWithAnExtensionAreDeleted) {
  for (const char* n : {"a.txt", "b.doc", "README", "ro.txt"}) MakeFile(Path(n));
  ReadOnly(Path("ro.txt"));
  MakeDir(Path("d.dir"));
  Browse(start);
  form->ListBox1.Add(Path("d.dir"));
  dialogs.QueueNo();
  Run("N36Click");
  EXPECT_TRUE(fs::Exists(Path("a.txt")));
  EXPECT_EQ(dialogs.shown.back().text, "删除框内文件，请确认！");
  dialogs.QueueYes();
  Run("N36Click");
  EXPECT_FALSE(fs::Exists(Path("a.txt")));
  EXPECT_FALSE(fs::Exists(Path("b.doc")));
  EXPECT_FALSE(fs::Exists(Path("ro.txt")));
  EXPECT_TRUE(fs::Exists(Path("README")));
  EXPECT_TRUE(fs::DirExists(Path("d.dir")));
  EXPECT_EQ(form->ListBox1.Items, std::vector<std::string>{Path("README")});
}

TEST_F(FilesDeletion, ListedFoldersAreDeletedButHiddenOnesAndLinkTargetsStay) {
  MakeFile(Path("p/a/x.txt"));
  MakeFile(Path("p/b/.hid/y.txt"));
  MakeFile(root + "/outside/keep.txt");
  Link(root + "/outside", Path("p/c"));
  form->RadioButton6.SetChecked(true);
  Browse(Path("p"));
  ASSERT_EQ(form->ListBox1.Count(), 3);
  dialogs.QueueYes();
  Run("N37Click");
  EXPECT_EQ(dialogs.shown.back().text, "删除框内目录，请确认！");
  EXPECT_FALSE(fs::Exists(Path("p/a")));
  EXPECT_TRUE(fs::FileExists(Path("p/b/.hid/y.txt")));
  EXPECT_FALSE(fs::Exists(Path("p/c")));
  EXPECT_TRUE(fs::FileExists(root + "/outside/keep.txt"));
}

TEST_F(FilesDeletion, CtrlDeleteEntriesRemoveSelectedItemsAndTheirFiles) {
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) MakeFile(Path(n));
  Browse(start);
  form->ListBox1.SetSelected(0, true);
  form->ListBox1.SetSelected(2, true);
  Run("N71Click");
  EXPECT_EQ(form->ListBox1.Items, std::vector<std::string>{Path("b.txt")});
  EXPECT_FALSE(fs::Exists(Path("a.txt")));
  EXPECT_FALSE(fs::Exists(Path("c.txt")));

  // PopupMenu3 acts only on ListBox4 when opened on it.
  form->ListBox4.Assign({Path("b.txt")});
  form->ListBox4.SetSelected(0, true);
  Event onNames;
  onNames.owner = "ListBox2";
  Run("N70Click", onNames);
  EXPECT_TRUE(fs::Exists(Path("b.txt")));
  Event onFiles;
  onFiles.owner = "ListBox4";
  Run("N70Click", onFiles);
  EXPECT_FALSE(fs::Exists(Path("b.txt")));
  EXPECT_TRUE(form->ListBox4.Items.empty());
}

}  // namespace
