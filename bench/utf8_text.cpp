// UTF-8 text in memory, in MB/s of the GBK text it holds: telling that it is UTF-8, the two
// conversions, the quick replace three ways (on GBK, on UTF-8 directly, and on UTF-8 through
// its GB18030 form), and the HTML conversion of a page as the batch makes it, three ways (on GBK,
// on UTF-8 converted in and out, on UTF-8's own bytes), with the cuts of its pieces alone.
#include <benchmark/benchmark.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/replace_engine.h"
#include "base/text_encoding.h"
#include "base/utf8_gb_cuts.h"
#include "base/utf8_replace.h"
#include "textkit/html_to_text.h"

namespace {

// 20 MB of GBK chapters: lines of common characters, now and then "旧词".
const std::string& Gbk() {
  // The generator has a fixed seed, so the text is the same on every run. Each line holds 20 to 59
  // two-byte characters, with lead bytes 0xB0 to 0xD7 and trail bytes 0xA1 to 0xFE. At the
  // eleventh character, roughly one line in twenty also gets the replaced word. The loop stops
  // once 20 MiB is reached, so the last line finishes past that size.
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

// Built once from Gbk(), so every UTF-8 benchmark works on the same content as the GBK ones.
const std::string& Utf8() {
  static const std::string text = [] {
    std::string u;
    gbk::ToUtf8Exact(Gbk(), u);
    return u;
  }();
  return text;
}

// Rates are always set in bytes of the GBK text, whatever size the UTF-8 form has, so the GBK and
// UTF-8 figures compare directly.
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

// ReplaceAllInPlace changes work. It is copied back untimed on each iteration so every run has the
// same words to replace.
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
  // The replacer is made once, outside the timing. Inside each iteration, detection runs before
  // the replace.
  const std::optional<Utf8Replace> d = Utf8Replace::For("旧词", "新词");
  std::string work;
  for (auto _ : state) {
    state.PauseTiming();
    work = Utf8();
    state.ResumeTiming();
    benchmark::DoNotOptimize(textenc::Detect(work));
    // When the pair has no direct UTF-8 replacer, or the text is not aligned for it, the benchmark
    // stops with an error instead of timing a different path.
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
  // The whole round trip is timed: UTF-8 to GB18030, the replace, and back. Because text is
  // rebuilt from Utf8() each time, no untimed reset is needed.
  for (auto _ : state) {
    gbk::FromUtf8Exact(Utf8(), text);
    ReplaceAllInPlace(text, "旧词", "新词");
    benchmark::DoNotOptimize(gbk::ToUtf8Exact(text, out));
  }
  Done(state);
}
BENCHMARK(BM_QuickReplaceUtf8Converted)->Unit(benchmark::kMillisecond);

// Saved pages of those chapters, each of 240 lines (about 24 KB of GBK), as
// bench/encodings_vs_gbk.sh makes them: a paragraph a line, a script at the end.
const std::vector<std::string>& GbkPages() {
  static const std::vector<std::string> pages = [] {
    std::vector<std::string> v;
    const std::string& text = Gbk();
    size_t at = 0;
    for (int i = 1; i <= 80; ++i) {
      std::string page = "<html><head><title>第" + std::to_string(i) + "章</title></head><body>";
      for (int line = 0; line < 240; ++line) {
        const size_t end = text.find("\r\n", at);
        page += "<p>" + text.substr(at, end - at) + "</p>\r\n";
        at = end + 2;
      }
      v.push_back(page + "<script>var a=1;</script></body></html>\r\n");
    }
    return v;
  }();
  return pages;
}

const std::vector<std::string>& Utf8Pages() {
  static const std::vector<std::string> pages = [] {
    std::vector<std::string> v;
    for (const std::string& p : GbkPages()) {
      v.emplace_back();
      gbk::ToUtf8Exact(p, v.back());
    }
    return v;
  }();
  return pages;
}

// Only HTML parsing is switched on. Every other option keeps its default.
ConvertOptions PageOptions() {
  ConvertOptions o;
  o.parseHtml = true;
  return o;
}

// Counts the GBK pages' sizes for all four page benchmarks, so their rates share one byte count.
void PagesDone(benchmark::State& state) {
  int64_t bytes = 0;
  for (const std::string& p : GbkPages()) bytes += static_cast<int64_t>(p.size());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}

void BM_PagesGbk(benchmark::State& state) {
  const ConvertOptions o = PageOptions();
  for (auto _ : state)
    for (const std::string& page : GbkPages()) {
      const std::optional<std::string> made = ConvertForRewrite(o, page, ConvertMode::Clean);
      benchmark::DoNotOptimize(made && *made != page);
    }
  PagesDone(state);
}
BENCHMARK(BM_PagesGbk)->Unit(benchmark::kMillisecond);

void BM_PagesUtf8Converted(benchmark::State& state) {
  const ConvertOptions o = PageOptions();
  std::string text, bytes;
  for (auto _ : state)
    for (const std::string& page : Utf8Pages()) {
      text = page;
      // The form returned here is the one used to turn the result back into bytes. That happens
      // only when the conversion changed the page.
      const textenc::Form form = textenc::ToText(text, true);
      const std::optional<std::string> made = ConvertForRewrite(o, text, ConvertMode::Clean);
      if (made && *made != text) benchmark::DoNotOptimize(textenc::Encode(*made, form, bytes));
    }
  PagesDone(state);
}
BENCHMARK(BM_PagesUtf8Converted)->Unit(benchmark::kMillisecond);

void BM_PagesUtf8OwnBytes(benchmark::State& state) {
  const ConvertOptions o = PageOptions();
  std::string text;
  for (auto _ : state)
    for (const std::string& page : Utf8Pages()) {
      text = page;
      benchmark::DoNotOptimize(textenc::ToTextButUtf8(text, true));
      std::optional<std::string> made;
      // When the conversion cannot run on the UTF-8 bytes themselves, the benchmark stops with an
      // error and returns before PagesDone.
      if (!ConvertUtf8ForRewrite(o, text, ConvertMode::Clean, made)) {
        state.SkipWithError("not converted on its own bytes");
        return;
      }
      benchmark::DoNotOptimize(made && *made != text);
    }
  PagesDone(state);
}
BENCHMARK(BM_PagesUtf8OwnBytes)->Unit(benchmark::kMillisecond);

void BM_PagesUtf8Cuts(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& page : Utf8Pages()) {
      size_t size;
      // Times only the cutting of each page into pieces of kConvertChunkSize. The size it reports
      // is not used.
      benchmark::DoNotOptimize(Utf8GbCuts(page, kConvertChunkSize, size));
    }
  PagesDone(state);
}
BENCHMARK(BM_PagesUtf8Cuts)->Unit(benchmark::kMillisecond);

}  // namespace
