// Widget events into engine events: each becomes an Event and goes through the command map.
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabWidget>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "form/error_text.h"
#include "editor_adapter.h"
#include "list_model.h"
#include "main_window.h"
#include "qt_text.h"

namespace qtx {

namespace {

// The private MIME type that marks a drag started by ListBox2 in this window. HasLocalFiles
// refuses any drag that carries it, so an internal drag is never taken for a file drop.
const char* const kDragFormat = "application/x-quorvel-control";
// Dispatch keeps at most this many entries in fired_ and drops the oldest first, so the 65th push
// erases the first entry.
constexpr size_t kHistory = 64;

// Only these four types are cast to QMouseEvent by MakeEvent, FromFreeArea and After. Wheel, hover
// and context-menu events fall outside this test.
bool IsMouse(QEvent::Type t) {
  return t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick ||
         t == QEvent::MouseMove;
}

// Maps Qt's modifier flags to the engine's three booleans. Any other modifier, such as meta or
// keypad, is dropped.
ShiftState Shift(Qt::KeyboardModifiers m) {
  ShiftState s;
  s.shift = m & Qt::ShiftModifier;
  s.ctrl = m & Qt::ControlModifier;
  s.alt = m & Qt::AltModifier;
  return s;
}

// Any button other than right or middle is reported as Left, including NoButton and the extra
// buttons.
MouseButton Button(Qt::MouseButton b) {
  if (b == Qt::RightButton) return MouseButton::Right;
  if (b == Qt::MiddleButton) return MouseButton::Middle;
  return MouseButton::Left;
}

// The controls that hold items: the list boxes, the folder tree and the file list.
bool IsItemList(const std::string& control) {
  // A name with no spec gives null, so an unknown control counts as not a list.
  const ControlSpec* s = FindControlSpec(control);
  return s && (s->kind == ControlKind::List || s->kind == ControlKind::FolderTree || s->kind == ControlKind::FileList);
}

// An event that carries only its sender, with no point, key or button. Click, enter and resize
// handlers get this.
Event SenderEvent(const std::string& control) {
  Event e;
  e.sender = control;
  return e;
}

// A drag from a file manager: file URLs, of files on this machine.
bool HasLocalFiles(const QMimeData* m) {
  // A drag that carries the window's own format is never a file drop, even if it also has URLs.
  // Otherwise one local-file URL among several is enough.
  if (!m || m->hasFormat(kDragFormat) || !m->hasUrls()) return false;
  for (const QUrl& u : m->urls())
    if (u.isLocalFile()) return true;
  return false;
}

}  // namespace

// Only the local-file URLs become e.files, and any others in the same drop are skipped. The drop
// point is first converted to the control's described pixels, as for mouse events.
void MainWindow::DropFiles(const std::string& control, QWidget* w, QDropEvent* de) {
  Event e;
  e.sender = control;
  QPoint p = DescribedPoint(control, w, de->position().toPoint());
  e.x = p.x();
  e.y = p.y();
  for (const QUrl& u : de->mimeData()->urls())
    if (u.isLocalFile()) e.files.push_back(GPath(u.toLocalFile()));
  Dispatch(control, "OnDropFiles", e);
}

// Setting another list's scroll bar emits its own change signal, which comes back here. scrolling_
// makes those echoes return at once, so the three lists don't bounce values between them. The
// sender's bar is left as it is.
void MainWindow::ScrollRenameLists(const std::string& from, int value) {
  if (scrolling_) return;
  scrolling_ = true;
  for (const char* name : {"ListBox1", "ListBox2", "ListBox3"})
    if (from != name) static_cast<QListView*>(Widget(name))->verticalScrollBar()->setValue(value);
  scrolling_ = false;
}

// The sender's selection is collected as inclusive row ranges; rows 2 to 4 and row 7 give {2,4}
// and {7,7}. The other two rename lists show them as echo marks. The sender's own echo is cleared
// because its real selection already shows.
void MainWindow::EchoRenameSelection(const std::string& from) {
  std::vector<std::pair<int, int>> rows;
  for (const QItemSelectionRange& range : static_cast<QListView*>(Widget(from))->selectionModel()->selection())
    rows.emplace_back(range.top(), range.bottom());
  for (const char* name : {"ListBox1", "ListBox2", "ListBox3"})
    if (from != name) views_[name].model->SetEcho(rows);
  views_[from].model->SetEcho({});
}

bool MainWindow::Bound(const std::string& control, const std::string& event) const {
  // The key joins control and event with a newline, as in "ListBox1\nOnClick". A handler counts as
  // bound only when that exact pair is in bound_.
  return bound_.count(control + '\n' + event) > 0;
}

// A point in a control's widget as the engine counts it: in the control's own pixels as the
// window is described (the widget may be wider or scaled for the desktop's font).
QPoint MainWindow::DescribedPoint(const std::string& control, QWidget* w, QPoint p) const {
  // A control with no widget keeps the raw point. A point from a descendant, such as a list's
  // viewport, is first mapped into the control's widget.
  QWidget* target = Widget(control);
  if (!target) return p;
  if (w != target && target->isAncestorOf(w)) p = w->mapTo(target, p);
  const TControl* c = form_.Find(control);
  if (!c) return p;
  int x = p.x(), y = p.y();
  // Each axis is scaled by the described size over the actual size, then rounded. With Width 200
  // and a widget 300 pixels wide, x 150 becomes 100. An axis whose described or actual size is
  // zero stays unscaled, which avoids dividing by zero.
  if (c->Width > 0 && target->width() > 0) x = static_cast<int>(std::lround(x * double(c->Width) / target->width()));
  if (c->Height > 0 && target->height() > 0) y = static_cast<int>(std::lround(y * double(c->Height) / target->height()));
  return {x, y};
}

Event MainWindow::MakeEvent(const std::string& control, QWidget* w, QEvent* ev) const {
  Event e;
  e.sender = control;
  if (IsMouse(ev->type())) {
    auto* me = static_cast<QMouseEvent*>(ev);
    QPoint p = DescribedPoint(control, w, me->position().toPoint());
    e.x = p.x();
    e.y = p.y();
    // A move has no single button of its own, so it reports Left whatever is held.
    e.button = Button(ev->type() == QEvent::MouseMove ? Qt::LeftButton : me->button());
    e.shift = Shift(me->modifiers());
  } else if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease) {
    auto* ke = static_cast<QKeyEvent*>(ev);
    // Before drops the key when this gives 0, so keys without a mapping never reach a handler.
    e.key = VirtualKey(ke->key(), ke->modifiers());
    e.shift = Shift(ke->modifiers());
    // The modifier key itself counts as held while it goes down.
    if (ev->type() == QEvent::KeyPress) {
      if (e.key == vk::Shift) e.shift.shift = true;
      if (e.key == vk::Control) e.shift.ctrl = true;
      if (e.key == vk::Menu) e.shift.alt = true;
    }
  }
  return e;
}

