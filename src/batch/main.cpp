// quorvel-batch [--home DIR] [--config DIR] [--start DIR] SCRIPT
#include <getopt.h>
#include <unistd.h>

#include <fstream>
#include <iostream>

#include "base/big_buffer.h"
#include "base/fs.h"
#include "base/paths.h"
#include "script.h"

namespace {
// Folder settings are kept ending in '/', so one is added unless it is already there; an empty
// text becomes "/".
std::string WithSlash(std::string p) {
  if (p.empty() || p.back() != '/') p += '/';
  return p;
}
// A relative folder is taken from the current folder at the moment of the call.
std::string Absolute(const std::string& p) { return !p.empty() && p[0] == '/' ? p : fs::CurrentDir() + "/" + p; }
void Help() {
  std::cout << "Usage: quorvel-batch [OPTION]... SCRIPT\n"
               "Run the commands of Quorvel's window from SCRIPT, without a window.\n"
               "With SCRIPT -, read standard input.\n"
               "\n"
               "      --home DIR     use DIR as the program folder (journals, list files)\n"
               "      --config DIR   use DIR as the settings folder (tool.ini)\n"
               "      --start DIR    start in DIR\n"
               "      --help         display this help and exit\n"
               "      --version      output version information and exit\n"
               "\n"
               "Exit status: 0 when every expect held, 1 when one failed, 2 for a line that\n"
               "cannot be read or wrong options.\n"
               "The script language is described in quorvel-batch(1).\n";
}
// Prints the problem when there is one, then the hint, and gives status 2, the one the help text
// names for wrong options.
int BadUsage(const std::string& problem) {
  if (!problem.empty()) std::cerr << "quorvel-batch: " << problem << "\n";
  std::cerr << "Try 'quorvel-batch --help' for more information.\n";
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  std::string home, config, start, script;
  // The codes start at 1 so that none equals '?', which getopt_long returns for an unknown option
  // or a missing argument; with an empty short-option string, only the long forms are accepted.
  enum { kHome = 1, kConfig, kStart, kHelp, kVersion };
  const option options[] = {{"home", required_argument, nullptr, kHome},     {"config", required_argument, nullptr, kConfig},
                            {"start", required_argument, nullptr, kStart},   {"help", no_argument, nullptr, kHelp},
                            {"version", no_argument, nullptr, kVersion},     {nullptr, 0, nullptr, 0}};
  int c;
  while ((c = ::getopt_long(argc, argv, "", options, nullptr)) != -1) {
    switch (c) {
      case kHome: home = fs::FromNative(fs::DiskName(optarg)); break;
      case kConfig: config = fs::FromNative(fs::DiskName(optarg)); break;
      case kStart: start = fs::FromNative(fs::DiskName(optarg)); break;
      case kHelp: Help(); return 0;
      case kVersion: std::cout << "quorvel-batch (Quorvel) " QUORVEL_VERSION "\n"; return 0;
      default: return BadUsage("");  // getopt has said what was wrong
    }
  }
  // Exactly one operand, the script or -, is accepted.
  if (optind == argc) return BadUsage("missing script operand");
  if (optind + 1 < argc) return BadUsage(std::string("extra operand '") + argv[optind + 1] + "'");
  script = argv[optind];
  MapLargeBlocksApart();

  char self[4096];
  // readlink does not end the name with a NUL, so the length comes from n, with one byte of the
  // buffer left spare; on failure the bare program name is used.
  ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string program = n > 0 ? fs::FromNative(fs::DiskName(std::string_view(self, static_cast<size_t>(n)))) : std::string("quorvel-batch");
  Places places = DefaultPlaces(program);
  // Only the window puts itself in the file managers' menus: a batch run leaves the user's
  // desktop entry alone.
  places.desktopFile.clear();
  // --home and --config are made absolute here, before --start changes folder, so relative ones
  // count from the folder the program was started in.
  if (!home.empty()) places.exeDir = WithSlash(Absolute(home));
  if (!config.empty()) places.configDir = WithSlash(Absolute(config));

  std::ifstream file;
  std::istream* in = &std::cin;
  // The script is opened before --start is applied, so a relative script path also counts from the
  // starting folder.
  if (script != "-") {
    file.open(script);
    if (!file) {
      std::cerr << "quorvel-batch: cannot open " << script << "\n";
      return 2;
    }
    in = &file;
  }
  if (!start.empty() && !fs::SetCurrentDir(start)) {
    std::cerr << "quorvel-batch: cannot enter " << fs::ToNative(start).bytes() << "\n";
    return 2;
  }
  // Start fires the form's opening events, RunScript gives the exit status, and Finish fires the
  // closing one, in that order.
  ScriptSession session(places, std::cout);
  session.Start();
  int status = session.RunScript(*in);
  session.Finish();
  return status;
}
