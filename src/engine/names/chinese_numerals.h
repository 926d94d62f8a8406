// Chinese numerals in names, both ways: 第十二章 <-> 第12章.
#pragma once
#include <string>

// 一 ... 九 and o/O to digits, 十 and 廿 by their neighbours, full-width digits to ASCII.
std::string ChineseNumeralsToDigits(const std::string& name);
// ASCII digits to 一 ... 九 and O, 十 after the first digit of a two-digit number, then the
// first 十O and the first 一十 shortened to 十.
std::string DigitsToChineseNumerals(const std::string& name);
