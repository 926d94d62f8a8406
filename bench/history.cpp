// Opening the history (the handler behind Ctrl+H and "操作历史") with 10,000 journals in the
// program folder: /0 with the history's index in place, as every opening after the first finds
// it (goal: under 200 ms); /1 the first opening, every journal read and the index written;
// /2 with the index and one new batch since. bench/history.sh prints the medians.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "base/fs.h"
#include "bench_form.h"
#include "form/commandmap.h"
#include "rename/history_commands.h"

namespace {

constexpr int kJournals = 10000;

std::string Pairs(const std::string& folder, int n, int items, bool moved) {
  std::string text = "[new-old]\r\n";
  for (int k = 0; k < items; ++k) {
    std::string name = "第" + std::to_string(n) + "卷" + std::to_string(k) + "章.txt";
    text += (moved ? "/data/dest/" : folder) + std::to_string(k) + name + "=" + folder + name + "\r\n";
  }
  return text + "\r\n";
}

// 10,000 journals as the commands write them: renames, moves, folder creations, deletions and
// the rewrite batches that are kept, ten items each, each a second apart.
void MakeJournals(const std::string& exe) {
  for (const char* f : {"改名日记", "移动日记", "创建日记", "删除日记", "改写日记"}) fs::ForceDirectories(exe + f);
  for (int n = 0; n < kJournals; ++n) {
    std::string folder = "/data/books/卷" + std::to_string(n % 97) + "/", path, text;
    switch (n % 10) {
      case 0: case 1: case 2: case 3: case 4:
        path = exe + "改名日记/ren2026-1-" + std::to_string(n % 28 + 1) + "x10-" + std::to_string(n) + ".ini";
        text = Pairs(folder, n, 10, false);
        break;
      case 5: case 6:
        path = exe + "移动日记/fd10-" + std::to_string(n) + ".ini";
        text = Pairs(folder, n, 10, true);
        break;
      case 7: case 8:
        path = exe + "创建日记/jl2026-1-1x10-" + std::to_string(n) + ".ini";
        text = "[filename]\r\n";
        for (int k = 1; k <= 10; ++k)
          text += "na" + std::to_string(k) + "=" + folder + std::to_string(k) + "/" + std::to_string(k) + ".txt\r\ndi" +
                  std::to_string(k) + "=" + folder + std::to_string(k) + "\r\n";
        break;
      default:
        if (n % 500 == 9) {
          std::string batch = exe + "改写日记/rw2026-1-1-" + std::to_string(n);
          fs::ForceDirectories(batch);
          path = batch + "/rw2026-1-1.ini";
          text = "[rewrite]\r\n";
          for (int k = 1; k <= 10; ++k) text += folder + std::to_string(k) + ".htm=" + std::to_string(k) + "\r\n";
          text += "[written]\r\n";
        } else {
          path = exe + "删除日记/del2026-1-1-" + std::to_string(n) + ".ini";
          text = "[deleted]\r\n";
          for (int k = 1; k <= 10; ++k) {
            std::string i = std::to_string(k);
            text += "from" + i + "=" + folder + i + ".txt\r\npath" + i + "=%2Fdata%2F" + i + ".txt\r\ntrash" + i +
                    "=%2Ftrash%2F" + i + ".txt\r\nid" + i + "=2049:" + std::to_string(n * 10 + k) + "\r\n";
          }
        }
    }
    fs::WriteFile(path, text);
    struct timespec t[2] = {{1700000000 + n, 0}, {1700000000 + n, 0}};
    ::utimensat(AT_FDCWD, fs::ToNative(path).c_str(), t, 0);
  }
}

void BM_OpenHistory(benchmark::State& state) {
  static BenchForm b;
  static bool made = false;
  if (!b.form) {
    state.SkipWithError("no temporary folder");
    return;
  }
  if (!made) {
    MakeJournals(b.places.exeDir);
    made = true;
  }
  const int mode = static_cast<int>(state.range(0));
  const std::string index = b.places.exeDir + ".history";
  RunHandler(*b.form, "HistoryClick", Event{});
  int added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (mode == 1) fs::DeleteFile(index);
    if (mode == 2)
      fs::WriteFile(b.places.exeDir + "改名日记/ren2026-2-1x1-" + std::to_string(++added) + ".ini",
                    "[new-old]\r\n/data/b.txt=/data/a.txt\r\n\r\n");
    state.ResumeTiming();
    RunHandler(*b.form, "HistoryClick", Event{});
  }
  size_t n = b.form->State<HistoryView>().entries.size();
  if (n < kJournals) state.SkipWithError("journals missing from the history");
  state.counters["journals"] = static_cast<double>(n);
}
BENCHMARK(BM_OpenHistory)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
