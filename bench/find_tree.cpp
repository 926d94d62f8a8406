// FindInTree over a folder tree: QUORVEL_TREE names it (bench/find_vs_gnu.sh makes one).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "workspace/browse.h"
#include "base/fs.h"

namespace {

// Times one full FindInTree walk per iteration for names ending ".txt"; the "found" counter keeps
// the last walk's count.
void BM_FindInTree(benchmark::State& state) {
  const char* tree = std::getenv("QUORVEL_TREE");
  if (!tree) {
    state.SkipWithError("set QUORVEL_TREE to a folder");
    return;
  }
  std::string root = fs::FromNative(fs::DiskName(tree));
  // Ends the root with "/" whether or not QUORVEL_TREE was given with one.
  if (root.back() != '/') root += '/';
  size_t found = 0;
  for (auto _ : state) {
    // A new vector each run holds found to one walk's matches, even if FindInTree appends to out.
    std::vector<std::string> out;
    FindInTree(root, ".txt", out, FindMode::ByExtension);
    found = out.size();
  }
  state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindInTree)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
