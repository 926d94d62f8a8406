// Numbered download lists: addresses made from a pattern and a running number.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The most memory one list may take, its lines as ListBox3 holds them and its file's text
// together; a larger list is refused before anything is made.
constexpr int64_t kMaxNumberedListBytes = 256LL << 20;

// What NumberedLines would make, at most: its number of lines and the memory they take (as list
// items and as the list file's text). Exact in lines, an upper bound in memory; no overflow for
// any last number.
struct NumberedSize {
  int64_t lines = 0;
  double memory = 0;  // bytes
};
NumberedSize NumberedListSize(int64_t last, const std::string& pattern, const std::string& format);

// The lines prefix + number + suffix for every number from 1 to last, where the pattern splits at
// its first blank into prefix and suffix (no blank: all prefix). The format gives the number's
// text: "1" plain; "2" one leading zero below 10; "3" below 10 both "0n" and "n"; "4" padded to
// three digits; anything else leaves out the numbers below 10.
std::vector<std::string> NumberedLines(int64_t last, const std::string& pattern, const std::string& format);
