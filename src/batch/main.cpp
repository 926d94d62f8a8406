// quorvel-batch [--home DIR] [--config DIR] [--start DIR] SCRIPT
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "base/fs.h"
#include "base/paths.h"
#include "script.h"

namespace {
std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}
std::string Absolute(const std::string& p) { return !p.empty() && p[0] == '/' ? p : fs::CurrentDir() + "/" + p; }
int Usage() {
  std::cerr << "usage: quorvel-batch [--home DIR] [--config DIR] [--start DIR] SCRIPT\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string home, config, start, script;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--home" || a == "--config" || a == "--start") && i + 1 < argc) {
      std::string v = fs::FromNative(argv[++i]);
      (a == "--home" ? home : a == "--config" ? config : start) = v;
    } else if (script.empty() && (a == "-" || a.rfind("--", 0) != 0)) {
      script = a;
    } else {
      return Usage();
    }
  }
  if (script.empty()) return Usage();

  char self[4096];
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program = n > 0 ? fs::FromNative(std::string(self, n)) : std::string("quorvel-batch");
  Places places = DefaultPlaces(program);
  // Only the window puts itself in the file managers' menus: a batch run leaves the user's
  // desktop entry alone.
  places.desktopFile.clear();
  if (!home.empty()) places.exeDir = WithSlash(Absolute(home));
  if (!config.empty()) places.configDir = WithSlash(Absolute(config));

  std::ifstream file;
  std::istream* in = &std::cin;
  if (script != "-") {
    file.open(script);
    if (!file) {
      std::cerr << "quorvel-batch: cannot open " << script << "\n";
      return 2;
    }
    in = &file;
  }
  if (!start.empty() && !fs::SetCurrentDir(start)) {
    std::cerr << "quorvel-batch: cannot enter " << fs::ToNative(start) << "\n";
    return 2;
  }
  ScriptSession session(places, std::cout);
  session.Start();
  int status = session.RunScript(*in);
  session.Finish();
  return status;
}
