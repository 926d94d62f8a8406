// The Qt ports: prompts and boxes as the engine asks for them, and the text and colour borders.
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <functional>

#include <gtest/gtest.h>

#include "base/errors.h"
#include "base/gbk.h"
#include "qt_ports.h"
#include "qt_text.h"
#include "gui_app.h"

namespace {

// Acts on the modal dialog the next port call opens, as soon as it is up.
void WhenModal(std::function<void(QWidget*)> act) {
  // The timer is set before the port call because that call blocks inside the dialog's own event
  // loop; the timer then ticks every 10 ms within that loop until a modal widget is up.
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    QWidget* m = QApplication::activeModalWidget();
    if (!m) return;
    // The timer stops before acting, so a second tick cannot act on the same dialog while act
    // runs. It is freed with deleteLater because it is still inside its own slot.
    timer->stop();
    timer->deleteLater();
    act(m);
  });
  timer->start(10);
}

// Literals are GBK bytes at run time, as in the engine.
std::string G(const char* gbkText) { return gbkText; }
// G keeps the literal as GBK bytes for the engine side, while U turns the same bytes into the
// QString the widgets show.
QString U(const char* gbkText) { return qtx::Q(gbkText); }

class PortsTest : public ::testing::Test {
 protected:
  void SetUp() override { EnsureApp(); }
  // Each test gets its own dialogs port, built after SetUp has made sure the application exists.
  qtx::QtDialogs dialogs;
};

TEST_F(PortsTest, InputBoxCancelEndsTheCommandAndOkGivesTheTypedText) {
  WhenModal([](QWidget* m) {
    EXPECT_EQ(m->windowTitle(), U("输入新增目录个数"));
    static_cast<QDialog*>(m)->reject();
  });
  // The first argument becomes the dialog's title. A rejected prompt does not return; it throws
  // PromptCancelled.
  EXPECT_THROW(dialogs.InputBox(G("输入新增目录个数"), G("？？？"), "50"), PromptCancelled);

  WhenModal([](QWidget* m) {
    auto* edit = m->findChild<QLineEdit*>();
    EXPECT_EQ(edit->text(), ".htm");
    edit->setText(U("第章"));
    static_cast<QDialog*>(m)->accept();
  });
  // The third argument pre-fills the field. Whatever is typed comes back converted to GBK bytes.
  EXPECT_EQ(dialogs.InputBox("c", "p", ".htm"), G("第章"));
}

TEST_F(PortsTest, ConfirmIsTrueOnlyForYes) {
  // Each pass queues its own WhenModal, so every Confirm call has one pending action to answer it.
  for (auto [button, expected] : {std::pair{QMessageBox::Yes, true}, std::pair{QMessageBox::No, false}}) {
    WhenModal([button](QWidget* m) {
      auto* box = qobject_cast<QMessageBox*>(m);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), U("确定删除?"));
      box->button(button)->click();
    });
    EXPECT_EQ(dialogs.Confirm(G("确定删除?")), expected);
  }
}

TEST_F(PortsTest, MessagesShowTheirTextAsPlainText) {
  WhenModal([](QWidget* m) {
    auto* box = qobject_cast<QMessageBox*>(m);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), "<b>x</b>");
    box->accept();
  });
  // Error uses a critical box in plain-text format, so the markup shows as literal characters.
  dialogs.Error("<b>x</b>");
}

TEST_F(PortsTest, ColourDialogCancelKeepsTheColour) {
  int64_t c = 8421376;
  WhenModal([](QWidget* m) { static_cast<QDialog*>(m)->reject(); });
  EXPECT_FALSE(dialogs.ChooseColour(c));
  EXPECT_EQ(c, 8421376);
  WhenModal([](QWidget* m) {
    auto* d = qobject_cast<QColorDialog*>(m);
    ASSERT_NE(d, nullptr);
    d->setCurrentColor(QColor(1, 2, 3));
    d->accept();
  });
  EXPECT_TRUE(dialogs.ChooseColour(c));
  // Red sits in the low byte: QColor(1, 2, 3) gives 0x030201.
  EXPECT_EQ(c, 0x030201);
}

