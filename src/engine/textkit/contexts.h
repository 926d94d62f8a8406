// Searching a text for every occurrence of a word and taking each with the bytes around it, and
// cutting such pieces down to what lies between two marks.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Adds every occurrence of search in text, in text order, with up to `before` bytes in front of
// it and `after` bytes behind it (0 means 18), trimmed of blanks and control characters. The
// bytes in front never reach back past the previous occurrence; near the start of the text the
// piece takes as many more bytes behind instead. Nothing happens when text or search is empty.
void CollectContexts(const std::string& text, const std::string& search, int64_t before,
                     std::vector<std::string>& list, int64_t after);

struct MarkedHits {
  std::string decoration;  // "prefix suffix": each cut piece is framed by the two parts
  std::string start, end;  // the marks
  int64_t before = 0, after = 0;
  int mode = 1;        // 1: from the piece's start through the end mark and `extra` bytes more;
                       // other: what lies between the start mark and the end mark
  int64_t extra = 0;
};

// Collects the hits of the start mark into list (which is not emptied first), cuts each down to
// its marked piece and gives the list back as text, each item followed by CR LF, without the
// empty items that stand between two others. Nothing when a mark is empty: the caller tells the
// user.
std::optional<std::string> ExtractMarkedHits(const MarkedHits& h, const std::string& text,
                                             std::vector<std::string>& list);
