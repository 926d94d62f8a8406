// The one rule for every command that deletes a folder or moves it away: it may not take the
// system, the user's home, the program's own folders or a mounted volume with it.
#pragma once
#include <string>
#include <vector>

#include "base/disk_name.h"
#include "base/paths.h"

class ProtectedFolders {
 public:
  // Gathers what is kept, once (keep one object for a whole batch): "/", the home folder, the
  // program folder (places.exeDir), the settings folder (places.configDir), the folder of the
  // program file, and every mount point of /proc/self/mountinfo.
  explicit ProtectedFolders(const Places& places);

  // True when deleting or moving away the folder at path (GBK; relative to the current folder
  // when not absolute) would take any of them with it: it is one of them or holds one of them.
  // Paths are compared both as written and with every link resolved, so a home reached through
  // a link is still found. A symbolic link is judged as the link itself, which is all that
  // deleting or moving it takes. An empty path is protected.
  bool Protects(const std::string& path) const;

 private:
  std::vector<fs::DiskName> kept_;  // without a trailing slash
};

// The same rule for a single question (reads the mount table each time).
bool IsProtectedFolder(const Places& places, const std::string& path);

// True when path is folder or lies below it, as written or with links resolved (GBK paths).
bool IsSameOrInside(const std::string& path, const std::string& folder);

// The mount points of /proc/self/mountinfo, in the table's order.
std::vector<fs::DiskName> MountPoints();