TEST(QtBorder, FiltersBecomeQtNameFilters) {
  // Each "label|pattern" pair becomes "label (pattern)", taken in order.
  EXPECT_EQ(qtx::NameFilters(G("1 移动恢复|fd*.ini|2 改名恢复|ren*.ini|inifile|*.ini|allfile|*.*")),
            QStringList({U("1 移动恢复 (fd*.ini)"), U("2 改名恢复 (ren*.ini)"),
                         "inifile (*.ini)", "allfile (*.*)"}));
  // Patterns joined by ';' are listed space-separated inside one filter.
  EXPECT_EQ(qtx::NameFilters("pictures|*.bmp;*.jpg"), QStringList({"pictures (*.bmp *.jpg)"}));
  EXPECT_TRUE(qtx::NameFilters("").isEmpty());
}

TEST(QtBorder, ColoursAndKeys) {
  QPalette p;
  p.setColor(QPalette::Button, QColor(10, 20, 30));
  EXPECT_EQ(qtx::Colour(colour::Teal, p), QColor(0, 128, 128));
  // This uses the same byte order as ChooseColour, so 0x0000FF reads as pure red.
  EXPECT_EQ(qtx::Colour(0x0000FF, p), QColor(255, 0, 0));
  EXPECT_EQ(qtx::Colour(colour::BtnFace, p), QColor(10, 20, 30));
  p.setColor(QPalette::Base, QColor(4, 5, 6));
  // This value is resolved through the given palette, here to its Base colour.
  EXPECT_EQ(qtx::Colour(-2147483643, p), QColor(4, 5, 6));  // window
  EXPECT_EQ(qtx::ColourValue(QColor(0, 128, 128)), colour::Teal);

  struct Key {
    int qt;
    Qt::KeyboardModifiers mods;
    int vk;
  };
  // Keypad 5 gives its own code, 0x65. Key_Percent shares '5' with the unshifted key.
  const Key keys[] = {
      {Qt::Key_F1, {}, vk::F1},          {Qt::Key_F11, {}, vk::F11},       {Qt::Key_Delete, {}, vk::Delete},
      {Qt::Key_Insert, {}, vk::Insert},  {Qt::Key_Down, {}, vk::Down},     {Qt::Key_Alt, {}, vk::Menu},
      {Qt::Key_Shift, {}, vk::Shift},    {Qt::Key_Control, {}, vk::Control}, {Qt::Key_A, {}, 'A'},
      {Qt::Key_5, {}, '5'},              {Qt::Key_5, Qt::KeypadModifier, 0x65}, {Qt::Key_Percent, {}, '5'},
      {Qt::Key_Return, {}, vk::Return},  {Qt::Key_Enter, Qt::KeypadModifier, vk::Return},
      {Qt::Key_Comma, {}, 0xBC},         {Qt::Key_Period, {}, 0xBE},
  };
  for (const Key& k : keys) EXPECT_EQ(qtx::VirtualKey(k.qt, k.mods), k.vk) << k.qt;
}

TEST(QtBorder, PathsRoundTripThroughQt) {
  EXPECT_EQ(qtx::GPath(qtx::QPath(G("/tmp/第一章.txt"))), G("/tmp/第一章.txt"));
  EXPECT_EQ(qtx::QPath(G("/tmp/第一章.txt")), U("/tmp/第一章.txt"));
}

TEST(QtWindowPort, MinimiseShowsTheProgressAndRestoreBringsTheWindowBack) {
  EnsureApp();
  QMainWindow w;
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // The port acts only on the window passed to SetWindow, which must be shown and exposed first so
  // that state changes take effect.
  qtx::QtWindow port;
  port.SetWindow(&w);
  port.Minimize();
  EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
  // While minimised, a title change goes straight to the window title.
  port.TitleChanged(G("当前:1剩余:9"));
  EXPECT_EQ(w.windowTitle(), U("当前:1剩余:9"));
  port.Restore();
  EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
  EXPECT_FALSE(port.FontNames().empty());
}

}  // namespace
