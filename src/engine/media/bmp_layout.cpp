#include "media/bmp_layout.h"

#include <cstdint>

namespace {

uint32_t U16(std::string_view d, size_t at) {
  return static_cast<unsigned char>(d[at]) | static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8;
}
uint32_t U32(std::string_view d, size_t at) { return U16(d, at) | U16(d, at + 2) << 16; }

// Larger pictures go to the platform's reader, which has its own limits.
constexpr int64_t kMaxSide = 32768;

}  // namespace

std::optional<BmpLayout> PlainBmpLayout(std::string_view d) {
  if (d.size() < 54 || d.substr(0, 2) != "BM") return std::nullopt;
  const uint32_t infoSize = U32(d, 14);
  // BITMAPINFOHEADER and its later versions; the old OS/2 header has 16-bit sizes.
  if (infoSize < 40 || infoSize > 124) return std::nullopt;
  const int64_t width = static_cast<int32_t>(U32(d, 18));
  const int64_t height = static_cast<int32_t>(U32(d, 22));
  if (U16(d, 26) != 1 || U16(d, 28) != 24 || U32(d, 30) != 0) return std::nullopt;
  if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return std::nullopt;
  BmpLayout l;
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height < 0 ? -height : height);
  l.topDown = height < 0;
  l.offset = U32(d, 10);
  l.stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
  if (l.offset < 14 + uint64_t{infoSize} || l.offset > d.size()) return std::nullopt;
  if (static_cast<uint64_t>(l.stride) * static_cast<uint64_t>(l.height) > d.size() - l.offset) return std::nullopt;
  return l;
}
