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
