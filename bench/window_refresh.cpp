// The window's refresh after a handler that changed no list, with ListBox1..ListBox4 holding
// state.range(0) items each: the cost must not grow with the lists. bench/window_refresh.sh
// prints it beside the same measure of an earlier commit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "window_support.h"

namespace {

void BM_RefreshAfterCaptionChange(benchmark::State& state) {
  static BenchWindow& w = *new BenchWindow;  // left for the process end: Qt is gone before statics
  if (!w.form) w.Open();
  const size_t n = static_cast<size_t>(state.range(0));
  std::vector<std::string> items;
  items.reserve(n);
  for (size_t i = 0; i < n; ++i) items.push_back("/tmp/第" + std::to_string(i) + "章.txt");
  for (TListBox* l : {&w.form->ListBox1, &w.form->ListBox2, &w.form->ListBox3, &w.form->ListBox4}) {
    l->Assign(items);
    l->SetSelected(static_cast<int>(n / 2), true);
  }
  w.win->Refresh();  // the lists are shown once
  int k = 0;
  for (auto _ : state) {
    w.form->Caption = "全部记录：" + std::to_string(++k);
    w.win->Refresh();
  }
  state.counters["items"] = static_cast<double>(n);
}
BENCHMARK(BM_RefreshAfterCaptionChange)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
