#include "base/ini.h"

#include <algorithm>
#include <cstring>

#include "base/convert.h"
#include "base/fs.h"

namespace {

std::string_view TrimView(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

bool SameName(const std::string& a, const std::string& b) { return AnsiLower(Trim(a)) == AnsiLower(Trim(b)); }

// Where the first byte that is not a blank or control character sits (size when none). Lines
// are looked at in place, never copied whole: a value may be megabytes long.
size_t FirstVisible(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && static_cast<unsigned char>(line[i]) <= ' ') ++i;
  return i;
}

// "[name]" with blanks allowed around; gives the name.
bool IsHeader(std::string_view line, std::string& name) {
  size_t b = FirstVisible(line);
  if (b == line.size() || line[b] != '[') return false;
  std::string_view t = TrimView(line);
  if (t.size() < 2) return false;
  size_t close = t.find(']');
  if (close == std::string_view::npos) return false;
  name = std::string(t.substr(1, close - 1));
  return true;
}

// A "key=value" line (not a comment): its key, and where its "=" is.
bool KeyOf(std::string_view line, std::string& key, size_t& eq) {
  size_t b = FirstVisible(line);
  if (b == line.size() || line[b] == ';') return false;
  eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = std::string(TrimView(line.substr(0, eq)));
  return true;
}

// The value after the "=" at eq, trimmed; a value in matching quotes is given without them.
std::string_view ValueAt(std::string_view line, size_t eq) {
  std::string_view v = TrimView(line.substr(eq + 1));
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    v = v.substr(1, v.size() - 2);
  return v;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path)) { Load(); }

std::string_view IniFile::Text(const Line& l) const {
  return l.owned ? std::string_view(owned_[l.off]) : std::string_view(data_).substr(l.off, l.len);
}

IniFile::Line IniFile::Own(std::string text) {
  owned_.push_back(std::move(text));
  return {owned_.size() - 1, 0, true};
}

void IniFile::Load() {
  lines_.clear();
  owned_.clear();
  data_.clear();
  if (!fs::ReadFile(path_, data_)) return;
  // The lines are pieces of the file's bytes (CR LF, CR or LF end one). The next CR and the
  // next LF are each looked for again only once passed: a long line (a saved list) is one scan.
  const char* d = data_.data();
  const size_t n = data_.size();
  auto next = [d, n](char c, size_t from) {
    const void* p = std::memchr(d + from, c, n - from);
    return p ? static_cast<size_t>(static_cast<const char*>(p) - d) : n;
  };
  size_t i = 0, cr = next('\r', 0), lf = next('\n', 0);
  while (i < n) {
    if (cr < i) cr = next('\r', i);
    if (lf < i) lf = next('\n', i);
    size_t j = std::min(cr, lf);
    lines_.push_back({i, j - i, false});
    if (j == n) break;
    if (d[j] == '\r' && j + 1 < n && d[j + 1] == '\n') ++j;
    i = j + 1;
  }
}

void IniFile::Save() const {
  std::string out;
  size_t size = 0;
  for (const Line& l : lines_) size += Text(l).size() + 2;
  out.reserve(size);
  for (const Line& l : lines_) {
    out += Text(l);
    out += "\r\n";
  }
  // Settings that come out as they were read are not written again while the file still holds
  // them: replacing a file costs far more than reading it back.
  std::string now;
  if (out == data_ && fs::ReadFile(path_, now) && now == out) return;
  fs::WriteFile(path_, out);
}

int IniFile::FindSection(const std::string& section) const {
  std::string name;
  for (size_t i = 0; i < lines_.size(); ++i)
    if (IsHeader(Text(lines_[i]), name) && SameName(name, section)) return static_cast<int>(i);
  return -1;
}

bool IniFile::Find(const std::string& section, const std::string& key, std::string_view& line, size_t& eq) const {
  int h = FindSection(section);
  if (h < 0) return false;
  std::string name, k;
  for (size_t i = h + 1; i < lines_.size(); ++i) {
    std::string_view t = Text(lines_[i]);
    if (IsHeader(t, name)) break;
    if (KeyOf(t, k, eq) && SameName(k, key)) {
      line = t;
      return true;
    }
  }
  return false;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const {
  std::string_view line;
  size_t eq;
  return Find(section, key, line, eq) ? std::string(ValueAt(line, eq)) : def;
}

bool IniFile::Holds(const std::string& section, const std::string& key, std::string_view value) const {
  std::string_view line;
  size_t eq;
  return Find(section, key, line, eq) && eq == key.size() && line.substr(0, eq) == key &&
         line.substr(eq + 1) == value;
}

void IniFile::Set(const std::string& section, const std::string& key, std::string_view value) {
  int h = FindSection(section);
  std::string line;
  line.reserve(key.size() + 1 + value.size());
  line.append(key).append("=").append(value);
  if (h < 0) {
    lines_.push_back(Own("[" + section + "]"));
    lines_.push_back(Own(std::move(line)));
    return;
  }
  std::string name, k;
  size_t eq;
  size_t last = h;  // the last non-blank line of the section
  for (size_t i = h + 1; i < lines_.size(); ++i) {
    std::string_view t = Text(lines_[i]);
    if (IsHeader(t, name)) break;
    if (KeyOf(t, k, eq) && SameName(k, key)) {
      lines_[i] = Own(std::move(line));
      return;
    }
    if (FirstVisible(t) < t.size()) last = i;
  }
  lines_.insert(lines_.begin() + last + 1, Own(std::move(line)));
}

void IniFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  Set(section, key, value);
  Save();
}

void IniFile::WriteStrings(std::initializer_list<Setting> settings) { WriteStrings(std::vector<Setting>(settings)); }

void IniFile::WriteStrings(const std::vector<Setting>& settings) {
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
    if (IsHeader(Text(lines_[i]), name)) break;
    if (KeyOf(Text(lines_[i]), k, eq)) keys.push_back(k);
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
    if (IsHeader(Text(lines_[i]), name)) break;
    if (KeyOf(Text(lines_[i]), k, eq)) out.push_back(k + "=" + std::string(ValueAt(Text(lines_[i]), eq)));
  }
  return out;
}

std::vector<std::string> IniFile::ReadSections() const {
  std::vector<std::string> out;
  std::string name;
  for (const Line& l : lines_)
    if (IsHeader(Text(l), name)) out.push_back(name);
  return out;
}

bool IniFile::SectionExists(const std::string& section) const { return FindSection(section) >= 0; }
