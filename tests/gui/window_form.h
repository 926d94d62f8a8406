// The window over a form of its own, with the window's own port, so that batches report to its
// progress bar and prompts would be the window's.
#pragma once
#include <QTest>
#include <memory>

#include "fixture.h"
#include "gui_app.h"
#include "main_window.h"
#include "qt_ports.h"

class WindowFormTest : public FormTest {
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

  qtx::QtWindow port;
  std::unique_ptr<TForm1> qtForm;
  std::unique_ptr<qtx::MainWindow> win;
};

// The window opened on the started form; its widgets by control name.
class OpenWindowTest : public FormTest {
 protected:
  void OpenWindow() {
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

  std::unique_ptr<qtx::MainWindow> win;
};
