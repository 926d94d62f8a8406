#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>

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

  std::vector<TrashedItem> items = TrashedIn(fs::ToNative(trash));
  ASSERT_EQ(items.size(), 4u);
  std::vector<std::string> originals;
  for (const TrashedItem& i : items) {
    originals.push_back(i.path);
    EXPECT_TRUE(std::regex_match(i.date, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)"))) << i.date;
    // Percent-encoded: no blank, no "%" of its own, no byte above 127.
    for (unsigned char c : i.rawPath) EXPECT_TRUE(c > 32 && c < 127) << i.rawPath;
    EXPECT_TRUE(fs::Exists(fs::FromNative(fs::ToNative(trash) + "/files/" + i.name))) << i.name;
  }
  std::sort(originals.begin(), originals.end());
  std::vector<std::string> expected{fs::ToNative(chapter), fs::ToNative(gbkName), fs::ToNative(Path("book")),
                                    fs::ToNative(Path("etclink"))};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(originals, expected);

  for (const TrashedItem& i : items) PutBack(fs::ToNative(trash), i);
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
  std::vector<TrashedItem> items = TrashedIn(fs::ToNative(trash));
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
  EXPECT_EQ(TrashedIn(fs::ToNative(trash)).at(0).path, fs::ToNative(Path("f/a.txt")));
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

// Another volume: its own trash at its top folder, with paths relative to it; someone else's
// trash folder there is never used.
TEST_F(TrashTest, OtherVolumesUseTheirOwnTrashAtTheirTop) {
  std::string vol = fs::ToNative(root + "/vol");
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
  EXPECT_EQ(items[0].path, fs::ToNative("docs/" + G("报告.txt")));
  EXPECT_TRUE(TrashedIn(fs::ToNative(trash)).empty());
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

}  // namespace
