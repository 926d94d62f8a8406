#include "app/desktop_entry.h"

#include "base/errors.h"
#include "base/fs.h"
#include "base/gbk.h"

namespace {

#include "quorvel_desktop.inc"  // data/quorvel.desktop: kDesktopEntryFile
#include "quorvel_svg.inc"      // the icon's SVG: kIconSvgFile

// One argument of Exec: quoted when it holds a reserved character; inside the quotes ", `, $
// and \ take a backslash, and the value's own escaping doubles every backslash. A literal %
// is written %%, since % starts a field code.
std::string ExecArgument(const std::string& arg) {
  std::string plain;
  for (char c : arg) {
    if (c == '%') plain += '%';
    plain += c;
  }
  if (plain.find_first_of(" \t\n\"'\\><~|&;$*?#()`=") == std::string::npos) return plain;
  std::string q = "\"";
  for (char c : plain) {
    if (c == '"' || c == '`' || c == '$') q += "\\\\";
    if (c == '\\') q += "\\\\\\";
    q += c;
  }
  return q + "\"";
}

void WriteMade(const std::string& file, const std::string& content) {
  size_t slash = file.rfind('/');
  if (slash != std::string::npos && slash > 0) fs::ForceDirectories(file.substr(0, slash));
  if (!fs::WriteFileDurably(file, content, true)) throw EInOutError("无法写入桌面启动项 " + file);
}

}  // namespace

std::string DesktopEntryText(const std::string& programFile) {
  // The entry names the program by its bytes on disk, which the desktop reads as UTF-8.
  std::string exec = fs::ToNative(programFile).bytes();
  // Line breaks or bytes that are not UTF-8 cannot stand in an entry; the program is then
  // started by its bare name from the search path.
  if (!gbk::IsValidUtf8(exec) || exec.find_first_of("\r\n") != std::string::npos) exec = "quorvel";
  // The installed entry, started by the program's own path.
  std::string entry(kDesktopEntryFile, sizeof kDesktopEntryFile);
  const std::string installed = "\nExec=quorvel %f\n";
  size_t at = entry.find(installed);
  if (at != std::string::npos) entry.replace(at, installed.size(), "\nExec=" + ExecArgument(exec) + " %f\n");
  return entry;
}

const std::string& DesktopIconSvg() {
  static const std::string svg(kIconSvgFile, sizeof kIconSvgFile);
  return svg;
}

std::string DesktopIconFile(const std::string& desktopFile) {
  std::string data = desktopFile;
  for (int up = 0; up < 2; ++up) {
    size_t slash = data.rfind('/');
    data = slash == std::string::npos ? std::string(".") : data.substr(0, slash);
  }
  return data + "/icons/hicolor/scalable/apps/quorvel.svg";
}

void InstallDesktopEntry(const std::string& programFile, const std::string& desktopFile) {
  WriteMade(DesktopIconFile(desktopFile), DesktopIconSvg());
  WriteMade(desktopFile, DesktopEntryText(programFile));
}
