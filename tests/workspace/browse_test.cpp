#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "workspace/browse.h"
#include "workspace/browse_commands.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "base/unique_fd.h"
#include "fixture.h"

namespace {
// GBK names in a Windows listing's order: by their characters (their UTF-8 bytes), ASCII letters
// without regard to case; names alike that way by their GBK bytes.
void SortAsAWindowsListing(std::vector<std::string>& names) {
  auto key = [](const std::string& gbk) {
    std::string k = fs::ToNative(gbk).bytes();
    for (char& c : k)
      if (c >= 'a' && c <= 'z') c -= 32;
    return k;
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    std::string ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : a < b;
  });
}

// Creates a file under its raw bytes, as a Windows disk copied over would hold it.
void RawFile(const std::string& nativePath) {
  FILE* f = std::fopen(nativePath.c_str(), "w");
  ASSERT_NE(f, nullptr) << nativePath;
  std::fputs("raw", f);
  std::fclose(f);
}
}  // namespace

using Browsing = FormTest;

TEST_F(Browsing, RawGbkNamesRoundTripToTheSameFile) {
  // 第一章.txt as GBK bytes on disk (not UTF-8), next to a UTF-8 name.
  RawFile(fs::ToNative(start).bytes() + "/\xB5\xDA\xD2\xBB\xD5\xC2.txt");
  MakeFile(Path("第二章.txt"), "utf8");
  Start();
  ASSERT_EQ(form->ListBox2.Items, (std::vector<std::string>{"第一章", "第二章"}));
  EXPECT_EQ(ReadAll(form->ListBox1.Items[0]), "raw");
  EXPECT_EQ(ReadAll(form->ListBox1.Items[1]), "utf8");
  RenameInPlace(form->ListBox1.Items[0], "新名.txt");
  EXPECT_EQ(ReadAll(Path("新名.txt")), "raw");
  EXPECT_FALSE(fs::Exists(form->ListBox1.Items[0]));
}

TEST_F(Browsing, NameThatIsNeitherUtf8NorGbkStaysReachable) {
  RawFile(fs::ToNative(start).bytes() + "/bad\xFF\x30.txt");
  Start();
  ASSERT_EQ(form->ListBox1.Count(), 1);
  EXPECT_EQ(ReadAll(form->ListBox1.Items[0]), "raw");
}

TEST_F(Browsing, FilterMasksAndUserMasks) {
  MakeFile(Path("a.txt"));
  MakeFile(Path("b.TXT"));
  MakeFile(Path("c.htm"));
  Start();
  form->FilterComboBox1.ItemIndex = 1;  // text files (*.txt)
  Run("FilterComboBox1Change");
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"a", "b"}));
  dialogs.QueueText("mp4");
  Run("FilterComboBox1KeyDown");
  auto entries = form->FilterComboBox1.Entries();
  EXPECT_EQ(entries.front(), (std::pair<std::string, std::string>{"me(*.mp4)", "*.mp4"}));
  EXPECT_EQ(entries.size(), 15u);
  Run("FilterComboBox1KeyDown");  // cancelled: the default
  EXPECT_EQ(form->FilterComboBox1.Entries().front().first, "me(*.sys)");
}

