// What the engine asks of the person at the window: prompts, confirmations, messages, file and
// colour dialogs, the shell, and the window's minimise/restore and title. The GUI answers with Qt;
// tests and quorvel-batch answer from a script.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct FileDialogOptions {
  std::string title;
  std::string initialDir;
  std::string fileName;
  std::string filter;  // "label|mask|label|mask"
  int filterIndex = 1;
  std::string defaultExt;
  bool multiSelect = false;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // The answer (OK, the default included); raises PromptCancelled when the person cancels,
  // presses Esc or closes the prompt.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& def) = 0;
  // A confirmation with Yes and No; true only for Yes.
  virtual bool Confirm(const std::string& text) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  virtual void Information(const std::string& text) = 0;
  virtual void Error(const std::string& text) = 0;
  // False when cancelled.
  virtual bool OpenFiles(const FileDialogOptions& o, std::vector<std::string>& files) = 0;
  virtual bool SaveFile(const FileDialogOptions& o, std::string& file) = 0;
  virtual bool ChooseColour(int64_t& colour) = 0;
};

class Shell {
 public:
  virtual ~Shell() = default;
  virtual void Open(const std::string& pathOrUrl) = 0;  // a file with its program, a folder in the file browser
};

// Live window state the front end shows while a handler runs.
class WindowPort {
 public:
  virtual ~WindowPort() = default;
  virtual void Minimize() {}
  virtual void Restore() {}
  virtual void TitleChanged(const std::string& /*title*/) {}
  // A batch has done of total items finished; false when the person stopped it.
  virtual bool BatchProgress(size_t /*done*/, size_t /*total*/) { return true; }
  // The running batch ended (stopped or not).
  virtual void BatchEnded() {}
  // The names of the fonts installed on the screen.
  virtual std::vector<std::string> FontNames() { return {"宋体"}; }
};
