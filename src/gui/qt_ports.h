// The engine's ports answered by Qt: dialogs, the shell, and the window's live state.
#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "form/ports.h"

class QMainWindow;

namespace qtx {

// "label|mask|label|mask" as Qt name filters ("label (mask)"); several masks split by ";".
QStringList NameFilters(const std::string& gbkFilter);

class QtDialogs : public Dialogs {
 public:
  void SetParent(QWidget* w) { parent_ = w; }
  std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& def) override;
  bool Confirm(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  void Information(const std::string& text) override;
  void Error(const std::string& text) override;
  bool OpenFiles(const FileDialogOptions& o, std::vector<std::string>& files) override;
  bool SaveFile(const FileDialogOptions& o, std::string& file) override;
  bool ChooseColour(int64_t& colour) override;

 private:
  QPointer<QWidget> parent_;
};

class QtShell : public Shell {
 public:
  // Web addresses go to the browser; everything else is a local file or folder, never a command.
  void Open(const std::string& pathOrUrl) override;
};

class BatchBar;

class QtWindow : public WindowPort {
 public:
  // The main window; batches show their progress in its status line.
  void SetWindow(QMainWindow* w);
  void Minimize() override;
  void Restore() override;
  void TitleChanged(const std::string& title) override;
  bool BatchProgress(size_t done, size_t total) override;
  void BatchEnded() override;
  std::vector<std::string> FontNames() override;
  BatchBar* Bar() const;

 private:
  QPointer<QWidget> window_;
  QPointer<BatchBar> bar_;  // owned by the window
  Qt::WindowStates before_ = Qt::WindowNoState;
  bool minimized_ = false;
  void ShowTitle();
  QElapsedTimer lastPaint_;
  std::string pendingTitle_;
  bool titlePending_ = false;
};

}  // namespace qtx
