#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "fixture.h"

// The repeated leftmost re-search, done the slow way: the reference for ReplaceAll.
static std::string ReSearch(std::string s, const std::string& f, const std::string& r) {
  if (f.empty()) return s;
  for (size_t p; (p = s.find(f)) != std::string::npos;) s.replace(p, f.size(), r);
  return s;
}

TEST(ReplaceAll, MatchesTheRepeatedReSearch) {
  struct Case {
    std::string src, find, rep, want;
  } cases[] = {
      {"a    b", "  ", " ", "a b"},
      {"aaaa", "aa", "a", "a"},
      {"abcabc", "b", "", "acac"},
      {"abc", "", "x", "abc"},
      {"aab", "ab", "ba", "baa"},        // forms a new occurrence to its left
      {"abab", "ab", "a", "aa"},         // shrinking
      {"xaabby", "ab", "", "xy"},        // the deletion joins a and b again
      {"aaab", "aab", "abaa", "abaaaa"},  // regrowth, terminating
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplaceAll(c.src, c.find, c.rep), c.want) << c.src << " / " << c.find << " / " << c.rep;
    EXPECT_EQ(ReSearch(c.src, c.find, c.rep), c.want) << "reference disagrees for " << c.src;
  }
}

TEST(ReplaceAll, AgreesWithTheReSearchOnManySmallInputs) {
  // Every text of up to 7 letters over {a,b} against a few rules that end.
  const std::pair<std::string, std::string> rules[] = {{"ab", "b"}, {"aa", "a"}, {"ab", "ba"}, {"ba", "ab"},
                                                       {"aba", "b"}, {"bb", ""}, {"a", "bb"}};
  for (auto& [f, r] : rules) {
    for (int len = 0; len <= 7; ++len) {
      for (int bits = 0; bits < (1 << len); ++bits) {
        std::string s;
        for (int k = 0; k < len; ++k) s += (bits >> k) & 1 ? 'b' : 'a';
        ASSERT_EQ(ReplaceAll(s, f, r), ReSearch(s, f, r)) << s << " " << f << "->" << r;
      }
    }
  }
}

TEST(ReplaceAll, EndsWhereTheReSearchWouldNot) {
  // The replacement holds the find text: each source occurrence is replaced once.
  EXPECT_EQ(ReplaceAll("a-a", "a", "aa"), "aa-aa");
  EXPECT_EQ(ReplaceAll("xyx", "x", "x"), "xyx");
  // ab -> bba doubles the b's for every a: the re-search grows without bound on long inputs.
  std::string s(200, 'a');
  s += "b";
  EXPECT_EQ(ReplaceAll(s, "ab", "bba"), ReplaceEach(s, "ab", "bba"));
}

