// The plan check as the views run it: 100,000 rows of a folder of 100,000 files, checked again
// after an edit of the names (the folder's listing read once, as the views keep it), and the
// first check with the folder listed. The goal is well under 100 ms for the re-check.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include "bench_form.h"
#include "base/fs.h"
#include "workspace/list_plan.h"

namespace {

constexpr int kRows = 100000;

struct PlanBench : BenchForm {
  std::string dir;
  PlanBench() {
    if (!form) return;
    dir = home + "/files";
    fs::ForceDirectories(dir);
    std::vector<std::string> sources, names, exts;
    for (int i = 0; i < kRows; ++i) {
      std::string name = "第" + std::to_string(i) + "章";
      ::close(::open(fs::ToNative(dir + "/" + name + ".txt").c_str(), O_CREAT | O_WRONLY, 0644));
      sources.push_back(dir + "/" + name + ".txt");
      // Every tenth row aims at its neighbour's name: refused rows to find and name.
      names.push_back(i % 10 == 9 ? std::to_string(i - 1) : std::to_string(i));
      exts.push_back("txt");
    }
    form->ListBox1.Assign(sources);
    form->ListBox2.Assign(names);
    form->ListBox3.Assign(exts);
  }
};

PlanBench& Bench() {
  static PlanBench b;
  return b;
}

void BM_RecheckAfterAnEdit(benchmark::State& state) {
  PlanBench& b = Bench();
  if (!b.form) return state.SkipWithError("no temporary folder");
  RecheckListPlan(*b.form);  // the listing, read once
  size_t refused = 0;
  for (auto _ : state) {
    b.form->ListBox2.Items.Edit()[5] = "x";  // a name typed: the views check again
    RecheckListPlan(*b.form);
    refused = b.form->State<ListPlanView>().check.refused;
  }
  state.counters["rows"] = kRows;
  state.counters["refused"] = static_cast<double>(refused);
}
BENCHMARK(BM_RecheckAfterAnEdit)->Unit(benchmark::kMillisecond);

void BM_FirstCheckListingTheFolder(benchmark::State& state) {
  PlanBench& b = Bench();
  if (!b.form) return state.SkipWithError("no temporary folder");
  for (auto _ : state) {
    b.form->ListBox1.Items.Edit()[0] = b.form->ListBox1.Items[0];  // a new ListBox1: listed again
    RecheckListPlan(*b.form);
  }
}
BENCHMARK(BM_FirstCheckListingTheFolder)->Unit(benchmark::kMillisecond);

}  // namespace
