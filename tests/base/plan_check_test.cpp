/*
 * Checks how CheckPlan sorts each row of a rename plan into a rename, an unchanged name or a
 * refusal with a reason. It runs against ListedDisk, a fake disk that answers only whether a path
 * exists and how a source's name is encoded. Each Case becomes a disk plus PlanItems that point
 * into a list of source strings. The result is compared row by row, along with the total refused.
 * Other tests cover the refusal texts, the name-cleaning helpers and CreateFreeFile.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <set>

#include "base/new_file.h"
#include "base/new_name.h"
#include "undo/plan_check.h"

namespace {

// A disk of the listed paths; names are UTF-8 on it unless a path is marked GBK.
struct ListedDisk : PlanDisk {
  // Paths the disk reports as existing, matched as exact strings with no folding of case, dots or
  // blanks.
  std::set<std::string> paths;
  // Sources whose names the disk spells in GBK, so a target's length is counted in GBK bytes for
  // them.
  std::set<std::string> gbkNamed;
  bool Exists(const std::string& p) override { return paths.count(p) > 0; }
  // The coding is looked up by the source path, so only a row from "/g/c" gets GBK.
  fs::NameCoding Coding(const std::string& from) override {
    return gbkNamed.count(from) ? fs::NameCoding::Gbk : fs::NameCoding::Utf8;
  }
};

// One expected row: the source, the target as typed, and the outcome and reason CheckPlan must
// give it.
struct Row {
  const char* from;
  std::string to;
  PlanRow::Outcome outcome;
  Refusal why;
};

// One scenario: a label for the trace, the paths present on disk, the expected rows, and the name
// form to check with.
struct Case {
  const char* what;
  std::vector<const char*> onDisk;
  std::vector<Row> rows;
  // Trimmed is the default; only the respelling case uses Exact, and the next case repeats the
  // same rows under Trimmed to show the difference.
  NameForm form = NameForm::Trimmed;
};

// 256 one-byte letters, which the expected rows refuse as too long.
const std::string kLong(256, 'a');
// The same 86 characters are refused on "/d/b" (UTF-8, 258 bytes) but renamed on "/g/c" (GBK, 172
// bytes).
const std::string kChinese86 = [] {
  std::string s;
  for (int i = 0; i < 86; ++i) s += "章";  // 172 bytes in GBK, 258 in UTF-8
  return s;
}();

}  // namespace

TEST(PlanCheckTest, SortsEveryRowOfAPlan) {
  using O = PlanRow::Outcome;
  const std::vector<Case> cases = {
      {"plain renames and a name kept", {"/d/a.txt", "/d/b.txt"},
       {{"/d/a.txt", "x.txt", O::Rename, Refusal::None}, {"/d/b.txt", "b.txt", O::Unchanged, Refusal::None}}},
      {"trailing dots and blanks are dropped as the disk drops them", {"/d/a"},
       {{"/d/a", "a.", O::Unchanged, Refusal::None}}},
      {"a name outside the batch holds the target", {"/d/a.txt", "/d/x.txt"},
       {{"/d/a.txt", "x.txt", O::Refused, Refusal::Taken}}},
      {"two rows aim at one name: neither gets it", {"/d/1.mp3", "/d/第一章.txt", "/d/c.txt"},
       {{"/d/1.mp3", "001.txt", O::Refused, Refusal::SameTarget},
        {"/d/第一章.txt", "001.txt", O::Refused, Refusal::SameTarget},
        {"/d/c.txt", "003.txt", O::Rename, Refusal::None}}},
      {"empty before the extension", {"/d/封面.bmp", "/d/b"},
       {{"/d/封面.bmp", ".bmp", O::Refused, Refusal::EmptyStem}, {"/d/b", ".", O::Refused, Refusal::BadChar}}},
      {"separators and line breaks", {"/d/a", "/d/b", "/d/c", "/d/e"},
       {{"/d/a", "../a", O::Refused, Refusal::BadChar},
        {"/d/b", "x\ny", O::Refused, Refusal::BadChar},
        {"/d/c", std::string("x\0y", 3), O::Refused, Refusal::BadChar},
        {"/d/e", "..", O::Refused, Refusal::BadChar}}},
      {"too long in the spelling it gets on disk", {"/d/a", "/d/b", "/g/c"},
       {{"/d/a", kLong, O::Refused, Refusal::TooLong},
        {"/d/b", kChinese86, O::Refused, Refusal::TooLong},
        {"/g/c", kChinese86, O::Rename, Refusal::None}}},
      {"the source is gone", {}, {{"/d/a.txt", "b.txt", O::Refused, Refusal::Gone}}},
      {"a chain and an exchange go through", {"/d/1", "/d/2", "/d/3", "/d/x", "/d/y"},
       {{"/d/1", "2", O::Rename, Refusal::None},
        {"/d/2", "3", O::Rename, Refusal::None},
        {"/d/3", "4", O::Rename, Refusal::None},
        {"/d/x", "y", O::Rename, Refusal::None},
        {"/d/y", "x", O::Rename, Refusal::None}}},
      {"a refusal carries on down the chain waiting on it", {"/d/1", "/d/2", "/d/3", "/d/4"},
       {{"/d/1", "2", O::Refused, Refusal::Taken},
        {"/d/2", "3", O::Refused, Refusal::Taken},
        {"/d/3", "4", O::Refused, Refusal::Taken},
        {"/d/4", ".4", O::Refused, Refusal::EmptyStem}}},
      {"a name held by a row whose source is gone is free", {"/d/1"},
       {{"/d/1", "2", O::Rename, Refusal::None}, {"/d/2", "3", O::Refused, Refusal::Gone}}},
      {"a respelling keeps trailing dots and blanks: the name without them is another item's",
       {"/d/A.", "/d/a", "/d/b ", "/d/c"},
       {{"/d/A.", "a.", O::Rename, Refusal::None},
        {"/d/b ", "b ", O::Unchanged, Refusal::None},
        {"/d/c", "a", O::Refused, Refusal::Taken}},
       NameForm::Exact},
      {"the same rows renamed: the names lose their dots and blanks", {"/d/A.", "/d/a", "/d/b ", "/d/c"},
       {{"/d/A.", "a.", O::Refused, Refusal::SameTarget},
        {"/d/b ", "b ", O::Rename, Refusal::None},
        {"/d/c", "a", O::Refused, Refusal::SameTarget}}},
      {"full paths as targets", {"/d/a", "/e/a", "/e/c", "/d/z"},
       {{"/d/a", "/e/b", O::Rename, Refusal::None},
        {"/e/a", "/d/a", O::Rename, Refusal::None},
        {"/e/c", "/d/z", O::Refused, Refusal::Taken}}},
  };
  // Each case alone, and amid thousands of plain renames (a plan that large is checked on two
  // threads).
  for (const size_t fillers : {0, 5000}) {
    // Every case runs twice: on its own, and with 5000 filler rows after its rows.
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (fillers ? " (amid many)" : ""));
      ListedDisk disk;
      for (const char* p : c.onDisk) disk.paths.insert(p);
      // Marked in every case, though only the long-name case puts "/g/c" on disk.
      disk.gbkNamed.insert("/g/c");
      std::vector<std::string> froms;
      for (const Row& r : c.rows) froms.push_back(r.from);
      // Fillers exist on disk under "/f/", a folder no case uses, so they cannot collide with any
      // case's names.
      for (size_t k = 0; k < fillers; ++k) disk.paths.insert(froms.emplace_back("/f/n" + std::to_string(k)));
      // Items are built only after froms has stopped growing, because emplace_back may reallocate
      // and would leave earlier &froms[i] pointers dangling.
      std::vector<PlanItem> items;
      // Fillers get targets "m" plus their index, all distinct, so none of them should ever be
      // refused.
      for (size_t i = 0; i < froms.size(); ++i)
        items.push_back({&froms[i], i < c.rows.size() ? c.rows[i].to : "m" + std::to_string(i)});
      PlanCheck check = CheckPlan(items, disk, c.form);
      size_t refused = 0;
      for (size_t i = 0; i < c.rows.size(); ++i) {
        SCOPED_TRACE(c.rows[i].from);
        EXPECT_EQ(check.rows[i].outcome, c.rows[i].outcome);
        EXPECT_EQ(check.rows[i].why, c.rows[i].why);
        refused += c.rows[i].outcome == O::Refused;
      }
      // The refused total must count only the case's own refused rows, since fillers add none.
      EXPECT_EQ(check.refused, refused);
      // A refusal inside a case must not spread to unrelated rows, so every filler must come out
      // as Rename.
      for (size_t i = c.rows.size(); i < froms.size(); ++i) ASSERT_EQ(check.rows[i].outcome, O::Rename) << froms[i];
    }
  }
}

// Refusal texts point to the other row by its 1-based number in the plan.
TEST(PlanCheckTest, ReasonsNameTheRowsInvolved) {
  ListedDisk disk;
  disk.paths = {"/d/01.mp3", "/d/第一章.txt"};
  std::vector<std::string> froms = {"/d/01.mp3", "/d/第一章.txt"};
  std::vector<PlanItem> items = {{&froms[0], "001.txt"}, {&froms[1], "001.txt"}};
  PlanCheck check = CheckPlan(items, disk);
  EXPECT_EQ(RefusalText(check.rows[0]), "与第2行的新名相同");
  EXPECT_EQ(RefusalText(check.rows[1]), "与第1行的新名相同");
  // The expected summary gives the count of two but names only 01.mp3, by its file name without
  // its folder.
  EXPECT_EQ(RefusedSummary(check, items), "2 个文件不能改名：01.mp3（与第2行的新名相同）");
}

// NewNameFrom turns any raw text into one name: separators, ".." steps and line-break and NUL
// bytes are removed, and a trailing byte that only starts a character is dropped.
TEST(NewNameTest, OneNameFromAnySource) {
  struct {
    std::string raw, clean;
  } cases[] = {
      {"../../../../ESCAPED", "ESCAPED"},
      {"a/b\\c", "abc"},
      {"..", ""},
      {std::string("x\r\ny\0z", 6), "xyz"},
      {"第一章\xB5", "第一章"},  // a byte cut left half a character
      {"第一章", "第一章"},
  };
  for (const auto& c : cases) EXPECT_EQ(NewNameFrom(c.raw), c.clean) << c.raw;
  // IsSingleName rejects an empty name, "." and "..", and anything with a separator.
  for (const char* bad : {"", ".", "..", "a/b", "../x"}) EXPECT_FALSE(IsSingleName(bad)) << bad;
  // Leading dots are allowed when more follows them.
  EXPECT_TRUE(IsSingleName("..a"));
  EXPECT_TRUE(IsRelativeBelow("子目录/文件.txt"));
  // IsRelativeBelow rejects parent steps, absolute paths, empty steps and "." steps.
  for (const char* bad : {"../x", "a/../../x", "/etc/x", "a//b", "a/."}) EXPECT_FALSE(IsRelativeBelow(bad)) << bad;
}

// CreateFreeFile trims a cut character from the stem before making the file, and picks a free name
// when the first is taken.
TEST(NewNameTest, ACreatedNameIsWholeText) {
  char tmpl[] = "/tmp/quorvel-newname-XXXXXX";
  // mkdtemp replaces the XXXXXX in place and returns null on failure, so the ASSERT stops the test
  // before an unmade folder is used.
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  // A heading cut after 7 bytes: 第一章 and the lead byte of 节.
  std::string path = CreateFreeFile(dir, "第一章\xBD", ".txt", "x");
  EXPECT_EQ(path, dir + "/第一章.txt");
  // The same stem a second time finds its name taken and gets "(2)" before the extension.
  EXPECT_EQ(CreateFreeFile(dir, "第一章\xBD", ".txt", "y"), dir + "/第一章(2).txt");
  std::filesystem::remove_all(dir);
}
