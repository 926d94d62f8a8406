#include "main_window.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop.h"
#include "editor_adapter.h"
#include "look.h"
#include "qt_text.h"

namespace qtx {

MainWindow::MainWindow(TForm1& form, QWidget* parent) : QMainWindow(parent), form_(form) {
  setObjectName("Form1");
  // System menu and minimise only; the maximise button comes with a right press (FormMouseDown).
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  for (const Binding& b : EventMap()) bound_.insert(std::string(b.control) + '\n' + b.event);
  scale_ = LayoutScale(QApplication::font());
  fontScale_ = FontScale(QApplication::font());
  startTitle_ = form_.AppTitle();

  auto* central = new Hooked<QWidget>(this, "Form1");
  central->setObjectName("Form1Client");
  Add(form_.Form1, central, Kind::Plain);
  auto* cl = new QVBoxLayout(central);
  cl->setSpacing(0);
  cl->setContentsMargins(0, 0, 0, 3);

  const ControlSpec& pages = *FindControlSpec("PageControl1");
  tabs_ = new Hooked<QTabWidget>(this, pages.name);
  tabs_->setTabPosition(QTabWidget::South);
  tabs_->setUsesScrollButtons(false);
  Add(form_.PageControl1, tabs_, Kind::Plain);
  for (const ControlSpec* page : ChildrenOf(pages.name)) {
    auto* w = new Hooked<QWidget>(this, page->name);
    Add(*form_.Find(page->name), w, Kind::Page);
    tabs_->addTab(w, Q(page->caption));
    Arrange(*page, w);
  }
  // The application hint, where some commands report, beside the tabs.
  appHint_ = new QLabel(tabs_);
  appHint_->setObjectName("AppHint");
  appHint_->setContentsMargins(6, 0, 6, 0);
  tabs_->setCornerWidget(appHint_, Qt::BottomRightCorner);
  appHint_->hide();
  cl->addWidget(tabs_);
  setCentralWidget(central);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    if (syncing_ || dispatching_) return;
    form_.PageControl1.ActivePage = index == 1 ? 3 : 2;
    shownPage_ = form_.PageControl1.ActivePage;
    Dispatch("PageControl1", "OnChange", Event{});
  });

  for (const ControlSpec* c : ChildrenOf("Form1"))
    if (c->kind == ControlKind::ToolBar) BuildToolBar(*c);
  BuildMenus();
  InstallHistory();
  MarkUnbuiltCommands();
  // A control whose drops run a handler takes drops: from the program's own lists, or files
  // from the desktop's file manager.
  for (const Binding& b : EventMap())
    if (std::string(b.event) == "OnDragDrop" || std::string(b.event) == "OnDropFiles")
      if (auto* area = qobject_cast<QAbstractScrollArea*>(Widget(b.control))) {
        area->setAcceptDrops(true);
        area->viewport()->setAcceptDrops(true);
      }

  // The status line names the encoding of the file the editor shows; a click offers the others.
  const ControlSpec& status = *FindControlSpec("StatusEncoding");
  encoding_ = new QToolButton(this);
  encoding_->setObjectName(status.name);
  encoding_->setAutoRaise(true);
  encoding_->setFocusPolicy(Qt::NoFocus);
  encoding_->hide();
  statusBar()->setSizeGripEnabled(false);
  // The texts commands give the application title (progress, counts, results) show here too.
  statusTitle_ = new QLabel(this);
  statusTitle_->setObjectName("StatusTitle");
  statusTitle_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  statusTitle_->hide();
  statusBar()->addWidget(statusTitle_, 1);
  status_ = new QLabel(this);
  status_->setObjectName("PlanStatus");
  status_->hide();
  statusBar()->addWidget(status_, 1);
  statusBar()->addPermanentWidget(encoding_);
  statusBar()->hide();
  connect(encoding_, &QToolButton::clicked, this, [this, menu = std::string(status.menu), owner = std::string(status.name)] {
    if (syncing_ || dispatching_) return;
    OpenPopup(menu, owner, encoding_->mapToGlobal(QPoint(0, 0)));
  });

  resize(Px(form_.Form1.Width), Px(form_.Form1.Height));
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect r = s->availableGeometry();
    move(r.center() - QPoint(width() / 2, height() / 2));
  }
}

MainWindow::~MainWindow() {
  // The hooked widgets report to this window until they are gone: delete them while it is whole.
  syncing_ = true;
  adapter_.reset();
  delete takeCentralWidget();
  delete toolBar_;
}

QMenu* MainWindow::Popup(const std::string& menu) const {
  auto it = menus_.find(menu);
  return it == menus_.end() ? nullptr : it->second;
}

void MainWindow::OpenPopup(const std::string& menu, const std::string& owner, const QPoint& globalPos) {
  QMenu* m = Popup(menu);
  if (!m) return;
  menuOwner_[menu] = owner;
  if (menu == "PopupMenu3") form_.PopupMenu3Owner = owner;
  m->popup(globalPos);
}

std::string MainWindow::PopupOf(const std::string& control) const {
  const ControlSpec* s = FindControlSpec(control);
  return s ? s->menu : "";
}

std::string MainWindow::PlaceFile() const { return form_.places.configDir + "window.ini"; }

void MainWindow::Start() {
  Dispatch("Form1", "OnCreate", Event{});
  Dispatch("Form1", "OnShow", Event{});
  if (RestoreWindowPlace(*this, PlaceFile())) {
    // Back maximised, with the border button that undoes it.
    form_.Maximized = true;
    form_.MaximizeButton = true;
    maximizedShown_ = true;
    setWindowState(windowState() | Qt::WindowMaximized);
  }
  Refresh();
}

void MainWindow::closeEvent(QCloseEvent* e) {
  if (!quitting_) {
    SaveWindowPlace(*this, PlaceFile());
    Dispatch("Form1", "OnClose", Event{});
  }
  e->accept();
}

void MainWindow::CloseWhenIdle() {
  // A command still running, or a box it is waiting on, is let finish first.
  QWidget* modal = QApplication::activeModalWidget();
  if (dispatching_ || (modal && modal->windowModality() == Qt::ApplicationModal)) {
    QTimer::singleShot(200, this, [this] { CloseWhenIdle(); });
    return;
  }
  close();
}

// Maximised by the window manager (a double click on the title, a key) counts as the engine's
// maximised state too, so the reading layouts' toggles start from what is shown.
void MainWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::PaletteChange || e->type() == QEvent::FontChange) FollowDesktop();
  if (e->type() != QEvent::WindowStateChange || syncing_ || dispatching_) return;
  if (windowState() & Qt::WindowMinimized) return;
  form_.Maximized = maximizedShown_ = isMaximized();
}

bool MainWindow::event(QEvent* e) {
  if (e->type() == QEvent::ApplicationFontChange || e->type() == QEvent::ApplicationPaletteChange) FollowDesktop();
  return QMainWindow::event(e);
}

void MainWindow::FollowDesktop() {
  if (restyle_) return;
  restyle_ = true;
  // Once the change has reached every widget, and never inside a handler or a refresh.
  QTimer::singleShot(0, this, [this] {
    if (dispatching_ || syncing_) {
      restyle_ = false;
      FollowDesktop();
      return;
    }
    restyle_ = false;
    scale_ = LayoutScale(QApplication::font());
    fontScale_ = FontScale(QApplication::font());
    for (auto& [name, v] : views_) {
      v.font.Size = -1;  // shown again in the new font, colours and sizes
      v.colour = ~v.colour;
    }
    Refresh();
  });
}

}  // namespace qtx
