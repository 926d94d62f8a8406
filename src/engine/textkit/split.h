// Cutting one text into pieces at a list of headings, and into blocks of lines.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A piece of the text: bytes [begin, end), belonging to heading `heading` (named after it);
// `pass` is the heading whose occurrence ended it (the number of headings for the last piece).
struct TextPiece {
  size_t heading = 0;
  size_t begin = 0, end = 0;
  size_t pass = 0;
};

// Cuts text before each heading, from the second heading on, each searched in what is left
// after the previous cut: piece i runs from heading i to the next heading found; the first piece
// also holds everything in front of heading 0, and the last piece runs to the end of the text.
// Mode 1 leaves each heading at the start of the rest; mode 2 takes it out of the rest as well
// (so a heading text that repeats is found at its next occurrence), and the writer puts each
// piece's heading in front of it.
// A heading that does not occur in what is left cuts nothing and gets no piece: the text stays
// with the piece before it. No headings: no pieces.
std::vector<TextPiece> CutAtHeadings(std::string_view text, const std::vector<std::string>& headings, int mode);

// Hard lines (CR LF, CR or LF end a line): the number of lines and the byte offset where each
// line listed in `wanted` (ascending 0-based line numbers) starts.
struct LineIndex {
  size_t count = 0;
  std::vector<size_t> starts;  // one per wanted line that exists
};
LineIndex IndexLines(std::string_view text, const std::vector<size_t>& wanted);
// The line that starts at offset `start`, without its line end.
std::string_view LineAt(std::string_view text, size_t start);
// Every hard line, without its line end; a line end at the very end starts no further line.
std::vector<std::string> HardLines(std::string_view text);

// Blocks of n lines: the lines 0, n, 2n, ... start the groups (lines / n of them, one more for
// a remainder); each piece runs from its line to the next group's line, the last to the end.
// Empty when n is below 1 or not smaller than the number of lines.
struct LineBlocks {
  size_t lines = 0;
  std::vector<std::string_view> firstLines;  // the line starting each block
  std::vector<TextPiece> pieces;
};
LineBlocks CutIntoLineBlocks(std::string_view text, long long n);
