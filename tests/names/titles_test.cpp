/*
 * Tests the title rules. ReadTitleRule turns a left count, a right part and a marker into a
 * TitleRule, and TitleFromText applies it to one text, returns a TitleMatch and sets the name only
 * when it finds a piece. CleanFoundName and AnsiLower shape that piece. FindTitlesIn runs one rule
 * over a list of files, writes names into a target list and sorts the paths into the found,
 * notFound and retry lists of a TitleSearch. RetitlePage puts a new title into a page and into the
 * exact repeats of the old one.
 */
#include <gtest/gtest.h>

#include <random>

#include "base/convert.h"
#include "base/errors.h"
#include "base/gbk.h"
#include "names/titles.h"
#include "fixture.h"

namespace {
// Texts are GBK bytes. Both sides of a comparison go through this, so the test still compares byte
// for byte and a failure prints readable text.
std::string U(const std::string& gbkText) { return gbk::ToUtf8(gbkText); }
// EXPECT_STREQ on these names makes a failing match print a word instead of an enum value.
const char* MatchName(TitleMatch m) {
  switch (m) {
    case TitleMatch::NoMarker: return "NoMarker";
    case TitleMatch::Kept: return "Kept";
    case TitleMatch::Found: return "Found";
    case TitleMatch::FoundByCounts: return "FoundByCounts";
  }
  return "?";
}
}  // namespace

// The name starts as "before", so a match that leaves it alone (Kept, NoMarker) shows as "before".
// With a numeric right part, the piece starts left bytes before the marker and runs left + marker
// length + right bytes. For example, left 8, right 0 and marker 章 in "前言\r\n第十二章" start 8 bytes
// before 章, at the line break. The piece runs 10 bytes and is cleaned to the four characters
// ending in 章. With left 0 and a right part such as "1", both rules apply and the piece stops at
// the end marker.
TEST(TitleFromText, PiecesAroundTheMarker) {
  struct Case {
    const char* why;
    std::string left, right, marker, text;
    TitleMatch want;
    std::string name;
  } cases[] = {
      {"8 bytes before 章 and the marker", "8", "0", "章", "前言\r\n第十二章 初入江湖", TitleMatch::FoundByCounts, "第十二章"},
      {"the bytes after a two-byte marker", "-2", "9", "章", "xx第十二章 初入江湖\r\n正文", TitleMatch::FoundByCounts, " 初入江湖"},
      {"one byte more ends in half a character", "-2", "10", "章", "第十二章 初入江湖正", TitleMatch::FoundByCounts, " 初入江湖\xD5"},
      {"a start before the first byte: the piece ends where it would", "5", "0", "bc", "abcdef", TitleMatch::FoundByCounts, "abc"},
      {"a heading at the start of the file", "8", "0", "章", "第一章 山门", TitleMatch::FoundByCounts, "第一章"},
      {"the piece ends with the text", "0", "100", "c", "abcdef", TitleMatch::FoundByCounts, "cdef"},
      {"a length of 0 or less gives nothing", "-5", "1", "c", "abcdef", TitleMatch::FoundByCounts, ""},
      {"the text is searched in lower case", "0", "</title>", "<title>", "<TITLE>My Page</Title>", TitleMatch::Found, "my page"},
      {"an upper-case marker still finds lowered text", "0", "</B>", "<B>", "<b>Bold</b>", TitleMatch::Found, "bold"},
      {"end marker before the marker: empty", "0", "x", "<t>", "x<t>abc", TitleMatch::Found, ""},
      {"end marker overlapping the marker: empty", "0", "t>", "<t>", "<t>abc", TitleMatch::Found, ""},
      {"both rules: the end marker wins", "0", "1", "第", "第二1章", TitleMatch::FoundByCounts, "二"},
      {"a number left count with an end marker: kept", "-2", "</h1>", "<h1>", "<h1>a</h1>", TitleMatch::Kept, "before"},
      {"end marker missing: kept", "0", "</h1>", "<h1>", "<h1>a", TitleMatch::Kept, "before"},
      {"no marker", "0", "18", "第", "abc", TitleMatch::NoMarker, "before"},
      {"an empty marker is never found", "0", "18", "", "abc", TitleMatch::NoMarker, "before"},
      {"a line break in the title becomes a blank", "-2", "14", "章", "第1章 初入\r\n江湖", TitleMatch::FoundByCounts, " 初入 江湖"},
      {"line breaks at the ends go", "-2", "8", "章", "第1章\r\n江湖\r\n", TitleMatch::FoundByCounts, "江湖"},
  };
  // CleanFoundName turns the \r\n inside " 初入\r\n江湖" into one blank and drops the line breaks at
  // the ends. Those are the last two cases.
  for (const Case& c : cases) {
    TitleRule rule = ReadTitleRule(c.left, c.right, c.marker);
    std::string name = "before";
    EXPECT_STREQ(MatchName(TitleFromText(rule, c.text, name)), MatchName(c.want)) << c.why;
    EXPECT_EQ(U(name), U(c.name)) << c.why;
  }
}

