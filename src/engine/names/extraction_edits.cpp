// Name edits by content: reversal, markers, middle cut and keep, and clearing of one name.
#include <algorithm>

#include "base/convert.h"
#include "base/gbk.h"
#include "base/helpers.h"
#include "names/name_edits.h"

std::string ReverseName(const std::string& name, bool chineseOnly, bool spaced) {
  std::string out;
  out.reserve(name.size() * 3 / 2 + 1);
  // Walk from the last character back to the first: the same as putting each one in front.
  size_t end = name.size();
  std::vector<std::pair<size_t, size_t>> chars;
  for (size_t i = 0; i < end;) {
    size_t n = gbk::IsFourByte(name, i) ? 4 : static_cast<unsigned char>(name[i]) >= 0x7F && i + 1 < end ? 2 : 1;
    chars.emplace_back(i, n);
    i += n;
  }
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) {
    if (it->second == 1) {
      if (!chineseOnly) out += name[it->first];
    } else {
      if (spaced) out += ' ';
      out.append(name, it->first, it->second);
    }
  }
  return out;
}

std::string AfterMarker(const std::string& name, const std::string& marker) {
  size_t p = FindWholeChars(name, marker);
  return p == std::string::npos ? name : name.substr(p + marker.size());
}

std::string BeforeMarker(const std::string& name, const std::string& marker) {
  size_t p = FindWholeChars(name, marker);
  return p == std::string::npos ? name : name.substr(0, p);
}

std::string MiddleCut(const std::string& name, int64_t s, int64_t c) {
  int64_t len = static_cast<int64_t>(name.size());
  if (s + c > len) return name;
  // Only bytes of the name inside the range go; a negative count removes nothing.
  int64_t from = std::max<int64_t>(s, 1), to = std::min(s + c - 1, len);
  if (from > to) return name;
  std::string out = name;
  out.erase(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
  return out;
}

std::string MiddleKeep(const std::string& name, int64_t s, int64_t c) {
  int64_t len = static_cast<int64_t>(name.size());
  if (s + c > len + 1) return name;
  int64_t from = std::max<int64_t>(s, 1);
  if (c <= 0 || from > len) return std::string();
  return name.substr(static_cast<size_t>(from - 1), static_cast<size_t>(std::min(c, len - from + 1)));
}

std::string ClearBlanks(const std::string& name) {
  std::string s = ReplaceAll(name, "\r\r", "");
  s = ReplaceAll(s, "\n\n", "");
  s = ReplaceAll(s, "\n\r", "");
  // Ideographic blanks are matched as whole characters: a byte search would also find one in the
  // second byte of 啊 and the first of a following blank. A run of n becomes (n + 1) / 2 blanks,
  // as pairs first and the odd one after.
  const std::string ideo = "　";
  std::string out;
  out.reserve(s.size());
  size_t run = 0;
  for (size_t i = 0; i < s.size();) {
    if (s.compare(i, ideo.size(), ideo) == 0) {
      ++run;
      i += ideo.size();
      continue;
    }
    out.append((run + 1) / 2, ' ');
    run = 0;
    size_t n = gbk::CharLen(s, i);
    out.append(s, i, n);
    i += n;
  }
  out.append((run + 1) / 2, ' ');
  return out;
}

