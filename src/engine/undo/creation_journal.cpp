#include "undo/creation_journal.h"

#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/ini.h"

namespace {

// The folder part of a path without its trailing slash ("/" stays).
std::string FolderOf(const std::string& path) {
  std::string d = DirWithSlash(path);
  if (d.size() > 1) d.pop_back();
  return d;
}

}  // namespace

bool HoldsWhatWasMade(const std::string& path) {
  if (fs::FileSize(path) != 2) return false;
  std::string data;
  return fs::ReadFile(path, data) && data == "\r\n";
}

std::string CreationValue(const std::string& line) {
  size_t eq = line.find('=');
  return eq == std::string::npos ? line : line.substr(eq + 1);
}

CreationJournal ReadCreationJournal(const std::string& path) {
  CreationJournal j;
  j.lines = IniFile(path).ReadSectionValues("filename");
  const std::vector<std::string>& lines = j.lines;
  // na1 lies in di1 in a folder journal; one cut short after its first line still starts with
  // the key of a moved file.
  j.folders = !lines.empty() &&
              ((lines.size() >= 2 && FolderOf(CreationValue(lines[0])) == CreationValue(lines[1])) ||
               AnsiLower(lines[0].substr(0, 2)) == "na");
  return j;
}

std::string UndoCreation(const CreationJournal& journal) {
  std::string v;
  for (const std::string& line : journal.lines) {
    v = CreationValue(line);
    if (v.empty() || v[0] != '/') continue;  // not a path the command wrote
    if (fs::FileExists(v)) {
      if (journal.folders) fs::Rename(v, JoinPath(FolderOf(FolderOf(v)), ExtractFileName(v)));
      else if (HoldsWhatWasMade(v)) fs::DeleteFile(v);
    } else {
      fs::RemoveDir(v);
    }
  }
  return FolderOf(v);
}
