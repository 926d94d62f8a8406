#include "batch_bar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

#include "qt_text.h"

namespace qtx {

namespace {

bool IsInput(QEvent::Type t) {
  switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
      return true;
    default:
      return false;
  }
}

}  // namespace

BatchBar::BatchBar(QMainWindow* window) : QObject(window), window_(window) {
  bar_ = new QWidget(window);
  bar_->setObjectName("BatchBar");
  auto* row = new QHBoxLayout(bar_);
  row->setContentsMargins(4, 0, 4, 0);
  label_ = new QLabel(bar_);
  label_->setObjectName("BatchCount");
  progress_ = new QProgressBar(bar_);
  progress_->setObjectName("BatchProgress");
  progress_->setTextVisible(true);
  stop_ = new QPushButton(Q("停止 (Esc)"), bar_);
  stop_->setObjectName("BatchStop");
  stop_->setAutoDefault(false);
  stop_->setFocusPolicy(Qt::NoFocus);
  row->addWidget(label_);
  row->addWidget(progress_, 1);
  row->addWidget(stop_);
  connect(stop_, &QPushButton::clicked, this, [this] { stopAsked_ = true; });
  QStatusBar* status = window->statusBar();
  status->setObjectName("StatusLine");
  status->setSizeGripEnabled(false);
  status->addPermanentWidget(bar_, 1);
  bar_->hide();
  status->hide();
}

BatchBar::~BatchBar() {
  if (running_) qApp->removeEventFilter(this);
}

bool BatchBar::Step(size_t done, size_t total) {
  if (!running_) {
    running_ = true;
    stopAsked_ = false;
    started_.start();
    lastInput_.start();
    qApp->installEventFilter(this);
  }
  // Input is taken a few dozen times a second: often enough for Esc, rare enough to cost the
  // batch nothing. Never from inside itself (a repaint that reported progress).
  if (inInput_ || lastInput_.elapsed() < kInputEveryMs) return !stopAsked_;
  inInput_ = true;
  if (started_.elapsed() >= kShowAfterMs) Show(done, total);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  lastInput_.restart();
  inInput_ = false;
  return !stopAsked_;
}

void BatchBar::Show(size_t done, size_t total) {
  size_t left = total > done ? total - done : 0;
  label_->setText(Q("已完成 " + std::to_string(done) + "　剩余 " + std::to_string(left)));
  // QProgressBar counts in int: large counts go in thousandths.
  progress_->setRange(0, 1000);
  progress_->setValue(total ? static_cast<int>(done * 1000 / total) : 0);
  if (!shown_) {
    shown_ = true;
    bar_->show();
    if (window_) window_->statusBar()->show();
  }
}

void BatchBar::End() {
  if (!running_) return;
  running_ = false;
  qApp->removeEventFilter(this);
  if (shown_) bar_->hide();
  // The window shows the line again where it has more to say in it.
  if (shown_ && window_) window_->statusBar()->hide();
  shown_ = false;
}

bool BatchBar::eventFilter(QObject* o, QEvent* e) {
  // Input reaches a window first and its widget after: the widget decides. The main window and
  // its floating panels take none; a box a command shows during its batch takes its own.
  if (o->isWindowType()) return false;
  auto* w = qobject_cast<QWidget*>(o);
  if (!w || !window_) return false;
  QWidget* top = w->window();
  bool ours = top == window_;
  if (!ours && top->windowType() == Qt::Tool)  // a floating panel or tool bar
    for (QWidget* p = top->parentWidget(); p && !ours; p = p->parentWidget()) ours = p == window_;
  if (!ours) return false;
  QEvent::Type t = e->type();
  if (t == QEvent::Close && o == window_) {
    // Closing waits for the batch: the batch stops, the person closes again.
    stopAsked_ = true;
    e->ignore();
    return true;
  }
  if (!IsInput(t)) return false;
  if (t == QEvent::KeyPress || t == QEvent::ShortcutOverride) {
    if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) stopAsked_ = true;
    return true;
  }
  if (o == stop_) return false;
  return true;
}

}  // namespace qtx
