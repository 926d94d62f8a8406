// The window: the engine's one form shown with Qt, started in the folder the program was run from.
#include <unistd.h>

#include <QApplication>

#include "app/form.h"
#include "base/fs.h"
#include "base/paths.h"
#include "main_window.h"
#include "qt_ports.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Quorvel");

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
  w.Start();
  w.show();
  return app.exec();
}
