// The editor pane: showing a 20 MB text file (display conversion and the position map the
// window's editor is given), stepping to the next file of a 2,000-file list, and the map's
// position look-ups.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include <memory>
#include <random>
#include <string>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "base/fs.h"
#include "editor/display_map.h"
#include "editor/pane_commands.h"

namespace {

// Chapter-like GBK text: Chinese lines with some ASCII, CR LF line ends.
std::string ChapterText(size_t bytes) {
  std::string s;
  s.reserve(bytes + 200);
  std::mt19937 rng(11);
  const std::string words[] = {"第一章", "他说：", "“好的。”", "然后", "Quorvel 2026", "　　", "，", "。"};
  while (s.size() < bytes) {
    int n = 5 + rng() % 30;
    for (int i = 0; i < n; ++i) s += words[rng() % 8];
    s += "\r\n";
  }
  return s;
}

// A form on a fresh temporary folder, as the program runs it.
struct Bench {
  std::string root;
  ScriptedDialogs dialogs;
  ScriptedShell shell;
  ScriptedWindow window;
  Places places;
  std::unique_ptr<TForm1> form;

  Bench() {
    char tmpl[] = "/tmp/quorvel-bench-XXXXXX";
    root = ::mkdtemp(tmpl);
    places.exeDir = root + "/home/";
    places.configDir = root + "/config/";
    places.workFile = root + "/work/123.txt";
    fs::ForceDirectories(places.exeDir);
    fs::ForceDirectories(places.configDir);
    form = std::make_unique<TForm1>(places, dialogs, shell, window);
    form->ExeDir = places.exeDir;
  }
  ~Bench() {
    form.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// Click on a 20 MB file: read, display conversion through the work file, the editor's text;
// then the display form and map that the window's editor is given.
void BM_ShowLargeFile(benchmark::State& state) {
  Bench b;
  std::string file = b.root + "/big.txt";
  fs::WriteFile(file, ChapterText(20u << 20));
  b.form->ListBox4.Items = {file};
  b.form->ListBox4.ItemIndex = 0;
  for (auto _ : state) {
    RunHandler(*b.form, "ListBox4Click", Event{});
    std::u16string shown;
    display::TextMap map(b.form->FnemYenf5.Text, &shown);
    benchmark::DoNotOptimize(map.Units());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (20 << 20));
}
BENCHMARK(BM_ShowLargeFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The display form and map alone, for 20 MB already in memory (or the file QUORVEL_EDITOR_TEXT
// names).
void BM_DisplayMap20MB(benchmark::State& state) {
  std::string text;
  const char* file = std::getenv("QUORVEL_EDITOR_TEXT");
  if (!file || !fs::ReadFile(file, text)) text = ChapterText(20u << 20);
  for (auto _ : state) {
    std::u16string shown;
    display::TextMap map(text, &shown);
    benchmark::DoNotOptimize(shown.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_DisplayMap20MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The file QUORVEL_EDITOR_TEXT read and turned into the display form and map, against glibc's
// iconv reading it and converting it from GB18030 to UTF-16 (what the iconv tool does): both
// in this process, reading included (bench/editor.sh compares them).
void BM_DisplayMapOfFile(benchmark::State& state) {
  const char* file = std::getenv("QUORVEL_EDITOR_TEXT");
  if (!file) {
    state.SkipWithError("set QUORVEL_EDITOR_TEXT to a GBK text file");
    return;
  }
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text;
    if (!fs::ReadFile(file, text)) {
      state.SkipWithError("cannot read QUORVEL_EDITOR_TEXT");
      return;
    }
    std::u16string shown;
    display::TextMap map(text, &shown);
    benchmark::DoNotOptimize(shown.data());
    bytes = text.size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_DisplayMapOfFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IconvOfFile(benchmark::State& state) {
  const char* file = std::getenv("QUORVEL_EDITOR_TEXT");
  if (!file) {
    state.SkipWithError("set QUORVEL_EDITOR_TEXT to a GBK text file");
    return;
  }
  iconv_t cd = iconv_open("UTF-16LE", "GB18030");
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text;
    if (!fs::ReadFile(file, text)) {
      state.SkipWithError("cannot read QUORVEL_EDITOR_TEXT");
      break;
    }
    std::u16string out(text.size() + 2, u'\0');
    char* in = text.data();
    size_t inLeft = text.size();
    char* o = reinterpret_cast<char*>(out.data());
    size_t oLeft = out.size() * 2;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0 && iconv(cd, &in, &inLeft, &o, &oLeft) == static_cast<size_t>(-1)) {
      if (errno == E2BIG) break;
      ++in, --inLeft;  // a byte iconv cannot take is skipped, as the tool's -c does
    }
    out.resize((out.size() * 2 - oLeft) / 2);
    benchmark::DoNotOptimize(out.data());
    bytes = text.size();
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_IconvOfFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// Caret and selection moves: byte positions to display positions and back in a 20 MB text.
void BM_MapLookups(benchmark::State& state) {
  display::TextMap map(ChapterText(20u << 20));
  std::mt19937 rng(5);
  for (auto _ : state) {
    size_t byte = rng() % map.ByteCount();
    size_t unit = map.ToUnitFloor(byte);
    benchmark::DoNotOptimize(map.ToByte(unit));
  }
}
BENCHMARK(BM_MapLookups)->UseRealTime();

// A caret move in a 20 MB text: the status line (line count, caret line and column).
void BM_CaretMove20MB(benchmark::State& state) {
  Bench b;
  b.form->FnemYenf5.Text = ChapterText(20u << 20);
  std::mt19937 rng(3);
  for (auto _ : state) {
    b.form->FnemYenf5.SelStart = static_cast<int>(rng() % b.form->FnemYenf5.Text.size());
    RunHandler(*b.form, "FnemYenf5SelectionChange", Event{});
  }
}
BENCHMARK(BM_CaretMove20MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// "下 翻" with the right button on a list of 2,000 chapter files of 20 KB each.
void BM_StepToNextFile(benchmark::State& state) {
  Bench b;
  std::string text = ChapterText(20 << 10);
  fs::ForceDirectories(b.root + "/book");
  for (int i = 0; i < 2000; ++i) {
    std::string file = b.root + "/book/" + std::to_string(i) + ".txt";
    fs::WriteFile(file, text);
    b.form->ListBox4.Add(file);
  }
  b.form->ListBox4.ItemIndex = 0;
  Event right;
  right.button = MouseButton::Right;
  for (auto _ : state) {
    RunHandler(*b.form, "Button12MouseDown", right);
    display::TextMap map(b.form->FnemYenf5.Text);
    benchmark::DoNotOptimize(map.Units());
  }
}
BENCHMARK(BM_StepToNextFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
