// Number and text conversions with the platform's rules and messages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Decimal (or $hex / 0x hex) integer with optional leading blanks and sign; anything else
// raises EConvertError "'s' is not a valid integer value".
int64_t StrToInt64(const std::string& s);
int StrToInt(const std::string& s);
bool TryStrToInt(const std::string& s, int& out);
inline std::string IntToStr(int64_t v) { return std::to_string(v); }

// ASCII-only case changes: GBK bytes of 0x80 and above are left alone (both bytes of a
// two-byte character are kept as they are).
std::string AnsiLower(std::string s);
std::string AnsiUpper(std::string s);
// Leading and trailing blanks and control characters removed.
std::string Trim(const std::string& s);

// Reads a list at an index, raising the platform's list-index error when it is outside.
template <class T>
const T& At(const std::vector<T>& v, long i);

// "yyyy-M-d" of today, the date form used in journal names and page dates.
std::string ShortDate();

// Byte search as the platform's Pos does it.
size_t Pos(const std::string& sub, const std::string& s);  // 1-based, 0 when absent
