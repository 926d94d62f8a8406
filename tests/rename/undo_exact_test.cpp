// A batch rename and its restore give back exactly what was there: the same bytes of every
// name, chains and exchanges undone by one restore, and nothing outside the folder touched.
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "undo/journal.h"
#include "fixture.h"

namespace {

class UndoExact : public StartedFormTest {
 protected:
  // Writes a file under the exact bytes of its name (no spelling chosen for it).
  void MakeRaw(const std::string& dir, const std::string& nativeName, const std::string& content) {
    MakeDir(dir);
    std::string p = fs::ToNative(dir).bytes() + "/" + nativeName;
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0) << p;
    ASSERT_EQ(::write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
    ::close(fd);
  }
  // The names of a folder as bytes on disk.
  std::set<std::string> NativeNames(const std::string& dir) {
    std::set<std::string> out;
    DIR* d = ::opendir(fs::ToNative(dir).c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (n != "." && n != "..") out.insert(n);
    }
    ::closedir(d);
    return out;
  }
  std::string ReadNative(const std::string& dir, const std::string& nativeName) {
    std::string p = fs::ToNative(dir).bytes() + "/" + nativeName, s;
    int fd = ::open(p.c_str(), O_RDONLY);
    if (fd < 0) return "(missing)";
    char buf[256];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) s.append(buf, n);
    ::close(fd);
    return s;
  }
  // The journals written so far, newest last by name.
  std::vector<std::string> Journals() {
    std::vector<std::string> out;
    for (const std::string& name : VisibleNames(home + "/改名日记")) out.push_back(home + "/改名日记/" + name);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Runs the batch; gives the journal it wrote.
  std::string Rename(const std::vector<std::string>& from, const std::vector<std::string>& names, const std::string& ext = "txt") {
    std::vector<std::string> before = Journals();
    form->ListBox1.Assign(from);
    form->ListBox2.Assign(names);
    form->ListBox3.Assign(std::vector<std::string>(from.size(), ext));
    dialogs.QueueYes();  // where some are refused: the others
    FireResult r = Run("Button2Click");
    dialogs.answers.clear();
    EXPECT_FALSE(r.failed) << r.error;
    for (const std::string& j : Journals())
      if (std::find(before.begin(), before.end(), j) == before.end()) return j;
    ADD_FAILURE() << "no journal";
    return "";
  }
  void Restore(const std::string& journal) {
    dialogs.QueueFiles({journal});
    FireResult r = Run("RadioButton7Click");
    ASSERT_FALSE(r.failed) << r.error;
  }
};

// Folders whose names are GBK bytes (as unpacked from a Windows archive) or UTF-8, renamed to
// Chinese or to ASCII names, come back byte for byte. The sizes pass the few lookups a cache
// would remember.
TEST_F(UndoExact, RenameThenRestoreGivesBackEveryNameByteForByte) {
  struct Case {
    int files;
    bool gbkOnDisk;
    bool chineseNewNames;
  } cases[] = {{1, true, true}, {8, true, true}, {300, true, true}, {300, true, false}, {8, false, true}, {8, false, false}};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.files) + (c.gbkOnDisk ? " gbk" : " utf8") + (c.chineseNewNames ? " to chinese" : " to ascii"));
    std::string dir = Path("case" + std::to_string(k++));
    std::set<std::string> before;
    for (int i = 1; i <= c.files; ++i) {
      std::string name = "第" + std::to_string(i) + "章.txt";  // GBK bytes
      std::string native = c.gbkOnDisk ? name : gbk::ToUtf8(name);
      MakeRaw(dir, native, std::to_string(i));
      before.insert(native);
    }
    Browse(dir);
    ASSERT_EQ(form->ListBox1.Count(), c.files);
    std::vector<std::string> names;
    for (const std::string& item : form->ListBox1.Items) {
      std::string n = ExtractFileName(item);
      std::string digits = n.substr(2, n.size() - 2 - 2 - 4);  // between 第 and 章.txt
      names.push_back(c.chineseNewNames ? "回" + digits : "n" + digits);
    }
    std::string journal = Rename(form->ListBox1.Items, names);
    std::set<std::string> after = NativeNames(dir);
    ASSERT_EQ(after.size(), before.size());
    for (const std::string& n : after) {
      std::string gbkName = fs::FromNative(fs::DiskName(n));
      EXPECT_EQ(gbkName.substr(0, c.chineseNewNames ? 2 : 1), c.chineseNewNames ? "回" : "n") << n;
      // A GBK folder's item keeps GBK bytes; a UTF-8 folder's item UTF-8.
      if (c.chineseNewNames) {
        EXPECT_EQ(n == gbkName, c.gbkOnDisk) << n;
      }
    }
    Restore(journal);
    EXPECT_EQ(NativeNames(dir), before);
    for (const std::string& n : before) {
      std::string digits = fs::FromNative(fs::DiskName(n)).substr(2);
      digits = digits.substr(0, digits.size() - 2 - 4);
      EXPECT_EQ(ReadNative(dir, n), digits) << n;
    }
  }
}

