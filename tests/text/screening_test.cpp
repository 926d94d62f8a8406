/*
 * Exercises the text screening helpers. CountDeletions is checked against fixed cases and against
 * a reference loop that deletes the leftmost match again and again. The line checks measure lines
 * ended by CR LF, pick out the first line and test it against a numbered rule. RunsOfLikeNames
 * groups paths by a shared name prefix, and BytePositionTable cuts text into numbered pieces.
 * ReadFilePiece reads a window of a file, wrapping or returning empty text when it cannot.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "base/errors.h"
#include "base/helpers.h"
#include "base/file_piece.h"
#include "text/screening.h"
#include "fixture.h"

// CountDeletions caps its count at limit, and a match formed by joining the text around an earlier
// deletion counts too. An empty pattern yields 0, and a limit of 0 yields 0 even when the text
// equals the pattern.
TEST(CountDeletions, LeftmostFirstWithOccurrencesFormedAnew) {
  struct Case {
    std::string text, s;
    int64_t limit, want;
  } cases[] = {
      {"aabb", "ab", 10, 2},  // deleting the first leaves "ab"
      {"第一第二第三第四第五", "第", 3, 3},
      {"第一第二", "第", 3, 2},
      {"", "第", 3, 0},
      {"abc", "", 3, 0},
      {"aaaa", "aa", 10, 2},
      {"abababab", "aba", 10, 2},  // -> "babab" -> "bb"
      {"xyz", "xyz", 0, 0},
      // 啊 is B0 A1 and 、 is A1 A2: the bytes of 　 (A1 A1) across them count, as bytes compare.
      {"啊、", "\xA1\xA1", 3, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CountDeletions(c.text, c.s, c.limit), c.want) << c.text << " / " << c.s;
}

// The fixed seed makes every round repeatable. Two letters and patterns of one to three bytes make
// overlapping and newly formed matches common.
TEST(CountDeletions, SameAsDeletingAgainAndAgain) {
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::string text, s;
    // m starts at 1 so the pattern is never empty: find("") never returns npos, so the reference
    // loop would count up to limit, where CountDeletions gives 0.
    int n = rng() % 24, m = 1 + rng() % 3;
    for (int i = 0; i < n; ++i) text += "ab"[rng() % 2];
    for (int i = 0; i < m; ++i) s += "ab"[rng() % 2];
    // The limit runs from 0 to 11, so a cap of zero and caps below the true count are both
    // covered.
    int64_t limit = rng() % 12;
    int64_t want = 0;
    std::string t = text;
    while (want < limit && t.find(s) != std::string::npos) {
      t = ReplaceFirst(t, s, "");
      ++want;
    }
    // ASSERT stops at the first mismatch, and the message carries text, pattern and limit so the
    // failing round can be replayed by hand.
    ASSERT_EQ(CountDeletions(text, s, limit), want) << text << " / " << s << " / " << limit;
  }
}

TEST(LineScreening, AllLinesAndFirstLine) {
  const std::string l110(110, 'x'), l111(111, 'x'), l200(200, 'y'), l40(40, 'z');
  EXPECT_TRUE(LinesWithin(l110 + "\r\n" + l40 + "\r\n" + l200, 110));  // the last line is not measured
  EXPECT_FALSE(LinesWithin(l111 + "\r\n", 110));
  EXPECT_TRUE(LinesWithin(std::string(5000, 'x'), 110));  // no CR LF at all
  EXPECT_TRUE(LinesWithin(l200 + "\n" + l200, 110));      // LF alone ends no line here
  EXPECT_TRUE(LinesWithin("", 0));
  // With a limit of 0, the one-byte line before CR LF is already too long, while an empty text
  // passes.
  EXPECT_FALSE(LinesWithin("a\r\n", 0));

  struct Case {
    std::string text, first;
  } firsts[] = {
      {"ab\r\ncd", "ab"}, {"ab\rcd\r\n", "ab\rcd"}, {"ab\rcd\n", "ab"}, {"ab\ncd", "ab"},
      {"abc", ""},        {"\r\nabc", ""},           {"", ""},
  };
  // Going by these cases, the first line ends at the first CR LF when there is one, otherwise at
  // the first lone CR or LF. Text with no line end at all gives an empty first line.
  for (const Case& c : firsts) EXPECT_EQ(FirstLine(c.text), c.first) << c.text;

  struct Keep {
    std::string first;
    int64_t n;
    bool kept;
  } keeps[] = {
      {"", 0, true},          {"a", 0, false},        {"a b", 1, true},      {"第一　章", 1, true},
      {"第一章", 1, false},   {"啊、", 1, false},      // A1 A1 across two characters is no blank
      {"1234567", 8, true},   {"12345678", 8, false}, {"", 8, false},       {"a", -1, false},
  };
  // The number picks the rule. 0 keeps only an empty line, and 1 keeps a line holding a blank,
  // ASCII or full-width, found on character boundaries. 8 keeps a non-empty line under 8 bytes, so
  // "1234567" passes and "12345678" fails, and -1 keeps nothing here.
  for (const Keep& k : keeps) EXPECT_EQ(FirstLineMatches(k.first, k.n), k.kept) << k.first << " " << k.n;
}

TEST(RunsOfLikeNames, RunsAcrossShortNames) {
  using V = std::vector<std::string>;
  struct Case {
    V in;
    int64_t n;
    V want;
  } cases[] = {
      {{"/d/abcd1", "/d/abcd2", "/d/xy", "/d/abcd3", "/d/efgh1"}, 4, {"/d/abcd1", "/d/abcd2", "/d/abcd3"}},
      {{"/d/abcd1", "/d/xy", "/d/abcd2"}, 4, {"/d/abcd1", "/d/abcd2"}},
      {{"/d/abcd1", "/d/efgh1", "/d/abcd2"}, 4, {}},
      {{"/a/ab1", "/a/ab2", "/a/cd", "/a/cd", "/a/ab3"}, 2, {"/a/ab1", "/a/ab2", "/a/cd", "/a/cd"}},
      {{"/d/x", "/d/y"}, 0, {"/d/x", "/d/y"}},
      {{"/d/x", "/d/y"}, -3, {"/d/x", "/d/y"}},
      {{}, 4, {}},
  };
  // In the first case, "xy" is shorter than 4, so it neither joins nor breaks the abcd run, and
  // "efgh1" has no partner. A name of full length that differs, like "efgh1" in the third case or
  // "cd" in the fourth, ends a run. A count of 0 or less returns the list unchanged.
  for (const Case& c : cases) EXPECT_EQ(RunsOfLikeNames(c.in, c.n), c.want) << c.n;
}

TEST(BytePositionTable, PiecesAndTheRest) {
  SilentProgress quiet;
  // Each full piece reads "start *piece* bytes-left" plus CR LF, starting at 1. For "ABCDEFG" by
  // 3, the pieces start at 1 with 7 bytes left and at 4 with 4 left. The one-byte tail is written
  // as 7=G=1 with no CR LF.
  EXPECT_EQ(BytePositionTable("ABCDEFG", 3, quiet), "1 *ABC* 7\r\n4 *DEF* 4\r\n7=G=1");
  EXPECT_EQ(BytePositionTable("ABCDEF", 3, quiet), "1 *ABC* 6\r\n4 *DEF* 3\r\n");
  EXPECT_EQ(BytePositionTable("AB", 3, quiet), "1=AB=2");
  EXPECT_EQ(BytePositionTable("", 3, quiet), "");
  EXPECT_EQ(BytePositionTable("ABCDEFG", -3, quiet), "7=G=1");
  EXPECT_THROW(BytePositionTable("ABC", 0, quiet), EngineError);
}

class ReadFilePieceTest : public FormTest {};

// A window that would run past the end is read from the start of the file: position 8 with count 3
// needs bytes 8 to 10 of a 10-byte file, so "012" comes back. A negative position counts back from
// the end, so -3 means 7. A count of zero or less, a missing path or a folder gives empty text.
TEST_F(ReadFilePieceTest, WhereReadingStarts) {
  MakeFile(Path("f.bin"), "0123456789");
  struct Case {
    int64_t position, count;
    std::string want;
  } cases[] = {
      {2, 3, "234"},   {7, 3, "789"},  {8, 3, "012"},  // past the end: from the start
      {0, 4, "0123"},  {-3, 3, "789"}, {-3, 2, "78"},  {-3, 4, "0123"},
      {-10, 10, "0123456789"},         {-11, 3, "012"}, {0, 20, "0123456789"},
      {5, 0, ""},      {5, -1, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadFilePiece(Path("f.bin"), c.position, c.count), c.want) << c.position << "," << c.count;
  EXPECT_EQ(ReadFilePiece(Path("missing"), 0, 3), "");
  MakeDir(Path("folder"));
  EXPECT_EQ(ReadFilePiece(Path("folder"), 0, 3), "");
  // A pipe with no writer: an empty text at once, never a wait.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  EXPECT_EQ(ReadFilePiece(Path("pipe"), 0, 3), "");
  // A negative position needs the file's length, and the pipe still returns empty text at once.
  EXPECT_EQ(ReadFilePiece(Path("pipe"), -128, 128), "");
}
