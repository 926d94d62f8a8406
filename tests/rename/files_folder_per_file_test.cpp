/*
 * Tests Button6, which gives each listed entry a folder or an empty file of its own, and Button4,
 * which undoes a run from the journal picked in an open dialog. The queued Yes chooses folders and
 * No chooses files. Each run writes an ini journal under the program's journal folder. In it, naN
 * lines name a moved file and diN lines name a folder or file that was made, N being the entry's
 * place in the list. The undo moves files back and removes what was made and emptied. It leaves
 * files that now hold other content or are named by a relative path.
 */
#include <gtest/gtest.h>

#include "base/convert.h"
#include "base/fs.h"
#include "fixture.h"

namespace {

class FolderPerFile : public StartedFormTest {
 protected:
  // m is the number of entries in the run, and counter tells apart runs of the same size on the
  // same day. For example, JournalPath(3, "-2") ends in x3-2.ini.
  std::string JournalPath(int m, const std::string& counter = "") {
    return home + "/创建日记/jl" + ShortDate() + "x" + std::to_string(m) + counter + ".ini";
  }
  // Answers the Yes/No question that Button6 asks, and fails the test if the handler reports an
  // error.
  void Make(bool folders) {
    if (folders) dialogs.QueueYes();
    else dialogs.QueueNo();
    FireResult r = Run("Button6Click");
    ASSERT_FALSE(r.failed) << r.error;
  }
  // Queues the journal for the open dialog that Button4 shows.
  void Undo(const std::string& journal) {
    dialogs.QueueFiles({journal});
    FireResult r = Run("Button4Click");
    ASSERT_FALSE(r.failed) << r.error;
  }
  // A right mouse-down on FileListBox1 with a queued count n makes the next Make create entries
  // named 1 to n, as the numbered test shows.
  void Numbered(int n) {
    dialogs.QueueText(std::to_string(n));
    Event e;
    e.button = MouseButton::Right;
    Run("FileListBox1MouseDown", e);
  }
};

// a.txt and a.jpg share the base name a, so both move into w/a. The journal numbers a.jpg before
// a.txt, each with the folder as its di line.
TEST_F(FolderPerFile, SameBaseNamesShareAFolderAndTheUndoPutsThemBack) {
  MakeFile(Path("w/a.txt"), "at");
  MakeFile(Path("w/a.jpg"), "aj");
  MakeFile(Path("w/b.txt"), "bt");
  Browse(Path("w"));
  Make(true);
  EXPECT_EQ(dialogs.shown.back().text, "yes为建目录，no为建文件");
  EXPECT_EQ(ReadAll(Path("w/a/a.txt")), "at");
  EXPECT_EQ(ReadAll(Path("w/a/a.jpg")), "aj");
  EXPECT_EQ(ReadAll(Path("w/b/b.txt")), "bt");
  std::string w = Path("w/");
  EXPECT_EQ(ReadAll(JournalPath(3)), "[filename]\r\nna1=" + w + "a/a.jpg\r\ndi1=" + w + "a\r\nna2=" + w +
                                         "a/a.txt\r\ndi2=" + w + "a\r\nna3=" + w + "b/b.txt\r\ndi3=" + w + "b\r\n");
  Undo(JournalPath(3));
  EXPECT_EQ(ReadAll(Path("w/a.txt")), "at");
  EXPECT_EQ(ReadAll(Path("w/a.jpg")), "aj");
  EXPECT_EQ(ReadAll(Path("w/b.txt")), "bt");
  EXPECT_FALSE(fs::Exists(Path("w/a")));
  EXPECT_FALSE(fs::Exists(Path("w/b")));
  EXPECT_EQ(shell.opened.back(), Path("w"));  // the folder part of the last entry
  EXPECT_EQ(form->ListBox1.Count(), 3);  // the folder shown again
  // Applied again, the journal finds nothing to do.
  Undo(JournalPath(3));
  EXPECT_EQ(ReadAll(Path("w/a.txt")), "at");
}

// Three numbered folders are made, then, after their undo, three numbered files holding just CRLF.
// The file journal records each as the name plus a dot, since the files have no extension.
TEST_F(FolderPerFile, NumberedFoldersAndFilesAreMadeAndUndone) {
  MakeDir(Path("n"));
  Browse(Path("n"));
  Numbered(3);
  Make(true);
  for (const char* d : {"1", "2", "3"}) EXPECT_TRUE(fs::DirExists(Path(std::string("n/") + d))) << d;
  Undo(JournalPath(3));
  for (const char* d : {"1", "2", "3"}) EXPECT_FALSE(fs::Exists(Path(std::string("n/") + d))) << d;

  Numbered(3);
  Make(false);
  for (const char* f : {"1", "2", "3"}) EXPECT_EQ(ReadAll(Path(std::string("n/") + f)), "\r\n") << f;
  // the second run of the same size gets a journal of its own
  std::string second = JournalPath(3, "-2");
  EXPECT_EQ(ReadAll(second), "[filename]\r\ndi1=" + Path("n/1.") + "\r\ndi2=" + Path("n/2.") + "\r\ndi3=" + Path("n/3.") + "\r\n");
  // The first journal of size 3 is left in place.
  EXPECT_FALSE(ReadAll(JournalPath(3)).empty());
  Undo(second);
  for (const char* f : {"1", "2", "3"}) EXPECT_FALSE(fs::Exists(Path(std::string("n/") + f))) << f;
}

// In file mode the names a and new give a.txt and new.txt. The existing a.txt keeps its text and
// stays out of the journal. The journal keeps entry number 2 rather than renumbering.
TEST_F(FolderPerFile, FileModeLeavesExistingFilesAloneAndOutOfTheJournal) {
  MakeFile(Path("e/a.txt"), "keep me");
  MakeFile(Path("e/b.txt"), "me too");
  Browse(Path("e"));
  form->ListBox2.Items = {"a", "new"};
  Make(false);
  EXPECT_EQ(ReadAll(Path("e/a.txt")), "keep me");
  EXPECT_EQ(ReadAll(Path("e/new.txt")), "\r\n");
  EXPECT_EQ(ReadAll(JournalPath(2)), "[filename]\r\ndi2=" + Path("e/new.txt") + "\r\n");
  // a one-entry file journal: that file alone is deleted
  Undo(JournalPath(2));
  EXPECT_FALSE(fs::Exists(Path("e/new.txt")));
  EXPECT_EQ(ReadAll(Path("e/a.txt")), "keep me");
  EXPECT_EQ(ReadAll(Path("e/b.txt")), "me too");
}

TEST_F(FolderPerFile, FolderModeSkipsEmptyNamesAndKeepsTakenNames) {
  MakeFile(Path("f/a.txt"), "listed");
  MakeFile(Path("f/b.txt"), "listed b");
  MakeFile(Path("f/x/b.txt"), "was there");
  Browse(Path("f"));
  // The empty first name makes nothing for a.txt. x already exists and holds a b.txt of its own.
  form->ListBox2.Items = {"", "x"};
  Make(true);
  EXPECT_EQ(ReadAll(Path("f/a.txt")), "listed");
  EXPECT_EQ(ReadAll(Path("f/b.txt")), "listed b");
  // The move was refused and x was there already: nothing took place, nothing is journalled.
  EXPECT_EQ(ReadAll(JournalPath(2)), "[filename]\r\n");
  // Undoing a journal with only its header touches nothing, including the folder x that was there
  // before.
  Undo(JournalPath(2));
  EXPECT_EQ(ReadAll(Path("f/x/b.txt")), "was there");
  EXPECT_EQ(ReadAll(Path("f/b.txt")), "listed b");
  EXPECT_EQ(ReadAll(Path("f/a.txt")), "listed");
}

// Two names for one file make the run fail before anything is made or journalled. A removed
// journal folder also fails the run, and s/a is never made.
TEST_F(FolderPerFile, ShortListsAndUnwritableJournalsMakeNothing) {
  MakeFile(Path("s/a.txt"));
  Browse(Path("s"));
  form->ListBox2.Items = {"a", "b"};
  dialogs.QueueYes();
  EXPECT_TRUE(Run("Button6Click").failed);
  EXPECT_TRUE(fs::FileExists(Path("s/a.txt")));
  EXPECT_FALSE(fs::Exists(JournalPath(1)));

  fs::RemoveDir(home + "/创建日记");
  form->ListBox2.Items = {"a"};
  dialogs.QueueYes();
  EXPECT_TRUE(Run("Button6Click").failed);
  EXPECT_FALSE(fs::Exists(Path("s/a")));
  EXPECT_TRUE(fs::FileExists(Path("s/a.txt")));
}

// Cancelling the open dialog does nothing. The dialog starts in the journal folder, and its text
// carries the ini filter first.
TEST_F(FolderPerFile, UndoDialogStartsInTheJournalFolderAndCancelDoesNothing) {
  Browse(start);
  dialogs.QueueCancel();
  Run("Button4Click");
  EXPECT_EQ(dialogs.shown.back().kind, "open");
  EXPECT_EQ(dialogs.shown.back().def, home + "/创建日记");
  EXPECT_EQ(dialogs.shown.back().text, "inifile|*.ini|allfile|*.* ");
  EXPECT_TRUE(shell.opened.empty());
}

}  // namespace

