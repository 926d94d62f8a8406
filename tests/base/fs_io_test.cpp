#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "fixture.h"
#include "safety.h"

namespace {

class FsIoTest : public FormTest {
 protected:
  std::string N(const std::string& gbk) { return fs::ToNative(gbk).bytes(); }
  unsigned Mode(const std::string& gbk) {
    struct stat st;
    return ::lstat(N(gbk).c_str(), &st) == 0 ? st.st_mode & 07777 : 01000000;
  }
};

// An ASCII path is its own native form unless one of its names ends in a dot or a blank: that
// name is looked up on disk as any other is (the exact name, else the name without them).
TEST_F(FsIoTest, AsciiPathsAreTheirOwnNativeFormUnlessANameEndsInADotOrBlank) {
  ASSERT_TRUE(fs::ForceDirectories(Path("d")));
  fs::WriteFile(Path("d/a.txt"), "x");
  fs::WriteFile(Path("d/b"), "x");
  const std::string d = N(Path("d"));
  // A name that keeps its dot on disk (made past the file layer, which drops it).
  ::close(::open((d + "/c.").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
  const struct {
    std::string path, native;
  } cases[] = {
      {Path("d/a.txt"), d + "/a.txt"},    {Path("d/./a.txt"), d + "/./a.txt"}, {Path("d/../d/a.txt"), d + "/../d/a.txt"},
      {Path("d/b."), d + "/b"},           {Path("d/b. ."), d + "/b"},          {Path("d/c."), d + "/c."},
      {Path("d./a.txt"), d + "/a.txt"},   {Path("d/new. "), d + "/new"},       {Path("d/"), d + "/"},
  };
  for (const auto& c : cases) EXPECT_EQ(fs::ToNative(c.path).bytes(), c.native) << c.path;
}

// Nothing that reads or copies a file waits on a named pipe: it is refused at once.
TEST_F(FsIoTest, APipeIsNeverReadCopiedOrWrittenAndNothingWaits) {
  std::string pipe = Path("pipe.txt");
  ASSERT_EQ(::mkfifo(N(pipe).c_str(), 0600), 0);
  ASSERT_EQ(::symlink(N(pipe).c_str(), N(Path("link.txt")).c_str()), 0);
  FifoWatch watch(N(pipe));
  std::string out = "untouched";
  EXPECT_FALSE(fs::ReadFile(pipe, out));
  EXPECT_FALSE(fs::ReadFile(Path("link.txt"), out));
  EXPECT_EQ(out, "untouched");
  EXPECT_FALSE(fs::CopyFile(pipe, Path("copy1.txt"), true));
  EXPECT_FALSE(fs::CopyFile(pipe, Path("copy2.txt"), false));
  EXPECT_FALSE(fs::Exists(Path("copy1.txt")));
  EXPECT_FALSE(fs::Exists(Path("copy2.txt")));
  EXPECT_THROW(LoadFileText(pipe, out), EInOutError);
  EXPECT_THROW(fs::WriteFile(pipe, "data"), EInOutError);
  EXPECT_FALSE(watch.Hung());
  // Character devices neither.
  EXPECT_FALSE(fs::ReadFile("/dev/zero", out));
  // Files that tell no size are still read whole.
  ASSERT_TRUE(fs::ReadFile("/proc/self/mountinfo", out));
  EXPECT_NE(out.find(" / "), std::string::npos);
}

TEST_F(FsIoTest, CopiesKeepTheSourcesPermissionBitsAndNeverTouchTheSource) {
  std::string secret = Path("secret.txt");
  MakeFile(secret, "private");
  ASSERT_EQ(::chmod(N(secret).c_str(), 0600), 0);
  struct stat before;
  ASSERT_EQ(::stat(N(secret).c_str(), &before), 0);
  ::umask(022);
  MakeDir(Path("d"));
  ASSERT_TRUE(fs::CopyFile(secret, Path("d/new.txt"), true));
  MakeFile(Path("d/old.txt"), "old copy");
  ::chmod(N(Path("d/old.txt")).c_str(), 0644);
  ASSERT_TRUE(fs::CopyFile(secret, Path("d/old.txt"), false));
  EXPECT_EQ(Mode(Path("d/new.txt")), 0600u);
  EXPECT_EQ(Mode(Path("d/old.txt")), 0600u);
  EXPECT_EQ(ReadAll(Path("d/old.txt")), "private");
  // onto itself: nothing changes
  ASSERT_TRUE(fs::CopyFile(secret, secret, false));
  struct stat after;
  ASSERT_EQ(::stat(N(secret).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  EXPECT_EQ(ReadAll(secret), "private");
  // A link standing where a copy goes is replaced, not written through.
  MakeFile(root + "/elsewhere.txt", "theirs");
  ASSERT_EQ(::symlink(N(root + "/elsewhere.txt").c_str(), N(Path("d/link.txt")).c_str()), 0);
  ASSERT_TRUE(fs::CopyFile(secret, Path("d/link.txt"), false));
  EXPECT_FALSE(fs::IsLink(Path("d/link.txt")));
  EXPECT_EQ(ReadAll(root + "/elsewhere.txt"), "theirs");
  // Fail-if-exists leaves what is there.
  EXPECT_FALSE(fs::CopyFile(secret, Path("d/old.txt"), true));
  MakeDir(Path("d/folder"));
  EXPECT_FALSE(fs::CopyFile(secret, Path("d/folder"), false));
  // No temporary file left behind.
  std::vector<fs::Entry> entries;
  fs::ListDir(Path("d"), entries);
  EXPECT_EQ(entries.size(), 4u);
}

}  // namespace
