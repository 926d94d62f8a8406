// The icon reader on any bytes: it gives whole icon files or nothing, and reads nothing outside
// the file (the sanitizers watch that).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "media/pe_icons.h"

namespace {
uint32_t U16(const std::string& s, size_t at) {
  return static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8;
}
uint32_t U32(const std::string& s, size_t at) { return U16(s, at) | U16(s, at + 2) << 16; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  for (const std::string& ico : ExtractPeIcons(in, 8)) {
    if (ico.size() < 6 + 16 || U16(ico, 0) != 0 || U16(ico, 2) != 1) __builtin_trap();
    const size_t n = U16(ico, 4);
    if (n == 0 || ico.size() < 6 + 16 * n) __builtin_trap();
    for (size_t i = 0; i < n; ++i) {
      const uint64_t bytes = U32(ico, 6 + 16 * i + 8), at = U32(ico, 6 + 16 * i + 12);
      if (bytes == 0 || at < 6 + 16 * n || at + bytes > ico.size()) __builtin_trap();
    }
  }
  return 0;
}
