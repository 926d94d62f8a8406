// The real window on fresh temporary folders, for the window's benchmarks: drawn off screen
// unless a platform is set, removed with its folders at the end.
#pragma once
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <string>

#include "form/form.h"
#include "app/scripted_ports.h"
#include "base/fs.h"
#include "main_window.h"

struct BenchWindow {
  std::string made, home, start;  // folders made here
  int argc = 1;
  char name[16] = "bench";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  ScriptedDialogs dialogs;
  ScriptedShell shell;
  ScriptedWindow port;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<qtx::MainWindow> win;

  BenchWindow() {
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char tmpl[] = "/tmp/quorvel-bench-XXXXXX";
    made = mkdtemp(tmpl);
    home = made + "/home";
    start = made + "/start";
    fs::ForceDirectories(home);
    fs::ForceDirectories(start);
    app = std::make_unique<QApplication>(argc, argv);
  }
  // Starts the form and shows the window, in the (empty) start folder.
  void Open() {
    Places places;
    places.exeDir = home + "/";
    places.configDir = home + "/config/";
    places.workFile = home + "/123.txt";
    places.programFile = home + "/quorvel";
    places.desktopFile = home + "/quorvel.desktop";
    fs::SetCurrentDir(start);
    form = std::make_unique<TForm1>(places, dialogs, shell, port);
    win = std::make_unique<qtx::MainWindow>(*form);
    win->Start();
    win->show();
    QApplication::processEvents();
  }
  ~BenchWindow() {
    win.reset();
    form.reset();
    // The application stays: Qt's own statics are gone by now, and deleting it here crashes.
    (void)app.release();
    std::error_code ec;
    std::filesystem::remove_all(made, ec);
  }
};
