// The editor's text as a widget shows it, and the map between the engine's byte positions and
// the widget's UTF-16 positions. Hard lines only: CR LF, CR and LF each show as one line break
// (U+2029, the separator a text document keeps between its blocks); a byte that does not start
// a valid GB18030 character shows as one U+FFFD and keeps its place, so the bytes around an edit
// elsewhere survive a round trip through the widget unchanged.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace display {

constexpr char16_t kLineBreak = 0x2029;
constexpr char16_t kReplacement = 0xFFFD;

// One character of the byte text: its length in bytes and in UTF-16 units (1 or 2), and the units.
struct Char {
  int bytes = 1;
  int units = 1;
  char16_t u[2] = {0, 0};
};
// Decodes the character starting at p (left > 0 bytes remain).
Char DecodeChar(const unsigned char* p, size_t left);

// The display form of GBK text, without a map.
std::u16string ToDisplay(std::string_view bytes);
// Text typed into the widget back to GBK: a line break becomes CR LF, everything else GB18030.
std::string FromDisplay(std::u16string_view units);

// The byte text, its display form and the map between them, built in one linear pass.
class TextMap {
 public:
  TextMap() = default;
  explicit TextMap(std::string bytes, std::u16string* shown = nullptr);

  const std::string& Bytes() const { return bytes_; }
  size_t ByteCount() const { return bytes_.size(); }
  size_t Units() const { return units_; }

  // A byte position to a display position. Inside a character: Floor gives its start, Ceil its
  // end. Positions past the end clamp to the end.
  size_t ToUnitFloor(size_t byte) const;
  size_t ToUnitCeil(size_t byte) const;
  // A display position to a byte position; inside a surrogate pair, the character's first byte.
  size_t ToByte(size_t unit) const;

  struct Mark {
    size_t byte, unit;
  };
  // Decodes bytes into their display units and marks; gives the number of units.
  static size_t Decode(std::string_view bytes, std::u16string* shown, std::vector<Mark>* marks);

 private:
  size_t ToUnit(size_t byte, bool ceil) const;
  const Mark& MarkAtOrBeforeByte(size_t byte) const;
  const Mark& MarkAtOrBeforeUnit(size_t unit) const;

  std::string bytes_;
  size_t units_ = 0;
  std::vector<Mark> marks_;  // character boundaries, about one per kStride bytes
};

}  // namespace display
