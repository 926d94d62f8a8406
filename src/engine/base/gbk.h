// GBK text: the program's one text type, and the two borders where it meets Unicode.
#pragma once
#include <string>
#include <string_view>

namespace gbk {

// A byte of 0x81 or above and the byte after it form one character.
inline bool IsLead(unsigned char b) { return b >= 0x81; }

// Byte length of the character starting at pos (1 or 2; 1 at the last byte).
inline size_t CharLen(std::string_view s, size_t pos) {
  return (IsLead(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size()) ? 2 : 1;
}

// True when the byte at pos is the second byte of a two-byte character.
bool IsTrailByte(std::string_view s, size_t pos);

// Display border: GBK (GB18030) to UTF-8. Bytes that are not valid GBK become U+FFFD.
std::string ToUtf8(std::string_view gbkText);
// Same, but an invalid byte XX becomes the escape \udcXX (for exact JSON comparisons);
// the result is a JSON string body, with JSON escapes applied.
std::string ToJsonBody(std::string_view gbkText);
// UTF-8 typed by the user to GBK (GB18030). Invalid UTF-8 bytes are kept as they are.
std::string FromUtf8(std::string_view utf8Text);

bool IsValidUtf8(std::string_view s);

// For tests: ToUtf8 and FromUtf8 through their character tables (as by default; returns true),
// or through iconv alone.
bool UseTablesForTests(bool on);

}  // namespace gbk
