// The character walk of the name edits.
#include "base/gbk.h"
#include "names/name_edits.h"

std::vector<uint16_t> CharCodes(const std::string& text) {
  std::vector<uint16_t> codes;
  codes.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = gbk::CharLen(text, i);
    uint16_t code = static_cast<unsigned char>(text[i]);
    if (n == 2) code = static_cast<uint16_t>(code << 8 | static_cast<unsigned char>(text[i + 1]));
    codes.push_back(code);
    i += n;
  }
  return codes;
}

std::string FromCharCodes(const std::vector<uint16_t>& codes) {
  std::string out;
  out.reserve(codes.size() * 2);
  for (uint16_t c : codes) {
    if (c > 0xFF) out += static_cast<char>(c >> 8);
    out += static_cast<char>(c & 0xFF);
  }
  return out;
}

uint16_t CharCode(const std::string& oneChar) {
  std::vector<uint16_t> codes = CharCodes(oneChar);
  return codes.size() == 1 ? codes[0] : 0;
}

size_t FindWholeChars(const std::string& text, const std::string& sub) {
  if (sub.empty()) return std::string::npos;
  for (size_t i = 0; i + sub.size() <= text.size(); i += gbk::CharLen(text, i))
    if (text.compare(i, sub.size(), sub) == 0) return i;
  return std::string::npos;
}
