// Journals that record what happened: restores act only on the items their batch moved, a batch
// cut short is completed from its companion, and a start removes only what is provably the
// program's own.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <functional>

#include "base/fs.h"
#include "base/helpers.h"
#include "base/temp_files.h"
#include "base/walk.h"
#include "fixture.h"
#include "undo/step_journal.h"

namespace {

class JournalSteps : public StartedFormTest {
 protected:
  std::string Renames(const std::vector<std::string>& from, const std::vector<std::string>& names) {
    form->ListBox1.Assign(from);
    form->ListBox2.Assign(names);
    form->ListBox3.Assign(std::vector<std::string>(from.size(), "txt"));
    EXPECT_FALSE(Run("Button2Click").failed) << form->LastError;
    std::vector<std::string> all = VisibleNames(home + "/改名日记");
    return all.empty() ? "" : home + "/改名日记/" + all.back();
  }
  fs::FileId Id(const std::string& path) {
    fs::FileId id;
    EXPECT_TRUE(fs::Identify(path, id)) << path;
    return id;
  }
  // A batch killed after `write` ran: its journal and companion as the kill left them (the
  // child never ends the journal).
  std::string Killed(JournalKind kind, const std::string& folder, const std::string& stem,
                     const std::function<void(StepJournal&)>& write) {
    pid_t child = ::fork();
    if (child == 0) {
      auto* j = new StepJournal(kind, folder, stem, start);
      write(*j);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    std::vector<std::string> all = VisibleNames(folder);
    return all.empty() ? "" : folder + all.back();
  }
  std::string LastMessage() { return dialogs.shown.empty() ? "" : dialogs.shown.back().text; }
};

// A name that holds another file than the batch put there is left alone, and the restore's
// message names it; the rest comes back.
TEST_F(JournalSteps, RestoresActOnlyWhereTheNameStillHoldsTheRecordedItem) {
  MakeFile(Path("r/a.txt"), "A");
  MakeFile(Path("r/b.txt"), "B");
  std::string journal = Renames({Path("r/a.txt"), Path("r/b.txt")}, {"x", "y"});
  // y.txt is replaced by another file of that name since.
  ASSERT_TRUE(fs::Rename(Path("r/y.txt"), Path("r/moved-away.txt")));
  MakeFile(Path("r/y.txt"), "someone else's");
  dialogs.QueueFiles({journal});
  Run("RadioButton7Click");
  EXPECT_EQ(ReadAll(Path("r/a.txt")), "A");
  EXPECT_EQ(ReadAll(Path("r/y.txt")), "someone else's");
  EXPECT_FALSE(fs::Exists(Path("r/b.txt")));
  EXPECT_EQ(LastMessage(), "已恢复 1 个文件名。\r\n以下文件在改名后又有改动或已不在，未恢复：\r\n" + Path("r/y.txt"));
  // Again: what is back stays back, and nothing else is said about it.
  size_t shown = dialogs.shown.size();
  dialogs.QueueFiles({journal});
  Run("RadioButton7Click");
  EXPECT_EQ(ReadAll(Path("r/a.txt")), "A");
  EXPECT_EQ(dialogs.shown.size(), shown + 2);  // the open dialog, and the message about y.txt
  StepRecord record;
  ASSERT_TRUE(ReadStepRecord(CompanionOf(journal), record));
  EXPECT_EQ(record.undone.size(), 2u);

  // The move restore: a file put in the moved one's place is not pulled back.
  MakeFile(Path("m/src/c.txt"), "C");
  MakeFile(Path("m/src/d.txt"), "D");
  MakeDir(Path("m/dest"));
  Browse(Path("m/src"));
  dialogs.QueueFiles({Path("m/dest/选择保存路径")});
  Run("N38Click");
  ASSERT_TRUE(fs::Rename(Path("m/dest/d.txt"), Path("m/dest/d-kept.txt")));
  MakeFile(Path("m/dest/d.txt"), "not the moved one");
  dialogs.QueueFiles({home + "/移动日记/fd2.ini"});
  Run("N8Click");
  EXPECT_EQ(ReadAll(Path("m/src/c.txt")), "C");
  EXPECT_FALSE(fs::Exists(Path("m/src/d.txt")));
  EXPECT_EQ(ReadAll(Path("m/dest/d.txt")), "not the moved one");
  EXPECT_EQ(LastMessage(), "已移回 1 个文件。\r\n以下文件在移动后又有改动或已不在，未移回：\r\n" + Path("m/dest/d.txt"));
}

// A move across file systems cut short, in each state a kill can leave: the start completes the
// journal, the source is whole, and no copy is left beside it; a whole copy whose source went
// takes its name.
TEST_F(JournalSteps, AMoveAcrossFileSystemsCutShortLeavesNoSecondCopyAndLosesNothing) {
  struct Case {
    const char* what;
    bool tempLeft, copyInPlace, placedRecorded, sourceGone, sameBytes;
    bool ran;  // the journal holds the move afterwards
  } cases[] = {
      {"copy cut short", true, false, false, false, false, false},
      {"copy in place, recorded, source whole", false, true, true, false, true, false},
      {"copy in place, not recorded, source whole", false, true, false, false, true, false},
      {"another file in place, source whole", false, true, false, false, false, false},
      {"whole copy not yet in place, source gone", true, false, false, true, true, true},
      {"copy in place, recorded, source gone", false, true, true, true, true, true},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string src = Path("x" + std::to_string(k) + "/src/a.txt"), dst = Path("x" + std::to_string(k) + "/dst/a.txt");
    ++k;
    MakeFile(src, "the content");
    MakeDir(DirWithSlash(dst));
    std::string journal = Killed(JournalKind::Move, home + "/移动日记/", "fd1", [&](StepJournal& j) {
      JournalStep s;
      s.op = JournalStep::Across;
      s.from = src;
      s.to = dst;
      s.id = Id(src);
      size_t n = j.Intend({s});
      const std::string temp = DirWithSlash(dst) + fs::FromNative(j.TempName(n));
      std::string copy = c.sameBytes ? "the content" : "other bytes";
      if (c.tempLeft) MakeFile(temp, c.sourceGone ? copy : copy.substr(0, 3));
      if (c.copyInPlace) {
        MakeFile(dst, copy);
        if (c.placedRecorded) j.Placed(n, Id(dst));
      }
      if (c.sourceGone) ::unlink(fs::ToNative(src).c_str());
    });
    ASSERT_FALSE(journal.empty());
    EXPECT_TRUE(CompleteJournal(journal));
    std::vector<fs::Entry> left;
    fs::ListDir(DirWithSlash(dst), left);
    if (c.ran) {
      EXPECT_EQ(ReadAll(dst), "the content");
      EXPECT_EQ(ReadAll(journal), "[new-old]\r\n" + dst + "=" + src + "\r\n\r\n");
      ASSERT_EQ(left.size(), 1u);
    } else {
      EXPECT_EQ(ReadAll(src), "the content");
      EXPECT_EQ(ReadAll(journal), "[new-old]\r\n\r\n");
      // Only a file that is not the batch's copy stays.
      EXPECT_EQ(left.size(), c.copyInPlace && !c.sameBytes ? 1u : 0u);
    }
    StepRecord record;
    ASSERT_TRUE(ReadStepRecord(CompanionOf(journal), record));
    EXPECT_TRUE(record.finished);
    EXPECT_FALSE(CompleteJournal(journal));  // once
    fs::DeleteFile(journal);
    fs::DeleteFile(CompanionOf(journal));
  }
}

// A rename batch cut short inside a cycle: its journal is completed to exactly the steps that
// ran, and the restore gives every file its name back.
TEST_F(JournalSteps, ARenameCutShortIsCompletedAtTheNextStart) {
  for (const char* n : {"a", "b", "c"}) MakeFile(Path(std::string("k/") + n + ".txt"), n);
  fs::FileId a = Id(Path("k/a.txt")), b = Id(Path("k/b.txt")), c = Id(Path("k/c.txt"));
  // The cycle a -> b -> c -> a, killed after its first two steps (a aside, c -> a).
  std::string aside = Path("k/.quorvel-exchange-1");
  std::string journal = Killed(JournalKind::Rename, home + "/改名日记/", "ren", [&](StepJournal& j) {
    std::vector<JournalStep> steps(4);
    const std::string p[][2] = {{"a", ".quorvel-exchange-1"}, {"c", "a"}, {"b", "c"}, {".quorvel-exchange-1", "b"}};
    const fs::FileId ids[] = {a, c, b, a};
    for (size_t i = 0; i < 4; ++i) {
      steps[i].from = Path("k/" + p[i][0] + (i == 3 ? "" : ".txt"));
      steps[i].to = Path("k/" + p[i][1] + (i == 0 ? "" : ".txt"));
      steps[i].id = ids[i];
    }
    j.Intend(steps);
    fs::Rename(Path("k/a.txt"), aside);
    fs::Rename(Path("k/c.txt"), Path("k/a.txt"));
  });
  // The next start completes it.
  form.reset();
  form = std::make_unique<TForm1>(places, dialogs, shell, window);
  Start();
  EXPECT_EQ(ReadAll(journal), "[new-old]\r\n" + aside + "=" + Path("k/a.txt") + "\r\n" + Path("k/a.txt") + "=" +
                                  Path("k/c.txt") + "\r\n\r\n");
  dialogs.QueueFiles({journal});
  Run("RadioButton7Click");
  for (const char* n : {"a", "b", "c"}) EXPECT_EQ(ReadAll(Path(std::string("k/") + n + ".txt")), n);
  EXPECT_EQ(VisibleNames(Path("k")).size(), 3u);
  EXPECT_FALSE(fs::Exists(aside));
}

// The start removes the program's own temporary files a kill left, and nothing else: not a
// user's file of such a name, not one a running program still writes.
TEST_F(JournalSteps, AStartRemovesOnlyTheProgramsOwnStrayTemporaryFiles) {
  const fs::DiskName dir = fs::ToNative(start);
  fs::DiskName stray, live;
  int fd = fs::MakeTempFile(dir, stray);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "half", 4), 4);
  ::close(fd);  // the lock goes with the program
  int liveFd = fs::MakeTempFile(dir, live);
  ASSERT_GE(liveFd, 0);
  MakeFile(Path(".quorvel-AbC123"), "a user's file of such a name");
  MakeFile(Path(".quorvel-exchange-1"), "a step of a journal");
  MakeFile(Path("keep.txt"), "k");
  form.reset();
  form = std::make_unique<TForm1>(places, dialogs, shell, window);
  Start();
  EXPECT_FALSE(fs::Exists(fs::FromNative(fs::DiskName(stray))));
  EXPECT_TRUE(fs::Exists(fs::FromNative(fs::DiskName(live))));
  EXPECT_EQ(ReadAll(Path(".quorvel-AbC123")), "a user's file of such a name");
  EXPECT_TRUE(fs::Exists(Path(".quorvel-exchange-1")));
  EXPECT_TRUE(fs::Exists(Path("keep.txt")));
  ::close(liveFd);
  // A file written through a temporary one keeps no mark of it.
  fs::WriteFile(Path("keep.txt"), "new");
  char mark[16];
  EXPECT_LT(::getxattr(fs::ToNative(Path("keep.txt")).c_str(), "user.quorvel", mark, sizeof mark), 0);
}