// The window's free area: the client area and the empty part of the tab strip.
bool MainWindow::FromFreeArea(QWidget* w, QEvent* ev) const {
  // Only mouse events have a point to test. Any child widget under the point, such as a button, a
  // page or the tab bar, makes the area not free.
  if (!IsMouse(ev->type())) return false;
  QPoint p = static_cast<QMouseEvent*>(ev)->position().toPoint();
  if (w == tabs_) return tabs_->childAt(p) == nullptr;
  return w == centralWidget() && centralWidget()->childAt(p) == nullptr;
}

FireResult MainWindow::Dispatch(const std::string& control, const std::string& event, Event e) {
  // An event raised while a handler is running, for instance by a widget change that handler made,
  // is dropped and gets a default FireResult.
  if (dispatching_) return {};
  PullEditor();
  ++dispatching_;
  // HasError is cleared here, so only an error raised by this handler leads to the refresh and the
  // error box below.
  form_.HasError = false;
  FireResult r = Fire(form_, control, event, e);
  --dispatching_;
  // The call is recorded after the run, together with its result.
  fired_.push_back({control, event, e, r});
  if (fired_.size() > kHistory) fired_.erase(fired_.begin());
  // The widgets are refreshed only when the result's built flag is set or the handler raised an
  // error.
  if (r.built || form_.HasError) Refresh();
  ShowError();
  // The quit check runs last, after any error has been handed to the dialogs.
  QuitIfAsked();
  return r;
}

// Follows the same guard and sequence as Dispatch for work that is not a bound handler. It always
// refreshes and records nothing in fired_.
void MainWindow::Act(const std::function<void()>& what) {
  if (dispatching_) return;
  PullEditor();
  ++dispatching_;
  form_.HasError = false;
  what();
  --dispatching_;
  Refresh();
  ShowError();
  QuitIfAsked();
}

