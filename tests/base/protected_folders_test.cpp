#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include "base/fs.h"
#include "undo/protected_folders.h"
#include "fixture.h"
#include "safety.h"

namespace {

class ProtectedFoldersTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    const char* h = ::getenv("HOME");
    savedHome_ = h ? h : "";
  }
  void TearDown() override {
    ::setenv("HOME", savedHome_.c_str(), 1);
    FormTest::TearDown();
  }
  std::string savedHome_;
};

TEST_F(ProtectedFoldersTest, RealPathsOfHomeProgramSettingsAndVolumesAndWhatHoldsThem) {
  // The home folder reached through a link, as on systems where /home is a link.
  MakeDir(root + "/real/user/docs");
  ASSERT_EQ(::symlink(fs::ToNative(root + "/real").c_str(), fs::ToNative(root + "/homes").c_str()), 0);
  ::setenv("HOME", fs::ToNative(root + "/homes/user").c_str(), 1);
  places.programFile = root + "/opt/bin/quorvel";
  ProtectedFolders rule(places);
  struct Case {
    std::string path;
    bool kept;
  } cases[] = {
      {"/", true},
      {"", true},
      {root + "/real/user", true},    // the real home folder, though HOME names the link
      {root + "/real", true},         // holds it
      {root + "/homes/user", true},
      {root + "/real/user/docs", false},
      {root + "/homes/user/docs", false},
      {home, true},                   // the program folder
      {config + "/", true},           // the settings folder
      {root + "/opt/bin", true},      // the program file's folder
      {root + "/opt", true},
      {start, false},
      {"/dev/shm", true},             // mounted volumes, tmpfs ones too
      {"/proc", true},
      {"/dev", true},                 // holds /dev/shm
  };
  for (const Case& c : cases) EXPECT_EQ(rule.Protects(c.path), c.kept) << c.path;
  EXPECT_EQ(IsProtectedFolder(places, root + "/real/user"), true);

  // A link to a protected folder is only a link: deleting it takes nothing else.
  ASSERT_EQ(::symlink(fs::ToNative(config).c_str(), fs::ToNative(Path("cfglink")).c_str()), 0);
  EXPECT_FALSE(rule.Protects(Path("cfglink")));
  // A relative path is taken from the current folder.
  ASSERT_TRUE(fs::SetCurrentDir(root));
  EXPECT_TRUE(rule.Protects("real"));
  EXPECT_FALSE(rule.Protects("start"));
}

TEST_F(ProtectedFoldersTest, AFolderHoldingAMountedVolumeIsProtected) {
  MakeDir(Path("box/usb"));
  EXPECT_FALSE(IsProtectedFolder(places, Path("box")));
  ScopedTmpfs tmpfs(fs::ToNative(Path("box/usb")).bytes());
  if (!tmpfs.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root; a folder holding a mount is not tested";
  EXPECT_TRUE(IsProtectedFolder(places, Path("box")));
  EXPECT_TRUE(IsProtectedFolder(places, Path("box/usb")));
  EXPECT_TRUE(IsSameOrInside(Path("box/usb/x"), Path("box")));
  EXPECT_FALSE(IsSameOrInside(Path("box"), Path("box/usb")));
}

}  // namespace
