// The widgets of the window, made from the control table: each row becomes the widget of its
// kind, and each container lays out its children in the rows and columns their places give.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "control_grid.h"
#include "editor_adapter.h"
#include "list_model.h"
#include "look.h"
#include "main_window.h"
#include "path_delegate.h"
#include "qt_text.h"

namespace qtx {

namespace {

// Sets the same margin on all four sides.
void Margins(QLayout* l, int margin, int spacing) {
  l->setContentsMargins(margin, margin, margin, margin);
  l->setSpacing(spacing);
}

// An edit, spin box or image gets a fixed width in FitToText when it neither grows across nor
// stands in a dragged splitter. SizeFromPlace leaves the horizontal policy of such a control as it
// is.
bool FixedWidth(const ControlSpec& s) {
  return !GrowsX(s) && !s.Has(look::SplitDrag) &&
         (s.kind == ControlKind::Edit || s.kind == ControlKind::Spin || s.kind == ControlKind::Image);
}
bool FixedHeight(const ControlSpec& s) {
  // Only growing downwards is tested here, so a button's height is fixed even when the button
  // stands in a splitter.
  return !GrowsY(s) && (s.kind == ControlKind::Edit || s.kind == ControlKind::Button || s.kind == ControlKind::Image);
}

// Margins of a container from where its first children stand; a group box draws its own frame.
int MarginOf(const ControlSpec& parent, const std::vector<const ControlSpec*>& children) {
  // A group box always gets 2. Otherwise the margin is the smallest left offset of the children,
  // with 6 as the upper limit and 0 as the lower. Example: children at left 8 and 3 give 3, a
  // child at -2 gives 0, and no children give 6. The value is in described units, which Arrange
  // scales.
  if (parent.kind == ControlKind::Group) return 2;
  int least = 6;
  for (const ControlSpec* c : children) least = std::min(least, std::max(0, c->place.left));
  return least;
}

}  // namespace

// lround rounds halves away from zero. At scale 1.25, 10 gives 13 (from 12.5) and 3 gives 4 (from
// 3.75).
int MainWindow::Px(int described) const { return static_cast<int>(std::lround(described * scale_)); }

// Qt sizes what the table places in pixels, scaled for the desktop's font: a control that grows
// with its parent takes its share of the room by its described size (its grid row's and column's
// stretch); any other keeps at least its described width and the height its text needs. Edit
// fields and buttons keep their described height, fields their described width too, unless
// their text needs more.
void MainWindow::SizeFromPlace(View& v) {
  const ControlSpec& s = *v.spec;
  QWidget* w = v.widget;
  QSizePolicy p = w->sizePolicy();
  if (GrowsX(s)) {
    // Ignored lets the grid's column stretch decide the width, whatever the widget's own hint
    // says.
    p.setHorizontalPolicy(QSizePolicy::Ignored);
  } else if (s.Has(look::SplitDrag) || FixedWidth(s)) {
    // The dragged border decides its width; a field's is fixed below.
  } else {
    // Minimum: never narrower than the described width, but the layout may widen the control.
    p.setHorizontalPolicy(QSizePolicy::Minimum);
    w->setMinimumWidth(Px(s.place.width));
  }
  // The vertical policy is otherwise the widget's own; FitToText fixes the height where it
  // applies.
  if (GrowsY(s)) p.setVerticalPolicy(QSizePolicy::Ignored);
  w->setSizePolicy(p);
  // FitToText reads v.spec, which Make sets before calling this.
  FitToText(v);
}

void MainWindow::FitToText(View& v) {
  // Views without a spec are left as they are.
  if (!v.spec) return;
  const ControlSpec& s = *v.spec;
  QWidget* w = v.widget;
  if (FixedWidth(s)) {
    // An edit is never narrower than Qt's minimum hint, while a spin box or image takes exactly
    // its scaled width. Example: a width of 40 at scale 1.5 gives 60, or the hint if that is
    // wider.
    int least = s.kind == ControlKind::Edit ? w->minimumSizeHint().width() : 0;
    w->setFixedWidth(std::max(Px(s.place.width), least));
  } else if (!GrowsX(s) && !s.Has(look::SplitDrag) &&
             (s.kind == ControlKind::Button || s.kind == ControlKind::Check || s.kind == ControlKind::Radio)) {
    // Captioned buttons and boxes get a lower limit, not a fixed width: the wider of the described
    // width and the caption's width.
    w->setMinimumWidth(std::max(Px(s.place.width), CaptionWidth(*w)));
  }
  if (FixedHeight(s)) {
    // An image keeps exactly its described height, while edits and buttons grow to their hinted
    // height when the font needs it.
    int least = s.kind == ControlKind::Image ? 0 : w->sizeHint().height();
    w->setFixedHeight(std::max(Px(s.place.height), least));
  }
}

MainWindow::View& MainWindow::Add(TControl& c, QWidget* w, Kind k) {
  // views_ is keyed by control name. Adding the same name again reuses that view and overwrites
  // its control, widget and kind, and its other fields stay as they were.
  View& v = views_[c.Name];
  v.control = &c;
  v.widget = w;
  v.kind = k;
  // A name the widget already has is kept; otherwise the control's name is given, so findChild can
  // find the widget by it.
  if (w->objectName().isEmpty()) w->setObjectName(QString::fromStdString(c.Name));
  return v;
}

QWidget* MainWindow::Widget(const std::string& control) const {
  auto it = views_.find(control);
  // Null for a name that has no view.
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
    // The caption label is centred and fills the panel, with a 1-pixel margin and no spacing.
    Margins(lay, 1, 0);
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
    // Clicks are dropped while syncing_ or dispatching_ is set. Most widget signals in this file
    // use the same guard.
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
    // PullEditor runs first, then Checked is copied from the widget. When no OnClick is bound,
    // only Refresh follows.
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
  // There is no guard in this lambda; RadioClicked decides what the click does.
  connect(b, &QRadioButton::clicked, this, [this, rb] { RadioClicked(*rb); });
  return b;
}

QWidget* MainWindow::MakeEdit(TEdit& c) {
  auto* e = new Hooked<QLineEdit>(this, c.Name);
  e->setFrame(true);
  Add(c, e, Kind::Edit);
  TEdit* ed = &c;
  // The caret and selection in bytes, as the engine counts them.
  auto pullSelection = [this, ed, e] {
    QString t = e->text();
    // Qt counts positions in UTF-16 units. The text before the caret and the selected text are
    // converted to GBK and measured, so a Chinese character counts 2. Example: in "a中b" with the
    // caret after 中, Qt gives 2 and SelStart becomes 3.
    int s = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    int n = e->hasSelectedText() ? static_cast<int>(e->selectedText().size()) : 0;
    ed->SelStart = static_cast<int>(G(t.left(s)).size());
    ed->SelLength = static_cast<int>(G(t.mid(s, n)).size());
    // The same values are also kept in the view with this name.
    View& v = views_[ed->Name];
    v.selStart = ed->SelStart;
    v.selLength = ed->SelLength;
  };
  // textEdited fires for typing but not for setText, so the uppercase rewrite below does not run
  // this handler again.
  connect(e, &QLineEdit::textEdited, this, [this, ed, e, pullSelection](const QString& typed) {
    if (syncing_ || dispatching_) return;
    QString t = typed;
    // Only ASCII a-z are raised. The widget is rewritten only when a letter changed, and the caret
    // is put back because setText moves it to the end.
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
    // Caret and selection moves during syncing are not copied back into the engine.
    if (!syncing_) pullSelection();
  });
  connect(e, &QLineEdit::cursorPositionChanged, this, [this, pullSelection] {
    if (!syncing_) pullSelection();
  });
  return e;
}

QWidget* MainWindow::MakeList(TListBox& c) {
  auto* l = new ListView(this, c.Name);
  // The model reads the engine's item list, and the list view is its parent.
  auto* model = new EngineListModel(&c.Items, nullptr, l);
  l->setModel(model);
  l->setUniformItemSizes(true);
  l->setSelectionMode(c.MultiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  l->setEditTriggers(QAbstractItemView::NoEditTriggers);
  l->setMouseTracking(true);
  // Rows as wide as the list: a long item is elided in the middle, so its file name shows.
  l->setTextElideMode(Qt::ElideMiddle);
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Paths give way in their folders, so that the file name shows.
  if (c.Name == "ListBox1" || c.Name == "ListBox4") l->setItemDelegate(new PathDelegate(l));
  View& v = Add(c, l, Kind::List);
  v.model = model;
  std::string name = c.Name;
  // This lambda has no syncing_ guard, unlike the currentChanged handler below.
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
    // The row at the view's top-left corner becomes TopIndex; when that point is empty, TopIndex
    // is 0.
    QModelIndex top = l->indexAt(QPoint(1, 1));
    TListBox* lb = form_.List(name);
    lb->TopIndex = top.isValid() ? top.row() : 0;
    views_[name].topIndex = lb->TopIndex;
  });
  // These three lists get two more connections: each scroll and each selection change is passed on
  // by name to ScrollRenameLists and EchoRenameSelection.
  if (name == "ListBox1" || name == "ListBox2" || name == "ListBox3") {
    connect(l->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this, name](int value) { ScrollRenameLists(name, value); });
    connect(l->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, name] { EchoRenameSelection(name); });
  }
  return l;
}

