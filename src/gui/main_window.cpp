#include "main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop.h"
#include "editor_adapter.h"
#include "list_model.h"
#include "qt_text.h"

namespace qtx {

namespace {

Event SenderOf(const std::string& control) {
  Event e;
  e.sender = control;
  return e;
}

void Tight(QLayout* l, int margin = 2, int spacing = 2) {
  l->setContentsMargins(margin, margin, margin, margin);
  l->setSpacing(spacing);
}

}  // namespace

MainWindow::MainWindow(TForm1& form, QWidget* parent) : QMainWindow(parent), form_(form) {
  setObjectName("Form1");
  // System menu and minimise only; the maximise button comes with a right press (FormMouseDown).
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  for (const Binding& b : EventMap()) bound_.insert(std::string(b.control) + '\n' + b.event);

  auto* central = new Hooked<QWidget>(this, "Form1");
  central->setObjectName("Form1Client");
  Add(form_.Form1, central, Kind::Plain);
  auto* cl = new QVBoxLayout(central);
  Tight(cl, 0, 0);
  cl->setContentsMargins(0, 0, 0, 3);

  tabs_ = new Hooked<QTabWidget>(this, "PageControl1");
  tabs_->setTabPosition(QTabWidget::South);
  tabs_->setUsesScrollButtons(false);
  Add(form_.PageControl1, tabs_, Kind::Plain);
  auto* rename = new Hooked<QWidget>(this, "TabSheet2");
  auto* text = new Hooked<QWidget>(this, "TabSheet3");
  Add(form_.TabSheet2, rename, Kind::Page);
  Add(form_.TabSheet3, text, Kind::Page);
  tabs_->addTab(rename, Q(form_.TabSheet2.Caption));
  tabs_->addTab(text, Q(form_.TabSheet3.Caption));
  BuildRenamePage(rename);
  BuildTextPage(text);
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

  BuildToolBar();
  BuildMenus();
  MarkUnbuiltCommands();

  // The status line names the encoding of the file the editor shows; a click offers the others.
  encoding_ = new QToolButton(this);
  encoding_->setObjectName("StatusEncoding");
  encoding_->setAutoRaise(true);
  encoding_->setFocusPolicy(Qt::NoFocus);
  encoding_->hide();
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addPermanentWidget(encoding_);
  statusBar()->hide();
  connect(encoding_, &QToolButton::clicked, this, [this] {
    if (syncing_ || dispatching_) return;
    OpenPopup("EncodingMenu", form_.StatusEncoding.Name, encoding_->mapToGlobal(QPoint(0, 0)));
  });

  resize(form_.Form1.Width, form_.Form1.Height);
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

MainWindow::View& MainWindow::Add(TControl& c, QWidget* w, Kind k) {
  View& v = views_[c.Name];
  v.control = &c;
  v.widget = w;
  v.kind = k;
  if (w->objectName().isEmpty()) w->setObjectName(QString::fromStdString(c.Name));
  return v;
}

QWidget* MainWindow::Widget(const std::string& control) const {
  auto it = views_.find(control);
  return it == views_.end() ? nullptr : it->second.widget;
}

QWidget* MainWindow::MakePanel(TControl& c, bool sunken) {
  auto* f = new Hooked<QFrame>(this, c.Name);
  f->setFrameShape(QFrame::Panel);
  f->setFrameShadow(sunken ? QFrame::Sunken : QFrame::Raised);
  View& v = Add(c, f, Kind::Panel);
  if (!c.Caption.empty()) {
    v.command = true;  // a captioned panel is a label that runs a command
    auto* l = new QLabel(f);
    l->setAlignment(Qt::AlignCenter);
    auto* lay = new QVBoxLayout(f);
    Tight(lay, 1, 0);
    lay->addWidget(l);
    v.label = l;
  }
  return f;
}

QWidget* MainWindow::MakeGroup(TControl& c) {
  auto* g = new Hooked<QGroupBox>(this, c.Name);
  Add(c, g, Kind::Group);
  return g;
}

QWidget* MainWindow::MakeButton(TControl& c) {
  auto* b = new Hooked<QPushButton>(this, c.Name);
  b->setAutoDefault(false);
  b->setFocusPolicy(Qt::StrongFocus);
  Add(c, b, Kind::Button).command = true;
  std::string name = c.Name;
  connect(b, &QPushButton::clicked, this, [this, name] {
    if (syncing_ || dispatching_) return;
    Dispatch(name, "OnClick", Event{});
  });
  return b;
}

QWidget* MainWindow::MakeCheck(TCheckBox& c) {
  auto* b = new Hooked<QCheckBox>(this, c.Name);
  Add(c, b, Kind::Check);
  TCheckBox* cb = &c;
  connect(b, &QCheckBox::clicked, this, [this, cb, b](bool) {
    if (syncing_ || dispatching_) return;
    PullEditor();
    cb->Checked = b->isChecked();
    if (Bound(cb->Name, "OnClick")) Dispatch(cb->Name, "OnClick", Event{});
    else Refresh();
  });
  return b;
}

QWidget* MainWindow::MakeRadio(TRadioButton& c) {
  auto* b = new Hooked<QRadioButton>(this, c.Name);
  // The group is the engine's: a click never unchecks the others by itself.
  b->setAutoExclusive(false);
  Add(c, b, Kind::Radio).command = true;
  TRadioButton* rb = &c;
  connect(b, &QRadioButton::clicked, this, [this, rb] { RadioClicked(*rb); });
  return b;
}

QWidget* MainWindow::MakeEdit(TEdit& c, int width) {
  auto* e = new Hooked<QLineEdit>(this, c.Name);
  if (width > 0) e->setFixedWidth(width);
  e->setFixedHeight(21);
  e->setFrame(true);
  Add(c, e, Kind::Edit);
  TEdit* ed = &c;
  // The caret and selection in bytes, as the engine counts them.
  auto pullSelection = [this, ed, e] {
    QString t = e->text();
    int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    int n = e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
    ed->SelStart = static_cast<int>(G(t.left(s)).size());
    ed->SelLength = static_cast<int>(G(t.mid(s, n)).size());
    View& v = views_[ed->Name];
    v.selStart = ed->SelStart;
    v.selLength = ed->SelLength;
  };
  connect(e, &QLineEdit::textEdited, this, [this, ed, e, pullSelection](const QString& typed) {
    if (syncing_ || dispatching_) return;
    QString t = typed;
    if (ed->UpperCase) {
      for (QChar& ch : t)
        if (ch >= 'a' && ch <= 'z') ch = ch.toUpper();
      if (t != typed) {
        int pos = e->cursorPosition();
        e->setText(t);
        e->setCursorPosition(pos);
      }
    }
    std::string text = G(t);
    views_[ed->Name].text = text;
    pullSelection();
    Act([ed, text] { ed->SetText(text); });
  });
  connect(e, &QLineEdit::selectionChanged, this, [this, pullSelection] {
    if (!syncing_) pullSelection();
  });
  connect(e, &QLineEdit::cursorPositionChanged, this, [this, pullSelection] {
    if (!syncing_) pullSelection();
  });
  return e;
}

QWidget* MainWindow::MakeList(TListBox& c) {
  auto* l = new ListView(this, c.Name);
  auto* model = new EngineListModel(&c.Items, false, l);
  l->setModel(model);
  l->setUniformItemSizes(true);
  l->setSelectionMode(c.MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  l->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->setMouseTracking(true);
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  View& v = Add(c, l, Kind::List);
  v.model = model;
  std::string name = c.Name;
  connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this, name] { ListSelectionToEngine(name); });
  connect(l->selectionModel(), &QItemSelectionModel::currentChanged, this, [this, name](const QModelIndex& cur) {
    if (syncing_) return;
    TListBox* lb = form_.List(name);
    lb->ItemIndex = cur.isValid() ? cur.row() : -1;
    views_[name].itemIndex = lb->ItemIndex;
  });
  connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, name, l](int) {
    if (syncing_) return;
    QModelIndex top = l->indexAt(QPoint(1, 1));
    TListBox* lb = form_.List(name);
    lb->TopIndex = top.isValid() ? top.row() : 0;
    views_[name].topIndex = lb->TopIndex;
  });
  return l;
}