// A handler may end the program at once, without the shut-down steps.
void MainWindow::QuitIfAsked() {
  // quitting_ makes the request act once, even though QuitNow stays set for every later dispatch.
  if (!form_.QuitNow || quitting_) return;
  quitting_ = true;
  // The window is hidden at once. The exit, with code 0, is posted through a zero-delay timer, so
  // the event now being handled returns before the loop ends.
  hide();
  QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
}

// The editor's text and selection as the person left them, before a handler reads them.
void MainWindow::PullEditor() {
  if (adapter_) adapter_->PullFromWidget();
}

void MainWindow::ShowError() {
  // HasError is cleared before the box is shown, so a second call does not show the same error
  // again.
  if (!form_.HasError) return;
  form_.HasError = false;
  // The engine has restored the window already. The box says in the window's language what
  // could not be read and where; the platform's message stays on its last line.
  std::string& shown = form_.State<WindowError>().text;
  // The text in the window's language is used when one was set, and LastError otherwise. It is
  // cleared after showing, so the next error starts empty.
  form_.dialogs.Error(shown.empty() ? form_.LastError : shown);
  shown.clear();
}

void MainWindow::RadioClicked(TRadioButton& r) {
  // Clicks raised while Refresh sets the widgets from the engine, or while a handler runs, are
  // ignored so that a setChecked does not loop back.
  if (syncing_ || dispatching_) return;
  // A press handler that switched the button itself has the last word on its state.
  PullEditor();
  // After sets this flag on the press when the OnMouseDown handler changed Checked. The flag is
  // reset so that it applies to one click only. operator[] reads false for a button never pressed.
  bool decided = radioPressChanged_[r.Name];
  radioPressChanged_[r.Name] = false;
  if (!decided) r.SetChecked(true);
  // Without an OnClick handler, the new state still reaches the widgets through Refresh.
  if (Bound(r.Name, "OnClick")) Dispatch(r.Name, "OnClick", Event{});
  else Refresh();
}

void MainWindow::ListSelectionToEngine(const std::string& control) {
  // During Refresh the widget's selection is being set from the engine, and its change signals
  // must not be copied back.
  if (syncing_) return;
  View& v = views_[control];
  auto* view = static_cast<QAbstractItemView*>(v.widget);
  TListBox* l = form_.List(control);
  // The engine's selection is rebuilt from nothing using the widget's ranges, each inclusive from
  // top to bottom.
  l->ClearSelection();
  for (const QItemSelectionRange& range : view->selectionModel()->selection())
    for (int i = range.top(); i <= range.bottom(); ++i) l->SetSelected(i, true);
  // Storing the engine's new version means the next RefreshList sees no change and does not push
  // the same selection back.
  v.selectionVersion = l->SelectionVersion();
}

void MainWindow::TreeClicked(int row) {
  // Rows out of range are ignored, including -1 for no current row.
  if (row < 0 || row >= tree_->count()) return;
  // RefreshTree stores the item's full path as raw bytes. It is copied with its exact size, so no
  // text conversion touches it.
  QByteArray path = tree_->item(row)->data(Qt::UserRole).toByteArray();
  form_.DirectoryListBox1.Directory = std::string(path.constData(), static_cast<size_t>(path.size()));
  Dispatch("DirectoryListBox1", "OnClick", Event{});
}

