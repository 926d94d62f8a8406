/*
 * Tests moving and copying listed files into a folder picked in a save dialog, the move journal
 * each run writes, the restore that reads a journal back, and moving a whole browsed tree. A
 * journal is named fd plus the number of listed entries, with -2 added when that name is taken. It
 * holds a new=old line under [new-old] for each step that took place. Blocked steps are left out
 * of both the files and the journal, so a restore moves back only what was moved.
 */
#include <gtest/gtest.h>

#include "base/fs.h"
#include "fixture.h"
#include "rename/file_commands.h"

namespace {

class FilesMoves : public StartedFormTest {
 protected:
  // Reads one journal from the move journal folder by its file name.
  std::string Journal(const std::string& name) { return ReadAll(home + "/移动日记/" + name); }
  // Three files a.txt, b.txt, c.txt in src, browsed and listed.
  void ThreeListed() {
    // Each file's content is its own name, so reading a file shows where it came from.
    for (const char* n : {"a.txt", "b.txt", "c.txt"}) MakeFile(Path(std::string("src/") + n), n);
    MakeDir(Path("dest"));
    Browse(Path("src"));
  }
};

TEST_F(FilesMoves, MoveWritesTheJournalThatTheRestoreReads) {
  ThreeListed();
  MakeFile(Path("dest/b.txt"), "older");  // a name taken at the target blocks that move
  // Only the folder of the chosen path matters, and the same file name is checked below as the
  // dialog's default.
  dialogs.QueueFiles({Path("dest/选择保存路径")});
  // LastError is streamed so that a failed run shows its reason.
  ASSERT_FALSE(Run("N38Click").failed) << form->LastError;
  EXPECT_EQ(dialogs.shown.back().def, "选择保存路径");
  std::string d = Path("dest/"), s = Path("src/");
  // The journal holds the moves that took place, not the blocked one.
  EXPECT_EQ(Journal("fd3.ini"), "[new-old]\r\n" + d + "a.txt=" + s + "a.txt\r\n" + d + "c.txt=" + s + "c.txt\r\n\r\n");
  EXPECT_EQ(ReadAll(Path("dest/a.txt")), "a.txt");
  EXPECT_EQ(ReadAll(Path("dest/b.txt")), "older");
  EXPECT_EQ(ReadAll(Path("src/b.txt")), "b.txt");
  EXPECT_FALSE(fs::Exists(Path("src/c.txt")));
  // the browsed folder is shown again
  EXPECT_EQ(form->ListBox1.Items, std::vector<std::string>{Path("src/b.txt")});

  // Restoring fd3.ini brings a and c back to src and leaves the older dest/b.txt alone.
  dialogs.QueueFiles({home + "/移动日记/fd3.ini"});
  Run("N8Click");
  EXPECT_EQ(ReadAll(Path("src/a.txt")), "a.txt");
  EXPECT_EQ(ReadAll(Path("src/c.txt")), "c.txt");
  EXPECT_EQ(ReadAll(Path("dest/b.txt")), "older");
}

// There are four entries. b.txt is taken at dest, and the second a.txt aims where the first goes,
// so two steps happen and two are left out. The loop runs the copy first, then the move, clearing
// dest of a and c before each so that both runs can place them.
TEST_F(FilesMoves, MovesThatCannotBeMadeAreLeftOutBeforeTheFirstAndSummedUp) {
  ThreeListed();
  MakeFile(Path("other/a.txt"), "other a");
  MakeFile(Path("dest/b.txt"), "older");
  // b.txt is taken at the target; the second a.txt aims where the first goes.
  for (const char* command : {"N55Click", "N38Click"}) {
    SCOPED_TRACE(command);
    fs::DeleteFile(Path("dest/a.txt"));
    fs::DeleteFile(Path("dest/c.txt"));
    form->ListBox1.Assign({Path("src/a.txt"), Path("src/b.txt"), Path("other/a.txt"), Path("src/c.txt")});
    dialogs.QueueFiles({Path("dest/x")});
    ASSERT_FALSE(Run(command).failed) << form->LastError;
    std::string verb = std::string(command) == "N55Click" ? "复制" : "移动";
    // The status line counts the steps done and left out, and names b.txt with its reason.
    EXPECT_EQ(form->StatusLine, verb + " 2 个，2 个未" + verb + "：b.txt（新名已被占用）");
    EXPECT_EQ(ReadAll(Path("dest/a.txt")), "a.txt");
    EXPECT_EQ(ReadAll(Path("dest/b.txt")), "older");
    EXPECT_EQ(ReadAll(Path("other/a.txt")), "other a");
    EXPECT_EQ(ReadAll(Path("src/b.txt")), "b.txt");
  }
  std::string d = Path("dest/"), s = Path("src/");
  // The copy wrote fd4.ini first, so the move's journal is fd4-2.ini. After the move, src/a.txt is
  // gone.
  EXPECT_EQ(Journal("fd4-2.ini"), "[new-old]\r\n" + d + "a.txt=" + s + "a.txt\r\n" + d + "c.txt=" + s + "c.txt\r\n\r\n");
  EXPECT_FALSE(fs::Exists(Path("src/a.txt")));
}

// A move, its restore, then a copy of the same three files. The copy's journal goes beside the
// move's as fd3-2.ini rather than over it. The older dest/a.txt is not overwritten.
TEST_F(FilesMoves, CopyKeepsExistingFilesAndNeverReplacesAnEarlierJournal) {
  ThreeListed();
  MakeFile(Path("dest/a.txt"), "older");
  dialogs.QueueFiles({Path("dest/x")});
  Run("N38Click");  // the move: fd3.ini
  std::string first = Journal("fd3.ini");
  dialogs.QueueFiles({home + "/移动日记/fd3.ini"});
  Run("N8Click");
  Browse(Path("src"));
  dialogs.QueueFiles({Path("dest/x")});
  Run("N55Click");  // the copy: fd3-2.ini beside the move's journal
  EXPECT_EQ(Journal("fd3.ini"), first);
  EXPECT_FALSE(Journal("fd3-2.ini").empty());
  EXPECT_EQ(ReadAll(Path("dest/a.txt")), "older");
  for (const char* n : {"b.txt", "c.txt"}) {
    EXPECT_EQ(ReadAll(Path(std::string("dest/") + n)), n);
    EXPECT_EQ(ReadAll(Path(std::string("src/") + n)), n);
  }
  // restoring the copy's journal moves nothing while the originals exist
  dialogs.QueueFiles({home + "/移动日记/fd3-2.ini"});
  Run("N8Click");
  // dest/b.txt staying shows that the copy's journal moved nothing while src/b.txt exists.
  EXPECT_TRUE(fs::FileExists(Path("dest/b.txt")));
}

// Cancelling the target dialog writes no journal. Replacing the journal folder with a file makes
// the run fail with every source file still in place.
TEST_F(FilesMoves, NothingMovesWithoutATargetOrAJournal) {
  ThreeListed();
  dialogs.QueueCancel();
  Run("N38Click");
  EXPECT_FALSE(fs::Exists(home + "/移动日记/fd3.ini"));
  // A journal folder that cannot be written to: the error comes before the first move.
  fs::RemoveDir(home + "/移动日记");
  MakeFile(home + "/移动日记", "in the way");
  dialogs.QueueFiles({Path("dest/x")});
  FireResult r = Run("N38Click");
  EXPECT_TRUE(r.failed);
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) EXPECT_TRUE(fs::FileExists(Path(std::string("src/") + n))) << n;
}

