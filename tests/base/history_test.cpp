// The history: every journal listed newest first with its kind, folder and count, through an
// index that is trusted only while a journal is unchanged; and which later batches stand in the
// way of an undo.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>

#include "base/fs.h"
#include "undo/history.h"
#include "fixture.h"

namespace {

class HistoryTest : public FormTest {
 protected:
  std::string Exe() const { return home + "/"; }
  // A journal as a command (or an older program) wrote it, last written at the given second.
  std::string Journal(const std::string& rel, const std::string& text, int64_t second) {
    std::string path = home + "/" + rel;
    MakeFile(path, text);
    Touch(path, second);
    return path;
  }
  void Touch(const std::string& path, int64_t second) {
    struct timespec t[2] = {{static_cast<time_t>(second), 0}, {static_cast<time_t>(second), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, fs::ToNative(path).c_str(), t, 0), 0);
  }
  // A rename journal of "new=old" pairs.
  std::string Renames(const std::string& rel, const std::vector<std::pair<std::string, std::string>>& pairs,
                      int64_t second) {
    std::string text = "[new-old]\r\n";
    for (const auto& [from, to] : pairs) text += to + "=" + from + "\r\n";
    return Journal(rel, text + "\r\n", second);
  }
  std::vector<std::string> Kinds(const std::vector<HistoryEntry>& h) {
    std::vector<std::string> k;
    for (const HistoryEntry& e : h) k.push_back(KindName(e.kind));
    return k;
  }
};

TEST_F(HistoryTest, JournalsFromBeforeAreListedNewestFirstWithKindFolderAndCount) {
  Renames("改名日记/ren2020-1-1x2.ini", {{"/w/a/1.txt", "/w/a/x.txt"}, {"/w/a/2.txt", "/w/a/y.txt"}}, 1000);
  Journal("改名日记/ren2020-1-1x1.ini", "[new-old]\r\n/w/e/" + G("名.txt") + "=/w/e/" + G("名.txt") + "\r\n[old-coding]\r\n1=gbk\r\n\r\n", 1001);
  Journal("移动日记/fd2.ini", "[new-old]\r\n/d/a.txt=/w/b/a.txt\r\n/d/c.txt=/w/b/c/c.txt\r\n\r\n", 1002);
  Journal("创建日记/jl2020-1-1x2.ini", "[filename]\r\nna1=/w/c/a/a.txt\r\ndi1=/w/c/a\r\nna2=/w/c/b/b.txt\r\ndi2=/w/c/b\r\n", 1003);
  Journal("创建日记/jl2020-1-1x3.ini", "[filename]\r\ndi1=/w/n/1.\r\ndi2=/w/n/2.\r\ndi3=/w/n/3.\r\n", 1004);
  Journal("改写日记/rw2020-1-1-1/rw2020-1-1.ini", "[rewrite]\r\n/w/r/a.htm=1\r\n/w/r/s/b.htm=2\r\n[written]\r\n", 1005);
  Journal("删除日记/del2020-1-1.ini",
          "[deleted]\r\nfrom1=/w/t/a.txt\r\npath1=%2Fw%2Ft%2Fa.txt\r\ntrash1=%2Ftrash%2Ffiles%2Fa.txt\r\nid1=1:2\r\n", 1006);
  // Not journals: another file, a hidden one, a folder.
  Journal("改名日记/readme.txt", "x", 2000);
  Journal("改名日记/.ren.ini.steps", "x", 2000);
  MakeDir(home + "/移动日记/fd9.ini");

  std::vector<HistoryEntry> h = ReadHistory(Exe());
  EXPECT_EQ(Kinds(h), (std::vector<std::string>{"deletion", "rewrite", "new-files", "folder-per-file", "move",
                                                "name-encoding", "rename"}));
  std::vector<std::string> folders, journals;
  std::vector<size_t> counts;
  for (const HistoryEntry& e : h) {
    folders.push_back(e.folder);
    counts.push_back(e.count);
    EXPECT_FALSE(e.undone);
  }
  EXPECT_EQ(folders, (std::vector<std::string>{"/w/t", "/w/r", "/w/n", "/w/c", "/w/b", "/w/e", "/w/a"}));
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 2, 2, 1, 2}));
  EXPECT_EQ(h[0].journal, home + "/删除日记/del2020-1-1.ini");
  EXPECT_EQ(h[0].time, int64_t{1006} * 1000000000);
  EXPECT_TRUE(fs::FileExists(home + "/.history"));

  std::vector<HistoryItem> items = ItemsOf(h[3]);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].before, "/w/c/a.txt");
  EXPECT_EQ(items[0].after, "/w/c/a/a.txt");
  EXPECT_EQ(items[1].before, "");
  EXPECT_EQ(items[1].after, "/w/c/a");
  items = ItemsOf(h[6]);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].before, "/w/a/2.txt");
  EXPECT_EQ(items[1].after, "/w/a/y.txt");
}