TEST_F(Browsing, FindInTreeModes) {
  MakeDir(Path("t/a/deep"));
  MakeDir(Path("t/B.dir"));
  MakeFile(Path("t/x.TXT"));
  MakeFile(Path("t/noext"));
  MakeFile(Path("t/a/y.txt"));
  MakeFile(Path("t/a/deep/z.htm"));
  std::string root = Path("t/");
  struct Case {
    FindMode mode;
    std::string pattern;
    std::vector<std::string> want;
  } cases[] = {
      {FindMode::Folders, "xx", {"a", "B.dir", "a/deep"}},
      {FindMode::FoldersNamed, "b", {"B.dir"}},
      {FindMode::FoldersNamed, "B", {}},  // names are lower-cased, the pattern is not
      {FindMode::WithExtension, "xx", {"B.dir", "x.TXT", "a/y.txt", "a/deep/z.htm"}},
      {FindMode::ByExtension, ".txt", {"x.TXT", "a/y.txt"}},
      {FindMode::FilesNamed, "y", {"a/y.txt"}},
      {FindMode::FilesNamed, "  ", {}},  // a blank pattern collects nothing
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    FindInTree(root, c.pattern, got, c.mode);
    std::vector<std::string> want;
    for (auto& w : c.want) want.push_back(root + w);
    EXPECT_EQ(got, want) << "mode " << static_cast<int>(c.mode) << " " << c.pattern;
  }
}

TEST_F(Browsing, FindsNeverDescendIntoFolderLinks) {
  MakeDir(Path("t/sub"));
  MakeFile(Path("t/sub/a.txt"));
  ASSERT_EQ(::symlink(fs::ToNative(Path("t")).c_str(), fs::ToNative(Path("t/sub/loop")).c_str()), 0);
  std::vector<std::string> got;
  FindInTree(Path("t/"), "xx", got, FindMode::WithExtension);
  EXPECT_EQ(got, std::vector<std::string>{Path("t/sub/a.txt")});
  got.clear();
  FindInTree(Path("t/"), "xx", got, FindMode::Folders);  // the link is listed as a folder, not entered
  EXPECT_EQ(got, (std::vector<std::string>{Path("t/sub"), Path("t/sub/loop")}));
}

TEST_F(Browsing, FindsReachFoldersInEitherSpellingAndAnyDepth) {
  // A folder named in raw GBK bytes and one in UTF-8, each holding a file; a chain of folders
  // deeper than the walk holds open at once, with a file at its bottom.
  const std::string top = fs::ToNative(Path("t")).bytes();
  ASSERT_EQ(::mkdir(top.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((top + "/卷一").c_str(), 0755), 0);  // the literal is GBK: raw bytes on disk
  ASSERT_EQ(::mkdir((top + "/" + gbk::ToUtf8("卷二")).c_str(), 0755), 0);
  MakeFile(Path("t/卷一/第1章.TXT"));
  MakeFile(Path("t/卷二/第2章.txt"));
  std::string deep = "t";
  for (int k = 0; k < 230; ++k) deep += "/d";
  MakeDir(Path(deep));
  MakeFile(Path(deep + "/end.txt"));
  std::vector<std::string> got;
  FindInTree(Path("t/"), ".txt", got, FindMode::ByExtension);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], Path(deep + "/end.txt"));
  EXPECT_EQ(got[1], Path("t/卷一/第1章.TXT"));
  EXPECT_EQ(got[2], Path("t/卷二/第2章.txt"));
  for (const std::string& p : got) EXPECT_TRUE(fs::FileExists(p)) << p;
}

TEST_F(Browsing, UnreadableFolderIsSkippedSilently) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every folder";
  MakeDir(Path("t/locked"));
  MakeFile(Path("t/locked/a.txt"));
  MakeFile(Path("t/b.txt"));
  ::chmod(fs::ToNative(Path("t/locked")).c_str(), 0);
  std::vector<std::string> got;
  FindInTree(Path("t/"), "xx", got, FindMode::WithExtension);
  ::chmod(fs::ToNative(Path("t/locked")).c_str(), 0755);
  EXPECT_EQ(got, std::vector<std::string>{Path("t/b.txt")});
}

TEST_F(Browsing, BrowsingAFolderThatIsGoneReportsIt) {
  Start();
  form->DirectoryListBox1.Directory = Path("gone");
  FireResult r = Fire(*form, "DirectoryListBox1", "OnClick", Event{});
  EXPECT_TRUE(r.failed);
  EXPECT_NE(r.error.find("gone"), std::string::npos);
}

