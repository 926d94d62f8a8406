#include "text/replace_rules.h"

#include <gtest/gtest.h>

#include <random>

#include "base/helpers.h"
#include "text/resplit.h"

TEST(ParseReplacePair, SplitsAtTheFirstArrowAndTrimsTheReplacement) {
  struct Case {
    std::string line, find, rep;
    bool skipped;
  } cases[] = {
      {"旧词->新词", "旧词", "新词", false},
      {"a b ->  c d \t", "a b ", "c d", false},  // blanks of the find text stay
      {"abc-> ", "abc", "", false},               // a blank after the arrow: deletes abc
      {"abc->", "abc", "", true},                 // nothing after the arrow: skipped
      {"x->y->z", "x", "y->z", false},
      {"->y", "", "y", false},
      {"hello", "", "ello", false},  // no arrow: no find text, the first byte gone
      {"h", "", "", true},
      {"", "", "", true},
  };
  for (const Case& c : cases) {
    ReplacePair p = ParseReplacePair(c.line);
    EXPECT_EQ(p.find, c.find) << c.line;
    EXPECT_EQ(p.replacement, c.rep) << c.line;
    EXPECT_EQ(p.skipped, c.skipped) << c.line;
  }
}

TEST(TextLines, AnyLineEndEndsALine) {
  EXPECT_EQ(TextLines("a\r\nb\rc\nd"), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(TextLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
  EXPECT_TRUE(TextLines("").empty());
}

TEST(QuickReplaceText, StepsAndModes) {
  struct Case {
    const char* why;
    std::string text, find, rep;
    size_t before, after;
    bool firstOnly;
    std::string want;
  } cases[] = {
      {"a byte each side", "x旧y", "旧", "新", 1, 1, false, "新"},
      {"nothing in front: only the byte after goes", "旧y", "旧", "新", 1, 1, false, "新"},
      {"before counts bytes: half a character goes", "中旧", "旧", "新", 1, 0, false, "\xd6新"},
      {"after past the end", "旧ab", "旧", "新", 0, 9, false, "新"},
      {"mode 1: the first only", "aXbXc", "X", "-", 0, 0, true, "a-bXc"},
      {"mode 2: every one", "aXbXc", "X", "-", 0, 0, false, "a-b-c"},
      {"mode 2 re-searches from the start", "a    b", "  ", " ", 0, 0, false, "a b"},
      {"a find text inside the replacement: nothing", "abc", "b", "bb", 0, 0, false, "abc"},
      {"empty find text: nothing", "abc", "", "x", 0, 0, false, "abc"},
      {"deletions with every step", "1a2 3a4", "a", "-", 1, 1, false, "- -"},
  };
  for (const Case& c : cases) {
    QuickReplace q{c.find, c.rep, c.before, c.after, c.firstOnly};
    EXPECT_EQ(QuickReplaceText(c.text, q), c.want) << c.why;
  }
}

namespace {

// The step again and again from the first byte, as the rule describes it; false past maxSteps.
bool Naive(std::string& text, const std::string& find, const std::vector<std::string>& reps, size_t& next,
           size_t before, size_t after, uint64_t maxSteps) {
  for (uint64_t steps = 0; text.find(find) != std::string::npos; ++steps) {
    if (steps == maxSteps) return false;
    text = ReplaceFirstAround(text, find, reps[next], before, after);
    next = (next + 1) % reps.size();
  }
  return true;
}

}  // namespace

// Wherever the re-search from the first byte ends within the bound, the one-pass engine gives
// its result; and with nothing deleted around it, it is ReplaceAll.
TEST(ReplaceRepeatedly, EqualsTheRepeatedStepWhereThatEnds) {
  std::mt19937 rng(11);
  auto word = [&](size_t minLen, size_t maxLen) {
    std::string s;
    for (size_t n = minLen + rng() % (maxLen - minLen + 1); n; --n) s += "abc"[rng() % 3];
    return s;
  };
  int compared = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = word(0, 12), find = word(1, 3);
    std::vector<std::string> reps{word(0, 4)};
    if (rng() % 3 == 0) reps.push_back(word(0, 3));
    size_t before = rng() % 3, after = rng() % 3;
    bool holds = false;
    for (const std::string& r : reps) holds = holds || r.find(find) != std::string::npos;
    bool growing = false;
    for (const std::string& r : reps) growing = growing || r.size() >= find.size();
    const uint64_t bound = growing ? 8 * (text.size() + 16) : UINT64_MAX;
    std::string naive = text;
    size_t naiveNext = 1 % reps.size(), next = naiveNext;
    if (holds || !Naive(naive, find, reps, naiveNext, before, after, bound)) continue;
    ++compared;
    ASSERT_EQ(ReplaceRepeatedly(text, find, reps, next, before, after), naive)
        << text << " / " << find << " / " << reps[0] << " " << before << " " << after;
    ASSERT_EQ(next, naiveNext);
    if (before == 0 && after == 0 && reps.size() == 1) {
      ASSERT_EQ(naive, ReplaceAll(text, find, reps[0]));
    }
  }
  EXPECT_GT(compared, 10000);
}

TEST(ReplaceRepeatedly, EndsWhereReplacingKeepsFormingTheFindText) {
  // "ab" -> "bbaa" in "aab": the "a" in front and the new "b" form "ab" again, for ever. Every
  // occurrence of the text as given is replaced once instead.
  size_t next = 0;
  EXPECT_EQ(ReplaceRepeatedly("aab ab", "ab", {"bbaa"}, next), "abbaa bbaa");
  QuickReplace q{"ab", "bbaa", 0, 0, false};
  EXPECT_EQ(QuickReplaceText("aab ab", q), "abbaa bbaa");
  q.before = 1;  // with the byte in front deleted too
  EXPECT_EQ(QuickReplaceText("xaab", q), "xbbaa");
  // A growing replacement that does end is still re-searched.
  EXPECT_EQ(QuickReplaceText("aaaa", {"aa", "a", 0, 0, false}), "a");
}

TEST(ReplaceRepeatedly, CyclesThroughTheReplacementsAcrossCalls) {
  std::vector<std::string> reps{"一", "二", "三"};
  size_t next = 0;
  EXPECT_EQ(ReplaceRepeatedly("F.F.F.F", "F", reps, next), "一.二.三.一");
  EXPECT_EQ(next, 1u);
  EXPECT_EQ(ReplaceRepeatedly("F", "F", reps, next), "二");  // on where the last text stopped
  // A replacement holding the find text: each occurrence once, in turn from the same start.
  next = 0;
  EXPECT_EQ(ReplaceRepeatedly("F.F", "F", {"xF", "y"}, next), "xF.y");
  EXPECT_EQ(next, 0u);
  // Nothing found: the turn does not move.
  EXPECT_EQ(ReplaceRepeatedly("abc", "F", reps, next), "abc");
  EXPECT_EQ(next, 0u);
}

TEST(ResplitPattern, TheTenCommands) {
  const std::string m = "第", br = "\r\n    ";
  struct Case {
    int command;
    std::string marker, find, rep;
    bool all;
    int stepBack;
  } cases[] = {
      {1, m, m, m + br, false, 0},          {2, m, m, br + m, false, 0},
      {3, m, m, m + br, true, 0},           {4, m, m, br + m, true, 0},
      {5, "。 “", "。“", "。" + br + "“", false, 0}, {6, "a b c", "ab c", "a" + br + "b c", true, 0},
      {7, m, m, "", false, 0},              {8, m, m, "", true, 0},
      {9, m, br + m, m + br, false, 7},     {10, m, br + m, m + br, true, 0},
  };
  for (const Case& c : cases) {
    std::optional<ResplitPattern> p = ResplitPatternOf(c.command, c.marker);
    ASSERT_TRUE(p) << c.command;
    EXPECT_EQ(p->find, c.find) << c.command;
    EXPECT_EQ(p->replacement, c.rep) << c.command;
    EXPECT_EQ(p->allFiles, c.all) << c.command;
    EXPECT_EQ(p->stepBack, c.stepBack) << c.command;
  }
  EXPECT_FALSE(ResplitPatternOf(5, "。“"));  // no blank to break at
  EXPECT_FALSE(ResplitPatternOf(1, ""));
  EXPECT_FALSE(ResplitPatternOf(11, m));
}
