// Renaming many items in one go, as a batch and its restore do: targets that other items of
// the same batch still hold are freed first, and items that exchange names (a->b, b->a, or
// longer cycles) step aside under a temporary name. Nothing is ever overwritten.
#pragma once
#include <string>
#include <vector>

#include "base/folder_batch.h"
#include "base/fs.h"
#include "base/progress.h"

struct PlannedRename {
  std::string from;  // full path (GBK)
  std::string to;    // full path, or a bare name in from's folder
  // How the new name is spelt on disk where no item holds it: Any follows from's spelling.
  fs::NameCoding coding = fs::NameCoding::Any;
  bool skip = false;  // left as it is, but counted in the progress
};

// Renames every item in place (its folder made current, its read-only mark cleared, as
// RenameInPlace does). An item whose target another item of the plan still holds waits until
// that item has left; a cycle is entered through a temporary name in the folder of one of its
// items. An item whose target anything else holds, or that is missing, fails silently. After
// each chain of items the progress is told the count of items dealt with and the title that
// title(done) gives; when it says stop, no further chain is begun. Gives, per item, whether it
// was renamed. The items are looked up and renamed through folders (the caller's, when it has
// looked up the plan's items already, or one of its own).
std::vector<bool> RenameAll(const std::vector<PlannedRename>& plan, Progress& progress,
                            std::string (*title)(size_t done, size_t total) = nullptr,
                            fs::FolderBatch* folders = nullptr);
// Tells the folders how many of the plan's items each folder holds (before any lookup).
void ExpectPlan(fs::FolderBatch& folders, const std::vector<PlannedRename>& plan);
