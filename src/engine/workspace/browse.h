// Browsing a folder into the working lists, recursive finds and tree copies.
#pragma once
#include <string>
#include <vector>

#include "base/fs.h"

// The window caption as a list's counters: "全部记录：n　当前：k+1　距后：n-k-1".
std::string CountersCaption(int count, int index);
// The browsed folder's parent path, as the folder part without its slash ("/" for a top folder).
std::string ParentPath(const std::string& folder);

// What FindInTree collects (the numbers are the ones the commands were known by).
enum class FindMode {
  Folders = 2,            // every folder
  FoldersNamed = 3,       // folders whose lower-cased name contains the pattern
  WithExtension = 4,      // every entry with an extension
  ByExtension = 5,        // lower-cased extension (dot included) equal to the pattern
  FilesNamed = 6,         // files whose lower-cased name contains the pattern
};

// Collects the entries below folder (ending in "/") that match the mode. Results come folder
// by folder; links to folders are never descended into.
void FindInTree(const std::string& folder, const std::string& pattern, std::vector<std::string>& out, FindMode mode);

// One move of a tree move: the entry as the walk found it.
struct TreeMove {
  std::string from, to;
  fs::FileId id;
};
// The moves of a tree move, worked out before anything moves by the safe walk (base/walk.h):
// every entry with an extension below folder (ending in "/") goes to dest + its own folder path
// less cutFront, unless its target exists already (a folder that stays is walked into); the
// entries without an extension are listed in `listed`, folder by folder. Links to folders are
// never descended into, nor are folders swapped for one while the walk goes.
void PlanTreeMove(const std::string& folder, const std::string& dest, const std::string& cutFront,
                  std::vector<std::string>& listed, std::vector<TreeMove>& moves);

// Copies the source folder's tree into target (created if missing); existing files are kept.
void CopyTree(const std::string& source, const std::string& target);

// The first removable volume mounted for the user (the old drive A:), empty when none.
std::string RemovableVolume();
