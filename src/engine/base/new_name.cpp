/*
 * Builds and checks names for single items in a folder. NewNameFrom runs SanitizeName, drops NUL,
 * CR and LF, then hands the result to WholeCharacters to drop a dangling GBK lead byte.
 * IsSingleName rejects empty, "." and "..", and names with a separator or control byte.
 * IsRelativeBelow applies that test to each slash-separated part.
 */
#include "base/new_name.h"

#include "base/gbk.h"
#include "base/helpers.h"

std::string WholeCharacters(std::string text) {
  size_t i = 0, last = 0;
  while (i < text.size()) {
    last = i;
    i += gbk::CharLen(text, i);
  }
  // The last character is a lead byte with nothing after it.
  if (!text.empty() && last == text.size() - 1 && gbk::IsLead(static_cast<unsigned char>(text[last]))) text.pop_back();
  return text;
}

std::string NewNameFrom(const std::string& raw) {
  std::string clean = SanitizeName(raw);
  std::string out;
  out.reserve(clean.size());
  for (char c : clean)
    if (c != '\0' && c != '\r' && c != '\n') out += c;
  return WholeCharacters(std::move(out));
}

bool IsSingleName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\0' || c == '\r' || c == '\n') return false;
  return true;
}

bool IsRelativeBelow(const std::string& path) {
  if (path.empty()) return false;
  size_t start = 0;
  // Using <= lets a trailing slash yield an empty last part, so "a/" fails, as do "/a" and "a//b";
  // "a/b" checks "a", then "b".
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (!IsSingleName(path.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}
