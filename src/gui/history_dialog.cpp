/*
 * Shows the engine's history state in a dialog and writes the user's choice back into that same
 * state. The upper table reads HistoryView's entries through a stored reference, while the lower
 * table keeps its own copy of the chosen batch's items. Sync redraws only when the state's version
 * has changed, clicking a row records the selection in the state, and Undo and Redo trigger the
 * named actions of the window's history menu so they run the same commands as that menu. Closing
 * clears the shown flag, which RefreshHistory then reads to hide or create and show the dialog.
 */
#include "history_dialog.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include "main_window.h"
#include "qt_text.h"
#include "rename/history_commands.h"

namespace qtx {

namespace {

// Depth-first through submenus; the first action with that object name wins, and a null menu gives
// null.
QAction* MenuAction(QMenu* m, const char* name) {
  if (!m) return nullptr;
  for (QAction* a : m->actions()) {
    if (a->objectName() == name) return a;
    if (a->menu())
      if (QAction* found = MenuAction(a->menu(), name)) return found;
  }
  return nullptr;
}

// Only these kinds can be redone; an undone batch of any other kind keeps the redo button
// disabled.
bool Redoable(const HistoryEntry& e) {
  return e.kind == BatchKind::Rename || e.kind == BatchKind::Move || e.kind == BatchKind::NameEncoding;
}

}  // namespace

// The engine's list as rows: number, time, kind, folder, items, undone.
class HistoryModel : public QAbstractTableModel {
 public:
  // Keeps a reference to the vector, so that vector must outlive the model, and its changes appear
  // only after Reset.
  HistoryModel(const std::vector<HistoryEntry>& entries, QObject* parent)
      : QAbstractTableModel(parent), entries_(entries) {}
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 6; }
  QVariant data(const QModelIndex& index, int role) const override {
    // The row check guards against an index that a view still holds after the vector has shrunk.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const HistoryEntry& e = entries_[static_cast<size_t>(index.row())];
    switch (index.column()) {
      // The number shown is the 1-based row position, not a value stored in the entry.
      case 0: return index.row() + 1;
      case 1: return Q(TimeText(e.time));
      case 2: return Q(KindCaption(e.kind));
      case 3: return Q(e.folder);
      case 4: return static_cast<qulonglong>(e.count);
      default: return e.undone ? Q("已撤销") : QString();
    }
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const titles[] = {"序号", "时间", "操作", "目录", "数量", "状态"};
    return section >= 0 && section < 6 ? Q(titles[section]) : QVariant();
  }
  // Nothing to copy: the data lives in the referenced vector, so resetting only makes the views
  // read it again.
  void Reset() {
    beginResetModel();
    endResetModel();
  }

 private:
  const std::vector<HistoryEntry>& entries_;
};

// One batch's items: before and after.
class HistoryItemsModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(items_.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    const HistoryItem& i = items_[static_cast<size_t>(index.row())];
    return Q(index.column() == 0 ? i.before : i.after);
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return Q(section == 0 ? "之前" : "之后");
  }
  // The items are copied by value, unlike the entry list.
  void Set(std::vector<HistoryItem> items) {
    beginResetModel();
    items_ = std::move(items);
    endResetModel();
  }

 private:
  std::vector<HistoryItem> items_;
};

HistoryDialog::HistoryDialog(MainWindow& window, TForm1& form) : QDialog(&window), window_(window), form_(form) {
  setObjectName("HistoryView");
  setWindowTitle(Q("操作历史"));
  resize(760, 480);
  HistoryView& v = form_.State<HistoryView>();

  list_ = new QTableView(this);
  list_->setObjectName("HistoryList");
  model_ = new HistoryModel(v.entries, this);
  list_->setModel(model_);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(false);
  // Only the folder column takes extra width; the others are sized to their contents in Sync.
  list_->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { Chosen(); });
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // Shows the main window's history menu at the click; nothing happens when the window has no
    // such menu.
    if (QMenu* m = window_.Popup("HistoryMenu")) m->popup(list_->viewport()->mapToGlobal(p));
  });

  itemsTitle_ = new QLabel(this);
  items_ = new QTableView(this);
  items_->setObjectName("HistoryItems");
  itemsModel_ = new HistoryItemsModel(this);
  items_->setModel(itemsModel_);
  items_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  items_->verticalHeader()->hide();
  items_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

  undo_ = new QPushButton(Q("撤销"), this);
  undo_->setObjectName("HistoryUndoButton");
  redo_ = new QPushButton(Q("重做"), this);
  redo_->setObjectName("HistoryRedoButton");
  auto* close = new QPushButton(Q("关闭"), this);
  connect(undo_, &QPushButton::clicked, this, [this] { Trigger("HistoryUndo"); });
  connect(redo_, &QPushButton::clicked, this, [this] { Trigger("HistoryRedo"); });
  // Close goes through reject, which reaches done and clears the shown flag.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* below = new QWidget(this);
  auto* bl = new QVBoxLayout(below);
  bl->setContentsMargins(0, 0, 0, 0);
  bl->addWidget(itemsTitle_);
  bl->addWidget(items_);
  auto* split = new QSplitter(Qt::Vertical, this);
  split->addWidget(list_);
  split->addWidget(below);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(undo_);
  buttons->addWidget(redo_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(split);
  layout->addLayout(buttons);
}

