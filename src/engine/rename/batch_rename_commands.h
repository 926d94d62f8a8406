// The batch rename: item i of ListBox1 becomes ListBox2[i] + "." + ListBox3[i], journalled as it goes.
#pragma once
#include <cstddef>
#include <vector>

#include "undo/rename_plan.h"

class TForm1;
void BatchRename(TForm1& f);

// Renames the plan's items (new names bare, in each item's folder) as one batch journalled under
// "改名日记" as "ren" + date + "x" + count, the steps recorded as they take place: a new name
// keeps the spelling its item's name has on disk. The plan is checked first: rows that cannot be
// renamed are named and the person asked once whether the others go (No: nothing is renamed);
// they and the rows that keep their names never reach the journal. The status line sums up the
// batch. A batch stopped or killed part way keeps in its journal exactly the renames done. Gives,
// per item, whether it was renamed; nothing when the person declined. Raises EInOutError, renaming nothing, when the journal
// cannot be written.
std::vector<bool> RenameInBatch(TForm1& f, std::vector<PlannedRename>& plan, size_t count);
// The same over a plan that holds each name once.
std::vector<bool> RenameInBatch(TForm1& f, BatchPlan& plan, size_t count);
