// Paragraph re-split at a marker: the find and replace pair each of the ten commands makes of
// the marker, for the current file or for every listed file.
#pragma once
#include <optional>
#include <string>

// The paragraph break the re-split puts in: CR LF and four blanks.
inline constexpr char kParagraphBreak[] = "\r\n    ";

struct ResplitPattern {
  std::string find, replacement;
  bool allFiles = false;
  // Bytes the caret first steps back, so that the break in front of a selected marker is found.
  int stepBack = 0;
};

// Commands 1 ... 10: 1 and 3 keep the marker at the end of its line ("不动"), 2 and 4 move it
// to the start of the next ("下移"), 5 and 6 break inside it at its first blank ("中分"), 7 and 8
// delete it ("清除"), 9 and 10 undo "下移" ("复位"). 3, 4, 6, 8 and 10 work on every listed
// file, the others on the editor's text. None for a command outside 1 ... 10, an empty marker, or "中分" with a
// marker that holds no blank.
std::optional<ResplitPattern> ResplitPatternOf(int command, const std::string& marker);
