// Number and text conversions with the platform's rules and messages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Decimal (or $hex / 0x hex) integer with optional leading blanks and sign; anything else,
// and any number past the type's limits, raises EConvertError "'s' is not a valid integer value".
int64_t StrToInt64(const std::string& s);
int StrToInt(const std::string& s);
bool TryStrToInt(const std::string& s, int& out);
inline std::string IntToStr(int64_t v) { return std::to_string(v); }

// ASCII-only case changes on whole characters: only one-byte letters change; both bytes of a
// two-byte character stay as they are, also a second byte in the letter range (丄 is 81 41).
std::string AnsiLower(std::string s);
std::string AnsiUpper(std::string s);
// a + b held at the limits of int: a number read from a field or tool.ini may be the largest
// int, and a step added to it must not wrap round.
int AddClamped(int a, int b);
// Leading and trailing blanks and control characters removed.
std::string Trim(const std::string& s);

// Reads a list at an index, raising the platform's list-index error when it is outside.
template <class T>
const T& At(const std::vector<T>& v, long i);

// "yyyy-M-d" of today, the date form used in journal names and page dates.
std::string ShortDate();

// Byte search as the platform's Pos does it.
size_t Pos(const std::string& sub, const std::string& s);  // 1-based, 0 when absent
