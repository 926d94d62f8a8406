/*
 * Decodes GBK/GB18030 bytes into the UTF-16 units a widget shows, maps positions between the two,
 * and converts units back to GB18030. Two lookup tables, filled once through iconv, give the code
 * points of two-byte codes and of four-byte codes in the basic plane. DecodeChar reads one
 * character with them, and TextMap::Decode reads a whole text, writing units and dropping a Mark
 * (byte, unit) at a character boundary about every kStride bytes. ToUnitFloor, ToUnitCeil and
 * ToByte binary-search the nearest earlier Mark and decode forward from it, so one lookup decodes
 * at most about one stride of characters.
 */
#include "editor/display_map.h"

#include <iconv.h>

#include <algorithm>
#include <mutex>

#include "base/gbk.h"

namespace display {
namespace {

// A smaller stride shortens the forward decoding in ToUnit and ToByte but costs more marks.
constexpr size_t kStride = 64;  // bytes between two marks of the map

// Code points of the two-byte codes (lead 0x81-0xFE, trail 0x40-0xFE) and of the four-byte
// codes that map into the basic plane (0x81308130 ... 0x8431A439), 0 where not assigned.
// Built once from the system's converter, so the display agrees with every other conversion.
constexpr int kTrails = 0xFF - 0x40;
// Size of the linear index space held in the four table; DecodeChar sends larger indices to its
// supplementary-plane branch.
constexpr int kFourBmp = 39420;
struct Tables {
  // Indexed by (lead - 0x81) * kTrails + (trail - 0x40); the 0x7F column is skipped when filling
  // and stays 0.
  std::vector<char32_t> two = std::vector<char32_t>(126 * kTrails, 0);
  std::vector<char32_t> four = std::vector<char32_t>(kFourBmp, 0);
};

// Gives 0 when iconv rejects the bytes, leaves some of them unconsumed, or yields anything other
// than exactly one UTF-32 value.
char32_t ConvertOne(iconv_t cd, const unsigned char* in, size_t n) {
  char* src = const_cast<char*>(reinterpret_cast<const char*>(in));
  size_t left = n;
  unsigned char out[16];
  char* dst = reinterpret_cast<char*>(out);
  size_t room = sizeof out;
  // Resets the converter's shift state so nothing from the previous sequence carries into this
  // one.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &src, &left, &dst, &room) == static_cast<size_t>(-1) || left != 0) return 0;
  if (sizeof out - room != 4) return 0;  // exactly one code point
  // Little-endian assembly: the output bytes 41 00 00 00 give 0x41.
  return out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<char32_t>(out[3]) << 24);
}

// call_once makes concurrent first callers wait for a single build; if iconv_open fails, the
// tables stay all zero and every non-ASCII character then decodes as Invalid.
const Tables& GetTables() {
  static Tables t;
  static std::once_flag once;
  std::call_once(once, [] {
    iconv_t cd = iconv_open("UTF-32LE", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    for (int lead = 0x81; lead <= 0xFE; ++lead)
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        if (trail == 0x7F) continue;
        unsigned char b[2] = {static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)};
        t.two[(lead - 0x81) * kTrails + (trail - 0x40)] = ConvertOne(cd, b, 2);
      }
    for (int i = 0; i < kFourBmp; ++i) {
      // The inverse of DecodeChar's linear index: i = 0 gives 81 30 81 30, and i = 12600 gives 82
      // 30 81 30.
      unsigned char b[4] = {static_cast<unsigned char>(0x81 + i / 12600), static_cast<unsigned char>(0x30 + i / 1260 % 10),
                            static_cast<unsigned char>(0x81 + i / 10 % 126), static_cast<unsigned char>(0x30 + i % 10)};
      t.four[i] = ConvertOne(cd, b, 4);
    }
    iconv_close(cd);
  });
  return t;
}

// Code points from 0x10000 become a surrogate pair; U+10000 gives cp - 0x10000 = 0, so D800 DC00.
Char FromCodePoint(char32_t cp, int bytes) {
  Char c;
  c.bytes = bytes;
  if (cp >= 0x10000) {
    cp -= 0x10000;
    c.units = 2;
    c.u[0] = static_cast<char16_t>(0xD800 + (cp >> 10));
    c.u[1] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  } else {
    c.u[0] = static_cast<char16_t>(cp);
  }
  return c;
}

