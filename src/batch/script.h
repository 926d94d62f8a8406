// quorvel-batch: runs the handlers from a script, without a window.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "form/form.h"
#include "app/scripted_ports.h"

// A form with scripted ports, started as the window starts (FormCreate, FormShow).
class ScriptSession {
 public:
  ScriptSession(const Places& places, std::ostream& out);
  ~ScriptSession();
  void Start();   // FormCreate, FormShow
  void Finish();  // FormClose
  // Runs one script line; false when the line cannot be read.
  bool RunLine(const std::string& line);
  // Runs every line of the stream; the exit status: 0, 1 when an expect failed, 2 for a line
  // that could not be read.
  int RunScript(std::istream& in);

  TForm1& form() { return *form_; }
  ScriptedDialogs dialogs;
  ScriptedShell shell;
  ScriptedWindow window;
  int failures = 0;
  int unreadable = 0;

  // The JSON value of a printable name, as `print` shows it; false when there is no such name.
  bool Value(const std::vector<std::string>& name, std::string& json);

 private:
  void Report(const FireResult& r);
  bool Expect(const std::string& rawLine);
  std::unique_ptr<TForm1> form_;
  std::ostream& out_;
};

// Splits a script line into arguments (GBK): blanks separate, double quotes group, with the
// escapes \" \\ \r \n \t and \xNN. False on a malformed line.
bool SplitArgs(const std::string& utf8Line, std::vector<std::string>& args);
// Key names as scripts give them (F1, Delete, A, ...) to key codes; 0 when unknown.
int KeyCode(const std::string& name);
