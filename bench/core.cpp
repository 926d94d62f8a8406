// The replace engine on large texts, in MB/s of source text.
#include <benchmark/benchmark.h>

#include <random>

#include "base/helpers.h"

namespace {

// 50 MB of text with runs of 1 to 8 blanks between words.
const std::string& BlankText() {
  static const std::string text = [] {
    std::string s;
    s.reserve(50 << 20);
    std::mt19937 rng(7);
    while (s.size() < (50u << 20)) {
      s += "第一章abc";
      s.append(1 + rng() % 8, ' ');
    }
    return s;
  }();
  return text;
}

void BM_CollapseBlanks(benchmark::State& state) {
  const std::string& text = BlankText();
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceAll(text, "  ", " "));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_CollapseBlanks)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the blank collapse over a file does it: in place, over the text as read.
void BM_CollapseBlanksInPlace(benchmark::State& state) {
  const std::string& text = BlankText();
  std::string work;
  for (auto _ : state) {
    state.PauseTiming();
    work.assign(text);
    state.ResumeTiming();
    benchmark::DoNotOptimize(ReplaceAllInPlace(work, "  ", " "));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_CollapseBlanksInPlace)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MillionReplacements(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 1'000'000; ++i) text += "<br>line of text ";
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceAll(text, "<br>", "\r\n"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_MillionReplacements)->Unit(benchmark::kMillisecond)->UseRealTime();

// A find text the text does not hold: the vector search alone.
void BM_NoOccurrence(benchmark::State& state) {
  const std::string& text = BlankText();
  std::string work = text;
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceAllInPlace(work, "没有", "x"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_NoOccurrence)->Unit(benchmark::kMillisecond)->UseRealTime();

// The editor's replace-all, which ignores the case of ASCII letters.
void BM_EditorReplaceAll(benchmark::State& state) {
  const std::string& text = BlankText();
  std::string work;
  for (auto _ : state) {
    state.PauseTiming();
    work.assign(text);
    state.ResumeTiming();
    size_t caret;
    benchmark::DoNotOptimize(ReplaceEachFrom(work, 0, TextFinder("ABC", true), "xy", caret));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_EditorReplaceAll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RareOccurrences(benchmark::State& state) {
  const std::string& text = BlankText();
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceAll(text, "第一章abc ", "x"));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_RareOccurrences)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
