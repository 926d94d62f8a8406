// Text files in their own encoding: detection, conversion in and out, byte for byte.
#include "base/text_encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>

#include "base/gbk.h"
#include "base/text_search.h"

using textenc::Encoding;
using textenc::Form;

namespace {

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Converts with iconv; false when it refuses a byte.
bool IconvInto(const std::string& s, const char* to, const char* from, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  out.assign(s.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(s.data());
  size_t inLeft = s.size(), outLeft = out.size();
  char* o = out.data();
  const bool took = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<size_t>(-1);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return took;
}

// Converts with iconv, as another program would have written the file.
std::string Iconv(const std::string& s, const char* to, const char* from) {
  std::string out;
  EXPECT_TRUE(IconvInto(s, to, from, out)) << "sample not convertible to " << to;
  return out;
}

const std::string kNovelUtf8 = U8(
    u8"第一章 风雪夜归人\r\n　　日暮苍山远，天寒白屋贫。柴门闻犬吠，风雪夜归人。他推开木门，屋里的灯还亮着，"
    u8"桌上放着一碗热汤。\r\n");
const std::string kBig5Utf8 = U8(
    u8"第一章 風雪夜歸人\r\n　　日暮蒼山遠，天寒白屋貧。柴門聞犬吠，風雪夜歸人。他推開木門，屋裡的燈還亮著。\r\n");
// An emoji, a CJK Extension B character and one of Extension G: all outside GBK.
const std::string kRareUtf8 = U8(u8"姓名：𠀀𰻝，心情😀。\r\n");

struct Sample {
  const char* what;
  std::string bytes;
  bool html;
  Form form;
  std::string text;  // the program's own form (GB18030)
};

std::vector<Sample> Samples() {
  const std::string novel = Iconv(kNovelUtf8, "GB18030", "UTF-8");
  const std::string big5 = Iconv(kBig5Utf8, "BIG5", "UTF-8");
  const std::string rare = Iconv(kRareUtf8, "GB18030", "UTF-8");
  const std::string utf16le = Iconv(kNovelUtf8, "UTF-16LE", "UTF-8");
  const std::string utf16be = Iconv(kRareUtf8, "UTF-16BE", "UTF-8");
  const std::string page = "<html><head><meta charset=\"gbk\"></head><body>" + std::string("\xE4\xB8\xAD") + "</body></html>";
  const std::string middle = "\xE4\xB8\xAD";  // 中 in UTF-8
  const std::string spelt = "<meta http-equiv=\"Content-Type\" content=\"text/html; CharSet =\t'GB2312'\">" + middle;
  const std::string afterEmpty = "<p title=\"charset=\">a=b</p><meta charset=gbk>" + middle;
  const std::string late = std::string(16 * 1024 - 10, ' ') + "<meta charset=\"gbk\">" + middle;
  const std::string lateText = std::string(16 * 1024 - 10, ' ') + "<meta charset=\"gbk\">中";
  std::string longNovel, longBig5;
  while (longNovel.size() < 100 * 1024) longNovel += novel;
  while (longBig5.size() < 100 * 1024) longBig5 += big5;
  // Past what the detector reads, one pair of bytes Big5 has no character for.
  const std::string longBig5ThenGbk = longBig5 + "\x81\x40" + big5;
  const std::string big5Page = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Big5\">" +
                               Iconv(U8(u8"夜歸"), "BIG5", "UTF-8");
  return {
      {"GBK novel", novel, false, {Encoding::Gbk, false}, novel},
      {"UTF-8 novel", kNovelUtf8, false, {Encoding::Utf8, false}, novel},
      {"UTF-8 with a mark", "\xEF\xBB\xBF" + kNovelUtf8, false, {Encoding::Utf8, true}, novel},
      {"UTF-16LE with a mark", "\xFF\xFE" + utf16le, false, {Encoding::Utf16Le, true}, novel},
      {"UTF-16BE with a mark, outside GBK", "\xFE\xFF" + utf16be, false, {Encoding::Utf16Be, true}, rare},
      {"Big5 novel", big5, false, {Encoding::Big5, false}, Iconv(kBig5Utf8, "GB18030", "UTF-8")},
      {"a long GBK novel", longNovel, false, {Encoding::Gbk, false}, longNovel},
      {"a long Big5 novel", longBig5, false, {Encoding::Big5, false}, Iconv(longBig5, "GB18030", "BIG5")},
      {"the same with a GBK character far in", longBig5ThenGbk, false, {Encoding::Gbk, false}, longBig5ThenGbk},
      {"emoji and rare names in UTF-8", kRareUtf8, false, {Encoding::Utf8, false}, rare},
      {"a character outside the BMP that GB18030 holds in two bytes", U8(u8"\U00020087中"), false,
       {Encoding::Utf8, false}, "\xFE\x51中"},
      {"ASCII only", "chapter 1\r\n", false, {Encoding::Gbk, false}, "chapter 1\r\n"},
      {"one GBK character", "中", false, {Encoding::Gbk, false}, "中"},
      {"two Big5 characters: too few to tell", Iconv(U8(u8"風雪"), "BIG5", "UTF-8"), false, {Encoding::Gbk, false},
       Iconv(U8(u8"風雪"), "BIG5", "UTF-8")},
      {"a mark before bytes that are not UTF-8", "\xEF\xBB\xBF\xD6\xD0", false, {Encoding::Gbk, false},
       "\xEF\xBB\xBF\xD6\xD0"},
      {"UTF-16 with a lone surrogate", std::string("\xFF\xFE\x00\xD8\x41\x00", 6), false, {Encoding::Gbk, false},
       std::string("\xFF\xFE\x00\xD8\x41\x00", 6)},
      {"UTF-16 of an odd length", std::string("\xFF\xFE\x41\x00\x42", 5), false, {Encoding::Gbk, false},
       std::string("\xFF\xFE\x41\x00\x42", 5)},
      {"a private-use character GB18030 cannot hold", U8(u8"\uE78D中"), false, {Encoding::Gbk, false},
       U8(u8"\uE78D中")},
      {"page declaring GBK over bytes valid as UTF-8", page, true, {Encoding::Gbk, false}, page},
      {"the same declared in capitals, blanks around the '='", spelt, true, {Encoding::Gbk, false}, spelt},
      {"the same after a 'charset=' naming nothing", afterEmpty, true, {Encoding::Gbk, false}, afterEmpty},
      {"the same declared across the end of what a page is looked at for it", late, true, {Encoding::Utf8, false}, lateText},
      {"the same read as plain text", page, false, {Encoding::Utf8, false}, Iconv(page, "GB18030", "UTF-8")},
      {"short page declaring Big5", big5Page, true, {Encoding::Big5, false}, Iconv(big5Page, "GB18030", "BIG5")},
  };
}

TEST(TextEncoding, SamplesAreDetectedConvertedInAndBackByteForByte) {
  for (const Sample& s : Samples()) {
    SCOPED_TRACE(s.what);
    Form f = textenc::Detect(s.bytes, s.html);
    EXPECT_EQ(textenc::Name(f), textenc::Name(s.form));
    std::string text, back;
    ASSERT_TRUE(textenc::Decode(s.bytes, f, text));
    EXPECT_EQ(text, s.text);
    ASSERT_TRUE(textenc::Encode(text, f, back));
    EXPECT_EQ(back, s.bytes);
    std::string inPlace = s.bytes;
    EXPECT_EQ(textenc::ToText(inPlace, s.html), f);
    EXPECT_EQ(inPlace, s.text);
  }
}

TEST(TextEncoding, EveryCharacterOfUnicodeRoundTripsThroughUtf8AndUtf16) {
  // Every character but the few private-use ones GB18030 has given to other characters.
  std::string utf8;
  for (char32_t cp = 0x20; cp < 0x110000; cp += (cp < 0x30000 ? 1 : 97)) {
    if ((cp >= 0xD800 && cp < 0xE000) || (cp >= 0xE000 && cp < 0xF900)) continue;
    if (cp < 0x80) utf8 += static_cast<char>(cp);
    else if (cp < 0x800) utf8 += {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 63))};
    else if (cp < 0x10000)
      utf8 += {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 63)), static_cast<char>(0x80 | (cp & 63))};
    else
      utf8 += {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 63)),
               static_cast<char>(0x80 | (cp >> 6 & 63)), static_cast<char>(0x80 | (cp & 63))};
  }
  std::string text, back, utf16, text16;
  ASSERT_TRUE(textenc::Decode(utf8, Form{Encoding::Utf8, false}, text));
  ASSERT_TRUE(textenc::Encode(text, Form{Encoding::Utf8, false}, back));
  EXPECT_TRUE(back == utf8);
  ASSERT_TRUE(textenc::Encode(text, Form{Encoding::Utf16Be, true}, utf16));
  EXPECT_TRUE(utf16 == "\xFE\xFF" + Iconv(utf8, "UTF-16BE", "UTF-8"));
  ASSERT_TRUE(textenc::Decode(utf16, Form{Encoding::Utf16Be, true}, text16));
  EXPECT_TRUE(text16 == text);
}