TEST_F(Browsing, FindFilesCutsTheParentPathIntoNames) {
  MakeDir(Path("music/pop"));
  MakeFile(Path("music/pop/a.htm"));
  Start();
  Browse(Path("music/pop"));
  form->ListBox3.Clear();
  Run("N32Click");  // cancelled prompt: ".htm"
  EXPECT_EQ(form->ListBox1.Items, std::vector<std::string>{Path("music/pop/a.htm")});
  EXPECT_EQ(form->ListBox2.Items, std::vector<std::string>{"/pop/a.htm"});
  EXPECT_EQ(form->Edit3.Text(), std::to_string(Path("music").size()));
  EXPECT_EQ(window.minimized, 1);
  EXPECT_FALSE(form->Minimized);
}

TEST_F(Browsing, PlaceholderCountThatIsNotANumber) {
  MakeFile(Path("a.txt"));
  Start();
  dialogs.QueueText("x5");
  Event e;
  e.button = MouseButton::Right;
  FireResult r = Run("FileListBox1MouseDown", e);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "'x5' is not a valid integer value");
  EXPECT_EQ(form->ListBox1.Count(), 0);  // cleared before the count was read
}

TEST_F(Browsing, CopyTreeKeepsExistingFilesAndNeverCopiesIntoItself) {
  MakeDir(Path("src/sub"));
  MakeFile(Path("src/a.txt"), "new");
  MakeFile(Path("src/sub/b.txt"), "b");
  MakeDir(Path("dst"));
  MakeFile(Path("dst/a.txt"), "old");
  CopyTree(Path("src"), Path("dst"));
  EXPECT_EQ(ReadAll(Path("dst/a.txt")), "old");
  EXPECT_EQ(ReadAll(Path("dst/sub/b.txt")), "b");
  EXPECT_EQ(fs::CurrentDir(), start);
  // A copy into the source's own tree ends.
  CopyTree(Path("src"), Path("src/sub/copy"));
  EXPECT_EQ(ReadAll(Path("src/sub/copy/a.txt")), "new");
  EXPECT_FALSE(fs::Exists(Path("src/sub/copy/sub/copy/sub")));
}

TEST(FileSystem, TrailingDotsAndBlanksAreDropped) {
  EXPECT_EQ(fs::StripTrailingDotsAndBlanks("/a/name."), "/a/name");
  EXPECT_EQ(fs::StripTrailingDotsAndBlanks("/a. /b . "), "/a/b");
  EXPECT_EQ(fs::StripTrailingDotsAndBlanks("../x/./y"), "../x/./y");
}

TEST(FileSystem, MasksMatchLikeWindows) {
  EXPECT_TRUE(fs::MatchesMask("noext", "*.*"));
  EXPECT_TRUE(fs::MatchesMask("A.TXT", "*.txt"));
  EXPECT_FALSE(fs::MatchesMask("a.txt.bak", "*.txt"));
  EXPECT_TRUE(fs::MatchesMask("noext", "*."));
  EXPECT_FALSE(fs::MatchesMask("a.b", "*."));
  EXPECT_TRUE(fs::MatchesMask("a.mp3", "*.txt;*.mp3"));
}