TEST_F(HistoryTest, TheIndexStandsForUnchangedJournalsOnly) {
  std::string ren = Renames("改名日记/ren2020-1-1x1.ini", {{"/w/a.txt", "/w/b.txt"}}, 1000);
  std::string fd = Journal("移动日记/fd1.ini", "[new-old]\r\n/d/a.txt=/w/a.txt\r\n\r\n", 1001);
  ASSERT_EQ(ReadHistory(Exe()).size(), 2u);
  // The index's word is taken while the journal is as it was: a count changed there shows.
  std::string index = ReadAll(home + "/.history");
  size_t at = index.find("\trename\t1\t");
  ASSERT_NE(at, std::string::npos) << index;
  index.replace(at, 10, "\trename\t7\t");
  fs::WriteFile(home + "/.history", index);
  EXPECT_EQ(ReadHistory(Exe()).at(1).count, 7u);
  // A journal that grew is read again.
  MakeFile(ren, "[new-old]\r\n/w/a.txt=/w/b.txt\r\n/w/c.txt=/w/d.txt\r\n\r\n");
  Touch(ren, 1000);
  EXPECT_EQ(ReadHistory(Exe()).at(1).count, 2u);
  // One removed by hand drops out, from the list and the index.
  ASSERT_TRUE(fs::DeleteFile(fd));
  std::vector<HistoryEntry> h = ReadHistory(Exe());
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].journal, ren);
  EXPECT_EQ(ReadAll(home + "/.history").find("fd1.ini"), std::string::npos);
  // An index that is not one (cut short, garbage, another format) is read afresh.
  for (const std::string& bad : {std::string("quorvel history 1\n1\t0\tren"), std::string("\0\xFF\n\t\t\t", 6),
                                 std::string("quorvel history 9\n")}) {
    fs::WriteFile(home + "/.history", bad);
    h = ReadHistory(Exe());
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].count, 2u);
  }
}

TEST_F(HistoryTest, UndoneStaysRecordedWhileTheJournalIsThere) {
  std::string ren = Renames("改名日记/ren2020-1-1x1.ini", {{"/w/a.txt", "/w/b.txt"}}, 1000);
  Renames("改名日记/ren2020-1-2x1.ini", {{"/w/c.txt", "/w/d.txt"}}, 1001);
  MarkUndone(Exe(), ren, true);  // before the history was ever read
  std::vector<HistoryEntry> h = ReadHistory(Exe());
  EXPECT_FALSE(h[0].undone);
  EXPECT_TRUE(h[1].undone);
  // Grown in place (a batch completing its journal): still undone, still in its place.
  std::string text = ReadAll(ren) + "[old-coding]\r\n";
  std::ofstream(fs::ToNative(ren).bytes(), std::ios::app) << "[old-coding]\r\n";
  Touch(ren, 1000);
  h = ReadHistory(Exe());
  EXPECT_TRUE(h[1].undone);
  EXPECT_EQ(h[1].journal, ren);
  MarkUndone(Exe(), ren, false);
  EXPECT_FALSE(ReadHistory(Exe())[1].undone);
}

// Journals written in the same tick of the clock are ordered by what each did to the other's
// items: a move and then a rename of what it moved, although renames sort before moves else.
TEST_F(HistoryTest, BatchesOfOneTickAreOrderedByWhatTheyDidToEachOther) {
  MakeFile(Path("dest/z.txt"), "z");
  Journal("移动日记/fd1.ini", "[new-old]\r\n" + Path("dest/y.txt") + "=" + Path("x.txt") + "\r\n\r\n", 1000);
  Renames("改名日记/ren2020-1-1x1.ini", {{Path("dest/y.txt"), Path("dest/z.txt")}}, 1000);
  std::vector<HistoryEntry> h = ReadHistory(Exe());
  EXPECT_EQ(Kinds(h), (std::vector<std::string>{"rename", "move"}));
  // The order is kept once seen, whatever the disk says later.
  ASSERT_TRUE(fs::Rename(Path("dest/z.txt"), Path("dest/y.txt")));
  EXPECT_EQ(Kinds(ReadHistory(Exe())), (std::vector<std::string>{"rename", "move"}));
}

