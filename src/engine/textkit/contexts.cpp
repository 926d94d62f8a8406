/*
 * Finds each occurrence of a search string and keeps it with the bytes around it.
 * ExtractMarkedHits then cuts those pieces down to what a start and an end mark frame, with Copy
 * taking a 1-based start as the platform's Copy does.
 */
#include "textkit/contexts.h"

#include <algorithm>

#include "base/convert.h"
#include "base/helpers.h"

namespace {

// Copy(s, start, count) of the platform with a 1-based start: empty for a count below 1 or a start
// past the end.
std::string Copy(const std::string& s, int64_t start, int64_t count) {
  if (start < 1) start = 1;
  if (count <= 0 || start > static_cast<int64_t>(s.size())) return {};
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

}  // namespace

void CollectContexts(const std::string& text, const std::string& search, int64_t before,
                     std::vector<std::string>& list, int64_t after) {
  if (text.empty() || search.empty()) return;
  if (after == 0) after = 18;
  const int64_t L = static_cast<int64_t>(search.size());
  const int64_t count = before + L + after;
  // The text already searched is cut off after each hit; rest marks where what is left starts.
  size_t rest = 0;
  for (;;) {
    size_t p = text.find(search, rest);
    if (p == std::string::npos) break;
    const int64_t left = static_cast<int64_t>(text.size() - rest);
    const int64_t at = static_cast<int64_t>(p - rest) + 1;  // 1-based in what is left
    int64_t from = at - before;
    if (from < 1) from = 1;
    std::string piece;
    if (count > 0 && from <= left) {
      // Example: text "abXcd", search "X", before 1, after 18 gives count 20, at 3, from 2 and
      // left 5. n is then min(20, 4) = 4, so the piece is "bXcd".
      size_t n = static_cast<size_t>(std::min<int64_t>(count, left - from + 1));
      piece = Trim(text.substr(rest + static_cast<size_t>(from - 1), n));
    }
    list.push_back(std::move(piece));
    // Searching goes on past the whole hit, so overlapping occurrences are not found, and the next
    // piece's front bytes start after this hit.
    rest = p + search.size();
  }
}

std::optional<std::string> ExtractMarkedHits(const MarkedHits& h, const std::string& text,
                                             std::vector<std::string>& list) {
  std::string prefix = h.decoration, suffix;
  size_t blank = h.decoration.find(' ');
  if (blank != std::string::npos) {
    prefix = h.decoration.substr(0, blank);
    suffix = h.decoration.substr(blank + 1);
  }
  if (h.start.empty() || h.end.empty()) return std::nullopt;
  CollectContexts(text, h.start, h.before, list, h.after);
  const int64_t ls = static_cast<int64_t>(h.start.size()), le = static_cast<int64_t>(h.end.size());
  for (std::string& item : list) {
    const int64_t ps = static_cast<int64_t>(Pos(h.start, item));
    const int64_t pe = static_cast<int64_t>(Pos(h.end, item));
    // The end mark after the start mark means the item is cut. If there is no end mark the item is
    // emptied, and if the end mark stands at or before the start mark the item is kept whole.
    if (pe > ps) {
      if (h.mode == 1) item = prefix + Copy(item, 1, pe + le - 1 + h.extra) + suffix;
      else item = prefix + Copy(item, ps + ls, pe - ps - ls) + suffix;
    } else if (pe == 0) {
      item.clear();
    }
  }
  return ReplaceAll(ListFileText(list), "\n\r", "");
}
