#include "list_model.h"

#include <QApplication>
#include <QStyle>

#include "qt_text.h"

namespace qtx {

EngineListModel::EngineListModel(const ItemList* items, bool folderGlyphs, QObject* parent)
    : QAbstractListModel(parent), items_(items), folderGlyphs_(folderGlyphs) {
  if (folderGlyphs_) {
    folder_ = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    file_ = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  }
  shownCount_ = items_->size();
  shownVersion_ = items_->Version();
}

int EngineListModel::rowCount(const QModelIndex& parent) const {
  // The count the view was last told of: a handler may change the items while a dialog repaints.
  return parent.isValid() ? 0 : static_cast<int>(shownCount_);
}

QVariant EngineListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= items_->size()) return {};
  const std::string& item = (*items_)[static_cast<size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return Q(item);
    case Qt::SizeHintRole:
      if (rowHeight_ <= 0) return {};
      return QSize(1, rowHeight_);
    case Qt::DecorationRole:
      if (!folderGlyphs_) return {};
      return !item.empty() && item.back() == ']' ? folder_ : file_;
    default:
      return {};
  }
}

bool EngineListModel::SetRowHeight(int height) {
  if (height == rowHeight_) return false;
  beginResetModel();
  rowHeight_ = height;
  endResetModel();
  return true;
}

bool EngineListModel::Sync() {
  if (items_->Version() == shownVersion_) return false;
  beginResetModel();
  shownCount_ = items_->size();
  shownVersion_ = items_->Version();
  endResetModel();
  return true;
}

}  // namespace qtx
