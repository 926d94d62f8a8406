// The window built from the engine's controls, and widget events carried to their handlers.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "fixture.h"
#include "gui_app.h"
#include "window_form.h"
#include "base/fs.h"
#include "desktop.h"
#include "look.h"
#include "main_window.h"
#include "path_delegate.h"
#include "qt_text.h"

namespace {

// Literals are GBK bytes at run time, as in the engine.
QString U(const char* gbkText) { return qtx::Q(gbkText); }
using qtx::Q;

}  // namespace

// Readable QStrings in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << l.join(" | ").toStdString(); }
QT_END_NAMESPACE

namespace {


class WindowTest : public OpenWindowTest {
 protected:
  void SetUp() override {
    EnsureApp();
    FormTest::SetUp();
    for (const char* n : {"第1章.txt", "第2章.txt", "readme"}) MakeFile(Path(n));
    MakeDir(Path("sub"));
    OpenWindow();
  }
  QWidget* Viewport(const std::string& list) { return W<QAbstractScrollArea>(list)->viewport(); }
  // A point inside a list's row (a long item reaches beyond the view).
  QPoint RowPoint(const std::string& list, int row) {
    auto* v = W<QListView>(list);
    return QPoint(5, v->visualRect(v->model()->index(row, 0)).center().y());
  }
  QStringList Rows(const std::string& list) {
    QStringList out;
    auto* v = W<QListView>(list);
    for (int i = 0; i < v->model()->rowCount(); ++i) out << v->model()->index(i, 0).data().toString();
    return out;
  }
  // The last event the window carried to the map for this control and event.
  const qtx::MainWindow::Fired* Last(const std::string& control, const std::string& event) {
    const auto& f = win->FiredEvents();
    for (auto it = f.rbegin(); it != f.rend(); ++it)
      if (it->control == control && it->event == event) return &*it;
    return nullptr;
  }
};

TEST_F(WindowTest, OpensOnTheRenamePageWithTheFolderInTheLists) {
  EXPECT_EQ(win->windowTitle(), U("全部记录：3　当前：0　距后：3"));
  const ControlPlace& place = FindControlSpec("Form1")->place;
  EXPECT_EQ(win->width(), place.width);
  EXPECT_EQ(win->height(), place.height);
  EXPECT_FALSE(win->windowFlags() & Qt::WindowMaximizeButtonHint);
  auto* tabs = win->findChild<QTabWidget*>("PageControl1");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
  EXPECT_EQ(tabs->currentIndex(), 0);

  QString dir = Q(start);
  QStringList files = Rows("ListBox1");
  files.sort();
  EXPECT_EQ(files, QStringList({dir + "/readme", dir + U("/第1章.txt"), dir + U("/第2章.txt")}));
  QStringList names = Rows("ListBox2"), exts = Rows("ListBox3");
  names.sort();
  exts.sort();
  EXPECT_EQ(names, QStringList({"readme", U("第1章"), U("第2章")}));
  EXPECT_EQ(exts, QStringList({"", "txt", "txt"}));
  EXPECT_EQ(Rows("ListBox4").size(), 3);
  // Folders in square brackets, the folder itself and its parent included.
  QStringList entries = Rows("FileListBox1");
  EXPECT_TRUE(entries.contains("[.]") && entries.contains("[..]") && entries.contains("[sub]")) << entries.join(",").toStdString();
  EXPECT_TRUE(entries.contains(U("第1章.txt")));
}

// What a widget shows as its caption, or as its text for a field or the editor.
QString Shown(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
  if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  if (qobject_cast<QDockWidget*>(w) || qobject_cast<QToolBar*>(w)) return w->windowTitle();
  if (qobject_cast<QFrame*>(w) && !qobject_cast<QAbstractScrollArea*>(w))
    if (auto* l = w->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) return l->text();
  return {};
}

// Every row of the control table is a widget named after it, of its kind, inside its parent,
// with the row's caption or default text, hint and look, before start-up changes any of them.
TEST_F(WindowTest, EveryControlShowsItsRowOfTheTable) {
  TForm1 unstarted(places, dialogs, shell, window);
  qtx::MainWindow fresh(unstarted);
  fresh.Refresh();
  auto* tabs = qobject_cast<QTabWidget*>(fresh.Widget("PageControl1"));
  ASSERT_NE(tabs, nullptr);
  for (const ControlSpec& s : ControlTable()) {
    if (s.kind == ControlKind::Window || s.kind == ControlKind::PopupMenu) continue;
    SCOPED_TRACE(s.name);
    if (s.kind == ControlKind::Status) {  // in the status line, which the window keeps itself
      EXPECT_NE(fresh.findChild<QWidget*>(s.name), nullptr);
      continue;
    }
    QWidget* w = fresh.Widget(s.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QString(s.name));
    EXPECT_EQ(w->toolTip(), U(s.hint));
    if (std::string(s.parent) != "Form1") {
      EXPECT_TRUE(fresh.Widget(s.parent)->isAncestorOf(w)) << s.parent;
    }
    switch (s.kind) {
      case ControlKind::Page:
        EXPECT_EQ(tabs->tabText(tabs->indexOf(w)), U(s.caption));
        break;
      case ControlKind::Edit:
      case ControlKind::Editor:
        EXPECT_EQ(Shown(w), U(s.text));
        break;
      case ControlKind::Button:
      case ControlKind::Check:
      case ControlKind::Radio:
        EXPECT_NE(qobject_cast<QAbstractButton*>(w), nullptr);
        EXPECT_EQ(Shown(w), U(s.caption));
        break;
      case ControlKind::Group:
        EXPECT_NE(qobject_cast<QGroupBox*>(w), nullptr);
        EXPECT_EQ(Shown(w), U(s.caption));
        break;
      case ControlKind::Panel:
      case ControlKind::ToolBar:
        EXPECT_EQ(Shown(w), U(s.caption));
        break;
      case ControlKind::List:
      case ControlKind::FileList:
        EXPECT_NE(qobject_cast<QListView*>(w), nullptr);
        break;
      default:
        break;
    }
    EXPECT_EQ(w->font().bold(), s.Has(look::Bold) || (s.font.name && s.font.bold));
    EXPECT_EQ(w->font().underline(), s.Has(look::Underline));
    if (s.Has(look::Floating)) {
      auto* dock = qobject_cast<QDockWidget*>(w);
      auto* bar = qobject_cast<QToolBar*>(w);
      EXPECT_TRUE((dock && (dock->features() & QDockWidget::DockWidgetFloatable)) || (bar && bar->isFloatable()));
    }
  }
  // Every control the map binds an event to is in the window.
  for (const Binding& b : EventMap()) {
    if (form->Menu(b.control) || std::string(b.control) == "Form1") continue;
    EXPECT_NE(win->Widget(b.control), nullptr) << b.control;
  }
}

TEST_F(WindowTest, FilterBoxListsTheMasksOfItsRowInOrder) {
  auto* box = W<QComboBox>("FilterComboBox1");
  QStringList parts = U(FindControlSpec("FilterComboBox1")->text).split('|');
  ASSERT_EQ(box->count() * 2, parts.size());
  for (int i = 0; i < box->count(); ++i) {
    EXPECT_EQ(box->itemText(i), parts[2 * i]) << i;
    EXPECT_EQ(box->itemData(i).toString(), parts[2 * i + 1]) << i;
  }
  // Choosing a mask refreshes the lists through the map.
  box->setCurrentIndex(1);
  emit box->activated(1);
  EXPECT_EQ(form->FilterComboBox1.ItemIndex, 1);
  EXPECT_EQ(Rows("ListBox1").size(), 2);
}

QAction* FindAction(QMenu* m, const QString& name) {
  for (QAction* a : m->actions()) {
    if (a->objectName() == name) return a;
    if (a->menu())
      if (QAction* found = FindAction(a->menu(), name)) return found;
  }
  return nullptr;
}

// The menus walked beside the menu tree: each entry is the next action of the menu at its
// depth, a submenu where entries below it follow, greyed out where its handler is not built.
TEST_F(WindowTest, PopupMenusAreNestedAsTheMenuTreeSays) {
  const std::vector<MenuEntry>& tree = MenuTree();
  std::string current;
  std::vector<QMenu*> menus;
  std::vector<int> next;
  for (size_t i = 0; i < tree.size(); ++i) {
    const MenuEntry& m = tree[i];
    SCOPED_TRACE(std::string(m.menu) + " " + std::to_string(i));
    if (current != m.menu) {
      current = m.menu;
      menus = {win->Popup(current)};
      next = {0};
      ASSERT_NE(menus[0], nullptr);
    }
    size_t depth = static_cast<size_t>(m.depth);
    menus.resize(depth + 1);
    next.resize(depth + 1);
    QList<QAction*> actions = menus[depth]->actions();
    ASSERT_LT(next[depth], actions.size());
    QAction* a = actions[next[depth]++];
    EXPECT_EQ(a->text(), U(m.caption));
    bool opens = i + 1 < tree.size() && tree[i + 1].menu == current && tree[i + 1].depth > m.depth;
    ASSERT_EQ(a->menu() != nullptr, opens);
    if (opens) {
      menus.push_back(a->menu());
      next.push_back(0);
    } else if (*m.name) {
      EXPECT_EQ(a->objectName(), QString(m.name));
      EXPECT_EQ(a->isEnabled(), FindHandler(m.handler) != nullptr);
    }
  }
  // Nothing beyond the tree: the three menus hold as many top entries as it gives them.
  for (const char* menu : {"PopupMenu1", "PopupMenu2", "PopupMenu3"}) {
    qsizetype top = 0;
    for (const MenuEntry& m : tree) top += std::string(m.menu) == menu && m.depth == 0;
    EXPECT_EQ(win->Popup(menu)->actions().size(), top) << menu;
  }
}

TEST_F(WindowTest, MenuEntryCarriesTheControlItWasOpenedOn) {
  QTest::mouseClick(Viewport("ListBox2"), Qt::RightButton, {}, QPoint(5, 5));
  QMenu* m3 = win->Popup("PopupMenu3");
  EXPECT_TRUE(m3->isVisible());
  EXPECT_EQ(form->PopupMenu3Owner, "ListBox2");
  FindAction(m3, "N22")->trigger();
  m3->hide();
  auto* f = Last("N22", "OnClick");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->result.bound);
  EXPECT_EQ(f->e.owner, "ListBox2");

