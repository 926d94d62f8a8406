// The replacement steps of the quick engine and the cycling replacement, and the pairs of the
// replacement list "bt.txt". Texts are GBK; positions and counts are bytes; searches compare
// bytes and take the leftmost occurrence.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "base/replace_engine.h"

// One line of the replacement list: the find text is everything before the first "->", the
// replacement what follows it, trimmed of blanks and control characters. A line with nothing
// after "->" is skipped; a line without "->" has an empty find text and loses its first byte.
struct ReplacePair {
  std::string find, replacement;
  bool skipped = false;
};
ReplacePair ParseReplacePair(const std::string& line);
// The lines of a text: CR LF, CR or LF ends a line; a last line without an end counts.
std::vector<std::string> TextLines(const std::string& text);

// One replacement step at the first occurrence of find: the `before` bytes in front of it are
// deleted when at least that many precede it, then up to `after` bytes behind it, then the
// occurrence becomes the replacement. The text as it was when find does not occur.
std::string ReplaceFirstAround(const std::string& text, const std::string& find, const std::string& replacement,
                               size_t before, size_t after);

// The step above repeated while the text holds find is ReplaceRepeatedly (base/replace_engine.h).

// The quick engine on one text: mode 1 is one step, mode 2 repeats it.
struct QuickReplace {
  std::string find, replacement;
  size_t before = 0, after = 0;
  bool firstOnly = false;  // mode 1
  // Nothing is to be done: an empty find text, or one the replacement holds.
  bool Idle() const { return find.empty() || replacement.find(find) != std::string::npos; }
};
std::string QuickReplaceText(const std::string& text, const QuickReplace& q);
// The same written over the text; true when the text changed.
bool QuickReplaceInPlace(std::string& text, const QuickReplace& q);
