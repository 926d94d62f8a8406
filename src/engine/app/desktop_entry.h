// The program in the desktop's application menu and in file managers' "open with": a desktop
// entry and the program's icon under the user's data folder.
#pragma once
#include <string>

// The entry's text (UTF-8): the installed entry (a visible launcher that opens the chosen
// file's folder, or the chosen folder) with Exec = the program's absolute path and %f.
std::string DesktopEntryText(const std::string& programFile);
// The program's icon, the SVG that is installed.
const std::string& DesktopIconSvg();
// Where the icon goes for a desktop entry at desktopFile (both under the same data folder):
// DATA/applications/quorvel.desktop -> DATA/icons/hicolor/scalable/apps/quorvel.svg.
std::string DesktopIconFile(const std::string& desktopFile);
// Writes the icon, then the entry. Raises EInOutError, in the window's language, on a failure.
void InstallDesktopEntry(const std::string& programFile, const std::string& desktopFile);
