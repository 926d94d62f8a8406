#include "form/editor_find.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TRichEdit Editor(const std::string& text, int start = 0, int length = 0) {
  TRichEdit e("FnemYenf5");
  e.Text = text;
  e.SelStart = start;
  e.SelLength = length;
  return e;
}

}  // namespace

TEST(FindCaseBlind, IgnoresTheCaseOfAsciiLettersOnly) {
  struct Case {
    std::string text, find;
    size_t from, want;
  } cases[] = {
      {"xxABC", "abc", 0, 2},
      {"xxabc", "ABC", 0, 2},
      {"aBc abc", "abc", 1, 4},          // from counts: the first one starts before it
      {"第一章 第二章", "第二", 0, 7},   // GBK bytes compare as they are
      {"ab\r\nAB", "b\r\na", 0, 1},
      {"abc", "abc", 1, std::string::npos},
      {"abc", "", 0, std::string::npos},
      {"abc", "c", 4, std::string::npos},  // past the end
      {"[x]", "[X]", 0, 0},
      {"@", "`", 0, std::string::npos},  // not letters: no case to ignore
  };
  for (const Case& c : cases) EXPECT_EQ(FindCaseBlind(c.text, c.find, c.from), c.want) << c.text << " / " << c.find;
}

TEST(ReplaceAndFindNext, ReplacesTheSelectedOccurrenceThenSelectsTheNext) {
  // Nothing selected: the first occurrence from the caret is selected, nothing replaced.
  TRichEdit e = Editor("ab AB ab", 0);
  ASSERT_TRUE(ReplaceAndFindNext(e, "ab", "x"));
  EXPECT_EQ(e.Text, "ab AB ab");
  EXPECT_EQ(e.SelStart, 0);
  EXPECT_EQ(e.SelLength, 2);
  // Selected: replaced, and the next one (whatever its case) selected.
  ASSERT_TRUE(ReplaceAndFindNext(e, "ab", "x"));
  EXPECT_EQ(e.Text, "x AB ab");
  EXPECT_EQ(e.SelStart, 2);
  EXPECT_EQ(e.SelLength, 2);
  ASSERT_TRUE(ReplaceAndFindNext(e, "ab", "x"));
  EXPECT_EQ(e.Text, "x x ab");
  // The last one replaced, nothing more: the caret stays after the replacement.
  EXPECT_FALSE(ReplaceAndFindNext(e, "ab", "x"));
  EXPECT_EQ(e.Text, "x x x");
  EXPECT_EQ(e.SelStart, 5);
  EXPECT_EQ(e.SelLength, 0);
  // An empty find text does nothing.
  EXPECT_FALSE(ReplaceAndFindNext(e, "", "y"));
  EXPECT_EQ(e.Text, "x x x");
}

TEST(ReplaceAndFindNext, ASelectionThatIsNotTheFindTextIsSearchedFromItsStart) {
  TRichEdit e = Editor("zzabzz", 1, 4);
  ASSERT_TRUE(ReplaceAndFindNext(e, "ab", ""));
  EXPECT_EQ(e.Text, "zzabzz");
  EXPECT_EQ(e.SelStart, 2);
  EXPECT_EQ(e.SelLength, 2);
  // A selection out of range is taken at the end of the text.
  TRichEdit far = Editor("ab", 9, 3);
  EXPECT_FALSE(ReplaceAndFindNext(far, "ab", ""));
  EXPECT_EQ(far.Text, "ab");
}

TEST(ReplaceAllInEditor, WorksFromTheCaretOnAndNeverLoops) {
  struct Case {
    const char* why;
    std::string text;
    int start, length;
    std::string find, rep, want;
    size_t count;
    int caret;
  } cases[] = {
      {"caret in the middle", "a-a-a-a", 3, 0, "a", "b", "a-a-b-b", 2, 7},
      {"the selected occurrence first", "xAx", 1, 1, "a", "[]", "x[]x", 1, 3},
      {"a replacement holding the find text: each doubled once", "aXaa", 0, 0, "a", "aa", "aaXaaaa", 3, 7},
      {"deleting", "ab ab", 0, 0, "ab", "", " ", 2, 1},
      {"nothing after the caret: selection kept", "ab..", 2, 1, "ab", "x", "ab..", 0, 2},
      {"line ends count two bytes", "a\r\nb\r\nc", 0, 0, "\r\n", "\r\n    ", "a\r\n    b\r\n    c", 2, 14},
  };
  for (const Case& c : cases) {
    TRichEdit e = Editor(c.text, c.start, c.length);
    EXPECT_EQ(ReplaceAllInEditor(e, c.find, c.rep), c.count) << c.why;
    EXPECT_EQ(e.Text, c.want) << c.why;
    EXPECT_EQ(e.SelStart, c.caret) << c.why;
  }
}

// Replace-all is the step repeated until nothing more is found, done in one pass.
TEST(ReplaceAllInEditor, EqualsRepeatingTheStep) {
  std::mt19937 rng(7);
  auto word = [&](size_t maxLen) {
    std::string s;
    for (size_t n = rng() % (maxLen + 1); n; --n) s += "aAb\n"[rng() % 4];
    return s;
  };
  for (int round = 0; round < 3000; ++round) {
    std::string text = word(14), find = word(3), rep = word(4);
    if (find.empty()) find = "a";
    int start = static_cast<int>(rng() % (text.size() + 1));
    int length = static_cast<int>(rng() % (text.size() - start + 1));
    TRichEdit stepped = Editor(text, start, length), once = Editor(text, start, length);
    for (int guard = 0; ReplaceAndFindNext(stepped, find, rep); ++guard) ASSERT_LT(guard, 100);
    ReplaceAllInEditor(once, find, rep);
    ASSERT_EQ(once.Text, stepped.Text) << text << " / " << find << " / " << rep << " at " << start << "+" << length;
    ASSERT_EQ(once.SelStart, stepped.SelStart) << text << " / " << find << " / " << rep;
    ASSERT_EQ(once.SelLength, stepped.SelLength) << text << " / " << find << " / " << rep;
  }
}
