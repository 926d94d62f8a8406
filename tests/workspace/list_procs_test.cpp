/*
 * Tests the list procedures on bare TListBox objects, with no form. List files are written as CR
 * LF lines with one extra CR LF, and reading drops whatever the last line holds, so writing then
 * reading returns the same items. FilterCharsOf keeps the bytes of a numbered class. JoinLists
 * joins two lists item by item. DeleteSelected, KeepSelected and FilterByName act only when the
 * owner passed in equals the list's name. Deleting can also remove the items' files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/errors.h"
#include "base/fs.h"
#include "workspace/list_procs.h"
#include "fixture.h"

namespace {

// The list takes the given name, so tests can pass a matching or a different owner. Selected
// indexes are set after the items are assigned.
TListBox ListOf(const char* name, std::vector<std::string> items, std::vector<int> selected = {}) {
  TListBox l(name);
  l.Assign(items);
  for (int i : selected) l.SetSelected(i, true);
  return l;
}

}  // namespace

TEST(ListFile, ItemsSurviveTheRoundTrip) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"a"}, {"", "x", ""}, {"第一章", "b c", " "}, {"\t"},
  };
  for (const auto& items : cases) {
    std::string text = ListFileText(items) + "\r\n";  // as SaveFileText writes it
    // The empty list becomes a lone CR LF, which reads back as no items. Empty and blank items
    // survive because only the final line is dropped.
    EXPECT_EQ(ListFileItems(text), items) << text;
  }
}

TEST(ListFile, ReadingDropsTheLastLineWhateverItHolds) {
  struct Case {
    std::string text;
    std::vector<std::string> want;
  } cases[] = {
      {"", {}},
      {"\r\n", {}},
      {"a\r\nb\r\n\r\n", {"a", "b"}},
      {"a\nb\n\n", {"a", "b"}},        // LF alone ends a line
      {"a\rb\r\r", {"a", "b"}},        // so does CR alone
      {"a\r\nb", {"a"}},               // a file without the closing empty line loses its last line
      {"a\r\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListFileItems(c.text), c.want) << c.text;
}

class ListFileTest : public FormTest {};

// Three items give four CR LFs: one after each item and one more at the end. The empty third item
// therefore comes back on loading.
TEST_F(ListFileTest, WritesEachItemWithCrLfAndOneMoreAtTheEnd) {
  std::string path = home + "/l.txt";
  SaveListFile({"a", "第二", ""}, path);
  EXPECT_EQ(ReadAll(path), "a\r\n\xB5\xDA\xB6\xFE\r\n\r\n\r\n");
  TListBox l("ListBox2");
  ASSERT_TRUE(LoadListFile(l, path));
  EXPECT_EQ(l.Items, (std::vector<std::string>{"a", "第二", ""}));
}

// A missing file returns false and leaves the list alone. An empty file returns true and clears
// it.
TEST_F(ListFileTest, MissingFileLeavesTheListAlone) {
  TListBox l = ListOf("ListBox2", {"keep"});
  EXPECT_FALSE(LoadListFile(l, home + "/none.txt"));
  EXPECT_EQ(l.Items, std::vector<std::string>{"keep"});
  MakeFile(home + "/empty.txt", "");
  EXPECT_TRUE(LoadListFile(l, home + "/empty.txt"));
  EXPECT_TRUE(l.Items.empty());
}

// Going by these cases, class 2 keeps printable ASCII, class 4 keeps digits, and class 3 keeps
// everything. Class 6 keeps ASCII letters and punctuation, with no space, control, DEL or high
// bytes. Class 9 keeps exactly what class 6 drops, and class 8 adds DEL and high bytes back to
// class 6.
TEST(FilterChars, KeepsTheBytesOfEachClass) {
  const std::string chapter = "第12章";  // GBK: B5 DA 31 32 D5 C2
  struct Case {
    int cls;
    std::string in, want;
  } cases[] = {
      {1, chapter, "第章"},
      {2, chapter, "12"},
      {3, chapter, chapter},
      {4, chapter, "12"},
      {5, chapter, "第章"},
      {1, "a\x7F" "b", "\x7F"},
      {2, "a\x7F~", "a~"},
      {6, "a b\x01~\x7F\xB5\xDA", "ab~"},
      {8, "a b\x01~\x7F\xB5\xDA", "ab~\x7F\xB5\xDA"},
      {7, "a b\x01~.c:\xB5\xDA", "abc\xB5\xDA"},  // then SanitizeName takes ~ . :
      {9, "a b\x01~\x7F\xB5\xDA", " \x01\x7F\xB5\xDA"},
      {0, "a b", "a b"},                          // no such class: unchanged
  };
  for (const Case& c : cases) EXPECT_EQ(FilterCharsOf(c.in, c.cls), c.want) << "class " << c.cls << " on " << c.in;
  TListBox l = ListOf("ListBox2", {chapter, "x9", ""});
  // FilterChars applies the class to each item in place, and an empty item stays empty.
  FilterChars(l, 4);
  EXPECT_EQ(l.Items, (std::vector<std::string>{"12", "9", ""}));
}

TEST(JoinLists, JoinsItemByItemOrCopies) {
  TListBox a = ListOf("ListBox1", {"a", "b"}), b = ListOf("ListBox3", {"x", "y", "z"}), d = ListOf("ListBox2", {"old"});
  JoinLists(a, b, d);
  // The target's old contents are replaced, and the output has one item per item of the first
  // list, so "z" is unused.
  EXPECT_EQ(d.Items, (std::vector<std::string>{"ax", "by"}));
  // Passing the same list twice copies it instead of doubling each item.
  JoinLists(b, b, d);
  EXPECT_EQ(d.Items, b.Items);
  // The target may be one of the sources.
  JoinLists(a, b, a);
  EXPECT_EQ(a.Items, (std::vector<std::string>{"ax", "by"}));
  TListBox empty("ListBox4");
  JoinLists(empty, b, d);
  EXPECT_TRUE(d.Items.empty());
}

TEST(JoinLists, ShortSecondListRaisesTheListIndexError) {
  TListBox a = ListOf("ListBox1", {"a", "b", "c"}), b = ListOf("ListBox3", {"x"}), d("ListBox2");
  // The second list runs out at index 1, so the error comes after "ax" was written, and the target
  // keeps that partial result.
  EXPECT_THROW(JoinLists(a, b, d), EListError);
  EXPECT_EQ(d.Items, std::vector<std::string>{"ax"});
}

TEST(DeleteSelected, RemovesTheSelectedItemsOfTheOwnerOnly) {
  TListBox l = ListOf("ListBox2", {"0", "1", "2", "3", "4", "5"}, {1, 3, 4});
  DeleteSelected("ListBox3", l, false);
  EXPECT_EQ(l.Count(), 6);
  DeleteSelected("ListBox2", l, false);
  // Indexes 1, 3 and 4 are removed in one pass, and no selection is left afterwards.
  EXPECT_EQ(l.Items, (std::vector<std::string>{"0", "2", "5"}));
  EXPECT_EQ(l.SelCount(), 0);
}

TEST(KeepSelected, KeepsTheSelectedItemsOfTheOwnerInOrder) {
  TListBox l = ListOf("ListBox4", {"0", "1", "2", "3"}, {3, 1});
  KeepSelected("ListBox2", l);
  EXPECT_EQ(l.Count(), 4);
  KeepSelected("ListBox4", l);
  // The selection was set as 3 then 1, but the kept items follow list order. With nothing
  // selected, the list ends up empty.
  EXPECT_EQ(l.Items, (std::vector<std::string>{"1", "3"}));
  TListBox none = ListOf("ListBox4", {"0"});
  KeepSelected("ListBox4", none);
  EXPECT_TRUE(none.Items.empty());
}

class DeleteSelectedFiles : public FormTest {};

TEST_F(DeleteSelectedFiles, DeletesTheFilesOfTheRemovedItemsReadOnlyToo) {
  std::string a = Path("a.txt"), b = Path("b.txt"), c = Path("c.txt");
  for (const std::string& p : {a, b, c}) MakeFile(p);
  ::chmod(b.c_str(), 0444);
  TListBox l = ListOf("ListBox1", {a, b, c, Path("gone.txt")}, {1, 2, 3});
  // The true flag also deletes the files of the removed items, read-only b.txt included. The
  // selected path with no file raises no error.
  DeleteSelected("ListBox1", l, true);
  EXPECT_EQ(l.Items, std::vector<std::string>{a});
  EXPECT_TRUE(fs::FileExists(a));
  EXPECT_FALSE(fs::Exists(b));
  EXPECT_FALSE(fs::Exists(c));
}

TEST(FilterByName, MatchesTheNameWithoutItsExtension) {
  TListBox src = ListOf("ListBox1", {"/d/第一章.txt", "/d.txt/x.htm", "/d/readme.txt", "/d/a.b.txt", "txt"});
  TListBox dst = ListOf("ListBox4", {"old"});
  // Only the name after the last slash and before its last dot is searched. So "txt" in a folder
  // name or an extension does not count, while "a.b.txt" offers "a.b".
  FilterByName(src, dst, "txt");
  EXPECT_EQ(dst.Items, std::vector<std::string>{"txt"});  // only a name without a dot holds it
  FilterByName(src, dst, "一");
  EXPECT_EQ(dst.Items, std::vector<std::string>{"/d/第一章.txt"});
  FilterByName(src, dst, ".b");
  EXPECT_EQ(dst.Items, std::vector<std::string>{"/d/a.b.txt"});
  // An empty pattern matches every item, so the target becomes a copy of the source.
  FilterByName(src, dst, "");
  EXPECT_EQ(dst.Items, src.Items);
}

TEST(FilterByName, MenuFormFiltersItsOwnerInPlace) {
  TListBox l = ListOf("ListBox2", {"a.txt", "b.txt"});
  // A different owner leaves the list unfiltered, while the matching owner filters the list in
  // place.
  FilterByName("ListBox3", l, "a");
  EXPECT_EQ(l.Count(), 2);
  FilterByName("ListBox2", l, "a");
  EXPECT_EQ(l.Items, std::vector<std::string>{"a.txt"});
}