// The tree move walks by folder handles: a sub-folder swapped for a link to an outside folder
// while the walk goes leads it nowhere, and nothing outside moves.
TEST_F(JournalSteps, ATreeMoveNeverMovesWhatASwappedFolderLeadsTo) {
  MakeFile(Path("t/src/a.mp3"), "a");
  MakeFile(Path("t/src/sub/b.mp3"), "b");
  MakeFile(Path("t/outside/o1.mp3"), "o1");
  MakeFile(Path("t/outside/o2.mp3"), "o2");
  MakeDir(Path("t/dest"));
  std::string sub = fs::ToNative(Path("t/src/sub")).bytes(), outside = fs::ToNative(Path("t/outside")).bytes();
  walk::SetHookForTests([&](const fs::DiskName& path) {
    if (path.bytes() != sub) return;
    ::rename(sub.c_str(), (sub + "-was").c_str());
    ::symlink(outside.c_str(), sub.c_str());
  });
  Browse(Path("t/src"));
  dialogs.QueueFiles({Path("t/dest/wjb.txt")});
  Run("N9Click");
  walk::SetHookForTests({});
  EXPECT_EQ(ReadAll(Path("t/outside/o1.mp3")), "o1");
  EXPECT_EQ(ReadAll(Path("t/outside/o2.mp3")), "o2");
  EXPECT_EQ(ReadAll(Path("t/dest/src/a.mp3")), "a");
  EXPECT_EQ(ReadAll(Path("t/src/sub-was/b.mp3")), "b");
  EXPECT_FALSE(fs::Exists(Path("t/dest/src/sub")));
}

