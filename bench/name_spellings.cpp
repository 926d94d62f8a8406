// The conversions every listed or renamed name goes through, 100,000 Chinese chapter names at a
// time: a GBK name's spellings on disk (its UTF-8 form and whether it converts back unchanged),
// and a name read from disk in UTF-8 taken back to GBK.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/disk_name.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "base/name_spellings.h"

namespace {

constexpr int kNames = 100000;

const std::vector<std::string>& GbkNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    for (int i = 1; i <= kNames; ++i) v.push_back(gbk::FromUtf8("第" + std::to_string(i) + "章.txt"));
    return v;
  }();
  return names;
}

void BM_SpellingsOfChineseNames(benchmark::State& state) {
  const auto& names = GbkNames();
  for (auto _ : state)
    for (const std::string& n : names) benchmark::DoNotOptimize(fs::spelling::SpellingsOf(n));
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_SpellingsOfChineseNames)->Unit(benchmark::kMillisecond);

void BM_FromNativeChineseNames(benchmark::State& state) {
  std::vector<fs::DiskName> disk;
  for (const std::string& n : GbkNames()) disk.emplace_back(gbk::ToUtf8(n));
  for (auto _ : state)
    for (const fs::DiskName& d : disk) benchmark::DoNotOptimize(fs::FromNative(d));
  state.SetItemsProcessed(state.iterations() * kNames);
}
BENCHMARK(BM_FromNativeChineseNames)->Unit(benchmark::kMillisecond);

}  // namespace
