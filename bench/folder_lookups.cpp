// The look-ups a batch makes in a listed folder before anything moves: whether each of 100,000
// items with Chinese names is there (the plan check's question about every source), asked at
// once as the check asks them. The folder is made once under /tmp and listed before the timing.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/folder_batch.h"
#include "base/fs.h"
#include "base/gbk.h"

namespace {

constexpr int kItems = 100000;

struct Folder {
  std::string native, path;  // on disk; as the program names it (GBK, "/" at its end)
  std::vector<std::string> items;
  Folder() {
    char tmpl[] = "/tmp/quorvel-lookups-XXXXXX";
    native = ::mkdtemp(tmpl);
    path = fs::FromNative(fs::DiskName(native)) + "/";
    for (int i = 1; i <= kItems; ++i) {
      const std::string name = "第" + std::to_string(i) + "章.txt";
      ::close(::open((native + "/" + gbk::ToUtf8(name)).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
      items.push_back(path + name);
    }
  }
  ~Folder() { (void)::system(("rm -rf '" + native + "'").c_str()); }
};

void BM_ExistAllInAListedFolder(benchmark::State& state) {
  static Folder folder;
  std::vector<char> out;
  std::vector<fs::FolderBatch::Spot> spots;
  auto pathOf = [&](size_t i) { return std::string_view(folder.items[i]); };
  for (auto _ : state) {
    state.PauseTiming();
    fs::FolderBatch batch;
    batch.Expect(folder.path, kItems);
    batch.Exists(folder.items[0]);  // the folder listed
    state.ResumeTiming();
    batch.ExistAll(kItems, pathOf, out, &spots);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["items"] = kItems;
}
BENCHMARK(BM_ExistAllInAListedFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
