#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fs.h"
#include "base/walk.h"
#include "fixture.h"
#include "safety.h"

namespace {

class WalkTest : public FormTest {
 protected:
  void TearDown() override {
    walk::SetHookForTests(nullptr);
    FormTest::TearDown();
  }
  std::string N(const std::string& gbk) { return fs::ToNative(gbk).bytes(); }
};

// Another user who can write inside the tree swaps a sub-folder for a link while the walk runs:
// the link's target must not be emptied.
TEST_F(WalkTest, AFolderSwappedForALinkMidWalkLeavesTheLinkTargetAlone) {
  MakeFile(root + "/outside/precious.txt", "P");
  MakeFile(root + "/outside/deep/more.txt", "M");
  MakeFile(Path("t/a.txt"));
  MakeFile(Path("t/sub/b.txt"));
  MakeFile(Path("t/sub/inner/c.txt"));
  int swaps = 0;
  walk::SetHookForTests([&](const fs::DiskName& hooked) {
    const std::string& path = hooked.bytes();
    if (path != N(Path("t/sub"))) return;
    ASSERT_EQ(::rename(path.c_str(), N(Path("moved-away")).c_str()), 0);
    ASSERT_EQ(::symlink(N(root + "/outside").c_str(), path.c_str()), 0);
    ++swaps;
  });
  EXPECT_FALSE(walk::RemoveTree(Path("t")));  // the link stands where the folder was
  EXPECT_EQ(swaps, 1);
  EXPECT_EQ(ReadAll(root + "/outside/precious.txt"), "P");
  EXPECT_EQ(ReadAll(root + "/outside/deep/more.txt"), "M");
  EXPECT_FALSE(fs::Exists(Path("t/a.txt")));
  // A second run takes the link as a link.
  walk::SetHookForTests(nullptr);
  EXPECT_TRUE(walk::RemoveTree(Path("t")));
  EXPECT_EQ(ReadAll(root + "/outside/precious.txt"), "P");
}

// The swap of a folder the walk is already inside, for a link back up: it never goes above
// where it started.
TEST_F(WalkTest, ATreeMovedUnderTheWalkStopsItInsteadOfClimbingElsewhere) {
  std::string deep = "t";
  for (int i = 0; i < 80; ++i) deep += "/d";  // deeper than the handles the walk keeps open
  MakeFile(Path(deep + "/f.txt"));
  MakeFile(root + "/outside/keep.txt", "K");
  EXPECT_TRUE(walk::RemoveTree(Path("t")));
  EXPECT_FALSE(fs::Exists(Path("t")));

  MakeFile(Path(deep + "/f.txt"));
  // Names the walk would take from the wrong folder if it climbed there.
  for (int i = 0; i < 50; ++i) {
    MakeFile(Path("t/z" + std::to_string(i)));
    MakeFile(root + "/outside/z" + std::to_string(i), "K");
  }
  bool swapped = false;
  walk::SetHookForTests([&](const fs::DiskName& hooked) {
    const std::string& path = hooked.bytes();
    // Deep inside, the upper part of the tree is moved into the outside folder.
    if (swapped || path.size() < N(Path(deep)).size()) return;
    swapped = true;
    ASSERT_EQ(::rename(N(Path("t/d")).c_str(), N(root + "/outside/d").c_str()), 0);
  });
  walk::RemoveTree(Path("t"));
  EXPECT_TRUE(swapped);
  EXPECT_EQ(ReadAll(root + "/outside/keep.txt"), "K");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ReadAll(root + "/outside/z" + std::to_string(i)), "K") << i;
}

TEST_F(WalkTest, AVolumeMountedInsideIsNeverEntered) {
  MakeFile(Path("t/a.txt"));
  MakeDir(Path("t/mnt"));
  ScopedTmpfs tmpfs(N(Path("t/mnt")));
  if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root; the walk across mounts is not tested";
  MakeFile(Path("t/mnt/volume.txt"), "V");
  EXPECT_FALSE(walk::RemoveTree(Path("t")));
  EXPECT_EQ(ReadAll(Path("t/mnt/volume.txt")), "V");
  EXPECT_FALSE(fs::Exists(Path("t/a.txt")));
  // The mount point itself is refused.
  EXPECT_FALSE(walk::RemoveTree(Path("t/mnt")));
  EXPECT_EQ(ReadAll(Path("t/mnt/volume.txt")), "V");
}

TEST_F(WalkTest, MovesAcrossVolumesCopyWholeThenDeleteOnlyWhatWasCopied) {
  MakeDir(root + "/vol");
  ScopedTmpfs tmpfs(N(root + "/vol"));
  if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root; moves across volumes are not tested";
  MakeFile(Path(G("书/第一章.txt")), "one");
  MakeFile(Path(G("书/卷/第二章.txt")), "two");
  ::chmod(N(Path(G("书/第一章.txt"))).c_str(), 0640);
  ASSERT_EQ(::symlink("../outside", N(Path(G("书/link"))).c_str()), 0);
  // A file that appears in the source while the copy runs stays there.
  walk::SetHookForTests([&](const fs::DiskName& hooked) {
    const std::string& path = hooked.bytes();
    if (path == N(Path(G("书/卷")))) MakeFile(Path(G("书/new.txt")), "late");
  });
  ASSERT_TRUE(fs::Rename(Path(G("书")), root + "/vol/" + G("书")));
  EXPECT_EQ(ReadAll(root + "/vol/" + G("书/第一章.txt")), "one");
  EXPECT_EQ(ReadAll(root + "/vol/" + G("书/卷/第二章.txt")), "two");
  struct stat st;
  ASSERT_EQ(::stat(N(root + "/vol/" + G("书/第一章.txt")).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_TRUE(fs::IsLink(root + "/vol/" + G("书/link")));
  EXPECT_EQ(ReadAll(Path(G("书/new.txt"))), "late");
  EXPECT_FALSE(fs::Exists(Path(G("书/卷"))));
  walk::SetHookForTests(nullptr);

  // A pipe inside: not read, the move refused whole, the source as it was, no partial copy.
  MakeFile(Path("p/a.txt"), "A");
  ASSERT_EQ(::mkfifo(N(Path("p/pipe")).c_str(), 0600), 0);
  FifoWatch watch(N(Path("p/pipe")));
  EXPECT_FALSE(fs::Rename(Path("p"), root + "/vol/p"));
  EXPECT_FALSE(watch.Hung());
  EXPECT_EQ(ReadAll(Path("p/a.txt")), "A");
  EXPECT_FALSE(fs::Exists(root + "/vol/p"));
  // A single pipe is not moved either; an existing target is never replaced.
  EXPECT_FALSE(fs::Rename(Path("p/pipe"), root + "/vol/pipe"));
  MakeFile(root + "/vol/a.txt", "theirs");
  EXPECT_FALSE(fs::Rename(Path("p/a.txt"), root + "/vol/a.txt"));
  EXPECT_EQ(ReadAll(root + "/vol/a.txt"), "theirs");
  EXPECT_EQ(ReadAll(Path("p/a.txt")), "A");
}

}  // namespace
