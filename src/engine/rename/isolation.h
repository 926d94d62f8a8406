// Isolating same-name files: every listed file takes its new name in its folder and moves into
// the isolation folder; where the new name was taken, the listed file goes in with "1" added
// before the dot, and the file that held the name goes in too. A name already present in the
// isolation folder leaves that file in its own folder.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "undo/plan_check.h"

struct IsolationItem {
  std::string path;  // the listed file
  std::string name;  // its new name, without the extension
  std::string ext;   // without the dot
};

using Move = std::pair<std::string, std::string>;  // from, to

// Per item, the renames and moves that isolating it does, in order, worked out beforehand
// against exists (what is on disk now): every step listed is one that takes place, so a journal
// of them undoes exactly that. A rename never replaces an item.
std::vector<std::vector<Move>> PlanIsolation(const std::vector<IsolationItem>& items, const std::string& isolationFolder,
                                             const std::function<bool(const std::string&)>& exists);

// The isolation checked before anything moves. An item is refused when its new name cannot be
// used (see CheckPlan: gone, a bad character, empty before the extension, too long) or when it
// would not reach the isolation folder: its name there is taken (Taken), or an earlier item takes
// it (SameTarget, other: that item; the first of two goes). A refused item has no steps at all,
// so it is neither renamed nor moved; the steps of the others are worked out without it.
struct IsolationPlan {
  std::vector<std::vector<Move>> steps;  // per item
  PlanCheck check;                       // per item: Rename (isolated) or Refused
};
IsolationPlan CheckIsolation(const std::vector<IsolationItem>& items, const std::string& isolationFolder,
                             PlanDisk& disk);