QWidget* MainWindow::MakeDriveBox(TControl& c) {
  drives_ = new Hooked<QComboBox>(this, c.Name);
  Add(c, drives_, Kind::Combo);
  // activated fires only when the user chooses an entry. An index outside the engine's drive list
  // is ignored.
  connect(drives_, &QComboBox::activated, this, [this](int i) {
    if (syncing_ || dispatching_) return;
    const auto& d = form_.DriveComboBox1.Drives;
    if (i < 0 || static_cast<size_t>(i) >= d.size()) return;
    form_.DriveComboBox1.Drive = d[static_cast<size_t>(i)];
    // Choosing a drive also sets the directory to that drive, then runs the directory list's
    // OnClick rather than an event of the combo box.
    form_.DirectoryListBox1.Directory = d[static_cast<size_t>(i)];
    Dispatch("DirectoryListBox1", "OnClick", Event{});
  });
  return drives_;
}

QWidget* MainWindow::MakeFilterBox(TControl& c) {
  filter_ = new Hooked<QComboBox>(this, c.Name);
  Add(c, filter_, Kind::Combo);
  connect(filter_, &QComboBox::activated, this, [this](int i) {
    if (syncing_ || dispatching_) return;
    form_.FilterComboBox1.ItemIndex = i;
    Dispatch("FilterComboBox1", "OnChange", Event{});
  });
  return filter_;
}