  QTest::mouseClick(Viewport("ListBox1"), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(win->Popup("PopupMenu2")->isVisible());
  win->Popup("PopupMenu2")->hide();
  QTest::mouseClick(Viewport("DirectoryListBox1"), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(win->Popup("PopupMenu1")->isVisible());
  win->Popup("PopupMenu1")->hide();
}

TEST_F(WindowTest, RightPressKeepsTheListSelection) {
  QTest::mouseClick(Viewport("ListBox1"), Qt::LeftButton, {}, RowPoint("ListBox1", 0));
  QTest::mousePress(Viewport("ListBox1"), Qt::RightButton, {}, RowPoint("ListBox1", 1));
  QTest::mouseRelease(Viewport("ListBox1"), Qt::RightButton, {}, RowPoint("ListBox1", 1));
  win->Popup("PopupMenu2")->hide();
  EXPECT_EQ(form->ListBox1.SelectedIndices(), std::vector<int>({0}));
  EXPECT_EQ(form->ListBox1.ItemIndex, 0);
}

// One representative event of each kind, carried with its details.
TEST_F(WindowTest, EventsReachTheMapWithTheirDetails) {
  QTest::mouseDClick(W("Edit4"), Qt::LeftButton);
  auto* dbl = Last("Edit4", "OnDblClick");
  ASSERT_NE(dbl, nullptr);
  EXPECT_TRUE(dbl->result.bound);

  QTest::mousePress(W("Panel2"), Qt::RightButton, Qt::ShiftModifier, QPoint(2, 3));
  auto* press = Last("Panel2", "OnMouseDown");
  ASSERT_NE(press, nullptr);
  EXPECT_EQ(press->e.button, MouseButton::Right);
  EXPECT_TRUE(press->e.shift.shift);
  EXPECT_EQ(press->e.x, 2);
  EXPECT_EQ(press->e.y, 3);
  QTest::mouseRelease(W("Panel2"), Qt::RightButton, {}, QPoint(2, 3));

  W("ListBox3")->setFocus();
  QTest::keyRelease(W("ListBox3"), Qt::Key_F5);
  auto* up = Last("ListBox3", "OnKeyUp");
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->e.key, vk::F5);
  EXPECT_EQ(up->e.sender, "ListBox3");

  QTest::keyPress(W("ListBox1"), Qt::Key_Alt, Qt::AltModifier);
  auto* alt = Last("ListBox1", "OnKeyDown");
  ASSERT_NE(alt, nullptr);
  EXPECT_EQ(alt->e.key, vk::Menu);
  EXPECT_TRUE(alt->e.shift.alt);
  QTest::keyRelease(W("ListBox1"), Qt::Key_Alt);

  // A key that a list shares with another list's handler reaches it with its own sender.
  QTest::keyPress(W("ListBox4"), Qt::Key_Delete, Qt::ControlModifier);
  auto* del = Last("ListBox4", "OnKeyDown");
  ASSERT_NE(del, nullptr);
  EXPECT_EQ(del->e.key, vk::Delete);
  EXPECT_TRUE(del->e.shift.ctrl);
  EXPECT_EQ(HandlerFor(del->control, del->event), "ListBox1KeyDown");

  W("Edit5")->setFocus();
  QTest::keyPress(W("Edit5"), Qt::Key_F3);
  auto* f3 = Last("Edit5", "OnKeyDown");
  ASSERT_NE(f3, nullptr);
  EXPECT_EQ(f3->e.key, vk::F3);
  EXPECT_NE(Last("Edit5", "OnEnter"), nullptr);

  QTest::mouseMove(W("Edit7"), QPoint(4, 4));
  EXPECT_NE(Last("Edit7", "OnMouseMove"), nullptr);

  // The editor: a function key with Ctrl, and the caret moved by the person.
  W<QTabWidget>("PageControl1")->setCurrentIndex(1);
  W("FnemYenf5")->setFocus();
  QTest::keyPress(W("FnemYenf5"), Qt::Key_F9, Qt::ControlModifier);
  auto* f9 = Last("FnemYenf5", "OnKeyDown");
  ASSERT_NE(f9, nullptr);
  EXPECT_EQ(f9->e.key, vk::F9);
  EXPECT_TRUE(f9->e.shift.ctrl);
  QTest::keyRelease(W("FnemYenf5"), Qt::Key_F9, Qt::ControlModifier);
  QTest::keyClick(W("FnemYenf5"), Qt::Key_End);
  EXPECT_NE(Last("FnemYenf5", "OnSelectionChange"), nullptr);
}

TEST_F(WindowTest, FreeAreaSwitchesPagesAndARightPressAddsTheMaximiseButton) {
  auto* tabs = W<QTabWidget>("PageControl1");
  QPoint free(tabs->width() - 5, tabs->tabBar()->geometry().center().y());
  ASSERT_EQ(tabs->childAt(free), nullptr);
  QTest::mouseClick(tabs, Qt::LeftButton, {}, free);
  EXPECT_EQ(form->PageControl1.ActivePage, 3);
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(form->FocusedControl, "ListBox4");
  QTest::mouseClick(tabs, Qt::LeftButton, {}, free);
  EXPECT_EQ(tabs->currentIndex(), 0);

  QTest::mouseClick(tabs, Qt::RightButton, {}, free);
  EXPECT_TRUE(form->MaximizeButton);
  EXPECT_TRUE(win->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(win->isVisible());
  EXPECT_EQ(tabs->currentIndex(), 0);  // a right press is no click

  // A press on the tool bar switches too.
  QTest::mousePress(W("ToolBar1"), Qt::LeftButton, {}, QPoint(3, 3));
  QTest::mouseRelease(W("ToolBar1"), Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(tabs->currentIndex(), 1);
}

TEST_F(WindowTest, TabChangeShowsTheToolBar) {
  form->ToolBar1.Visible = false;
  win->Refresh();
  EXPECT_FALSE(W("ToolBar1")->isVisible());
  auto* tabs = W<QTabWidget>("PageControl1");
  QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
  EXPECT_EQ(form->PageControl1.ActivePage, 3);
  EXPECT_TRUE(W("ToolBar1")->isVisible());
  EXPECT_NE(Last("PageControl1", "OnChange"), nullptr);
}

TEST_F(WindowTest, NamePanelPressesGrowTheFieldAndAResizeResetsIt) {
  auto* dock = W<QDockWidget>("Panel9");
  for (int i = 0; i < 3; ++i) QTest::mouseClick(dock, Qt::LeftButton, {}, QPoint(3, 3));
  EXPECT_EQ(form->Edit17.Font.Size, 16);
  EXPECT_EQ(W("Edit17")->font().pointSize(), 16);
  dock->resize(dock->width() + 20, dock->height());
  EXPECT_EQ(form->Edit17.Font.Size, 10);
  EXPECT_EQ(W("Edit17")->font().pointSize(), 10);
  // Floated off and docked again, the panel is back in its place under the name operations.
  QWidget* home = dock->parentWidget();
  dock->setFloating(true);
  EXPECT_TRUE(dock->isWindow());
  QTest::mouseDClick(dock, Qt::LeftButton, {}, QPoint(10, 5));
  QCoreApplication::processEvents();
  EXPECT_FALSE(dock->isWindow());
  EXPECT_EQ(dock->parentWidget(), home);
  EXPECT_GE(home->layout()->indexOf(dock), 0);
  EXPECT_TRUE(dock->isVisible());
}

TEST_F(WindowTest, TypingAndSelectingWriteIntoTheEngine) {
  W("Edit3")->setFocus();
  QTest::keyClicks(W("Edit3"), "12");
  EXPECT_EQ(form->Edit3.Text(), "12");
  // Edit17 shows Latin letters in capitals and keeps them so.
  form->Edit17.SetTextSilently("章");
  form->Edit17.SelStart = 2;
  form->Edit17.SelLength = 0;
  win->Refresh();
  W("Edit17")->setFocus();
  QTest::keyClicks(W("Edit17"), "ab");
  EXPECT_EQ(W<QLineEdit>("Edit17")->text(), U("章AB"));
  EXPECT_EQ(form->Edit17.Text(), "章AB");
  EXPECT_EQ(form->Edit17.SelStart, 4);

  QTest::mouseClick(Viewport("ListBox1"), Qt::LeftButton, {}, RowPoint("ListBox1", 1));
  EXPECT_EQ(form->ListBox1.ItemIndex, 1);
  EXPECT_EQ(form->ListBox1.SelectedIndices(), std::vector<int>({1}));
  EXPECT_EQ(win->windowTitle().toStdString(), Q("全部记录：3　当前：2　距后：1").toStdString());
  QTest::mouseClick(Viewport("ListBox1"), Qt::LeftButton, Qt::ControlModifier,
                    RowPoint("ListBox1", 2));
  EXPECT_EQ(form->ListBox1.SelectedIndices(), std::vector<int>({1, 2}));
  // Keys move the current item and count as a click.
  QTest::keyClick(W("ListBox1"), Qt::Key_Up);
  EXPECT_EQ(form->ListBox1.ItemIndex, 1);
  EXPECT_EQ(win->windowTitle().toStdString(), Q("全部记录：3　当前：2　距后：1").toStdString());

  // The engine's selection shows in the view after a handler.
  form->ListBox2.ClearSelection();
  form->ListBox2.SetSelected(0, true);
  form->ListBox2.SetSelected(2, true);
  win->Refresh();
  auto rows = W<QListView>("ListBox2")->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 2);

  W<QTabWidget>("PageControl1")->setCurrentIndex(1);
  QTest::mouseClick(W("CheckBox1"), Qt::LeftButton);
  EXPECT_TRUE(form->CheckBox1.Checked);
  EXPECT_NE(Last("CheckBox1", "OnClick"), nullptr);
  QTest::mouseClick(W("CheckBox2"), Qt::LeftButton, {}, QPoint(8, W("CheckBox2")->height() / 2));
  EXPECT_TRUE(form->CheckBox2.Checked);
  EXPECT_NE(Last("CheckBox2", "OnMouseUp"), nullptr);
}

TEST_F(WindowTest, RadioButtonsFollowTheEngineGroup) {
  QTest::mouseClick(W("RadioButton1"), Qt::LeftButton);
  EXPECT_TRUE(form->RadioButton1.Checked());
  QTest::mouseClick(W("RadioButton2"), Qt::LeftButton);
  EXPECT_TRUE(form->RadioButton2.Checked());
  EXPECT_FALSE(form->RadioButton1.Checked());
  EXPECT_FALSE(W<QRadioButton>("RadioButton1")->isChecked());
  // RadioButton6's press switches the mode; the click that follows does not switch it back on.
  QTest::mouseClick(W("RadioButton6"), Qt::LeftButton);
  EXPECT_TRUE(form->RadioButton6.Checked());
  EXPECT_EQ(W<QRadioButton>("RadioButton6")->text(), U("目录列表"));
  EXPECT_EQ(Rows("ListBox1").size(), 1);  // the folder "sub"
  QTest::mouseClick(W("RadioButton6"), Qt::LeftButton);
  EXPECT_FALSE(form->RadioButton6.Checked());
  EXPECT_FALSE(W<QRadioButton>("RadioButton6")->isChecked());
  EXPECT_EQ(W<QRadioButton>("RadioButton6")->text(), U("文件列表"));
  EXPECT_EQ(Rows("ListBox1").size(), 3);
}

TEST_F(WindowTest, FolderTreeBrowsesThroughItsHandler) {
  auto* tree = W<QListWidget>("DirectoryListBox1");
  QListWidgetItem* sub = nullptr;
  for (int i = 0; i < tree->count(); ++i)
    if (tree->item(i)->text().trimmed() == "sub") sub = tree->item(i);
  ASSERT_NE(sub, nullptr);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(sub).center());
  EXPECT_EQ(form->DirectoryListBox1.Directory, start + "/sub");
  EXPECT_EQ(win->windowTitle(), U("注意当前目录：") + Q(start) + "/sub");
  EXPECT_TRUE(Rows("ListBox1").isEmpty());
  // The tree now shows the ancestors and the browsed folder as current, its path as tooltip.
  EXPECT_EQ(tree->currentItem()->text().trimmed(), "sub");
  EXPECT_EQ(tree->currentItem()->toolTip(), Q(start) + "/sub");
  // Up to the parent by the keys and Enter.
  tree->setFocus();
  QTest::keyClick(tree, Qt::Key_Up);
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(form->DirectoryListBox1.Directory, start);
  EXPECT_EQ(Rows("ListBox1").size(), 3);
}

TEST_F(WindowTest, ListBox2DropsOntoListBox3Only) {
  form->ListBox2.Assign({"a", "b"});
  form->ListBox3.Assign({"x", "y", "z"});
  win->Refresh();
  auto drop = [&](const QByteArray& source) {
    QMimeData mime;
    mime.setData("application/x-quorvel-control", source);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Viewport("ListBox3"), &enter);
    bool accepted = enter.isAccepted();
    QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QCoreApplication::sendEvent(Viewport("ListBox3"), &dropEvent);
    return accepted;
  };
  EXPECT_FALSE(drop("ListBox1"));
  EXPECT_EQ(Last("ListBox3", "OnDragDrop"), nullptr);
  EXPECT_TRUE(drop("ListBox2"));
  ASSERT_NE(Last("ListBox3", "OnDragDrop"), nullptr);
  EXPECT_EQ(Last("ListBox3", "OnDragDrop")->e.owner, "ListBox2");
  EXPECT_EQ(Rows("ListBox3"), QStringList({"xa", "yb", "z"}));
}