TEST_F(UndoExact, ItemRenamesKeepTheSpellingOfTheirItem) {
  std::string dir = Path("item");
  MakeRaw(dir, "第1章.txt", "1");  // GBK bytes
  MakeRaw(dir, gbk::ToUtf8("第2章.txt"), "2");
  Browse(dir);
  ASSERT_EQ(form->ListBox1.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    form->ListBox1.ItemIndex = i;
    form->Edit17.SetTextSilently("回" + std::to_string(i + 1));
    ASSERT_FALSE(Run("Edit17DblClick").failed);
  }
  EXPECT_EQ(NativeNames(dir), (std::set<std::string>{"回1.txt", gbk::ToUtf8("回2.txt")}));
  // Rename by list: old=new lines of ListBox2, relative to the file list's folder.
  form->FileListBox1.Directory = dir;
  form->ListBox2.Assign({"回1.txt=卷1.txt", "回2.txt=卷2.txt"});
  ASSERT_FALSE(Run("N74Click").failed);
  EXPECT_EQ(NativeNames(dir), (std::set<std::string>{"卷1.txt", gbk::ToUtf8("卷2.txt")}));
}

TEST_F(UndoExact, OneVisibleNameForTwoItemsIsRefusedAndNothingIsLost) {
  std::string dir = Path("dup");
  std::string gbkName = "书.txt";
  MakeRaw(dir, gbkName, "gbk");
  MakeRaw(dir, gbk::ToUtf8(gbkName), "utf8");
  MakeRaw(dir, "other.txt", "o");
  Browse(dir);
  ASSERT_EQ(form->ListBox1.Items, (std::vector<std::string>{dir + "/other.txt", dir + "/书.txt", dir + "/书.txt"}));
  EXPECT_THROW(fs::ToNative(dir + "/书.txt"), EInOutError);
  EXPECT_TRUE(fs::Exists(dir + "/书.txt"));
  EXPECT_FALSE(fs::Rename(dir + "/书.txt", dir + "/丁.txt"));
  Rename(form->ListBox1.Items, {"甲", "乙", "丙"});
  std::set<std::string> names = NativeNames(dir);
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(ReadNative(dir, gbkName), "gbk");
  EXPECT_EQ(ReadNative(dir, gbk::ToUtf8(gbkName)), "utf8");
  EXPECT_EQ(ReadAll(dir + "/甲.txt"), "o");  // the item with one spelling is renamed
}

