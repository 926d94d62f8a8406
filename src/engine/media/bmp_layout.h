// Where the pixels of BMP and icon files lie. The image conversions copy the pixels of the
// common kinds of BMP straight into the picture: uncompressed 24-bit colour, the kind scanners
// and paint programs write, and 16-bit colour, whose 5- and 6-bit channels they widen as every
// decoder does. Any other BMP file is left to the platform's reader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

struct BmpLayout {
  int width = 0, height = 0;
  bool topDown = false;  // rows stored from the top (a negative height in the header)
  size_t offset = 0;     // of the first stored row
  size_t stride = 0;     // bytes per stored row, padding included
  // 16-bit pictures: the bits of each channel in a pixel (alpha 0: the picture has none).
  uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

// The layout when data is a plain 24-bit BMP whose every row lies inside data; none otherwise.
std::optional<BmpLayout> PlainBmpLayout(std::string_view data);
// The layout when data is a 16-bit BMP whose every row lies inside data: uncompressed (5 bits
// each of red, green and blue) or with bit fields, each channel's bits one run of at most 8
// (565, 555, 444 ...); none otherwise.
std::optional<BmpLayout> HighColourBmpLayout(std::string_view data);

// The depth of every image of an icon file, in the order of its directory: the bits per pixel
// the directory gives, or where it gives 0, those of the image's own header (a PNG image counts
// as 32; 0 when that cannot be read either). Empty when data holds no icon directory.
std::vector<int> IconDepths(std::string_view data);
