// A long batch in the window stopped by Esc part way: what was done is exactly what its journal
// lists, and the restore of that journal gives the folder back.
#include <QApplication>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>

#include "base/fs.h"
#include "undo/journal.h"
#include "window_form.h"
#include "batch_bar.h"
#include "main_window.h"

namespace {

class BatchStopTest : public WindowFormTest {
 protected:
  std::vector<std::string> Names(const std::string& dir) {
    std::vector<fs::Entry> entries;
    fs::ListDir(dir, entries);
    std::vector<std::string> names;
    for (const fs::Entry& e : entries) names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
  }
};

// The batch exchanges the names of f1 and f2, f3 and f4, ... (each through a temporary name).
// Stopped part way, every exchange is done or not begun, the journal holds the three steps of
// each done one, and its restore gives every file its own name again (each name holds the very
// file it held before: empty files, told apart by their identity).
TEST_F(BatchStopTest, EscStopsABatchRenameAndItsJournalListsExactlyWhatWasRenamed) {
  const int n = 20000;
  std::string dir = Path("many");
  fs::CreateDir(dir);
  for (int i = 1; i <= n; ++i) fs::WriteFile(dir + "/f" + std::to_string(i) + ".txt", "");
  std::vector<std::string> before = Names(dir);
  auto identities = [&] {
    std::map<std::string, fs::FileId> ids;
    for (const std::string& name : Names(dir)) fs::Identify(dir + "/" + name, ids[name]);
    return ids;
  };
  const std::map<std::string, fs::FileId> was = identities();
  ASSERT_TRUE(fs::SetCurrentDir(dir));
  Open();
  ASSERT_EQ(qtForm->ListBox1.Count(), n);
  std::vector<std::string> names;
  for (const std::string& p : qtForm->ListBox1.Items) {
    int i = std::stoi(p.substr(p.rfind('/') + 2));
    names.push_back("f" + std::to_string(i % 2 ? i + 1 : i - 1));
  }
  qtForm->ListBox2.Assign(names);

  // Esc a moment after the renames have begun, as the person would press it; the window is up
  // meanwhile, its progress bar in sight.
  bool upWithItsBar = false;
  std::function<void()> esc = [this, &esc, &upWithItsBar] {
    QWidget* bar = win->statusBar()->findChild<QWidget*>("BatchBar");
    if (port.Bar()->Running() && bar && bar->isVisible()) {
      upWithItsBar = !(win->windowState() & Qt::WindowMinimized) && win->isVisible();
      QTest::keyClick(win.get(), Qt::Key_Escape);
    } else {
      QTimer::singleShot(20, win.get(), esc);
    }
  };
  QTimer::singleShot(100, win.get(), esc);
  QTest::mouseClick(win->Widget("Button2"), Qt::LeftButton);

  ASSERT_EQ(Names(dir), before);  // no file lost, no temporary name left
  std::map<std::string, fs::FileId> now = identities();
  size_t exchanged = 0;
  for (const std::string& name : before) exchanged += now[name] != was.at(name);
  EXPECT_GT(exchanged, 0u);
  EXPECT_LT(exchanged, static_cast<size_t>(n));
  EXPECT_EQ(exchanged % 2, 0u);
  EXPECT_FALSE(qtForm->Minimized);
  EXPECT_TRUE(upWithItsBar);
  EXPECT_EQ(qtForm->StatusLine.rfind("已停止：改名 " + std::to_string(exchanged) + " 个", 0), 0u) << qtForm->StatusLine;

  std::vector<std::string> journals = VisibleNames(home + "/改名日记");
  ASSERT_EQ(journals.size(), 1u);
  std::string journal = home + "/改名日记/" + journals[0];
  EXPECT_EQ(ReadJournalPairs(journal).size(), exchanged / 2 * 3);

  dialogs.QueueFiles({journal});
  Event e;
  RunHandler(*qtForm, "RadioButton7Click", e);
  EXPECT_EQ(identities(), was);
}

}  // namespace
