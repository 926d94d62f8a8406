// Moving the listed files into another folder, journal included, as the menu entry does it.
// QUORVEL_TREE names a folder holding "src" with the files and "dst" (bench/moves_vs_mv.sh
// makes one); each run moves them from whichever of the two holds them into the other.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "bench_form.h"
#include "base/fs.h"

namespace {

void BM_MoveListed(benchmark::State& state) {
  const char* tree = std::getenv("QUORVEL_TREE");
  if (!tree) {
    state.SkipWithError("set QUORVEL_TREE to a folder holding src and dst");
    return;
  }
  std::string base = fs::FromNative(fs::DiskName(tree));
  BenchForm b;
  if (!b.form) {
    state.SkipWithError("no temporary folder");
    return;
  }
  TForm1& form = *b.form;
  std::string journals = b.home + "/移动日记";
  size_t moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string from = base + "/src", to = base + "/dst";
    std::vector<fs::Entry> entries;
    fs::ListDir(from, entries);
    if (entries.empty()) {
      std::swap(from, to);
      fs::ListDir(from, entries);
    }
    std::vector<std::string> items;
    items.reserve(entries.size());
    for (const fs::Entry& e : entries) items.push_back(from + "/" + e.name);
    moved = items.size();
    form.ListBox1.Assign(items);
    form.DirectoryListBox1.Directory = from;
    form.FileListBox1.Directory = from;
    b.dialogs.QueueFiles({to + "/选择保存路径"});
    std::vector<fs::Entry> old;
    fs::ListDir(journals, old);
    for (const fs::Entry& j : old) fs::DeleteFile(journals + "/" + j.name);
    fs::ForceDirectories(journals);
    state.ResumeTiming();
    Event e;
    form.N38Click(e);
  }
  state.counters["files"] = static_cast<double>(moved);
}
BENCHMARK(BM_MoveListed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