TEST_F(HistoryTest, LaterBatchesThatChangedTheItemsAgainStandInTheWay) {
  struct Step {
    std::string journal;
    std::string text;
  };
  auto pairs = [](std::vector<std::pair<std::string, std::string>> p) {
    std::string t = "[new-old]\r\n";
    for (auto& [from, to] : p) t += to + "=" + from + "\r\n";
    return t + "\r\n";
  };
  auto deleted = [](const std::string& path) {
    return "[deleted]\r\nfrom1=" + path + "\r\npath1=%2F\r\ntrash1=%2Ft\r\nid1=1:2\r\n";
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;  // oldest first; the first is the one to undo
    std::vector<size_t> way;  // steps in the way, newest first
  } cases[] = {
      {"renamed again", {{"改名日记/r1.ini", pairs({{"/w/a", "/w/b"}})}, {"改名日记/r2.ini", pairs({{"/w/b", "/w/c"}})}}, {1}},
      {"other files", {{"改名日记/r1.ini", pairs({{"/w/a", "/w/b"}})}, {"改名日记/r2.ini", pairs({{"/w/x", "/w/y"}})}}, {}},
      {"its old name taken", {{"改名日记/r1.ini", pairs({{"/w/a", "/w/b"}})}, {"改名日记/r2.ini", pairs({{"/w/x", "/w/a"}})}}, {1}},
      {"a file in the renamed folder rewritten",
       {{"改名日记/r1.ini", pairs({{"/w/d", "/w/e"}})}, {"改写日记/rw1/rw.ini", "[rewrite]\r\n/w/e/f.txt=1\r\n"}},
       {1}},
      {"the folder holding it deleted",
       {{"改写日记/rw1/rw.ini", "[rewrite]\r\n/w/e/f.txt=1\r\n"}, {"删除日记/del.ini", deleted("/w/e")}},
       {1}},
      {"a deleted file's place taken",
       {{"删除日记/del.ini", deleted("/w/a")}, {"创建日记/jl.ini", "[filename]\r\ndi1=/w/a\r\n"}},
       {1}},
      {"a rewrite and a name encoding",
       {{"改写日记/rw1/rw.ini", "[rewrite]\r\n/w/f.txt=1\r\n"}, {"改名日记/r2.ini", pairs({{"/w/f.txt", "/w/f.txt"}})}},
       {}},
      {"a chain, and a batch beside it",
       {{"改名日记/r1.ini", pairs({{"/w/a", "/w/b"}})},
        {"移动日记/m2.ini", pairs({{"/w/b", "/v/b"}})},
        {"改名日记/r3.ini", pairs({{"/w/x", "/w/y"}})},
        {"改名日记/r4.ini", pairs({{"/v/b", "/v/c"}})}},
       {3, 1}},
  };
  int64_t second = 1000;
  int k = 0;
  for (const Case& c : cases) {
    // Names of their own: a journal never comes back under a removed one's name here.
    std::string tag = std::to_string(++k);
    std::vector<std::string> paths;
    for (const Step& s : c.steps) {
      size_t slash = s.journal.find('/');
      paths.push_back(Journal(s.journal.substr(0, slash + 1) + tag + s.journal.substr(slash + 1), s.text, ++second));
    }
    std::vector<HistoryEntry> h = ReadHistory(Exe());
    ASSERT_EQ(h.size(), c.steps.size()) << c.what;
    size_t target = FindEntry(h, paths[0]);
    ASSERT_LT(target, h.size()) << c.what;
    std::vector<size_t> expected;
    for (size_t s : c.way) expected.push_back(FindEntry(h, paths[s]));
    EXPECT_EQ(LaterInTheWay(h, target), expected) << c.what;
    // Undone, a later batch is no longer in the way.
    if (!c.way.empty()) {
      for (size_t s : c.way) MarkUndone(Exe(), paths[s], true);
      EXPECT_TRUE(LaterInTheWay(ReadHistory(Exe()), target).empty()) << c.what;
    }
    for (const std::string& p : paths) fs::DeleteFile(p);
  }
}

}  // namespace
