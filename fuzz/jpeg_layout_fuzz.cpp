// The check for JPEG files cut short on any bytes: it ends, and reads nothing past the data.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "media/jpeg_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return JpegCutShort(std::string_view(reinterpret_cast<const char*>(data), size)) ? 0 : 0;
}
