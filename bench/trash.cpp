// Deleting to the desktop trash as the commands do it: a folder of many files with the Delete
// key of the folder tree, and many listed files with "删除文件ctr+del".
// QUORVEL_TREE names a folder holding "big" (a folder of files) and "listed" (files);
// bench/trash_vs_tools.sh makes one and sets XDG_DATA_HOME so that the trash is a fresh one on
// the same file system. After each run the items are put back from the trash, untimed.
// Nothing is deleted between runs (see PutEverythingBack).
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "bench_form.h"
#include "base/fs.h"

namespace {

std::string TrashFolder() { return std::string(std::getenv("XDG_DATA_HOME")) + "/Trash"; }

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != "..") names.push_back(n);
  }
  ::closedir(d);
  return names;
}

// Moves every trashed item back to where its .trashinfo says it was, and forgets it.
void PutEverythingBack() {
  std::string trash = TrashFolder();
  for (const std::string& info : Names(trash + "/info")) {
    std::string infoPath = trash + "/info/" + info;
    FILE* f = std::fopen(infoPath.c_str(), "r");
    char line[8192];
    std::string path;
    while (f && std::fgets(line, sizeof line, f)) {
      std::string l = line;
      if (l.rfind("Path=", 0) == 0) path = l.substr(5, l.find('\n') - 5);
    }
    if (f) std::fclose(f);
    std::string decoded;
    for (size_t i = 0; i < path.size(); ++i) {
      if (path[i] == '%' && i + 2 < path.size()) {
        decoded += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        decoded += path[i];
      }
    }
    std::string name = info.substr(0, info.size() - 10);  // less ".trashinfo"
    std::rename((trash + "/files/" + name).c_str(), decoded.c_str());
  }
  // Set aside, not deleted: on ext4 files made soon after many deletions cost far more, which
  // would weigh on the next run.
  static int runs = 0;
  std::rename((trash + "/info").c_str(), (trash + "/info.run" + std::to_string(++runs)).c_str());
}

using Bench = BenchForm;

const char* Tree(benchmark::State& state) {
  const char* tree = std::getenv("QUORVEL_TREE");
  if (!tree || !std::getenv("XDG_DATA_HOME")) state.SkipWithError("set QUORVEL_TREE and XDG_DATA_HOME");
  return tree;
}

void BM_TrashFolder(benchmark::State& state) {
  const char* tree = Tree(state);
  if (!tree) return;
  Bench b;
  std::string big = fs::FromNative(fs::DiskName(tree)) + "/big";
  for (auto _ : state) {
    state.PauseTiming();
    b.form->DirectoryListBox1.Directory = big;
    b.form->FileListBox1.Directory = big;
    Event e;
    e.key = vk::Delete;
    state.ResumeTiming();
    b.form->DirectoryListBox1KeyDown(e);
    state.PauseTiming();
    if (fs::Exists(big)) state.SkipWithError("the folder was not deleted");
    PutEverythingBack();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TrashFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_TrashListed(benchmark::State& state) {
  const char* tree = Tree(state);
  if (!tree) return;
  Bench b;
  std::string listed = fs::FromNative(fs::DiskName(tree)) + "/listed";
  size_t count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<fs::Entry> entries;
    fs::ListDir(listed, entries);
    std::vector<std::string> items;
    items.reserve(entries.size());
    for (const fs::Entry& e : entries) items.push_back(listed + "/" + e.name);
    count = items.size();
    b.form->ListBox1.Assign(items);
    for (size_t i = 0; i < items.size(); ++i) b.form->ListBox1.SetSelected(static_cast<int>(i), true);
    Event e;
    state.ResumeTiming();
    b.form->N71Click(e);
    state.PauseTiming();
    std::vector<fs::Entry> left;
    fs::ListDir(listed, left);
    if (!left.empty()) state.SkipWithError("files were left");
    PutEverythingBack();
    state.ResumeTiming();
  }
  state.counters["files"] = static_cast<double>(count);
}
BENCHMARK(BM_TrashListed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
