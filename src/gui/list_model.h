// A list view's model over an engine list: items are read and converted only when shown, so a
// list of a few hundred thousand names costs no copy and scrolls smoothly.
#pragma once
#include <QAbstractListModel>
#include <QIcon>
#include <string>
#include <vector>

#include "form/controls.h"

namespace qtx {

class EngineListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  // items must outlive the model; folderGlyphs: entries "[name]" show a folder icon, others a file.
  explicit EngineListModel(const ItemList* items, bool folderGlyphs = false, QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Resets the view when the engine's items changed since the last call (their change counter
  // moved); true when it did.
  bool Sync();
  // Every row this high, and no wider than the view: a long item is elided in the view (its
  // whole text is the row's tooltip) instead of widening the rows. 0 leaves rows to the view.
  // True when the height changed: the view was reset, its selection is to be shown again.
  bool SetRowHeight(int height);
  int RowHeight() const { return rowHeight_; }

 private:
  const ItemList* items_;
  bool folderGlyphs_;
  QIcon folder_, file_;
  size_t shownCount_ = 0;
  uint64_t shownVersion_ = 0;
  int rowHeight_ = 0;
};

}  // namespace qtx