TEST_F(FilesMoves, TreeMoveKeepsSameNameFilesAndRemovesEmptiedFolders) {
  MakeFile(Path("music/pop/x/a.mp3"), "new a");
  MakeFile(Path("music/pop/x/b.mp3"), "new b");
  MakeFile(Path("music/pop/top.mp3"));
  MakeFile(Path("music/pop/README"));
  MakeFile(Path("music/pop/y/c.mp3"));
  MakeFile(Path("d/pop/x/b.mp3"), "kept b");
  Browse(Path("music/pop"));
  dialogs.QueueFiles({Path("d/wjb.txt")});
  Run("N9Click");
  EXPECT_EQ(ReadAll(Path("d/pop/x/a.mp3")), "new a");
  EXPECT_EQ(ReadAll(Path("d/pop/x/b.mp3")), "kept b");
  EXPECT_TRUE(fs::FileExists(Path("d/pop/top.mp3")));
  EXPECT_TRUE(fs::FileExists(Path("d/pop/y/c.mp3")));
  // what could not move stays, with its folders
  EXPECT_EQ(ReadAll(Path("music/pop/x/b.mp3")), "new b");
  EXPECT_TRUE(fs::FileExists(Path("music/pop/README")));
  EXPECT_FALSE(fs::Exists(Path("music/pop/y")));
  EXPECT_EQ(form->ListBox1.Items,
            (std::vector<std::string>{Path("music/pop/README"), Path("music/pop/x"), Path("music/pop/y")}));
  EXPECT_EQ(form->DirectoryListBox1.Directory, Path("music"));

  // The move journal brings the tree back, the emptied folder included.
  std::vector<std::string> journals = VisibleNames(home + "/移动日记");
  ASSERT_EQ(journals.size(), 1u);
  dialogs.QueueFiles({home + "/移动日记/" + journals[0]});
  Run("N8Click");
  EXPECT_EQ(ReadAll(Path("music/pop/x/a.mp3")), "new a");
  EXPECT_TRUE(fs::FileExists(Path("music/pop/top.mp3")));
  EXPECT_TRUE(fs::FileExists(Path("music/pop/y/c.mp3")));
  EXPECT_EQ(ReadAll(Path("d/pop/x/b.mp3")), "kept b");
  EXPECT_FALSE(fs::Exists(Path("d/pop/x/a.mp3")));
}

