// ToUtf8 and FromUtf8 through their tables give byte for byte what iconv gives: every GBK
// pair alone and in company, every character of the Basic Multilingual Plane, and texts
// with what the tables leave to iconv (four-byte sequences, refused and cut bytes).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/text_search.h"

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

// A name's UTF-8 in one pass: for every pair, within a name and at its end, the pass takes the
// name exactly where iconv's UTF-8 of it has the pair as three bytes and converts back to the
// name, and then gives those bytes; anything else (a pair iconv refuses or writes otherwise, a
// four-byte character, a lead byte at the end) is left to the two conversions.
TEST(GbkTables, CommonNamesConvertInOnePassAsIconvDoes) {
  std::string text(4096, 'x');
  (void)gbk::ToUtf8(text + "\xB0\xA1");  // the tables filled whole
  (void)gbk::FromUtf8(text + "\xE5\x95\x8A");
  size_t taken = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x30; trail <= 0xFF; ++trail) {
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      gbk::UseTablesForTests(false);
      const std::string pu = gbk::ToUtf8(pair);
      const bool common = pu.size() == 3 && gbk::FromUtf8(pu) == pair;
      for (const std::string& name : {"a" + pair + "\xB5\xDA.txt", "\xB5\xDA" + pair}) {
        gbk::UseTablesForTests(false);
        const std::string u = gbk::ToUtf8(name);
        gbk::UseTablesForTests(true);
        std::string out;
        ASSERT_EQ(gbk::CommonToUtf8(name, out), common) << std::hex << lead << " " << trail;
        if (common) {
          ASSERT_EQ(out, u);
          ++taken;
        }
      }
    }
  EXPECT_GT(taken, 40000u);
  std::string out;
  EXPECT_FALSE(gbk::CommonToUtf8("\xB5\xDA\x81\x30\x81\x30.txt", out));  // four bytes
  EXPECT_FALSE(gbk::CommonToUtf8("\xB5\xDA" "1\xB5", out));                  // a lead byte at the end
  EXPECT_TRUE(gbk::CommonToUtf8("plain.txt", out));
  EXPECT_EQ(out, "plain.txt");
}

// The other way: every character of the BMP within a name, and names that are not UTF-8.
TEST(GbkTables, CommonUtf8NamesConvertInOnePassAsIconvDoes) {
  size_t taken = 0;
  for (uint32_t cp = 0x80; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string ch;
    gbk::AppendUtf8(cp, ch);
    gbk::UseTablesForTests(false);
    std::string exact;
    const bool common = ch.size() == 3 && gbk::FromUtf8Exact(ch, exact) && exact.size() == 2;
    for (const std::string& name : {"a" + ch + "\xE7\xAC\xAC.txt", "\xE7\xAC\xAC" + ch}) {
      gbk::UseTablesForTests(false);
      const std::string want = gbk::FromUtf8(name);
      gbk::UseTablesForTests(true);
      std::string out;
      ASSERT_EQ(gbk::CommonFromUtf8(name, out), common) << std::hex << cp;
      if (common) {
        ASSERT_EQ(out, want) << std::hex << cp;
        ++taken;
      }
    }
  }
  EXPECT_GT(taken, 40000u);
  std::string out;
  for (const char* notCommon : {"\xE0\x80\x80.txt", "\xED\xA0\x80", "a\xE5\x95", "\xB5\xDA.txt",
                                "\xF0\x9F\x98\x80", "\xC3\xA4"})
    EXPECT_FALSE(gbk::CommonFromUtf8(notCommon, out)) << notCommon;
  EXPECT_TRUE(gbk::CommonFromUtf8("plain.txt", out));
  EXPECT_EQ(out, "plain.txt");
}

