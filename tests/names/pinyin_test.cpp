#include <gtest/gtest.h>

#include <set>

#include "fixture.h"
#include "names/pinyin.h"

namespace {

// Flag combinations as the three commands and other callers use them.
constexpr int kInitials = 0, kFull = kPinyinFull, kMark = kPinyinMarkUnread, kKeep = kPinyinKeepAll;

struct Case {
  const char* text;  // GBK
  int flags, separator, letters;
  const char* want;
};

void CheckCases(const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(GbkToPinyin(c.text, c.flags, 255, c.separator, c.letters), c.want)
        << "text " << testing::PrintToString(std::string(c.text)) << " flags " << c.flags << " separator "
        << c.separator << " letters " << c.letters;
}

}  // namespace

TEST(GbkToPinyin, SyllablesInitialsSeparatorAndLetters) {
  CheckCases({
      {"中国", kFull, 0, 6, "zhongguo"},
      {"中国", kFull, 1, 6, "zhong guo "},
      {"中国", kFull, 1, 2, "zh gu "},
      {"中国", kFull, 1, 1, "z g "},
      {"中国", kFull, 0, 1, "zg"},
      {"中国", kFull, 1, 0, "  "},
      {"中国", kFull, 0, 9, "zhongguo"},  // more letters than a syllable has
      {"中国", kInitials, 1, 2, "zg"},   // separator and letters count only with full syllables
      {"行长", kFull, 0, 6, "hangzhang"},
      {"", kFull, 1, 6, ""},
  });
}

TEST(GbkToPinyin, CharactersOutsideGbkHaveNoReadingAndNoLetters) {
  // An emoji in GB18030 (95 32 82 36): its digit bytes are part of it, not digits of the name.
  const std::string emoji = "\x95\x32\x82\x36";
  EXPECT_EQ(GbkToPinyin("a" + emoji + "b", 0, 255, 0, 6), "ab");
  EXPECT_EQ(GbkToPinyin("a" + emoji + "b", kPinyinMarkUnread, 255, 0, 6), "a?b");
}

TEST(GbkToPinyin, OneByteCharactersAndCharactersWithoutReading) {
  CheckCases({
      {"给ABC-1", kMark, 0, 6, "?abc1"},  // no reading marked, hyphen dropped, letters lowered
      {"给ABC-1", kKeep, 0, 6, "abc-1"},  // every one-byte character kept
      {"给ABC-1", kInitials, 0, 6, "abc1"},
      {"给ABC-1", kFull, 1, 6, "abc1"},
      {"A b.C", kKeep | kFull, 0, 6, "a b.c"},
      {"佛髟给", kMark, 0, 6, "???"},
      {"佛髟给", kFull, 1, 6, ""},
      // Symbols of other rows are looked up and have no reading.
      {"～x", kMark, 0, 6, "?x"},
      // A lead byte followed by a byte below 0x40, or by nothing, is a one-byte character.
      {"\xD6" "1", kInitials, 0, 6, "1"},
      {"\xD6" "1", kKeep, 0, 6, "\xD6" "1"},
      {"a\xD6", kKeep, 0, 6, "a\xD6"},
      {"a\xD6", kMark, 0, 6, "a"},
      // Codes outside the index: trail FF, lead FF.
      {"\xD6\xFF", kMark, 0, 6, "?"},
      {"\xFF\x41" "z", kMark, 0, 6, "?z"},
      {"\xFF\xFE", kKeep | kFull, 0, 6, ""},
  });
}

TEST(GbkToPinyin, NumberedSymbolsFullWidthAndGreek) {
  CheckCases({
      {"第①章", kFull, 0, 6, "di1zhang"},
      {"ⅰⅹ⒈⒛⑴⒇①⑩㈠㈩ⅠⅫ", kInitials, 0, 6, "110120120110110112"},
      // Positions of row A2 without a symbol give nothing; below A1 the character has no reading.
      {"\xA2\xAB" "\xA2\xE3" "\xA2\xFD", kMark, 0, 6, ""},
      {"\xA2\xA0" "\xA2\xFF", kMark, 0, 6, "??"},
      // Full-width ASCII keeps its case; punctuation only when every character is kept.
      {"ＡＢａ", kFull, 0, 6, "ABa"},
      {"Ａ－１", kInitials, 0, 6, "A1"},
      {"Ａ－１", kKeep, 0, 6, "A-1"},
      {"αΑωΩθψ", kInitials, 0, 6, "aaoothps"},
      {"\xA6\xB9" "\xA6\xC0" "\xA6\xD9" "\xA6\xA0", kMark, 0, 6, ""},
  });
}

