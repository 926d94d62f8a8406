// The file name encodings on one large folder: GBK->UTF-8 of every listed name, journal and
// refresh included. QUORVEL_TREE names a folder of files with GBK names (bench/names_vs_convmv.sh
// makes one); a run converts them to UTF-8 and, untimed, back, so the folder is the same after
// every run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "bench_form.h"
#include "base/fs.h"

namespace {

struct Bench : BenchForm {
  std::string dir;

  bool Open(benchmark::State& state) {
    const char* tree = std::getenv("QUORVEL_TREE");
    if (!tree) {
      state.SkipWithError("set QUORVEL_TREE to a folder of files with GBK names");
      return false;
    }
    dir = fs::FromNative(fs::DiskName(tree));
    if (!form) {
      state.SkipWithError("no temporary folder");
      return false;
    }
    fs::ForceDirectories(home + "/改名日记");
    return true;
  }
  // The folder's files in ListBox1, as browsing it gives them.
  size_t Browse() {
    form->DirectoryListBox1.Directory = dir;
    Event e;
    form->DirectoryListBox1Click(e);
    return form->ListBox1.Items.size();
  }
};

void BM_NamesGbkToUtf8(benchmark::State& state) {
  Bench b;
  if (!b.Open(state)) return;
  size_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    n = b.Browse();
    state.ResumeTiming();
    Event e;
    b.form->NameGbkToUtf8Click(e);
    state.PauseTiming();
    b.form->NameUtf8ToGbkClick(e);
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(n);
}
BENCHMARK(BM_NamesGbkToUtf8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