namespace {

// A moved file is brought back even from a cut-short journal. A made file goes only if it still
// holds exactly the CRLF it was made with.
TEST_F(FolderPerFile, TheUndoNeverDeletesAFileThatHoldsContentWhateverTheJournalSays) {
  MakeFile(Path("t/a.txt"), "A");
  Browse(Path("t"));
  Make(true);
  ASSERT_EQ(ReadAll(Path("t/a/a.txt")), "A");
  // Cut short after its first line, the folder journal's one entry names the moved file.
  std::string cut = home + "/创建日记/cut.ini";
  MakeFile(cut, "[filename]\r\nna1=" + Path("t/a/a.txt") + "\r\n");
  Undo(cut);
  EXPECT_EQ(ReadAll(Path("t/a.txt")), "A");  // moved back, as the whole journal would
  // A file journal whose files now hold the user's text: those stay; a file as made goes.
  MakeFile(Path("u/made.txt"), "\r\n");
  MakeFile(Path("u/written.txt"), "the user's text");
  // Empty is not the content a file is made with, so empty.txt stays as well.
  MakeFile(Path("u/empty.txt"), "");
  MakeFile(Path("u/rel.txt"), "\r\n");
  std::string files = home + "/创建日记/files.ini";
  MakeFile(files, "[filename]\r\ndi1=" + Path("u/written.txt") + "\r\ndi2=" + Path("u/made.txt") + "\r\ndi3=" +
                      Path("u/empty.txt") + "\r\ndi4=rel.txt\r\n");
  // The working folder is u, so rel.txt would resolve to the real file if relative entries were
  // followed.
  fs::SetCurrentDir(Path("u"));
  Undo(files);
  EXPECT_EQ(ReadAll(Path("u/written.txt")), "the user's text");
  EXPECT_FALSE(fs::Exists(Path("u/made.txt")));
  EXPECT_TRUE(fs::Exists(Path("u/empty.txt")));
  EXPECT_TRUE(fs::Exists(Path("u/rel.txt")));  // a path that is not absolute is no journal's
}

}  // namespace
