// Where the program keeps its files.
#pragma once
#include <string>

struct Places {
  std::string exeDir;       // program folder: journals, list files, templates; ends with "/"
  std::string configDir;    // the folder of tool.ini; ends with "/"
  std::string workFile;     // the editor's work file (123.txt)
  std::string programFile;  // the program's own absolute path (for the desktop entry)
  std::string desktopFile;  // the desktop entry that puts the program in file managers' menus;
                            // empty: none is written (an installed program, which has its
                            // package's entry, and every front end but the window)

  std::string SettingsFile() const { return configDir + "tool.ini"; }
  std::string DirListFile() const { return exeDir + "dir.txt"; }
};

// From the environment: QUORVEL_HOME, QUORVEL_CONFIG, XDG_* and HOME. GBK paths. A desktop entry
// only for a program run from its build folder.
Places DefaultPlaces(const std::string& programFile);

// Whether the program runs from the folder it was built in (CMake's CMakeCache.txt beside it)
// rather than from where it was installed.
bool RunsFromBuildFolder(const std::string& programFile);
