// The batch rename's plan as the lists stand, for the views and the refused rows' report:
// ListBox1's items to SanitizeName(ListBox2) + "." + ListBox3, row by row.
#pragma once
#include <vector>

#include "form/form.h"
#include "undo/plan_check.h"

// The rows both ListBox1 and ListBox2 have; a missing extension counts as none. The items
// point into ListBox1: they hold while it is unchanged.
std::vector<PlanItem> ListPlan(const TForm1& f);

// What the batch rename would do with the lists now.
PlanCheck CheckLists(const TForm1& f, PlanDisk& disk);

// "改名 R 个，未变 U 个，N 个文件不能改名：name（reason）": the counts of a check, for the
// status line.
std::string PlanCounts(const PlanCheck& check, const std::vector<PlanItem>& items);

// What the views show of the plan: checked again whenever ListBox1, ListBox2 or ListBox3
// changed, against listings of the folders read once per ListBox1 (so an edit of the names costs
// no disk access).
struct ListPlanView {
  PlanCheck check;
  std::string status;  // "N 个文件不能改名：name（reason）", empty when none is refused
  uint64_t versions[3] = {~0ull, ~0ull, ~0ull};
  ListingDisk disk;
};
// Checks again when a list changed; true when it did.
bool RecheckListPlan(TForm1& f);
// The disk changed under the lists (a deletion): the next check reads the folders again.
void ForgetListPlanDisk(TForm1& f);
