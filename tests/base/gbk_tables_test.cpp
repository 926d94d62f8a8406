// ToUtf8 and FromUtf8 through their tables give byte for byte what iconv gives: every GBK
// pair alone and in company, every character of the Basic Multilingual Plane, and texts
// with what the tables leave to iconv (four-byte sequences, refused and cut bytes).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/gbk.h"

namespace {

std::string Utf8Of(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// The texts above through the tables and through iconv alone: the same bytes.
void ExpectTablesConvertAsIconv() {
  std::vector<std::string> gbk, utf8;
  for (int lead = 0x80; lead <= 0xFF; ++lead)
    for (int trail = 0x00; trail <= 0xFF; ++trail) {
      std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      gbk.push_back(pair);
      gbk.push_back("a" + pair + "第1章.txt");
    }
  for (uint32_t cp = 0x80; cp < 0x10000; ++cp) {
    utf8.push_back(Utf8Of(cp));
    utf8.push_back("x" + Utf8Of(cp) + gbk::ToUtf8("第") + "y");
  }
  // Long runs of characters GB18030 writes in four bytes, longer than their UTF-8 (U+0080,
  // U+00C0; U+3040), alone and after a text of common ones.
  for (const std::string& longer : {std::string("\xC2\x80"), std::string("\xC3\x80"), std::string("\xE3\x81\x80")}) {
    std::string run;
    for (int k = 0; k < 300; ++k) run += longer;
    utf8.push_back(run);
    utf8.push_back(gbk::ToUtf8("第一章") + run + "x");
  }
  std::mt19937 rng(7);
  const std::string pieces[] = {"第", "章", ".txt", "a", "\x81\x30\x81\x30", "\x80", "\xFF", "\xB5", " ", "\xA1\xA1"};
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    for (int k = rng() % 8; k >= 0; --k) s += pieces[rng() % std::size(pieces)];
    gbk.push_back(s);
    utf8.push_back(gbk::ToUtf8(s));
    std::string cut = utf8.back();
    if (!cut.empty()) utf8.push_back(cut.substr(0, cut.size() - 1));  // a character cut short
    utf8.push_back("\xF0\x9F\x98\x80" + cut);                          // beyond the BMP
  }
  std::vector<std::string> viaIconv, viaTables;
  gbk::UseTablesForTests(false);
  for (const std::string& s : gbk) viaIconv.push_back(gbk::ToUtf8(s));
  for (const std::string& s : utf8) viaIconv.push_back(gbk::FromUtf8(s));
  ASSERT_TRUE(gbk::UseTablesForTests(true));
  for (const std::string& s : gbk) viaTables.push_back(gbk::ToUtf8(s));
  for (const std::string& s : utf8) viaTables.push_back(gbk::FromUtf8(s));
  ASSERT_EQ(viaTables.size(), viaIconv.size());
  size_t differ = 0;
  for (size_t i = 0; i < viaIconv.size(); ++i)
    if (viaTables[i] != viaIconv[i] && ++differ <= 5) ADD_FAILURE() << "text " << i;
  EXPECT_EQ(differ, 0u);
}

}  // namespace

TEST(GbkTables, ConvertAsIconvDoes) { ExpectTablesConvertAsIconv(); }

// Where the tables cannot be filled whole from iconv, each entry is asked for as its character
// is met: the conversions are the same.
TEST(GbkTables, FilledAsCharactersAreMetTheyConvertAsIconvDoes) {
  gbk::EmptyTablesForTests();
  ExpectTablesConvertAsIconv();
  EXPECT_TRUE(gbk::FromUtf8Takes(gbk::ToUtf8("第1章")));
  EXPECT_FALSE(gbk::FromUtf8Takes("\xEE\x9E\x8D"));  // U+E78D: GB18030 has no room for it here
}

// The ASCII test reads eight bytes at a time, in blocks of 64: a high byte anywhere, at either
// side of a word's or a block's edge, or in the tail after the last whole word, is found.
TEST(GbkText, AllAsciiSeesAHighByteAtEveryPosition) {
  std::vector<size_t> sizes;
  for (size_t n = 0; n <= 19; ++n) sizes.push_back(n);
  for (size_t n : {63, 64, 65, 71, 72, 127, 128, 129, 200}) sizes.push_back(n);
  for (size_t n : sizes) {
    std::string plain(n, 'a');
    EXPECT_TRUE(gbk::AllAscii(plain)) << n;
    for (size_t at = 0; at < n; ++at)
      for (char high : {'\x80', '\xff', '\xb5'}) {
        std::string s = plain;
        s[at] = high;
        EXPECT_FALSE(gbk::AllAscii(s)) << n << " " << at;
      }
  }
  EXPECT_TRUE(gbk::AllAscii(std::string("\x7f\x01\0z", 4)));
}
