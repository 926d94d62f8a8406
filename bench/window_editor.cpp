// Showing a 20 MB GBK text file in the window's editor, and moving the selection in it once the
// text is there. The real window is shown (off screen unless a platform is set) on its text page.
// The text: 200,000 lines of 49 Chinese characters (98 bytes) and CR LF, 20,000,000 bytes.
// Goal for showing the file: under one second; a selection move is no visible stall under 16 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "window_support.h"

namespace {

constexpr int kLines = 200000;
constexpr int kCharsPerLine = 49;  // two bytes each, then CR LF: 100 bytes a line

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// GB2312 level-1 characters (lead 0xB0..0xD6, trail 0xA1..0xFE), with a Chinese comma or full stop
// now and then.
std::string MakeText() {
  std::string t;
  t.reserve(static_cast<size_t>(kLines) * (2 * kCharsPerLine + 2));
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> lead(0xB0, 0xD6), trail(0xA1, 0xFE), mark(0, 15);
  for (int i = 0; i < kLines; ++i) {
    for (int j = 0; j < kCharsPerLine; ++j) {
      int m = mark(rng);
      if (j > 0 && m == 0) {
        t += "\xA3\xAC";  // ，
      } else if (j == kCharsPerLine - 1 && m < 8) {
        t += "\xA1\xA3";  // 。
      } else {
        t += static_cast<char>(lead(rng));
        t += static_cast<char>(trail(rng));
      }
    }
    t += "\r\n";
  }
  return t;
}

// The window on its text page, built once for all the benchmarks of this program.
struct Window : BenchWindow {
  QPlainTextEdit* editor = nullptr;
  std::string text = MakeText();

  Window() {
    Open();
    form->PageControl1.ActivePage = 3;
    win->Refresh();
    QApplication::processEvents();
    editor = qobject_cast<QPlainTextEdit*>(win->Widget("FnemYenf5"));
  }

  // The engine's text set, pushed into the widget by the window's refresh, and painted.
  void Show(const std::string& t, double* setMs, double* pushMs, double* paintMs) {
    auto t0 = Clock::now();
    form->FnemYenf5.Text = t;
    form->FnemYenf5.SelStart = 0;
    form->FnemYenf5.SelLength = 0;
    form->FnemYenf5.TopLine = 0;
    auto t1 = Clock::now();
    win->Refresh();
    auto t2 = Clock::now();
    editor->viewport()->repaint();
    QApplication::processEvents();
    auto t3 = Clock::now();
    if (setMs) *setMs += Ms(t0, t1);
    if (pushMs) *pushMs += Ms(t1, t2);
    if (paintMs) *paintMs += Ms(t2, t3);
  }
};

Window& W() {
  static Window w;
  return w;
}

bool Ready(benchmark::State& state, Window& w) {
  if (!w.editor || !w.editor->isVisible()) {
    state.SkipWithError("the editor is not a visible QPlainTextEdit");
    return false;
  }
  return true;
}

// From an empty editor to the 20 MB file shown: engine text set, pushed, laid out and painted.
void BM_ShowTwentyMegabytes(benchmark::State& state) {
  Window& w = W();
  if (!Ready(state, w)) return;
  double set = 0, push = 0, paint = 0, worst = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Show(std::string(), nullptr, nullptr, nullptr);
    state.ResumeTiming();
    auto t0 = Clock::now();
    w.Show(w.text, &set, &push, &paint);
    worst = std::max(worst, Ms(t0, Clock::now()));
  }
  int n = static_cast<int>(state.iterations());
  if (w.editor->document()->blockCount() != kLines + 1)
    state.SkipWithError(("the editor shows " + std::to_string(w.editor->document()->blockCount()) + " lines").c_str());
  state.counters["MB"] = static_cast<double>(w.text.size()) / 1e6;
  state.counters["set_ms"] = set / n;
  state.counters["push_ms"] = push / n;
  state.counters["paint_ms"] = paint / n;
  state.counters["worst_ms"] = worst;
  state.counters["goal_ms"] = 1000;
  state.SetLabel(worst < 1000 ? "under one second" : "OVER ONE SECOND");
}
BENCHMARK(BM_ShowTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Runs one selection move per iteration in the shown 20 MB text, each followed by a repaint of the
// editor, and reports the worst move.
template <class Move>
void MoveSelection(benchmark::State& state, Move move) {
  Window& w = W();
  if (!Ready(state, w)) return;
  if (w.form->FnemYenf5.Text.size() != w.text.size()) w.Show(w.text, nullptr, nullptr, nullptr);
  std::mt19937 rng(7);
  double worst = 0, handled = 0, painted = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::string wrong = move(w, rng);
    auto t1 = Clock::now();
    w.editor->viewport()->repaint();
    QApplication::processEvents();
    auto t2 = Clock::now();
    handled += Ms(t0, t1);
    painted += Ms(t1, t2);
    worst = std::max(worst, Ms(t0, t2));
    if (!wrong.empty()) {
      state.SkipWithError(wrong.c_str());
      break;
    }
  }
  double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["move_ms"] = handled / n;  // the move, pulled into the engine, its handlers run
  state.counters["paint_ms"] = painted / n;
  state.counters["worst_ms"] = worst;
  state.counters["goal_ms"] = 16;
  state.SetLabel(worst < 16 ? "worst move under 16 ms" : "WORST MOVE OVER 16 ms");
}