QWidget* MainWindow::MakeFolderTree(TControl& c) {
  tree_ = new HookedArea<QListWidget>(this, c.Name);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  tree_->setUniformItemSizes(true);
  tree_->setIconSize(QSize(Px(16), Px(16)));
  Add(c, tree_, Kind::Plain);
  return tree_;
}

QWidget* MainWindow::MakeFileList(TFileListBox& c) {
  auto* files = new ListView(this, c.Name);
  fileModel_ = new EngineListModel(&c.Items, &c.Folder, files);
  files->setModel(fileModel_);
  files->setUniformItemSizes(true);
  files->setIconSize(QSize(Px(16), Px(16)));
  files->setTextElideMode(Qt::ElideMiddle);
  files->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  files->setSelectionMode(QAbstractItemView::SingleSelection);
  files->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Add(c, files, Kind::Plain);
  connect(files->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& cur) {
    if (syncing_) return;
    // Only the current row is copied into the engine, since the list allows a single selection.
    form_.FileListBox1.ItemIndex = cur.isValid() ? cur.row() : -1;
  });
  return files;
}

QWidget* MainWindow::MakeFontBox(TControl& c) {
  fonts_ = new Hooked<QComboBox>(this, c.Name);
  // The box is editable, so a font name can be typed, and NoInsert keeps typed names out of the
  // list.
  fonts_->setEditable(true);
  fonts_->setInsertPolicy(QComboBox::NoInsert);
  fonts_->setMinimumContentsLength(4);
  fonts_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  Add(c, fonts_, Kind::Combo);
  // currentTextChanged fires both when an entry is picked and on each keystroke, so each partial
  // name also reaches the engine through Act.
  connect(fonts_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
    if (syncing_ || dispatching_) return;
    Act([this, t] { form_.ComboBox1.SetText(G(t)); });
  });
  return fonts_;
}