TEST_F(WindowTest, HandlerThatEndsTheProgramSkipsTheShutDown) {
  form->QuitNow = true;
  auto* tabs = W<QTabWidget>("PageControl1");
  QTest::mouseClick(tabs, Qt::RightButton, {}, QPoint(tabs->width() - 5, tabs->tabBar()->geometry().center().y()));
  EXPECT_FALSE(win->isVisible());
  win->close();
  EXPECT_EQ(Last("Form1", "OnClose"), nullptr);
}

TEST_F(WindowTest, HandlerErrorIsShownWithTheWindowRestored) {
  dialogs.QueueText("abc");
  int restored = window.restored;
  QTest::mouseClick(Viewport("FileListBox1"), Qt::RightButton, {}, QPoint(5, 5));
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().kind, "error");
  // In the window's language, with the platform's message on the last line.
  EXPECT_EQ(dialogs.shown.back().text, "无法把“abc”读作整数。\n\n'abc' is not a valid integer value");
  EXPECT_EQ(form->LastError, "'abc' is not a valid integer value");
  EXPECT_GT(window.restored, restored);
  EXPECT_FALSE(form->HasError);
}

TEST_F(WindowTest, EngineStateShowsAfterAHandler) {
  form->Edit9.SetTextSilently("042");
  form->Button6.Visible = false;
  form->Button4.Enabled = false;
  form->Caption = "x";
  form->ListBox1.Hint = "a\rb";
  form->Menu("N57")->Caption = "停止摘录";
  form->AppHint = "共3个";
  win->Refresh();
  EXPECT_EQ(win->findChild<QLabel*>("AppHint")->text(), U("共3个"));
  EXPECT_TRUE(win->findChild<QLabel*>("AppHint")->isVisible());
  EXPECT_EQ(W<QLineEdit>("Edit9")->text(), "042");
  EXPECT_FALSE(W("Button6")->isVisible());
  EXPECT_FALSE(W("Button4")->isEnabled());
  EXPECT_EQ(win->windowTitle(), "x");
  EXPECT_EQ(W("ListBox1")->toolTip(), "a\nb");
  QMenu* m3 = win->Popup("PopupMenu3");
  emit m3->aboutToShow();
  EXPECT_EQ(FindAction(m3, "N57")->text(), U("停止摘录"));
  // The reading layouts: the editor's panel over the whole tab, the window maximised.
  form->Panel7Align = TForm1::Align::Client;
  form->Panel8.Visible = false;
  form->Maximized = true;
  form->PageControl1.ActivePage = 3;
  win->Refresh();
  EXPECT_FALSE(W("Panel5")->isVisible());
  EXPECT_FALSE(W("Panel8")->isVisible());
  EXPECT_TRUE(W("Panel7")->isVisible());
  EXPECT_TRUE(win->windowState() & Qt::WindowMaximized);
  form->Panel7Align = TForm1::Align::None;
  form->Panel8.Visible = true;
  form->Maximized = false;
  win->Refresh();
  EXPECT_TRUE(W("Panel5")->isVisible() && W("Panel8")->isVisible());
  EXPECT_FALSE(win->windowState() & Qt::WindowMaximized);
  // Without its automatic pop-up, a right click on the list opens no menu.
  form->PopupMenu3Auto = false;
  form->PageControl1.ActivePage = 2;
  win->Refresh();
  QTest::mouseClick(Viewport("ListBox2"), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_FALSE(win->Popup("PopupMenu3")->isVisible());
  // While a batch runs minimised, the window title carries its progress.
  form->SetAppTitle("当前:1剩余:9");
  form->Minimized = true;
  win->Refresh();
  EXPECT_EQ(win->windowTitle(), U("当前:1剩余:9"));
}

}  // namespace