TEST(GbkToPinyin, RowA3OutsideFullWidthAsciiGivesNoControlOrLeadBytes) {
  // trail - 0x80 would be NUL or a control byte (trails 80-A0) or a lead byte (40-7F):
  // such codes are not full-width letters and count as characters without reading.
  for (int t : {0x40, 0x7E, 0x80, 0x9F, 0xA0, 0xFF}) {
    std::string text = std::string("\xA3") + static_cast<char>(t) + "x";
    EXPECT_EQ(GbkToPinyin(text, kKeep, 255, 0, 6), "x") << std::hex << t;
    EXPECT_EQ(GbkToPinyin(text, kKeep | kMark, 255, 0, 6), "?x") << std::hex << t;
  }
  EXPECT_EQ(GbkToPinyin("\xA3\xA1\xA3\xFE", kKeep, 255, 0, 6), "!~");
}

TEST(GbkToPinyin, FlagsBeyondTheThreeBitsAndNegativeFlags) {
  EXPECT_EQ(GbkToPinyin("中A", 8 | kFull, 255, 0, 6), "zhonga");
  EXPECT_EQ(GbkToPinyin("中A", -1, 255, 0, 6), "");
}

TEST(GbkToPinyin, ResultIsCutToTheLengthLimit) {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "中国";  // 320 letters joined
  std::string joined = GbkToPinyin(text, kFull, 255, 0, 6);
  ASSERT_EQ(joined.size(), 255u);
  EXPECT_EQ(joined.substr(0, 16), "zhongguozhongguo");
  EXPECT_EQ(joined.substr(248), "zhonggu");  // 31 whole pairs, then the cut
  EXPECT_EQ(GbkToPinyin(text, kFull, 10, 1, 6), "zhong guo ");
  EXPECT_EQ(GbkToPinyin(text, kFull, 0, 1, 6), "");
  EXPECT_EQ(GbkToPinyin("中国", kFull, 255, 0, 6), "zhongguo");  // short text untouched
}

TEST(PinyinTables, TellingEntriesOfTheReadingIndex) {
  struct Entry {
    const char* ch;
    int number;
    const char* syllable;
  } entries[] = {
      {"啊", 1, "a"},      {"第", 62, "di"},    {"国", 104, "guo"}, {"行", 108, "hang"},
      {"长", 370, "zhang"}, {"中", 376, "zhong"}, {"疟", 219, "nue"}, {"诶", 395, "ei"},
      {"嗲", 398, "dia"},   {"绿", 404, "lv"},   {"女", 405, "nv"},  {"给", 0, ""},
      {"佛", 0, ""},        {"髟", 0, ""},         {"谁", 291, "shui"},
  };
  for (const Entry& e : entries) {
    std::string ch = e.ch;
    ASSERT_EQ(ch.size(), 2u);
    auto lead = static_cast<unsigned char>(ch[0]), trail = static_cast<unsigned char>(ch[1]);
    EXPECT_EQ(PinyinNumber(lead, trail), e.number) << std::hex << int(lead) << int(trail);
    EXPECT_EQ(kPinyinIndex[(lead - 0x81) * 191 + (trail - 0x40)], e.number);
    EXPECT_EQ(PinyinSyllable(e.number), e.syllable);
    EXPECT_EQ(GbkToPinyin(ch, kFull, 255, 0, 6), e.syllable);
  }
}

TEST(PinyinTables, SyllableTableOrderAndSpelling) {
  struct Numbered {
    int number;
    const char* syllable;
  } fixed[] = {{1, "a"},     {84, "fu"},  {85, "fou"},  {92, "ji"},   {126, "jiang"}, {127, "qiao"},
               {128, "jiao"}, {219, "nue"}, {220, "yao"}, {221, "nuo"}, {393, "zuo"},   {394, ""},
               {395, "ei"},  {396, "m"},  {397, "n"},   {401, "jv"}, {405, "nv"},     {406, ""}};
  for (const Numbered& n : fixed) EXPECT_EQ(PinyinSyllable(n.number), n.syllable) << n.number;

  std::set<std::string_view> seen;
  for (int n = 1; n <= kPinyinSyllableCount; ++n) {
    std::string_view s = PinyinSyllable(n);
    if (n == 394) continue;
    ASSERT_FALSE(s.empty()) << n;
    EXPECT_LE(s.size(), 6u) << n;
    for (char c : s) EXPECT_TRUE(c >= 'a' && c <= 'z') << n;
    EXPECT_TRUE(seen.insert(s).second) << "listed twice: " << s;
  }
}

