// The title search over a folder of GBK chapter files, as "提取标题" runs it with its left-button
// defaults (the 18 bytes after the marker). QUORVEL_TREE names the folder (bench/find_titles_vs_grep.sh
// makes one) and QUORVEL_MARKER the marker in UTF-8 (default 章).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "bench_form.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "names/title_commands.h"

namespace {

struct Bench : BenchForm {
  std::vector<std::string> names;

  bool Open(benchmark::State& state) {
    const char* tree = std::getenv("QUORVEL_TREE");
    if (!tree) {
      state.SkipWithError("set QUORVEL_TREE to a folder of text files");
      return false;
    }
    if (!form) {
      state.SkipWithError("no temporary folder");
      return false;
    }
    std::string dir = fs::FromNative(fs::DiskName(tree));
    std::vector<fs::Entry> entries;
    fs::ListDir(dir, entries);
    std::sort(entries.begin(), entries.end(), [](const fs::Entry& a, const fs::Entry& b) { return a.name < b.name; });
    std::vector<std::string> paths;
    for (const fs::Entry& e : entries) {
      if (e.isDir) continue;
      paths.push_back(dir + "/" + e.name);
      names.push_back(e.name);
    }
    form->ListBox4.Assign(paths);
    return true;
  }
};

void BM_FindTitles(benchmark::State& state) {
  Bench b;
  if (!b.Open(state)) return;
  const char* m = std::getenv("QUORVEL_MARKER");
  const std::string marker = gbk::FromUtf8(m ? m : "章");
  size_t found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    b.form->ListBox2.Assign(b.names);  // no nofind item: a search of every file
    state.ResumeTiming();
    found = FindTitles(*b.form, b.form->ListBox4, b.form->ListBox2, "-2", "18", marker).found.size();
  }
  state.counters["files"] = static_cast<double>(b.names.size());
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindTitles)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(1);

}  // namespace
