// The rename lists as the batch rename would use them: rows it would refuse are drawn red in
// ListBox2 with the reason as their tooltip, and the status line counts them, as the names change.
#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QLabel>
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

}  // namespace
