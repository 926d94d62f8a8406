// The progress bar of long batches: shown after half a second with the counts, Esc and the stop
// button stop the batch between two items, and no other input reaches the window meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <functional>

#include "batch_bar.h"
#include "qt_ports.h"
#include "qt_text.h"
#include "gui_app.h"

namespace {

class BatchBarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureApp();
    win = std::make_unique<QMainWindow>();
    other = new QPushButton("other", win.get());
    win->setCentralWidget(other);
    QObject::connect(other, &QPushButton::clicked, [this] { ++otherClicks; });
    win->resize(400, 300);
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
    port.SetWindow(win.get());
  }
  // A batch of n items of 5 ms each through the window port, as TForm1::Batch drives it; at
  // `at` ms `meanwhile` runs (as the person would act). Gives the items done.
  size_t RunBatch(size_t n, int at, const std::function<void()>& meanwhile) {
    if (meanwhile) QTimer::singleShot(at, win.get(), meanwhile);
    size_t done = 0;
    for (; done < n; ++done) {
      QThread::msleep(5);
      if (!port.BatchProgress(done + 1, n)) {
        ++done;
        break;
      }
    }
    port.BatchEnded();
    return done;
  }

  qtx::QtWindow port;
  std::unique_ptr<QMainWindow> win;
  QPushButton* other = nullptr;
  int otherClicks = 0;
};

TEST_F(BatchBarTest, EscStopsALongBatchAndNothingElseGetsIn) {
  bool shown = false;
  QString count;
  size_t done = RunBatch(1000, 800, [&] {
    shown = win->statusBar()->isVisible();
    count = port.Bar()->Label()->text();
    QTest::mouseClick(other, Qt::LeftButton);
    QTest::keyClick(other, Qt::Key_A);
    QTest::keyClick(win.get(), Qt::Key_Escape);
  });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(count.startsWith(qtx::Q("已完成 "))) << count.toStdString();
  EXPECT_TRUE(count.contains(qtx::Q("　剩余 "))) << count.toStdString();
  EXPECT_GT(done, 50u);
  EXPECT_LT(done, 1000u);
  EXPECT_EQ(otherClicks, 0);
  // Over: the bar goes and the window takes input again.
  EXPECT_FALSE(win->statusBar()->isVisible());
  QTest::mouseClick(other, Qt::LeftButton);
  EXPECT_EQ(otherClicks, 1);
}

TEST_F(BatchBarTest, TheStopButtonStopsAndAShortBatchShowsNoBar) {
  size_t done = RunBatch(1000, 700, [&] { QTest::mouseClick(port.Bar()->StopButton(), Qt::LeftButton); });
  EXPECT_LT(done, 1000u);

  bool everShown = false;
  QElapsedTimer took;
  took.start();
  for (size_t i = 1; i <= 20; ++i) {
    QThread::msleep(5);
    EXPECT_TRUE(port.BatchProgress(i, 20));
    everShown = everShown || port.Bar()->Shown();
  }
  port.BatchEnded();
  // (A machine so loaded that 20 short steps took half a second shows the bar, rightly.)
  if (took.elapsed() < qtx::BatchBar::kShowAfterMs) {
    EXPECT_FALSE(everShown);
  }
}

TEST_F(BatchBarTest, ClosingTheWindowDuringABatchStopsItAndKeepsTheWindow) {
  size_t done = RunBatch(1000, 600, [&] { win->close(); });
  EXPECT_LT(done, 1000u);
  EXPECT_TRUE(win->isVisible());
}

// A command that asks something in the middle of its batch gets its answer: the box is not
// the window, and takes its input.
TEST_F(BatchBarTest, ABoxShownDuringTheBatchTakesItsInput) {
  bool answered = false;
  size_t done = RunBatch(300, 100, [&] {
    QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Yes | QMessageBox::No, win.get());
    QTimer::singleShot(50, &box, [&] { QTest::mouseClick(box.button(QMessageBox::Yes), Qt::LeftButton); });
    answered = box.exec() == QMessageBox::Yes;
  });
  EXPECT_TRUE(answered);
  EXPECT_EQ(done, 300u);
}

}  // namespace
