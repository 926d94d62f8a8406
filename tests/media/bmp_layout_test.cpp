/*
 * Checks the BMP layout parsers against hand-patched headers, and the picture conversion against
 * Qt's own readers. Generated samples are changed one little-endian header field at a time with
 * Put32, and each change must make PlainBmpLayout or HighColourBmpLayout refuse the file. Bmp16
 * builds one-row 16-bit bitmaps, and Row converts them to 24 bits with ConvertImage and decodes
 * the result with QImage. The decoded channels are then compared with the Wide5 and Wide6
 * widening. IconDepths is checked on icon directories with and without stored depths.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "media/bmp_layout.h"
#include "media/images.h"
#include "samples.h"

namespace {

void Put32(std::string& d, size_t at, uint32_t v) {
  // Writes v least significant byte first, as BMP header fields are stored.
  for (int k = 0; k < 4; ++k) d[at + k] = static_cast<char>(v >> (8 * k) & 0xFF);
}

QImage Load(const std::string& data, const char* format) {
  QImage im;
  im.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size()), format);
  return im;
}

TEST(BmpLayout, PlainColourBitmapsOnlyWithEveryRowInside) {
  const std::string bmp = Generated("bmp 5 3");  // rows of 15 bytes padded to 16
  std::optional<BmpLayout> l = PlainBmpLayout(bmp);
  ASSERT_TRUE(l);
  EXPECT_EQ(l->width, 5);
  EXPECT_EQ(l->height, 3);
  EXPECT_FALSE(l->topDown);
  // 54 is the 14-byte file header plus the 40-byte info header.
  EXPECT_EQ(l->offset, 54u);
  EXPECT_EQ(l->stride, 16u);

  struct Case {
    const char* why;
    size_t at;
    uint32_t value;
  } refused[] = {
      {"8-bit grey", 28, 8},         {"compressed", 30, 1},          {"no width", 18, 0},
      {"a negative width", 18, 0xFFFFFFFB}, {"no height", 22, 0},    {"rows past the end", 22, 4},
      {"pixels past the end", 10, 60}, {"pixels inside the header", 10, 20}, {"an OS/2 header", 14, 12},
      {"a huge width", 18, 0x7FFFFFFF},  {"the most negative height", 22, 0x80000000},
  };
  for (const Case& c : refused) {
    std::string d = bmp;
    Put32(d, c.at, c.value);
    // The bit count is a two-byte field, so its two bytes are set to the new depth.
    if (c.at == 28) d[29] = 0, d[28] = static_cast<char>(c.value);
    EXPECT_FALSE(PlainBmpLayout(d)) << c.why;
  }
  EXPECT_FALSE(PlainBmpLayout(bmp.substr(0, bmp.size() - 1))) << "the last row cut short";
  EXPECT_FALSE(PlainBmpLayout(Generated("bmp 4 4 --bpp 8")));
  std::string topDown = bmp;
  // A negative height marks rows stored from the top.
  Put32(topDown, 22, static_cast<uint32_t>(-3));
  ASSERT_TRUE(PlainBmpLayout(topDown));
  EXPECT_TRUE(PlainBmpLayout(topDown)->topDown);
}

// The row copy gives the same pixels as Qt's own BMP reader, both row orders and with padding.
TEST(BmpLayout, CopiedPixelsAreThePlatformReadersPixels) {
  // Widths 5, 37 and 64 give rows of 15, 111 and 192 bytes, padded to 16, 112 and 192, so padding
  // of one byte and of none are both covered.
  for (const char* args : {"bmp 5 3", "bmp 37 20", "bmp 64 2"}) {
    std::string bmp = Generated(args);
    for (bool flip : {false, true}) {
      std::string d = bmp;
      if (flip) {
        // the same picture stored from the top: rows reversed, height negative
        std::optional<BmpLayout> l = PlainBmpLayout(bmp);
        ASSERT_TRUE(l);
        for (int y = 0; y < l->height; ++y)
          d.replace(l->offset + l->stride * y, l->stride, bmp, l->offset + l->stride * (l->height - 1 - y), l->stride);
        Put32(d, 22, static_cast<uint32_t>(-l->height));
      }
      QImage want = Load(d, "BMP").convertToFormat(QImage::Format_RGB32);
      std::string out;
      ASSERT_TRUE(ConvertImage(d, ImageType::Bmp, ImageType::Bmp, 0, out)) << args;
      // Byte 28 is the low byte of the bit count: the output is always written as 24-bit.
      EXPECT_EQ(static_cast<int>(out[28]), 24);
      QImage got = Load(out, "BMP").convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(got.size(), want.size()) << args;
      EXPECT_TRUE(got == want) << args << (flip ? " stored from the top" : "");
    }
  }
}

}  // namespace

namespace {

void Put16(std::string& d, uint16_t v) {
  // Appends v least significant byte first.
  d += static_cast<char>(v & 0xFF);
  d += static_cast<char>(v >> 8);
}
void Add32(std::string& d, uint32_t v) {
  d.append(4, '\0');
  Put32(d, d.size() - 4, v);
}

// A 16-bit BMP of one row: uncompressed (555) when masks is empty, else with bit fields, the
// masks after a 40-byte header or, with a fourth (alpha) mask, inside a 108-byte one.
std::string Bmp16(const std::vector<uint16_t>& pixels, const std::vector<uint32_t>& masks) {
  // Four masks need the 108-byte header, which holds them at its fields after the first 40 bytes;
  // three masks follow a 40-byte header as 12 extra bytes.
  const uint32_t info = masks.size() == 4 ? 108 : 40;
  const uint32_t offset = 14 + info + (masks.size() == 3 ? 12 : 0);
  // Two bytes a pixel rounded up to four: 3 pixels take 6 bytes, padded to 8.
  const uint32_t row = (static_cast<uint32_t>(pixels.size()) * 2 + 3) / 4 * 4;
  std::string d = "BM";
  // File size, reserved, pixel offset, info size, width and height 1, then planes and 16 bits
  // below.
  for (uint32_t v : {offset + row, 0u, offset, info, static_cast<uint32_t>(pixels.size()), 1u}) Add32(d, v);
  Put16(d, 1);
  Put16(d, 16);
  // Compression 3 means bit fields, 0 plain; then image size, two resolutions and two zero colour
  // counts.
  for (uint32_t v : {masks.empty() ? 0u : 3u, row, 2835u, 2835u, 0u, 0u}) Add32(d, v);
  for (uint32_t m : masks) Add32(d, m);
  d.resize(offset, '\0');  // the rest of a longer header
  for (uint16_t p : pixels) Put16(d, p);
  // Zero-fills the padding at the end of the row.
  d.resize(offset + row, '\0');
  return d;
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
void PrintTo(const Rgb& c, std::ostream* os) { *os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

// The pixels of the first row of a BMP converted by the picture functions to a 24-bit BMP.
std::vector<Rgb> Row(const std::string& bmp) {
  std::string out;
  // A refused conversion yields an empty row, which fails any comparison with expected pixels.
  if (!ConvertImage(bmp, ImageType::Bmp, ImageType::Bmp, 0, out)) return {};
  QImage im = Load(out, "BMP");
  std::vector<Rgb> row;
  for (int x = 0; x < im.width(); ++x) row.push_back({qRed(im.pixel(x, 0)), qGreen(im.pixel(x, 0)), qBlue(im.pixel(x, 0))});
  return row;
}

// 5 bits widened to 8 repeat their top bits: 31 is 255, 16 is 132; 6 bits: 63 is 255, 32 is 130.
int Wide5(int v) { return v << 3 | v >> 2; }
int Wide6(int v) { return v << 2 | v >> 4; }

}  // namespace

TEST(BmpLayout, HighColourChannelsAreWidenedByTheirTopBits) {
  const std::vector<uint32_t> rgb565 = {0xF800, 0x07E0, 0x001F};
  EXPECT_EQ(Row(Bmp16({0xFFFF}, rgb565)), (std::vector<Rgb>{{255, 255, 255}})) << "white stays white";
  EXPECT_EQ(Row(Bmp16({0x7FFF}, {})), (std::vector<Rgb>{{255, 255, 255}})) << "555 white";
  // 0x8410 in 565 splits into red 16, green 32 and blue 16, widened to 132, 130 and 132.
  EXPECT_EQ(Row(Bmp16({0x8410, 0x0000}, rgb565)), (std::vector<Rgb>{{132, 130, 132}, {0, 0, 0}}));

  // A grey ramp through every 5-bit level, green one step finer.
  std::vector<uint16_t> ramp565, ramp555;
  std::vector<Rgb> want565, want555;
  for (int v = 0; v < 32; ++v) {
    // Widens the 5-bit level to 6 bits, so green shows the same grey: 16 becomes 33.
    const int g6 = v << 1 | v >> 4;
    ramp565.push_back(static_cast<uint16_t>(v << 11 | g6 << 5 | v));
    want565.push_back({Wide5(v), Wide6(g6), Wide5(v)});
    ramp555.push_back(static_cast<uint16_t>(v << 10 | v << 5 | v));
    want555.push_back({Wide5(v), Wide5(v), Wide5(v)});
  }
  EXPECT_EQ(Row(Bmp16(ramp565, rgb565)), want565);
  EXPECT_EQ(Row(Bmp16(ramp555, {})), want555);
  EXPECT_EQ(Row(Bmp16(ramp555, {0x7C00, 0x03E0, 0x001F})), want555);
  // 4 bits a channel: 15 is 255, 8 is 136.
  EXPECT_EQ(Row(Bmp16({0x0F00, 0x0888}, {0x0F00, 0x00F0, 0x000F})), (std::vector<Rgb>{{255, 0, 0}, {136, 136, 136}}));
  // An alpha channel: transparent pixels lie over white.
  EXPECT_EQ(Row(Bmp16({0x801F, 0x001F}, {0x7C00, 0x03E0, 0x001F, 0x8000})), (std::vector<Rgb>{{0, 0, 255}, {255, 255, 255}}));
}

TEST(BmpLayout, HighColourLayoutsOnlyWithChannelsAndRowsInside) {
  const std::string good = Bmp16({1, 2, 3}, {0xF800, 0x07E0, 0x001F});
  std::optional<BmpLayout> l = HighColourBmpLayout(good);
  ASSERT_TRUE(l);
  // 66 is 14 + 40 + 12 bytes of masks; the stride is 3 pixels of 2 bytes padded to 8.
  EXPECT_EQ(l->offset, 66u);
  EXPECT_EQ(l->stride, 8u);
  EXPECT_EQ(l->green, 0x07E0u);
  EXPECT_EQ(l->alpha, 0u);
  EXPECT_FALSE(PlainBmpLayout(good)) << "not a 24-bit one";
  struct Case {
    const char* why;
    size_t at;
    uint32_t value;
  } refused[] = {
      {"a red mask with a gap", 54, 0xD800},   {"no green", 58, 0},        {"9 bits of blue", 62, 0x01FF},
      {"a mask past 16 bits", 54, 0x1F0000},   {"masks inside the pixels", 10, 60}, {"RLE compressed", 30, 1},
      {"rows past the end", 22, 2},
  };
  for (const Case& c : refused) {
    std::string d = good;
    Put32(d, c.at, c.value);
    EXPECT_FALSE(HighColourBmpLayout(d)) << c.why;
  }
  // 60 bytes end inside the blue mask.
  EXPECT_FALSE(HighColourBmpLayout(good.substr(0, 60))) << "masks cut off";
  // A 24-bit bitmap is no high-colour layout.
  EXPECT_FALSE(HighColourBmpLayout(Generated("bmp 4 4")));
}

TEST(BmpLayout, IconDepthsFromTheDirectoryOrTheImages) {
  EXPECT_EQ(IconDepths(Generated("ico48")), (std::vector<int>{4, 32}));
  // With zero depths in the directory, each depth is read from the image's own header.
  EXPECT_EQ(IconDepths(Generated("ico48 --zero-depth")), (std::vector<int>{4, 32})) << "from the images' headers";
  std::string png = Generated("ico48 --zero-depth");
  png.replace(38, 8, "\x89PNG\r\n\x1a\n");  // the first image's bytes start at 6 + 2 * 16
  EXPECT_EQ(IconDepths(png), (std::vector<int>{32, 32}));
  EXPECT_TRUE(IconDepths("").empty());
  EXPECT_TRUE(IconDepths(Generated("bmp 4 4")).empty());
  // 30 bytes end before the two 16-byte entries after the 6-byte directory header are complete.
  EXPECT_TRUE(IconDepths(Generated("ico48").substr(0, 30)).empty()) << "a directory cut short";
}
