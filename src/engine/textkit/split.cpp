/*
 * Cuts a text into byte ranges, either at headings searched in turn or into blocks of a fixed
 * number of hard lines. NextLine is the shared step: it finds each line end, taking CR LF as one,
 * and IndexLines, HardLines and CutIntoLineBlocks all walk the text with it. CutIntoLineBlocks
 * counts the lines once, then indexes again for each block's first line.
 */
#include "textkit/split.h"

std::vector<TextPiece> CutAtHeadings(std::string_view text, const std::vector<std::string>& headings, int mode) {
  std::vector<TextPiece> pieces;
  const size_t k = headings.size();
  if (k == 0) return pieces;
  size_t owner = 0, rest = 0;
  for (size_t m = 1; m < k; ++m) {
    const std::string& h = headings[m];
    // An empty heading counts as not found, so it cuts nothing.
    size_t at = h.empty() ? std::string_view::npos : text.find(h, rest);
    if (at == std::string_view::npos) continue;
    pieces.push_back({owner, rest, at, m});
    // In mode 2 the search resumes past the heading; otherwise the heading opens the rest.
    rest = mode == 2 ? at + h.size() : at;
    owner = m;
  }
  pieces.push_back({owner, rest, text.size(), k});
  return pieces;
}

namespace {

// Offset just past the line end at or after i; text.size() when there is none.
size_t NextLine(std::string_view text, size_t i, bool& ended) {
  size_t j = text.find_first_of("\r\n", i);
  if (j == std::string_view::npos) {
    ended = false;
    return text.size();
  }
  ended = true;
  // For "a\r\nb" with j at 1 this returns 3, past both bytes.
  return j + ((text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') ? 2 : 1);
}

}  // namespace

LineIndex IndexLines(std::string_view text, const std::vector<size_t>& wanted) {
  LineIndex ix;
  size_t w = 0, i = 0;
  while (i < text.size()) {
    // The offset is taken before this line is counted, so starts[k] is where line wanted[k]
    // begins; wanted must ascend.
    while (w < wanted.size() && wanted[w] == ix.count) {
      ix.starts.push_back(i);
      ++w;
    }
    ++ix.count;
    bool ended;
    i = NextLine(text, i, ended);
  }
  return ix;
}

std::string_view LineAt(std::string_view text, size_t start) {
  size_t j = text.find_first_of("\r\n", start);
  return text.substr(start, j == std::string_view::npos ? std::string_view::npos : j - start);
}

std::vector<std::string> HardLines(std::string_view text) {
  std::vector<std::string> lines;
  bool ended = true;
  for (size_t i = 0; i < text.size();) {
    lines.emplace_back(LineAt(text, i));
    i = NextLine(text, i, ended);
  }
  return lines;
}

LineBlocks CutIntoLineBlocks(std::string_view text, long long n) {
  LineBlocks b;
  b.lines = IndexLines(text, {}).count;
  if (n < 1 || static_cast<size_t>(n) >= b.lines) return b;
  const size_t step = static_cast<size_t>(n);
  const size_t groups = b.lines / step + (b.lines % step ? 1 : 0);
  std::vector<size_t> wanted;
  wanted.reserve(groups);
  for (size_t j = 0; j < groups; ++j) wanted.push_back(step * j);
  LineIndex ix = IndexLines(text, wanted);
  for (size_t j = 0; j < ix.starts.size(); ++j) {
    b.firstLines.push_back(LineAt(text, ix.starts[j]));
    size_t end = j + 1 < ix.starts.size() ? ix.starts[j + 1] : text.size();
    b.pieces.push_back({j, j == 0 ? 0 : ix.starts[j], end, j + 1 < ix.starts.size() ? j + 1 : ix.starts.size()});
  }
  return b;
}
