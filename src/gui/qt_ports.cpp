/*
 * Answers the engine's dialog, shell and window ports with Qt, converting every engine string
 * through Q/G and every path through QPath/GPath. QtDialogs builds each box or file dialog under
 * parent_ and reports a cancel either by returning false or, for InputBox, by throwing
 * PromptCancelled. Until SetWindow gives it a window, QtWindow's state-changing methods return at
 * once and BatchProgress answers true. Once it has a window, QtWindow puts a BatchBar in it and
 * keeps the minimised state and a pending title between calls. TitleChanged keeps only the latest
 * title, and BatchEnded shows whatever is still pending.
 */
#include "qt_ports.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QUrl>

#include "base/errors.h"
#include "base/gbk.h"
#include "batch_bar.h"
#include "qt_text.h"

namespace qtx {

// Parts are read two at a time, and a trailing label with no mask is dropped. Example:
// "Text|*.txt;*.log|All|*.*" gives "Text (*.txt *.log)" and "All (*.*)". An empty string splits
// into one part, so the result is an empty list.
QStringList NameFilters(const std::string& gbkFilter) {
  QStringList parts = Q(gbkFilter).split('|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = parts[i + 1];
    masks.replace(';', ' ');
    out << parts[i] + " (" + masks.simplified() + ")";
  }
  return out;
}

namespace {

QString AppCaption() { return QStringLiteral("Quorvel"); }

// Shows a box whose text is plain, so that a file name with markup in it shows as it is.
int Box(QWidget* parent, QMessageBox::Icon icon, const QString& title, const std::string& text,
        QMessageBox::StandardButtons buttons) {
  // The box is local and runs modally through exec. The returned value is the standard button
  // pressed, which Confirm compares with Yes.
  QMessageBox box(icon, title, Q(text), buttons, parent);
  box.setTextFormat(Qt::PlainText);
  return box.exec();
}

// Setup shared by the open and save dialogs; the caller sets the accept mode and file mode
// afterwards. Qt's own dialog is always used, never the native one.
void Prepare(QFileDialog& d, const FileDialogOptions& o) {
  d.setOption(QFileDialog::DontUseNativeDialog, true);
  if (!o.title.empty()) d.setWindowTitle(Q(o.title));
  QStringList filters = NameFilters(o.filter);
  if (!filters.isEmpty()) {
    d.setNameFilters(filters);
    // filterIndex counts from 1 and is clamped into range. With three filters, index 5 selects
    // filters[2], and 0 or a negative index selects filters[0].
    int i = std::clamp(o.filterIndex, 1, static_cast<int>(filters.size())) - 1;
    d.selectNameFilter(filters[i]);
  }
  if (!o.initialDir.empty()) d.setDirectory(QPath(o.initialDir));
  if (!o.fileName.empty()) d.selectFile(Q(o.fileName));
  // Leading '*' and '.' are stripped, so "*.txt" and ".txt" both set the suffix "txt". A value
  // made only of those characters sets no suffix.
  std::string ext = o.defaultExt;
  while (!ext.empty() && (ext[0] == '*' || ext[0] == '.')) ext.erase(0, 1);
  if (!ext.empty()) d.setDefaultSuffix(Q(ext));
}

}  // namespace

std::string QtDialogs::InputBox(const std::string& caption, const std::string& prompt, const std::string& def) {
  bool ok = false;
  // ok is false when the dialog is dismissed; an accepted empty answer still comes back as an
  // empty string.
  QString answer = QInputDialog::getText(parent_, Q(caption), Q(prompt), QLineEdit::Normal, Q(def), &ok);
  if (!ok) throw PromptCancelled{};  // Cancel, Esc or closed: the command ends, nothing changed
  return G(answer);
}

bool QtDialogs::Confirm(const std::string& text) {
  return Box(parent_, QMessageBox::Question, Q("确认"), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

void QtDialogs::ShowMessage(const std::string& text) {
  Box(parent_, QMessageBox::NoIcon, AppCaption(), text, QMessageBox::Ok);
}

void QtDialogs::Information(const std::string& text) {
  Box(parent_, QMessageBox::Information, Q("信息"), text, QMessageBox::Ok);
}

void QtDialogs::Error(const std::string& text) {
  Box(parent_, QMessageBox::Critical, Q("错误"), text, QMessageBox::Ok);
}

bool QtDialogs::OpenFiles(const FileDialogOptions& o, std::vector<std::string>& files) {
  QFileDialog d(parent_);
  Prepare(d, o);
  d.setAcceptMode(QFileDialog::AcceptOpen);
  d.setFileMode(o.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  // A rejected dialog leaves files as they were; only an accepted one clears and refills it.
  if (d.exec() != QDialog::Accepted) return false;
  files.clear();
  for (const QString& f : d.selectedFiles()) files.push_back(GPath(f));
  // False also when the dialog was accepted with no file selected.
  return !files.empty();
}

bool QtDialogs::SaveFile(const FileDialogOptions& o, std::string& file) {
  QFileDialog d(parent_);
  Prepare(d, o);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  // With this option off, Qt asks before an existing file is overwritten.
  d.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return false;
  file = GPath(d.selectedFiles().first());
  return true;
}

bool QtDialogs::ChooseColour(int64_t& colour) {
  QWidget* p = parent_;
  // The current value may be a negative system colour, which is resolved against the parent's
  // palette, or against the application palette when there is no parent. The result always comes
  // back as a plain RGB value.
  QColor start = Colour(colour, p ? p->palette() : QApplication::palette());
  QColor c = QColorDialog::getColor(start, p);
  // getColor gives an invalid colour on cancel, and colour is then left unchanged.
  if (!c.isValid()) return false;
  colour = ColourValue(c);
  return true;
}

void QtShell::Open(const std::string& pathOrUrl) {
  QString s = Q(pathOrUrl);
  // Only a strictly parsed URL with one of the four listed schemes is opened as a URL. A path such
  // as C:\dir\a.txt may parse with the scheme "c", which is not listed, so it still goes through
  // fromLocalFile.
  QUrl url(s, QUrl::StrictMode);
  QString scheme = url.scheme().toLower();
  if (url.isValid() && (scheme == "http" || scheme == "https" || scheme == "ftp" || scheme == "mailto")) {
    QDesktopServices::openUrl(url);
    return;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(QPath(pathOrUrl)));
}

void QtWindow::SetWindow(QMainWindow* w) {
  window_ = w;
  // The bar is a child of the window. bar_ is a QPointer, so it reads null once the window deletes
  // the bar. Each call with a window makes a new bar.
  bar_ = w ? new BatchBar(w) : nullptr;
}

BatchBar* QtWindow::Bar() const { return bar_; }

// Without a bar the batch is told to go on; otherwise the bar's Step answer decides.
bool QtWindow::BatchProgress(size_t done, size_t total) { return bar_ ? bar_->Step(done, total) : true; }

void QtWindow::BatchEnded() {
  // The last title stored during the batch is shown before the bar ends.
  ShowTitle();
  if (bar_) bar_->End();
}

void QtWindow::Minimize() {
  // Before the window is shown (start-up) there is nothing to minimise.
  if (!window_ || minimized_ || !window_->isVisible()) return;
  // before_ keeps the state without the minimised flag, so Restore returns to exactly that state,
  // for example maximised.
  before_ = window_->windowState() & ~Qt::WindowMinimized;
  // This flag makes a second Minimize do nothing, and lets Restore act only after a Minimize.
  minimized_ = true;
  window_->setWindowState(before_ | Qt::WindowMinimized);
  // Pending events other than user input are processed, so the state change reaches the desktop
  // before this method returns.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtWindow::Restore() {
  if (!window_ || !minimized_) return;
  minimized_ = false;
  window_->setWindowState(before_);
  window_->show();
  window_->activateWindow();
}

void QtWindow::TitleChanged(const std::string& title) {
  if (!window_) return;
  // A batch sets the title for every file: the task bar gets it a few times a second, and the
  // last one when the batch ends.
  pendingTitle_ = title;
  titlePending_ = true;
  // Within 100 ms of the last shown title only the pending text is replaced. Example: calls at 0,
  // 40 and 90 ms show only the first title; the 90 ms title stays pending until a call after 100
  // ms, or until BatchEnded.
  if (lastPaint_.isValid() && lastPaint_.elapsed() <= 100) return;
  ShowTitle();
  // A batch does not return to the event loop while it runs: let the title reach the task bar
  // without taking any input (during a batch the progress bar takes the events).
  if (!(bar_ && bar_->Running())) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  lastPaint_.restart();
}

void QtWindow::ShowTitle() {
  // When nothing is pending this returns, so BatchEnded after a title was already shown changes
  // nothing.
  if (!window_ || !titlePending_) return;
  titlePending_ = false;
  QString t = Q(pendingTitle_);
  window_->setWindowTitle(t);
  window_->setWindowIconText(t);
  // Also in the status line, which every desktop shows.
  if (auto* line = window_->findChild<QLabel*>("StatusTitle")) {
    line->setText(t);
    line->show();
  }
}

std::vector<std::string> QtWindow::FontNames() {
  std::vector<std::string> names;
  // Each family name is converted to GBK.
  for (const QString& f : QFontDatabase::families()) names.push_back(G(f));
  return names;
}

}  // namespace qtx