void MainWindow::BuildRenamePage(QWidget* page) {
  TForm1& f = form_;
  auto* row = new QHBoxLayout(page);
  Tight(row, 0, 1);

  // Left: drive box, filter box, folder tree and file list.
  auto* p1 = MakePanel(f.Panel1, false);
  p1->setFixedWidth(257);
  auto* g1 = new QGridLayout(p1);
  Tight(g1, 4, 4);
  drives_ = new Hooked<QComboBox>(this, "DriveComboBox1");
  Add(f.DriveComboBox1, drives_, Kind::Combo);
  filter_ = new Hooked<QComboBox>(this, "FilterComboBox1");
  Add(f.FilterComboBox1, filter_, Kind::Combo);
  tree_ = new HookedArea<QListWidget>(this, "DirectoryListBox1");
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setUniformItemSizes(true);
  tree_->setIconSize(QSize(16, 16));
  Add(f.DirectoryListBox1, tree_, Kind::Plain);
  auto* files = new ListView(this, "FileListBox1");
  fileModel_ = new EngineListModel(&f.FileListBox1.Items, true, files);
  files->setModel(fileModel_);
  files->setUniformItemSizes(true);
  files->setIconSize(QSize(16, 16));
  files->setSelectionMode(QAbstractItemView::SingleSelection);
  files->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Add(f.FileListBox1, files, Kind::Plain);
  auto* image = new QLabel(p1);
  image->setFixedSize(25, 25);
  Add(f.Image1, image, Kind::Plain);
  image->hide();
  g1->addWidget(drives_, 0, 0);
  g1->addWidget(filter_, 0, 1);
  g1->addWidget(tree_, 1, 0);
  g1->addWidget(files, 1, 1);
  g1->addWidget(image, 1, 1, Qt::AlignTop | Qt::AlignLeft);
  g1->setColumnStretch(0, 1);
  g1->setColumnStretch(1, 1);
  row->addWidget(p1);

  connect(drives_, &QComboBox::activated, this, [this](int i) {
    if (syncing_ || dispatching_) return;
    const auto& d = form_.DriveComboBox1.Drives;
    if (i < 0 || static_cast<size_t>(i) >= d.size()) return;
    form_.DriveComboBox1.Drive = d[static_cast<size_t>(i)];
    form_.DirectoryListBox1.Directory = d[static_cast<size_t>(i)];
    Dispatch("DirectoryListBox1", "OnClick", Event{});
  });
  connect(filter_, &QComboBox::activated, this, [this](int i) {
    if (syncing_ || dispatching_) return;
    form_.FilterComboBox1.ItemIndex = i;
    Dispatch("FilterComboBox1", "OnChange", Event{});
  });
  connect(files->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
    if (syncing_) return;
    form_.FileListBox1.ItemIndex = cur.isValid() ? cur.row() : -1;
  });

  // The source list.
  auto* p3 = MakePanel(f.Panel3, false);
  auto* l3 = new QVBoxLayout(p3);
  Tight(l3, 4, 0);
  l3->addWidget(MakeList(f.ListBox1));
  row->addWidget(p3, 143);

  // The name-operation panel.
  auto* p4 = MakePanel(f.Panel4, true);
  p4->setFixedWidth(172);
  panel4Layout_ = new QVBoxLayout(p4);
  Tight(panel4Layout_, 3, 3);
  auto* gb1 = MakeGroup(f.GroupBox1);
  auto* grid = new QGridLayout(gb1);
  Tight(grid, 3, 3);
  struct Row {
    TRadioButton* radio;
    TEdit* left;
    TEdit* right;
  };
  const Row rows[] = {
      {&f.RadioButton1, &f.Edit3, &f.Edit4},   {&f.RadioButton2, &f.Edit5, &f.Edit6},
      {&f.RadioButton3, &f.Edit7, &f.Edit8},   {&f.RadioButton4, &f.Edit9, &f.Edit10},
      {&f.RadioButton5, &f.Edit11, &f.Edit12}, {&f.RadioButton8, &f.Edit1, &f.Edit2},
      {&f.RadioButton10, &f.Edit13, &f.Edit14}, {&f.RadioButton11, &f.Edit15, &f.Edit16},
      {&f.RadioButton7, nullptr, nullptr},     {&f.RadioButton6, nullptr, nullptr},
  };
  int r = 0;
  for (const Row& x : rows) {
    if (x.left) {
      grid->addWidget(MakeRadio(*x.radio), r, 0);
      grid->addWidget(MakeEdit(*x.left, 36), r, 1);
      grid->addWidget(MakeEdit(*x.right, 36), r, 2);
    } else {
      grid->addWidget(MakeRadio(*x.radio), r, 0, 1, 3);
    }
    ++r;
  }
  // The fields that run their command on a double click are underlined.
  for (TEdit* e : {&f.Edit4, &f.Edit6, &f.Edit8}) {
    QFont fu = Widget(e->Name)->font();
    fu.setUnderline(true);
    Widget(e->Name)->setFont(fu);
  }
  panel4Layout_->addWidget(gb1);

  auto* gb2 = MakeGroup(f.GroupBox2);
  auto* h2 = new QHBoxLayout(gb2);
  Tight(h2, 3, 3);
  h2->addWidget(MakeButton(f.Button2));
  h2->addWidget(MakeButton(f.Button1));
  panel4Layout_->addWidget(gb2);
  auto* gb3 = MakeGroup(f.GroupBox3);
  auto* h3 = new QHBoxLayout(gb3);
  Tight(h3, 3, 3);
  h3->addWidget(MakeButton(f.Button6));
  h3->addWidget(MakeButton(f.Button4));
  panel4Layout_->addWidget(gb3);

  panel9_ = new Hooked<QDockWidget>(this, "Panel9");
  panel9_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  Add(f.Panel9, panel9_, Kind::Dock);
  auto* inner = new QFrame(panel9_);
  inner->setFixedHeight(33);
  auto* l9 = new QVBoxLayout(inner);
  Tight(l9, 4, 0);
  auto* e17 = MakeEdit(f.Edit17);
  // Anchored on all sides: the field follows the panel, whatever its font.
  e17->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  e17->setMinimumHeight(0);
  e17->setMaximumHeight(QWIDGETSIZE_MAX);
  l9->addWidget(e17);
  panel9_->setWidget(inner);
  panel4Layout_->addWidget(panel9_);
  panel4Layout_->addStretch(1);
  // Docking back: Qt docks only into a main window's dock areas, so the panel goes back to its
  // place under the name operations here, by a double click on its title or its float button.
  if (auto* floatButton = panel9_->findChild<QAbstractButton*>("qt_dockwidget_floatbutton"))
    connect(floatButton, &QAbstractButton::clicked, this, [this] {
      if (panel9_->isWindow()) QTimer::singleShot(0, this, [this] { DockPanel9(); });
    });
  row->addWidget(p4);

  auto* p2 = MakePanel(f.Panel2, true);
  auto* l2 = new QVBoxLayout(p2);
  Tight(l2, 6, 0);
  l2->addWidget(MakeList(f.ListBox2));
  row->addWidget(p2, 161);

  auto* p6 = MakePanel(f.Panel6, false);
  auto* l6 = new QVBoxLayout(p6);
  Tight(l6, 5, 0);
  l6->addWidget(MakeList(f.ListBox3));
  row->addWidget(p6, 78);

  // ListBox2 is dragged onto ListBox3; ListBox3 takes drops from ListBox2 only.
  Widget("ListBox3")->setAcceptDrops(true);
  static_cast<QListView*>(Widget("ListBox3"))->viewport()->setAcceptDrops(true);
}

