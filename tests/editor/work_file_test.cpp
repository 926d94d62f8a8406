// The editor's work file in a shared temporary folder: checked on every use, by the display and
// by the reload at another font size alike.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/fs.h"
#include "base/paths.h"
#include "fixture.h"
#include "safety.h"

namespace {

class WorkFile : public StartedFormTest {
 protected:
  std::string N(const std::string& gbk) { return fs::ToNative(gbk).bytes(); }
  unsigned Mode(const std::string& gbk) {
    struct stat st;
    return ::lstat(N(gbk).c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000;
  }
  std::string Folder() { return root + "/work"; }
  // The display of a listed file, then the reload at another size (F5 in the editor's keys).
  std::vector<FireResult> UseBoth() {
    MakeFile(Path("shown.txt"), "secret text");
    form->ListBox4.Assign({Path("shown.txt")});
    form->ListBox4.ItemIndex = 0;
    form->ListBox4.SetSelected(0, true);
    std::vector<FireResult> r;
    r.push_back(Run("ListBox4Click"));
    form->Edit18.SetTextSilently("12");
    r.push_back(Run("SpinButton1UpClick"));
    return r;
  }
};

TEST_F(WorkFile, TheFallbackUnderTmpIsPerUser) {
  const char* saved = ::getenv("XDG_RUNTIME_DIR");
  std::string keep = saved ? saved : "";
  ::unsetenv("XDG_RUNTIME_DIR");
  Places p = DefaultPlaces("/usr/bin/quorvel");
  if (saved) ::setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  EXPECT_EQ(p.workFile, "/tmp/quorvel-" + std::to_string(::getuid()) + "/123.txt");
}

TEST_F(WorkFile, AFolderSomeoneElseMadeIsNeverUsed) {
  if (!IsRoot()) GTEST_SKIP() << "handing a folder to another user needs root";
  MakeDir(Folder());
  ASSERT_EQ(::chmod(N(Folder()).c_str(), 0777), 0);
  ASSERT_EQ(::chown(N(Folder()).c_str(), 65534, 65534), 0);
  form->FnemYenf5.Text = "before";
  for (const FireResult& r : UseBoth()) {
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error, "Cannot create file \"" + places.workFile + "\"");
  }
  EXPECT_FALSE(fs::Exists(places.workFile));
  EXPECT_EQ(Mode(Folder()), 0777u);  // not ours to change
}

// A folder of the user's own that was left open to others: whatever they put under the work
// file's name (a link, a second name of a user's file, a readable file) is replaced, never
// written through, and the folder is closed again.
TEST_F(WorkFile, WhatOthersPutInTheFolderIsReplacedNeverWrittenThrough) {
  MakeFile(root + "/mine.txt", "the user's own");
  struct Planted {
    const char* what;
    std::function<void()> plant;
  } cases[] = {
      {"a link", [&] { ASSERT_EQ(::symlink(N(root + "/mine.txt").c_str(), N(places.workFile).c_str()), 0); }},
      {"a hard link", [&] { ASSERT_EQ(::link(N(root + "/mine.txt").c_str(), N(places.workFile).c_str()), 0); }},
      {"a readable file", [&] {
         MakeFile(places.workFile, "old");
         ASSERT_EQ(::chmod(N(places.workFile).c_str(), 0666), 0);
       }},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(N(places.workFile).c_str(), 0666), 0); }},
  };
  for (const Planted& c : cases) {
    MakeDir(Folder());
    ASSERT_EQ(::chmod(N(Folder()).c_str(), 0777), 0);
    c.plant();
    FifoWatch watch(N(places.workFile));
    std::vector<FireResult> results = UseBoth();
    EXPECT_FALSE(watch.Hung()) << c.what;
    for (const FireResult& r : results) EXPECT_FALSE(r.failed) << c.what << ": " << r.error;
    EXPECT_EQ(ReadAll(root + "/mine.txt"), "the user's own") << c.what;
    EXPECT_EQ(Mode(Folder()), 0700u) << c.what;
    EXPECT_EQ(Mode(places.workFile), 0600u) << c.what;
    struct stat st;
    ASSERT_EQ(::lstat(N(places.workFile).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode) && st.st_nlink == 1) << c.what;
    EXPECT_EQ(ReadAll(places.workFile), "secret text\r\n\r\n") << c.what;
    ASSERT_EQ(::system(("rm -rf '" + N(Folder()) + "'").c_str()), 0);
  }
}

TEST_F(WorkFile, AFolderThatIsALinkIsRefused) {
  MakeDir(root + "/target");
  ASSERT_EQ(::chmod(N(root + "/target").c_str(), 0700), 0);
  ASSERT_EQ(::symlink(N(root + "/target").c_str(), N(Folder()).c_str()), 0);
  for (const FireResult& r : UseBoth()) EXPECT_TRUE(r.failed);
  EXPECT_FALSE(fs::Exists(root + "/target/123.txt"));
}

}  // namespace
