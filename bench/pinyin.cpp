// GbkToPinyin over 10 MB of Chinese text, in MB/s of input; goal: at least 200 MB/s.
#include <benchmark/benchmark.h>

#include <climits>
#include <string>

#include "names/pinyin.h"

namespace {

// 10 MB of GB2312 characters in a fixed order, with a few letters and digits between.
const std::string& ChineseText() {
  static const std::string text = [] {
    std::string s;
    s.reserve(10 << 20);
    unsigned n = 0;
    while (s.size() < (10u << 20)) {
      n = n * 1103515245u + 12345u;
      unsigned lead = 0xB0 + (n >> 16) % 0x48, trail = 0xA1 + (n >> 8) % 0x5E;
      if (lead == 0xD7 && trail >= 0xFA) trail = 0xA1;
      s += static_cast<char>(lead);
      s += static_cast<char>(trail);
      if (n % 29 == 0) s += "A1";
    }
    return s;
  }();
  return text;
}

void Run(benchmark::State& state, int flags, int separator) {
  const std::string& text = ChineseText();
  for (auto _ : state) {
    std::string out = GbkToPinyin(text, flags, INT_MAX, separator, 6);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_FullSyllablesSpaced(benchmark::State& state) { Run(state, kPinyinFull, 1); }
void BM_FullSyllablesJoined(benchmark::State& state) { Run(state, kPinyinFull, 0); }
void BM_InitialsMarked(benchmark::State& state) { Run(state, kPinyinMarkUnread, 0); }

}  // namespace

BENCHMARK(BM_FullSyllablesSpaced)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FullSyllablesJoined)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_InitialsMarked)->Unit(benchmark::kMillisecond)->UseRealTime();
