// The replacement of one pair in every file of a large folder, through the window's commands:
// the quick engine ("a替换字符_快速", journal included) and the stable engine through the editor's
// display ("b替换字符_稳定"). QUORVEL_TREE names the folder (bench/replace_vs_sed.sh makes one of
// GBK files and copies it afresh for every run); QUORVEL_FIND and QUORVEL_REPLACE give the pair
// as UTF-8. A run changes the files, so each benchmark runs once per start.
// The two "SmallFiles" benchmarks need no folder: on 10,000 files of 1 KB each they time the
// quick command against a bare loop doing the work alone (read, replace, rewrite through the
// journal), so the command's own cost per file (progress title, lists, caption) shows.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "bench_form.h"
#include "base/fs.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "undo/rewrite_journal.h"

namespace {

struct Bench : BenchForm {
  std::string find, replacement;

  bool Open(benchmark::State& state) {
    const char* tree = std::getenv("QUORVEL_TREE");
    const char* f = std::getenv("QUORVEL_FIND");
    const char* r = std::getenv("QUORVEL_REPLACE");
    if (!tree || !f || !r) {
      state.SkipWithError("set QUORVEL_TREE, QUORVEL_FIND and QUORVEL_REPLACE");
      return false;
    }
    find = gbk::FromUtf8(f);
    replacement = gbk::FromUtf8(r);
    if (!form) {
      state.SkipWithError("no temporary folder");
      return false;
    }

    std::string dir = fs::FromNative(fs::DiskName(tree));
    std::vector<fs::Entry> entries;
    fs::ListDir(dir, entries);
    std::vector<std::string> files;
    for (const fs::Entry& e : entries)
      if (!e.isDir) files.push_back(dir + "/" + e.name);
    std::sort(files.begin(), files.end());
    form->ListBox4.Assign(files);
    state.counters["files"] = static_cast<double>(files.size());
    return true;
  }
};

void BM_QuickReplace(benchmark::State& state) {
  Bench b;
  if (!b.Open(state)) return;
  for (auto _ : state) {
    b.dialogs.QueueYes();
    for (const std::string& a : {b.find, b.replacement, std::string("0"), std::string("0")}) b.dialogs.QueueText(a);
    FireResult r = RunHandler(*b.form, "N42Click", Event{});
    if (r.failed) state.SkipWithError(r.error.c_str());
  }
}
BENCHMARK(BM_QuickReplace)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StableReplace(benchmark::State& state) {
  Bench b;
  if (!b.Open(state)) return;
  b.form->Edit19.SetText(b.find);
  b.form->Edit20.SetText(b.replacement);
  for (auto _ : state) {
    FireResult r = RunHandler(*b.form, "N210Click", Event{});
    if (r.failed) state.SkipWithError(r.error.c_str());
  }
}
BENCHMARK(BM_StableReplace)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A temporary folder of 10,000 small GBK files holding the pair's find text.
struct SmallFiles {
  std::string dir;
  std::vector<std::string> files;
  SmallFiles() {
    char tmpl[] = "/tmp/quorvel-bench-small-XXXXXX";
    if (!::mkdtemp(tmpl)) return;
    dir = tmpl;
    for (int i = 0; i < 10000; ++i) files.push_back(dir + "/" + std::to_string(i) + ".txt");
  }
  void Fill() const {
    std::string text;
    for (int k = 0; k < 10; ++k) text += "第一章 旧词 正文正文正文正文正文正文正文正文正文正文正文正文正文\r\n";
    for (const std::string& f : files) fs::WriteFile(f, text);
  }
  ~SmallFiles() {
    if (dir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_QuickReplaceSmallFiles(benchmark::State& state) {
  SmallFiles small;
  Bench b;
  ::setenv("QUORVEL_TREE", small.dir.c_str(), 1);
  ::setenv("QUORVEL_FIND", "-", 0);
  ::setenv("QUORVEL_REPLACE", "-", 0);
  small.Fill();
  if (!b.Open(state)) return;
  b.find = "旧词";  // GBK already
  b.replacement = "新词";
  for (auto _ : state) {
    b.dialogs.QueueYes();
    for (const std::string& a : {b.find, b.replacement, std::string("0"), std::string("0")}) b.dialogs.QueueText(a);
    FireResult r = RunHandler(*b.form, "N42Click", Event{});
    if (r.failed) state.SkipWithError(r.error.c_str());
    state.PauseTiming();
    small.Fill();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_QuickReplaceSmallFiles)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareLoopSmallFiles(benchmark::State& state) {
  SmallFiles small;
  small.Fill();
  const std::string find = "旧词", rep = "新词";
  char tmpl[] = "/tmp/quorvel-bench-home-XXXXXX";
  if (!::mkdtemp(tmpl)) return;
  const std::string home = std::string(tmpl) + "/";
  for (auto _ : state) {
    RewriteJournal journal(home, home);
    for (const std::string& f : small.files) {
      std::string text;
      if (!fs::ReadFile(f, text) || !IsTextContent(text) || text.find(find) == std::string::npos) continue;
      journal.Rewrite(f, ReplaceAll(text, find, rep) + "\r\n");
    }
    journal.Close();
    state.PauseTiming();
    small.Fill();
    state.ResumeTiming();
  }
  std::error_code ec;
  std::filesystem::remove_all(home, ec);
}
BENCHMARK(BM_BareLoopSmallFiles)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
