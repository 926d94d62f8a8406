#include "media/bmp_layout.h"

#include <bit>

namespace {

uint32_t U16(std::string_view d, size_t at) {
  return static_cast<unsigned char>(d[at]) | static_cast<uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8;
}
uint32_t U32(std::string_view d, size_t at) { return U16(d, at) | U16(d, at + 2) << 16; }

// Larger pictures go to the platform's reader, which has its own limits.
constexpr int64_t kMaxSide = 32768;

constexpr uint32_t kUncompressed = 0, kBitFields = 3, kAlphaBitFields = 6;

// The header of an uncompressed or bit-field BMP of bits per pixel, its rows checked to lie
// inside d; headerEnd: where the header and any masks after it end.
std::optional<BmpLayout> Layout(std::string_view d, uint32_t bits, size_t headerEnd) {
  const int64_t width = static_cast<int32_t>(U32(d, 18));
  const int64_t height = static_cast<int32_t>(U32(d, 22));
  if (U16(d, 26) != 1) return std::nullopt;
  if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide) return std::nullopt;
  BmpLayout l;
  l.width = static_cast<int>(width);
  l.height = static_cast<int>(height < 0 ? -height : height);
  l.topDown = height < 0;
  l.offset = U32(d, 10);
  l.stride = (static_cast<size_t>(width) * bits / 8 + 3) / 4 * 4;
  if (l.offset < headerEnd || l.offset > d.size()) return std::nullopt;
  if (static_cast<uint64_t>(l.stride) * static_cast<uint64_t>(l.height) > d.size() - l.offset) return std::nullopt;
  return l;
}

// The size of the BITMAPINFOHEADER or later version that d holds; 0 for none (the old OS/2
// header has 16-bit sizes).
uint32_t InfoSize(std::string_view d) {
  if (d.size() < 54 || d.substr(0, 2) != "BM") return 0;
  const uint32_t infoSize = U32(d, 14);
  return infoSize < 40 || infoSize > 124 ? 0 : infoSize;
}

// A channel's bits: one run of 1 to 8 bits inside a 16-bit pixel.
bool ChannelBits(uint32_t mask) {
  if (mask == 0 || mask > 0xFFFF) return false;
  const uint32_t run = mask >> std::countr_zero(mask);
  return (run & (run + 1)) == 0 && std::popcount(run) <= 8;
}

}  // namespace

std::optional<BmpLayout> PlainBmpLayout(std::string_view d) {
  const uint32_t infoSize = InfoSize(d);
  if (infoSize == 0 || U16(d, 28) != 24 || U32(d, 30) != kUncompressed) return std::nullopt;
  return Layout(d, 24, 14 + size_t{infoSize});
}

std::optional<BmpLayout> HighColourBmpLayout(std::string_view d) {
  const uint32_t infoSize = InfoSize(d);
  if (infoSize == 0 || U16(d, 28) != 16) return std::nullopt;
  const uint32_t compression = U32(d, 30);
  // The masks stand right after the 40-byte header, or inside a later version of it: the same
  // place. A 40-byte header has an alpha mask only when the compression says so.
  size_t headerEnd = 14 + size_t{infoSize};
  uint32_t red = 0x7C00, green = 0x03E0, blue = 0x001F, alpha = 0;
  if (compression == kBitFields || compression == kAlphaBitFields) {
    const bool alphaMask = compression == kAlphaBitFields || infoSize >= 56;
    const size_t masksEnd = 54 + (alphaMask ? 16 : 12);
    if (d.size() < masksEnd) return std::nullopt;
    if (masksEnd > headerEnd) headerEnd = masksEnd;
    red = U32(d, 54), green = U32(d, 58), blue = U32(d, 62);
    alpha = alphaMask ? U32(d, 66) : 0;
    if (!ChannelBits(red) || !ChannelBits(green) || !ChannelBits(blue)) return std::nullopt;
    if (alpha != 0 && !ChannelBits(alpha)) return std::nullopt;
  } else if (compression != kUncompressed) {
    return std::nullopt;
  }
  std::optional<BmpLayout> l = Layout(d, 16, headerEnd);
  if (!l) return std::nullopt;
  l->red = red, l->green = green, l->blue = blue, l->alpha = alpha;
  return l;
}

std::vector<int> IconDepths(std::string_view d) {
  std::vector<int> depths;
  if (d.size() < 6 || U16(d, 0) != 0 || U16(d, 2) != 1) return depths;
  const size_t n = U16(d, 4);
  if (d.size() < 6 + 16 * n) return depths;
  for (size_t i = 0; i < n; ++i) {
    const size_t entry = 6 + 16 * i;
    int bits = static_cast<int>(U16(d, entry + 6));
    const uint32_t at = U32(d, entry + 12);
    // Many icon files leave the directory's depth 0: the image's own header has it.
    if (bits == 0 && at <= d.size()) {
      std::string_view image = d.substr(at);
      if (image.substr(0, 8) == "\x89PNG\r\n\x1a\n") bits = 32;
      else if (image.size() >= 16) bits = static_cast<int>(U16(image, 14));
    }
    depths.push_back(bits);
  }
  return depths;
}
