/*
 * Builds the batch rename's plan from ListBox1 (sources), ListBox2 (names) and ListBox3
 * (extensions), row by row, and checks it against a PlanDisk. RecheckListPlan keeps the last check
 * in the form's ListPlanView and redoes it only when one of the three lists' version counters
 * moved. Only a new ListBox1 version drops the cached folder listings. ListPlan's items point into
 * ListBox1, so they must be used before ListBox1 changes.
 */
#include "workspace/list_plan.h"

#include <algorithm>

#include "base/helpers.h"

std::vector<PlanItem> ListPlan(const TForm1& f) {
  const std::vector<std::string>& sources = f.ListBox1.Items.Vec();
  const std::vector<std::string>& names = f.ListBox2.Items.Vec();
  const std::vector<std::string>& exts = f.ListBox3.Items.Vec();
  // Rows past the shorter of ListBox1 and ListBox2 are left out: 5 sources and 3 names give 3
  // items.
  const size_t n = std::min(sources.size(), names.size());
  std::vector<PlanItem> items(n);
  for (size_t i = 0; i < n; ++i) {
    items[i].from = &sources[i];
    std::string& to = items[i].to = SanitizeName(names[i]);
    to += '.';
    // Without an extension row the dot stays: name "a" gives "a.".
    if (i < exts.size()) to += exts[i];
  }
  return items;
}

PlanCheck CheckLists(const TForm1& f, PlanDisk& disk) { return CheckPlan(ListPlan(f), disk); }

std::string PlanCounts(const PlanCheck& check, const std::vector<PlanItem>& items) {
  std::string text = "改名 " + std::to_string(check.renamed) + " 个，未变 " + std::to_string(check.unchanged) + " 个";
  if (check.refused) text += "，" + RefusedSummary(check, items);
  return text;
}

bool RecheckListPlan(TForm1& f) {
  ListPlanView& v = f.State<ListPlanView>();
  const uint64_t now[3] = {f.ListBox1.Items.Version(), f.ListBox2.Items.Version(), f.ListBox3.Items.Version()};
  // All three versions match the stored ones: the cached check and status stand.
  if (now[0] == v.versions[0] && now[1] == v.versions[1] && now[2] == v.versions[2]) return false;
  // A new ListBox1 is a new look at the disk (after a batch, a deletion, a browse).
  if (now[0] != v.versions[0]) v.disk.Forget();
  std::copy(std::begin(now), std::end(now), std::begin(v.versions));
  std::vector<PlanItem> items = ListPlan(f);
  v.check = CheckPlan(items, v.disk);
  v.status = RefusedSummary(v.check, items);
  return true;
}

// Sets the stored ListBox1 version to the sentinel, so the next RecheckListPlan sees ListBox1 as
// changed and forgets the disk listings.
void ForgetListPlanDisk(TForm1& f) { f.State<ListPlanView>().versions[0] = ~0ull; }