// One byte and one unit of U+FFFD, so an undecodable byte is passed over alone and the next byte
// is tried as a fresh start.
Char Invalid() {
  Char c;
  c.u[0] = kReplacement;
  return c;
}

bool Digit(unsigned char b) { return b >= 0x30 && b <= 0x39; }
bool High(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

}  // namespace

Char DecodeChar(const unsigned char* p, size_t left) {
  unsigned char b0 = p[0];
  if (b0 < 0x80) {
    Char c;
    // CR LF is one character of two bytes; a lone CR or LF is one byte. Both show as kLineBreak.
    if (b0 == '\r' || b0 == '\n') {
      c.u[0] = kLineBreak;
      if (b0 == '\r' && left > 1 && p[1] == '\n') c.bytes = 2;
    } else {
      c.u[0] = b0;
    }
    return c;
  }
  // 0x80, 0xFF, or a lead byte as the last byte of the text is invalid on its own.
  if (!High(b0) || left < 2) return Invalid();
  unsigned char b1 = p[1];
  if (Digit(b1)) {
    if (left < 4 || !High(p[2]) || !Digit(p[3])) return Invalid();
    // For 81 30 81 30 every term is 0, so linear = 0; for 81 30 82 30 it is 10.
    long linear = (((b0 - 0x81) * 10L + (b1 - 0x30)) * 126 + (p[2] - 0x81)) * 10 + (p[3] - 0x30);
    if (linear < kFourBmp) {
      char32_t cp = GetTables().four[linear];
      // The separators a text document takes for its own block and frame breaks would make
      // line breaks of their own: they show as the replacement mark, their bytes kept.
      if (cp == kLineBreak || cp == 0xFDD0 || cp == 0xFDD1) cp = kReplacement;
      return cp ? FromCodePoint(cp, 4) : Invalid();
    }
    long supp = linear - 189000;  // 0x90308130 is U+10000
    if (supp >= 0 && supp <= 0xFFFFF) return FromCodePoint(0x10000 + static_cast<char32_t>(supp), 4);
    return Invalid();
  }
  // Digit trails were handled above; the rest below 0x40, 0x7F and 0xFF are no trails.
  if (b1 < 0x40 || b1 == 0x7F || b1 == 0xFF) return Invalid();
  char32_t cp = GetTables().two[(b0 - 0x81) * kTrails + (b1 - 0x40)];
  return cp ? FromCodePoint(cp, 2) : Invalid();
}

// The same decoding as a TextMap, keeping neither the bytes nor the marks.
std::u16string ToDisplay(std::string_view bytes) {
  std::u16string out;
  TextMap::Decode(bytes, &out, nullptr);
  return out;
}

// Code points are gathered as UTF-8 and each run goes through gbk::FromUtf8; the run is flushed
// before every line break, so CR LF is added as bytes and never passes through the converter.
std::string FromDisplay(std::u16string_view units) {
  std::string out;
  out.reserve(units.size() * 2);
  std::string utf8;
  auto flush = [&] {
    if (!utf8.empty()) out += gbk::FromUtf8(utf8);
    utf8.clear();
  };
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    if (cp == kLineBreak || cp == u'\n' || cp == u'\r') {
      flush();
      // CR followed by LF in the units yields a single CR LF, not two.
      if (cp == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') ++i;
      out += "\r\n";
      continue;
    }
    // A high surrogate followed by a low one is joined: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;  // a lone surrogate has no character to keep
    }
    gbk::AppendUtf8(cp, utf8);
  }
  flush();
  return out;
}

TextMap::TextMap(std::string bytes, std::u16string* shown) : bytes_(std::move(bytes)) {
  // One mark per stride, plus the first one and the closing one.
  marks_.reserve(bytes_.size() / kStride + 2);
  units_ = Decode(bytes_, shown, &marks_);
}

