#include "workspace/list_plan.h"

#include <algorithm>

#include "base/helpers.h"

std::vector<PlanItem> ListPlan(const TForm1& f) {
  const std::vector<std::string>& sources = f.ListBox1.Items.Vec();
  const std::vector<std::string>& names = f.ListBox2.Items.Vec();
  const std::vector<std::string>& exts = f.ListBox3.Items.Vec();
  const size_t n = std::min(sources.size(), names.size());
  std::vector<PlanItem> items(n);
  for (size_t i = 0; i < n; ++i) {
    items[i].from = &sources[i];
    items[i].to = SanitizeName(names[i]) + "." + (i < exts.size() ? exts[i] : std::string());
  }
  return items;
}

PlanCheck CheckLists(const TForm1& f, PlanDisk& disk) { return CheckPlan(ListPlan(f), disk); }

std::string PlanCounts(const PlanCheck& check, const std::vector<PlanItem>& items) {
  std::string text = "改名 " + std::to_string(check.renamed) + " 个，未变 " + std::to_string(check.unchanged) + " 个";
  if (check.refused) text += "，" + RefusedSummary(check, items);
  return text;
}
