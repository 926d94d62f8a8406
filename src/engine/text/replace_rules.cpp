/*
 * Reads lines of the replacement list, splits text into lines, and runs the quick engine's
 * replacement steps. QuickReplaceText runs QuickReplaceInPlace on a copy. QuickReplaceInPlace
 * picks one step through ReplaceFirstAround, a plain replace-all, or the repeated step from
 * base/replace_engine.h.
 */
#include "text/replace_rules.h"

#include <algorithm>
#include <cstdint>

#include "base/convert.h"
#include "base/helpers.h"

ReplacePair ParseReplacePair(const std::string& line) {
  ReplacePair p;
  size_t arrow = line.find("->");
  // Without an arrow the line reads as if it stood at byte 0: no find text, the replacement
  // from the second byte on.
  size_t from = arrow == std::string::npos ? 1 : arrow + 2;
  if (arrow != std::string::npos) p.find = line.substr(0, arrow);
  // A line that ends right at the arrow leaves nothing here: "ab->" has the arrow at 2, so from is
  // 4, which equals the size, and rest is empty.
  std::string rest = from < line.size() ? line.substr(from) : std::string();
  // Skipping is judged before trimming, so "ab->  " is kept with an empty replacement.
  p.skipped = rest.empty();
  p.replacement = Trim(rest);
  return p;
}

std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t i = 0, n = text.size();
  while (i < n) {
    size_t j = text.find_first_of("\r\n", i);
    if (j == std::string::npos) {
      lines.push_back(text.substr(i));
      break;
    }
    lines.push_back(text.substr(i, j - i));
    // CR LF counts as one line end of two bytes, so no empty line appears between the CR and the
    // LF.
    i = j + (text[j] == '\r' && j + 1 < n && text[j + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string ReplaceFirstAround(const std::string& text, const std::string& find, const std::string& replacement,
                               size_t before, size_t after) {
  if (find.empty()) return text;
  size_t p = TextFinder(find).Find(text);
  if (p == std::string::npos) return text;
  // When fewer than before bytes precede the occurrence, nothing in front is deleted; there is no
  // partial deletion. For example, p = 2 and before = 5 give from = 2.
  size_t from = p >= before ? p - before : p;
  size_t end = p + find.size();
  // The after bytes are capped by what remains: with size 10, end 8 and after 5, end becomes 10.
  end += std::min(after, text.size() - end);
  std::string out;
  out.reserve(text.size() - (end - from) + replacement.size());
  out.append(text, 0, from);
  out += replacement;
  out.append(text, end, std::string::npos);
  return out;
}

std::string QuickReplaceText(const std::string& text, const QuickReplace& q) {
  std::string out = text;
  QuickReplaceInPlace(out, q);
  return out;
}

bool QuickReplaceInPlace(std::string& text, const QuickReplace& q) {
  // Idle turns away a replacement that holds find, which the repeated step would otherwise meet
  // again.
  if (q.Idle()) return false;
  if (q.firstOnly) {
    std::string out = ReplaceFirstAround(text, q.find, q.replacement, q.before, q.after);
    if (out == text) return false;
    text = std::move(out);
    return true;
  }
  // Without surrounding bytes the repeated step is a plain replace-all; otherwise it starts from
  // position 0.
  if (q.before == 0 && q.after == 0) return ReplaceAllInPlace(text, q.find, q.replacement);
  size_t next = 0;
  return ReplaceRepeatedlyInPlace(text, q.find, {q.replacement}, next, q.before, q.after);
}