// Until every command is built, a control whose events all lead to handlers not built yet is
// shown disabled: the registry of built handlers decides, so each one lights up as it lands.
// Check boxes and fields stay usable, since other commands read them.
void MainWindow::MarkUnbuiltCommands() {
  for (auto& [name, v] : views_) {
    if (!v.command) continue;
    bool bound = false, built = false;
    for (const Binding& b : EventMap()) {
      if (name != b.control) continue;
      bound = true;
      if (FindHandler(b.handler)) built = true;
    }
    v.unbuilt = bound && !built;
  }
}

void MainWindow::DockPanel9() {
  if (!panel9_->isWindow()) return;
  panel9_->setWindowFlags(Qt::Widget);
  panel4Layout_->insertWidget(3, panel9_);
  panel9_->show();
}

void MainWindow::BuildTextPage(QWidget* page) {
  TForm1& f = form_;
  auto* row = new QHBoxLayout(page);
  Tight(row, 0, 1);

  auto* p5 = MakePanel(f.Panel5, false);
  p5->setFixedWidth(111);
  auto* col = new QVBoxLayout(p5);
  Tight(col, 2, 1);

  auto button = [this](TControl& c) {
    QWidget* b = MakeButton(c);
    b->setFixedHeight(22);
    return b;
  };
  auto pair = [button](QGridLayout* g, int r, TControl& a, TControl& b) {
    g->addWidget(button(a), r, 0);
    g->addWidget(button(b), r, 1);
  };
  auto* gb5 = MakeGroup(f.GroupBox5);
  auto* g5 = new QGridLayout(gb5);
  Tight(g5, 2, 2);
  g5->addWidget(button(f.BitBtn1), 0, 0, 1, 2);
  pair(g5, 1, f.Button19, f.Button20);
  pair(g5, 2, f.Button7, f.Button8);
  col->addWidget(gb5);

  auto* gb4 = MakeGroup(f.GroupBox4);
  auto* g4 = new QGridLayout(gb4);
  Tight(g4, 2, 2);
  g4->addWidget(button(f.Button9), 0, 0, 1, 2);
  pair(g4, 1, f.Button3, f.Button5);
  pair(g4, 2, f.Button10, f.Button11);
  col->addWidget(gb4);

  auto* gb6 = MakeGroup(f.GroupBox6);
  auto* g6 = new QGridLayout(gb6);
  Tight(g6, 2, 2);
  pair(g6, 0, f.Button14, f.Button15);
  fonts_ = new Hooked<QComboBox>(this, "ComboBox1");
  fonts_->setEditable(true);
  fonts_->setInsertPolicy(QComboBox::NoInsert);
  fonts_->setMinimumContentsLength(4);
  fonts_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Add(f.ComboBox1, fonts_, Kind::Combo);
  g6->addWidget(fonts_, 1, 0, 1, 2);
  g6->addWidget(MakeEdit(f.Edit18), 2, 0);
  auto* spin = new Hooked<QWidget>(this, "SpinButton1");
  Add(f.SpinButton1, spin, Kind::Plain).command = true;
  auto* sl = new QVBoxLayout(spin);
  Tight(sl, 0, 0);
  for (bool up : {true, false}) {
    auto* b = new QToolButton(spin);
    b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    b->setObjectName(up ? "SpinButton1Up" : "SpinButton1Down");
    b->setFixedSize(18, 11);
    b->setAutoRepeat(true);
    sl->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, up] {
      if (syncing_ || dispatching_) return;
      Dispatch("SpinButton1", up ? "OnUpClick" : "OnDownClick", Event{});
    });
  }
  g6->addWidget(spin, 2, 1, Qt::AlignLeft);
  connect(fonts_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (syncing_ || dispatching_) return;
    Act([this, t] { form_.ComboBox1.SetText(G(t)); });
  });
  col->addWidget(gb6);

  auto* gb8 = MakeGroup(f.GroupBox8);
  auto* g8 = new QGridLayout(gb8);
  Tight(g8, 2, 2);
  g8->addWidget(MakePanel(f.Panel10, false), 0, 0);
  g8->addWidget(MakeEdit(f.Edit19), 0, 1);
  g8->addWidget(MakePanel(f.Panel11, false), 1, 0);
  g8->addWidget(MakeEdit(f.Edit20), 1, 1);
  col->addWidget(gb8);

  auto* gb7 = MakeGroup(f.GroupBox7);
  auto* g7 = new QGridLayout(gb7);
  Tight(g7, 2, 1);
  g7->addWidget(MakeCheck(f.CheckBox1), 0, 0, 1, 2);
  g7->addWidget(MakeCheck(f.CheckBox3), 1, 0, 1, 2);
  g7->addWidget(MakeCheck(f.CheckBox4), 2, 0);
  g7->addWidget(MakeCheck(f.CheckBox2), 2, 1);
  g7->addWidget(MakeRadio(f.RadioButton12), 3, 0, 1, 2);
  col->addWidget(gb7);
  col->addStretch(1);
  row->addWidget(p5);

  textSplit_ = new QSplitter(Qt::Horizontal, page);
  textSplit_->setObjectName("TextSplitter");
  textSplit_->setChildrenCollapsible(false);
  auto* p8 = MakePanel(f.Panel8, false);
  auto* l8 = new QVBoxLayout(p8);
  Tight(l8, 1, 0);
  l8->addWidget(MakeList(f.ListBox4));
  auto* p7 = MakePanel(f.Panel7, false);
  auto* l7 = new QVBoxLayout(p7);
  Tight(l7, 1, 0);
  auto* ed = new PlainTextEdit(this, "FnemYenf5");
  ed->setLineWrapMode(QPlainTextEdit::NoWrap);
  ed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ed->setAttribute(Qt::WA_InputMethodEnabled);
  {
    // The selection stays visible while another control has the focus.
    QPalette p = ed->palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    ed->setPalette(p);
  }
  editor_ = ed;
  Add(f.FnemYenf5, ed, Kind::Editor);
  l7->addWidget(ed);
  textSplit_->addWidget(p8);
  textSplit_->addWidget(p7);
  textSplit_->setStretchFactor(0, 0);
  textSplit_->setStretchFactor(1, 1);
  textSplit_->setSizes({129, 545});
  // Moving the border is the drag over Panel8: X is the new width of the file list.
  connect(textSplit_, &QSplitter::splitterMoved, this, [this](int pos, int) {
    if (syncing_ || dispatching_) return;
    Event e;
    e.x = pos;
    form_.Panel8.Width = pos;
    views_["Panel8"].width = pos;
    if (Bound("Panel8", "OnDragOver")) Dispatch("Panel8", "OnDragOver", e);
  });
  row->addWidget(textSplit_, 1);

  adapter_ = std::make_unique<EditorAdapter>(editor_, form_.FnemYenf5);
  connect(adapter_.get(), &EditorAdapter::selectionChanged, this, [this] {
    if (syncing_ || dispatching_) return;
    Dispatch("FnemYenf5", "OnSelectionChange", SenderOf("FnemYenf5"));
  });
}