TEST(TextEncoding, WritingRefusesWhatTheFormCannotHold) {
  const std::string emoji = Iconv(U8(u8"😀"), "GB18030", "UTF-8");
  std::string out;
  EXPECT_FALSE(textenc::Encode("\xD6", Form{Encoding::Utf8, false}, out)) << "half a character";
  EXPECT_FALSE(textenc::Encode("a\x80z", Form{Encoding::Utf16Le, true}, out));
  EXPECT_FALSE(textenc::Encode(emoji, Form{Encoding::Big5, false}, out)) << "Big5 has no emoji";
  EXPECT_TRUE(textenc::Encode(emoji, Form{Encoding::Utf8, true}, out));
  EXPECT_EQ(out, "\xEF\xBB\xBF" + U8(u8"😀"));
  // GBK text is the bytes as they stand, whatever they are.
  EXPECT_TRUE(textenc::Encode("\xD6", Form{}, out));
  EXPECT_EQ(out, "\xD6");
}

// A text whose first 128 characters past ASCII all have a trail of A1 or more is GBK without
// asking the detector; one such trail below A1 among them leaves it to the detector, which
// takes a long Big5 text for Big5. The characters here are Big5 and GBK alike (leads A4-F9,
// trails up to FE), with ASCII between them at every spacing, so that the count ends at each
// offset of the bytes read together.
TEST(TextEncoding, TheFirst128CharactersDecideGbkWhereNoTrailIsLow) {
  const std::string big5 = Iconv(kBig5Utf8, "BIG5", "UTF-8");
  std::string tail;
  while (tail.size() < 8 * 1024) tail += big5;
  const char* const pairs[] = {"\xA4\xA1", "\xA4\xFA", "\xA4\xFE", "\xB0\xFD", "\xF9\xA1"};
  for (size_t lead : {0, 1, 3, 7}) {
    for (size_t every : {1, 2, 3, 5, 64}) {
      for (size_t before : {127, 128, 131}) {
        std::string text(lead, 'a');
        for (size_t i = 0; i < before; ++i) {
          text += pairs[i % 5];
          if (i % every == every - 1) text += "\r\n";
        }
        text += "\xA4\x40" + tail;  // a trail below A1
        SCOPED_TRACE("ASCII first " + std::to_string(lead) + ", a line every " + std::to_string(every) +
                     " characters, " + std::to_string(before) + " before the low trail");
        EXPECT_EQ(textenc::Name(textenc::Detect(text, false)), before < 128 ? "Big5" : "GBK");
      }
    }
  }
}