// A selection of ten characters at a random place, set in the widget as a click and drag would:
// the window pulls it into the engine (bytes) and runs the selection handler.
void BM_SelectAtRandom(benchmark::State& state) {
  MoveSelection(state, [](Window& w, std::mt19937& rng) -> std::string {
    int line = std::uniform_int_distribution<int>(0, kLines - 1)(rng);
    int col = std::uniform_int_distribution<int>(0, kCharsPerLine - 10)(rng);
    QTextCursor c = w.editor->textCursor();
    c.setPosition(line * (kCharsPerLine + 1) + col);
    c.setPosition(line * (kCharsPerLine + 1) + col + 10, QTextCursor::KeepAnchor);
    w.editor->setTextCursor(c);
    w.editor->centerCursor();
    QApplication::processEvents();
    const TRichEdit& r = w.form->FnemYenf5;
    int at = line * (2 * kCharsPerLine + 2) + 2 * col;
    if (r.SelStart != at || r.SelLength != 20)
      return "the engine has the selection at " + std::to_string(r.SelStart) + "+" + std::to_string(r.SelLength) +
             ", not " + std::to_string(at) + "+20";
    return {};
  });
}
BENCHMARK(BM_SelectAtRandom)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

// Shift+Down in the editor, delivered through the window's event hooks: the selection grows by a
// line and the window carries the key and the selection change to their handlers.
void BM_ShiftDown(benchmark::State& state) {
  MoveSelection(state, [](Window& w, std::mt19937&) -> std::string {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(w.editor, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::ShiftModifier);
    QApplication::sendEvent(w.editor, &release);
    QApplication::processEvents();
    QTextCursor c = w.editor->textCursor();
    int lo = std::min(c.anchor(), c.position()), hi = std::max(c.anchor(), c.position());
    // Both ends sit at the same column, so the selection holds whole lines: 50 units, 100 bytes each.
    const TRichEdit& r = w.form->FnemYenf5;
    if (r.SelLength != (hi - lo) * 2)
      return "the engine's selection is " + std::to_string(r.SelLength) + " bytes for " + std::to_string(hi - lo) +
             " characters";
    return {};
  });
}
BENCHMARK(BM_ShiftDown)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

// What every handler costs the window afterwards with the 20 MB text shown: one refresh in which
// nothing changed.
void BM_RefreshWithTwentyMegabytes(benchmark::State& state) {
  Window& w = W();
  if (!Ready(state, w)) return;
  if (w.form->FnemYenf5.Text.size() != w.text.size()) w.Show(w.text, nullptr, nullptr, nullptr);
  for (auto _ : state) w.win->Refresh();
}
BENCHMARK(BM_RefreshWithTwentyMegabytes)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace
