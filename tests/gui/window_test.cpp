// The window built from the engine's controls, and widget events carried to their handlers.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "base/gbk.h"
#include "fixture.h"
#include "gui_app.h"
#include "main_window.h"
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

class WindowTest : public FormTest {
 protected:
  void SetUp() override {
    EnsureApp();
    FormTest::SetUp();
    for (const char* n : {"第1章.txt", "第2章.txt", "readme"}) MakeFile(Path(n));
    MakeDir(Path("sub"));
    win = std::make_unique<qtx::MainWindow>(*form);
    win->Start();
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  }
  void TearDown() override {
    win.reset();
    FormTest::TearDown();
  }

  template <class T = QWidget>
  T* W(const std::string& name) {
    auto* w = qobject_cast<T*>(win->Widget(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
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

  std::unique_ptr<qtx::MainWindow> win;
};

TEST_F(WindowTest, OpensOnTheRenamePageWithTheFolderInTheLists) {
  EXPECT_EQ(win->windowTitle(), U("全部记录：3　当前：0　距后：3"));
  EXPECT_EQ(win->width(), 800);
  EXPECT_EQ(win->height(), 541);
  EXPECT_FALSE(win->windowFlags() & Qt::WindowMaximizeButtonHint);
  auto* tabs = win->findChild<QTabWidget*>("PageControl1");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(tabs->tabText(0), U("文件改名"));
  EXPECT_EQ(tabs->tabText(1), U("文本编辑"));

  QString dir = QString::fromStdString(gbk::ToUtf8(start));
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

// Captions, hints and start-up texts as the person sees them.
TEST_F(WindowTest, ControlsShowTheirCaptionsHintsAndDefaults) {
  struct Case {
    const char* name;
    const char* caption;  // nullptr: not checked
    const char* hint;
  };
  const Case cases[] = {
      {"RadioButton1", "截去X", "双击截去中间值"},
      {"RadioButton2", "保留H", "双击截取中间值"},
      {"RadioButton3", "添加+", "清除及替换"},
      {"RadioButton4", "递增3", "中文小写转为数字"},
      {"RadioButton5", "递减三", "数字转为中文小写"},
      {"RadioButton8", "格式6", "格式000"},
      {"RadioButton10", "组合K", "智能改名"},
      {"RadioButton11", "拼音j", "全拼"},
      {"RadioButton7", "改名恢复", "双击执行"},
      {"RadioButton6", "目录<=>文件", "提取非数字"},
      {"Edit3", "", "取数格式,快速改名,不要与后改文件重名"},
      {"Edit4", "2", "双击执行"},
      {"Edit5", "", "双击—名称倒置,按键提取中文，非中文，数字中文,非数字"},
      {"Edit6", "8", "双击执行"},
      {"Edit7", "A", "填加随机数 格内清空"},
      {"Edit8", "Z", "双击执行 insert"},
      {"Edit9", "001", "起始数 双击执行"},
      {"Edit10", "1", "间隔　双击执行　"},
      {"Edit11", "500", "起始数 双击执行"},
      {"Edit12", "1", "间隔　双击执行　"},
      {"Edit1", "000", "使字符串等长"},
      {"Edit2", "1", "英文大小写转换"},
      {"Edit13", "第", "除去标记左边子串"},
      {"Edit14", "章", "除去标记右边子串"},
      {"Edit15", "kai", "勿随意修改，可为单数"},
      {"Edit16", "tou", "拼音首字母"},
      {"Edit18", "12", ""},
      {"Edit19", "=\"", "F1-6    . , \" ]"},
      {"Edit20", "\"", "F1F2全部替换(F2带格式)"},
      {"GroupBox1", "编辑文件名", "insert end |"},
      {"GroupBox2", "文件、目录改名", "双击_为父目录改名"},
      {"GroupBox3", "创建目录", ""},
      {"GroupBox4", "合并分解", "双击替换"},
      {"GroupBox5", "转换文件", ""},
      {"GroupBox6", "文本样式", "简洁"},
      {"GroupBox7", "特殊选项", "滚动"},
      {"GroupBox8", "查找替换", "左键替换所有文件,右键逆操作"},
      {"Button2", "批量改名", "批量修改文件名，目录名"},
      {"Button1", "提取标题", "从文件中搜索文本，右键为htm标题"},
      {"Button6", "生成文件", "创建新文件夹并把同名文件移入"},
      {"Button4", "创建恢复", ""},
      {"BitBtn1", "&htm=>txt", "须选择方式,右键对应模式"},
      {"Button19", "标 前", "在在选择文前文本定位"},
      {"Button20", "标 后", "在选择文尾文本定位"},
      {"Button7", "除 前", "先选定文本标记"},
      {"Button8", "除 后", "先选定文本标记"},
      {"Button9", "合 并 文 件", ""},
      {"Button3", "留有用", ""},
      {"Button5", "去多余", "先选择去除文本"},
      {"Button10", "搜 索", "结果必须相异"},
      {"Button11", "分 解", "如果右键分解重复标题"},
      {"Button14", "背 景", ""},
      {"Button15", "前 景", ""},
      {"CheckBox1", "解析html", "合并项多时，最好取消"},
      {"CheckBox3", "添加标题", "文本压缩"},
      {"CheckBox4", "", "数字空格外上提"},
      {"CheckBox2", "", "支除空行"},
      {"RadioButton12", "即改即存", "随时保存"},
      {"CheckBox5", "模式", ""},
      {"Button16", "简 洁", ""},
      {"BitBtn7", "还 原", ""},
      {"Button17", "上 翻", ""},
      {"Button12", "下 翻", ""},
      {"Panel10", "查找", ""},
      {"Panel11", "替换", ""},
      {"Panel9", "名字编辑框", ""},
      {"Panel5", nullptr, "选定后，用右键单击目标执行，否则易错"},
      {"FilterComboBox1", nullptr, "敲击键盘添加种类"},
      {"DirectoryListBox1", nullptr, "如果要删除此目录，须双击选中它"},
      {"FileListBox1", nullptr, "右键，批量生成文件或目录"},
      {"ListBox4", nullptr, "字体缩放-样式还原"},
      {"FnemYenf5", nullptr, "速存_F9; 翻页_shift ,除标记_F5 上提_F11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QWidget* w = win->Widget(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName(), QString(c.name));
    EXPECT_EQ(w->toolTip(), U(c.hint));
    if (!c.caption) continue;
    QString shown;
    if (auto* e = qobject_cast<QLineEdit*>(w)) shown = e->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) shown = g->title();
    else if (auto* d = qobject_cast<QDockWidget*>(w)) shown = d->windowTitle();
    else if (auto* l = w->findChild<QLabel*>()) shown = l->text();
    EXPECT_EQ(shown, U(c.caption));
  }
  EXPECT_TRUE(W<QWidget>("Button2")->font().bold());
  EXPECT_TRUE(W<QWidget>("Edit4")->font().underline());
  EXPECT_EQ(W<QToolBar>("ToolBar1")->windowTitle(), U("阅读工具栏"));
  EXPECT_TRUE(W<QToolBar>("ToolBar1")->isFloatable());
  EXPECT_TRUE(W<QDockWidget>("Panel9")->features() & QDockWidget::DockWidgetFloatable);
  // Every control of the engine has its widget, named after it, with the engine's hint.
  for (const Binding& b : EventMap()) {
    if (form->Menu(b.control) || std::string(b.control) == "Form1") continue;
    QWidget* w = win->Widget(b.control);
    ASSERT_NE(w, nullptr) << b.control;
    EXPECT_EQ(w->objectName(), QString(b.control));
  }
}

TEST_F(WindowTest, FilterBoxListsTheFourteenMasksInOrder) {
  auto* box = W<QComboBox>("FilterComboBox1");
  const char* labels[] = {"all files(*.*)", "text files (*.txt)", "html files (*.htm)", "doc file(*.jpg)",
                          "lst file(*.lst)", "mp3 file(*.mp3)", "bmp file(*.bmp)", "icon file(*.ico)",
                          "exe file(*.exe)", "ini files(*.ini)", "word  files (*.doc)", "xls files (*.xls)",
                          "wps files (*.wps)", "log file(*.log)"};
  ASSERT_EQ(box->count(), 14);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(box->itemText(i), U(labels[i])) << i;
  EXPECT_EQ(box->itemData(3).toString(), "*.jpg");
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

QStringList Captions(QMenu* m) {
  QStringList out;
  for (QAction* a : m->actions()) out << a->text();
  return out;
}

TEST_F(WindowTest, PopupMenusAreNestedAsListed) {
  QMenu* m1 = win->Popup("PopupMenu1");
  QMenu* m2 = win->Popup("PopupMenu2");
  QMenu* m3 = win->Popup("PopupMenu3");
  ASSERT_TRUE(m1 && m2 && m3);
  EXPECT_EQ(Captions(m1), QStringList({U("查找F1F2"), U("当前目录"), U("从A盘拷"), U("发送文件"), U("文件名编码")}));
  EXPECT_EQ(Captions(m2), QStringList({U("常规操作"), U("删除框内"), U("框内文件"), U("目录列表"), U("打开运行"),
                                       U(" txt=>htm"), U(" bmp<=>jpg")}));
  EXPECT_EQ(Captions(m3), QStringList({U("常规操作"), U("记录操作"), U("文本监视"), U("mp3 改名"), U("文件逐一"),
                                       U("聊天记录"), U("制作文件")}));
  // Three levels deep: 记录操作 > 段落重分 > 所有文件 > 标记清除_shift+F5
  QMenu* records = m3->actions()[1]->menu();
  ASSERT_NE(records, nullptr);
  QMenu* split = records->actions()[1]->menu();
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(records->actions()[1]->text(), U("段落重分"));
  QMenu* all = split->actions()[1]->menu();
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(split->actions()[1]->text(), U("所有文件"));
  QAction* n95 = FindAction(all, "N95");
  ASSERT_NE(n95, nullptr);
  EXPECT_EQ(n95->text(), U("标记清除_shift+F5"));
  // "表单另存" has no action and no submenu.
  QMenu* keys = records->actions()[0]->menu();
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys->actions().last()->text(), U("表单另存"));
  EXPECT_EQ(keys->actions().last()->menu(), nullptr);
  // An entry whose handler is not built shows greyed out.
  for (const MenuEntry& e : MenuTree()) {
    if (!*e.name) continue;
    QAction* a = FindAction(win->Popup(e.menu), e.name);
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_EQ(a->isEnabled(), FindHandler(e.handler) != nullptr) << e.name;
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
  EXPECT_EQ(win->windowTitle(), U("注意当前目录：") + QString::fromStdString(gbk::ToUtf8(start)) + "/sub");
  EXPECT_TRUE(Rows("ListBox1").isEmpty());
  // The tree now shows the ancestors and the browsed folder as current.
  EXPECT_EQ(tree->currentItem()->text().trimmed(), "sub");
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
