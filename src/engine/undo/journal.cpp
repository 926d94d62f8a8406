#include "undo/journal.h"

#include <climits>
#include <cstddef>

#include "base/convert.h"
#include "base/fs.h"
#include "base/helpers.h"

namespace {

const char kPairs[] = "new-old";
const char kCodings[] = "old-coding";

std::string TrimBlanks(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// "[name]" as an INI reader takes it (blanks and control characters around allowed).
bool IsHeader(const std::string& line, std::string& name) {
  std::string t = Trim(line);
  if (t.size() < 2 || t.front() != '[') return false;
  size_t close = t.find(']');
  if (close == std::string::npos) return false;
  name = AnsiLower(Trim(t.substr(1, close - 1)));
  return true;
}

bool Absolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

// The sides of a pair make sense on disk: absolute, the new one there, the old one's folder a
// folder.
bool Plausible(const std::string& now, const std::string& before) {
  if (!Absolute(now) || !Absolute(before)) return false;
  return fs::Exists(now) && fs::DirExists(DirWithSlash(before));
}

}  // namespace

bool JournalCanHold(std::string_view path) {
  if (path.empty() || path[0] != '/') return false;
  // A loop over the bytes: find_first_of asks memchr about each of them.
  for (char c : path)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

JournalText ReadJournal(const std::string& path) {
  JournalText j;
  std::string data;
  if (!fs::ReadFile(path, data)) return j;
  std::string section, name;
  std::vector<size_t> gbk;  // 1-based pair numbers
  bool saysCodings = false;
  size_t i = 0;
  while (i < data.size()) {
    size_t e = i;  // a plain scan: find_first_of would call memchr for every byte
    while (e < data.size() && data[e] != '\r' && data[e] != '\n') ++e;
    std::string line = data.substr(i, e - i);
    i = e < data.size() && data[e] == '\r' && e + 1 < data.size() && data[e + 1] == '\n' ? e + 2 : e + 1;
    if (IsHeader(line, name)) {
      section = name;
      saysCodings = saysCodings || section == kCodings;
      continue;
    }
    if (section == kPairs) {
      line = TrimBlanks(line);
      if (line.find('=') != std::string::npos) j.pairs.push_back(std::move(line));
    } else if (section == kCodings) {
      size_t eq = line.find('=');
      int k;
      if (eq != std::string::npos && AnsiLower(Trim(line.substr(eq + 1))) == "gbk" && TryStrToInt(Trim(line.substr(0, eq)), k) &&
          k > 0)
        gbk.push_back(static_cast<size_t>(k));
    }
  }
  j.beforeCoding.assign(j.pairs.size(), saysCodings ? fs::NameCoding::Utf8 : fs::NameCoding::Any);
  for (size_t k : gbk)
    if (k <= j.pairs.size()) j.beforeCoding[k - 1] = fs::NameCoding::Gbk;
  return j;
}

std::vector<std::string> ReadJournalPairs(const std::string& path) { return ReadJournal(path).pairs; }

bool SplitJournalPair(const std::string& pair, std::string& now, std::string& before) {
  // Two paths of at most PATH_MAX bytes and the blanks around them: anything longer is no pair.
  if (pair.size() > 4 * PATH_MAX) return false;
  size_t start = pair.find_first_not_of(' ');
  if (start == std::string::npos || pair[start] != '/') return false;
  // First where the old side's folder is there; then, for a tree move that removed the folders
  // it emptied, where only the new side is.
  for (bool folderGone : {false, true}) {
    auto fits = [&](const std::string& l, const std::string& r) {
      return folderGone ? Absolute(l) && Absolute(r) && fs::Exists(l) : Plausible(l, r);
    };
    for (size_t p = pair.find('='); p != std::string::npos; p = pair.find('=', p + 1)) {
      size_t next = pair.find_first_not_of(' ', p + 1);
      if (next == std::string::npos || pair[next] != '/') continue;  // the old side is not absolute
      std::string left = pair.substr(0, p), right = pair.substr(p + 1);
      if (fits(left, right)) {
        now = std::move(left);
        before = std::move(right);
        return true;
      }
      std::string l = TrimBlanks(left), r = TrimBlanks(right);
      if ((l != left || r != right) && fits(l, r)) {
        now = std::move(l);
        before = std::move(r);
        return true;
      }
    }
  }
  return false;
}