TEST_F(WindowTest, Utf8FileShowsLegiblyWithItsEncodingAndIsSavedAsUtf8) {
  const char8_t* chapter = u8"第一章 风雪夜归人\r\n柴门闻犬吠😀\r\n";
  MakeFile(Path("u8.txt"), reinterpret_cast<const char*>(chapter));
  W<QTabWidget>("PageControl1")->setCurrentIndex(1);
  form->ListBox4.Items = {Path("u8.txt")};
  win->Refresh();
  QTest::mouseClick(Viewport("ListBox4"), Qt::LeftButton, {}, RowPoint("ListBox4", 0));
  auto* editor = W<QPlainTextEdit>("FnemYenf5");
  EXPECT_EQ(editor->toPlainText(), QString::fromUtf8(u8"第一章 风雪夜归人\n柴门闻犬吠😀\n\n"));
  auto* status = win->findChild<QToolButton*>("StatusEncoding");
  ASSERT_NE(status, nullptr);
  EXPECT_TRUE(status->isVisible());
  EXPECT_TRUE(win->statusBar()->isVisible());
  EXPECT_EQ(status->text(), "UTF-8");

  // Typed and saved: the file stays UTF-8, the emoji included.
  editor->setFocus();
  editor->moveCursor(QTextCursor::Start);
  editor->insertPlainText(QString::fromUtf8(u8"好"));  // as an input method commits it
  win->Dispatch("N66", "OnClick", Event{});
  EXPECT_EQ(ReadAll(Path("u8.txt")),
            reinterpret_cast<const char*>(u8"好第一章 风雪夜归人\r\n柴门闻犬吠😀\r\n\r\n\r\n"));

  // The status line's menu reads it again as another encoding.
  QTest::mouseClick(status, Qt::LeftButton);
  QMenu* menu = win->Popup("EncodingMenu");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->isVisible());
  QStringList entries;
  for (QAction* a : menu->actions()) entries << a->text();
  EXPECT_EQ(entries, (QStringList{"GBK", "UTF-8", "UTF-16", "Big5"}));
  FindAction(menu, "ReopenGbk")->trigger();
  menu->hide();
  EXPECT_EQ(status->text(), "GBK");
  EXPECT_NE(editor->toPlainText(), QString::fromUtf8(u8"好第一章 风雪夜归人\n柴门闻犬吠😀\n\n"));

  // The rename page has no file shown: the line goes.
  W<QTabWidget>("PageControl1")->setCurrentIndex(0);
  win->Refresh();
  EXPECT_FALSE(win->statusBar()->isVisible());
}