// version_ starts with all bits set, so on the first call it differs from the engine's version
// unless that version has the same value.
bool HistoryDialog::Sync() {
  HistoryView& v = form_.State<HistoryView>();
  if (v.version == version_) return false;
  version_ = v.version;
  // selectRow fires currentRowChanged; syncing_ makes Chosen ignore it, so the state's selection
  // is not written back while the list is being rebuilt.
  syncing_ = true;
  model_->Reset();
  list_->resizeColumnsToContents();
  // A selection outside the list leaves no row selected, and ShowChosen then empties the items.
  if (v.selected >= 0 && v.selected < model_->rowCount()) list_->selectRow(v.selected);
  syncing_ = false;
  ShowChosen();
  return true;
}

void HistoryDialog::Chosen() {
  if (syncing_) return;
  // -1 when no row is current.
  form_.State<HistoryView>().selected = list_->currentIndex().isValid() ? list_->currentIndex().row() : -1;
  ShowChosen();
}

void HistoryDialog::ShowChosen() {
  const HistoryView& v = form_.State<HistoryView>();
  // Every index into the entries below sits behind this bounds check through short-circuit &&.
  bool any = v.selected >= 0 && v.selected < static_cast<int>(v.entries.size());
  if (!any) {
    itemsModel_->Set({});
    itemsTitle_->clear();
  } else {
    const HistoryEntry& e = v.entries[static_cast<size_t>(v.selected)];
    itemsModel_->Set(ItemsOf(e));
    itemsTitle_->setText(Q(HistoryEntryLine(e, static_cast<size_t>(v.selected) + 1)));
  }
  undo_->setEnabled(any && !v.entries[static_cast<size_t>(v.selected)].undone);
  redo_->setEnabled(any && v.entries[static_cast<size_t>(v.selected)].undone &&
                    Redoable(v.entries[static_cast<size_t>(v.selected)]));
}

// Does nothing when the menu or the named action is missing.
void HistoryDialog::Trigger(const char* item) {
  if (QAction* a = MenuAction(window_.Popup("HistoryMenu"), item)) a->trigger();
}

// Accept, reject and Esc all pass through done, so every way of closing marks the view as no
// longer shown.
void HistoryDialog::done(int result) {
  form_.State<HistoryView>().shown = false;
  QDialog::done(result);
}

void MainWindow::InstallHistory() {
  // Ctrl+H anywhere in the window, as the menu entry.
  if (QAction* a = MenuAction(Popup("PopupMenu1"), "History")) {
    // Added to the window as well as the menu, so the shortcut works while the menu is closed and
    // anywhere in the window.
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    a->setShortcutContext(Qt::WindowShortcut);
    addAction(a);
  }
}

void MainWindow::RefreshHistory() {
  HistoryView& v = form_.State<HistoryView>();
  // A hidden view is only hidden, never deleted; the dialog is created on the first call that
  // finds the view shown.
  if (!v.shown) {
    if (history_ && history_->isVisible()) history_->hide();
    return;
  }
  if (!history_) history_ = new HistoryDialog(*this, form_);
  // Forward when opened, or read again (Ctrl+H on an open view); other commands leave it be.
  bool read = history_->Sync();
  if (!history_->isVisible()) history_->show();
  // Raised only when Sync read a new version, so commands that leave the list unchanged do not
  // pull it to the front.
  if (read) history_->raise();
}

}  // namespace qtx
