/*
 * Maps each re-split command to a find and replacement pair built from the marker and
 * kParagraphBreak. Each command for the current file shares its pair with its all-files twin.
 */
#include "text/resplit.h"

std::optional<ResplitPattern> ResplitPatternOf(int command, const std::string& m) {
  if (m.empty()) return std::nullopt;
  const std::string br = kParagraphBreak;
  ResplitPattern p;
  switch (command) {
    case 1:
    case 3: p = {m, m + br}; break;
    case 2:
    case 4: p = {m, br + m}; break;
    case 5:
    case 6: {
      size_t blank = m.find(' ');
      if (blank == std::string::npos) return std::nullopt;
      std::string left = m.substr(0, blank), right = m.substr(blank + 1);
      // The marker "ab cd" gives find "abcd" and replacement "ab", the break, then "cd"; only the
      // first blank splits it.
      p = {left + right, left + br + right};
      break;
    }
    case 7:
    case 8: p = {m, ""}; break;
    case 9:
    case 10: p = {br + m, m + br}; break;
    default: return std::nullopt;
  }
  p.allFiles = command == 3 || command == 4 || command == 6 || command == 8 || command == 10;
  if (command == 9) p.stepBack = 7;
  return p;
}
