// Cutting the listed files at a marker (a text selected in the editor) and inserting a text at
// the marker's position. Texts are GBK; positions are bytes, 1-based.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/progress.h"
#include "undo/rewrite_journal.h"
#include "text/listed_files.h"

enum class MarkerCut {
  Before,         // everything before the first occurrence goes; the text starts with the marker
  ThroughMarker,  // everything up to the end of the first occurrence goes
  From,           // the first occurrence and everything after it go
};
// The text cut as the kind says; false (and the text as it was) when the marker does not occur.
bool CutAtMarker(std::string& text, const std::string& marker, MarkerCut kind);

// The 1-based position of the first occurrence of piece in the editor's text taken line by line,
// each hard line followed by CR LF; 0 when it does not occur.
int64_t PositionInLines(const std::vector<std::string>& lines, const std::string& piece);

// The text with piece put in so that it starts at byte position pos (1-based); a position below
// 1 counts as 1, one past the end appends.
std::string InsertAtPosition(const std::string& text, int64_t pos, const std::string& piece);

struct MarkerCutResult {
  std::vector<std::string> notCut;  // read files without the marker, not text, or not written
  ListedTally tally;
};
// Every listed file cut at the marker; title "当前:" + i + "剩余:" + (n - i).
MarkerCutResult CutAtMarkerInFiles(const std::vector<std::string>& list, const std::string& marker, MarkerCut kind,
                                   RewriteJournal& journal, Progress& progress);

// Where InsertInFiles puts the text: at position p of every file, or counted back from the end,
// at (length of the file's text) - d.
struct InsertPlace {
  bool fromEnd = false;
  int64_t p = 1, d = 0;
};
// pieces: one text for every file, one per listed item (same count), or none (nothing is put in).
// Title "当前为:" + i + "剩余:" + (n - i).
ListedTally InsertInFiles(const std::vector<std::string>& list, const std::vector<std::string>& pieces,
                          InsertPlace place, RewriteJournal& journal, Progress& progress);