TEST(TextEncoding, ChosenFormKeepsTheMarkTheBytesHave) {
  EXPECT_EQ(textenc::Chosen(Encoding::Utf8, "\xEF\xBB\xBFx"), (Form{Encoding::Utf8, true}));
  EXPECT_EQ(textenc::Chosen(Encoding::Utf8, "x"), (Form{Encoding::Utf8, false}));
  EXPECT_EQ(textenc::Chosen(Encoding::Utf16Le, "\xFE\xFFx"), (Form{Encoding::Utf16Be, true}));
  EXPECT_EQ(textenc::Chosen(Encoding::Utf16Le, "x\0"), (Form{Encoding::Utf16Le, false}));
  EXPECT_EQ(textenc::Chosen(Encoding::Big5, "\xFF\xFE"), (Form{Encoding::Big5, false}));
}

TEST(TextEncoding, FourByteCharactersAreOneCharacter) {
  // 😀 is 95 32 82 36 in GB18030: its second and fourth bytes are digits.
  const std::string emoji = Iconv(U8(u8"😀"), "GB18030", "UTF-8");
  ASSERT_EQ(emoji.size(), 4u);
  const std::string s = "a" + emoji + "中b";
  EXPECT_EQ(gbk::CharLen(s, 1), 4u);
  EXPECT_EQ(gbk::CharLen(s, 5), 2u);
  for (size_t pos : {2, 3, 4}) EXPECT_TRUE(gbk::IsTrailByte(s, pos)) << pos;
  EXPECT_FALSE(gbk::IsTrailByte(s, 5));
  // A lone lead byte before digits is no four-byte character.
  EXPECT_EQ(gbk::CharLen("\x95" "12", 0), 2u);
}