// Cancel leaves everything. A real move into e empties music/pop, so the folder itself is removed
// and the tree goes up to music.
TEST_F(FilesMoves, TreeMoveEmptiesTheSourceAndCancelChangesNothing) {
  MakeFile(Path("music/pop/x/a.mp3"));
  Browse(Path("music/pop"));
  dialogs.QueueCancel();
  Run("N9Click");
  EXPECT_TRUE(fs::FileExists(Path("music/pop/x/a.mp3")));
  EXPECT_EQ(form->DirectoryListBox1.Directory, Path("music/pop"));
  dialogs.QueueFiles({Path("e/wjb.txt")});
  // e is made after the answer is queued; the dialog is answered only when N9 runs.
  MakeDir(Path("e"));
  Run("N9Click");
  EXPECT_TRUE(fs::FileExists(Path("e/pop/x/a.mp3")));
  EXPECT_FALSE(fs::Exists(Path("music/pop")));
  EXPECT_EQ(form->DirectoryListBox1.Directory, Path("music"));
}

// A target folder inside the browsed tree, or the tree itself, draws a message and moves nothing.
TEST_F(FilesMoves, TreeMoveIntoItselfIsRefused) {
  MakeFile(Path("music/pop/a.mp3"));
  MakeDir(Path("music/pop/sub"));
  Browse(Path("music/pop"));
  for (const std::string& target : {Path("music/pop/sub/wjb.txt"), Path("music/pop/wjb.txt")}) {
    dialogs.QueueFiles({target});
    Run("N9Click");
    EXPECT_EQ(dialogs.shown.back().kind, "message");
    EXPECT_TRUE(fs::FileExists(Path("music/pop/a.mp3"))) << target;
  }
}

}  // namespace
