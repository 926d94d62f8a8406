// A list view's model over an engine list: items are read and converted only when shown, so a
// list of a few hundred thousand names costs no copy and scrolls smoothly.
#pragma once
#include <QAbstractListModel>
#include <QIcon>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "form/controls.h"

namespace qtx {

class EngineListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  // items must outlive the model; folders (when given, outliving it too): per item, a folder
  // icon or a file icon.
  explicit EngineListModel(const ItemList* items, const std::vector<char>* folders = nullptr, QObject* parent = nullptr);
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
  // Rows drawn as marked, the mark's text under the item in the tooltip: marks[i] 1 draws row i
  // red, 2 grey; tip gives the text. The views are told to draw every row again.
  void SetMarks(const std::vector<uint8_t>* marks, std::function<QString(int)> tip);
  // Rows selected in a list read beside this one (first, last per range): drawn on the
  // selection's colour, so the row's old and new names are seen together.
  void SetEcho(std::vector<std::pair<int, int>> rows);

 private:
  bool Marked(int row) const;
  bool Echoed(int row) const;
  std::vector<std::pair<int, int>> echo_;
  const std::vector<uint8_t>* marks_ = nullptr;
  std::function<QString(int)> tip_;
  const ItemList* items_;
  const std::vector<char>* folders_;
  QIcon folder_, file_;
  size_t shownCount_ = 0;
  uint64_t shownVersion_ = 0;
  int rowHeight_ = 0;
};

}  // namespace qtx
