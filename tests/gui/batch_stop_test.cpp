// A long batch in the window stopped by Esc part way: what was done is exactly what its journal
// lists, and the restore of that journal gives the folder back.
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "base/fs.h"
#include "undo/journal.h"
#include "fixture.h"
#include "gui_app.h"
#include "batch_bar.h"
#include "main_window.h"
#include "qt_ports.h"

namespace {

// The window with its own window port, so that batches report to its progress bar.
class BatchStopTest : public FormTest {
 protected:
  void SetUp() override {
    EnsureApp();
    FormTest::SetUp();
  }
  void TearDown() override {
    win.reset();
    qtForm.reset();
    FormTest::TearDown();
  }
  void Open() {
    qtForm = std::make_unique<TForm1>(places, dialogs, shell, port);
    win = std::make_unique<qtx::MainWindow>(*qtForm);
    port.SetWindow(win.get());
    win->Start();
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  }
  std::vector<std::string> Names(const std::string& dir) {
    std::vector<fs::Entry> entries;
    fs::ListDir(dir, entries);
    std::vector<std::string> names;
    for (const fs::Entry& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }

  qtx::QtWindow port;
  std::unique_ptr<TForm1> qtForm;
  std::unique_ptr<qtx::MainWindow> win;
};

TEST_F(BatchStopTest, EscStopsABatchRenameAndItsJournalListsExactlyWhatWasRenamed) {
  const int n = 20000;
  std::string dir = Path("many");
  fs::CreateDir(dir);
  for (int i = 1; i <= n; ++i) fs::WriteFile(dir + "/f" + std::to_string(i) + ".txt", "");
  std::vector<std::string> before = Names(dir);
  ASSERT_TRUE(fs::SetCurrentDir(dir));
  Open();
  ASSERT_EQ(qtForm->ListBox1.Count(), n);
  std::vector<std::string> names;
  for (const std::string& p : qtForm->ListBox1.Items) names.push_back("g" + p.substr(p.rfind('/') + 2, p.size() - p.rfind('/') - 6));
  qtForm->ListBox2.Assign(names);

  // Esc a moment after the renames have begun, as the person would press it.
  std::function<void()> esc = [this, &esc] {
    if (port.Bar()->Running()) QTest::keyClick(win.get(), Qt::Key_Escape);
    else QTimer::singleShot(20, win.get(), esc);
  };
  QTimer::singleShot(100, win.get(), esc);
  QTest::mouseClick(win->Widget("Button2"), Qt::LeftButton);

  std::vector<std::string> after = Names(dir);
  ASSERT_EQ(after.size(), static_cast<size_t>(n));
  size_t renamed = std::count_if(after.begin(), after.end(), [](const std::string& s) { return s[0] == 'g'; });
  EXPECT_GT(renamed, 0u);
  EXPECT_LT(renamed, static_cast<size_t>(n));
  EXPECT_FALSE(qtForm->Minimized);

  std::vector<fs::Entry> journals;
  fs::ListDir(home + "/改名日记", journals);
  ASSERT_EQ(journals.size(), 1u);
  std::string journal = home + "/改名日记/" + journals[0].name;
  std::vector<std::string> pairs = ReadJournalPairs(journal);
  ASSERT_EQ(pairs.size(), renamed);
  for (const std::string& pair : pairs) {
    std::string now, old;
    ASSERT_TRUE(SplitJournalPair(pair, now, old));
    EXPECT_TRUE(fs::FileExists(now)) << now;
    EXPECT_FALSE(fs::Exists(old)) << old;
  }

  dialogs.QueueFiles({journal});
  Event e;
  RunHandler(*qtForm, "RadioButton7Click", e);
  EXPECT_EQ(Names(dir), before);
}

}  // namespace
