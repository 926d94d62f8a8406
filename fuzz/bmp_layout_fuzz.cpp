// The BMP and icon layouts on any bytes: a layout they accept has every pixel row inside the
// data, so the row copies of the image conversion never read past it; the channel masks of a
// 16-bit layout each lie inside a pixel.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "media/bmp_layout.h"

namespace {

// Touches the first and last byte of every row as the copy does.
unsigned Rows(const uint8_t* data, size_t size, const BmpLayout& l, size_t bytesPerPixel) {
  const size_t used = static_cast<size_t>(l.width) * bytesPerPixel;
  if (l.width < 1 || l.height < 1 || l.stride < used) __builtin_trap();
  if (l.offset > size || l.stride * static_cast<size_t>(l.height) > size - l.offset) __builtin_trap();
  unsigned sum = 0;
  for (int y = 0; y < l.height; ++y) {
    const uint8_t* row = data + l.offset + l.stride * static_cast<size_t>(y);
    sum += row[0] + row[used - 1];
  }
  return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view d(reinterpret_cast<const char*>(data), size);
  unsigned sum = 0;
  if (std::optional<BmpLayout> l = PlainBmpLayout(d)) sum += Rows(data, size, *l, 3);
  if (std::optional<BmpLayout> l = HighColourBmpLayout(d)) {
    for (uint32_t mask : {l->red, l->green, l->blue})
      if (mask == 0 || mask > 0xFFFF) __builtin_trap();
    if (l->alpha > 0xFFFF) __builtin_trap();
    sum += Rows(data, size, *l, 2);
  }
  for (int depth : IconDepths(d)) sum += static_cast<unsigned>(depth);
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