// --- How the window reads: long items, rows side by side, the status line, drops, the desktop's
// palette and font.

TEST_F(WindowTest, LongPathsShowTheirFileNameWithTheWholePathAsTooltip) {
  std::string deep = start + "/我的书库/网络小说合集/长篇连载作品目录/某作者的第一部长篇小说全集";
  form->ListBox1.Assign({deep + "/第12章.txt", deep + "/第13章 风雪夜归人在柴门前听见犬吠，一部长篇小说的最后一章.txt", "/a.txt"});
  win->Refresh();
  auto* view = W<QListView>("ListBox1");
  auto* paths = qobject_cast<qtx::PathDelegate*>(view->itemDelegate());
  ASSERT_NE(paths, nullptr);
  QFontMetrics fm(view->font());
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    QModelIndex i = view->model()->index(row, 0);
    QRect rect = view->visualRect(i);
    // Rows are as wide as the list: nothing scrolls sideways, the text gives way instead.
    EXPECT_LE(rect.width(), view->viewport()->width());
    EXPECT_EQ(i.data(Qt::ToolTipRole).toString(), Q(form->ListBox1.Items[static_cast<size_t>(row)]));
    QStyleOptionViewItem o;
    o.initFrom(view);
    o.rect = rect;
    o.font = view->font();
    o.fontMetrics = fm;
    QString shown = paths->TextShown(o, i);
    if (row == 0) {
      // The folders give way; the file name shows whole.
      EXPECT_TRUE(shown.startsWith("/")) << shown.toStdString();
      EXPECT_TRUE(shown.endsWith(U("…/第12章.txt"))) << shown.toStdString();
    } else if (row == 1) {
      // A name too long for the row keeps its start and its extension.
      EXPECT_TRUE(shown.startsWith(U("第13章"))) << shown.toStdString();
      EXPECT_TRUE(shown.endsWith(".txt")) << shown.toStdString();
      EXPECT_TRUE(shown.contains(U("…")));
    } else {
      EXPECT_EQ(shown, "/a.txt");
    }
  }
  // At every width of the list the style draws a row's text as given: elided a second time, the
  // name the folders gave way for would be cut after all.
  QStyle* style = view->style();
  int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  for (int width = 60; width <= 400; width += 7) {
    view->setFixedWidth(width);
    QCoreApplication::processEvents();
    for (int row = 0; row < 3; ++row) {
      QModelIndex i = view->model()->index(row, 0);
      QStyleOptionViewItem o;
      o.initFrom(view);
      o.widget = view;
      o.rect = view->visualRect(i);
      o.font = view->font();
      o.fontMetrics = fm;
      QString shown = paths->TextShown(o, i);
      o.text = shown;
      o.features |= QStyleOptionViewItem::HasDisplay;
      int room = style->subElementRect(QStyle::SE_ItemViewItemText, &o, view).width() - 2 * margin;
      SCOPED_TRACE(shown.toStdString() + " in " + std::to_string(room));
      EXPECT_EQ(fm.elidedText(shown, Qt::ElideMiddle, room).toStdString(), shown.toStdString());
      QString name = i.data().toString().section('/', -1);
      if (fm.horizontalAdvance(U("…/") + name) + 2 <= room) {
        EXPECT_TRUE(shown.endsWith(name));
      }
    }
  }

  // The file list: long names elided in the middle, the whole name as tooltip.
  std::string longName = "第14章 风雪夜归人在柴门前听见犬吠，一部长篇小说的最后一章.txt";
  MakeFile(Path(longName));
  win->Dispatch("DirectoryListBox1", "OnClick", Event{});
  auto* files = W<QListView>("FileListBox1");
  EXPECT_EQ(files->textElideMode(), Qt::ElideMiddle);
  QModelIndex named;
  for (int r = 0; r < files->model()->rowCount(); ++r)
    if (files->model()->index(r, 0).data().toString() == U(longName.c_str())) named = files->model()->index(r, 0);
  ASSERT_TRUE(named.isValid());
  EXPECT_EQ(named.data(Qt::ToolTipRole).toString(), U(longName.c_str()));
  EXPECT_LE(files->visualRect(named).width(), files->viewport()->width());
}