void MainWindow::BuildToolBar() {
  TForm1& f = form_;
  toolBar_ = new Hooked<QToolBar>(this, "ToolBar1");
  toolBar_->setMovable(true);
  toolBar_->setFloatable(true);
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  toolBar_->setContentsMargins(0, 0, 0, 0);
  if (toolBar_->layout()) toolBar_->layout()->setContentsMargins(0, 0, 0, 0);
  Add(f.ToolBar1, toolBar_, Kind::Plain);
  // The tool bar sits at the bottom right, beside the tabs.
  auto* spacer = new QWidget(toolBar_);
  spacer->setObjectName("ToolBar1Spacer");
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
  toolBar_->addWidget(spacer);
  toolBar_->addWidget(MakeCheck(f.CheckBox5));
  for (TControl* b : {&f.Button16, &f.BitBtn7, &f.Button17, &f.Button12}) {
    QWidget* w = MakeButton(*b);
    w->setFixedHeight(17);
    toolBar_->addWidget(w);
  }
  connect(toolBar_, &QToolBar::topLevelChanged, spacer, [spacer](bool floating) { spacer->setVisible(!floating); });
  addToolBar(Qt::BottomToolBarArea, toolBar_);
}

void MainWindow::BuildMenus() {
  std::vector<QMenu*> stack;
  std::string current;
  const auto& tree = MenuTree();
  for (size_t i = 0; i < tree.size(); ++i) {
    const MenuEntry& m = tree[i];
    if (current != m.menu) {
      current = m.menu;
      auto* top = new QMenu(this);
      top->setObjectName(QString::fromStdString(current));
      menus_[current] = top;
      connect(top, &QMenu::aboutToShow, this, [this, top] { RefreshMenus(top); });
      stack = {top};
    }
    stack.resize(static_cast<size_t>(m.depth) + 1);
    QMenu* parent = stack[static_cast<size_t>(m.depth)];
    bool opens = i + 1 < tree.size() && tree[i + 1].menu == current && tree[i + 1].depth > m.depth;
    if (opens) {
      QMenu* sub = parent->addMenu(Q(m.caption));
      stack.push_back(sub);
      continue;
    }
    QAction* a = parent->addAction(Q(m.caption));
    if (!*m.name) continue;  // an entry that does nothing
    a->setObjectName(m.name);
    std::string item = m.name, menu = current;
    connect(a, &QAction::triggered, this, [this, item, menu] {
      Event e;
      e.owner = menuOwner_[menu];
      if (menu == "PopupMenu3") form_.PopupMenu3Owner = e.owner;
      Dispatch(item, "OnClick", e);
    });
  }
  for (auto& [name, m] : menus_) RefreshMenus(m);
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
  if (control == "DirectoryListBox1") return "PopupMenu1";
  if (control == "ListBox1") return "PopupMenu2";
  if (control == "ListBox2" || control == "ListBox3" || control == "ListBox4" || control == "FnemYenf5")
    return "PopupMenu3";
  return {};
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
  if (e->type() != QEvent::WindowStateChange || syncing_ || dispatching_) return;
  if (windowState() & Qt::WindowMinimized) return;
  form_.Maximized = maximizedShown_ = isMaximized();
}

}  // namespace qtx
