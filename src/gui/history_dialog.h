// The history view: every batch of the journals, newest first, the chosen one's items, and its
// undo and redo, which run through the command map as the entries of the view's own menu.
#pragma once
#include <QDialog>
#include <cstdint>

class QLabel;
class QPushButton;
class QTableView;
class TForm1;

namespace qtx {

class MainWindow;
class HistoryModel;
class HistoryItemsModel;

class HistoryDialog : public QDialog {
  Q_OBJECT
 public:
  HistoryDialog(MainWindow& window, TForm1& form);
  // Shows the engine's list again when it was read again, and its chosen entry; true when it was.
  bool Sync();

 protected:
  void done(int result) override;

 private:
  void Chosen();
  void ShowChosen();
  void Trigger(const char* item);
  MainWindow& window_;
  TForm1& form_;
  QTableView* list_ = nullptr;
  QTableView* items_ = nullptr;
  QLabel* itemsTitle_ = nullptr;
  QPushButton* undo_ = nullptr;
  QPushButton* redo_ = nullptr;
  HistoryModel* model_ = nullptr;
  HistoryItemsModel* itemsModel_ = nullptr;
  uint64_t version_ = ~uint64_t{0};
  bool syncing_ = false;
};

}  // namespace qtx
