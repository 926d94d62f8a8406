// Numbered download lists: addresses made from a pattern and a running number.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The most lines one list is made of; a larger last number is refused (it would fill the memory).
constexpr int64_t kMaxNumberedLines = 10'000'000;

// The lines prefix + number + suffix for every number from 1 to last, where the pattern splits at
// its first blank into prefix and suffix (no blank: all prefix). The format gives the number's
// text: "1" plain; "2" one leading zero below 10; "3" below 10 both "0n" and "n"; "4" padded to
// three digits; anything else leaves out the numbers below 10.
std::vector<std::string> NumberedLines(int64_t last, const std::string& pattern, const std::string& format);
