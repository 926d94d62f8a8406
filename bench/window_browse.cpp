// Browsing a folder of 100,000 files into the four working lists (what the window shows after a
// click in the folder tree), and the memory the lists take. The folder comes from QUORVEL_DIR, or
// is made here. bench/window_vs_find.sh compares it with find -maxdepth 1 on the same folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "base/fs.h"

namespace {

long RssKb() {
  std::ifstream in("/proc/self/status");
  std::string key;
  long value = 0;
  while (in >> key) {
    if (key == "VmRSS:") {
      in >> value;
      return value;
    }
    std::getline(in, key);
  }
  return 0;
}

std::string Folder() {
  static std::string dir = [] {
    if (const char* d = getenv("QUORVEL_DIR")) return fs::FromNative(fs::DiskName(d));
    char tmpl[] = "/tmp/quorvel-bench-XXXXXX";
    std::string root = mkdtemp(tmpl);
    for (int i = 1; i <= 100000; ++i) fs::WriteFile(root + "/" + std::to_string(i) + ".txt", "");
    return root;
  }();
  return dir;
}

void BM_BrowseIntoLists(benchmark::State& state) {
  std::string dir = Folder();
  std::string home = "/tmp/quorvel-bench-home-" + std::to_string(getpid());
  Places places;
  places.exeDir = home + "/";
  places.configDir = home + "/config/";
  places.workFile = home + "/123.txt";
  ScriptedDialogs dialogs;
  ScriptedShell shell;
  ScriptedWindow window;
  long before = RssKb();
  TForm1 form(places, dialogs, shell, window);
  for (auto _ : state) {
    form.DirectoryListBox1.Directory = dir;
    FireResult r = Fire(form, "DirectoryListBox1", "OnClick", Event{});
    if (r.failed) state.SkipWithError(r.error.c_str());
    benchmark::DoNotOptimize(form.ListBox4.Items.Vec().data());
  }
  state.counters["files"] = static_cast<double>(form.ListBox1.Count());
  state.counters["lists_MB"] = static_cast<double>(RssKb() - before) / 1024.0;
  state.counters["rss_MB"] = static_cast<double>(RssKb()) / 1024.0;
}
BENCHMARK(BM_BrowseIntoLists)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
