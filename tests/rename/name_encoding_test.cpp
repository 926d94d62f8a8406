#include <gtest/gtest.h>

#include "rename/name_encoding.h"

namespace {

// Raw bytes of names as the disk has them (literals here are GBK at run time, so UTF-8 names
// are spelt in escapes).
const std::string kGbk = "\xb5\xda\x31\xd5\xc2.txt";             // 第1章.txt in GBK
const std::string kUtf8 = "\xe7\xac\xac\x31\xe7\xab\xa0.txt";    // 第1章.txt in UTF-8
const std::string kEuroGbk = "\x80.txt";                          // 0x80 alone: no GBK character
const std::string kEmojiUtf8 = "\xf0\x9f\x98\x80.txt";            // no GBK character for it
const std::string kHalfGbk = "\xb5\xda\xb5";                       // a lead byte cut off

TEST(NameEncoding, EachNameIsConvertedLeftAloneOrRefused) {
  struct Case {
    NameDirection d;
    std::string name;
    NameVerdict verdict;
    std::string out;
  } cases[] = {
      {NameDirection::GbkToUtf8, kGbk, NameVerdict::Convert, kUtf8},
      {NameDirection::GbkToUtf8, kUtf8, NameVerdict::Unchanged, ""},
      {NameDirection::GbkToUtf8, "plain.txt", NameVerdict::Unchanged, ""},
      {NameDirection::GbkToUtf8, "bad\xff\xfe.txt", NameVerdict::Unconvertible, ""},
      {NameDirection::GbkToUtf8, kEuroGbk, NameVerdict::Unconvertible, ""},
      {NameDirection::GbkToUtf8, kHalfGbk, NameVerdict::Unconvertible, ""},
      {NameDirection::Utf8ToGbk, kUtf8, NameVerdict::Convert, kGbk},
      {NameDirection::Utf8ToGbk, kGbk, NameVerdict::Unchanged, ""},
      {NameDirection::Utf8ToGbk, "plain.txt", NameVerdict::Unchanged, ""},
      {NameDirection::Utf8ToGbk, kEmojiUtf8, NameVerdict::Unconvertible, ""},
      {NameDirection::Utf8ToGbk, "bad\xff\xfe.txt", NameVerdict::Unconvertible, ""},
      // "é" in UTF-8 is 茅 in GBK: its GBK bytes would be read back as UTF-8, another name.
      {NameDirection::Utf8ToGbk, "\xe8\x8c\x85", NameVerdict::Unconvertible, ""},
  };
  NameConverter toUtf8(NameDirection::GbkToUtf8), toGbk(NameDirection::Utf8ToGbk);
  for (const Case& c : cases) {
    fs::DiskName out("stale");
    NameConverter& conv = c.d == NameDirection::GbkToUtf8 ? toUtf8 : toGbk;
    EXPECT_EQ(conv.Convert(fs::DiskName(c.name), out), c.verdict) << c.name;
    EXPECT_EQ(out.bytes(), c.out) << c.name;
  }
}

TEST(NameEncoding, ARoundTripGivesBackTheBytes) {
  NameConverter toUtf8(NameDirection::GbkToUtf8), toGbk(NameDirection::Utf8ToGbk);
  std::string name;
  for (int i = 0; i < 200; ++i) name += static_cast<char>(0xb0 + i % 40), name += static_cast<char>(0xa1 + i % 90);
  fs::DiskName utf8, back;
  ASSERT_EQ(toUtf8.Convert(fs::DiskName(name), utf8), NameVerdict::Convert);
  ASSERT_EQ(toGbk.Convert(utf8, back), NameVerdict::Convert);
  EXPECT_EQ(back.bytes(), name);
}

TEST(NameEncoding, TheCaptionCountsEachKind) {
  EXPECT_EQ(NameEncodingCaption(NameDirection::GbkToUtf8, 12, 1, 3), "文件名编码 GBK→UTF-8：改名 12　无法转换 1　无需转换 3");
  EXPECT_EQ(NameEncodingCaption(NameDirection::Utf8ToGbk, 0, 0, 0), "文件名编码 UTF-8→GBK：改名 0　无法转换 0　无需转换 0");
}

}  // namespace
