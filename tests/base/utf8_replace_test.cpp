// Replacing on UTF-8 bytes gives byte for byte what converting to GB18030, replacing there and
// converting back gives, wherever it is taken; where the GB18030 form would be replaced inside a
// character it is not.
#include "base/utf8_replace.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/replace_engine.h"

namespace {

std::string ToUtf8(const std::string& gb) {
  std::string u;
  EXPECT_TRUE(gbk::ToUtf8Exact(gb, u));
  return u;
}

// GB18030 characters whose bytes meet across character borders: "旧词" (BE C9 B4 CA) is found
// in the trail of B0 BE, then C9 B4, then the lead of CA B1; a trail that is the letter a or
// the digit 1; four-byte characters (one outside the BMP), a character outside the BMP that
// GB18030 holds in two bytes (FE 51, whose trail is the letter Q), ASCII and common characters;
// and some of them side by side where a find text meets them.
const std::string kChars[] = {"\xBE\xC9", "\xB4\xCA", "\xB0\xBE", "\xC9\xB4", "\xCA\xB1", "\xD0\xC2", "\x81\x61",
                              "\x81\x31\x81\x31", "\x90\x30\x81\x30", "\x95\x32\x82\x36", "a", "b", "1", "\xB5\xC4",
                              "\xA1\xA1", "\xA8\xA6", " ", "\xFE\x51", "Qb", "\xB0\xBE\xC9\xB4\xCA\xB1", "\x81\x61" "b"};

std::string Chars(std::mt19937& rng, size_t most) {
  std::string s;
  for (size_t k = rng() % (most + 1); k > 0; --k) s += kChars[rng() % std::size(kChars)];
  return s;
}

}  // namespace

TEST(Utf8Replace, GivesWhatTheGb18030FormGives) {
  std::mt19937 rng(30);
  size_t direct = 0, strays = 0, caught = 0;
  for (int trial = 0; trial < 40000; ++trial) {
    const std::string gb = Chars(rng, 24);
    // Find texts that can be met inside a character, from a trail or the end of a four-byte one,
    // random characters, and now and then a piece cut out of a text at any byte.
    static const std::string kStraying[] = {"\xBE\xC9\xB4\xCA", "\xBE\xC9\xB4\xCA\xB0", "ab", "1b", "a\xC9\xB4",
                                            "\xBE\xC9\xB4\xCA" "a", "\xB4\xCA\xB1", "Qb a"};
    std::string find = trial % 3 ? Chars(rng, 3) : kStraying[rng() % std::size(kStraying)];
    if (trial % 5 == 0) {
      const std::string from = Chars(rng, 6);
      const size_t at = from.empty() ? 0 : rng() % from.size();
      find = from.substr(at, 1 + rng() % 4);
    }
    const std::string rep = Chars(rng, 3);
    const std::string text = ToUtf8(gb);

    std::string all = gb;
    ReplaceAllInPlace(all, find, rep);
    const std::string first = ReplaceFirst(gb, find, rep);
    std::string allWant, firstWant;
    const bool convertsBack = gbk::ToUtf8Exact(all, allWant) && gbk::ToUtf8Exact(first, firstWant);

    const std::optional<Utf8Replace> d = Utf8Replace::For(find, rep);
    if (!d) continue;
    // Replacing on the UTF-8 bytes without a look at the characters around would differ here.
    std::string blind = text;
    ReplaceAllInPlace(blind, d->Find(), d->Replacement());
    const bool stray = !convertsBack || blind != allWant;
    strays += stray;
    if (!d->Aligned(text)) {
      caught += stray;
      continue;
    }
    ASSERT_TRUE(convertsBack) << trial;
    std::string mine = text;
    const std::optional<bool> changed = d->ReplaceAll(mine);
    if (!changed) continue;
    ++direct;
    EXPECT_EQ(mine, allWant) << "trial " << trial;
    EXPECT_EQ(*changed, all != gb) << "trial " << trial;
    EXPECT_EQ(ReplaceFirst(text, d->Find(), d->Replacement()), firstWant) << "trial " << trial;
  }
  // The sample meets both: texts replaced directly, and texts whose GB18030 form is replaced
  // inside a character, each of which the check caught.
  EXPECT_GT(direct, 8000u);
  EXPECT_GT(strays, 500u);
  EXPECT_EQ(caught, strays);
}

TEST(Utf8Replace, WhereNoTextCanTakeTheDirectWay) {
  struct Case {
    const char* why;
    std::string find, rep;
  } cases[] = {
      {"an empty replacement joins the characters around", "\xBE\xC9\xB4\xCA", ""},
      {"the replacement holds the find text", "a", "ba"},
      {"a single character whose lead is another's trail", "\xBE\xC9", "x"},
      {"one letter, a trail of many characters", "a", "x"},
      {"bytes that are no character", "\xBE", "x"},
      {"the replacement brings the character in the middle", "\xBE\xC9\xB4\xCA", "\xC9\xB4"},
      {"the replacement ends in the trail the find text starts with", "\xBE\xC9\xB4\xCA", "\xB0\xBE"},
      {"the replacement starts with the lead the find text ends with", "\xBE\xC9\xB4\xCA", "\xCA\xB1"},
  };
  for (const Case& c : cases) EXPECT_FALSE(Utf8Replace::For(c.find, c.rep)) << c.why;
  // Texts whose only way inside a character needs a character the text lacks.
  ASSERT_TRUE(Utf8Replace::For("\xBE\xC9\xB4\xCA", "\xD0\xC2\xB4\xCA"));
  ASSERT_TRUE(Utf8Replace::For("ab", "x"));
}

// Where a replacement re-forms the find text again and again ("((()))" sorted by "()" -> ")("),
// the GB18030 engine takes the re-search as endless past a count its text's size sets and
// replaces each occurrence once: the direct way gives that same result, or declines where only
// the GB18030 size can tell.
TEST(Utf8Replace, AReSearchTakenAsEndlessGoesAsInGb18030) {
  const std::string wide = "\xB5\xC4";  // two bytes in GB18030, three in UTF-8
  bool declined = false, gave = false;
  for (size_t k : {4u, 10u, 20u, 30u, 45u, 60u, 90u}) {
    for (const std::string& pad : {std::string(), wide, std::string(40, ' ')}) {
      std::string gb;
      for (size_t i = 0; i < k; ++i) gb += pad;
      gb += std::string(k, '(') + std::string(k, ')');
      std::string want = gb;
      ReplaceAllInPlace(want, "()", ")(");
      const std::optional<Utf8Replace> d = Utf8Replace::For("()", ")(");
      ASSERT_TRUE(d);
      std::string text = ToUtf8(gb);
      ASSERT_TRUE(d->Aligned(text));
      if (d->ReplaceAll(text)) {
        gave = true;
        EXPECT_EQ(text, ToUtf8(want)) << k << " " << pad.size();
      } else {
        declined = true;
      }
    }
  }
  EXPECT_TRUE(gave);
  EXPECT_TRUE(declined);
}
