// The window as a desktop program: its size and place kept between runs, Qt's own texts in
// Chinese, its icon, the folder it is asked to open, commands not built yet shown disabled, and
// errors that say what could not be read.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include "form/commandmap.h"
#include "base/fs.h"
#include "desktop.h"
#include "fixture.h"
#include "gui_app.h"
#include "main_window.h"
#include "qt_text.h"

namespace {

class DesktopTest : public FormTest {
 protected:
  void SetUp() override {
    EnsureApp();
    FormTest::SetUp();
  }
  void TearDown() override {
    win.reset();
    FormTest::TearDown();
  }
  // A new form and window on the same folders, started and shown, as a new run of the program.
  void Open() {
    win.reset();
    form = std::make_unique<TForm1>(places, dialogs, shell, window);
    win = std::make_unique<qtx::MainWindow>(*form);
    win->Start();
    win->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(win.get()));
  }
  std::string PlaceFile() const { return config + "/window.ini"; }
  QRect Screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }

  std::unique_ptr<qtx::MainWindow> win;
};

TEST_F(DesktopTest, TheWindowComesBackAtItsLastSizeAndPlace) {
  Open();
  EXPECT_EQ(win->size(), QSize(800, 541));  // the designed size the first time
  EXPECT_FALSE(fs::Exists(PlaceFile()));
  win->resize(760, 560);
  win->move(30, 20);
  win->close();
  std::string text = ReadAll(PlaceFile());
  EXPECT_EQ(text, "[Window]\r\nLeft=30\r\nTop=20\r\nWidth=760\r\nHeight=560\r\nMaximized=0\r\n");
  // tool.ini keeps its own format: nothing of the window goes there.
  EXPECT_EQ(ReadAll(config + "/tool.ini").find("Window"), std::string::npos);

  Open();
  EXPECT_EQ(win->size(), QSize(760, 560));
  EXPECT_EQ(win->pos(), QPoint(30, 20));
  EXPECT_FALSE(win->isMaximized());
}

TEST_F(DesktopTest, AMaximisedWindowComesBackMaximisedWithItsButton) {
  fs::WriteFile(PlaceFile(), "[Window]\r\nLeft=10\r\nTop=10\r\nWidth=500\r\nHeight=300\r\nMaximized=1\r\n");
  Open();
  EXPECT_TRUE(win->isMaximized());
  EXPECT_TRUE(form->Maximized);
  EXPECT_TRUE(win->windowFlags() & Qt::WindowMaximizeButtonHint);
  win->close();
  // The place it is restored to is kept.
  EXPECT_NE(ReadAll(PlaceFile()).find("Maximized=1\r\n"), std::string::npos);
}

TEST_F(DesktopTest, AStoredPlaceIsClampedToTheScreenAndABadValueIgnored) {
  QRect screen = Screen();
  struct Case {
    std::string file;
    QSize size;
    QPoint pos;  // (-1, -1): not checked
  } cases[] = {
      // Larger than the screen and beyond its right lower corner: as large as the screen, on it.
      {"[Window]\r\nLeft=5000\r\nTop=4000\r\nWidth=9000\r\nHeight=7000\r\nMaximized=0\r\n", screen.size(),
       screen.topLeft()},
      // Partly off the left and top edges: moved in whole.
      {"[Window]\r\nLeft=-300\r\nTop=-200\r\nWidth=700\r\nHeight=550\r\nMaximized=0\r\n", QSize(700, 550),
       screen.topLeft()},
      // A value that is not a number costs only itself; no size, or none to read: the designed size.
      {"[Window]\r\nLeft=x\r\nTop=1\r\nWidth=700\r\nHeight=550\r\n", QSize(700, 550), QPoint(-1, -1)},
      {"[Window]\r\nLeft=1\r\nTop=1\r\nWidth=big\r\nHeight=550\r\n", QSize(800, 541), QPoint(-1, -1)},
      {"[Window]\r\nLeft=1\r\nTop=1\r\nWidth=0\r\nHeight=550\r\n", QSize(800, 541), QPoint(-1, -1)},
      {"garbage", QSize(800, 541), QPoint(-1, -1)},
  };
  for (const Case& c : cases) {
    fs::WriteFile(PlaceFile(), c.file);
    Open();
    EXPECT_EQ(win->size(), c.size.boundedTo(screen.size())) << c.file;
    if (c.pos.x() >= 0) {
      EXPECT_EQ(win->pos(), c.pos) << c.file;
    }
  }
}

