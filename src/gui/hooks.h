// Widgets that report their events to the window before and after their own handling, so that
// each event reaches its handler in the order the controls give them (a key before the widget
// sees it, a mouse press after the widget has moved its selection).
#pragma once
#include <QEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QWidget>
#include <string>
#include <utility>

namespace qtx {

class EventSink {
 public:
  virtual ~EventSink() = default;
  // True swallows the event.
  virtual bool Before(QWidget* w, const std::string& control, QEvent* e) = 0;
  virtual void After(QWidget* w, const std::string& control, QEvent* e) = 0;
};

template <class Base>
class Hooked : public Base {
 public:
  template <class... A>
  Hooked(EventSink* sink, std::string control, A&&... args)
      : Base(std::forward<A>(args)...), sink_(sink), control_(std::move(control)) {
    Base::setObjectName(QString::fromStdString(control_));
    Base::setAttribute(Qt::WA_NoMousePropagation);
  }
  const std::string& Control() const { return control_; }

 protected:
  bool event(QEvent* e) override {
    if (sink_->Before(this, control_, e)) return true;
    bool r = Base::event(e);
    sink_->After(this, control_, e);
    return r;
  }

 private:
  EventSink* sink_;
  std::string control_;
};

// Scroll areas get their mouse events through the viewport; those are reported with the viewport
// as the widget (its positions are in the viewport's coordinates).
template <class Base>
class HookedArea : public Hooked<Base> {
 public:
  template <class... A>
  HookedArea(EventSink* sink, std::string control, A&&... args)
      : Hooked<Base>(sink, control, std::forward<A>(args)...), sink_(sink), control_(std::move(control)) {}

 protected:
  bool viewportEvent(QEvent* e) override {
    if (sink_->Before(this->viewport(), control_, e)) return true;
    bool r = Base::viewportEvent(e);
    sink_->After(this->viewport(), control_, e);
    return r;
  }

 private:
  EventSink* sink_;
  std::string control_;
};

using ListView = HookedArea<QListView>;
using PlainTextEdit = HookedArea<QPlainTextEdit>;

}  // namespace qtx
