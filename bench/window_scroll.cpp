// Scrolling the window's lists when they hold a folder of 100,000 files: the real window, shown
// (off screen unless a platform is set), browsed into the folder so ListBox1..ListBox4 hold every
// file. Each iteration is one scrolling step followed by a synchronous repaint of the list; the
// worst step is reported beside the mean. A step under 16 ms (one frame at 60 Hz) is no visible
// stall. The folder comes from QUORVEL_DIR, or is made here with Chinese names and removed after.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "window_support.h"

namespace {

constexpr double kGoalMs = 16.0;

// The window on the big folder, built once for all the benchmarks of this program.
struct Window : BenchWindow {
  std::string dir;
  std::string error;

  Window() {
    if (const char* d = getenv("QUORVEL_DIR")) {
      dir = fs::FromNative(fs::DiskName(d));
    } else {
      dir = made + "/big";
      fs::ForceDirectories(dir);
      const std::string pre = "第", post = "章 春江花月夜.txt";  // literals are GBK bytes at run time
      for (int i = 1; i <= 100000; ++i) fs::WriteFile(dir + "/" + pre + std::to_string(i) + post, "");
    }
    Open();  // the window starts in an empty folder
    form->DirectoryListBox1.Directory = dir;
    FireResult r = win->Dispatch("DirectoryListBox1", "OnClick", Event{});
    if (r.failed) error = r.error;
    QApplication::processEvents();
  }
};

Window& W() {
  static Window w;
  return w;
}

const char* const kLists[] = {"ListBox1", "ListBox2", "ListBox3", "ListBox4"};

// Runs one scrolling step per iteration on the list state.range(0) (1..4), each followed by a
// synchronous repaint, and reports the worst step.
template <class Step>
void Scroll(benchmark::State& state, Step step) {
  Window& w = W();
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  std::string name = kLists[state.range(0) - 1];
  // ListBox4 sits beside the editor on the text page; the others are on the rename page.
  w.form->PageControl1.ActivePage = name == "ListBox4" ? 3 : 2;
  w.win->Refresh();
  QApplication::processEvents();
  auto* view = qobject_cast<QListView*>(w.win->Widget(name));
  if (!view || !view->isVisible()) {
    state.SkipWithError((name + " is not a visible list view").c_str());
    return;
  }
  QScrollBar* bar = view->verticalScrollBar();
  bar->setValue(0);
  view->viewport()->repaint();
  QApplication::processEvents();
  std::mt19937 rng(12345);
  double worst = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    step(view, bar, rng);
    view->viewport()->repaint();
    QApplication::processEvents();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    worst = std::max(worst, ms);
  }
  state.counters["items"] = view->model()->rowCount();
  state.counters["rows_shown"] = view->viewport()->height() / std::max(1, view->sizeHintForRow(0));
  state.counters["worst_ms"] = worst;
  state.counters["goal_ms"] = kGoalMs;
  state.SetLabel(name + (worst < kGoalMs ? " worst step under 16 ms" : " WORST STEP OVER 16 ms"));
}

// One page down (back to the top at the end), as a click in the scroll bar's trough.
void BM_ScrollPage(benchmark::State& state) {
  Scroll(state, [](QListView*, QScrollBar* bar, std::mt19937&) {
    bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
  });
}
BENCHMARK(BM_ScrollPage)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

// A jump to a random place, as dragging the scroll bar's thumb.
void BM_ScrollJump(benchmark::State& state) {
  Scroll(state, [](QListView*, QScrollBar* bar, std::mt19937& rng) {
    bar->setValue(std::uniform_int_distribution<int>(0, bar->maximum())(rng));
  });
}
BENCHMARK(BM_ScrollJump)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

// One notch of the mouse wheel down, delivered through the window's event hooks.
void BM_ScrollWheel(benchmark::State& state) {
  Scroll(state, [](QListView* view, QScrollBar* bar, std::mt19937&) {
    if (bar->value() >= bar->maximum()) bar->setValue(0);
    QPointF at(5, 5);
    QWheelEvent e(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(view->viewport(), &e);
  });
}
BENCHMARK(BM_ScrollWheel)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(300)->UseRealTime();

// One Page Down key in the list: the current item moves a page (selecting it, as a click does),
// so the key's handlers run and the window refreshes.
void BM_ScrollKeyPageDown(benchmark::State& state) {
  Scroll(state, [](QListView* view, QScrollBar* bar, std::mt19937&) {
    if (bar->value() >= bar->maximum()) {
      view->setCurrentIndex(view->model()->index(0, 0));
      bar->setValue(0);
    }
    QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
  });
}
BENCHMARK(BM_ScrollKeyPageDown)->DenseRange(1, 4)->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();

// What every handler costs the window afterwards with the lists full: one refresh in which
// nothing changed (it still checks the 4 x 100,000 items for changes).
void BM_RefreshWithFullLists(benchmark::State& state) {
  Window& w = W();
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  for (auto _ : state) w.win->Refresh();
  state.counters["items"] = w.form->ListBox1.Count();
}
BENCHMARK(BM_RefreshWithFullLists)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace
