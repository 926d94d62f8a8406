// GBK text: the program's one text type, and the two borders where it meets Unicode.
#pragma once
#include <string>
#include <string_view>

namespace gbk {

// A byte of 0x81 or above and the byte after it form one character.
inline bool IsLead(unsigned char b) { return b >= 0x81; }

// A GB18030 four-byte character (81-FE 30-39 81-FE 30-39) starts at pos: a character outside
// GBK, such as an emoji or a rare name, taken in from a UTF-8 or UTF-16 file.
inline bool IsFourByte(std::string_view s, size_t pos) {
  if (pos + 3 >= s.size()) return false;
  auto u = [&s, pos](size_t k) { return static_cast<unsigned char>(s[pos + k]); };
  return u(0) >= 0x81 && u(0) <= 0xFE && u(1) >= 0x30 && u(1) <= 0x39 && u(2) >= 0x81 && u(2) <= 0xFE &&
         u(3) >= 0x30 && u(3) <= 0x39;
}

// Byte length of the character starting at pos (1, 2 or 4; 1 at the last byte).
inline size_t CharLen(std::string_view s, size_t pos) {
  if (!IsLead(static_cast<unsigned char>(s[pos])) || pos + 1 >= s.size()) return 1;
  unsigned char b = static_cast<unsigned char>(s[pos + 1]);
  return b >= 0x30 && b <= 0x39 && IsFourByte(s, pos) ? 4 : 2;
}

// True when no byte is 0x80 or above: the text is the same in GBK, UTF-8 and on disk.
bool AllAscii(std::string_view s);

// True when the byte at pos is the second byte of a two-byte character.
bool IsTrailByte(std::string_view s, size_t pos);

// Display border: GBK (GB18030) to UTF-8. Bytes that are not valid GBK become U+FFFD.
std::string ToUtf8(std::string_view gbkText);
// UTF-8 typed by the user to GBK (GB18030). Invalid UTF-8 bytes are kept as they are.
std::string FromUtf8(std::string_view utf8Text);

bool IsValidUtf8(std::string_view s);

// The UTF-8 of a GBK name made of ASCII and of characters that convert to three bytes of UTF-8
// and back to the same pair (as good as every name), put in out in one pass; false (out
// unspecified) for any other: then ToUtf8, and FromUtf8 of its result, tell.
bool CommonToUtf8(std::string_view gbkText, std::string& out);
// The other way: the GBK of a name of valid UTF-8 made of ASCII and of three-byte characters
// GBK writes as a pair, in one pass; false (out unspecified) for any other.
bool CommonFromUtf8(std::string_view utf8Text, std::string& out);

// One code point appended to out as UTF-8.
inline void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The code point of the character of valid UTF-8 at s[i]; i moves past it.
inline char32_t NextUtf8(std::string_view s, size_t& i) {
  unsigned char c = s[i];
  char32_t cp;
  size_t n;
  if (c < 0x80) cp = c, n = 1;
  else if (c < 0xE0) cp = c & 0x1F, n = 2;
  else if (c < 0xF0) cp = c & 0x0F, n = 3;
  else cp = c & 0x07, n = 4;
  for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = cp << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += n;
  return cp;
}

// File contents in and out: false (out unspecified) when any byte of the source is not part of
// a character, or a character has no form in the target. Valid UTF-8 converts to GB18030 bytes
// that convert back to the same UTF-8, except for a few private-use characters it refuses.
bool FromUtf8Exact(std::string_view utf8Text, std::string& out);
bool ToUtf8Exact(std::string_view gbkText, std::string& out);
// True when FromUtf8Exact would take the text, found without converting it.
bool FromUtf8Takes(std::string_view utf8Text);
// The GB18030 bytes of the one character of valid UTF-8 that `utf8Char` is, put at out; gives
// their count (1, 2 or 4), 0 when GB18030 has no room for it.
size_t GbOfChar(std::string_view utf8Char, char out[4]);

// For tests: ToUtf8 and FromUtf8 through their character tables (as by default; returns true),
// or through iconv alone.
bool UseTablesForTests(bool on);
// For tests: empties the character tables and leaves them to fill as characters are met, as
// where they cannot be filled whole from iconv.
void EmptyTablesForTests();

}  // namespace gbk
