#include "lists/numbered_list.h"

#include <algorithm>

NumberedSize NumberedListSize(int64_t last, const std::string& pattern, const std::string& format) {
  NumberedSize s;
  if (last < 1) return s;
  int64_t below10 = std::min<int64_t>(last, 9);
  int64_t lines = last - below10;  // 10 and above: one line each
  if (format == "1" || format == "2" || format == "4") lines += below10;
  else if (format == "3") lines += 2 * below10;
  s.lines = lines;
  // Each line: the pattern without its blank, a number of at most 20 characters, and for the
  // item the string's own bytes and allocation, for the file CR LF.
  const double line = static_cast<double>(pattern.size()) + 20;
  s.memory = static_cast<double>(lines) * (2 * line + 2 + 48);
  return s;
}

std::vector<std::string> NumberedLines(int64_t last, const std::string& pattern, const std::string& format) {
  std::string prefix = pattern, suffix;
  size_t blank = pattern.find(' ');
  if (blank != std::string::npos) {
    prefix = pattern.substr(0, blank);
    suffix = pattern.substr(blank + 1);
  }
  std::vector<std::string> lines;
  if (last < 1) return lines;
  lines.reserve(static_cast<size_t>(NumberedListSize(last, pattern, format).lines));
  auto add = [&](const std::string& number) { lines.push_back(prefix + number + suffix); };
  for (int64_t n = 1; n <= last; ++n) {
    const std::string s = std::to_string(n);
    if (n >= 100) {
      add(s);
    } else if (n >= 10) {
      add(format == "4" ? "0" + s : s);
    } else if (format == "1") {
      add(s);
    } else if (format == "2") {
      add("0" + s);
    } else if (format == "3") {
      add("0" + s);
      add(s);
    } else if (format == "4") {
      add("00" + s);
    }
  }
  return lines;
}