// A right part that is no number, like "18x", raises, and so does an empty left count. With " 18"
// the leading blank still reads as 18, and the rule counts bytes without an end marker.
TEST(TitleFromText, NumbersAreReadOnlyWhereTheyAreNumbers) {
  EXPECT_THROW(ReadTitleRule("x", "18", "第"), EConvertError);
  EXPECT_THROW(ReadTitleRule("-2", "18x", "第"), EConvertError);
  EXPECT_THROW(ReadTitleRule("", "18", "第"), EConvertError);
  // An end marker: the left count is only compared with "0".
  EXPECT_NO_THROW(ReadTitleRule("x", "</h1>", "<h1>"));
  TitleRule r = ReadTitleRule("-2", " 18", "第");
  EXPECT_TRUE(r.byCounts);
  EXPECT_EQ(r.right, 18);
  EXPECT_FALSE(r.byEndMarker);
}

// Markers without letters are searched in the text as it is and only the piece is lowered: the
// same names as lowering the whole text first, also where a piece starts inside a character.
TEST(TitleFromText, LoweringOnlyThePieceGivesTheSameNames) {
  // The fixed seed repeats the same 4000 texts on every run. Some of their bytes are 0x80 or
  // above, so a piece can start in the middle of a two-byte character.
  std::mt19937 rng(11);
  const char bytes[] = {'A', 'Z', 'a', 'x', '\r', '\n', ' ', '\x81', '\xD5', '\xC2', '\xB5', '\xDA', '<', '>'};
  // No marker or end marker here holds an ASCII letter, so ReadTitleRule sets caseFree for each of
  // these rules.
  const char* rules[][3] = {{"-2", "5", "章"}, {"3", "4", "章"}, {"0", ">", "<"}, {"0", "6", "\xC2"}, {"1", "2", "\x81"}};
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    for (int i = 0, n = rng() % 30; i < n; ++i) text += bytes[rng() % sizeof bytes];
    const char* const* r = rules[rng() % 5];
    TitleRule fast = ReadTitleRule(r[0], r[1], r[2]);
    ASSERT_TRUE(fast.caseFree);
    // Clearing caseFree on a copy forces the path that lowers the whole text before the search.
    // Both paths must give the same match and the same name.
    TitleRule full = fast;
    full.caseFree = false;
    std::string a = "-", b = "-";
    ASSERT_EQ(TitleFromText(fast, text, a), TitleFromText(full, text, b));
    ASSERT_EQ(a, b) << U(text);
  }
  // A letter in the markers clears caseFree.
  EXPECT_FALSE(ReadTitleRule("0", "</B>", "<h1>").caseFree);
}

TEST(TitleNames, ControlBytesAndCase) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"abc", "abc"},       {"\r\na\tb\x01\x7F" "c\r\n", "a b c"}, {"\r\n", ""},
      {"a  b", "a  b"},     {"初入\n江湖", "初入 江湖"},              {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CleanFoundName(c.in), c.want) << U(c.in);
  // The second byte of a two-byte character is never a letter.
  EXPECT_EQ(AnsiLower("AB\x81\x41Z"), "ab\x81\x41z");
  EXPECT_EQ(AnsiLower("\x81"), "\x81");
}

class FindTitlesInTest : public FormTest {};

// The target list has one more item than the file list, and the extra "f" stays as it is. Each
// file without a piece gets "nofind" plus its one-based index and lands in notFound. This holds
// for the missing 3.txt and for the empty 2.txt, whose text is not the one read before it.
TEST_F(FindTitlesInTest, NormalModeMissingAndEmptyFilesAreEmptyTexts) {
  MakeFile(Path("1.txt"), "第一章 山门");
  MakeFile(Path("2.txt"), "");  // empty after a file with the marker: still no marker
  MakeFile(Path("4.txt"), "没有标记");
  MakeFile(Path("5.txt"), "abc第二章 下山");
  std::vector<std::string> files = {Path("1.txt"), Path("2.txt"), Path("3.txt"), Path("4.txt"), Path("5.txt")};
  std::vector<std::string> targets = {"a", "b", "c", "d", "e", "f"};
  TitleSearch s;
  SilentProgress quiet;
  ASSERT_TRUE(FindTitlesIn(files, targets, ReadTitleRule("-2", "5", "章"), s, quiet));
  // Left -2 and right 5 take the 5 bytes right after the two-byte marker: a blank and two two-byte
  // characters.
  EXPECT_EQ(targets, (std::vector<std::string>{" 山门", "nofind2", "nofind3", "nofind4", " 下山", "f"}));
  EXPECT_EQ(s.found, (std::vector<std::string>{files[0], files[4]}));
  EXPECT_EQ(s.notFound, (std::vector<std::string>{files[1], files[2], files[3]}));
}

