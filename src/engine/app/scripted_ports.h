// Ports answered from a queue, for tests and quorvel-batch; every prompt and message is recorded.
#pragma once
#include <deque>

#include "form/ports.h"

struct DialogRecord {
  std::string kind;     // input, confirm, message, information, error, open, save, colour
  std::string caption;  // GBK
  std::string text;     // prompt or message
  std::string def;      // default answer or initial file name
};

struct ScriptedAnswer {
  enum Kind { Text, Cancel, Yes, No, File, Colour } kind;
  std::vector<std::string> values;
  int64_t colour = 0;
};

class ScriptedDialogs : public Dialogs {
 public:
  std::deque<ScriptedAnswer> answers;
  std::vector<DialogRecord> shown;

  std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& def) override;
  bool Confirm(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  bool OpenFiles(const FileDialogOptions& o, std::vector<std::string>& files) override;
  bool SaveFile(const FileDialogOptions& o, std::string& file) override;
  bool ChooseColour(int64_t& colour) override;

  void QueueText(const std::string& t) { answers.push_back({ScriptedAnswer::Text, {t}}); }
  void QueueYes() { answers.push_back({ScriptedAnswer::Yes, {}}); }
  void QueueNo() { answers.push_back({ScriptedAnswer::No, {}}); }
  void QueueCancel() { answers.push_back({ScriptedAnswer::Cancel, {}}); }
  // OK on the next prompt as it stands: its default.
  void QueueDefault() { answers.push_back({ScriptedAnswer::Text, {}}); }
  void QueueFiles(std::vector<std::string> f) { answers.push_back({ScriptedAnswer::File, std::move(f)}); }
  void QueueColour(int64_t c) { answers.push_back({ScriptedAnswer::Colour, {}, c}); }

 private:
  bool Take(ScriptedAnswer& a);
};

class ScriptedShell : public Shell {
 public:
  std::vector<std::string> opened;
  void Open(const std::string& p) override { opened.push_back(p); }
};

class ScriptedWindow : public WindowPort {
 public:
  int minimized = 0, restored = 0;
  // The titles set, in order; with keepEveryTitle off, the last one alone (a batch sets one
  // per item).
  std::vector<std::string> titles;
  bool keepEveryTitle = true;
  // A batch is told to stop once this many of its items are done (as Esc would); never by default.
  size_t stopAfter = SIZE_MAX;
  void Minimize() override { ++minimized; }
  bool BatchProgress(size_t done, size_t /*total*/) override { return done < stopAfter; }
  void Restore() override { ++restored; }
  void TitleChanged(const std::string& t) override {
    if (!keepEveryTitle && !titles.empty()) titles.back() = t;
    else titles.push_back(t);
  }
};
