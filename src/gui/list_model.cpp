/*
 * Presents an engine item list to Qt views without copying it: data() reads and converts only the
 * row and role asked for. The constructor snapshots the list's size and version, and rowCount
 * reports that snapshot until Sync sees the version move and resets the model. Marks, echoed row
 * ranges, folder icons and a fixed row height are laid over the plain text per role. Changing
 * marks or echo repaints every shown row through dataChanged.
 */
#include "list_model.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QStyle>

#include "qt_text.h"

namespace qtx {

// Icons are fetched only when a folder vector is given; without one, the decoration role returns
// nothing.
EngineListModel::EngineListModel(const ItemList* items, const std::vector<char>* folders, QObject* parent)
    : QAbstractListModel(parent), items_(items), folders_(folders) {
  if (folders_) {
    folder_ = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    file_ = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  }
  // These two snapshots stay fixed until Sync resets the model, so the view's row count changes
  // only inside a reset.
  shownCount_ = items_->size();
  shownVersion_ = items_->Version();
}

int EngineListModel::rowCount(const QModelIndex& parent) const {
  // The count the view was last told of: a handler may change the items while a dialog repaints.
  return parent.isValid() ? 0 : static_cast<int>(shownCount_);
}

QVariant EngineListModel::data(const QModelIndex& index, int role) const {
  // Bounds are checked against the list as it is now, not shownCount_: if the items shrank before
  // Sync, a row the view still counts gets an empty value.
  if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= items_->size()) return {};
  const std::string& item = (*items_)[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return Q(item);
    case Qt::ToolTipRole:
      if (Marked(index.row())) return Q(item) + "\n" + tip_(index.row());
      return Q(item);
    case Qt::ForegroundRole:
      // A mark of 2 draws grey and any other nonzero mark draws red.
      if (Marked(index.row())) return QColor((*marks_)[static_cast<size_t>(index.row())] == 2 ? Qt::gray : Qt::red);
      return {};
    case Qt::BackgroundRole: {
      if (!Echoed(index.row())) return {};
      QColor c = QApplication::palette().color(QPalette::Inactive, QPalette::Highlight);
      c.setAlpha(110);
      return c;
    }
    case Qt::SizeHintRole:
      // A height of 0 or below leaves the size to the view.
      if (rowHeight_ <= 0) return {};
      return QSize(1, rowHeight_);
    case Qt::DecorationRole:
      if (!folders_) return {};
      // Rows past the end of the folder vector get the file icon.
      return static_cast<size_t>(index.row()) < folders_->size() && (*folders_)[static_cast<size_t>(index.row())] ? folder_ : file_;
    default:
      return {};
  }
}

bool EngineListModel::SetRowHeight(int height) {
  // An unchanged height returns false with no reset, so the caller's selection stays as shown.
  if (height == rowHeight_) return false;
  beginResetModel();
  rowHeight_ = height;
  endResetModel();
  return true;
}

bool EngineListModel::Marked(int row) const {
  return marks_ && static_cast<size_t>(row) < marks_->size() && (*marks_)[static_cast<size_t>(row)];
}

bool EngineListModel::Echoed(int row) const {
  // Ranges are inclusive: the pair (3, 5) echoes rows 3, 4 and 5.
  for (const auto& [first, last] : echo_)
    if (row >= first && row <= last) return true;
  return false;
}

void EngineListModel::SetEcho(std::vector<std::pair<int, int>> rows) {
  if (rows == echo_) return;
  echo_ = std::move(rows);
  // Only the rows the view was told of are signalled; with no rows there is nothing to repaint.
  if (shownCount_ > 0) emit dataChanged(index(0), index(static_cast<int>(shownCount_) - 1), {Qt::BackgroundRole});
}

void EngineListModel::SetMarks(const std::vector<uint8_t>* marks, std::function<QString(int)> tip) {
  marks_ = marks;
  tip_ = std::move(tip);
  if (shownCount_ > 0) emit dataChanged(index(0), index(static_cast<int>(shownCount_) - 1), {Qt::ForegroundRole, Qt::ToolTipRole});
}

bool EngineListModel::Sync() {
  // Without a version change nothing is reset and the echo ranges are kept.
  if (items_->Version() == shownVersion_) return false;
  beginResetModel();
  shownCount_ = items_->size();
  shownVersion_ = items_->Version();
  echo_.clear();  // rows of the lists before; a selection made again is echoed again
  endResetModel();
  return true;
}

}  // namespace qtx
