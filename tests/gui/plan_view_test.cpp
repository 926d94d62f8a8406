// The rename lists as the batch rename would use them: rows it would refuse are drawn red in
// ListBox2 with the reason as their tooltip, and the status line counts them, as the names change.
#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>

#include "base/fs.h"
#include "qt_text.h"
#include "window_form.h"

namespace {

class PlanViewTest : public WindowFormTest {
 protected:
  QVariant Row(int row, int role) {
    auto* view = static_cast<QAbstractItemView*>(win->Widget("ListBox2"));
    return view->model()->data(view->model()->index(row, 0), role);
  }
  QString Status() { return win->statusBar()->findChild<QLabel*>("PlanStatus")->text(); }
};

TEST_F(PlanViewTest, RefusedRowsAreRedWithTheirReasonAsTheNamesChange) {
  std::string dir = Path("three");
  fs::CreateDir(dir);
  for (const char* n : {"a.txt", "b.txt", "c.txt"}) fs::WriteFile(dir + "/" + n, n);
  ASSERT_TRUE(fs::SetCurrentDir(dir));
  Open();
  ASSERT_EQ(qtForm->ListBox1.Count(), 3);
  EXPECT_FALSE(Row(0, Qt::ForegroundRole).isValid());  // a, b, c as they are: nothing refused
  EXPECT_TRUE(Status().isEmpty()) << Status().toStdString();

  // a and b both aim at c's name (c leaves it); c becomes z.
  qtForm->ListBox2.Assign({"c", "c", "z"});
  win->Refresh();
  EXPECT_EQ(Row(0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(Row(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_FALSE(Row(2, Qt::ForegroundRole).isValid());
  EXPECT_EQ(Row(0, Qt::ToolTipRole).toString(), qtx::Q(std::string("c")) + "\n" + qtx::Q(std::string("与第2行的新名相同")));
  EXPECT_EQ(Status(), qtx::Q(std::string("2 个文件不能改名：a.txt（与第2行的新名相同）")));

  // Mended: the rows are drawn as they are again.
  qtForm->ListBox2.Assign({"x", "y", "z"});
  win->Refresh();
  EXPECT_FALSE(Row(0, Qt::ForegroundRole).isValid());
  EXPECT_TRUE(Status().isEmpty());
}

// After the browsed folder went to the trash, the tree, the title and the lists' plan follow the
// disk: the rows whose files went are grey and counted.
TEST_F(PlanViewTest, AfterADeletionTheTreeTheTitleAndTheGoneRowsShowTheDisk) {
  std::string top = Path("top"), sub = top + "/sub";
  for (const std::string& d : {top, sub, top + "/keep"}) fs::CreateDir(d);
  for (const char* n : {"a.txt", "b.txt"}) fs::WriteFile(sub + "/" + n, n);
  ASSERT_TRUE(fs::SetCurrentDir(sub));
  Open();
  ASSERT_EQ(qtForm->ListBox1.Count(), 2);
  EXPECT_TRUE(Status().isEmpty()) << Status().toStdString();

  auto* tree = static_cast<QListWidget*>(win->Widget("DirectoryListBox1"));
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Delete);
  ASSERT_FALSE(fs::Exists(sub));
  EXPECT_EQ(qtForm->DirectoryListBox1.Directory, top);
  EXPECT_EQ(win->windowTitle(), qtx::Q("注意当前目录：" + top));
  QStringList shown;
  for (int i = 0; i < tree->count(); ++i) shown << tree->item(i)->text().trimmed();
  EXPECT_TRUE(shown.contains("keep")) << shown.join(",").toStdString();
  EXPECT_FALSE(shown.contains("sub")) << shown.join(",").toStdString();
  EXPECT_EQ(tree->currentItem()->text().trimmed(), "top");
  // The lists still name the files that went: grey, and counted as refused.
  EXPECT_EQ(Row(0, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  EXPECT_EQ(Row(1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
  EXPECT_EQ(Status(), qtx::Q(std::string("2 个文件不能改名：a.txt（原文件已不存在）")));
}

}  // namespace
