// Every name edit of the rename panel over 200,000 names; goal: each well under a second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "names/chinese_numerals.h"

namespace {

constexpr int kNames = 200'000;

// Chapter-like names: 小说第十二章 标题abc 12, with Chinese numerals up to 99.
const std::vector<std::string>& Names() {
  // The list is built once, on the first call, and every benchmark shares it. For example, i = 100
  // gives numeral input "2" (100 % 99 + 1) and trailing number 100. The numerals cycle through 1
  // to 99, and the trailing numbers cycle through 0 to 999. A full-width space follows 章.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    v.reserve(kNames);
    for (int i = 0; i < kNames; ++i)
      v.push_back("小说第" + DigitsToChineseNumerals(std::to_string(i % 99 + 1)) + "章　标题abc " +
                  std::to_string(i % 1000));
    return v;
  }();
  return names;
}

// Members are initialised in declaration order, so the scripted dialogs, shell and window and the
// places under /nonexistent all exist before form takes them.
struct Bench {
  ScriptedDialogs dialogs;
  ScriptedShell shell;
  ScriptedWindow window;
  Places places{"/nonexistent/home/", "/nonexistent/config/", "/nonexistent/123.txt", "", ""};
  TForm1 form{places, dialogs, shell, window};
};

// The prepare step runs once, before the loop. The event's key is set once and reused for every
// firing.
void RunOver(benchmark::State& state, const char* handler, void (*prepare)(TForm1&), int key) {
  Bench b;
  if (prepare) prepare(b.form);
  Event e;
  e.key = key;
  for (auto _ : state) {
    state.PauseTiming();
    // The names are restored untimed before each run, so every timed run edits the same names and
    // not the previous run's output.
    b.form.ListBox2.Items = Names();
    b.form.LetterIndex = 0;
    state.ResumeTiming();
    FireResult r = RunHandler(b.form, handler, e);
    // The message is "not built" when the handler was not built, and the handler's own error text
    // when it failed.
    if (!r.built || r.failed) state.SkipWithError(r.built ? r.error.c_str() : "not built");
    benchmark::DoNotOptimize(b.form.ListBox2.Items.Vec().data());
  }
  // Throughput counts each of the kNames names once per iteration.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kNames);
}

void Fields(TForm1& f) {
  f.Edit3.SetText("3");
  f.Edit4.SetText("2");
  f.Edit5.SetText("3");
  f.Edit6.SetText("4");
  f.Edit1.SetText("2");
  f.Edit2.SetText("5");
}
// Passed as the prepare step, each of these three changes one field or button of the form.
// Benchmarks that pass nullptr leave the form as it was built.
void NoFront(TForm1& f) { f.Edit7.SetText(""); }
void NoEnd(TForm1& f) { f.Edit8.SetText(""); }
void Decorated(TForm1& f) { f.RadioButton4.SetChecked(true); }

// Expands to a benchmark function that runs the handler named by handler, and registers it with
// wall-clock time in milliseconds.
#define NAME_BENCH(id, handler, prepare, key)                                       \
  void id(benchmark::State& state) { RunOver(state, handler, prepare, key); }       \
  BENCHMARK(id)->Unit(benchmark::kMillisecond)->UseRealTime()

NAME_BENCH(BM_Cut, "Edit4DblClick", Fields, 0);
NAME_BENCH(BM_Keep, "Edit6DblClick", Fields, 0);
NAME_BENCH(BM_TextInFront, "Edit8DblClick", NoEnd, 0);
NAME_BENCH(BM_LettersAtTheEnd, "Edit8DblClick", nullptr, 0);
NAME_BENCH(BM_RandomNumbers, "Edit7DblClick", NoFront, 0);
NAME_BENCH(BM_NumberingDecorated, "Edit9DblClick", Decorated, 0);
NAME_BENCH(BM_DecreasingAtTheEnd, "Edit12DblClick", nullptr, 0);
NAME_BENCH(BM_Padding, "Edit1DblClick", nullptr, 0);
NAME_BENCH(BM_UpperCaseByRange, "Edit2DblClick", Fields, 0);
NAME_BENCH(BM_Reverse, "Edit5DblClick", nullptr, 0);
// This is the only benchmark that fires a key-down handler, so it is the only one whose key is not
// 0.
NAME_BENCH(BM_ExtractChinese, "Edit5KeyDown", nullptr, vk::F4);
NAME_BENCH(BM_LeftMarker, "Edit13DblClick", nullptr, 0);
NAME_BENCH(BM_RightMarker, "Edit14DblClick", nullptr, 0);
NAME_BENCH(BM_MiddleCut, "RadioButton1DblClick", Fields, 0);
NAME_BENCH(BM_MiddleKeep, "RadioButton2DblClick", Fields, 0);
NAME_BENCH(BM_ClearAndReplace, "RadioButton3DblClick", nullptr, 0);
NAME_BENCH(BM_ChineseToDigits, "RadioButton4DblClick", nullptr, 0);
NAME_BENCH(BM_DigitsToChinese, "RadioButton5DblClick", nullptr, 0);

}  // namespace
