// The one QApplication that every window test of this program shares.
#pragma once
#include <QApplication>

inline void EnsureApp() {
  static int argc = 1;
  static char name[] = "test_gui";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}
