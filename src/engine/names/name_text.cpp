// The character walk of the name edits.
#include "base/gbk.h"
#include "names/name_edits.h"

// Packs the bytes of each character, as gbk::CharLen splits them, into one big-endian code: bytes
// B0 A1 give 0xB0A1, and an ASCII byte keeps its own value.
std::vector<uint32_t> CharCodes(const std::string& text) {
  std::vector<uint32_t> codes;
  codes.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = gbk::CharLen(text, i);
    uint32_t code = 0;
    for (size_t k = 0; k < n; ++k) code = code << 8 | static_cast<unsigned char>(text[i + k]);
    codes.push_back(code);
    i += n;
  }
  return codes;
}

// Writes four bytes for a code above 0xFFFFFF, two for one above 0xFF and one otherwise, reversing
// CharCodes for one-, two- and four-byte characters.
std::string FromCharCodes(const std::vector<uint32_t>& codes) {
  std::string out;
  out.reserve(codes.size() * 2);
  for (uint32_t c : codes) {
    if (c > 0xFFFFFF) out += static_cast<char>(c >> 24), out += static_cast<char>(c >> 16);
    if (c > 0xFF) out += static_cast<char>(c >> 8);
    out += static_cast<char>(c & 0xFF);
  }
  return out;
}

uint32_t CharCode(const std::string& oneChar) {
  std::vector<uint32_t> codes = CharCodes(oneChar);
  // Gives 0 for an empty string or one holding more than one character.
  return codes.size() == 1 ? codes[0] : 0;
}

size_t FindWholeChars(const std::string& text, const std::string& sub) {
  if (sub.empty()) return std::string::npos;
  // Advances one whole character at a time, so a match that begins inside a two-byte character is
  // never returned; an empty sub gives npos.
  for (size_t i = 0; i + sub.size() <= text.size(); i += gbk::CharLen(text, i))
    if (text.compare(i, sub.size(), sub) == 0) return i;
  return std::string::npos;
}
