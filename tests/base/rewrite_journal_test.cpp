#include "undo/rewrite_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/errors.h"
#include "base/fs.h"
#include "base/ini.h"
#include "fixture.h"

namespace {

class RewriteJournalTest : public FormTest {
 protected:
  std::string Folder() const { return home + "/改写日记"; }
  std::vector<std::string> BatchFolders() {
    std::vector<fs::Entry> e;
    fs::ListDir(Folder(), e);
    std::vector<std::string> names;
    for (auto& x : e) names.push_back(x.name);
    return names;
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
    j.SaveText(Path("书/b.txt"), "new b");
    j.Rewrite(Path("c.txt"), "was empty");
    j.Rewrite(Path("a.txt"), "newer a");  // a second rewrite keeps the first old content
    EXPECT_EQ(j.Count(), 3u);
    list = j.ListPath();
  }
  EXPECT_EQ(ReadAll(Path("a.txt")), "newer a");
  EXPECT_EQ(ReadAll(Path("书/b.txt")), "new b\r\n");
  struct stat st;
  ASSERT_EQ(::stat(fs::ToNative(Path("a.txt")).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the permission bits stay";
  ASSERT_TRUE(IsRewriteJournal(list));

  RewriteRestore r = RestoreRewriteJournal(list);
  EXPECT_EQ(r.restored, 3u);
  EXPECT_TRUE(r.changed.empty());
  EXPECT_EQ(ReadAll(Path("a.txt")), gbk);
  EXPECT_EQ(ReadAll(Path("书/b.txt")), "bee");
  EXPECT_EQ(ReadAll(Path("c.txt")), "");
}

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
  EXPECT_EQ(r.restored, 1u);
  EXPECT_EQ(r.changed, (std::vector<std::string>{Path("gone.txt"), Path("edited.txt")}));
  EXPECT_EQ(ReadAll(Path("kept.txt")), "old kept");
  EXPECT_EQ(ReadAll(Path("edited.txt")), "the user's later work");
  EXPECT_FALSE(fs::Exists(Path("gone.txt")));
}

TEST_F(RewriteJournalTest, RefusesWhatItCannotKeepOrWrite) {
  MakeFile(Path("ro.txt"), "read only");
  ::chmod(fs::ToNative(Path("ro.txt")).c_str(), 0444);
  MakeDir(Path("folder"));
  ASSERT_EQ(::mkfifo(fs::ToNative(Path("pipe")).c_str(), 0600), 0);
  RewriteJournal j(places.exeDir, places.configDir);
  for (const char* n : {"ro.txt", "folder", "pipe", "missing.txt"})
    EXPECT_THROW(j.Rewrite(Path(n), "x"), EInOutError) << n;
  EXPECT_EQ(ReadAll(Path("ro.txt")), "read only");
  EXPECT_EQ(j.Count(), 0u);
  EXPECT_TRUE(j.ListPath().empty()) << "nothing is made for a batch that rewrote nothing";
}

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

TEST_F(RewriteJournalTest, OnlyTheNewestBatchesAreKept) {
  IniFile(places.configDir + "quorvel.ini").WriteString("rewrite", "keep", "3");
  EXPECT_EQ(RewriteBatchesKept(places.configDir), 3);
  MakeFile(Path("f.txt"), "0");
  std::vector<std::string> lists;
  for (int i = 1; i <= 5; ++i) {
    RewriteJournal j(places.exeDir, places.configDir);
    j.Rewrite(Path("f.txt"), std::to_string(i));
    lists.push_back(j.ListPath());
    j.Close();
    ::usleep(20000);  // batch folders are ordered by time
  }
  EXPECT_EQ(BatchFolders().size(), 3u);
  EXPECT_FALSE(fs::Exists(lists[0]));
  EXPECT_TRUE(fs::Exists(lists[4]));

  IniFile(places.configDir + "quorvel.ini").WriteString("rewrite", "keep", "many");
  EXPECT_EQ(RewriteBatchesKept(places.configDir), 20);
}

TEST(TextContent, ANulByteInTheFirst64KBMeansNotText) {
  std::string late(70000, 'a');
  late[69999] = '\0';
  EXPECT_TRUE(IsTextContent("第一章"));
  EXPECT_TRUE(IsTextContent(""));
  EXPECT_TRUE(IsTextContent(late));
  EXPECT_FALSE(IsTextContent(std::string("ID3\x03\0\0", 6)));
}

}  // namespace
