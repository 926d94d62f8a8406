// Where the pixels of a plain BMP file lie: uncompressed 24-bit colour, the kind scanners and
// paint programs write. The image conversions copy such pixels straight into the picture; any
// other BMP file is left to the platform's reader.
#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

struct BmpLayout {
  int width = 0, height = 0;
  bool topDown = false;  // rows stored from the top (a negative height in the header)
  size_t offset = 0;     // of the first stored row
  size_t stride = 0;     // bytes per stored row, padding included
};

// The layout when data is a plain BMP whose every row lies inside data; none otherwise.
std::optional<BmpLayout> PlainBmpLayout(std::string_view data);