TEST(PinyinTables, IndexRefersOnlyToSyllablesAndCoversGb2312) {
  for (int i = 0; i < kPinyinIndexSize; ++i) {
    ASSERT_LE(kPinyinIndex[i], kPinyinSyllableCount) << i;
    ASSERT_NE(kPinyinIndex[i], 394) << i;
  }
  // Every GB2312 character reads except three.
  const std::set<std::string> unread = {"佛", "给", "髟"};
  for (int lead = 0xB0; lead <= 0xF7; ++lead)
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail >= 0xFA) continue;  // the row's unassigned end
      std::string ch{static_cast<char>(lead), static_cast<char>(trail)};
      EXPECT_EQ(PinyinNumber(lead, trail) == 0, unread.count(ch) == 1) << std::hex << lead << trail;
    }
  // Codes outside the index have no reading.
  EXPECT_EQ(PinyinNumber(0xD6, 0xFF), 0);
  EXPECT_EQ(PinyinNumber(0xFF, 0x41), 0);
  EXPECT_EQ(PinyinNumber(0x80, 0x41), 0);
}

// --- the commands on ListBox2 ---

class PinyinCommands : public StartedFormTest {
 protected:
  void Names(std::vector<std::string> names) { form->ListBox2.Items = std::move(names); }
};

TEST_F(PinyinCommands, EachCommandWithItsFieldRules) {
  struct Case {
    const char* handler;
    const char* edit15;
    const char* edit16;
    std::vector<std::string> names, want;
  } cases[] = {
      {"RadioButton11DblClick", "kai", "tou", {"中国", "第①章", "给ABC-1"}, {"zhongguo", "di1zhang", "abc1"}},
      {"RadioButton11DblClick", "kai", "", {"中国"}, {"zhong guo "}},
      {"RadioButton11DblClick", "2", "", {"中国"}, {"zh gu "}},
      {"RadioButton11DblClick", "1", "", {"中国"}, {"z g "}},
      {"RadioButton11DblClick", "3", "tou", {"中国"}, {"zhoguo"}},
      {"RadioButton11DblClick", "拼", "tou", {"中国"}, {"zhongguo"}},  // two bytes: whole syllables
      {"RadioButton11DblClick", "", "tou", {"中国", "x"}, {"中国", "x"}},
      {"Edit15DblClick", "kai", "tou", {"给ABC-1", "中国", ""}, {"?abc1", "zg", ""}},
      {"Edit16DblClick", "kai", "tou", {"给ABC-1", "第①章"}, {"abc-1", "d1z"}},
      // the fields do not matter to the initials
      {"Edit15DblClick", "x", "", {"中国"}, {"zg"}},
      {"Edit16DblClick", "", "", {"中国 A"}, {"zg a"}},
  };
  for (const Case& c : cases) {
    form->Edit15.SetText(c.edit15);
    form->Edit16.SetText(c.edit16);
    Names(c.names);
    FireResult r = Run(c.handler);
    EXPECT_FALSE(r.failed) << r.error;
    EXPECT_EQ(form->ListBox2.Items, c.want) << c.handler << " Edit15=" << c.edit15 << " Edit16=" << c.edit16;
  }
}

TEST_F(PinyinCommands, LongNamesAreCutTo255Bytes) {
  std::string name;
  for (int i = 0; i < 60; ++i) name += "中国";
  Names({name, "中国"});
  Run("RadioButton11DblClick");
  ASSERT_EQ(form->ListBox2.Items.size(), 2u);
  EXPECT_EQ(form->ListBox2.Items[0].size(), 255u);
  EXPECT_EQ(form->ListBox2.Items[1], "zhongguo");
}

TEST_F(PinyinCommands, NonDigitLetterFieldStopsBeforeAnyNameChanges) {
  for (const char* bad : {"x", "-", " "}) {
    form->Edit15.SetText(bad);
    Names({"中国", "第一"});
    FireResult r = Run("RadioButton11DblClick");
    EXPECT_TRUE(r.failed) << bad;
    EXPECT_EQ(r.error, std::string("'") + bad + "' is not a valid integer value");
    EXPECT_EQ(form->ListBox2.Items, (std::vector<std::string>{"中国", "第一"}));
  }
  // Without names there is nothing to convert and nothing to report.
  form->Edit15.SetText("x");
  Names({});
  EXPECT_FALSE(Run("RadioButton11DblClick").failed);
}