bool MainWindow::Before(QWidget* w, const std::string& control, QEvent* ev) {
  // The return value tells the caller whether the event was consumed here. Key and focus events
  // are always passed on to the widget.
  if (dispatching_ || syncing_) return false;
  bool isList = IsItemList(control);
  switch (ev->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      const char* name = ev->type() == QEvent::KeyPress ? "OnKeyDown" : "OnKeyUp";
      if (isList && ev->type() == QEvent::KeyPress) {
        auto* view = static_cast<QAbstractItemView*>(Widget(control));
        // The current row before the key is kept so that After can tell whether the key moved it.
        pressedRow_ = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
      }
      if (!Bound(control, name)) return false;
      Event e = MakeEvent(control, w, ev);
      // Tab moves the focus between the controls; no control sees it as its key.
      if (e.key == 0 || e.key == vk::Tab) return false;
      Dispatch(control, name, e);
      return false;
    }
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(ev);
      pressed_ = control;
      // The global press point is where ListBox2's drag-distance test in After starts.
      pressPos_ = me->globalPosition().toPoint();
      if (isList && me->button() == Qt::RightButton) {
        // A right press leaves the selection as it is (the menu works on it).
        if (Bound(control, "OnMouseDown")) Dispatch(control, "OnMouseDown", MakeEvent(control, w, ev));
        // Consuming the right press keeps the list from changing its selection or current item.
        ev->accept();
        return true;
      }
      return false;
    }
    case QEvent::ContextMenu: {
      // A control without a popup leaves the context menu to its widget.
      std::string menu = PopupOf(control);
      if (menu.empty()) return false;
      auto* ce = static_cast<QContextMenuEvent*>(ev);
      // Only a menu raised by the keyboard opens here, and PopupMenu3 only when PopupMenu3Auto is
      // set. The event is consumed in every case, so the widget never shows a menu of its own.
      if (ce->reason() == QContextMenuEvent::Keyboard && (menu != "PopupMenu3" || form_.PopupMenu3Auto))
        OpenPopup(menu, control, ce->globalPos());
      return true;  // the mouse opens it on the button's release
    }
    case QEvent::FocusIn:
      // The engine's focus and shownFocus_ move together, so RefreshWindow sees no difference and
      // does not move the focus back.
      form_.FocusedControl = control;
      shownFocus_ = control;
      if (Bound(control, "OnEnter")) Dispatch(control, "OnEnter", SenderEvent(control));
      return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* de = static_cast<QDropEvent*>(ev);
      // Two drags are accepted: ListBox2's own drag onto ListBox3, recognised by its payload
      // "ListBox2", and local files onto a control that has OnDropFiles. Every other drag is
      // ignored and still consumed.
      bool ok = (control == "ListBox3" && de->mimeData()->data(kDragFormat) == "ListBox2") ||
                (Bound(control, "OnDropFiles") && HasLocalFiles(de->mimeData()));
      if (ok) de->acceptProposedAction();
      else de->ignore();
      return true;
    }
    case QEvent::Drop: {
      auto* de = static_cast<QDropEvent*>(ev);
      // The drop repeats the same two tests. A drop that matches neither is consumed without any
      // action.
      if (control == "ListBox3" && de->mimeData()->data(kDragFormat) == "ListBox2") {
        de->acceptProposedAction();
        Event e;
        QPoint p = DescribedPoint(control, w, de->position().toPoint());
        e.x = p.x();
        e.y = p.y();
        e.owner = "ListBox2";  // the dragged control
        Dispatch(control, "OnDragDrop", e);
      } else if (Bound(control, "OnDropFiles") && HasLocalFiles(de->mimeData())) {
        de->acceptProposedAction();
        DropFiles(control, w, de);
      }
      return true;
    }
    default:
      return false;
  }
}

