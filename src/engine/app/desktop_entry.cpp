#include "app/desktop_entry.h"

#include "base/errors.h"
#include "base/fs.h"
#include "base/gbk.h"

namespace {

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
  std::string exec = fs::ToNative(programFile);
  // Line breaks or bytes that are not UTF-8 cannot stand in an entry; the program is then
  // started by its bare name from the search path.
  if (!gbk::IsValidUtf8(exec) || exec.find_first_of("\r\n") != std::string::npos) exec = "quorvel";
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Quorvel\n"
         "GenericName=Batch Renamer\n"
         "GenericName[zh_CN]=" + gbk::ToUtf8("批量改名工具") + "\n"
         "Comment=Batch renames with undo, bulk processing of GBK text files\n"
         "Comment[zh_CN]=" + gbk::ToUtf8("批量改名（可恢复）与 GBK 文本批量处理") + "\n"
         "Icon=quorvel\n"
         "Exec=" + ExecArgument(exec) + " %f\n"
         "Terminal=false\n"
         "StartupNotify=true\n"
         "StartupWMClass=quorvel\n"
         "Categories=Utility;FileTools;\n"
         "MimeType=inode/directory;application/octet-stream;text/plain;\n";
}

const std::string& DesktopIconSvg() {
  // A folder with a page of names in it and a teal way-back arrow: renames that can be undone.
  static const std::string svg = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">
  <path d="M5 14a4 4 0 0 1 4-4h15l5 5h26a4 4 0 0 1 4 4v29a4 4 0 0 1-4 4H9a4 4 0 0 1-4-4z" fill="#b8741f"/>
  <rect x="12" y="5" width="36" height="32" rx="2" fill="#ffffff" stroke="#9a9a9a" stroke-width="1"/>
  <path d="M18 11h24M18 17h17" stroke="#008080" stroke-width="3" stroke-linecap="round"/>
  <path d="M3 25a4 4 0 0 1 4-4h50a4 4 0 0 1 4 4l-3 25a4 4 0 0 1-4 4H10a4 4 0 0 1-4-4z" fill="#f0b548"/>
  <circle cx="47" cy="45" r="14" fill="#008080" stroke="#ffffff" stroke-width="2"/>
  <path d="M41 40h7a5.5 5.5 0 0 1 0 11h-6" fill="none" stroke="#ffffff" stroke-width="3.2" stroke-linecap="round"/>
  <path d="M45 35l-5 5 5 5" fill="none" stroke="#ffffff" stroke-width="3.2" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
)svg";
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
