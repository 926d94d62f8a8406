#include <gtest/gtest.h>

#include <QImage>

#include "media/bmp_layout.h"
#include "media/images.h"
#include "samples.h"

namespace {

void Put32(std::string& d, size_t at, uint32_t v) {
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
    if (c.at == 28) d[29] = 0, d[28] = static_cast<char>(c.value);
    EXPECT_FALSE(PlainBmpLayout(d)) << c.why;
  }
  EXPECT_FALSE(PlainBmpLayout(bmp.substr(0, bmp.size() - 1))) << "the last row cut short";
  EXPECT_FALSE(PlainBmpLayout(Generated("bmp 4 4 --bpp 8")));
  std::string topDown = bmp;
  Put32(topDown, 22, static_cast<uint32_t>(-3));
  ASSERT_TRUE(PlainBmpLayout(topDown));
  EXPECT_TRUE(PlainBmpLayout(topDown)->topDown);
}

// The row copy gives the same pixels as Qt's own BMP reader, both row orders and with padding.
TEST(BmpLayout, CopiedPixelsAreThePlatformReadersPixels) {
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
      EXPECT_EQ(static_cast<int>(out[28]), 24);
      QImage got = Load(out, "BMP").convertToFormat(QImage::Format_RGB32);
      ASSERT_EQ(got.size(), want.size()) << args;
      EXPECT_TRUE(got == want) << args << (flip ? " stored from the top" : "");
    }
  }
}

}  // namespace
