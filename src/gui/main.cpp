// The window: a placeholder until the full layout is built.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel label(QString::fromUtf8(u8"Quorvel"));
  label.resize(800, 541);
  label.show();
  return app.exec();
}
