// The merge of the listed files into one (Button9) and the split of one text at its headings.
// BM_MergeListed: QUORVEL_TREE names a folder whose "src" holds the files to merge
// (bench/merge_vs_cat.sh makes 3,000 GBK files of about 300 MB); each run merges them into a
// new file beside it. BM_SplitByHeadings: a text of 25, 50 and 100 MB cut into 5,000 files in a
// folder under $TMPDIR (default /tmp).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "bench_form.h"
#include "base/fs.h"
#include "textkit/split.h"
#include "text/split_commands.h"

namespace {

void BM_MergeListed(benchmark::State& state) {
  const char* tree = std::getenv("QUORVEL_TREE");
  if (!tree) {
    state.SkipWithError("set QUORVEL_TREE to a folder holding src");
    return;
  }
  BenchForm b;
  const std::string src = fs::FromNative(fs::DiskName(tree)) + "/src", out = fs::FromNative(fs::DiskName(tree)) + "/merged.txt";
  std::vector<fs::Entry> entries;
  fs::ListDir(src, entries);
  std::vector<std::string> items;
  for (const fs::Entry& e : entries) items.push_back(src + "/" + e.name);
  std::sort(items.begin(), items.end());
  b.form->DirectoryListBox1.Directory = b.form->FileListBox1.Directory = src;
  for (auto _ : state) {
    state.PauseTiming();
    fs::DeleteFile(out);
    b.form->ListBox4.Assign(items);
    b.dialogs.QueueText("篇");
    b.dialogs.QueueFiles({out});
    b.dialogs.QueueNo();
    state.ResumeTiming();
    Event e;
    b.form->Button9Click(e);
  }
  state.counters["files"] = static_cast<double>(items.size());
  state.counters["MB"] = static_cast<double>(fs::FileSize(out)) / 1e6;
  fs::DeleteFile(out);
}
BENCHMARK(BM_MergeListed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A GBK text of about `bytes` bytes with `k` chapters, each starting with its own heading line.
std::string Book(size_t bytes, size_t k, std::vector<std::string>& headings) {
  const std::string para = "　　天下大势，分久必合，合久必分。周末七国分争，并入于秦。\r\n";
  std::string text;
  text.reserve(bytes + k * 32);
  const size_t per = bytes / k;
  for (size_t i = 0; i < k; ++i) {
    headings.push_back("第" + std::to_string(i + 1) + "回 卷终");
    text += headings.back() + "\r\n";
    const size_t end = text.size() + per;
    while (text.size() < end) text += para;
  }
  return text;
}

// The cut alone: where the 5,000 pieces lie.
void BM_CutAtHeadings(benchmark::State& state) {
  std::vector<std::string> headings;
  const std::string text = Book(static_cast<size_t>(state.range(0)) << 20, 5000, headings);
  for (auto _ : state) benchmark::DoNotOptimize(CutAtHeadings(text, headings, 2));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CutAtHeadings)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole split as the button runs it: 5,000 new files in a fresh folder each run.
void BM_SplitByHeadings(benchmark::State& state) {
  BenchForm b;
  std::vector<std::string> headings;
  b.form->FnemYenf5.Text = Book(static_cast<size_t>(state.range(0)) << 20, 5000, headings);
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = b.home + "/pieces" + std::to_string(run++);
    fs::CreateDir(folder);
    b.form->DirectoryListBox1.Directory = folder;
    b.form->ListBox4.Assign(headings);
    b.form->ListBox2.Clear();
    state.ResumeTiming();
    SplitByHeadings(*b.form, 1);
    state.PauseTiming();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.form->FnemYenf5.Text.size()));
}
BENCHMARK(BM_SplitByHeadings)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
