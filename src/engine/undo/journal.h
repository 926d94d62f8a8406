// Journals of renames and moves: named so that no earlier journal is ever replaced, and written
// whole and durably before the first file is touched.
//
// A journal is GBK text: the section [new-old] with one "new=old" line per item (full paths).
// A rename journal may add the section [old-coding], whose lines "k=gbk" say that the old name
// of the k-th pair (1-based) was GBK bytes on disk, so that a restore writes it back so; it is
// there whenever an old name is not plain ASCII. Readers of [new-old] alone are not disturbed.
#pragma once
#include <string>
#include <vector>

#include "base/fs.h"

// The first free path among folder + stem + ".ini", folder + stem + "-2.ini", "-3.ini", ...
// (folder ends in "/"). The "ren*.ini" and "fd*.ini" filters of the restore dialogs still match.
std::string FreeJournalPath(const std::string& folder, const std::string& stem);

// Writes the lines as a journal under the first free name (never replacing a file), flushed to
// disk before it appears under that name. Gives back the path written; raises EInOutError when
// the journal cannot be written, in which case nothing is left under a journal name.
std::string WriteJournal(const std::string& folder, const std::string& stem, const std::vector<std::string>& lines);

// Replaces a journal written by WriteJournal with these lines, durably and under the same name
// (the new content is whole on disk before it takes the old one's place): a batch stopped part
// way keeps in its journal exactly what it did, so its restore undoes exactly that. Raises
// EInOutError when it cannot.
void ReplaceJournal(const std::string& path, const std::vector<std::string>& lines);

// True when a path can stand in a journal line and read back as written: it is absolute and
// holds no CR, LF or NUL (a line break would split the line, and could start a section).
bool JournalCanHold(const std::string& path);

// The lines of a rename journal for these pairs (new and old full paths, in batch order):
// "[new-old]", the pairs, and the [old-coding] section where an old name is not plain ASCII.
std::vector<std::string> RenameJournalLines(const std::vector<std::string>& now, const std::vector<std::string>& before,
                                            const std::vector<fs::NameCoding>& beforeCoding);

// The journal of a batch of moves or renames about to happen, (from, to) full paths in batch
// order: RenameJournalLines of them, each old name spelt as it is on disk. Pairs the journal
// cannot hold are dropped from moves first, so the caller never moves an item it cannot undo.
std::vector<std::string> MoveJournalFor(std::vector<std::pair<std::string, std::string>>& moves);

// Renames (or moves) items one after the other as a journalled batch: the rename journal of the
// pairs (from, to: full paths) is written under exeDir's "改名日记" first, then each item goes
// as RenameInPlace takes it (never over an existing item). Pairs the journal cannot hold are not
// renamed. Gives back how many went; raises EInOutError, renaming nothing, when the journal
// cannot be written.
size_t RenameJournalled(const std::string& exeDir, std::vector<std::pair<std::string, std::string>> pairs);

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
