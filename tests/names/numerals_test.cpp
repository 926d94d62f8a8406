#include <gtest/gtest.h>

#include "base/gbk.h"
#include "names/chinese_numerals.h"
#include "base/numerals.h"

namespace {
std::string U(const std::string& gbkText) { return gbk::ToUtf8(gbkText); }
}  // namespace

TEST(NumeralTests, ExactWholeTexts) {
  struct Case {
    std::string text;
    bool chinese, nonZero, digit;
  } cases[] = {
      {"O", true, false, false},      {"o", false, false, false},     {"〇", false, false, false},
      {"零", false, false, false},    {"Ｏ", false, false, false},    {"十", false, false, false},
      {"", false, false, false},      {"一", true, false, false},     {"九", true, false, false},
      {"O\xD2", false, false, false},  // O and the first byte of the next character
      {"0", false, false, true},      {"5", false, true, true},       {"10", false, false, false},
      {"１", false, false, false},    {" 1", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsChineseDigit(c.text), c.chinese) << U(c.text);
    EXPECT_EQ(IsNonZeroDigit(c.text), c.nonZero) << U(c.text);
    EXPECT_EQ(IsDigitText(c.text), c.digit) << U(c.text);
  }
  for (int d = 0; d < 10; ++d) EXPECT_EQ(ChineseDigitValue(ChineseDigit(d)), d);
}

TEST(FullWidthDigitsToAscii, WholeCharactersOnly) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"第１２章", "第12章"},
      {"第十二章", "第十二章"},
      {"０１２３４５６７８９", "0123456789"},
      {"ＡＢ１", "ＡＢ1"},  // other full-width characters stay
      // 埃八 is B0 A3 B0 CB: the middle bytes are those of ０, yet no character is one.
      {"埃八", "埃八"},
      {"\xB0\xA3\xB0\xB1", "\xB0\xA3\xB0\xB1"},
      {"", ""},
      {"\xA3", "\xA3"},  // a lone lead byte at the end
  };
  for (const Case& c : cases) EXPECT_EQ(FullWidthDigitsToAscii(c.in), c.want) << U(c.in);
}

TEST(ChineseNumeralsToDigits, TheRulesInOrder) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"第十章", "第10章"},
      {"第十五章", "第15章"},
      {"第二十章", "第20章"},
      {"第二十三章", "第23章"},
      {"第廿三章", "第23章"},
      {"廿", "20"},
      {"廿O", "200"},  // 0 after 廿 is not one of 1 ... 9
      {"一百二十", "1百20"},
      {"十５", "105"},  // the full-width 5 is not yet a digit when 十 looks after it
      {"５十", "510"},
      {"Hello", "Hell0"},
      {"boOk", "b00k"},
      {"五", "5"},
      {"十", "10"},
      {"O十", "010"},    // 0 does not count as a digit before 十
      {"十十", "1010"},  // what the first became is the neighbour of the second
      {"2十十3", "2013"},
      {"廿廿1", "221"},  // 廿1 -> 21 first, then 廿2 -> 22
      {"廿廿2", "222"},
      {"第一百零五章", "第1百零5章"},
      {"一二三四五六七八九", "123456789"},
      {"", ""},
      // 耙华 is B0 D2 BB AA: the bytes of 一 across two characters are no 一.
      {"耙华", "耙华"},
      {"耙华十", "耙华10"},
      // A two-byte character whose second byte is o (0x6F) or O (0x4F) keeps it.
      {"\x81\x6F\x81\x4F", "\x81\x6F\x81\x4F"},
  };
  for (const Case& c : cases) EXPECT_EQ(U(ChineseNumeralsToDigits(c.in)), U(c.want)) << U(c.in);
}

TEST(DigitsToChineseNumerals, TensAndFirstOccurrenceCleanUps) {
  struct Case {
    std::string in, want;
  } cases[] = {
      {"第10章", "第十章"},
      {"第12章", "第十二章"},
      {"第20章", "第二十章"},
      {"第25章", "第二十五章"},
      {"第99章", "第九十九章"},
      {"10", "十"},
      {"22", "二十二"},
      {"7", "七"},
      {"0", "O"},
      {"第100章", "第一OO章"},
      {"第105章", "第一O五章"},
      {"第1卷第12章", "第一卷第一二章"},
      {"第10章第20节", "第十章第二十O节"},
      {"mp3", "mp三"},
      {"05", "O五"},    // a leading zero mark stays as it is
      {"1234", "一二三四"},
      {"", ""},
      {"abc", "abc"},
      // A GB18030 four-byte character holds the bytes 0x30 ... 0x39: they are not digits.
      {"\x81\x30\x81\x30", "\x81\x30\x81\x30"},
  };
  for (const Case& c : cases) EXPECT_EQ(U(DigitsToChineseNumerals(c.in)), U(c.want)) << U(c.in);
}

TEST(ChineseNumerals, ChapterNamesGoThereAndBack) {
  const char* chinese[] = {"第一章", "第二章", "第九章", "第十章", "第十一章", "第十九章", "第二十章", "第二十一章",
                           "第五十五章", "第九十九章"};
  for (const char* name : chinese) {
    std::string digits = ChineseNumeralsToDigits(name);
    EXPECT_EQ(U(DigitsToChineseNumerals(digits)), U(name)) << U(digits);
  }
}
