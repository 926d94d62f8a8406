#include "undo/journal.h"

#include <climits>

#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"

namespace {

std::string Candidate(const std::string& folder, const std::string& stem, int k) {
  std::string path = folder + stem;
  if (k != 1) path += '-' + std::to_string(k);
  return path + ".ini";
}

// Far more journals of one name than a person makes; past it something else is wrong.
constexpr int kMaxCounter = 1000000;

const char kPairs[] = "new-old";
const char kCodings[] = "old-coding";

bool IsAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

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

std::string FreeJournalPath(const std::string& folder, const std::string& stem) {
  for (int k = 1; k <= kMaxCounter; ++k) {
    std::string p = Candidate(folder, stem, k);
    if (!fs::Exists(p)) return p;
  }
  throw EInOutError("No free journal name for " + folder + stem + ".ini");
}

std::string WriteJournal(const std::string& folder, const std::string& stem, const std::vector<std::string>& lines) {
  std::string text = ListFileText(lines) + "\r\n";
  for (int k = 1; k <= kMaxCounter; ++k) {
    std::string p = Candidate(folder, stem, k);
    if (fs::Exists(p)) continue;
    if (fs::WriteFileDurably(p, text, false)) return p;
    // Taken in the meantime by someone else: try the next name; any other failure ends here.
    if (!fs::Exists(p)) throw EInOutError("Cannot create file \"" + p + "\"");
  }
  throw EInOutError("No free journal name for " + folder + stem + ".ini");
}

bool JournalCanHold(const std::string& path) {
  if (!Absolute(path)) return false;
  for (char c : path)
    if (c == '\r' || c == '\n' || c == '\0') return false;
  return true;
}

void ReplaceJournal(const std::string& path, const std::vector<std::string>& lines) {
  if (!fs::WriteFileDurably(path, ListFileText(lines) + "\r\n", true))
    throw EInOutError("Cannot write file \"" + path + "\"");
}

std::vector<std::string> RenameJournalLines(const std::vector<std::string>& now, const std::vector<std::string>& before,
                                            const std::vector<fs::NameCoding>& beforeCoding) {
  std::vector<std::string> lines;
  lines.reserve(now.size() + 2);
  lines.push_back(std::string("[") + kPairs + "]");
  bool plain = true;
  for (size_t i = 0; i < now.size(); ++i) {
    lines.push_back(now[i] + "=" + before[i]);
    plain = plain && IsAscii(ExtractFileName(before[i]));
  }
  if (!plain) {
    lines.push_back(std::string("[") + kCodings + "]");
    for (size_t i = 0; i < beforeCoding.size(); ++i)
      if (beforeCoding[i] == fs::NameCoding::Gbk) lines.push_back(std::to_string(i + 1) + "=gbk");
  }
  return lines;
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

std::vector<std::string> MoveJournalFor(std::vector<std::pair<std::string, std::string>>& moves) {
  std::erase_if(moves, [](const auto& m) { return !JournalCanHold(m.first) || !JournalCanHold(m.second); });
  std::vector<std::string> now, before;
  std::vector<fs::NameCoding> coding;
  for (const auto& [from, to] : moves) {
    now.push_back(to);
    before.push_back(from);
    coding.push_back(fs::CodingOf(from));
  }
  return RenameJournalLines(now, before, coding);
}

size_t RenameJournalled(const std::string& exeDir, std::vector<std::pair<std::string, std::string>> pairs) {
  std::vector<std::string> lines = MoveJournalFor(pairs);
  if (pairs.empty()) return 0;
  WriteJournal(exeDir + "改名日记/", "ren" + ShortDate() + "x" + std::to_string(pairs.size()), lines);
  size_t done = 0;
  for (const auto& [from, to] : pairs) {
    RenameInPlace(from, to);
    done += !fs::Exists(from) && fs::Exists(to);
  }
  return done;
}
