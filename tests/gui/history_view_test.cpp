// The history view in the window: Ctrl+H opens it with every batch, newest first, with its kind
// and folder; choosing one shows its items, and its undo puts the folder back.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <fstream>

#include "base/fs.h"
#include "fixture.h"
#include "gui_app.h"
#include "main_window.h"
#include "window_form.h"
#include "qt_text.h"
#include "rename/history_commands.h"

namespace {

QString U(const char* gbkText) { return qtx::Q(gbkText); }

class HistoryViewTest : public OpenWindowTest {
 protected:
  void SetUp() override {
    EnsureApp();
    FormTest::SetUp();
    MakeFile(Path("a.htm"), "<p>page</p>\r\n");
    // 甲.txt spelt in GBK bytes on disk
    std::ofstream(fs::ToNative(start).bytes() + "/\xBC\xD7.txt") << "gbk name";
    MakeFile(Path("d.txt"), "to the trash");
    MakeDir(Path("sub"));
    OpenWindow();
  }
  void Batch(const std::string& handler) {
    FireResult r = Run(handler);
    ASSERT_FALSE(r.failed) << handler << ": " << r.error;
  }
  QString Cell(QTableView* t, int row, int column) { return t->model()->index(row, column).data().toString(); }
};

TEST_F(HistoryViewTest, CtrlHListsFiveBatchesAndItsUndoPutsTheFolderBack) {
  // A rename, a move, a rewrite, a name encoding and a deletion, as the commands make them.
  form->ListBox1.Assign({Path("a.htm")});
  form->ListBox2.Assign({"b"});
  form->ListBox3.Assign({"htm"});
  Batch("Button2Click");
  form->ListBox1.Assign({Path("b.htm")});
  dialogs.QueueFiles({Path("sub/x")});
  Batch("N38Click");
  form->ListBox4.Assign({Path("sub/b.htm")});
  form->Edit20.SetText("");
  Batch("BitBtn1MouseDown");
  form->ListBox1.Assign({Path("\xBC\xD7.txt")});
  Batch("NameGbkToUtf8Click");
  form->ListBox1.Assign({Path("d.txt")});
  form->ListBox1.SetSelected(0, true);
  Batch("N71Click");
  ASSERT_FALSE(fs::Exists(Path("d.txt")));

  QTest::keyClick(win.get(), Qt::Key_H, Qt::ControlModifier);
  auto* view = win->findChild<QDialog*>("HistoryView");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  auto* list = view->findChild<QTableView*>("HistoryList");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->model()->rowCount(), 5);
  const char* kinds[] = {"删除到回收站", "文件名编码", "改写", "移动", "改名"};
  std::string folders[] = {start, start, start + "/sub", start, start};
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(Cell(list, row, 0), QString::number(row + 1));
    EXPECT_EQ(Cell(list, row, 2), U(kinds[row])) << row;
    EXPECT_EQ(Cell(list, row, 3), qtx::Q(folders[row])) << row;
    EXPECT_EQ(Cell(list, row, 4), "1") << row;
    EXPECT_EQ(Cell(list, row, 5), "") << row;
  }

  // The move's items: from the folder into sub.
  list->selectRow(3);
  auto* items = view->findChild<QTableView*>("HistoryItems");
  ASSERT_EQ(items->model()->rowCount(), 1);
  EXPECT_EQ(Cell(items, 0, 0), qtx::Q(Path("b.htm")));
  EXPECT_EQ(Cell(items, 0, 1), qtx::Q(Path("sub/b.htm")));

  // The deletion undone from the view: the file is back, the row says so, the numbers stay.
  list->selectRow(0);
  auto* undo = view->findChild<QPushButton*>("HistoryUndoButton");
  ASSERT_TRUE(undo->isEnabled());
  QTest::mouseClick(undo, Qt::LeftButton);
  EXPECT_EQ(ReadAll(Path("d.txt")), "to the trash");
  ASSERT_EQ(list->model()->rowCount(), 5);
  EXPECT_EQ(Cell(list, 0, 5), U("已撤销"));
  EXPECT_EQ(Cell(list, 1, 2), U("文件名编码"));
  EXPECT_FALSE(undo->isEnabled());

  // The rename, with the move and the rewrite after it in its way: the question names them,
  // and a yes undoes all three, newest first.
  list->selectRow(4);
  dialogs.QueueYes();
  QTest::mouseClick(undo, Qt::LeftButton);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().kind, "confirm");
  EXPECT_NE(dialogs.shown.back().text.find("[3] "), std::string::npos) << dialogs.shown.back().text;
  EXPECT_NE(dialogs.shown.back().text.find("[4] "), std::string::npos);
  EXPECT_EQ(ReadAll(Path("a.htm")), "<p>page</p>\r\n");
  EXPECT_FALSE(fs::Exists(Path("sub/b.htm")));
  for (int row : {0, 2, 3, 4}) EXPECT_EQ(Cell(list, row, 5), U("已撤销")) << row;
  EXPECT_EQ(Cell(list, 1, 5), "");

  // A batch made while the view is open shows at the next Ctrl+H, the chosen one still chosen.
  list->selectRow(1);
  MakeFile(Path("e.txt"), "E");
  form->ListBox1.Assign({Path("e.txt")});
  form->ListBox2.Assign({"f"});
  form->ListBox3.Assign({"txt"});
  Batch("Button2Click");
  QTest::keyClick(win.get(), Qt::Key_H, Qt::ControlModifier);
  ASSERT_EQ(list->model()->rowCount(), 6);
  EXPECT_EQ(list->currentIndex().row(), 2);
  EXPECT_EQ(Cell(list, 2, 2), U("文件名编码"));

  // Closing the view tells the engine.
  view->close();
  EXPECT_FALSE(form->State<HistoryView>().shown);
}

}  // namespace
