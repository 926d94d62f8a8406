// The window: the engine's one form shown with Qt, started in the folder given as the program's
// argument (a file: its folder), else in the folder the program was run from.
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "form/form.h"
#include "base/fs.h"
#include "base/paths.h"
#include "desktop.h"
#include "main_window.h"
#include "qt_ports.h"
#include "qt_text.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);  // takes Qt's own options out of argv
  QApplication::setApplicationName("quorvel");
  QApplication::setApplicationDisplayName("Quorvel");  // the title bar names the program
  QGuiApplication::setDesktopFileName("quorvel");
  qtx::LoadChineseQtTexts(app);
  QApplication::setWindowIcon(qtx::ProgramIcon());

  std::string problem;
  if (argc > 1) {
    std::string folder = qtx::StartFolderFor(argv[1], problem);
    if (!folder.empty() && !fs::SetCurrentDir(folder)) problem = "无法进入“" + folder + "”，所以打开的是当前文件夹。";
  }

  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program = n > 0 ? fs::FromNative(std::string(self, static_cast<size_t>(n))) : std::string("quorvel");
  Places places = DefaultPlaces(program);

  qtx::QtDialogs dialogs;
  qtx::QtShell shell;
  qtx::QtWindow window;
  TForm1 form(places, dialogs, shell, window);
  qtx::MainWindow w(form);
  dialogs.SetParent(&w);
  window.SetWindow(&w);
  qtx::CloseOnTermination(&w, [&w] { w.CloseWhenIdle(); });
  w.Start();
  w.show();
  if (!problem.empty()) {
    // Said without holding up the window: it is open already, on the current folder.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quorvel"), qtx::Q(problem), QMessageBox::Ok, &w);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, box, [box] { box->open(); });
  }
  return app.exec();
}