// The character tables and the shortcuts around them give what iconv alone gives, to the byte and
// to the refusal: texts pieced together at random from ASCII runs of every length about the
// eight-byte steps, characters of one to four bytes, characters GB18030 writes in four bytes,
// characters it has no room for, bytes that are no UTF-8, sequences cut off at the end, marks,
// and UTF-16 with surrogates alone or in pairs. The UTF-8 check agrees with iconv's decoder.
TEST(TextEncoding, TablesConvertAsIconvAloneDoes) {
  const std::string pieces[] = {
      "a", "0123456", "\r\n", std::string(9, 'x'), std::string(17, 'y'), U8(u8"中"), U8(u8"文字。"), U8(u8"é"),
      U8(u8"€"), U8(u8"😀"), U8(u8"\uE78D"), U8(u8"\uFFFE"), "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF", "\x80", "\xC0\x80",
      "\xED\xA0\x80", "\xE0\x9F\xBF", "\xE4\xB8", "\xF4\x90\x80\x80", "\xD6\xD0", "\x81\x30\x81\x30", "\x95\x32\x82\x36", "\xA1",
      std::string("\x00\xD8", 2), std::string("\x3D\xD8\x00\xDE", 4), std::string("\xDC\x00", 2), std::string(1, '\0')};
  std::mt19937 rng(30);
  std::vector<std::string> inputs;
  for (int i = 0; i < 4000; ++i) {
    std::string s;
    for (int k = rng() % 12; k >= 0; --k) s += pieces[rng() % std::size(pieces)];
    inputs.push_back(s);
  }
  // A long UTF-8 text with one odd piece at a random place: the tables give up on it there.
  std::string chapter;
  while (chapter.size() < 5000) chapter += kNovelUtf8;
  for (int i = 0; i < 200; ++i) {
    std::string s = chapter;
    s.insert(rng() % s.size(), pieces[rng() % std::size(pieces)]);
    inputs.push_back(s);
  }
  const Form forms[] = {{Encoding::Gbk, false},     {Encoding::Utf8, false},    {Encoding::Utf8, true},
                        {Encoding::Utf16Le, false}, {Encoding::Utf16Le, true}, {Encoding::Utf16Be, true}};
  // Per input: the form detected (plain and as a page), then each form's conversion in and out.
  auto results = [&](const std::string& in) {
    std::string r;
    for (bool html : {false, true}) r += textenc::Name(textenc::Detect(in, html)) + "|";
    for (const Form& f : forms) {
      std::string out;
      r += textenc::Decode(in, f, out) ? "<" + out + "|" : "<refused|";
      r += textenc::Encode(in, f, out) ? ">" + out + "|" : ">refused|";
    }
    return r;
  };
  std::vector<std::string> viaIconv, viaTables;
  gbk::UseTablesForTests(false);
  for (const std::string& in : inputs) viaIconv.push_back(results(in));
  ASSERT_TRUE(gbk::UseTablesForTests(true));
  for (const std::string& in : inputs) {
    viaTables.push_back(results(in));
    std::string utf32;
    EXPECT_EQ(gbk::IsValidUtf8(in), IconvInto(in, "UTF-32LE", "UTF-8", utf32)) << in;
    // Whether a text converts is told without converting it, as converting would tell.
    std::string converted;
    EXPECT_EQ(gbk::FromUtf8Takes(in), IconvInto(in, "GB18030", "UTF-8", converted)) << in;
    // Without a mark, valid UTF-8 past ASCII that converts is UTF-8, whichever character opens it.
    std::string text;
    if (in.rfind("\xEF\xBB\xBF", 0) != 0 && in.rfind("\xFF\xFE", 0) != 0 && in.rfind("\xFE\xFF", 0) != 0 &&
        !gbk::AllAscii(in) && gbk::IsValidUtf8(in) && textenc::Decode(in, Form{Encoding::Utf8, false}, text)) {
      EXPECT_EQ(textenc::Detect(in), (Form{Encoding::Utf8, false})) << in;
    }
  }
  size_t differ = 0;
  for (size_t i = 0; i < inputs.size(); ++i)
    if (viaTables[i] != viaIconv[i] && ++differ <= 5) ADD_FAILURE() << "input " << i << " of " << inputs[i].size() << " bytes";
  EXPECT_EQ(differ, 0u);
}


