#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <regex>

#include "base/convert.h"
#include "base/fs.h"
#include "undo/trash.h"
#include "fixture.h"
#include "safety.h"

namespace {

class TrashTest : public FormTest {
 protected:
  // Puts an item back where its .trashinfo says it was, as a file manager's restore does.
  void PutBack(const std::string& bin, const TrashedItem& item, const std::string& topdir = "") {
    std::string to = item.path[0] == '/' ? item.path : topdir + "/" + item.path;
    ASSERT_EQ(::rename((bin + "/files/" + item.name).c_str(), to.c_str()), 0) << to;
    ASSERT_EQ(::unlink((bin + "/info/" + item.name + ".trashinfo").c_str()), 0);
  }
};

TEST_F(TrashTest, ItemsGoWholeWithTheirOriginalPathAndComeBackTheSame) {
  std::string chapter = Path(G("第一章.txt"));
  std::string gbkName = Path("\xB5\xDA\xB6\xFE.txt");  // a name on disk in raw GBK bytes
  std::string bytes("\xB5\xDA\r\n\0\xFF tail", 12);
  MakeFile(chapter, bytes);
  ASSERT_EQ(::close(::open(fs::ToNative(gbkName).c_str(), O_CREAT | O_WRONLY, 0600)), 0);
  MakeFile(Path("book/a b%.txt"), "A");
  MakeFile(Path("book/sub/.hidden"), "H");
  ::chmod(fs::ToNative(chapter).c_str(), 0444);
  ASSERT_EQ(::symlink("/etc", fs::ToNative(Path("etclink")).c_str()), 0);

  std::string why;
  for (const std::string& p : {chapter, gbkName, Path("book"), Path("etclink")}) EXPECT_TRUE(MoveToTrash(p, why)) << p << why;
  for (const std::string& p : {chapter, gbkName, Path("book"), Path("etclink")}) EXPECT_FALSE(fs::Exists(p)) << p;
  EXPECT_TRUE(fs::DirExists("/etc"));

  std::vector<TrashedItem> items = TrashedIn(fs::ToNative(trash).bytes());
  ASSERT_EQ(items.size(), 4u);
  std::vector<std::string> originals;
  for (const TrashedItem& i : items) {
    originals.push_back(i.path);
    EXPECT_TRUE(std::regex_match(i.date, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)"))) << i.date;
    // Percent-encoded: no blank, no "%" of its own, no byte above 127.
    for (unsigned char c : i.rawPath) EXPECT_TRUE(c > 32 && c < 127) << i.rawPath;
    EXPECT_TRUE(fs::Exists(fs::FromNative(fs::DiskName(fs::ToNative(trash).bytes() + "/files/" + i.name)))) << i.name;
  }
  std::sort(originals.begin(), originals.end());
  std::vector<std::string> expected{fs::ToNative(chapter).bytes(), fs::ToNative(gbkName).bytes(), fs::ToNative(Path("book")).bytes(),
                                    fs::ToNative(Path("etclink")).bytes()};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(originals, expected);

  for (const TrashedItem& i : items) PutBack(fs::ToNative(trash).bytes(), i);
  EXPECT_EQ(ReadAll(chapter), bytes);
  struct stat st;
  ASSERT_EQ(::stat(fs::ToNative(chapter).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_TRUE(fs::FileExists(gbkName));
  EXPECT_EQ(ReadAll(Path("book/a b%.txt")), "A");
  EXPECT_EQ(ReadAll(Path("book/sub/.hidden")), "H");
  EXPECT_TRUE(fs::IsLink(Path("etclink")));
}

TEST_F(TrashTest, SameNamesGetFreeNamesInTheTrash) {
  TrashCan can;
  std::string why;
  for (int k = 0; k < 12; ++k) {
    MakeFile(Path("d" + std::to_string(k) + "/a.txt"), std::to_string(k));
    ASSERT_EQ(can.Move(Path("d" + std::to_string(k) + "/a.txt"), why), TrashOutcome::Trashed) << why;
  }
  std::vector<TrashedItem> items = TrashedIn(fs::ToNative(trash).bytes());
  ASSERT_EQ(items.size(), 12u);
  for (const TrashedItem& i : items) {
    std::string k = i.path.substr(i.path.rfind("/d") + 2);
    k = k.substr(0, k.find('/'));
    EXPECT_EQ(ReadAll(trash + "/files/" + i.name), k) << i.name;
  }
  EXPECT_EQ(can.Move(Path("nothing-here"), why), TrashOutcome::Missing);
  EXPECT_TRUE(can.NoTrashMessage().empty());
}

TEST_F(TrashTest, FoldersStayWhenOnlyFilesAreAsked) {
  MakeFile(Path("f/a.txt"));
  TrashCan can;
  std::string why;
  EXPECT_EQ(can.Move(Path("f"), why, /*foldersToo=*/false), TrashOutcome::NotMoved);
  EXPECT_TRUE(fs::FileExists(Path("f/a.txt")));
  // A relative path is taken from the current folder.
  ASSERT_TRUE(fs::SetCurrentDir(root));
  EXPECT_EQ(can.Move("f/a.txt", why, false), TrashOutcome::Missing);
  ASSERT_TRUE(fs::SetCurrentDir(start));
  EXPECT_EQ(can.Move("f/a.txt", why, false), TrashOutcome::Trashed) << why;
  EXPECT_EQ(TrashedIn(fs::ToNative(trash).bytes()).at(0).path, fs::ToNative(Path("f/a.txt")).bytes());
}

TEST_F(TrashTest, WithoutAUsableTrashNothingIsDeletedAndTheReasonIsGiven) {
  // The home trash cannot be made: its data folder is a file.
  MakeFile(root + "/datafile", "x");
  ::setenv("XDG_DATA_HOME", (root + "/datafile").c_str(), 1);
  MakeFile(Path("a.txt"), "keep");
  MakeFile(Path("b.txt"), "keep");
  TrashCan can;
  std::string why;
  EXPECT_EQ(can.Move(Path("a.txt"), why), TrashOutcome::NoTrash);
  EXPECT_NE(why.find(Path("a.txt")), std::string::npos) << why;
  EXPECT_NE(why.find("datafile/Trash"), std::string::npos) << why;
  EXPECT_EQ(can.Move(Path("b.txt"), why), TrashOutcome::NoTrash);
  EXPECT_EQ(ReadAll(Path("a.txt")), "keep");
  EXPECT_EQ(ReadAll(Path("b.txt")), "keep");
  std::string message = can.NoTrashMessage();
  EXPECT_EQ(message.rfind("未删除，没有可用的回收站：" + Path("a.txt"), 0), 0u) << message;
  EXPECT_NE(message.find("（共 2 项未删除）"), std::string::npos) << message;
  EXPECT_FALSE(MoveToTrash(Path("a.txt"), why));
}

// A relative home whose trash cannot be made (the current folder is gone): refused with its
// reason at once, the search for the home's volume ending at the current folder.
TEST_F(TrashTest, ARelativeHomeWithoutATrashIsRefusedAtOnce) {
  MakeFile(Path("a.txt"), "keep");
  const std::string gone = root + "/gone";
  ASSERT_TRUE(fs::CreateDir(gone));
  ASSERT_TRUE(fs::SetCurrentDir(gone));
  ASSERT_EQ(::rmdir(fs::ToNative(gone).c_str()), 0);
  const char* home = ::getenv("HOME");
  const std::string savedHome = home ? home : "";
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "nowhere", 1);
  std::string why;
  const TrashOutcome outcome = TrashCan().Move(Path("a.txt"), why);
  if (home) ::setenv("HOME", savedHome.c_str(), 1);
  else ::unsetenv("HOME");
  EXPECT_EQ(outcome, TrashOutcome::NoTrash) << why;
  EXPECT_EQ(ReadAll(Path("a.txt")), "keep");
}

// Another volume: its own trash at its top folder, with paths relative to it; someone else's
// trash folder there is never used.
TEST_F(TrashTest, OtherVolumesUseTheirOwnTrashAtTheirTop) {
  std::string vol = fs::ToNative(root + "/vol").bytes();
  MakeDir(root + "/vol");
  ScopedTmpfs tmpfs(vol);
  if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root; the other-volume trash is not tested";
  std::string uid = std::to_string(::getuid());
  MakeFile(root + "/vol/docs/" + G("报告.txt"), "R");
  std::string why;
  ASSERT_TRUE(MoveToTrash(root + "/vol/docs/" + G("报告.txt"), why)) << why;
  std::string bin = vol + "/.Trash-" + uid;
  struct stat st;
  ASSERT_EQ(::lstat(bin.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::vector<TrashedItem> items = TrashedIn(bin);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].path, fs::ToNative("docs/" + G("报告.txt")).bytes());
  EXPECT_TRUE(TrashedIn(fs::ToNative(trash).bytes()).empty());
  PutBack(bin, items[0], vol);
  EXPECT_EQ(ReadAll(root + "/vol/docs/" + G("报告.txt")), "R");

  // A trash folder under the user's name that someone else made: refused.
  ASSERT_EQ(::rename(bin.c_str(), (vol + "/old").c_str()), 0);
  ASSERT_EQ(::mkdir(bin.c_str(), 0777), 0);
  ASSERT_EQ(::chown(bin.c_str(), 65534, 65534), 0);
  TrashCan can;
  EXPECT_EQ(can.Move(root + "/vol/docs/" + G("报告.txt"), why), TrashOutcome::NoTrash);
  EXPECT_EQ(ReadAll(root + "/vol/docs/" + G("报告.txt")), "R");
  EXPECT_NE(can.NoTrashMessage().find(".Trash-" + uid), std::string::npos);

  // An administrator's shared .Trash (sticky) takes precedence, one folder per user.
  ASSERT_EQ(::mkdir((vol + "/.Trash").c_str(), 01777), 0);
  ::chmod((vol + "/.Trash").c_str(), 01777);
  ASSERT_TRUE(MoveToTrash(root + "/vol/docs", why)) << why;
  items = TrashedIn(vol + "/.Trash/" + uid);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].path, vol + "/docs");
}

// The deletion record: what went where, written as each item goes; its restore puts every item
// back as it was, last first, and refuses where the place is taken or the item is not the one
// deleted.
TEST_F(TrashTest, TheDeletionRecordPutsItemsBackAndNeverOverAnything) {
  std::string gbkName = "\xBC\xD7.txt";  // a name spelt in GBK bytes on disk
  std::ofstream(fs::ToNative(start).bytes() + "/" + gbkName) << "gbk";
  MakeFile(Path("book/a b%.txt"), "A");
  MakeFile(Path("book/sub/.hidden"), "H");
  MakeFile(Path("ro.txt"), "read only");
  ::chmod(fs::ToNative(Path("ro.txt")).c_str(), 0444);
  MakeFile(Path("taken.txt"), "old");
  MakeFile(Path("emptied.txt"), "E");
  MakeFile(Path("gone/inner.txt"), "I");

  TrashCan can(home + "/");
  std::string why;
  EXPECT_TRUE(can.RecordPath().empty());
  for (const std::string& p : {Path(gbkName), Path("book"), Path("ro.txt"), Path("taken.txt"), Path("emptied.txt"),
                               Path("gone/inner.txt")})
    ASSERT_EQ(can.Move(p, why), TrashOutcome::Trashed) << p << why;
  EXPECT_EQ(can.Move(Path("nothing"), why), TrashOutcome::Missing);
  std::string record = can.RecordPath();
  EXPECT_EQ(record, home + "/删除日记/del" + ShortDate() + ".ini");
  std::vector<DeletedItem> items = ReadDeletionRecord(record);
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[0].from, fs::FromNative(fs::DiskName(fs::ToNative(start).bytes() + "/" + gbkName)));
  EXPECT_EQ(items[0].original.bytes(), fs::ToNative(start).bytes() + "/" + gbkName);
  EXPECT_EQ(items[1].from, Path("book"));
  EXPECT_EQ(items[1].trashed.bytes(), fs::ToNative(trash).bytes() + "/files/book");

