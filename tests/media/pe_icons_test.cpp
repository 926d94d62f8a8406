#include <gtest/gtest.h>

#include <cstdint>

#include "media/images.h"
#include "media/pe_icons.h"
#include "samples.h"

namespace {

uint32_t U16(const std::string& s, size_t at) {
  return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}
uint32_t U32(const std::string& s, size_t at) { return U16(s, at) | U16(s, at + 2) << 16; }

// An icon file whose directory and images hold together: every image lies inside the file.
::testing::AssertionResult WellFormedIcon(const std::string& ico) {
  if (ico.size() < 6 || U16(ico, 0) != 0 || U16(ico, 2) != 1) return ::testing::AssertionFailure() << "header";
  size_t n = U16(ico, 4);
  if (n == 0 || ico.size() < 6 + 16 * n) return ::testing::AssertionFailure() << "directory";
  for (size_t i = 0; i < n; ++i) {
    uint64_t size = U32(ico, 6 + 16 * i + 8), at = U32(ico, 6 + 16 * i + 12);
    if (size == 0 || at < 6 + 16 * n || at + size > ico.size()) return ::testing::AssertionFailure() << "image " << i;
  }
  return ::testing::AssertionSuccess();
}

TEST(PeIcons, EachGroupBecomesAnIconFileWithItsImages) {
  const std::string pe = Generated("pe 2");
  ASSERT_FALSE(pe.empty());
  std::vector<std::string> icons = ExtractPeIcons(pe, 10);
  ASSERT_EQ(icons.size(), 2u);
  for (const std::string& ico : icons) {
    ASSERT_TRUE(WellFormedIcon(ico));
    ASSERT_EQ(U16(ico, 4), 2u);
    EXPECT_EQ(static_cast<unsigned char>(ico[6]), 16) << "the group's first image is 16 pixels wide";
    EXPECT_EQ(static_cast<unsigned char>(ico[22]), 32);
    std::string bmp;
    EXPECT_TRUE(ConvertImage(ico, ImageType::Ico, ImageType::Bmp, 0, bmp)) << "Qt reads what we write";
  }
  EXPECT_NE(icons[0], icons[1]) << "each group has images of its own colour";
  EXPECT_EQ(ExtractPeIcons(pe, 1), std::vector<std::string>{icons[0]});
  EXPECT_TRUE(ExtractPeIcons(pe, 0).empty());
  EXPECT_EQ(ExtractPeIcons(Generated("pe 5"), 10).size(), 5u);
}

TEST(PeIcons, FilesThatAreNoProgramGiveNothing) {
  for (const std::string& data : {std::string(), std::string("MZ"), std::string(4096, 'M'), Generated("ico"),
                                  Generated("bmp 8 8"), std::string("MZ") + std::string(0x3A, '\0') + "\x40\0\0\0PE"}) {
    EXPECT_TRUE(ExtractPeIcons(data, 10).empty());
  }
}

// Every cut and every damaged byte of a real file gives whole icon files or nothing, never a
// read outside the file (the sanitizer build checks that).
TEST(PeIcons, DamagedFilesGiveWholeIconsOrNothing) {
  const std::string pe = Generated("pe 2");
  ASSERT_GT(pe.size(), 0x600u);
  for (size_t n = 0; n < pe.size(); n += (n < 0x800 ? 1 : 37)) {
    for (const std::string& ico : ExtractPeIcons(std::string_view(pe).substr(0, n), 10))
      ASSERT_TRUE(WellFormedIcon(ico)) << "cut at " << n;
  }
  // The headers, the section table and the resource directories, each byte made 0xFF and 0x7F.
  for (size_t at = 0; at < 0x600; ++at) {
    for (char b : {'\xFF', '\x7F'}) {
      std::string d = pe;
      d[at] = b;
      for (const std::string& ico : ExtractPeIcons(d, 10)) ASSERT_TRUE(WellFormedIcon(ico)) << "byte " << at;
    }
  }
  // The resource section cut short in the section table: the data beyond it is not read.
  std::string d = pe;
  const size_t section = 0x40 + 4 + 20 + 0xE0;
  d[section + 16] = 0x20;  // SizeOfRawData: 0x20 bytes, not even the root directory's entries
  d[section + 17] = 0;
  EXPECT_TRUE(ExtractPeIcons(d, 10).empty());
}

}  // namespace