TEST_F(DesktopTest, QtsOwnTextsAreChinese) {
  ASSERT_TRUE(qtx::LoadChineseQtTexts(*QCoreApplication::instance()));
  QMessageBox box(QMessageBox::Question, "t", "x", QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(box.button(QMessageBox::Yes)->text(), qtx::Q("是(&Y)"));
  EXPECT_EQ(box.button(QMessageBox::No)->text(), qtx::Q("否(&N)"));
  QMessageBox ok(QMessageBox::Information, "t", "x", QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(ok.button(QMessageBox::Ok)->text(), qtx::Q("确定"));
  EXPECT_EQ(ok.button(QMessageBox::Cancel)->text(), qtx::Q("取消"));
}

TEST_F(DesktopTest, TheProgramHasItsIcon) {
  QIcon icon = qtx::ProgramIcon();
  ASSERT_FALSE(icon.isNull());
  QImage small = icon.pixmap(32, 32).toImage();
  ASSERT_FALSE(small.isNull());
  // Drawn, not blank: the teal of the way-back arrow is there.
  bool teal = false;
  for (int y = 0; y < small.height() && !teal; ++y)
    for (int x = 0; x < small.width() && !teal; ++x) teal = small.pixelColor(x, y) == QColor(0, 128, 128);
  EXPECT_TRUE(teal);
}

TEST_F(DesktopTest, TheArgumentNamesTheFolderToOpen) {
  MakeFile(Path("books/第1章.txt"));
  std::string books = fs::ToNative(Path("books")).bytes(), problem;
  EXPECT_EQ(qtx::StartFolderFor(fs::DiskName(books), problem), Path("books"));
  EXPECT_EQ(problem, "");
  EXPECT_EQ(qtx::StartFolderFor(fs::ToNative(Path("books/第1章.txt")), problem), Path("books"));
  EXPECT_EQ(qtx::StartFolderFor(fs::DiskName("file://" + books), problem), Path("books"));
  EXPECT_EQ(qtx::StartFolderFor(fs::DiskName(books + "/../books/"), problem), Path("books"));
  EXPECT_EQ(qtx::StartFolderFor(fs::DiskName(books + "/none"), problem), "");
  EXPECT_EQ(problem, "找不到“" + Path("books") + "/none”，所以打开的是当前文件夹。");
}

// A control or menu entry leads to a command only once that command is built: the registry of
// built handlers decides, control by control.
TEST_F(DesktopTest, CommandsNotBuiltYetAreDisabled) {
  Open();
  auto built = [](const std::string& control) {
    bool any = false;
    for (const Binding& b : EventMap())
      if (control == b.control && FindHandler(b.handler)) any = true;
    return any;
  };
  for (const char* name : {"Button1", "Button2", "Button4", "Button6", "Button7", "Button9", "Button10", "Button14",
                           "BitBtn1", "Button16", "Button17", "RadioButton7", "RadioButton10", "Panel10", "Panel11"}) {
    QWidget* w = win->Widget(name);
    ASSERT_NE(w, nullptr) << name;
    EXPECT_EQ(w->isEnabled(), built(name)) << name;
  }
  // Fields and check boxes stay usable: other commands read them.
  EXPECT_TRUE(win->Widget("Edit19")->isEnabled());
  EXPECT_TRUE(win->Widget("CheckBox1")->isEnabled());
  // A submenu none of whose entries can run is disabled as a whole (the entries themselves
  // follow the registry too: WindowTest.PopupMenusAreNestedAsListed).
  for (const char* menu : {"PopupMenu1", "PopupMenu2", "PopupMenu3"}) {
    QMenu* m = win->Popup(menu);
    ASSERT_NE(m, nullptr);
    emit m->aboutToShow();
    for (QMenu* sub : m->findChildren<QMenu*>()) {
      bool any = false;
      for (QAction* a : sub->actions()) any = any || a->isEnabled();
      EXPECT_EQ(sub->menuAction()->isEnabled(), any) << sub->title().toStdString();
    }
  }
}

// A bad value in a list stops the command with a message that names it and its file.
TEST_F(DesktopTest, AConversionErrorNamesTheTextAndTheListItem) {
  MakeFile(Path("第二回.txt"));
  MakeFile(Path("abc.htm"));
  Open();
  QTest::mouseDClick(win->Widget("Edit3"), Qt::LeftButton);
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back().kind, "error");
  EXPECT_EQ(dialogs.shown.back().text,
            "无法把“”读作整数。\n出错的项目：" + Path("abc.htm") + "\n\n'' is not a valid integer value");
  // What scripts compare stays the platform's message.
  EXPECT_EQ(form->LastError, "'' is not a valid integer value");
  EXPECT_TRUE(fs::FileExists(Path("abc.htm")));
}

}  // namespace