TEST_F(UndoExact, NamesTheJournalCannotHoldAreNeverRenamedAndOddLinesAreIgnored) {
  std::string dir = Path("lf");
  MakeRaw(dir, "k\nvictim=moved", "lf");
  MakeRaw(dir, "k\n[x].txt", "section");  // its second line would read as a section header
  MakeRaw(dir, "z.txt", "z");
  MakeRaw(dir, "victim", "v");
  MakeRaw(Path("outside"), "moved", "m");
  Browse(dir);
  ASSERT_EQ(form->ListBox1.Count(), 4) << ::testing::PrintToString(form->ListBox1.Items);
  std::string journal = Rename(form->ListBox1.Items, {"a", "b", "c", "d"}, "");
  // Only the names the journal can hold were renamed; every journal line reads back whole.
  EXPECT_EQ(NativeNames(dir), (std::set<std::string>{"k\nvictim=moved", "k\n[x].txt", "c", "d"}));
  JournalText j = ReadJournal(journal);
  EXPECT_EQ(j.pairs, (std::vector<std::string>{dir + "/c.=" + dir + "/victim", dir + "/d.=" + dir + "/z.txt"}));
  // A new name holding a line break is refused the same way: nothing to rename, no journal.
  std::vector<std::string> journals = Journals();
  form->ListBox1.Assign({dir + "/c"});
  form->ListBox2.Assign({"new\nline"});
  form->ListBox3.Assign({""});
  EXPECT_FALSE(Run("Button2Click").failed);
  EXPECT_EQ(dialogs.shown.back().kind, "message");  // nothing else to rename: told, not asked
  EXPECT_TRUE(fs::Exists(dir + "/c"));
  EXPECT_EQ(Journals(), journals);
  Restore(journal);
  EXPECT_EQ(NativeNames(dir), (std::set<std::string>{"k\nvictim=moved", "k\n[x].txt", "victim", "z.txt"}));

  // Lines with paths that are not absolute are ignored, wherever the current folder is.
  std::string hand = home + "/hand.ini";
  MakeFile(hand, "[new-old]\r\nvictim=moved\r\n" + dir + "/z.txt= " + "relative\r\n\r\n");
  fs::SetCurrentDir(dir);
  Restore(hand);
  EXPECT_EQ(ReadAll(dir + "/victim"), "v");
  EXPECT_EQ(ReadAll(dir + "/z.txt"), "z");
  EXPECT_EQ(NativeNames(Path("outside")), std::set<std::string>{"moved"});
}

TEST_F(UndoExact, NamesWithEqualsSignsComeBackAndNothingOutsideIsTouched) {
  std::string dir = Path("eq");
  MakeDir(dir + "/a");
  MakeFile(dir + "/=lead.txt", "lead");
  MakeFile(dir + "/sp = eq.txt", "sp");
  MakeFile(dir + "/a=b.txt", "ab");
  MakeFile(Path("eq.txt"), "outside");  // the folder's sibling, named like a split's right side
  MakeFile(Path("lead.txt"), "outside2");
  std::string journal = Rename({dir + "/=lead.txt", dir + "/sp = eq.txt", dir + "/a=b.txt"}, {"r1", "r2", "r3"});
  EXPECT_EQ(ReadAll(dir + "/r1.txt"), "lead");
  Restore(journal);
  EXPECT_EQ(ReadAll(dir + "/=lead.txt"), "lead");
  EXPECT_EQ(ReadAll(dir + "/sp = eq.txt"), "sp");
  EXPECT_EQ(ReadAll(dir + "/a=b.txt"), "ab");
  EXPECT_TRUE(fs::DirExists(dir + "/a"));
  // The other way round: plain names renamed to such names, and back.
  Rename({dir + "/=lead.txt", dir + "/sp = eq.txt", dir + "/a=b.txt"}, {"x", "y", "z"});
  journal = Rename({dir + "/x.txt", dir + "/y.txt", dir + "/z.txt"}, {"=lead2", "sp = eq2", "a=b2"});
  EXPECT_EQ(ReadAll(dir + "/a=b2.txt"), "ab");
  Restore(journal);
  EXPECT_EQ(ReadAll(dir + "/x.txt"), "lead");
  EXPECT_EQ(ReadAll(dir + "/y.txt"), "sp");
  EXPECT_EQ(ReadAll(dir + "/z.txt"), "ab");
  EXPECT_EQ(ReadAll(Path("eq.txt")), "outside");
  EXPECT_EQ(ReadAll(Path("lead.txt")), "outside2");
  std::vector<fs::Entry> top;
  fs::ListDir(start, top);
  EXPECT_EQ(top.size(), 3u);  // eq, eq.txt, lead.txt
}