  // Meanwhile: its place taken, an item emptied from the trash, a folder gone.
  MakeFile(Path("taken.txt"), "new");
  ASSERT_EQ(::unlink((fs::ToNative(trash).bytes() + "/files/emptied.txt").c_str()), 0);
  ASSERT_EQ(::rmdir(fs::ToNative(Path("gone")).c_str()), 0);
  TrashRestore r = RestoreDeletionRecord(record);
  EXPECT_EQ(r.restored, 4u);
  EXPECT_EQ(r.taken, std::vector<std::string>{Path("taken.txt")});
  EXPECT_EQ(r.gone, std::vector<std::string>{Path("emptied.txt")});
  EXPECT_TRUE(r.failed.empty());
  std::ifstream gbk(fs::ToNative(start).bytes() + "/" + gbkName);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(gbk), {}), "gbk");
  EXPECT_EQ(ReadAll(Path("book/a b%.txt")), "A");
  EXPECT_EQ(ReadAll(Path("book/sub/.hidden")), "H");
  EXPECT_EQ(ReadAll(Path("gone/inner.txt")), "I");
  struct stat st;
  ASSERT_EQ(::stat(fs::ToNative(Path("ro.txt")).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(ReadAll(Path("taken.txt")), "new");
  // What came back left the trash with its .trashinfo; what was refused stays there whole.
  std::vector<TrashedItem> left = TrashedIn(fs::ToNative(trash).bytes());
  ASSERT_EQ(left.size(), 2u);  // taken.txt, and emptied.txt's .trashinfo
  EXPECT_EQ(ReadAll(trash + "/files/taken.txt"), "old");

  // Again: nothing more comes back and nothing is touched.
  r = RestoreDeletionRecord(record);
  EXPECT_EQ(r.restored, 0u);
  EXPECT_EQ(r.gone.size(), 5u);
  EXPECT_EQ(ReadAll(Path("taken.txt")), "new");
}

TEST_F(TrashTest, ARecordOnlyRestoresTheItemItRecordedAndNeverThroughALink) {
  MakeFile(Path("d/a.txt"), "A");
  MakeFile(Path("d/b.txt"), "B");
  TrashCan can(home + "/");
  std::string why;
  ASSERT_EQ(can.Move(Path("d/a.txt"), why), TrashOutcome::Trashed);
  ASSERT_EQ(can.Move(Path("d/b.txt"), why), TrashOutcome::Trashed);
  // a.txt in the trash replaced by another file of that name; the folder d now a link elsewhere.
  MakeFile(Path("other.txt"), "someone else's");
  ASSERT_EQ(::rename(fs::ToNative(Path("other.txt")).c_str(), (fs::ToNative(trash).bytes() + "/files/a.txt").c_str()), 0);
  MakeDir(Path("elsewhere"));
  ASSERT_EQ(::rmdir(fs::ToNative(Path("d")).c_str()), 0);
  ASSERT_EQ(::symlink(fs::ToNative(Path("elsewhere")).c_str(), fs::ToNative(Path("d")).c_str()), 0);
  TrashRestore r = RestoreDeletionRecord(can.RecordPath());
  EXPECT_EQ(r.restored, 0u);
  EXPECT_EQ(r.gone, std::vector<std::string>{Path("d/a.txt")});
  EXPECT_EQ(r.taken, std::vector<std::string>{Path("d/b.txt")});
  EXPECT_FALSE(fs::Exists(Path("elsewhere/b.txt")));
  EXPECT_EQ(ReadAll(trash + "/files/b.txt"), "B");
}

TEST_F(TrashTest, MalformedRecordsGiveNoItems) {
  std::string folder = home + "/删除日记/";
  MakeDir(folder);
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"binary", std::string("\0\xFF[deleted]\0from1=\0", 20)},
      {"no section", "from1=/a\r\npath1=%2Fa\r\ntrash1=%2Ft\r\nid1=1:2\r\n"},
      {"cut short", "[deleted]\r\nfrom1=/a\r\npath1=%2Fa\r\ntra"},
      {"huge number", "[deleted]\r\nfrom99999999999=/a\r\npath2=%zz\r\nid3=x:y\r\n"},
  };
  for (const Case& c : cases) {
    MakeFile(folder + c.name + ".ini", c.text);
    EXPECT_TRUE(ReadDeletionRecord(folder + c.name + ".ini").empty()) << c.name;
    TrashRestore r = RestoreDeletionRecord(folder + c.name + ".ini");
    EXPECT_EQ(r.restored + r.taken.size() + r.gone.size() + r.failed.size(), 0u) << c.name;
  }
}

}  // namespace
