#include "base/ini.h"

#include "base/convert.h"
#include "base/fs.h"

namespace {

bool SameName(const std::string& a, const std::string& b) { return AnsiLower(Trim(a)) == AnsiLower(Trim(b)); }

// Where the first byte that is not a blank or control character sits (size when none). Lines
// are looked at through this, not through trimmed copies: a value may be megabytes long.
size_t FirstVisible(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ') ++i;
  return i;
}

// "[name]" with blanks allowed around; gives the name.
bool IsHeader(const std::string& line, std::string& name) {
  size_t b = FirstVisible(line);
  if (b == line.size() || line[b] != '[') return false;
  std::string t = Trim(line);
  if (t.size() < 2) return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = t.substr(1, close - 1);
  return true;
}

// A "key=value" line (not a comment): its key, and where its "=" is.
bool KeyOf(const std::string& line, std::string& key, size_t& eq) {
  size_t b = FirstVisible(line);
  if (b == line.size() || line[b] == ';') return false;
  eq = line.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(line.substr(0, eq));
  return true;
}

// The value after the "=" at eq, trimmed; a value in matching quotes is given without them.
std::string ValueAt(const std::string& line, size_t eq) {
  size_t b = eq + 1, e = line.size();
  while (b < e && static_cast<unsigned char>(line[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(line[e - 1]) <= ' ') --e;
  if (e - b >= 2 && ((line[b] == '"' && line[e - 1] == '"') || (line[b] == '\'' && line[e - 1] == '\''))) ++b, --e;
  return line.substr(b, e - b);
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
  size_t size = 0;
  for (auto& l : lines_) size += l.text.size() + 2;
  out.reserve(size);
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
  std::string name, k;
  size_t eq;
  for (size_t i = h + 1; i < lines_.size(); ++i) {
    if (IsHeader(lines_[i].text, name)) break;
    if (KeyOf(lines_[i].text, k, eq) && SameName(k, key)) return ValueAt(lines_[i].text, eq);
  }
  return def;
}

void IniFile::Set(const std::string& section, const std::string& key, std::string_view value) {
  int h = FindSection(section);
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append("=").append(value);
  if (h < 0) {
    lines_.push_back({"[" + section + "]"});
    lines_.push_back({std::move(line)});
    return;
  }
  std::string name, k;
  size_t eq;
  size_t last = h;  // the last non-blank line of the section
  for (size_t i = h + 1; i < lines_.size(); ++i) {
    if (IsHeader(lines_[i].text, name)) break;
    if (KeyOf(lines_[i].text, k, eq) && SameName(k, key)) {
      lines_[i].text = std::move(line);
      return;
    }
    if (FirstVisible(lines_[i].text) < lines_[i].text.size()) last = i;
  }
  lines_.insert(lines_.begin() + last + 1, {std::move(line)});
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  Set(section, key, value);
  Save();
}

void IniFile::WriteStrings(std::initializer_list<Setting> settings) {
  for (const Setting& s : settings) Set(std::string(s.section), std::string(s.key), s.value);
  Save();
}

std::vector<std::string> IniFile::ReadSection(const std::string& section) const {
  std::vector<std::string> keys;
  int h = FindSection(section);
  if (h < 0) return keys;
  std::string name, k;
  size_t eq;
  for (size_t i = h + 1; i < lines_.size(); ++i) {
    if (IsHeader(lines_[i].text, name)) break;
    if (KeyOf(lines_[i].text, k, eq)) keys.push_back(k);
  }
  return keys;
}

std::vector<std::string> IniFile::ReadSectionValues(const std::string& section) const {
  std::vector<std::string> out;
  int h = FindSection(section);
  if (h < 0) return out;
  std::string name, k;
  size_t eq;
  for (size_t i = h + 1; i < lines_.size(); ++i) {
    if (IsHeader(lines_[i].text, name)) break;
    if (KeyOf(lines_[i].text, k, eq)) out.push_back(k + "=" + ValueAt(lines_[i].text, eq));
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
