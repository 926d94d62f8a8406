// The batch rename of one large folder, journal and refresh included, and the restore of that
// journal. QUORVEL_TREE names a folder of files f1.txt ... fN.txt (bench/rename_vs_perl.sh makes
// one); a run renames them to 第1章.txt ... and back, so the folder is the same after every run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "bench_form.h"
#include "base/fs.h"
#include "rename/batch_rename_commands.h"

namespace {

struct Bench : BenchForm {
  std::string dir, journals;

  bool Open(benchmark::State& state) {
    const char* tree = std::getenv("QUORVEL_TREE");
    if (!tree) {
      state.SkipWithError("set QUORVEL_TREE to a folder of files f1.txt ... fN.txt");
      return false;
    }
    dir = fs::FromNative(fs::DiskName(tree));
    if (!form) {
      state.SkipWithError("no temporary folder");
      return false;
    }
    form->DirectoryListBox1.Directory = dir;
    journals = home + "/改名日记";
    fs::ForceDirectories(journals);
    return true;
  }

  // The lists for renaming every file of the folder to its other name (f1.txt <-> 第1章.txt).
  size_t Prepare() {
    std::vector<fs::Entry> entries;
    fs::ListDir(dir, entries);
    std::vector<std::string> sources, names;
    sources.reserve(entries.size());
    names.reserve(entries.size());
    const std::string head = "第", tail = "章";
    for (const fs::Entry& e : entries) {
      std::string base = e.name.substr(0, e.name.size() - 4);  // less ".txt"
      sources.push_back(dir + "/" + e.name);
      if (base[0] == 'f') names.push_back(head + base.substr(1) + tail);
      else names.push_back(std::string(1, 'f').append(base, head.size(), base.size() - head.size() - tail.size()));
    }
    form->ListBox1.Assign(sources);
    form->ListBox2.Assign(names);
    form->ListBox3.Assign(std::vector<std::string>(sources.size(), "txt"));
    std::vector<fs::Entry> old;
    fs::ListDir(journals, old);
    for (const fs::Entry& j : old) fs::DeleteFile(journals + "/" + j.name);
    return sources.size();
  }

  // The journal, not its hidden companion.
  std::string OnlyJournal() {
    std::vector<fs::Entry> all;
    fs::ListDir(journals, all);
    for (const fs::Entry& e : all)
      if (!e.hidden) return journals + "/" + e.name;
    return std::string();
  }
};

void BM_BatchRename(benchmark::State& state) {
  Bench b;
  if (!b.Open(state)) return;
  size_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    n = b.Prepare();
    state.ResumeTiming();
    BatchRename(*b.form);
  }
  state.counters["files"] = static_cast<double>(n);
}
BENCHMARK(BM_BatchRename)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_RestoreJournal(benchmark::State& state) {
  Bench b;
  if (!b.Open(state)) return;
  size_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    n = b.Prepare();
    BatchRename(*b.form);
    b.dialogs.QueueFiles({b.OnlyJournal()});
    state.ResumeTiming();
    Event e;
    b.form->RadioButton7Click(e);
  }
  state.counters["files"] = static_cast<double>(n);
}
BENCHMARK(BM_RestoreJournal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
