// The plain-BMP check on any bytes: a layout it accepts has every pixel row inside the data, so
// the row copy of the image conversion never reads past it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "media/bmp_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::optional<BmpLayout> l = PlainBmpLayout(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!l) return 0;
  if (l->width < 1 || l->height < 1 || l->stride < static_cast<size_t>(l->width) * 3) __builtin_trap();
  if (l->offset > size || l->stride * static_cast<size_t>(l->height) > size - l->offset) __builtin_trap();
  // Touch the first and last byte of every row as the copy does.
  unsigned sum = 0;
  for (int y = 0; y < l->height; ++y) {
    const uint8_t* row = data + l->offset + l->stride * static_cast<size_t>(y);
    sum += row[0] + row[static_cast<size_t>(l->width) * 3 - 1];
  }
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
