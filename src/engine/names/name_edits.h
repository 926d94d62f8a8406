// The name edits of the rename panel as plain functions on one name, and the character walk
// they share. Names are GBK; positions and counts are bytes, 1-based.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// --- characters ---
// A byte of 0x81 or above and the byte after it form one character (four bytes for a GB18030
// character outside GBK); codes are the bytes read as one big-endian number.
std::vector<uint32_t> CharCodes(const std::string& text);
std::string FromCharCodes(const std::vector<uint32_t>& codes);
uint32_t CharCode(const std::string& oneChar);
// Position of the first occurrence of sub that starts on a character boundary, npos when none.
size_t FindWholeChars(const std::string& text, const std::string& sub);

// --- positions ---
// Cut: with only s, the first s bytes go; with only c, the last c bytes (the name is kept when
// c exceeds it); with both, c bytes at position s of a name at least s long and longer than c.
std::string CutName(const std::string& name, std::optional<int64_t> s, std::optional<int64_t> c);
// Keep: the first s bytes, the last c bytes, or c bytes from position s (same condition as Cut).
std::string KeepName(const std::string& name, std::optional<int64_t> s, std::optional<int64_t> c);
// The c bytes from position s removed, when s + c is not greater than the name's length.
std::string MiddleCut(const std::string& name, int64_t s, int64_t c);
// The c bytes from position s, when s + c is not greater than the name's length plus one.
std::string MiddleKeep(const std::string& name, int64_t s, int64_t c);
// ASCII letters of bytes p ... p+c-1 (the whole name when p is 0) to upper or lower case; the
// second byte of a two-byte character is never changed.
std::string ChangeCase(const std::string& name, int64_t p, int64_t c, bool upper);

// Numbers start, start + step, ... (or downwards) padded to pattern as PadLeftTo does, put in
// front of or after each name; decorated: between before and after.
struct NumberingOptions {
  int64_t start = 0, step = 1;
  bool increasing = true, inFront = true, decorated = false;
  std::string before, after, pattern;
};
void NumberNames(std::vector<std::string>& names, const NumberingOptions& o);

// --- content ---
// Characters in reverse order (a byte of 0x7F or above starts a two-byte character here).
// chineseOnly drops one-byte characters; spaced puts a blank before each two-byte character.
std::string ReverseName(const std::string& name, bool chineseOnly, bool spaced);
// The part after the first occurrence of the marker, or the name when it has none.
std::string AfterMarker(const std::string& name, const std::string& marker);
// The part before the first occurrence of the marker, or the name when it has none.
std::string BeforeMarker(const std::string& name, const std::string& marker);
// CR CR, LF LF and LF CR removed; each pair of ideographic blanks, then each one left, to " ".
std::string ClearBlanks(const std::string& name);
