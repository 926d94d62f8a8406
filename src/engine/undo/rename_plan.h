// Renaming and moving many items as one journalled batch. Every command that renames or moves
// a set of items goes through here: the steps are worked out block by block, each block's
// intents (with each item's identity) are on disk before it runs, and the journal gets exactly
// the steps that took place. A step renames only the item it was worked out for, so a name
// swapped meanwhile (for another file, or a folder for a link) is left alone. Nothing is ever
// overwritten.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "base/folder_batch.h"
#include "base/fs.h"
#include "base/progress.h"
#include "undo/batch_plan.h"
#include "undo/step_journal.h"

struct PlannedRename {
  std::string from;  // full path (GBK)
  std::string to;    // full path, or a bare name in from's folder
  // How the new name is spelt on disk where no item holds it: Any follows from's spelling.
  fs::NameCoding coding = fs::NameCoding::Any;
  bool skip = false;  // left as it is, but counted in the progress
  // The item, where the caller found it already (a safe walk by folder handles); else it is
  // looked up by from.
  fs::FileId id = {};
  // Ends an item of the progress (RenameInOrder): false for a step that more steps of the same
  // item follow.
  bool endsItem = true;
};

struct RenameOptions {
  // As RenameInPlace renames: the item's folder made current, its read-only mark cleared.
  bool inPlace = true;
  // A target folder that is missing is made first, with its parents (a tree move).
  bool makeFolders = false;
  // Copies (never over an existing file) instead of moving: the journal of a copy of the
  // listed files.
  bool copy = false;
  // The progress text after `done` of `total` items; none: no text.
  std::string (*title)(size_t done, size_t total) = nullptr;
};

// Renames every item in place. An item whose target another item of the plan still holds
// waits until that item has left; a cycle is entered through a temporary name in the folder of
// one of its items (those steps are in the journal too, so its replay undoes them). An item
// whose target anything else holds, or that is missing, fails silently. After each chain the
// progress is told the count of items dealt with; when it says stop, no further step runs.
// Gives, per item, whether it was renamed. The items are looked up and renamed through folders
// (the caller's, when it has looked up the plan's items already, or one of its own). journal:
// where the steps are recorded (none: not journalled).
std::vector<bool> RenameAll(const std::vector<PlannedRename>& plan, Progress& progress,
                            std::string (*title)(size_t done, size_t total) = nullptr,
                            fs::FolderBatch* folders = nullptr, StepJournal* journal = nullptr);
// The same over a plan that holds each name once (ids and item ends play no part here). spots:
// per item, where the folders found its source while the plan was checked (none: looked up).
std::vector<bool> RenameAll(const BatchPlan& plan, Progress& progress, std::string (*title)(size_t done, size_t total) = nullptr,
                            fs::FolderBatch* folders = nullptr, StepJournal* journal = nullptr,
                            const std::vector<fs::FolderBatch::Spot>* spots = nullptr);
// The plan of these items: views of their paths, which must outlive it.
BatchPlan PlanOf(const std::vector<PlannedRename>& plan);

// Runs the steps in their order, one after the other (a step may take on the item an earlier
// one put in place). The progress counts the items (the steps that end one). Gives, per step,
// whether it took place.
std::vector<bool> RenameInOrder(const std::vector<PlannedRename>& steps, Progress& progress,
                                const RenameOptions& options, fs::FolderBatch* folders = nullptr,
                                StepJournal* journal = nullptr);

// Tells the folders how many of the plan's items each folder holds (before any lookup).
void ExpectPlan(fs::FolderBatch& folders, const std::vector<PlannedRename>& plan);
void ExpectPlan(fs::FolderBatch& folders, const BatchPlan& plan);

// A few renames (from, to: full paths) in their order, as RenameInPlace takes them, journalled
// under exeDir's "改名日记" ("ren" + date + "x" + count). Pairs a journal cannot hold (a line
// break in a path) are not renamed. Gives how many went; raises EInOutError, renaming nothing,
// when the journal cannot be written.
size_t RenameJournalled(const std::string& exeDir, std::vector<std::pair<std::string, std::string>> pairs);

struct MoveResult {
  std::vector<bool> moved;  // per move given
  size_t refused = 0;       // moves a journal cannot hold (a line break in a path): never made
  std::string journal;      // its path; empty when nothing was to move
};
// Moves (from, to: full paths; to is never a bare name here) in their order, journalled under exeDir's "移动日记" as
// "fd" + count + ".ini". The progress counts the moves, or the items of itemEnds (the moves of item i end
// before itemEnds[i]; an item may have none). Raises EInOutError, moving nothing, when the
// journal cannot be written.
MoveResult MoveJournalled(const std::string& exeDir, size_t count, const std::vector<PlannedRename>& moves,
                          Progress& progress, const RenameOptions& options, const std::vector<size_t>* itemEnds = nullptr,
                          fs::FolderBatch* folders = nullptr);
// The moves of these pairs (from, to).
std::vector<PlannedRename> MovesOf(const std::vector<std::pair<std::string, std::string>>& pairs);
