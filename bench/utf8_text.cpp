// UTF-8 text in memory, in MB/s of the GBK text it holds: telling that it is UTF-8, the two
// conversions, and the quick replace three ways (on GBK, on UTF-8 directly, and on UTF-8 through
// its GB18030 form).
#include <benchmark/benchmark.h>

#include <random>

#include "base/gbk.h"
#include "base/replace_engine.h"
#include "base/text_encoding.h"
#include "base/utf8_replace.h"

namespace {

// 20 MB of GBK chapters: lines of common characters, now and then "旧词".
const std::string& Gbk() {
  static const std::string text = [] {
    std::string s;
    std::mt19937 rng(7);
    while (s.size() < (20u << 20)) {
      const int n = 20 + static_cast<int>(rng() % 40);
      for (int k = 0; k < n; ++k) {
        if (k == 10 && rng() % 20 == 0) s += "旧词";
        s += static_cast<char>(0xB0 + rng() % 40);
        s += static_cast<char>(0xA1 + rng() % 94);
      }
      s += "。\r\n";
    }
    return s;
  }();
  return text;
}

const std::string& Utf8() {
  static const std::string text = [] {
    std::string u;
    gbk::ToUtf8Exact(Gbk(), u);
    return u;
  }();
  return text;
}

void Done(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Gbk().size()));
}

void BM_DetectUtf8(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(textenc::Detect(Utf8()));
  Done(state);
}
BENCHMARK(BM_DetectUtf8)->Unit(benchmark::kMillisecond);

void BM_Utf8ToGb18030(benchmark::State& state) {
  std::string out;
  for (auto _ : state) benchmark::DoNotOptimize(gbk::FromUtf8Exact(Utf8(), out));
  Done(state);
}
BENCHMARK(BM_Utf8ToGb18030)->Unit(benchmark::kMillisecond);

void BM_Gb18030ToUtf8(benchmark::State& state) {
  std::string out;
  for (auto _ : state) benchmark::DoNotOptimize(gbk::ToUtf8Exact(Gbk(), out));
  Done(state);
}
BENCHMARK(BM_Gb18030ToUtf8)->Unit(benchmark::kMillisecond);

void BM_QuickReplaceGbk(benchmark::State& state) {
  std::string work;
  for (auto _ : state) {
    state.PauseTiming();
    work = Gbk();
    state.ResumeTiming();
    benchmark::DoNotOptimize(ReplaceAllInPlace(work, "旧词", "新词"));
  }
  Done(state);
}
BENCHMARK(BM_QuickReplaceGbk)->Unit(benchmark::kMillisecond);

void BM_QuickReplaceUtf8Directly(benchmark::State& state) {
  const std::optional<Utf8Replace> d = Utf8Replace::For("旧词", "新词");
  std::string work;
  for (auto _ : state) {
    state.PauseTiming();
    work = Utf8();
    state.ResumeTiming();
    benchmark::DoNotOptimize(textenc::Detect(work));
    if (!d || !d->Aligned(work)) {
      state.SkipWithError("not taken directly");
      break;
    }
    benchmark::DoNotOptimize(d->ReplaceAll(work));
  }
  Done(state);
}
BENCHMARK(BM_QuickReplaceUtf8Directly)->Unit(benchmark::kMillisecond);

void BM_QuickReplaceUtf8Converted(benchmark::State& state) {
  std::string text, out;
  for (auto _ : state) {
    gbk::FromUtf8Exact(Utf8(), text);
    ReplaceAllInPlace(text, "旧词", "新词");
    benchmark::DoNotOptimize(gbk::ToUtf8Exact(text, out));
  }
  Done(state);
}
BENCHMARK(BM_QuickReplaceUtf8Converted)->Unit(benchmark::kMillisecond);

}  // namespace
