#include "lists/numbered_list.h"

std::vector<std::string> NumberedLines(int64_t last, const std::string& pattern, const std::string& format) {
  std::string prefix = pattern, suffix;
  size_t blank = pattern.find(' ');
  if (blank != std::string::npos) {
    prefix = pattern.substr(0, blank);
    suffix = pattern.substr(blank + 1);
  }
  std::vector<std::string> lines;
  if (last < 1) return lines;
  lines.reserve(static_cast<size_t>(last) + (format == "3" ? 9 : 0));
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
