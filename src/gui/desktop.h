// What makes the window a citizen of a Linux desktop: Qt's own texts in Chinese, the program's
// icon, the folder it is asked to open, a clean close when the session or a terminal ends it,
// and the window's size and place kept between runs.
#pragma once
#include <QIcon>
#include <QString>
#include <functional>
#include <string>

#include "base/disk_name.h"

class QCoreApplication;
class QObject;
class QWidget;

namespace qtx {

// Loads qtbase's zh_CN translation (buttons, file dialog, ...) whatever the locale, since every
// other text of the window is Chinese. False when the translation is not installed.
bool LoadChineseQtTexts(QCoreApplication& app);

// The program's icon from its SVG, at the sizes panels and title bars ask for. Null when Qt's
// SVG support is not installed.
QIcon ProgramIcon();

// The folder to start in for the program's argument (as on the command line or from the
// desktop entry's %f): a folder itself, a file's folder; a file: URL is taken as its
// path. Empty, with the reason in problem (for the person, GBK), when there is none to open.
std::string StartFolderFor(const fs::DiskName& argument, std::string& problem);

// Makes SIGTERM, SIGINT and SIGHUP call close (from the event loop, never inside the signal),
// so that the window closes as its close button does and the shut-down steps run. Call once,
// before the event loop; owner keeps the notifier.
void CloseOnTermination(QObject* owner, std::function<void()> close);

// The window's size, place and maximised state, in a small INI file of its own beside tool.ini.
// Restore clamps the stored place to the screen it is on; a missing or unreadable file leaves
// the window as it is. Gives back whether the window is to be maximised.
bool RestoreWindowPlace(QWidget& window, const std::string& file);
void SaveWindowPlace(const QWidget& window, const std::string& file);

}  // namespace qtx
