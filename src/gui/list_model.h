// A list view's model over an engine list: items are read and converted only when shown, so a
// list of a few hundred thousand names costs no copy and scrolls smoothly.
#pragma once
#include <QAbstractListModel>
#include <QIcon>
#include <string>
#include <vector>

namespace qtx {

class EngineListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  // items must outlive the model; folderGlyphs: entries "[name]" show a folder icon, others a file.
  explicit EngineListModel(const std::vector<std::string>* items, bool folderGlyphs = false,
                           QObject* parent = nullptr);
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Resets the view when the engine's items changed since the last call; true when it did.
  bool Sync();

 private:
  size_t Signature() const;
  const std::vector<std::string>* items_;
  bool folderGlyphs_;
  QIcon folder_, file_;
  size_t shownCount_ = 0;
  size_t shownSignature_ = 0;
};

}  // namespace qtx
