// Reading journals of renames and moves in the described format: the section [new-old] with one
// "new=old" line per step (full paths, GBK). A rename journal may add the section [old-coding],
// whose lines "k=gbk" say that the old name of the k-th pair (1-based) was GBK bytes on disk, so
// that a restore writes it back so. Journals are written as their batches go (undo/step_journal.h).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/fs.h"

// True when a path can stand in a journal line and read back as written: it is absolute and
// holds no CR, LF or NUL (a line break would split the line, and could start a section).
bool JournalCanHold(std::string_view path);

struct JournalText {
  // The lines of [new-old] that hold "=", in file order, as written (blanks at the ends of a
  // line dropped). Journals of any length are read whole.
  std::vector<std::string> pairs;
  // Per pair, how its old name was spelt on disk; Any throughout for a journal that does not
  // say (one written before the journals said it, or a move journal).
  std::vector<fs::NameCoding> beforeCoding;
};
// Empty when the file cannot be read.
JournalText ReadJournal(const std::string& path);
// ReadJournal(path).pairs
std::vector<std::string> ReadJournalPairs(const std::string& path);

// Splits a "new=old" pair. Each "=" is tried in turn, left to right, first as the line stands
// and then without blanks around the "=": the first where both sides are absolute paths, the
// new one is on disk and the old one's folder is a folder, splits it; failing that, the first
// where the new one is on disk (the old folder may be gone, as after a tree move). So names
// holding "=" (at the start, around blanks, beside a folder named like their left part) are
// found. False when no "=" does: such a pair is left alone.
bool SplitJournalPair(const std::string& pair, std::string& now, std::string& before);