TEST(ReplaceAll, IsLinearOnLongRuns) {
  std::string blanks(4'000'000, ' ');
  EXPECT_EQ(ReplaceAll("a" + blanks + "b", "  ", " "), "a b");
  std::string many;
  for (int i = 0; i < 200'000; ++i) many += "xy";
  EXPECT_EQ(ReplaceAll(many, "xy", "z"), std::string(200'000, 'z'));
}

TEST(ReplaceFirst, ReplacesOnlyTheLowest) { EXPECT_EQ(ReplaceFirst("abcabc", "b", "X"), "aXcabc"); }

TEST(SanitizeName, RemovesTheListedCharactersOnly) {
  EXPECT_EQ(SanitizeName("a.b:c?d"), "abcd");
  EXPECT_EQ(SanitizeName("a|b c"), "a|b c");
  EXPECT_EQ(SanitizeName("<>/\\\"*:?.~"), "");
  EXPECT_EQ(SanitizeName("第一章～上·下"), "第一章上下");
  // 0x5C and 0x7E as second bytes of two-byte characters are not taken for \ and ~.
  EXPECT_EQ(SanitizeName("\x95\x5C\x81\x7E"), "\x95\x5C\x81\x7E");
  // ～ split across two characters is not one.
  EXPECT_EQ(SanitizeName("\xB0\xA1\xAB\xB0"), "\xB0\xA1\xAB\xB0");
  // Characters GB18030 writes in four bytes (an emoji, a rare name) stay whole.
  EXPECT_EQ(SanitizeName("a\x94\x39\xDA\x33.b\x81\x39\xEE\x39"), "a\x94\x39\xDA\x33" "b\x81\x39\xEE\x39");
}

TEST(DirWithSlash, FolderPartWithSlash) {
  EXPECT_EQ(DirWithSlash("/books/a.txt"), "/books/");
  EXPECT_EQ(DirWithSlash("/a.txt"), "/");
  EXPECT_EQ(DirWithSlash("a.txt"), "/");
  EXPECT_EQ(DirWithSlash("/"), "/");
}

TEST(PadLeftTo, FillsFromThePattern) {
  EXPECT_EQ(PadLeftTo("5", "000"), "005");
  EXPECT_EQ(PadLeftTo("123", "000"), "123");
  EXPECT_EQ(PadLeftTo("1234", "000"), "1234");
  EXPECT_EQ(PadLeftTo("x", "abc"), "abx");
}

TEST(SelectedItemAndFill, ListAccess) {
  TListBox l("L");
  std::string out = "keep";
  SelectedItem(l, out);
  EXPECT_EQ(out, "keep");
  l.Add("a");
  l.Add("b");
  SelectedItem(l, out);
  EXPECT_EQ(out, "");
  l.ItemIndex = 1;
  SelectedItem(l, out);
  EXPECT_EQ(out, "b");
  FillList(l, "");
  EXPECT_EQ(l.Items, (std::vector<std::string>{"", ""}));
}

using FileHelpers = FormTest;

TEST_F(FileHelpers, LoadAndSaveText) {
  std::string p = Path("第一章.txt");
  MakeFile(p, "");
  std::string out = "same";
  EXPECT_FALSE(LoadFileText(p, out));
  EXPECT_EQ(out, "same");
  EXPECT_FALSE(LoadFileText(Path("missing"), out));
  EXPECT_TRUE(SaveFileText(p, "abc"));
  EXPECT_EQ(ReadAll(p), "abc\r\n");
  SaveFileText(p, "x");
  EXPECT_TRUE(LoadFileText(p, out));
  EXPECT_EQ(out, "x\r\n");
  EXPECT_THROW(SaveFileText(Path("no/such/folder.txt"), "a"), EngineError);
}

// Saving the bytes a file holds already leaves the file itself (its inode) in place; other bytes,
// of the same length or not, replace it.
TEST_F(FileHelpers, SavingTheBytesAFileHoldsLeavesTheFileAsItIs) {
  struct Case {
    const char* what;
    std::string before, text;
    bool kept;
  } cases[] = {
      {"the same bytes", "甲乙\r\n", "甲乙", true},
      {"as many other bytes", "甲乙\r\n", "甲丙", false},
      {"fewer bytes", "甲乙\r\n", "甲", false},
      {"the same text without its line end", "甲乙", "甲乙", false},
  };
  const std::string p = Path("列表.txt");
  auto inode = [&p] {
    struct stat st {};
    ::stat(fs::ToNative(p).c_str(), &st);
    return st.st_ino;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeFile(p, c.before);
    const ino_t before = inode();
    EXPECT_TRUE(SaveFileText(p, c.text));
    EXPECT_EQ(ReadAll(p), c.text + "\r\n");
    EXPECT_EQ(inode() == before, c.kept);
  }
}

TEST_F(FileHelpers, RenameInPlaceNeverOverwrites) {
  MakeFile(Path("a.txt"), "A");
  MakeFile(Path("b.txt"), "B");
  ::chmod(fs::ToNative(Path("a.txt")).c_str(), 0444);
  RenameInPlace(Path("a.txt"), "b.txt");
  EXPECT_EQ(ReadAll(Path("a.txt")), "A");
  EXPECT_EQ(ReadAll(Path("b.txt")), "B");
  EXPECT_TRUE(fs::DeleteFile(Path("a.txt")));  // no longer read-only
  RenameInPlace(Path("b.txt"), "新.txt");
  EXPECT_EQ(ReadAll(Path("新.txt")), "B");
  EXPECT_EQ(fs::CurrentDir(), start);
}

TEST_F(FileHelpers, SavingKeepsTheFileModeAndWritesThroughLinks) {
  std::string p = Path("a.txt");
  MakeFile(p, "old");
  ::chmod(fs::ToNative(p).c_str(), 0640);
  SaveFileText(p, "new");
  struct stat st;
  ASSERT_EQ(::stat(fs::ToNative(p).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(ReadAll(p), "new\r\n");
  // A link keeps pointing at the same file, which gets the text.
  ASSERT_EQ(::symlink("a.txt", fs::ToNative(Path("link.txt")).c_str()), 0);
  SaveFileText(Path("link.txt"), "via link");
  EXPECT_TRUE(fs::IsLink(Path("link.txt")));
  EXPECT_EQ(ReadAll(p), "via link\r\n");
  // No temporary file is left beside it.
  std::vector<fs::Entry> entries;
  fs::ListDir(start, entries);
  EXPECT_EQ(entries.size(), 2u);
}
