// The numeral table: ASCII digits, their Chinese marks ("O" for zero) and full-width digits.
#pragma once
#include <string>

// Whole-text tests: callers pass the one or two bytes of a single character.
bool IsChineseDigit(const std::string& text);  // "O", "一" ... "九"
bool IsNonZeroDigit(const std::string& text);  // "1" ... "9"
bool IsDigitText(const std::string& text);     // "0" ... "9"
// "０" ... "９" to "0" ... "9"; everything else unchanged. Only whole characters are replaced:
// the second byte of one character and the first of the next never pass for a full-width digit.
std::string FullWidthDigitsToAscii(const std::string& text);

// The Chinese mark of a digit value 0 ... 9, and the value of a mark (-1 when not a mark).
const std::string& ChineseDigit(int value);
int ChineseDigitValue(const std::string& text);
