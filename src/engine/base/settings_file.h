// A settings file read and written through one struct: each member is listed once, with its
// section and key, and its type says how its text is read and written. The files stay INI files
// of the profile functions' format.
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/convert.h"
#include "base/errors.h"
#include "base/ini.h"

namespace settings {

template <class S>
struct Field {
  const char* section;
  const char* key;
  std::variant<std::string S::*, int S::*, int64_t S::*, bool S::*> member;
  bool readBack = true;  // false: written only, never taken from the file
};

// Reads every field the file holds into s. A missing or empty value keeps what s has, and so
// does a value that is not of the member's type: the fields after it are read all the same.
// Gives back the platform's error for the first such value (null when every value was good).
template <class S>
std::exception_ptr Read(const std::string& path, S& s, const std::vector<Field<S>>& fields) {
  IniFile ini(path);
  std::exception_ptr first;
  for (const Field<S>& f : fields) {
    if (!f.readBack) continue;
    std::string text = ini.ReadString(f.section, f.key, "");
    if (text.empty()) continue;
    try {
      std::visit(
          [&s, &text](auto m) {
            using T = std::remove_cvref_t<decltype(s.*m)>;
            if constexpr (std::is_same_v<T, std::string>) s.*m = text;
            else if constexpr (std::is_same_v<T, int64_t>) s.*m = StrToInt64(text);
            else if constexpr (std::is_same_v<T, int>) s.*m = StrToInt(text);
            else if (text == "1" || text == "0") s.*m = text == "1";
            else throw EConvertError("'" + text + "' is not a valid boolean value");
          },
          f.member);
    } catch (const EConvertError&) {
      if (!first) first = std::current_exception();
    }
  }
  return first;
}

// Writes the fields of s whose text is not what the file holds, in the order of the fields and
// in one write (a section the file lacks is added at its end); a file that holds every one of
// them already is not written. Numbers are written in decimal, flags as "1" or "0". Throws
// EInOutError when the file cannot be written.
template <class S>
void Write(const std::string& path, const S& s, const std::vector<Field<S>>& fields) {
  IniFile ini(path);
  std::vector<std::string> numbers;
  numbers.reserve(fields.size());  // the views below stay valid
  std::vector<IniFile::Setting> changed;
  for (const Field<S>& f : fields) {
    std::string_view text = std::visit(
        [&s, &numbers](auto m) -> std::string_view {
          using T = std::remove_cvref_t<decltype(s.*m)>;
          if constexpr (std::is_same_v<T, std::string>) return s.*m;  // seen in place: it may be long
          else if constexpr (std::is_same_v<T, bool>) return s.*m ? "1" : "0";
          else return numbers.emplace_back(std::to_string(s.*m));
        },
        f.member);
    if (!ini.Holds(f.section, f.key, text)) changed.push_back({f.section, f.key, text});
  }
  if (!changed.empty()) ini.WriteStrings(changed);
}

}  // namespace settings
