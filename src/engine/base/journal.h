// Journals of renames and moves: named so that no earlier journal is ever replaced, and written
// whole and durably before the first file is touched.
#pragma once
#include <string>
#include <vector>

// The first free path among folder + stem + ".ini", folder + stem + "-2.ini", "-3.ini", ...
// (folder ends in "/"). The "ren*.ini" and "fd*.ini" filters of the restore dialogs still match.
std::string FreeJournalPath(const std::string& folder, const std::string& stem);

// Writes the lines as a journal under the first free name (never replacing a file), flushed to
// disk before it appears under that name. Gives back the path written; raises EInOutError when
// the journal cannot be written, in which case nothing is left under a journal name.
std::string WriteJournal(const std::string& folder, const std::string& stem, const std::vector<std::string>& lines);

// The "new-old" pairs of a journal: every key=value line of the section, in file order, as
// "key=value" with key and value trimmed (the first "=" splits). Journals of any length are read
// whole. Empty when the file cannot be read.
std::vector<std::string> ReadJournalPairs(const std::string& path);

// Splits a "new=old" pair. A new name may itself hold "=": the first "=" whose left side exists
// on disk splits it, and where none does, the first "=".
bool SplitJournalPair(const std::string& pair, std::string& now, std::string& before);