// Names holding a line break are never moved nor journalled; the message counts them.
TEST_F(JournalSteps, MovesOfNamesHoldingALineBreakAreRefusedAndCounted) {
  MakeFile(Path("n/src/ok.txt"), "ok");
  MakeFile(Path("n/src/two\nlines.txt"), "lf");
  MakeFile(Path("n/src/cr\r.txt"), "cr");
  MakeDir(Path("n/dest"));
  Browse(Path("n/src"));
  ASSERT_EQ(form->ListBox1.Count(), 3);
  dialogs.QueueFiles({Path("n/dest/选择保存路径")});
  Run("N38Click");
  EXPECT_EQ(VisibleNames(Path("n/dest")), std::vector<std::string>{"ok.txt"});
  EXPECT_EQ(VisibleNames(Path("n/src")).size(), 2u);
  EXPECT_EQ(LastMessage(), "有 2 个文件的名称含回车或换行，未移动。");
  EXPECT_EQ(ReadAll(home + "/移动日记/fd3.ini"), "[new-old]\r\n" + Path("n/dest/ok.txt") + "=" + Path("n/src/ok.txt") + "\r\n\r\n");
}

// The undo of folder-per-file runs deletes and moves back only what the run made and moved.
TEST_F(JournalSteps, TheCreationUndoTouchesOnlyWhatTheRunMade) {
  MakeFile(Path("c/a.txt"), "a");
  MakeFile(Path("c/b.txt"), "b");
  Browse(Path("c"));
  form->ListBox2.Assign({"fa", "fb"});
  dialogs.QueueYes();
  Run("Button6Click");
  ASSERT_EQ(ReadAll(Path("c/fa/a.txt")), "a");
  // fb/b.txt is replaced by another file of that name.
  ASSERT_TRUE(fs::Rename(Path("c/fb/b.txt"), Path("c/b-elsewhere.txt")));
  MakeFile(Path("c/fb/b.txt"), "not the moved one");
  std::vector<std::string> journals = VisibleNames(home + "/创建日记");
  ASSERT_EQ(journals.size(), 1u);
  dialogs.QueueFiles({home + "/创建日记/" + journals[0]});
  Run("Button4Click");
  EXPECT_EQ(ReadAll(Path("c/a.txt")), "a");
  EXPECT_FALSE(fs::Exists(Path("c/fa")));
  EXPECT_EQ(ReadAll(Path("c/fb/b.txt")), "not the moved one");
  EXPECT_FALSE(fs::Exists(Path("c/b.txt")));
  EXPECT_NE(LastMessage().find(Path("c/fb/b.txt")), std::string::npos) << LastMessage();

  // File mode: a made file replaced by another is not deleted.
  form->ListBox1.Assign({Path("c/p1"), Path("c/p2")});
  form->ListBox2.Assign({"p1", "p2"});
  form->ListBox3.Assign({"", ""});
  dialogs.QueueNo();
  Run("Button6Click");
  ASSERT_EQ(ReadAll(Path("c/p1")), "\r\n");
  ASSERT_TRUE(fs::Rename(Path("c/p2"), Path("c/p2-was")));
  MakeFile(Path("c/p2"), "\r\n");  // the same bytes, another file
  ::unlink(fs::ToNative(Path("c/p2-was")).c_str());
  journals = VisibleNames(home + "/创建日记");
  ASSERT_EQ(journals.size(), 2u);
  std::string second = journals[0].find("-2") != std::string::npos ? journals[0] : journals[1];
  dialogs.QueueFiles({home + "/创建日记/" + second});
  Run("Button4Click");
  EXPECT_FALSE(fs::Exists(Path("c/p1")));
  EXPECT_TRUE(fs::Exists(Path("c/p2")));
}

}  // namespace