TEST_F(WindowTest, RenameListsShareRowHeightScrollAsOneAndShowOneSelection) {
  std::vector<std::string> paths, names, exts;
  for (int i = 0; i < 300; ++i) {
    paths.push_back(start + "/第" + std::to_string(i) + "章.txt");
    names.push_back("第" + std::to_string(i) + "章");
    exts.push_back("txt");  // Latin only: on its own its rows would be lower than the Chinese ones
  }
  form->ListBox1.Assign(paths);
  form->ListBox2.Assign(names);
  form->ListBox3.Assign(exts);
  win->Refresh();
  auto* one = W<QListView>("ListBox1");
  auto* two = W<QListView>("ListBox2");
  auto* three = W<QListView>("ListBox3");
  int h = one->visualRect(one->model()->index(5, 0)).height();
  EXPECT_GE(h, 15);
  EXPECT_EQ(two->visualRect(two->model()->index(5, 0)).height(), h);
  EXPECT_EQ(three->visualRect(three->model()->index(5, 0)).height(), h);

  // Scrolled in any one of them, the others follow: the rows beside each other stay items of
  // one index, and the engine knows each list's top item.
  three->verticalScrollBar()->setValue(120);
  for (auto* v : {one, two, three}) EXPECT_EQ(v->indexAt(QPoint(2, 2)).row(), 120) << v->objectName().toStdString();
  EXPECT_EQ(form->ListBox1.TopIndex, 120);
  EXPECT_EQ(form->ListBox2.TopIndex, 120);
  EXPECT_EQ(form->ListBox3.TopIndex, 120);
  two->scrollToBottom();
  int top = one->indexAt(QPoint(2, 2)).row();
  EXPECT_GT(top, 120);
  EXPECT_EQ(two->indexAt(QPoint(2, 2)).row(), top);
  EXPECT_EQ(three->indexAt(QPoint(2, 2)).row(), top);

  // A row selected in one list is drawn selected in the other two; what each list has selected
  // in the engine stays its own.
  auto echoed = [](QListView* v) {
    std::vector<int> rows;
    for (int r = 0; r < v->model()->rowCount(); ++r)
      if (v->model()->index(r, 0).data(Qt::BackgroundRole).isValid()) rows.push_back(r);
    return rows;
  };
  struct Pick {
    QListView* in;
    std::vector<int> rows;
  };
  for (const Pick& p : std::vector<Pick>{{two, {250}}, {one, {7}}, {three, {290, 291, 292}}}) {
    SCOPED_TRACE(p.in->objectName().toStdString());
    QItemSelection s;
    for (int r : p.rows) s.select(p.in->model()->index(r, 0), p.in->model()->index(r, 0));
    p.in->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
    for (auto* v : {one, two, three})
      EXPECT_EQ(echoed(v), v == p.in ? std::vector<int>{} : p.rows) << v->objectName().toStdString();
  }
  EXPECT_TRUE(form->ListBox2.Selected(250));
  EXPECT_FALSE(form->ListBox1.Selected(250));
  EXPECT_FALSE(form->ListBox3.Selected(7));
  // New lists drop the old rows' mark.
  form->ListBox1.Assign(std::vector<std::string>(paths.begin(), paths.begin() + 10));
  win->Refresh();
  EXPECT_TRUE(echoed(one).empty());
}

