#include "media/jpeg_layout.h"

#include <cstddef>

namespace {

unsigned Byte(std::string_view d, size_t at) { return static_cast<unsigned char>(d[at]); }

constexpr unsigned kSoi = 0xD8, kEoi = 0xD9, kSos = 0xDA, kTem = 0x01;
bool Restart(unsigned m) { return m >= 0xD0 && m <= 0xD7; }

}  // namespace

bool JpegCutShort(std::string_view d) {
  if (d.size() < 2 || Byte(d, 0) != 0xFF || Byte(d, 1) != kSoi) return false;
  size_t i = 2;
  for (;;) {
    // Bytes before a marker are stray data the decoder skips; fill bytes of 0xFF pad a marker.
    while (i < d.size() && Byte(d, i) != 0xFF) ++i;
    while (i < d.size() && Byte(d, i) == 0xFF) ++i;
    if (i >= d.size()) return true;
    const unsigned m = Byte(d, i++);
    if (m == kEoi) return false;
    if (m == 0x00 || m == kTem || m == kSoi || Restart(m)) continue;  // no segment follows
    if (d.size() - i < 2) return true;
    const size_t length = Byte(d, i) << 8 | Byte(d, i + 1);
    if (length < 2 || d.size() - i < length) return true;
    i += length;
    if (m != kSos) continue;
    // The scan's coded data: 0xFF is followed by 0 (a data byte), a restart marker or more fill
    // bytes; anything else is the next marker.
    for (;;) {
      while (i < d.size() && Byte(d, i) != 0xFF) ++i;
      size_t k = i;
      while (k < d.size() && Byte(d, k) == 0xFF) ++k;
      if (k >= d.size()) return true;
      if (Byte(d, k) != 0x00 && !Restart(Byte(d, k))) break;
      i = k + 1;
    }
  }
}
