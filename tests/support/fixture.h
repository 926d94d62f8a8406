// A form on fresh temporary folders: program folder, settings folder and browsed folder apart.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "form/form.h"
#include "app/scripted_ports.h"

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // FormCreate and FormShow, as the window starts.
  void Start();
  // Fires a handler through the command map; fails the test when it is not built.
  FireResult Run(const std::string& handler, Event e = {});
  // Browses a folder as a click in the folder tree.
  void Browse(const std::string& dir);

  // Paths are GBK; files are written with raw bytes.
  std::string Path(const std::string& rel) const { return start + "/" + rel; }
  // Writes a file, making its missing folders.
  void MakeFile(const std::string& path, const std::string& content = "x");
  void MakeDir(const std::string& path);
  std::string ReadAll(const std::string& path);
  // The names in a folder that are not hidden (journals, without their companions), listed in
  // order.
  std::vector<std::string> VisibleNames(const std::string& dir);

  std::string root, home, config, start;  // GBK, without trailing slash
  std::string trash;  // the home trash deletions go to (root/user/.local/share/Trash)
  ScriptedDialogs dialogs;
  ScriptedShell shell;
  ScriptedWindow window;
  Places places;
  std::unique_ptr<TForm1> form;

 private:
  std::string savedCwd_;
  std::optional<std::string> savedDataHome_;
};

// A form already started in its start folder.
class StartedFormTest : public FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Start();
  }
};

// GBK text from UTF-8 source text (for names built from variables; literals are GBK already).
std::string G(const std::string& utf8);