TEST_F(WindowTest, CaptionACommandSetsAsTheTitleShowsInTheStatusLine) {
  auto* line = win->findChild<QLabel*>("StatusTitle");
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->isVisible());  // nothing set yet
  MakeFile(Path("a.htm"), "<p>one</p>");
  W<QTabWidget>("PageControl1")->setCurrentIndex(1);
  form->ListBox4.Assign({Path("a.htm"), Path("第1章.txt")});
  win->Refresh();
  // htm=>txt reports its counts as the application title only.
  QTest::mouseClick(W("BitBtn1"), Qt::LeftButton);
  ASSERT_NE(Last("BitBtn1", "OnMouseDown"), nullptr);
  EXPECT_EQ(form->AppTitle().rfind("已转换：", 0), 0u) << form->AppTitle();
  EXPECT_EQ(line->text(), Q(form->AppTitle()));
  EXPECT_TRUE(line->isVisible());
  EXPECT_TRUE(win->statusBar()->isVisible());
  EXPECT_EQ(win->windowIconText(), Q(form->AppTitle()));
  // It stays on the rename page too, where the encoding does not show.
  W<QTabWidget>("PageControl1")->setCurrentIndex(0);
  win->Refresh();
  EXPECT_TRUE(line->isVisible());
  EXPECT_FALSE(win->findChild<QToolButton*>("StatusEncoding")->isVisible());
}

// A drop as a file manager makes it: the file URLs of the dropped files and folders.
bool DropUrls(QWidget* target, const QList<QUrl>& urls) {
  QMimeData mime;
  mime.setUrls(urls);
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, {});
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

QUrl FileUrl(const std::string& gbkPath) { return QUrl::fromLocalFile(qtx::QPath(gbkPath)); }

TEST_F(WindowTest, FilesDroppedFromTheDesktopReachTheirHandlers) {
  form->ListBox1.Assign({Path("readme")});
  win->Refresh();
  ASSERT_TRUE(DropUrls(Viewport("ListBox1"), {FileUrl(Path("第1章.txt")), FileUrl(Path("第2章.txt")), FileUrl(Path("sub"))}));
  ASSERT_NE(Last("ListBox1", "OnDropFiles"), nullptr);
  EXPECT_EQ(Rows("ListBox1"), QStringList({Q(Path("readme")), Q(Path("第1章.txt")), Q(Path("第2章.txt")), Q(Path("sub"))}));
  // ListBox4 takes them too; the lists that take no files refuse them; web addresses are no files.
  form->ListBox4.Assign({});
  win->Refresh();
  EXPECT_TRUE(DropUrls(Viewport("ListBox4"), {FileUrl(Path("readme"))}));
  EXPECT_EQ(Rows("ListBox4"), QStringList({Q(Path("readme"))}));
  EXPECT_FALSE(DropUrls(Viewport("ListBox2"), {FileUrl(Path("readme"))}));
  EXPECT_FALSE(DropUrls(Viewport("ListBox1"), {QUrl("https://example.org/a.txt")}));
  EXPECT_EQ(Rows("ListBox1").size(), 4);

  // A folder dropped on the folder tree is browsed.
  ASSERT_TRUE(DropUrls(Viewport("DirectoryListBox1"), {FileUrl(Path("sub"))}));
  EXPECT_EQ(form->DirectoryListBox1.Directory, Path("sub"));
  EXPECT_EQ(W<QListWidget>("DirectoryListBox1")->currentItem()->text().trimmed(), "sub");

  // A file dropped on the editor is shown, as the current item of ListBox4; the editor does not
  // take the address as text.
  MakeFile(Path("notes.txt"), "dropped text");
  W<QTabWidget>("PageControl1")->setCurrentIndex(1);
  ASSERT_TRUE(DropUrls(Viewport("FnemYenf5"), {FileUrl(Path("notes.txt"))}));
  EXPECT_TRUE(W<QPlainTextEdit>("FnemYenf5")->toPlainText().startsWith("dropped text"));
  EXPECT_EQ(form->ListBox4.Items[static_cast<size_t>(form->ListBox4.ItemIndex)], Path("notes.txt"));
}