// In retry mode only targets that contain "nofind" are searched, so "keep me" is never touched.
// retryList starts with a duplicate and a path from outside this list.
TEST_F(FindTitlesInTest, RetryModeSearchesOnlyNoFindItems) {
  MakeFile(Path("1.txt"), "第一回 山门");
  MakeFile(Path("2.txt"), "第二回 下山");
  MakeFile(Path("3.txt"), "第三章");
  MakeFile(Path("4.txt"), "第四回");
  std::vector<std::string> files = {Path("1.txt"), Path("2.txt"), Path("3.txt"), Path("4.txt")};
  std::vector<std::string> targets = {"keep me", "nofind2", "x nofind3", "nofind4"};
  TitleSearch s;
  s.retry = true;
  s.found = {"/earlier"};
  s.retryList = {files[1], "/other", files[1], files[2], files[3]};
  SilentProgress quiet;
  // Left count -2 with an end marker: the marker is there, but no rule gives a piece.
  ASSERT_TRUE(FindTitlesIn(files, targets, ReadTitleRule("-2", "</x>", "回"), s, quiet));
  EXPECT_EQ(targets, (std::vector<std::string>{"keep me", "nofind2", "x nofind3", "nofind4"}));
  EXPECT_EQ(s.found, (std::vector<std::string>{"/earlier"}));
  EXPECT_EQ(s.retryList, (std::vector<std::string>{"/other", files[1], files[2]}));  // once each

  // 4.txt ends at the marker, so its piece is empty. That still counts as found, and its target
  // becomes "". 3.txt has no 回 and keeps "x nofind3". Found paths are added after "/earlier", and
  // notFound is not filled in retry mode.
  ASSERT_TRUE(FindTitlesIn(files, targets, ReadTitleRule("-2", "3", "回"), s, quiet));
  EXPECT_EQ(targets, (std::vector<std::string>{"keep me", " 下", "x nofind3", ""}));
  EXPECT_EQ(s.found, (std::vector<std::string>{"/earlier", files[1], files[3]}));
  // The rule by counts takes a path out twice; the still missing 3.txt stays.
  EXPECT_EQ(s.retryList, (std::vector<std::string>{"/other", files[2]}));
  EXPECT_TRUE(s.notFound.empty());
}

// titleAt and titleEndAt are the one-based places of <title> and </title>, and 0 means absent. For
// example, in "<HTML><TITLE>Old Page</TITLE>" <TITLE> starts at byte 6, giving 7, and </TITLE>
// starts at 21, giving 22. Only text that equals the old title exactly between tags is replaced.
TEST(RetitlePage, TitleAndTheElementsThatRepeatIt) {
  struct Case {
    const char* why;
    std::string page, name;
    bool retitled;
    std::string want;
    size_t p, q;
  } cases[] = {
      {"title and heading", "<title>Old</title><h1>Old</h1><p>Old</p>", "New", true,
       "<title>New</title><h1>New</h1><p>New</p>", 1, 11},
      {"upper-case tags, the title as written", "<HTML><TITLE>Old Page</TITLE>", "新", true, "<HTML><TITLE>新</TITLE>", 7, 22},
      {"only exact repeats", "<title>Old</title><b>Old x</b>", "New", true, "<title>New</title><b>Old x</b>", 1, 11},
      {"an empty title gets the name, nothing else changes", "<head><title></title></head><p></p>", "New", true,
       "<head><title>New</title></head><p></p>", 7, 14},
      {"no title element", "<p>Old</p>", "New", false, "", 0, 0},
      {"end tag before the title", "</title><title>", "New", false, "", 9, 1},
  };
  for (const Case& c : cases) {
    HtmlRetitle r = RetitlePage(c.page, c.name);
    EXPECT_EQ(r.retitled, c.retitled) << c.why;
    // Text is only compared for a retitled page.
    if (c.retitled) {
      EXPECT_EQ(U(r.text), U(c.want)) << c.why;
    }
    EXPECT_EQ(r.titleAt, c.p) << c.why;
    EXPECT_EQ(r.titleEndAt, c.q) << c.why;
  }
}
