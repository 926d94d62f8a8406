/*
 * Checks the rewrite journal. Before a batch rewrites a file, the journal keeps the old content in
 * a batch folder under the "改写日记" folder, and it records each file in a list file whose path
 * ListPath returns. RestoreRewriteJournal reads that list later and puts back each file that still
 * matches what the batch wrote. Files the user changed or deleted since are left alone and are
 * reported in changed. The tests cover hard and symbolic links, refused and failing rewrites, a
 * batch killed midway, a second file system, a full disk, the older list format, links leading out
 * of a confining folder, and the text check.
 */
#include "undo/rewrite_journal.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/errors.h"
#include "base/fs.h"
#include "base/ini.h"
#include "base/walk.h"
#include "fixture.h"
#include "safety.h"

namespace {

// Adds helpers for looking inside the journal folder to the shared fixture, which supplies the
// home and start folders, Path, MakeFile and ReadAll.
class RewriteJournalTest : public FormTest {
 protected:
  // The folder the tests expect batch folders in; the journal is handed places.exeDir, not this
  // path.
  std::string Folder() const { return home + "/改写日记"; }
  // Names of the entries in the journal folder; the tests count these as batches.
  std::vector<std::string> BatchFolders() {
    std::vector<fs::Entry> e;
    fs::ListDir(Folder(), e);
    std::vector<std::string> names;
    for (auto& x : e) names.push_back(x.name);
    return names;
  }
  // lstat, so a link's own entry is examined and not its target; a failed call is reported with
  // the path.
  struct stat Stat(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(fs::ToNative(path).c_str(), &st), 0) << path;
    return st;
  }
  // Writes into the file itself (the inode every link shares), as an editor that saves in place.
  void WriteInPlace(const std::string& path, const std::string& data) {
    int fd = ::open(fs::ToNative(path).c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    ::close(fd);
  }
};

TEST_F(RewriteJournalTest, RestorePutsBackEveryFileByteForByte) {
  const std::string gbk = "第一章\r\n\xB0\xA1\xFF\x81";  // GBK text with a cut character at the end
  MakeFile(Path("a.txt"), gbk);
  MakeFile(Path("书/b.txt"), "bee");
  MakeFile(Path("c.txt"), "");
  ::chmod(fs::ToNative(Path("a.txt")).c_str(), 0640);
  std::string list;
  {
    RewriteJournal j(places.exeDir, places.configDir);
    j.Rewrite(Path("a.txt"), "new a");
    // SaveText leaves "new b\r\n" on disk, one CRLF more than it was given, and it is journaled
    // like Rewrite.
    j.SaveText(Path("书/b.txt"), "new b");
    j.Rewrite(Path("c.txt"), "was empty");
    j.Rewrite(Path("a.txt"), "newer a");  // a second rewrite keeps the first old content
    // Three files, not four calls: a.txt counts once.
    EXPECT_EQ(j.Count(), 3u);
    // The list path is taken while the journal is open; the restore runs only after the block has
    // destroyed the journal.
    list = j.ListPath();
  }
  EXPECT_EQ(ReadAll(Path("a.txt")), "newer a");
  EXPECT_EQ(ReadAll(Path("书/b.txt")), "new b\r\n");
  struct stat st;
  ASSERT_EQ(::stat(fs::ToNative(Path("a.txt")).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the permission bits stay";
  ASSERT_TRUE(IsRewriteJournal(list));

  // Every file is put back, including the one that was empty and the GBK bytes with the cut
  // character, and none is reported as changed.
  RewriteRestore r = RestoreRewriteJournal(list);
  EXPECT_EQ(r.restored, 3u);
  EXPECT_TRUE(r.changed.empty());
  EXPECT_EQ(ReadAll(Path("a.txt")), gbk);
  EXPECT_EQ(ReadAll(Path("书/b.txt")), "bee");
  EXPECT_EQ(ReadAll(Path("c.txt")), "");
}

// A file edited or deleted after the batch no longer matches what the batch wrote, so the restore
// skips it.
TEST_F(RewriteJournalTest, AFileChangedAfterTheBatchIsLeftAloneAndNamed) {
  MakeFile(Path("kept.txt"), "old kept");
  MakeFile(Path("edited.txt"), "old edited");
  MakeFile(Path("gone.txt"), "old gone");
  std::string list;
  {
    RewriteJournal j(places.exeDir, places.configDir);
    for (const char* n : {"kept.txt", "edited.txt", "gone.txt"}) j.Rewrite(Path(n), "batch");
    list = j.ListPath();
  }
  fs::WriteFile(Path("edited.txt"), "the user's later work");
  ASSERT_TRUE(fs::DeleteFile(Path("gone.txt")));

  RewriteRestore r = RestoreRewriteJournal(list);
  // Only kept.txt is restored; the other two appear in changed in the order gone, then edited.
  EXPECT_EQ(r.restored, 1u);
  EXPECT_EQ(r.changed, (std::vector<std::string>{Path("gone.txt"), Path("edited.txt")}));
  EXPECT_EQ(ReadAll(Path("kept.txt")), "old kept");
  EXPECT_EQ(ReadAll(Path("edited.txt")), "the user's later work");
  EXPECT_FALSE(fs::Exists(Path("gone.txt")));
}

// A read-only file, a folder, a pipe and a missing path each throw EInOutError, and none of them
// is recorded.
TEST_F(RewriteJournalTest, RefusesWhatItCannotKeepOrWrite) {
  MakeFile(Path("ro.txt"), "read only");
  ::chmod(fs::ToNative(Path("ro.txt")).c_str(), 0444);
  MakeDir(Path("folder"));
  ASSERT_EQ(::mkfifo(fs::ToNative(Path("pipe")).c_str(), 0600), 0);
  RewriteJournal j(places.exeDir, places.configDir);
  for (const char* n : {"ro.txt", "folder", "pipe", "missing.txt"})
    EXPECT_THROW(j.Rewrite(Path(n), "x"), EInOutError) << n;
  // A refused rewrite leaves the file's content untouched.
  EXPECT_EQ(ReadAll(Path("ro.txt")), "read only");
  EXPECT_EQ(j.Count(), 0u);
  // No batch list exists when nothing was rewritten.
  EXPECT_TRUE(j.ListPath().empty()) << "nothing is made for a batch that rewrote nothing";
}

// A symbolic link is rewritten through: the link stays a link while the file it names gets the new
// text, and the restore brings the target's text back.
TEST_F(RewriteJournalTest, ALinkIsFollowedToTheFileItNames) {
  MakeFile(Path("real.txt"), "real");
  ASSERT_EQ(::symlink("real.txt", fs::ToNative(Path("link.txt")).c_str()), 0);
  std::string list;
  {
    RewriteJournal j(places.exeDir, places.configDir);
    j.Rewrite(Path("link.txt"), "through the link");
    list = j.ListPath();
  }
  EXPECT_TRUE(fs::IsLink(Path("link.txt")));
  EXPECT_EQ(ReadAll(Path("real.txt")), "through the link");
  RestoreRewriteJournal(list);
  EXPECT_EQ(ReadAll(Path("real.txt")), "real");
}

// The "keep" key of the "rewrite" section caps how many batch folders remain; five batches with a
// cap of three remove the two oldest.
TEST_F(RewriteJournalTest, OnlyTheNewestBatchesAreKept) {
  IniFile(places.configDir + "quorvel.ini").WriteString("rewrite", "keep", "3");
  EXPECT_EQ(RewriteBatchesKept(places.configDir), 3);
  MakeFile(Path("f.txt"), "0");
  std::vector<std::string> lists;
  for (int i = 1; i <= 5; ++i) {
    RewriteJournal j(places.exeDir, places.configDir);
    j.Rewrite(Path("f.txt"), std::to_string(i));
    lists.push_back(j.ListPath());
    // Closing ends each batch, so the next loop starts a new batch folder.
    j.Close();
    ::usleep(20000);  // batch folders are ordered by time
  }
  EXPECT_EQ(BatchFolders().size(), 3u);
  EXPECT_FALSE(fs::Exists(lists[0]));
  EXPECT_TRUE(fs::Exists(lists[4]));

  // A value that is not a number falls back to keeping 20 batches.
  IniFile(places.configDir + "quorvel.ini").WriteString("rewrite", "keep", "many");
  EXPECT_EQ(RewriteBatchesKept(places.configDir), 20);
}

TEST_F(RewriteJournalTest, AFileWithASnapshotLinkKeepsItsOwnCopy) {
  // A snapshot made with "cp -al" shares the inode; editing through it must not change what the
  // journal keeps, and the restore must not write through it.
  MakeFile(Path("a.txt"), "old");
  MakeDir(Path("snap"));
  // A hard link makes snap/a.txt a second name for the same inode.
  ASSERT_EQ(::link(fs::ToNative(Path("a.txt")).c_str(), fs::ToNative(Path("snap/a.txt")).c_str()), 0);
  std::string list;
  {
    RewriteJournal j(places.exeDir, places.configDir);
    j.Rewrite(Path("a.txt"), "new");
    list = j.ListPath();
  }
  EXPECT_EQ(ReadAll(Path("snap/a.txt")), "old") << "the rewrite goes to a new file, not through the snapshot";
  WriteInPlace(Path("snap/a.txt"), "edited in the snapshot");

  // The restore puts back a.txt alone; the snapshot keeps the edit made through it, so the restore
  // did not write into the shared inode.
  RewriteRestore r = RestoreRewriteJournal(list);
  EXPECT_EQ(r.restored, 1u);
  EXPECT_EQ(ReadAll(Path("a.txt")), "old");
  EXPECT_EQ(ReadAll(Path("snap/a.txt")), "edited in the snapshot");
}

// The restore moves the kept old file back instead of copying its bytes, and a second restore
// finds nothing left to do.
TEST_F(RewriteJournalTest, TheRestorePutsTheOldFileItselfBackOnce) {
  MakeFile(Path("a.txt"), "old a");
  MakeFile(Path("b.txt"), "old b");
  const ino_t before = Stat(Path("a.txt")).st_ino;
  std::string list;
  {
    RewriteJournal j(places.exeDir, places.configDir);
    j.Rewrite(Path("a.txt"), "new a");
    j.Rewrite(Path("b.txt"), "new b");
    EXPECT_EQ(Stat(Path("a.txt")).st_nlink, 1u) << "the old file is kept under one name only";
    list = j.ListPath();
  }
  RewriteRestore r = RestoreRewriteJournal(list);
  EXPECT_EQ(r.restored, 2u);
  EXPECT_EQ(ReadAll(Path("a.txt")), "old a");
  // The old inode number returning shows that the kept file itself was moved back.
  EXPECT_EQ(Stat(Path("a.txt")).st_ino, before) << "no copy written: the kept file is put back";

  // With everything already back, a second run restores nothing and names nothing as changed.
  RewriteRestore again = RestoreRewriteJournal(list);
  EXPECT_EQ(again.restored, 0u);
  EXPECT_TRUE(again.changed.empty()) << "files put back already are not named as changed";
  EXPECT_EQ(ReadAll(Path("a.txt")), "old a");
  EXPECT_EQ(ReadAll(Path("b.txt")), "old b");
}

// A child process is killed mid-batch; the journal it leaves behind must undo just the rewrites
// that happened.
TEST_F(RewriteJournalTest, AKilledBatchUndoesExactlyTheRewritesThatTookPlace) {
  const int n = 40, killedAfter = 25;
  for (int i = 0; i < n; ++i) MakeFile(Path("f" + std::to_string(i) + ".txt"), "old " + std::to_string(i));
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    RewriteJournal j(places.exeDir, places.configDir);
    for (int i = 0; i < n; ++i) {
      // SIGKILL before rewrite number 25, so files f0 to f24 were rewritten; every third one was
      // rewritten twice.
      if (i == killedAfter) ::raise(SIGKILL);
      j.Rewrite(Path("f" + std::to_string(i) + ".txt"), "new " + std::to_string(i));
      if (i % 3 == 0) j.Rewrite(Path("f" + std::to_string(i) + ".txt"), "newer " + std::to_string(i));
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::vector<std::string> batches = BatchFolders();
  ASSERT_EQ(batches.size(), 1u);
  std::string list;
  std::vector<fs::Entry> inBatch;
  fs::ListDir(Folder() + "/" + batches[0], inBatch);
  // The batch's list file is the entry ending in ".ini".
  for (auto& e : inBatch)
    if (e.name.size() > 4 && e.name.compare(e.name.size() - 4, 4, ".ini") == 0) list = Folder() + "/" + batches[0] + "/" + e.name;
  ASSERT_FALSE(list.empty());
  // A change made after the crash must survive the restore.
  fs::WriteFile(Path("f3.txt"), "the user's work after the crash");

  RewriteRestore r = RestoreRewriteJournal(list);
  // f0 to f24 are 25 files; f3 was changed since, so 24 are restored.
  EXPECT_EQ(r.restored, static_cast<size_t>(killedAfter - 1));
  EXPECT_EQ(r.changed, std::vector<std::string>{Path("f3.txt")});
  // f25 to f39 were never rewritten and must still hold their old text too.
  for (int i = 0; i < n; ++i) {
    if (i == 3) continue;
    EXPECT_EQ(ReadAll(Path("f" + std::to_string(i) + ".txt")), "old " + std::to_string(i)) << i;
  }
  EXPECT_EQ(ReadAll(Path("f3.txt")), "the user's work after the crash");
}

// A rewrite whose write fails must leave neither its kept copy nor any line in the step log or the
// list.
TEST_F(RewriteJournalTest, ARewriteThatFailsLeavesNoRecord) {
  MakeFile(Path("small.txt"), "old");
  MakeFile(Path("other.txt"), "old other");
  std::string list;
  {
    RewriteJournal j(places.exeDir, places.configDir);
    j.Rewrite(Path("other.txt"), "new other");
    // Writes past this size fail: the new content of small.txt cannot be written.
    struct rlimit saved;
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit small = saved;
    // One MiB is the file size limit; the 2 MiB content below goes past it, and with SIGXFSZ
    // ignored the write fails with an error instead of killing the process.
    small.rlim_cur = 1 << 20;
    ::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(j.Rewrite(Path("small.txt"), std::string(2 << 20, 'x')), EInOutError);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, SIG_DFL);
    // Only other.txt counts.
    EXPECT_EQ(j.Count(), 1u);
    EXPECT_EQ(Stat(Path("small.txt")).st_nlink, 1u) << "the kept link of the failed rewrite went";
    list = j.ListPath();
  }
  EXPECT_EQ(ReadAll(Path("small.txt")), "old");
  // The step log sits beside the list as a hidden file named after it with ".steps" added.
  std::string steps = ReadAll(list.substr(0, list.rfind('/') + 1) + "." + list.substr(list.rfind('/') + 1) + ".steps");
  EXPECT_EQ(steps.find("small.txt"), std::string::npos) << steps;
  EXPECT_EQ(ReadAll(list).find("small.txt"), std::string::npos);
  RewriteRestore r = RestoreRewriteJournal(list);
  // The restore still undoes the rewrite that worked.
  EXPECT_EQ(r.restored, 1u);
  EXPECT_TRUE(r.changed.empty());
  EXPECT_EQ(ReadAll(Path("other.txt")), "old other");
}

// With the journal on another file system, the old content cannot be moved back as a file, so it
// is copied both ways and the mode is still restored.
TEST_F(RewriteJournalTest, OnAnotherFileSystemTheContentIsCopiedBothWays) {
  struct stat shm, here;
  // The test needs /dev/shm to exist, be writable, and be on a different device from the start
  // folder.
  if (::stat("/dev/shm", &shm) != 0 || ::stat(fs::ToNative(start).c_str(), &here) != 0 || shm.st_dev == here.st_dev ||
      ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second file system to keep the journal on";
  char tmpl[] = "/dev/shm/quorvel-journal-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string exe = std::string(tmpl) + "/";
  MakeFile(Path("a.txt"), "old a");
  ::chmod(fs::ToNative(Path("a.txt")).c_str(), 0640);
  std::string list;
  {
    RewriteJournal j(exe, places.configDir);
    j.Rewrite(Path("a.txt"), "new a");
    list = j.ListPath();
  }
  EXPECT_EQ(ReadAll(Path("a.txt")), "new a");
  RewriteRestore r = RestoreRewriteJournal(list);
  EXPECT_EQ(r.restored, 1u);
  EXPECT_EQ(ReadAll(Path("a.txt")), "old a");
  EXPECT_EQ(Stat(Path("a.txt")).st_mode & 0777, 0640u);
  // The temporary journal folder is removed.
  walk::RemoveTreeNative(fs::DiskName(tmpl));
}

// On a full disk the restore must still succeed, putting every old file back without needing new
// blocks.
TEST_F(RewriteJournalTest, TheUndoNeedsNoFreeSpace) {
  if (!IsRoot()) GTEST_SKIP() << "mounting a small file system needs root";
  const std::string disk = fs::ToNative(Path("disk")).bytes();
  MakeDir(Path("disk"));
  ScopedTmpfs mounted(disk);
  if (!mounted.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // The journal lives on the small tmpfs too, so the kept files share the disk that is filled
  // below.
  const std::string exe = Path("disk/program") + "/";
  const int n = 21;
  std::vector<std::string> old(n);
  std::string list;
  {
    RewriteJournal j(exe, places.configDir);
    for (int i = 0; i < n; ++i) {
      old[i] = std::string(100000 + i, static_cast<char>('a' + i));
      MakeFile(Path("disk/f" + std::to_string(i) + ".txt"), old[i]);
      // Each new content is the old one wrapped in tags, so it is larger than the old.
      j.Rewrite(Path("disk/f" + std::to_string(i) + ".txt"), "<p>" + old[i] + "</p>");
    }
    list = j.ListPath();
  }
  // Fill the disk to the last block.
  int fd = ::open((disk + "/filler").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  std::string block(1 << 16, 'z');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
  struct statvfs free;
  ASSERT_EQ(::statvfs(disk.c_str(), &free), 0);
  ASSERT_EQ(free.f_bavail, 0u) << "the disk is full";

  // All 21 files are restored, and none fails.
  RewriteRestore r = RestoreRewriteJournal(list);
  EXPECT_EQ(r.restored, static_cast<size_t>(n));
  EXPECT_TRUE(r.failed.empty());
  for (int i = 0; i < n; ++i) EXPECT_EQ(ReadAll(Path("disk/f" + std::to_string(i) + ".txt")), old[i]) << i;
}

// A list in the older format: a [rewrite] section maps each path to its numbered copy, and a
// [written] section gives the identity the batch left.
TEST_F(RewriteJournalTest, ABatchOfAnOlderJournalStillRestores) {
  // An older batch: a kept copy and a list of path=kept lines with [written] identities.
  MakeFile(Path("a.txt"), "new a");
  MakeFile(Path("b.txt"), "new b");
  const std::string batch = Folder() + "/rw2024-5-12-1";
  MakeFile(batch + "/1", "old a");
  MakeFile(batch + "/2", "old b");
  // The identity is inode, size, and modification seconds and nanoseconds, matching a.txt as it is
  // now.
  auto id = [&](const std::string& p) {
    struct stat st = Stat(p);
    return std::to_string(st.st_ino) + " " + std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) +
           " " + std::to_string(st.st_mtim.tv_nsec);
  };
  // b.txt's identity of zeros cannot match, so b.txt counts as changed and keeps its new text.
  MakeFile(batch + "/rw2024-5-12.ini", "[rewrite]\r\n" + Path("a.txt") + "=1\r\n" + Path("b.txt") + "=2\r\n[written]\r\n" +
                                           Path("a.txt") + "=" + id(Path("a.txt")) + "\r\n" + Path("b.txt") + "=0 0 0 0\r\n");
  RewriteRestore r = RestoreRewriteJournal(batch + "/rw2024-5-12.ini");
  EXPECT_EQ(r.restored, 1u);
  EXPECT_EQ(r.changed, std::vector<std::string>{Path("b.txt")});
  EXPECT_EQ(ReadAll(Path("a.txt")), "old a");
  EXPECT_EQ(ReadAll(Path("b.txt")), "new b");
}

// A journal confined to "books" refuses any path whose real location, after links, lies outside
// that folder.
TEST_F(RewriteJournalTest, ALinkLeadingOutOfTheFolderIsNeverRewritten) {
  MakeFile(Path("outside/secret.txt"), "outside");
  MakeFile(Path("books/in.txt"), "inside");
  MakeFile(Path("books/sub/deep.txt"), "deep");
  auto link = [&](const std::string& target, const std::string& at) {
    ASSERT_EQ(::symlink(target.c_str(), fs::ToNative(Path(at)).c_str()), 0) << at;
  };
  link(fs::ToNative(Path("outside/secret.txt")).bytes(), "books/out.txt");
  link("in.txt", "books/near.txt");
  link(fs::ToNative(Path("books/sub")).bytes(), "books/subdir");
  link(fs::ToNative(Path("outside")).bytes(), "books/away");
  link("../books/in.txt", "outside/back.txt");
  link(fs::ToNative(Path("outside/secret.txt")).bytes(), "outside/plain-link.txt");
  link(fs::ToNative(Path("outside")).bytes() + "/missing.txt", "books/dangling.txt");
  // The third argument is the confining folder.
  RewriteJournal j(places.exeDir, places.configDir, Path("books"));
  const struct {
    const char* path;
    // True when the path's real location is outside "books"; a path outside the folder that is not
    // a link, or that leads back in, reports false.
    bool outside;
  } cases[] = {
      {"books/in.txt", false},         {"books/sub/deep.txt", false},     {"books/near.txt", false},
      {"books/subdir/deep.txt", false}, {"books/out.txt", true},           {"books/away/secret.txt", true},
      {"books/away/new.txt", true},    {"books/dangling.txt", true},      {"books/../outside/secret.txt", true},
      {"outside/secret.txt", false},   {"outside/back.txt", false},       {"outside/plain-link.txt", true},
      {"books/none.txt", false},
  };
  for (const auto& c : cases) EXPECT_EQ(j.LeadsOutside(Path(c.path)), c.outside) << c.path;
  // Rewriting through a link that leads out throws and leaves the outside file alone.
  EXPECT_THROW(j.Rewrite(Path("books/out.txt"), "changed"), EInOutError);
  // Writing a new file through a folder link that leads out throws and creates nothing.
  EXPECT_THROW(j.Write(Path("books/away/new.txt"), "made"), EInOutError);
  j.Rewrite(Path("books/near.txt"), "through a link inside");
  EXPECT_EQ(ReadAll(Path("outside/secret.txt")), "outside");
  EXPECT_FALSE(fs::Exists(Path("outside/new.txt")));
  EXPECT_EQ(ReadAll(Path("books/in.txt")), "through a link inside");
  // Without a confining folder, no path counts as leading outside.
  EXPECT_FALSE(RewriteJournal(places.exeDir, places.configDir).LeadsOutside(Path("books/out.txt")));
}

// Only a NUL in the first 64 KB marks content as not text; the NUL at byte 69999 does not, and
// empty content counts as text.
TEST(TextContent, ANulByteInTheFirst64KBMeansNotText) {
  std::string late(70000, 'a');
  late[69999] = '\0';
  EXPECT_TRUE(IsTextContent("第一章"));
  EXPECT_TRUE(IsTextContent(""));
  EXPECT_TRUE(IsTextContent(late));
  EXPECT_FALSE(IsTextContent(std::string("ID3\x03\0\0", 6)));
}

}  // namespace