// The listing's order, as a Windows folder lists: by the names' characters (their UTF-8 bytes),
// ASCII letters without regard to case; names alike that way by their GBK bytes. Names that
// share their first 8 bytes, differ only past them or only in case there, and end right at the
// 8th byte, and the files, the folders and the lists built from them all follow it.
TEST_F(Browsing, FolderListsInWindowsOrder) {
  const std::vector<std::string> names = {
      "abcdefgh",    "ABCDEFGH.txt", "abcdefgh.TXT", "abcdefg",     "abcdefghi",  "ABCDEFGHJ",   "abcdefghI.x",
      "b",           "B1",           "a_b",         "A[b",         "第10章.txt", "第2章.txt",   "第一章.txt",
      "第一章.TXT2", "Zeta",         "zeta.1",      "~tilde",      "123",        "12345678901", "1234567890",
      "第10章X.txt", "第10章x.txt2", ".hidden",     "sub dir",     "ÄÖ",         "äö",
  };
  for (const std::string& n : names) MakeFile(Path(n));
  MakeDir(Path("Folder9"));
  MakeDir(Path("folder10"));
  std::vector<std::string> expected = names;
  expected.push_back("Folder9");
  expected.push_back("folder10");
  SortAsAWindowsListing(expected);
  std::vector<fs::Entry> entries;
  ASSERT_TRUE(fs::ListDir(start, entries));
  std::vector<std::string> listed;
  for (const fs::Entry& e : entries) listed.push_back(e.name);
  EXPECT_EQ(listed, expected);

  Start();
  std::vector<std::string> files, paths;
  for (const std::string& n : expected)
    if (n != "Folder9" && n != "folder10") files.push_back(n), paths.push_back(start + "/" + n);
  EXPECT_EQ(form->ListBox1.Items, paths);
  EXPECT_EQ(form->ListBox4.Items, paths);
  ASSERT_EQ(form->ListBox2.Count(), static_cast<int>(files.size()));
  EXPECT_EQ(form->FileListBox1.Items[0], "[.]");
  EXPECT_EQ(form->FileListBox1.Items[1], "[..]");
  form->RadioButton6.SetChecked(true);
  RefreshLists(*form);
  EXPECT_EQ(form->ListBox1.Items, (std::vector<std::string>{start + "/folder10", start + "/Folder9"}));
  EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"folder10", "Folder9"}));
}

// A folder of tens of thousands of names, as large batches meet them: read in two halves at once
// where the file system keeps its names by hash, sorted and made into entries on two threads.
// Every name comes once, in the order one sort of them all gives, with its own details and its
// own name on disk, whichever half it lay in.
TEST_F(Browsing, ALargeFolderListsEveryNameOnceInOrder) {
  std::vector<std::string> names;
  const std::string nativeDir = fs::ToNative(start).bytes() + "/";
  for (int i = 0; i < 30000; ++i) {
    std::string n = (i % 3 == 0 ? "第" + std::to_string(i) + "章.txt"
                     : i % 3 == 1 ? "Chapter_" + std::to_string(i % 1000) + "_" + std::to_string(i) + ".TXT"
                                  : "chapter_" + std::to_string(i % 1000) + "_" + std::to_string(i) + ".txt");
    const std::string native = fs::ToNative(n).bytes();
    FILE* f = std::fopen((nativeDir + native).c_str(), "w");
    ASSERT_NE(f, nullptr) << native;
    if (i % 7 == 0) std::fputs("x", f);
    std::fclose(f);
    names.push_back(n);
  }
  SortAsAWindowsListing(names);
  std::vector<fs::Entry> entries;
  ASSERT_TRUE(fs::ListDir(start, entries));
  std::vector<std::string> listed;
  for (const fs::Entry& e : entries) listed.push_back(e.name);
  EXPECT_EQ(listed, names);

  // With details and names on disk, through a folder handle.
  UniqueFd dir(::open(nativeDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::vector<fs::DiskName> natives;
  ASSERT_TRUE(fs::ListDirAt(dir.get(), entries, natives));
  ASSERT_EQ(entries.size(), names.size());
  ASSERT_EQ(natives.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    ASSERT_EQ(entries[i].name, names[i]);
    ASSERT_EQ(natives[i].bytes(), fs::ToNative(names[i]).bytes());
    struct stat st;
    ASSERT_EQ(::stat((nativeDir + natives[i].bytes()).c_str(), &st), 0);
    ASSERT_EQ(entries[i].id.ino, static_cast<uint64_t>(st.st_ino)) << names[i];
    ASSERT_EQ(entries[i].size, st.st_size) << names[i];
  }
}
