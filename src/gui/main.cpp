// The window: the engine's one form shown with Qt, started in the folder given as the program's
// argument (a file: its folder), else in the folder the program was run from.
#include <getopt.h>
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "form/form.h"
#include "base/big_buffer.h"
#include "base/fs.h"
#include "base/paths.h"
#include "desktop.h"
#include "main_window.h"
#include "qt_ports.h"
#include "qt_text.h"

namespace {

int Help() {
  std::cout << "Usage: quorvel [OPTION]... [FOLDER|FILE]\n"
               "Open Quorvel's window on FOLDER, on the folder of FILE, or on the folder you are in.\n"
               "\n"
               "      --help     display this help and exit\n"
               "      --version  output version information and exit\n"
               "\n"
               "Qt's own options (such as -platform NAME or -style NAME) are taken as well.\n"
               "The program folder is $QUORVEL_HOME, else $XDG_DATA_HOME/quorvel; the settings\n"
               "folder is $QUORVEL_CONFIG, else $XDG_CONFIG_HOME/quorvel. See quorvel(1).\n";
  return 0;
}
int Version() {
  std::cout << "quorvel (Quorvel) " QUORVEL_VERSION "\n";
  return 0;
}
int BadUsage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "quorvel: " << problem << "\n";
  std::cerr << "Try 'quorvel --help' for more information.\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Help and version are answered before Qt looks for a display, so that they work anywhere.
  for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) return Help();
    if (std::strcmp(argv[i], "--version") == 0) return Version();
  }
  MapLargeBlocksApart();
  QApplication app(argc, argv);  // takes Qt's own options out of argv
  // What Qt left is the program's: no option of its own but those above, and one folder.
  const option options[] = {{"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'v'}, {nullptr, 0, nullptr, 0}};
  for (int c; (c = ::getopt_long(argc, argv, "", options, nullptr)) != -1;) {
    if (c == 'h') return Help();
    if (c == 'v') return Version();
    return BadUsage("");  // getopt has said what was wrong
  }
  if (optind + 1 < argc) return BadUsage(std::string("extra operand '") + argv[optind + 1] + "'");
  QApplication::setApplicationName("quorvel");
  QApplication::setApplicationDisplayName("Quorvel");  // the title bar names the program
  QGuiApplication::setDesktopFileName("quorvel");
  qtx::LoadChineseQtTexts(app);
  QApplication::setWindowIcon(qtx::ProgramIcon());

  std::string problem;
  if (optind < argc) {
    std::string folder = qtx::StartFolderFor(fs::DiskName(argv[optind]), problem);
    if (!folder.empty() && !fs::SetCurrentDir(folder)) problem = "无法进入“" + folder + "”，所以打开的是当前文件夹。";
  }

  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program = n > 0 ? fs::FromNative(fs::DiskName(std::string_view(self, static_cast<size_t>(n)))) : std::string("quorvel");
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