// One pass over the bytes: the display units (when wanted) and a mark about every kStride bytes.
// The common characters (ASCII, two-byte GBK) take a short path; the rest goes by DecodeChar.
size_t TextMap::Decode(std::string_view bytes, std::u16string* shown, std::vector<Mark>* marks) {
  const Tables& t = GetTables();
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 0, n = bytes.size(), u = 0, next = 0;
  // Never more units than bytes: every unit takes at least one byte.
  if (shown) shown->resize(n);
  char16_t* out = shown ? shown->data() : nullptr;
  while (i < n) {
    // Marks fall only on character starts. A character that starts just before next delays the
    // mark, so the gap between marks can reach kStride plus three bytes.
    if (marks && i >= next) {
      marks->push_back({i, u});
      next = i + kStride;
    }
    unsigned char b = p[i];
    // Fast path for ASCII other than CR and LF: one byte, one unit.
    if (b < 0x80 && b != '\r' && b != '\n') {
      if (out) out[u] = b;
      ++i;
      ++u;
      continue;
    }
    if (b >= 0x81 && b <= 0xFE && i + 1 < n) {
      unsigned char b1 = p[i + 1];
      if (b1 >= 0x40 && b1 != 0x7F && b1 != 0xFF) {
        char32_t cp = t.two[(b - 0x81) * kTrails + (b1 - 0x40)];
        // A two-byte code whose table entry is 0 falls through to DecodeChar, which shows it as
        // U+FFFD.
        if (cp && cp < 0x10000) {
          if (out) out[u] = static_cast<char16_t>(cp);
          i += 2;
          ++u;
          continue;
        }
      }
    }
    // Line breaks, four-byte codes and invalid bytes.
    Char c = DecodeChar(p + i, n - i);
    if (out) {
      out[u] = c.u[0];
      if (c.units == 2) out[u + 1] = c.u[1];
    }
    i += c.bytes;
    u += c.units;
  }
  // The closing mark (n, u) gives the searches an entry for the end; an empty text still gets the
  // mark (0, 0), so marks_ is non-empty after construction.
  if (marks) marks->push_back({n, u});
  // Shrinks the n-sized buffer to the units written: for "a\r\nb", n = 4 and u = 3.
  if (shown) shown->resize(u);
  return u;
}

const TextMap::Mark& TextMap::MarkAtOrBeforeByte(size_t byte) const {
  // upper_bound finds the first mark past byte, and the one before it is the last mark at or
  // before byte; the first mark is at byte 0, so it - 1 stays in range.
  auto it = std::upper_bound(marks_.begin(), marks_.end(), byte, [](size_t b, const Mark& m) { return b < m.byte; });
  return *(it - 1);
}

const TextMap::Mark& TextMap::MarkAtOrBeforeUnit(size_t unit) const {
  auto it = std::upper_bound(marks_.begin(), marks_.end(), unit, [](size_t x, const Mark& m) { return x < m.unit; });
  return *(it - 1);
}

// Decodes forward from the mark. For 'a' followed by a two-byte character at bytes 1–2, byte 2
// lies inside that character: floor stops at unit 1, while ceil takes the character and gives 2.
size_t TextMap::ToUnit(size_t byte, bool ceil) const {
  if (marks_.empty()) return 0;
  if (byte >= bytes_.size()) return units_;
  const Mark& m = MarkAtOrBeforeByte(byte);
  auto p = reinterpret_cast<const unsigned char*>(bytes_.data());
  size_t i = m.byte, u = m.unit, n = bytes_.size();
  while (i < byte) {
    Char c = DecodeChar(p + i, n - i);
    if (!ceil && i + c.bytes > byte) break;
    i += c.bytes;
    u += c.units;
  }
  return u;
}

size_t TextMap::ToUnitFloor(size_t byte) const { return ToUnit(byte, false); }

size_t TextMap::ToUnitCeil(size_t byte) const { return ToUnit(byte, true); }

// Decodes forward from the mark; a unit in the middle of a surrogate pair stops before its
// character, so the character's first byte is returned.
size_t TextMap::ToByte(size_t unit) const {
  if (marks_.empty()) return 0;
  if (unit >= units_) return bytes_.size();
  const Mark& m = MarkAtOrBeforeUnit(unit);
  auto p = reinterpret_cast<const unsigned char*>(bytes_.data());
  size_t i = m.byte, u = m.unit, n = bytes_.size();
  while (u < unit) {
    Char c = DecodeChar(p + i, n - i);
    if (u + c.units > unit) break;
    i += c.bytes;
    u += c.units;
  }
  return i;
}

}  // namespace display
