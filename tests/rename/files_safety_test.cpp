// Named pipes among the listed files or chosen as a journal, the modes of sent copies, and the
// tree move of a protected folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fs.h"
#include "fixture.h"
#include "safety.h"

namespace {

class FilesSafety : public StartedFormTest {
 protected:
  std::string N(const std::string& gbk) { return fs::ToNative(gbk).bytes(); }
  void Pipe(const std::string& gbk) { ASSERT_EQ(::mkfifo(N(gbk).c_str(), 0644), 0) << gbk; }
  void SelectFileEntry(const std::string& name) {
    auto& items = form->FileListBox1.Items;
    auto it = std::find(items.begin(), items.end(), name);
    ASSERT_NE(it, items.end()) << name;
    form->FileListBox1.ItemIndex = static_cast<int>(it - items.begin());
  }
  struct stat Stat(const std::string& gbk) {
    struct stat st {};
    EXPECT_EQ(::lstat(N(gbk).c_str(), &st), 0) << gbk;
    return st;
  }
};

TEST_F(FilesSafety, APipeAmongTheListedFilesHangsNoCopyMoveOrDisplay) {
  MakeFile(Path("src/a.txt"), "A");
  Pipe(Path("src/pipe.txt"));
  MakeDir(Path("copies"));
  MakeDir(Path("vol"));
  ScopedTmpfs tmpfs(N(Path("vol")));  // moves to another volume copy, where one can be mounted
  FifoWatch watch(N(Path("src/pipe.txt")));
  Browse(Path("src"));
  ASSERT_EQ(form->ListBox1.Items, (std::vector<std::string>{Path("src/a.txt"), Path("src/pipe.txt")}));

  dialogs.QueueFiles({Path("copies/选择保存路径")});
  EXPECT_FALSE(Run("N55Click").failed);
  EXPECT_EQ(ReadAll(Path("copies/a.txt")), "A");
  EXPECT_FALSE(fs::Exists(Path("copies/pipe.txt")));

  // the editor's display of the pipe: the command's message, nothing shown
  form->ListBox4.Assign({Path("src/pipe.txt")});
  form->ListBox4.ItemIndex = 0;
  form->ListBox4.SetSelected(0, true);
  FireResult shown = Run("ListBox4Click");
  EXPECT_TRUE(shown.failed);
  EXPECT_EQ(shown.error, "Cannot open file \"" + Path("src/pipe.txt") + "\"");
  EXPECT_EQ(form->FnemYenf5.Text, "");

  // sent into the listed folders: nothing to send
  form->ListBox1.Assign({Path("copies")});
  SelectFileEntry("pipe.txt");
  Run("N21Click");
  EXPECT_FALSE(fs::Exists(Path("copies/pipe.txt")));

  Browse(Path("src"));
  dialogs.QueueFiles({Path("vol/选择保存路径")});
  EXPECT_FALSE(Run("N38Click").failed);
  EXPECT_EQ(ReadAll(Path("vol/a.txt")), "A");
  if (tmpfs.Mounted()) {
    EXPECT_TRUE(fs::Exists(Path("src/pipe.txt")));  // not copied to the other volume, so not moved
    EXPECT_FALSE(fs::Exists(Path("vol/pipe.txt")));
  }
  EXPECT_FALSE(watch.Hung());
}

TEST_F(FilesSafety, APipeInAMovedTreeHangsNothing) {
  MakeFile(Path("music/pop/a.mp3"), "A");
  Pipe(Path("music/pop/x.fifo"));
  MakeDir(Path("dest"));
  ScopedTmpfs tmpfs(N(Path("dest")));
  FifoWatch watch(N(Path("music/pop/x.fifo")));
  Browse(Path("music/pop"));
  dialogs.QueueFiles({Path("dest/wjb.txt")});
  EXPECT_FALSE(Run("N9Click").failed);
  EXPECT_FALSE(watch.Hung());
  EXPECT_EQ(ReadAll(Path("dest/pop/a.mp3")), "A");
  if (tmpfs.Mounted()) {
    EXPECT_TRUE(fs::Exists(Path("music/pop/x.fifo")));
  }
}

TEST_F(FilesSafety, APipeChosenAsAJournalHangsNoRestore) {
  MakeFile(Path("a.txt"), "A");
  Pipe(Path("journal.ini"));
  FifoWatch watch(N(Path("journal.ini")));
  for (const char* restore : {"N8Click", "RadioButton7Click", "Button4Click"}) {
    dialogs.QueueFiles({Path("journal.ini")});
    EXPECT_FALSE(Run(restore).failed) << restore;
  }
  EXPECT_TRUE(form->ListBox1.Items.empty());  // the last restore read nothing
  EXPECT_FALSE(watch.Hung());
  EXPECT_EQ(ReadAll(Path("a.txt")), "A");
}

// A private file sent into the listed folders stays private there, and the file itself is left
// as it is, also when its own folder is listed.
TEST_F(FilesSafety, SentCopiesKeepTheFilesModeAndTheFileIsUntouched) {
  ::umask(022);
  MakeFile(Path("s/key.txt"), "secret");
  ASSERT_EQ(::chmod(N(Path("s/key.txt")).c_str(), 0600), 0);
  MakeFile(Path("t1/key.txt"), "old");
  ASSERT_EQ(::chmod(N(Path("t1/key.txt")).c_str(), 0644), 0);
  MakeDir(Path("t2"));
  struct stat before = Stat(Path("s/key.txt"));
  Browse(Path("s"));
  form->ListBox1.Assign({Path("t1"), Path("t2"), Path("s")});
  SelectFileEntry("key.txt");
  Run("N21Click");
  for (const char* t : {"t1/key.txt", "t2/key.txt"}) {
    EXPECT_EQ(ReadAll(Path(t)), "secret") << t;
    EXPECT_EQ(Stat(Path(t)).st_mode & 07777, 0600u) << t;
  }
  struct stat after = Stat(Path("s/key.txt"));
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(ReadAll(Path("s/key.txt")), "secret");
}

TEST_F(FilesSafety, AProtectedFolderIsNeverMovedAway) {
  MakeFile(home + "/notes.txt");
  MakeDir(Path("dest"));
  Browse(home);
  dialogs.QueueFiles({Path("dest/wjb.txt")});
  Run("N9Click");
  EXPECT_EQ(dialogs.shown.back().text, "此目录不能移动：" + home);
  EXPECT_TRUE(fs::FileExists(home + "/notes.txt"));
  EXPECT_TRUE(fs::DirExists(home + "/改名日记"));
  EXPECT_EQ(form->DirectoryListBox1.Directory, home);
}

}  // namespace