TEST_F(UndoExact, ChainsAndCyclesComeBackInOneRestore) {
  std::string dir = Path("cy");
  MakeFile(dir + "/a.txt", "A");
  MakeFile(dir + "/b.txt", "B");
  MakeFile(dir + "/c.txt", "C");
  // The cycle a -> b -> c -> a.
  std::string journal = Rename({dir + "/a.txt", dir + "/b.txt", dir + "/c.txt"}, {"b", "c", "a"});
  EXPECT_EQ(ReadAll(dir + "/b.txt"), "A");
  EXPECT_EQ(ReadAll(dir + "/c.txt"), "B");
  EXPECT_EQ(ReadAll(dir + "/a.txt"), "C");
  Restore(journal);
  EXPECT_EQ(ReadAll(dir + "/a.txt"), "A");
  EXPECT_EQ(ReadAll(dir + "/b.txt"), "B");
  EXPECT_EQ(ReadAll(dir + "/c.txt"), "C");
  // The chain a -> d, b -> a: one restore, although d cannot become a while the former b is there.
  journal = Rename({dir + "/a.txt", dir + "/b.txt"}, {"d", "a"});
  EXPECT_EQ(ReadAll(dir + "/d.txt"), "A");
  EXPECT_EQ(ReadAll(dir + "/a.txt"), "B");
  Restore(journal);
  EXPECT_EQ(ReadAll(dir + "/a.txt"), "A");
  EXPECT_EQ(ReadAll(dir + "/b.txt"), "B");
  std::vector<fs::Entry> left;
  fs::ListDir(dir, left);
  EXPECT_EQ(left.size(), 3u);  // no temporary name left behind
}

TEST_F(UndoExact, AJournalLineOfTwentyThousandComponentsIsRefusedWithoutACrash) {
  std::string deep = start;
  for (int i = 0; i < 20000; ++i) deep += "/第";
  try {
    fs::ToNative(deep);
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(std::string(e.what()).find("too long"), std::string::npos) << e.what();
    EXPECT_LT(std::string(e.what()).size(), 400u);
  }
  EXPECT_FALSE(fs::Exists(deep));
  EXPECT_FALSE(fs::Rename(deep, deep + "x"));
  MakeFile(Path("keep.txt"), "k");
  std::string journal = home + "/deep.ini";
  MakeFile(journal, "[new-old]\r\n" + deep + "=" + Path("keep.txt") + "\r\n" + Path("keep.txt") + "=" + deep + "\r\n\r\n");
  Restore(journal);
  dialogs.QueueFiles({journal});
  EXPECT_FALSE(Run("N8Click").failed);
  EXPECT_EQ(ReadAll(Path("keep.txt")), "k");
}

TEST_F(UndoExact, TrailingBlanksAndDotsReachTheExactNameFirst) {
  MakeRaw(start, "b.txt ", "blank");
  EXPECT_FALSE(fs::Exists(Path("b.txt")));  // a real "b.txt " is never taken for b.txt
  EXPECT_EQ(ReadAll(Path("b.txt ")), "blank");
  MakeFile(Path("c.txt"), "c");
  EXPECT_EQ(ReadAll(Path("c.txt. ")), "c");  // the name without them, where the exact one is missing
  EXPECT_TRUE(fs::Rename(Path("c.txt"), Path("d.txt..")));
  EXPECT_EQ(ReadAll(Path("d.txt")), "c");
}

}  // namespace
