// Traditional and Simplified Chinese in the process: loading a conversion, and converting a
// chapter of text and many short names, through the index built from OpenCC's dictionaries
// against OpenCC's own converter.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "textkit/chinese_script.h"

namespace {

const ScriptConversion& Conversion(int64_t i) { return ScriptConversions()[static_cast<size_t>(i)]; }

// GBK text: pieces of Simplified sentences, shuffled, in lines (Traditional with reverse = true).
std::string Chapter(size_t bytes, bool traditional) {
  static const std::vector<std::string> pieces = {
      "他的头发很长，", "于是后来皇后说：", "我们在里面发展软件。", "理发店的出租车司机", "了解信息的鼠标",
      "第一章 风云", "她干了一杯酒，", "于是他们离开了那里。", "台风过后，天气很好。", "系统里的网络",
      "「你说什么？」", "一千多年的历史", "这本书讲的是一个关于爱情的故事。", "我们一起去吧！",
  };
  std::mt19937 rng(7);
  std::string s;
  while (s.size() < bytes) {
    s += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(rng)];
    if (rng() % 8 == 0) s += "\r\n";
  }
  if (traditional) s = ScriptConverter(ScriptConversions()[1]).Convert(s);
  return s;
}

void BM_Load(benchmark::State& state) {
  for (auto _ : state) {
    ScriptConverter c(Conversion(state.range(0)));
    benchmark::DoNotOptimize(&c);
  }
  state.SetLabel(Conversion(state.range(0)).config);
}
BENCHMARK(BM_Load)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// range(0): the conversion; range(1): 1 through the library's own converter.
void BM_ConvertChapter(benchmark::State& state) {
  const ScriptConversion& c = Conversion(state.range(0));
  const std::string text = Chapter(1 << 20, c.toSimplified);
  ScriptConverter conv(c, state.range(1) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(conv.Convert(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.SetLabel(std::string(c.config) + (state.range(1) ? " library" : " index"));
}
BENCHMARK(BM_ConvertChapter)->ArgsProduct({{0, 1, 7}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_ConvertNames(benchmark::State& state) {
  const ScriptConversion& c = Conversion(0);
  std::vector<std::string> names;
  std::string text = Chapter(100000 * 12, true);
  for (size_t i = 0; i + 12 <= text.size() && names.size() < 100000; i += 12) names.push_back(text.substr(i, 12));
  ScriptConverter conv(c);
  for (auto _ : state)
    for (const std::string& n : names) benchmark::DoNotOptimize(conv.Convert(n));
  state.counters["names"] = static_cast<double>(names.size());
}
BENCHMARK(BM_ConvertNames)->Unit(benchmark::kMillisecond);

}  // namespace
