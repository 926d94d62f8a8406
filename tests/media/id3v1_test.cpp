/*
 * Checks the ID3v1 helpers on tags built in memory. TagText reads a field, a join of two fields or
 * the whole tag from the last 128 bytes. PadTagItem and TagFieldValue shape values for writing,
 * and WriteTextAt and SetTagField put them into the content.
 */
#include <gtest/gtest.h>

#include "media/id3v1.h"
#include "samples.h"

namespace {

// "a" then fourteen two-byte characters, then the first byte of a fifteenth: a writer cut the
// title in the middle of a character.
const std::string kCutTitle = std::string("a") + "一二三四五六七八九十百千万亿" + "\xD6";

// Placeholder values such as "Track 05", "MISC" or 音轨01 give an empty result, and one in either
// field of a join empties the whole join. A value left with no text at all comes back as two
// spaces.
TEST(TagText, FieldsJoinsAndPlaceholders) {
  struct Case {
    const char* why;
    std::string tag;
    TagChoice choice;
    std::string want;
  } cases[] = {
      {"title ends at its zero byte", Tag("Song", "Singer      ", "", "", ""), TagChoice::Title, "Song"},
      {"title and artist", Tag("Song", "Singer      ", "", "", ""), TagChoice::TitleArtist, "Song_Singer"},
      {"artist and title", Tag("Song", "Singer      ", "", "", ""), TagChoice::ArtistTitle, "Singer_Song"},
      {"a header in lower case", Tag("Song", "", "", "", "", '\0', "tag"), TagChoice::Title, "Song"},
      {"a header in mixed case", Tag("Song", "", "", "", "", '\0', "tAg"), TagChoice::Title, "Song"},
      {"no header", Tag("Song", "", "", "", "", '\0', "TAX"), TagChoice::Title, ""},
      {"comment Track 05", Tag("Song", "", "", "", "Track 05"), TagChoice::Comment, ""},
      {"album MISC", Tag("Song", "", "MISC", "", ""), TagChoice::Album, ""},
      {"a placeholder in the other field of a join", Tag("Song", "Track 1", "", "", ""), TagChoice::TitleArtist, ""},
      {"音轨 as a placeholder", Tag("音轨01", "", "", "", ""), TagChoice::Title, ""},
      {"blanks, line breaks and ideographic spaces go", Tag("My\r\nSong　月亮\n\r x", "", "", "", ""),
       TagChoice::Title, "MySong月亮x"},
      {"nothing left: two spaces", Tag("  　 ", "", "", "", ""), TagChoice::Title, "  "},
      {"an empty field: two spaces", Tag("", "", "", "", ""), TagChoice::Album, "  "},
      {"A1 A1 across two characters is no ideographic space", Tag("啊“", "", "", "", ""), TagChoice::Title, "啊“"},
      {"year", Tag("", "", "", "2005", ""), TagChoice::Year, "2005"},
      {"GBK fields", Tag("月亮代表我的心", "邓丽君", "", "", ""), TagChoice::ArtistTitle, "邓丽君_月亮代表我的心"},
      {"a field full to its last byte", Tag(std::string(30, 'x'), "y", "", "", ""), TagChoice::TitleArtist,
       std::string(30, 'x') + "_y"},
      {"a character cut at the field's end is dropped", Tag(kCutTitle, "y", "", "", ""), TagChoice::TitleArtist,
       kCutTitle.substr(0, 29) + "_y"},
      {"the whole tag up to its first zero byte", Tag("Song", "x", "", "", ""), TagChoice::WholeTag, "TAGSong"},
      {"the whole tag without the genre byte", Tag("S", "A", "L", "1999", "C", ' '), TagChoice::WholeTag,
       "TAGSAL1999C"},
  };
  for (const Case& c : cases) {
    // Each case is run after 500 bytes of audio and again on the tag alone, so the tag is found by
    // its place at the end.
    EXPECT_EQ(TagText(Audio(500) + c.tag, c.choice), c.want) << c.why;
    EXPECT_EQ(TagText(c.tag, c.choice), c.want) << c.why << " (a file that is only a tag)";
  }
  // 100 bytes is fewer than the 128 of a tag, so there is nothing to read.
  EXPECT_EQ(TagText(Audio(100), TagChoice::Title), "") << "shorter than a tag";
  EXPECT_EQ(TagText("", TagChoice::WholeTag), "");
}

TEST(TagWrite, ValuesArePaddedAndCutBetweenCharacters) {
  // The value is trimmed to its four bytes and padded with 26 spaces to the 30-byte width. A
  // 35-byte value is neither trimmed nor cut here, so cutting is TagFieldValue's work.
  EXPECT_EQ(PadTagItem("  月亮 "), "月亮" + std::string(26, ' '));
  EXPECT_EQ(PadTagItem(std::string(35, 'x')), std::string(35, 'x'));
  EXPECT_EQ(PadTagItem(" " + std::string(29, 'x') + " "), std::string(29, 'x') + " ");
  EXPECT_EQ(TagFieldValue("月亮", TagField::Title), "月亮" + std::string(26, ' '));
  std::string forty(40, 'q');
  EXPECT_EQ(TagFieldValue(forty, TagField::Comment), forty.substr(0, 30));
  std::string gbk31 = std::string("a") + "一二三四五六七八九十百千万亿兆";  // 31 bytes
  // "a" plus fifteen two-byte characters: the first 30 bytes would end on a lead byte, so 29 are
  // kept and one space fills the field.
  EXPECT_EQ(TagFieldValue(gbk31, TagField::Artist), gbk31.substr(0, 29) + " ") << "no half character";
  EXPECT_EQ(TagFieldValue("99", TagField::Year), "99");
  // The 4-byte year is never padded. "20055" is cut to "2005", and "abc年" drops the whole
  // character.
  EXPECT_EQ(TagFieldValue("20055", TagField::Year), "2005");
  EXPECT_EQ(TagFieldValue("a年", TagField::Year), "a年");
  EXPECT_EQ(TagFieldValue("abc年", TagField::Year), "abc") << "the year keeps whole characters too";
}

TEST(TagWrite, WriteTextAtStaysInsideTheContent) {
  std::string c = "abcdef";
  // A negative offset counts from the end: -3 in "abcdef" is index 3, so "XY" lands on "de".
  EXPECT_TRUE(WriteTextAt(c, -3, "XY"));
  EXPECT_EQ(c, "abcXYf");
  // -2 leaves room for two bytes, not three, and -7 is before the start; both fail without
  // touching the content.
  EXPECT_FALSE(WriteTextAt(c, -2, "123"));
  EXPECT_FALSE(WriteTextAt(c, -7, "1"));
  EXPECT_EQ(c, "abcXYf");
}

TEST(TagWrite, InPlaceOrAppendedNeverOverTheAudio) {
  const std::string audio = Audio(1000);
  // A tagged file: only the tag's bytes change.
  std::string tagged = audio + Tag("Old", "Singer", "Album", "2005", "c", '\0', "tag");
  std::string c = tagged;
  ASSERT_TRUE(SetTagField(c, TagField::Title, TagFieldValue("月亮", TagField::Title), false));
  ASSERT_EQ(c.size(), tagged.size());
  EXPECT_EQ(c.substr(0, 1000), audio);
  // The header was "tag" in lower case and reads "TAG" after the write.
  EXPECT_EQ(c.substr(1000, 3), "TAG");
  EXPECT_EQ(c.substr(1003, 30), "月亮" + std::string(26, ' '));
  EXPECT_EQ(c.substr(1033), tagged.substr(1033)) << "the other fields and the genre stay";

  // The year 99 over 2005 leaves 9905.
  ASSERT_TRUE(SetTagField(c, TagField::Year, TagFieldValue("99", TagField::Year), false));
  // The year starts 93 bytes into the tag, 35 from its end. "99" is unpadded, so only two bytes
  // change.
  EXPECT_EQ(c.substr(c.size() - 35, 4), "9905");

  // Without a tag: a new one is appended after the audio, every byte of which stays.
  struct Case {
    const char* why;
    std::string content;
    bool mp3Name;
    bool appended;
  } cases[] = {
      {"MPEG audio", audio, false, true},
      {"shorter than a tag", Audio(50), false, true},
      {"an ID3v2 header", "ID3\x03" + std::string(300, '\x01'), false, true},
      {"any content named .mp3", std::string(200, 'z'), true, true},
      {"an empty .mp3", "", true, true},
      {"text not named .mp3", "第一章\r\n" + std::string(300, 'x'), false, false},
      {"empty, not named .mp3", "", false, false},
  };
  for (const Case& k : cases) {
    std::string d = k.content;
    // A tag is appended to MPEG audio, to content shorter than a tag, to an ID3v2 header or to any
    // .mp3. Text or empty content not named .mp3 stays as it was, and the call returns false.
    EXPECT_EQ(SetTagField(d, TagField::Artist, TagFieldValue("歌手", TagField::Artist), k.mp3Name), k.appended)
        << k.why;
    if (!k.appended) {
      EXPECT_EQ(d, k.content) << k.why;
      continue;
    }
    ASSERT_EQ(d.size(), k.content.size() + 128) << k.why;
    EXPECT_EQ(d.substr(0, k.content.size()), k.content) << k.why;
    // A new tag holds spaces in every field but the one written, and 0xFF as its genre byte.
    std::string want = "TAG" + std::string(30, ' ') + "歌手" + std::string(26, ' ') + std::string(64, ' ') + "\xFF";
    EXPECT_EQ(d.substr(k.content.size()), want) << k.why;
    EXPECT_EQ(TagText(d, TagChoice::Artist), "歌手") << k.why;
  }
}

}  // namespace
