/*
 * Handles the desktop-facing chores of the window as independent free functions: installing Qt's
 * Chinese translation, rendering the icon from SVG, turning the program's argument into a start
 * folder, routing termination signals into the event loop, and saving and restoring the window's
 * place. The translation and the signal routing each keep state in statics (a translator pointer
 * and a socket pair), so repeat calls return early instead of installing again. Window place goes
 * through a list of INI fields that both Restore and Save read and write.
 */
#include "desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QLibraryInfo>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QTranslator>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "app/desktop_entry.h"
#include "base/fs.h"
#include "base/errors.h"
#include "base/settings_file.h"

namespace qtx {

bool LoadChineseQtTexts(QCoreApplication& app) {
  // Once a load succeeds, later calls return true without loading again; after a failed load it
  // stays null, so a later call tries again.
  static QTranslator* qt = nullptr;
  if (qt) return true;
  auto* t = new QTranslator(&app);
  if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    return false;
  }
  app.installTranslator(t);
  qt = t;
  return true;
}

QIcon ProgramIcon() {
  QByteArray svg = QByteArray::fromStdString(DesktopIconSvg());
  QIcon icon;
  // Each size is rendered from the vector source rather than scaled from one bitmap; a single
  // failed size makes the whole icon null.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // A new buffer per size, so each reader starts at the beginning of the SVG.
    QBuffer buffer(&svg);
    QImageReader reader(&buffer, "svg");
    reader.setScaledSize(QSize(size, size));
    QImage image = reader.read();
    if (image.isNull()) return QIcon();
    icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

std::string StartFolderFor(const fs::DiskName& argument, std::string& problem) {
  problem.clear();
  fs::DiskName native = argument;
  if (native.bytes().rfind("file:", 0) == 0)
    native = fs::DiskName(QUrl::fromEncoded(QByteArray::fromStdString(native.bytes())).toLocalFile().toStdString());
  struct stat st;
  if (native.empty() || ::stat(native.c_str(), &st) != 0) {
    problem = "找不到“" + fs::FromNative(argument) + "”，所以打开的是当前文件夹。";
    return {};
  }
  // A file that exists stands for the folder it is in.
  if (!S_ISDIR(st.st_mode)) native = native.FolderPart();
  // The folder as an absolute path: the browsed folder is the current folder.
  fs::DiskName real = fs::RealPath(native);
  if (real.empty()) {
    problem = "无法打开“" + fs::FromNative(argument) + "”，所以打开的是当前文件夹。";
    return {};
  }
  return fs::FromNative(std::move(real));
}

namespace {

// The handler writes into end 1 and the notifier reads end 0; -1 in end 0 means not yet installed.
int g_signalPipe[2] = {-1, -1};

// The handler only writes one byte; the socket is non-blocking, so a full buffer drops the byte
// instead of blocking inside the signal.
void OnSignal(int) {
  char c = 1;
  (void)!::write(g_signalPipe[1], &c, 1);
}

}  // namespace

void CloseOnTermination(QObject* owner, std::function<void()> close) {
  // A second call returns here, so its close is never connected.
  if (g_signalPipe[0] >= 0) return;
  // If the pair cannot be made, the signals keep their default action.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [close] {
    char buf[16];
    // Reads until the non-blocking socket is empty, so signals that arrive together wake the loop
    // once.
    while (::read(g_signalPipe[0], buf, sizeof buf) > 0) {
    }
    close();
  });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // SA_RESTART restarts system calls the signal interrupted instead of making them fail.
  sa.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(s, &sa, nullptr);
}

namespace {

// window.ini: where the window was, and whether maximised.
struct WindowPlace {
  // INT_MIN marks an unread position, because negative lefts and tops are real places on screens
  // left of or above the primary one.
  static constexpr int kUnset = INT_MIN;
  int left = kUnset, top = kUnset, width = 0, height = 0;
  bool maximized = false;
};

const std::vector<settings::Field<WindowPlace>> kPlaceFields = {
    {"Window", "Left", &WindowPlace::left},     {"Window", "Top", &WindowPlace::top},
    {"Window", "Width", &WindowPlace::width},   {"Window", "Height", &WindowPlace::height},
    {"Window", "Maximized", &WindowPlace::maximized},
};

}  // namespace

bool RestoreWindowPlace(QWidget& window, const std::string& file) {
  if (!fs::FileExists(file)) return false;
  // A value that cannot be read leaves that much of the window as it is.
  WindowPlace p;
  settings::Read(file, p, kPlaceFields);
  QRect r(window.pos(), window.size());
  if (p.width > 0 && p.height > 0) r.setSize(QSize(p.width, p.height));
  if (p.left != WindowPlace::kUnset) r.moveLeft(p.left);
  if (p.top != WindowPlace::kUnset) r.moveTop(p.top);

  // The screen under the stored rectangle's centre, else the primary screen.
  QScreen* screen = QGuiApplication::screenAt(r.center());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    // On the screen whole: no larger than it, and moved in where it reaches out.
    QRect area = screen->availableGeometry();
    r.setWidth(std::min(r.width(), area.width()));
    r.setHeight(std::min(r.height(), area.height()));
    // Width was shrunk first, so the upper bound is never below the lower: with an area 0 to 1919
    // and width 800, a left of 1500 moves to 1120.
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() + 1 - r.height()));
  }
  window.resize(r.size());
  window.move(r.topLeft());
  return p.maximized;
}

void SaveWindowPlace(const QWidget& window, const std::string& file) {
  // Maximised (or minimised), the window keeps the place it comes back to.
  QRect r(window.pos(), window.size());
  if (window.isMaximized() || window.isMinimized()) {
    QRect normal = window.normalGeometry();
    // normalGeometry excludes the frame; subtracting the frame offset gives a place comparable to
    // pos(): geometry at (10,40) with pos (10,10) moves a normal top left of (100,130) to
    // (100,100).
    if (normal.isValid()) r = QRect(normal.topLeft() - (window.geometry().topLeft() - window.pos()), normal.size());
  }
  WindowPlace p{r.left(), r.top(), r.width(), r.height(), window.isMaximized()};
  size_t slash = file.rfind('/');
  // slash > 0 skips a file directly under the root.
  if (slash != std::string::npos && slash > 0) fs::ForceDirectories(file.substr(0, slash));
  try {
    settings::Write(file, p, kPlaceFields);
  } catch (const EngineError&) {
    // The place is a convenience: a window that cannot keep it still closes.
  }
}

}  // namespace qtx