QWidget* MainWindow::MakeSpin(TControl& c) {
  auto* spin = new Hooked<QWidget>(this, c.Name);
  Add(c, spin, Kind::Plain).command = true;
  auto* sl = new QVBoxLayout(spin);
  Margins(sl, 0, 0);
  std::string name = c.Name;
  // Two arrow buttons, the up button first. With autoRepeat, clicked keeps firing while a button
  // is held down, and each repeat dispatches OnUpClick or OnDownClick again.
  for (bool up : {true, false}) {
    auto* b = new QToolButton(spin);
    b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
    b->setObjectName(QString::fromStdString(name) + (up ? "Up" : "Down"));
    // Each button is 11 described units high, scaled, and its width follows the spin's width.
    b->setFixedHeight(Px(11));
    b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    b->setAutoRepeat(true);
    sl->addWidget(b);
    connect(b, &QToolButton::clicked, this, [this, name, up] {
      if (syncing_ || dispatching_) return;
      Dispatch(name, up ? "OnUpClick" : "OnDownClick", Event{});
    });
  }
  return spin;
}

QWidget* MainWindow::MakeEditor(TRichEdit& c) {
  auto* ed = new PlainTextEdit(this, c.Name);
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
  Add(c, ed, Kind::Editor);
  // The adapter is made after editor_ is set and takes the engine control. Its selectionChanged
  // signal is what dispatches OnSelectionChange, with sender set to the editor's name.
  adapter_ = std::make_unique<EditorAdapter>(editor_, c);
  std::string name = c.Name;
  connect(adapter_.get(), &EditorAdapter::selectionChanged, this, [this, name] {
    if (syncing_ || dispatching_) return;
    Event e;
    e.sender = name;
    Dispatch(name, "OnSelectionChange", e);
  });
  return ed;
}

// A panel that can be dragged off its place and docked back.
QWidget* MainWindow::MakeDock(const ControlSpec& s) {
  // Unlike the other makers this one takes the spec: it needs the spec's height, and the spec for
  // arranging the children inside the dock.
  TControl& c = *form_.Find(s.name);
  panel9_ = new Hooked<QDockWidget>(this, c.Name);
  panel9_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
  Add(c, panel9_, Kind::Dock);
  auto* inner = new QFrame(panel9_);
  // The height is fixed to the scaled described height; the layout decides the width.
  inner->setFixedHeight(Px(s.place.height));
  Arrange(s, inner);
  panel9_->setWidget(inner);
  // Docking back: Qt docks only into a main window's dock areas, so the panel goes back to its
  // place here, by a double click on its title or its float button.
  if (auto* floatButton = panel9_->findChild<QAbstractButton*>("qt_dockwidget_floatbutton"))
    connect(floatButton, &QAbstractButton::clicked, this, [this] {
      // If the panel is a window after the click, docking back is put off by a zero timer until
      // control returns to the event loop.
      if (panel9_->isWindow()) QTimer::singleShot(0, this, [this] { DockPanel9(); });
    });
  return panel9_;
}

void MainWindow::DockPanel9() {
  // Nothing happens unless the panel floats. dockHome_ is set by Arrange when it places the panel.
  if (!panel9_->isWindow()) return;
  // Clearing the window flags makes the panel a child widget again before it returns to its
  // recorded cell and span.
  panel9_->setWindowFlags(Qt::Widget);
  dockHome_.layout->addWidget(panel9_, dockHome_.row, dockHome_.column, dockHome_.rowSpan, dockHome_.columnSpan);
  panel9_->show();
}