void MainWindow::After(QWidget* w, const std::string& control, QEvent* ev) {
  if (dispatching_ || syncing_) return;
  std::string target = control;
  // Mouse events on the page control or the form go to Form1 only over free area. Over a child
  // they are dropped here.
  if ((control == "PageControl1" || control == "Form1") && IsMouse(ev->type())) {
    if (!FromFreeArea(w, ev)) return;
    target = "Form1";
  }
  View* v = views_.count(control) ? &views_[control] : nullptr;
  bool isList = IsItemList(control);
  // Buttons, check boxes and radio buttons get clicks from their own signals, so a release over
  // them never dispatches OnClick from here.
  bool clicksBySignal = v && (v->kind == Kind::Button || v->kind == Kind::Check || v->kind == Kind::Radio);
  switch (ev->type()) {
    case QEvent::KeyPress:
      if (control == "DirectoryListBox1" && static_cast<QKeyEvent*>(ev)->key() == Qt::Key_Return) {
        TreeClicked(tree_->currentRow());  // Enter opens the folder chosen by the keys
        return;
      }
      // In the other lists, a key press that changed the current row counts as a click. Down from
      // row 3 to row 4 fires OnClick, while Down on the last row does not.
      if (isList && control != "DirectoryListBox1") {
        auto* view = static_cast<QAbstractItemView*>(Widget(control));
        int now = view->currentIndex().isValid() ? view->currentIndex().row() : -1;
        // Moving through a list by keys selects as a click does.
        if (now != pressedRow_ && Bound(control, "OnClick")) Dispatch(control, "OnClick", SenderEvent(control));
      }
      return;
    case QEvent::MouseButtonPress: {
      pressed_ = target;
      // Checked is compared across the OnMouseDown handler, so that RadioClicked can leave the
      // state as the handler set it.
      if (v && v->kind == Kind::Radio) {
        auto* r = static_cast<TRadioButton*>(v->control);
        bool before = r->Checked();
        if (Bound(control, "OnMouseDown")) Dispatch(control, "OnMouseDown", MakeEvent(control, w, ev));
        radioPressChanged_[control] = r->Checked() != before;
        return;
      }
      if (Bound(target, "OnMouseDown")) Dispatch(target, "OnMouseDown", MakeEvent(target, w, ev));
      return;
    }
    case QEvent::MouseButtonDblClick:
      // A double click on a dock panel that is a window of its own is posted through a zero-delay
      // timer. DockPanel9 then runs after this event has been handled.
      if (v && v->kind == Kind::Dock && w->isWindow()) {
        QTimer::singleShot(0, this, [this] { DockPanel9(); });
        return;
      }
      // OnDblClick comes before OnMouseDown. pressed_ is set, so the following release fires
      // OnMouseUp and a click.
      if (Bound(target, "OnDblClick")) Dispatch(target, "OnDblClick", MakeEvent(target, w, ev));
      if (Bound(target, "OnMouseDown")) Dispatch(target, "OnMouseDown", MakeEvent(target, w, ev));
      pressed_ = target;
      return;
    case QEvent::MouseButtonRelease: {
      auto* me = static_cast<QMouseEvent*>(ev);
      // A click needs its press and release on the same target. pressed_ is cleared on every
      // release, whichever button it was.
      bool same = pressed_ == target;
      pressed_.clear();
      if (Bound(target, "OnMouseUp")) Dispatch(target, "OnMouseUp", MakeEvent(target, w, ev));
      if (!same) return;
      // A right release over the pressed control opens its popup. The ContextMenu case in Before
      // leaves mouse-raised menus to this point.
      if (me->button() == Qt::RightButton) {
        std::string menu = PopupOf(control);
        if (!menu.empty() && (menu != "PopupMenu3" || form_.PopupMenu3Auto))
          OpenPopup(menu, control, me->globalPosition().toPoint());
        return;
      }
      if (me->button() != Qt::LeftButton || clicksBySignal) return;
      // A release after the pointer has left the widget's rectangle is not a click.
      if (!w->rect().contains(me->position().toPoint())) return;
      if (control == "DirectoryListBox1") {
        // The folder tree opens the row under the pointer, and a release over empty tree space
        // does nothing.
        QModelIndex i = tree_->indexAt(me->position().toPoint());
        if (i.isValid()) TreeClicked(i.row());
        return;
      }
      if (Bound(target, "OnClick")) Dispatch(target, "OnClick", SenderEvent(target));
      return;
    }
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(ev);
      // A drag starts only while the left button is down after a press on ListBox2. The pointer
      // must also have moved at least the platform's drag distance in Manhattan length; 3 right
      // and 2 down counts as 5.
      if (control == "ListBox2" && (me->buttons() & Qt::LeftButton) && pressed_ == "ListBox2" &&
          (me->globalPosition().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
        // ListBox2 starts its drag by itself once an item is pulled.
        pressed_.clear();
        // The QDrag is parented to the widget, and exec runs the drag to its end. The payload
        // matches what Before's drag tests expect for ListBox3.
        auto* drag = new QDrag(w);
        auto* mime = new QMimeData;
        mime->setData(kDragFormat, "ListBox2");
        drag->setMimeData(mime);
        drag->exec(Qt::CopyAction);
        return;
      }
      if (!Bound(target, "OnMouseMove")) return;
      // Moves come many a second; one handler run per short while is enough for what they do.
      if (lastMove_.isValid() && lastMoveControl_ == target && lastMove_.elapsed() < 40) return;
      lastMove_.restart();
      lastMoveControl_ = target;
      Dispatch(target, "OnMouseMove", MakeEvent(target, w, ev));
      return;
    }
    case QEvent::Resize:
      if (Bound(control, "OnResize")) {
        auto* re = static_cast<QResizeEvent*>(ev);
        // Only a real change in a shown window fires OnResize. A resize with an invalid old size,
        // or an equal one, is skipped.
        if (re->oldSize().isValid() && re->oldSize() != re->size() && isVisible())
          Dispatch(control, "OnResize", SenderEvent(control));
      }
      return;
    default:
      return;
  }
}

}  // namespace qtx
