/*
 * Splits paths at the last "/", loads and saves whole text files with CR LF line ends, and cleans
 * GBK names by whole characters. ListFileText ends each item with CR LF, and SaveFileText then
 * adds one more: items a and b are saved as "a\r\nb\r\n\r\n". RenameInPlace changes the process's
 * current folder, which every later relative path then depends on.
 */
#include "base/helpers.h"

#include <array>
#include <cstring>
#include <vector>

#include "base/errors.h"
#include "base/fs.h"
#include "base/gbk.h"

std::string DirWithSlash(const std::string& path) {
  size_t slash = path.rfind('/');
  // A bare name such as "a.txt" gives "/", the root, not the current folder.
  if (slash == std::string::npos) return "/";
  return path.substr(0, slash + 1);
}

std::string ExtractFileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFileExt(const std::string& path) {
  std::string name = ExtractFileName(path);
  size_t dot = name.rfind('.');
  // Only the file-name part is searched: "/a.b/c" gives "" and "x.tar.gz" gives ".gz".
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

bool LoadFileText(const std::string& path, std::string& out) {
  if (!fs::FileExists(path)) return false;
  std::string data;
  if (!fs::ReadFile(path, data)) throw EInOutError("Cannot open file \"" + path + "\"");
  // An empty file counts as missing, so out keeps its old value.
  if (data.empty()) return false;
  out = std::move(data);
  return true;
}

bool SaveFileText(const std::string& path, const std::string& text) {
  std::string data;
  data.reserve(text.size() + 2);
  data += text;
  data += "\r\n";
  // A file that holds these bytes already is left as it is: a list saved again after the same
  // search would otherwise cost a replacement of the file for nothing.
  std::string now;
  // The size is compared first, so a file of another length is never read back.
  if (fs::FileSize(path) == static_cast<int64_t>(data.size()) && fs::ReadFile(path, now) && now == data) return true;
  fs::WriteFile(path, data);
  return true;
}

std::string SanitizeName(const std::string& name) {
  // The one-byte characters a name loses: a table, as every listed name passes here.
  static constexpr auto kDrop = [] {
    std::array<bool, 256> drop{};
    for (unsigned char c : std::string_view("<>/\\\"*:?.~")) drop[c] = true;
    return drop;
  }();
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // Bytes below 0x80 stand alone, and gbk::CharLen sizes the rest. A trail byte such as 0x5C
    // inside a two-byte character is therefore copied with its lead byte and never dropped as "\".
    size_t len = c < 0x80 ? 1 : gbk::CharLen(name, i);
    if (len == 1) {
      if (!kDrop[c]) out += name[i];
    } else {
      unsigned char a = name[i], b = name[i + 1];
      bool drop = len == 2 && a == 0xA1 && (b == 0xAB || b == 0xA4);  // ～ and ·
      if (!drop) out.append(name, i, len);  // a four-byte character whole
    }
    i += len;
  }
  return out;
}

void RenameInPlace(const std::string& oldPath, const std::string& newName) {
  // The current folder is changed and not restored, so a bare newName lands in oldPath's folder.
  fs::SetCurrentDir(DirWithSlash(oldPath));
  fs::ClearAttributes(oldPath);
  fs::Rename(oldPath, newName);
}

std::string PadLeftTo(const std::string& text, const std::string& pattern) {
  if (pattern.size() <= text.size()) return text;
  // PadLeftTo("7", "000") takes the first two bytes of the pattern and gives "007". A text as long
  // as the pattern or longer comes back unchanged.
  return pattern.substr(0, pattern.size() - text.size()) + text;
}

std::string ListFileText(const std::vector<std::string>& items) {
  size_t size = 2;
  for (const std::string& s : items) size += s.size() + 2;
  std::string text;
  text.reserve(size);
  for (const std::string& s : items) {
    text += s;
    text += "\r\n";
  }
  return text;  // SaveFileText adds the final CR LF
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // JoinPath("/", "a") gives "/a", JoinPath("/x", "a") gives "/x/a", and an empty folder gives
  // "/a".
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}