QWidget* MainWindow::Make(const ControlSpec& s) {
  TControl& c = *form_.Find(s.name);
  QWidget* w = nullptr;
  switch (s.kind) {
    case ControlKind::Panel:
      // A floating panel becomes a dock and leaves the switch here, skipping MakePanel; its
      // children are arranged inside MakeDock.
      if (s.Has(look::Floating)) {
        w = MakeDock(s);
        break;
      }
      w = MakePanel(c, s.Has(look::Lowered));
      // Only a panel that has children gets a grid.
      if (!ChildrenOf(s.name).empty()) Arrange(s, w);
      break;
    case ControlKind::Group:
      w = MakeGroup(c);
      Arrange(s, w);
      break;
    case ControlKind::Button: w = MakeButton(c); break;
    case ControlKind::Check: w = MakeCheck(static_cast<TCheckBox&>(c)); break;
    case ControlKind::Radio: w = MakeRadio(static_cast<TRadioButton&>(c)); break;
    case ControlKind::Edit: w = MakeEdit(static_cast<TEdit&>(c)); break;
    case ControlKind::List: w = MakeList(static_cast<TListBox&>(c)); break;
    case ControlKind::DriveBox: w = MakeDriveBox(c); break;
    case ControlKind::FilterBox: w = MakeFilterBox(c); break;
    case ControlKind::FolderTree: w = MakeFolderTree(c); break;
    case ControlKind::FileList: w = MakeFileList(static_cast<TFileListBox&>(c)); break;
    case ControlKind::FontBox: w = MakeFontBox(c); break;
    case ControlKind::Spin: w = MakeSpin(c); break;
    case ControlKind::Editor: w = MakeEditor(static_cast<TRichEdit&>(c)); break;
    case ControlKind::Image: {
      w = new QLabel;
      Add(c, w, Kind::Plain);
      w->hide();  // shown while a conversion uses it
      break;
    }
    default:
      return nullptr;  // the window, its pages, the tool bar and the menus are made by the window
  }
  // This is the view that Add filled. spec is set here, before SizeFromPlace, because FitToText
  // needs it.
  View& v = views_[s.name];
  v.spec = &s;
  SizeFromPlace(v);
  if (s.Has(look::Underline)) {
    QFont f = w->font();
    f.setUnderline(true);
    w->setFont(f);
  }
  return w;
}

