// The progress of a long batch in the window's status line: the count done and left, a bar and
// a stop button. Between two files of a batch it lets the window repaint and takes the person's
// input, but only Esc and the stop button: every other key or click is dropped, so no other
// command runs inside the batch and no list changes under it.
#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <cstddef>

class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QWidget;

namespace qtx {

class BatchBar : public QObject {
  Q_OBJECT
 public:
  explicit BatchBar(QMainWindow* window);
  ~BatchBar() override;

  // done of total items are finished. False once the person asked to stop. The bar shows once
  // the batch has run for half a second.
  bool Step(size_t done, size_t total);
  // The batch is over (stopped or not): the bar goes and input flows again.
  void End();

  bool Running() const { return running_; }
  bool Shown() const { return shown_; }
  QPushButton* StopButton() const { return stop_; }
  QLabel* Label() const { return label_; }

  static constexpr int kShowAfterMs = 500;
  static constexpr int kInputEveryMs = 40;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  void Show(size_t done, size_t total);

  QPointer<QMainWindow> window_;
  QWidget* bar_ = nullptr;
  QLabel* label_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* stop_ = nullptr;
  QElapsedTimer started_, lastInput_;
  bool running_ = false, shown_ = false, stopAsked_ = false, inInput_ = false;
};

}  // namespace qtx