// The UTF-8 check reads whole vectors and the three bytes before each: every odd piece is put
// at every place of a block and of the bytes before it, at the very end (cut off there too),
// before a long run, and judged with every instruction set this machine runs as iconv judges it.
TEST(TextEncoding, TheUtf8CheckAgreesWithIconvAtEveryPlaceOfAVector) {
  const std::string pieces[] = {
      U8(u8"é"), U8(u8"€"), U8(u8"😀"), U8(u8"\uE78D"), U8(u8"\uE864"), U8(u8"\uE000"), U8(u8"\uFFFF"),
      U8(u8"\U0010FFFF"), U8(u8"\u0800"), U8(u8"\uD7FF"), "\x80", "\xBF\xBF", "\xC0\x80", "\xC1\xBF", "\xC2",
      "\xED\xA0\x80", "\xED\xBF\xBF", "\xE0\x9F\xBF", "\xE0\x80\x80", "\xE4\xB8", "\xE4", "\xF0\x8F\xBF\xBF",
      "\xF0\x9F\x98", "\xF4\x90\x80\x80", "\xF5\x80\x80\x80", "\xF8\x88\x80\x80\x80", "\xFF",
      "\xE4\xB8\xAD\xAD", std::string(1, '\0')};
  const std::string run = U8(u8"中文字。") + "ab" + U8(u8"，é") + "\r\n";
  std::string longRun;
  while (longRun.size() < 300) longRun += run;
  std::vector<std::string> inputs = {""};
  for (size_t at = 0; at < 140; ++at) {
    std::string before(at % 3, 'x');
    while (before.size() + 3 <= at) before += U8(u8"中");
    for (const std::string& piece : pieces)
      for (const std::string& after : {std::string(), std::string("a"), U8(u8"文"), longRun}) {
        inputs.push_back(before + piece + after);
        if (after.empty() && piece.size() > 1) inputs.push_back(before + piece.substr(0, piece.size() - 1));
      }
    inputs.push_back(before);
    inputs.push_back(before + longRun);
  }
  std::vector<char> valid, takes;
  for (const std::string& in : inputs) {
    std::string out;
    valid.push_back(IconvInto(in, "UTF-32LE", "UTF-8", out));
    takes.push_back(IconvInto(in, "GB18030", "UTF-8", out));
  }
  struct Arg {
    const std::vector<std::string>& inputs;
    const std::vector<char>& valid;
    const std::vector<char>& takes;
  } arg{inputs, valid, takes};
  text_search::ForEachVectorTarget(
      [](const char* name, void* p) {
        const Arg& a = *static_cast<Arg*>(p);
        size_t wrong = 0;
        for (size_t i = 0; i < a.inputs.size(); ++i) {
          if (gbk::IsValidUtf8(a.inputs[i]) == static_cast<bool>(a.valid[i]) &&
              gbk::FromUtf8Takes(a.inputs[i]) == static_cast<bool>(a.takes[i]))
            continue;
          if (++wrong <= 5)
            ADD_FAILURE() << name << ": input " << i << " of " << a.inputs[i].size() << " bytes, iconv says valid "
                          << int(a.valid[i]) << " takes " << int(a.takes[i]);
        }
        EXPECT_EQ(wrong, 0u) << name;
      },
      &arg);
}

}  // namespace
