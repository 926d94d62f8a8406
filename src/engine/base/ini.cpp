#include "base/ini.h"

#include "base/convert.h"
#include "base/fs.h"

namespace {

bool SameName(const std::string& a, const std::string& b) { return AnsiLower(Trim(a)) == AnsiLower(Trim(b)); }

// "[name]" with blanks allowed around; gives the name.
bool IsHeader(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = t.substr(1, close - 1);
  return true;
}

bool SplitKey(const std::string& line, std::string& key, std::string& value) {
  std::string t = Trim(line);
  if (t.empty() || t[0] == ';') return false;
  size_t eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(line.substr(0, eq));
  value = Trim(line.substr(eq + 1));
  // A value in matching quotes is given without them.
  if (value.size() >= 2 && ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\'')))
    value = value.substr(1, value.size() - 2);
  return true;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) { Load(); }

void IniFile::Load() {
  lines_.clear();
  std::string data;
  if (!fs::ReadFile(path_, data)) return;
  size_t i = 0;
  while (i < data.size()) {
    size_t j = data.find_first_of("\r\n", i);
    if (j == std::string::npos) {
      lines_.push_back({data.substr(i)});
      break;
    }
    lines_.push_back({data.substr(i, j - i)});
    if (data[j] == '\r' && j + 1 < data.size() && data[j + 1] == '\n') ++j;
    i = j + 1;
  }
}

void IniFile::Save() const {
  std::string out;
  for (auto& l : lines_) {
    out += l.text;
    out += "\r\n";
  }
  fs::WriteFile(path_, out);
}

int IniFile::FindSection(const std::string& section) const {
  std::string name;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (IsHeader(lines_[i].text, name) && SameName(name, section)) return static_cast<int>(i);
  return -1;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  int h = FindSection(section);
  if (h < 0) return def;
  std::string name, k, v;
  for (size_t i = h + 1; i < lines_.size(); ++i) {
    if (IsHeader(lines_[i].text, name)) break;
    if (SplitKey(lines_[i].text, k, v) && SameName(k, key)) return v;
  }
  return def;
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  int h = FindSection(section);
  std::string line = key + "=" + value;
  if (h < 0) {
    lines_.push_back({"[" + section + "]"});
    lines_.push_back({line});
  } else {
    std::string name, k, v;
    size_t last = h;  // the last non-blank line of the section
    size_t i = h + 1;
    for (; i < lines_.size(); ++i) {
      if (IsHeader(lines_[i].text, name)) break;
      if (SplitKey(lines_[i].text, k, v) && SameName(k, key)) {
        lines_[i].text = line;
        Save();
        return;
      }
      if (!Trim(lines_[i].text).empty()) last = i;
    }
    lines_.insert(lines_.begin() + last + 1, {line});
  }
  Save();
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  int h = FindSection(section);
  if (h < 0) return keys;
  std::string name, k, v;
  for (size_t i = h + 1; i < lines_.size(); ++i) {
    if (IsHeader(lines_[i].text, name)) break;
    if (SplitKey(lines_[i].text, k, v)) keys.push_back(k);
  }
  return keys;
}

std::vector<std::string> IniFile::ReadSectionValues(const std::string& section) const {
  std::vector<std::string> out;
  int h = FindSection(section);
  if (h < 0) return out;
  std::string name, k, v;
  for (size_t i = h + 1; i < lines_.size(); ++i) {
    if (IsHeader(lines_[i].text, name)) break;
    if (SplitKey(lines_[i].text, k, v)) out.push_back(k + "=" + v);
  }
  return out;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> out;
  std::string name;
  for (auto& l : lines_)
    if (IsHeader(l.text, name)) out.push_back(name);
  return out;
}

bool IniFile::SectionExists(const std::string& section) const { return FindSection(section) >= 0; }