TEST_F(WindowTest, ColoursFollowADarkDesktopWhileTheEditorKeepsItsOwn) {
  QPalette light = QApplication::palette();
  QPalette dark = light;
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    dark.setColor(g, QPalette::Window, QColor(53, 53, 53));
    dark.setColor(g, QPalette::Button, QColor(53, 53, 53));
    dark.setColor(g, QPalette::Base, QColor(35, 35, 35));
    dark.setColor(g, QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(g, QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(g, QPalette::Text, QColor(230, 230, 230));
  }
  QApplication::setPalette(dark);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  for (const char* name : {"ListBox1", "ListBox4", "Edit4", "Edit17", "RadioButton1", "Button2", "GroupBox1"}) {
    SCOPED_TRACE(name);
    QPalette p = W(name)->palette();
    bool base = qobject_cast<QAbstractScrollArea*>(W(name)) || qobject_cast<QLineEdit*>(W(name));
    QColor back = p.color(QPalette::Active, base ? QPalette::Base : qobject_cast<QPushButton*>(W(name)) ? QPalette::Button : QPalette::Window);
    QColor text = p.color(QPalette::Active, base ? QPalette::Text : qobject_cast<QPushButton*>(W(name)) ? QPalette::ButtonText : QPalette::WindowText);
    // The button face the lists and fields are described with is the desktop's, and the text on it reads.
    EXPECT_LT(back.lightness(), 80);
    EXPECT_GE(qtx::Contrast(text, back), 4.5) << text.name().toStdString() << " on " << back.name().toStdString();
  }
  // The editor shows the colours of tool.ini as they are: teal on the desktop's button face.
  QPalette ed = W("FnemYenf5")->palette();
  EXPECT_EQ(ed.color(QPalette::Text), qtx::Colour(form->FnemYenf5.Font.Color, dark));
  EXPECT_EQ(ed.color(QPalette::Base), dark.color(QPalette::Button));
  QApplication::setPalette(light);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_GT(W("ListBox1")->palette().color(QPalette::Base).lightness(), 160);
}

// The window with a large desktop font (and, run with QT_SCALE_FACTOR=2, on a 2x screen).
class ScaledWindowTest : public OpenWindowTest {
 protected:
  void SetUp() override {
    EnsureApp();
    saved = QApplication::font();
    QFont large = saved;
    large.setPointSize(14);
    QApplication::setFont(large);
    FormTest::SetUp();
    OpenWindow();
  }
  void TearDown() override {
    OpenWindowTest::TearDown();
    QApplication::setFont(saved);
  }
  QFont saved;
};

// What a control needs to show its text whole: its size hint where that is its text's size, the
// least size a field or box takes, and a field's text.
QSize Needs(QWidget* w) {
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    QSize least = e->minimumSizeHint();
    return {std::max(least.width(), e->fontMetrics().horizontalAdvance(e->text()) + 8), e->sizeHint().height()};
  }
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.editable = c->isEditable();
    o.currentText = c->currentText();
    QSize text(c->fontMetrics().horizontalAdvance(c->currentText()), c->fontMetrics().height());
    return c->style()->sizeFromContents(QStyle::CT_ComboBox, &o, text, c);
  }
  if (auto* b = qobject_cast<QPushButton*>(w)) {
    // Its text and margins: the style's least width of a button is no text of it.
    int margins = 2 * (b->style()->pixelMetric(QStyle::PM_ButtonMargin) + b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    return {b->fontMetrics().horizontalAdvance(b->text().remove('&')) + margins, b->sizeHint().height()};
  }
  if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) return w->sizeHint();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return {g->fontMetrics().horizontalAdvance(g->title()), g->minimumSizeHint().height()};
  return w->minimumSizeHint();
}

TEST_F(ScaledWindowTest, NoControlTextIsCutAndNothingOverlaps) {
  EXPECT_GT(win->width(), FindControlSpec("Form1")->place.width);  // drawn larger for the font
  for (int page = 0; page < 2; ++page) {
    W<QTabWidget>("PageControl1")->setCurrentIndex(page);
    QCoreApplication::processEvents();
    for (const ControlSpec& s : ControlTable()) {
      QWidget* w = win->Widget(s.name);
      if (!w || !w->isVisible() || s.kind == ControlKind::Page || s.kind == ControlKind::Pages) continue;
      SCOPED_TRACE(s.name);
      QSize need = Needs(w);
      EXPECT_LE(need.width(), w->width()) << "needs " << need.width() << ", has " << w->width();
      EXPECT_LE(need.height(), w->height()) << "needs " << need.height() << ", has " << w->height();
      // It stands inside its parent, and visible siblings do not overlap.
      if (w->parentWidget() != win.get() && !w->parentWidget()->inherits("QSplitter") && !w->parentWidget()->inherits("QStackedWidget")) {
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
            << w->parentWidget()->objectName().toStdString() << " " << w->parentWidget()->width() << " wide";
      }
      for (QWidget* other : w->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other == w || !other->isVisible() || !win->Widget(other->objectName().toStdString())) continue;
        EXPECT_FALSE(w->geometry().intersects(other->geometry())) << other->objectName().toStdString();
      }
    }
  }
  // A press at the right end of the panel around ListBox2 reaches the handler in the described
  // pixels: past the list's middle, wherever the panel now ends.
  QWidget* panel = W("Panel2");
  QTest::mousePress(panel, Qt::RightButton, {}, QPoint(panel->width() - 3, 5));
  QTest::mouseRelease(panel, Qt::RightButton, {}, QPoint(panel->width() - 3, 5));
  const auto& fired = win->FiredEvents();
  auto it = std::find_if(fired.rbegin(), fired.rend(), [](const auto& f) { return f.control == "Panel2"; });
  ASSERT_NE(it, fired.rend());
  EXPECT_GT(it->e.x, form->ListBox2.Left + form->ListBox2.Width / 2);
  EXPECT_LE(it->e.x, form->Panel2.Width);
  EXPECT_LE(it->e.y, 5);

  // The remembered size is the window's own, in logical pixels, whatever the screen's ratio.
  std::string file = win->PlaceFile();
  qtx::SaveWindowPlace(*win, file);
  std::string ini;
  ASSERT_TRUE(fs::ReadFile(file, ini));
  EXPECT_NE(ini.find("Width=" + std::to_string(win->width())), std::string::npos) << ini;
  EXPECT_NE(ini.find("Height=" + std::to_string(win->height())), std::string::npos) << ini;
}
