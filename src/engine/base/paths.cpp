/*
 * Works out where the program keeps its files from the environment. QUORVEL_HOME and
 * QUORVEL_CONFIG override; otherwise "quorvel" goes under the XDG data and config homes, which
 * fall back under HOME. The work file goes under XDG_RUNTIME_DIR or a per-user /tmp folder. A
 * desktop entry path is set only when RunsFromBuildFolder finds CMakeCache.txt beside the program.
 */
#include "base/paths.h"

#include <unistd.h>

#include <cstdlib>

#include "base/fs.h"

namespace {
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  // An unset or empty variable gives an empty string, which callers treat as "use the fallback".
  return v && *v ? fs::FromNative(fs::DiskName(v)) : std::string();
}
std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}
}  // namespace

Places DefaultPlaces(const std::string& programFile) {
  Places p;
  std::string home = fs::HomeDir();
  std::string dataHome = Env("XDG_DATA_HOME");
  if (dataHome.empty()) dataHome = WithSlash(home) + ".local/share";
  std::string configHome = Env("XDG_CONFIG_HOME");
  if (configHome.empty()) configHome = WithSlash(home) + ".config";

  p.exeDir = Env("QUORVEL_HOME");
  p.exeDir = WithSlash(p.exeDir.empty() ? WithSlash(dataHome) + "quorvel" : p.exeDir);
  p.configDir = Env("QUORVEL_CONFIG");
  p.configDir = WithSlash(p.configDir.empty() ? WithSlash(configHome) + "quorvel" : p.configDir);

  std::string runtime = Env("XDG_RUNTIME_DIR");
  // Without a runtime folder the uid keeps users apart, e.g. uid 1000 gives
  // /tmp/quorvel-1000/123.txt.
  std::string workDir = runtime.empty() ? "/tmp/quorvel-" + std::to_string(::getuid()) : WithSlash(runtime) + "quorvel";
  p.workFile = workDir + "/123.txt";
  p.programFile = programFile;
  if (RunsFromBuildFolder(programFile)) p.desktopFile = WithSlash(dataHome) + "applications/quorvel.desktop";
  return p;
}

bool RunsFromBuildFolder(const std::string& programFile) {
  size_t slash = programFile.rfind('/');
  // A path with no slash gives false; the folder part keeps its trailing slash before the file
  // name is added.
  return slash != std::string::npos && fs::FileExists(programFile.substr(0, slash + 1) + "CMakeCache.txt");
}
