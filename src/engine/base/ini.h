// INI files with the platform's profile semantics: section and key names match without regard
// to ASCII case, values are trimmed, a new key or section is appended, GBK bytes are kept.
// Every write goes to disk at once, as the profile functions do (a file that already holds what
// would be written is left as it is).
#pragma once
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class IniFile {
 public:
  explicit IniFile(std::string path);

  std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
  // True when the key's line reads "key=value" to the byte, as WriteString would leave it (a
  // long value is not copied to be compared).
  bool Holds(const std::string& section, const std::string& key, std::string_view value) const;
  // Writes the value; throws EInOutError when the file cannot be written.
  void WriteString(const std::string& section, const std::string& key, const std::string& value);
  // Several values at once, in this order: the file ends as that many WriteString calls leave
  // it, written once (a long value is then not rewritten with every later one).
  struct Setting {
    std::string_view section, key, value;
  };
  void WriteStrings(std::initializer_list<Setting> settings);
  void WriteStrings(const std::vector<Setting>& settings);
  std::vector<std::string> ReadSection(const std::string& section) const;        // key names
  std::vector<std::string> ReadSectionValues(const std::string& section) const;  // "key=value"
  std::vector<std::string> ReadSections() const;
  bool SectionExists(const std::string& section) const;
  const std::string& Path() const { return path_; }

 private:
  // A line without its line end: a piece of the file as read, or a line written since.
  struct Line {
    size_t off, len;  // in data_; or off indexes owned_
    bool owned;
  };
  std::string_view Text(const Line& l) const;
  Line Own(std::string text);
  void Load();
  void Save() const;
  void Set(const std::string& section, const std::string& key, std::string_view value);
  int FindSection(const std::string& section) const;  // index of the header line, -1 if none
  // The line of a key and where its "=" is; false when the key is not there.
  bool Find(const std::string& section, const std::string& key, std::string_view& line, size_t& eq) const;
  std::string path_;
  std::string data_;                // the file as read
  std::deque<std::string> owned_;  // lines written since
  std::vector<Line> lines_;
};
