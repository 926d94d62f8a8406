// Undoing a batch from its journal: every item still under its new path goes back to its old
// one, in the reverse of the batch's order, so chains and exchanged names come back in one go.
// Pairs whose paths are not absolute, or that split nowhere sensibly, are left alone.
#pragma once
#include "undo/journal.h"
#include "base/progress.h"

// A rename journal: each item found under its new path takes its old name again, spelt on
// disk as it was (the journal's [old-coding]; for a journal that does not say, as the new
// name is spelt, or for a plain ASCII new name as most names of its folder are). Items wait
// for each other and exchange names as the batch did (RenameAll). Failures are silent.
void RestoreRenameJournal(const JournalText& journal, Progress& progress);

// A move journal: each file found under its new path moves back where no item is at its old
// path now. Failures are silent.
void RestoreMoveJournal(const JournalText& journal, Progress& progress);
