#include "text/screening.h"

#include <algorithm>
#include <string_view>

#include "base/errors.h"
#include "base/gbk.h"

int64_t CountDeletions(const std::string& text, const std::string& s, int64_t limit) {
  const size_t m = s.size();
  if (m == 0 || limit <= 0) return 0;
  // The text is scanned once with the bytes kept so far as a stack of matcher states: when the
  // kept bytes end with s they are dropped, which is the leftmost occurrence (every occurrence
  // has the same length, so the first to end is the first to start), and the scan goes on from
  // the state before it, so an occurrence the deletion forms is found next.
  std::vector<size_t> fail(m + 1, 0);
  for (size_t k = 1, b = 0; k < m; ++k) {
    while (b && s[k] != s[b]) b = fail[b];
    if (s[k] == s[b]) ++b;
    fail[k + 1] = b;
  }
  std::vector<size_t> states;
  states.reserve(text.size() + 1);
  states.push_back(0);
  int64_t count = 0;
  for (char c : text) {
    size_t st = states.back();
    while (st && s[st] != c) st = fail[st];
    if (s[st] == c) ++st;
    states.push_back(st);
    if (st == m) {
      if (++count >= limit) break;
      states.resize(states.size() - m);
    }
  }
  return count;
}

bool LinesWithin(const std::string& text, int64_t limit) {
  int64_t longest = 0;
  size_t pos = 0;
  while (longest <= limit) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) break;
    longest = std::max<int64_t>(longest, static_cast<int64_t>(end - pos));
    pos = end + 2;
  }
  return longest <= limit;
}

std::string FirstLine(const std::string& text) {
  for (const char* br : {"\r\n", "\r", "\n"}) {
    size_t at = text.find(br);
    if (at != std::string::npos) return text.substr(0, at);
  }
  return std::string();
}

namespace {

// An ideographic blank as a whole character: the bytes A1 A1 across two characters are none.
bool HoldsIdeographicBlank(const std::string& s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (static_cast<unsigned char>(s[i]) < 0x81) continue;
    if (static_cast<unsigned char>(s[i]) == 0xA1 && static_cast<unsigned char>(s[i + 1]) == 0xA1) return true;
    i += gbk::CharLen(s, i) - 1;
  }
  return false;
}

}  // namespace

bool FirstLineMatches(const std::string& first, int64_t n) {
  if (n == 0) return first.empty();
  if (n == 1) return first.find(' ') != std::string::npos || HoldsIdeographicBlank(first);
  return !first.empty() && static_cast<int64_t>(first.size()) < n;
}

std::vector<std::string> RunsOfLikeNames(const std::vector<std::string>& paths, int64_t n) {
  std::vector<std::string> out;
  const size_t width = n > 0 ? static_cast<size_t>(n) : 0;
  std::string prefix;
  bool inRun = false;
  const std::string* last = nullptr;  // the item that set the prefix, or the last of its run
  for (const std::string& path : paths) {
    size_t slash = path.rfind('/');
    std::string_view name = slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    if (name.size() < width) continue;
    std::string_view head = name.substr(0, width);
    if (head != prefix) {
      prefix = std::string(head);
      inRun = false;
    } else {
      if (!inRun && last) out.push_back(*last);
      out.push_back(path);
      inRun = true;
    }
    last = &path;
  }
  return out;
}

std::string BytePositionTable(const std::string& data, int64_t a, Progress& progress) {
  if (a == 0) throw EngineError("Division by zero");
  const int64_t size = static_cast<int64_t>(data.size());
  const int64_t pieces = size / a, rest = size % a;
  std::string table;
  if (pieces > 0) table.reserve(static_cast<size_t>(size + pieces * 24));
  for (int64_t i = 1; i <= pieces; ++i) {
    const int64_t start = (i - 1) * a;
    table += std::to_string(start + 1);
    table += " *";
    table.append(data, static_cast<size_t>(start), static_cast<size_t>(a));
    table += "* ";
    table += std::to_string(size - start);
    table += "\r\n";
    // The title shows every 4096th piece and the last: a title per piece would cost more than
    // the table.
    if ((i % 4096 == 0 || i == pieces) &&
        !progress.Step(i, pieces, "当前:" + std::to_string(i) + "剩余:" + std::to_string(pieces - i)))
      return table;
  }
  if (rest != 0) {
    const int64_t from = size - rest;
    table += std::to_string(from + 1) + "=" + data.substr(static_cast<size_t>(from)) + "=" + std::to_string(rest);
  }
  return table;
}
