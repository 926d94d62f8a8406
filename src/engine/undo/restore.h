// Undoing a batch from its journal.
//
// A journal with its companion (undo/step_journal.h) is undone step by step from its last step
// to its first, each only where its name still holds the item the batch put there; the rest
// are named in the result. A journal without one (written before the companions, or by hand) is
// undone by its names as before: every item still under its new path goes back to its old one,
// in the reverse of the batch's order, so chains and exchanged names come back in one go. Pairs
// whose paths are not absolute, or that split nowhere sensibly, are left alone.
#pragma once
#include <string>
#include <vector>

#include "base/progress.h"
#include "undo/journal.h"
#include "undo/step_journal.h"

struct StepsRestored {
  bool byIdentity = false;           // the journal's companion told the steps
  size_t restored = 0;               // steps undone
  std::vector<std::string> changed;  // left alone: the name no longer holds what the batch put there
  std::vector<std::string> failed;   // the item is there, but could not go back (its old name taken)
};

// The steps of a journal as its companion tells them, settled, and only when the journal's own
// lines are those steps (a journal edited by hand goes by its names). False when there is none.
bool StepsOfJournal(const std::string& journalPath, StepRecord& record);

// Undoes the steps that ran, last first; records the restore in the companion.
StepsRestored RestoreSteps(const std::string& journalPath, const StepRecord& record, Progress& progress);

// Does again, first step first, the moves and respellings a restore undid, each item with the
// spelling the batch asked for. An item is moved again only when its old name holds it as the
// undo left it (a move to another file system: when something is there), and only when all its
// steps can take place (no new name held by anything else), so none is left under a temporary
// name; the others are named in changed (altered since the undo) or failed. Copies and made
// items are not done again.
StepsRestored RedoSteps(const std::string& journalPath, const StepRecord& record, Progress& progress);

// A rename journal without a companion: each item found under its new path takes its old name
// again, spelt on disk as it was (the journal's [old-coding]; for a journal that does not say,
// as the new name is spelt, or for a plain ASCII new name as most names of its folder are).
// Items wait for each other and exchange names as the batch did (RenameAll). Failures are silent.
void RestoreRenameJournal(const JournalText& journal, Progress& progress);

// A move journal without a companion: each file found under its new path moves back where no
// item is at its old path now. Failures are silent.
void RestoreMoveJournal(const JournalText& journal, Progress& progress);
