// A form of the engine whose program and settings folder is a fresh temporary folder under
// $TMPDIR (default /tmp), removed with all it holds at the end. form is null when no folder
// could be made.
#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "form/form.h"
#include "app/scripted_ports.h"

struct BenchForm {
  BenchForm() {
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/quorvel-bench-XXXXXX";
    if (!::mkdtemp(tmpl.data())) return;
    home = tmpl;
    places.exeDir = home + "/";
    places.configDir = home + "/";
    places.workFile = home + "/123.txt";
    form = std::make_unique<TForm1>(places, dialogs, shell, window);
    form->ExeDir = places.exeDir;
  }
  ~BenchForm() {
    form.reset();
    std::error_code ec;
    if (!home.empty()) std::filesystem::remove_all(home, ec);
  }
  BenchForm(const BenchForm&) = delete;
  BenchForm& operator=(const BenchForm&) = delete;

  std::string home;
  Places places;
  ScriptedDialogs dialogs;
  ScriptedShell shell;
  ScriptedWindow window;
  std::unique_ptr<TForm1> form;
};