// The children of a container in its grid; siblings whose shared border is dragged stand in
// one splitter.
void MainWindow::Arrange(const ControlSpec& parent, QWidget* host) {
  std::vector<const ControlSpec*> children = ChildrenOf(parent.name);
  // GridOf turns the children's places into cells with rows, columns, spans, and stretches for
  // each row and column.
  ControlGrid g = GridOf(children);
  auto* grid = new QGridLayout(host);
  // Both the margin from MarginOf and the 2-unit spacing are scaled.
  Margins(grid, Px(MarginOf(parent, children)), Px(2));
  QSplitter* split = nullptr;
  std::vector<int> splitSizes;
  int splitColumn = 0;
  for (const GridCell& cell : g.cells) {
    const ControlSpec& s = *cell.spec;
    // Make calls Arrange for containers, so the whole tree below parent is built here. Kinds the
    // window makes itself give null and are skipped.
    QWidget* w = Make(s);
    if (!w) continue;
    // A cell marked over is laid at its start cell, top-left aligned, without a span and outside
    // any splitter.
    if (cell.over) {
      w->setParent(host);
      grid->addWidget(w, cell.row, cell.column, Qt::AlignTop | Qt::AlignLeft);
      continue;
    }
    if (s.Has(look::SplitDrag)) {
      // The first SplitDrag child makes the splitter in its own cell. Later ones widen it from the
      // first child's column to their own last column. Example: children in columns 1 and 3 with
      // span 1 give 3 + 1 - 1 = 3 columns from column 1.
      if (!split) {
        split = new QSplitter(Qt::Horizontal, host);
        split->setObjectName(QString::fromStdString(parent.name) + "Splitter");
        split->setChildrenCollapsible(false);
        splitColumn = cell.column;
        grid->addWidget(split, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        // textSplit_ holds the last splitter made, whichever Arrange call made it.
        textSplit_ = split;
      } else {
        // The splitter reaches over every column of its panels.
        grid->addWidget(split, cell.row, splitColumn, cell.rowSpan, cell.column + cell.columnSpan - splitColumn);
      }
      split->addWidget(w);
      // Only growing panels take extra room when the splitter is resized.
      split->setStretchFactor(split->count() - 1, GrowsX(s) ? 1 : 0);
      // Initial sizes are collected in splitter order and applied once all panels are added.
      splitSizes.push_back(Px(s.place.width));
      continue;
    }
    grid->addWidget(w, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    // The dock's cell and span are kept, so DockPanel9 can put the dock back there.
    if (w == panel9_) dockHome_ = {grid, cell.row, cell.column, cell.rowSpan, cell.columnSpan};
  }
  if (split) split->setSizes(QList<int>(splitSizes.begin(), splitSizes.end()));
  bool rowGrows = false;
  for (size_t r = 0; r < g.rowStretch.size(); ++r) {
    grid->setRowStretch(static_cast<int>(r), g.rowStretch[r]);
    rowGrows = rowGrows || g.rowStretch[r] > 0;
  }
  for (size_t c = 0; c < g.columnStretch.size(); ++c) grid->setColumnStretch(static_cast<int>(c), g.columnStretch[c]);
  // Where nothing grows downwards, the children stay at the top.
  if (!rowGrows) grid->setRowStretch(static_cast<int>(g.rowStretch.size()), 1);
}

void MainWindow::BuildToolBar(const ControlSpec& s) {
  toolBar_ = new Hooked<QToolBar>(this, s.name);
  // Only a Floating spec lets the bar be moved or floated.
  toolBar_->setMovable(s.Has(look::Floating));
  toolBar_->setFloatable(s.Has(look::Floating));
  toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
  toolBar_->setContentsMargins(0, 0, 0, 0);
  if (toolBar_->layout()) toolBar_->layout()->setContentsMargins(0, 0, 0, 0);
  Add(*form_.Find(s.name), toolBar_, Kind::Plain);
  // The tool bar sits at the bottom right, beside the tabs.
  auto* spacer = new QWidget(toolBar_);
  spacer->setObjectName(QString::fromStdString(s.name) + "Spacer");
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  // Mouse events pass through the spacer to whatever lies under it.
  spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
  toolBar_->addWidget(spacer);
  for (const ControlSpec* child : ChildrenOf(s.name))
    if (QWidget* w = Make(*child)) toolBar_->addWidget(w);
  // The spacer is hidden while the bar floats, and shown again when it docks.
  connect(toolBar_, &QToolBar::topLevelChanged, spacer, [spacer](bool floating) { spacer->setVisible(!floating); });
  addToolBar(Qt::BottomToolBarArea, toolBar_);
}

void MainWindow::BuildMenus() {
  // MenuTree lists entries in order, each with its menu name and depth. A change of menu name
  // starts a new top-level QMenu, and the stack holds the menu open at each depth.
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
    // Cutting the stack to depth + 1 closes any deeper submenus. Example: after entries at depths
    // 0, 1 and 2, an entry at depth 1 leaves two menus on the stack and is added to the depth-1
    // submenu.
    stack.resize(static_cast<size_t>(m.depth) + 1);
    QMenu* parent = stack[static_cast<size_t>(m.depth)];
    // An entry opens a submenu when the next entry is in the same menu and deeper. Such an entry
    // gets no action of its own.
    bool opens = i + 1 < tree.size() && tree[i + 1].menu == current && tree[i + 1].depth > m.depth;
    if (opens) {
      QMenu* sub = parent->addMenu(Q(m.caption));
      stack.push_back(sub);
      continue;
    }
    QAction* a = parent->addAction(Q(m.caption));
    // An entry with an empty name still gets an action, but no object name and no handler.
    if (!*m.name) continue;  // an entry that does nothing
    a->setObjectName(m.name);
    std::string item = m.name, menu = current;
    connect(a, &QAction::triggered, this, [this, item, menu] {
      Event e;
      // menuOwner_ is read when the item is triggered, not when the menu is built. For PopupMenu3
      // the owner is also stored in the form before dispatch.
      e.owner = menuOwner_[menu];
      if (menu == "PopupMenu3") form_.PopupMenu3Owner = e.owner;
      Dispatch(item, "OnClick", e);
    });
  }
  // Each menu is refreshed once here, and again each time it is about to show.
  for (auto& [name, m] : menus_) RefreshMenus(m);
}

// Until every command is built, a control whose events all lead to handlers not built yet is
// shown disabled: the registry of built handlers decides, so each one lights up as it lands.
// Check boxes and fields stay usable, since other commands read them.
void MainWindow::MarkUnbuiltCommands() {
  for (auto& [name, v] : views_) {
    if (!v.command) continue;
    bool bound = false, built = false;
    // A view with no binding stays enabled, and one found handler among several bindings is enough
    // to keep it enabled.
    for (const Binding& b : EventMap()) {
      if (name != b.control) continue;
      bound = true;
      if (FindHandler(b.handler)) built = true;
    }
    v.unbuilt = bound && !built;
  }
}

}  // namespace qtx
