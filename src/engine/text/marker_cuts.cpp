/*
 * Each file's text is read through ReadListedText and changed in memory by CutAtMarker or
 * InsertAtPosition. The result is written back through RewriteListedText with CR LF added, under
 * the journal. The progress callback is stepped once per file and can stop the loop.
 */
#include "text/marker_cuts.h"

#include <algorithm>

#include "base/text_search.h"

bool CutAtMarker(std::string& text, const std::string& marker, MarkerCut kind) {
  if (marker.empty()) return false;
  size_t p = TextFinder(marker).Find(text);
  if (p == std::string::npos) return false;
  switch (kind) {
    // Example: in "xxABy" with marker "AB" (p = 2), Before leaves "ABy", ThroughMarker leaves "y"
    // and From leaves "xx".
    case MarkerCut::Before: text.erase(0, p); break;
    case MarkerCut::ThroughMarker: text.erase(0, p + marker.size()); break;
    case MarkerCut::From: text.resize(p); break;
  }
  return true;
}

int64_t PositionInLines(const std::vector<std::string>& lines, const std::string& piece) {
  std::string joined;
  size_t size = 0;
  for (const std::string& l : lines) size += l.size() + 2;
  joined.reserve(size);
  for (const std::string& l : lines) {
    joined += l;
    joined += "\r\n";
  }
  size_t p = TextFinder(piece).Find(joined);
  // The +1 makes the position 1-based. Example: lines {"ab", "cd"} join as "ab\r\ncd\r\n", and
  // "cd" is found at offset 4, giving 5.
  return p == std::string::npos ? 0 : static_cast<int64_t>(p) + 1;
}

std::string InsertAtPosition(const std::string& text, int64_t pos, const std::string& piece) {
  // Clamping turns a position below 1 into the start and anything past the end into appending.
  // Example: "abc" at pos 2 becomes "a" + piece + "bc".
  int64_t at = std::clamp<int64_t>(pos, 1, static_cast<int64_t>(text.size()) + 1) - 1;
  std::string out;
  out.reserve(text.size() + piece.size());
  out.append(text, 0, static_cast<size_t>(at));
  out += piece;
  out.append(text, static_cast<size_t>(at), std::string::npos);
  return out;
}

namespace {

std::string Title(const char* done, size_t i, size_t n) {
  return done + std::to_string(i) + "剩余:" + std::to_string(n - i);
}

}  // namespace

MarkerCutResult CutAtMarkerInFiles(const std::vector<std::string>& list, const std::string& marker, MarkerCut kind,
                                   RewriteJournal& journal, Progress& progress) {
  MarkerCutResult r;
  const size_t n = list.size();
  std::string content;
  textenc::Form form;
  for (size_t i = 1; i <= n; ++i) {
    if (!progress.Step(i - 1, n, Title("当前:", i, n))) break;
    const std::string& path = list[i - 1];
    Listed read = ReadListedText(journal, path, content, form, r.tally);
    // Skipped files count neither as cut nor as left uncut.
    if (read == Listed::Skipped) continue;
    // Cut on a copy, so the result can be compared with what was read.
    std::string text = content;
    if (read != Listed::Text || !CutAtMarker(text, marker, kind)) {
      r.notCut.push_back(path);
      continue;
    }
    if (text == content) {  // the text already starts with the marker
      ++r.tally.unchanged;
      continue;
    }
    // The write reports failure only through the tally, so a rise in failed marks this file as not
    // cut.
    size_t failedBefore = r.tally.failed;
    RewriteListedText(journal, path, content, text + "\r\n", form, r.tally);
    if (r.tally.failed != failedBefore) r.notCut.push_back(path);
  }
  return r;
}

ListedTally InsertInFiles(const std::vector<std::string>& list, const std::vector<std::string>& pieces,
                          InsertPlace place, RewriteJournal& journal, Progress& progress) {
  ListedTally tally;
  const size_t n = list.size();
  std::string content;
  textenc::Form form;
  for (size_t i = 1; i <= n; ++i) {
    if (!progress.Step(i - 1, n, Title("当前为:", i, n))) break;
    const std::string& path = list[i - 1];
    if (ReadListedText(journal, path, content, form, tally) != Listed::Text) continue;
    // A single piece goes into every file, and n pieces give one per file. Any other count gives
    // no piece, and the file is counted unchanged.
    const std::string* piece = pieces.size() == 1 ? &pieces[0] : pieces.size() == n ? &pieces[i - 1] : nullptr;
    if (!piece || piece->empty()) {
      ++tally.unchanged;
      continue;
    }
    // Counted from the end: a 100-byte text with d = 10 gets the piece at position 90.
    int64_t at = place.fromEnd ? static_cast<int64_t>(content.size()) - place.d : place.p;
    RewriteListedText(journal, path, content, InsertAtPosition(content, at, *piece) + "\r\n", form, tally);
  }
  return tally;
}