// Long texts take their runs of common characters a block at a time in vector instructions.
// Whatever breaks a run, at every place of a block, in the first block of a run or a later one,
// or cut off by the text's end, gives on every instruction set this machine runs the bytes iconv
// gives, and each refusal iconv makes.
TEST(GbkTables, RunsTakenInBlocksConvertAsIconvDoes) {
  // What breaks a run of GBK pairs: ASCII (a byte, a line's end, a tag longer than a vector),
  // four-byte characters, pairs whose UTF-8 is two bytes
  // (degree sign, Greek), pairs no one can read, a lead cut off by ASCII or by the end.
  const std::string tag = "</p>\r\n<p class=\"chapter-text\">";
  const std::vector<std::string> gbBreaks = {"a", "\r\n", tag, "\x81\x30\x81\x30", "\x95\x32\x82\x36", "\xA1\xE3",
                                             "\xA6\xA1", "\x80\xA1", "\xFF\xA1", "\xB0\x7F", "\xB0\xFF", "\xB0" "a",
                                             "\xB0", "\xAA\xA1", "\xA1\xA1"};
  // What breaks a run of three-byte UTF-8 characters: the same characters, characters outside
  // the BMP or that GB18030 writes in four bytes or refuses, and bytes that are no UTF-8
  // (overlong, surrogate, lone continuation, a lead cut off).
  const std::vector<std::string> utf8Breaks = {
      "a",  "\r\n", tag, "\xF0\x9F\x98\x80", "\xC2\xB0", "\xCE\x91", "\xE3\x81\x80", "\xEE\x9E\x8D",
      "\xE0\x80\x80", "\xE0\xA0\x80", "\xED\xA0\x80", "\x80", "\xE4\xB8", "\xE4\xB8" "a", "\xEF\xBF\xBF",
      "\xFF"};
  std::mt19937 rng(11);
  auto common = [&rng] {
    return std::string{static_cast<char>(0xB0 + rng() % 72), static_cast<char>(0xA1 + rng() % 94)};
  };
  std::vector<std::string> gbTexts, utf8Texts;
  auto add = [&](size_t run, size_t at, const std::string& gbBreak, const std::string& utf8Break, bool last) {
    std::string g(rng() % 3, 'x'), u = g;
    for (size_t k = 0; k < run; ++k) {
      if (k == at) g += gbBreak, u += utf8Break;
      const std::string c = common();
      g += c;
      u += gbk::ToUtf8(c);
    }
    if (at >= run) g += gbBreak, u += utf8Break;
    if (!last) {
      const std::string c = common();
      g += c;
      u += gbk::ToUtf8(c);
    }
    gbTexts.push_back(g);
    utf8Texts.push_back(u);
  };
  for (size_t run = 0; run <= 100; run += run < 40 ? 1 : 7)
    for (size_t at = 0; at <= run; ++at) {
      add(run, at, gbBreaks[rng() % gbBreaks.size()], utf8Breaks[rng() % utf8Breaks.size()], at == run);
      add(run, at, "", "", false);
    }
  for (int k = 0; k < 3000; ++k) add(rng() % 140, rng() % 140, gbBreaks[rng() % gbBreaks.size()],
                                     utf8Breaks[rng() % utf8Breaks.size()], rng() % 2);
  // Pages: short runs, one break after another.
  for (int k = 0; k < 500; ++k) {
    std::string g, u;
    for (int line = rng() % 12; line >= 0; --line) {
      for (size_t c = rng() % 50; c > 0; --c) {
        const std::string pair = common();
        g += pair;
        u += gbk::ToUtf8(pair);
      }
      const size_t which = rng() % 4 ? rng() % 3 : rng() % gbBreaks.size();
      g += gbBreaks[which % gbBreaks.size()];
      u += utf8Breaks[which % utf8Breaks.size()];
    }
    gbTexts.push_back(g);
    utf8Texts.push_back(u);
  }
  std::string longText;
  while (longText.size() < 300) longText += common();
  struct Results {
    std::vector<std::string> out;
    std::vector<char> ok;
  };
  struct Arg {
    const std::vector<std::string>& gb;
    const std::vector<std::string>& utf8;
    Results viaIconv;
  } arg{gbTexts, utf8Texts, {}};
  auto convert = [](const Arg& a) {
    Results r;
    for (const std::string& g : a.gb) {
      std::string out;
      r.ok.push_back(gbk::ToUtf8Exact(g, out));
      r.out.push_back(r.ok.back() ? out : "");
    }
    for (const std::string& u : a.utf8) {
      std::string out;
      r.ok.push_back(gbk::FromUtf8Exact(u, out));
      r.out.push_back(r.ok.back() ? out : "");
    }
    return r;
  };
  gbk::UseTablesForTests(false);
  arg.viaIconv = convert(arg);
  ASSERT_TRUE(gbk::UseTablesForTests(true));
  // A long text fills the tables whole, as the runs need.
  std::string asUtf8, back;
  ASSERT_TRUE(gbk::ToUtf8Exact(longText, asUtf8));
  ASSERT_TRUE(gbk::FromUtf8Exact(asUtf8, back));
  static Results (*const kConvert)(const Arg&) = convert;
  text_search::ForEachVectorTarget(
      [](const char* name, void* p) {
        const Arg& a = *static_cast<const Arg*>(p);
        const Results got = kConvert(a);
        size_t wrong = 0;
        for (size_t i = 0; i < got.ok.size(); ++i) {
          if (got.ok[i] == a.viaIconv.ok[i] && got.out[i] == a.viaIconv.out[i]) continue;
          if (++wrong <= 5)
            ADD_FAILURE() << name << ": " << (i < a.gb.size() ? "GBK" : "UTF-8") << " text " << i << ", iconv "
                          << (a.viaIconv.ok[i] ? "converts it" : "refuses it");
        }
        EXPECT_EQ(wrong, 0u) << name;
      },
      &arg);
}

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
