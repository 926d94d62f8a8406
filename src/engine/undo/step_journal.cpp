#include "undo/step_journal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <cstring>
#include <ctime>
#include <map>
#include <utility>

#include "base/convert.h"
#include "base/errors.h"
#include "base/fs.h"
#include "base/native_names.h"
#include "base/helpers.h"
#include "base/unique_fd.h"
#include "base/walk.h"

namespace {

const char kMagic[] = "quorvel-steps 1\n";
// Texts of a block are written in pieces of about this size.
constexpr size_t kWritePiece = 1 << 20;
constexpr size_t kMagicLength = sizeof(kMagic) - 1;

const char* KindName(JournalKind k) {
  switch (k) {
    case JournalKind::Rename: return "rename";
    case JournalKind::Move: return "move";
    case JournalKind::Create: return "create";
    case JournalKind::Encoding: return "encoding";
  }
  return "rename";
}

bool KindOf(const std::string& name, JournalKind& k) {
  for (JournalKind c : {JournalKind::Rename, JournalKind::Move, JournalKind::Create, JournalKind::Encoding})
    if (name == KindName(c)) {
      k = c;
      return true;
    }
  return false;
}

char CodingChar(fs::NameCoding c) { return c == fs::NameCoding::Gbk ? 'G' : c == fs::NameCoding::Utf8 ? 'U' : 'A'; }
fs::NameCoding CodingFrom(char c) {
  return c == 'G' ? fs::NameCoding::Gbk : c == 'U' ? fs::NameCoding::Utf8 : fs::NameCoding::Any;
}

std::string Now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%d-%d-%d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                tm.tm_min, tm.tm_sec);
  return buf;
}

std::string NewToken() {
  unsigned char bytes[8];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    uint64_t v = static_cast<uint64_t>(std::time(nullptr)) * 1000003u ^ static_cast<uint64_t>(::getpid());
    std::memcpy(bytes, &v, sizeof bytes);
  }
  static const char hex[] = "0123456789abcdef";
  std::string t;
  for (unsigned char b : bytes) {
    t += hex[b >> 4];
    t += hex[b & 15];
  }
  return t;
}

std::string Num(uint64_t v) { return std::to_string(v); }

// A number and a blank after it.
void AddNum(std::string& t, uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  t.append(buf, r.ptr);
  t += ' ';
}

// A path of an intent: below the batch's folder (ending in "/") it is written without it, so a
// path that does not begin with "/" is read as the folder's.
std::string_view Shortened(std::string_view path, const std::string& folder) {
  if (!folder.empty() && path.size() > folder.size() && path.starts_with(folder)) return path.substr(folder.size());
  return path;
}

template <class Step>
void AddIntent(std::string& t, const Step& s, size_t n, const std::string& folder) {
  std::string_view from = Shortened(s.from, folder), to = Shortened(s.to, folder);
  t += "i ";
  AddNum(t, n);
  t += s.op;
  t += ' ';
  t += CodingChar(s.fromCoding);
  t += CodingChar(s.toCoding);
  t += ' ';
  AddNum(t, s.id.dev);
  AddNum(t, s.id.ino);
  AddNum(t, s.key.size());
  AddNum(t, from.size());
  AddNum(t, to.size());
  t += s.key;
  t += from;
  t += to;
  t += '\n';
}

std::string IdentityText(size_t n, const fs::FileId& id) {
  return "p " + Num(n) + " " + Num(id.dev) + " " + Num(id.ino) + "\n";
}

// A journal line "new=old" (create journals: "key=path").
std::string PairLine(const JournalStep& s) { return s.key.empty() ? s.to + "=" + s.from : s.key + "=" + s.to; }

bool HasPairLine(char op) {
  return op == JournalStep::Move || op == JournalStep::Across || op == JournalStep::Respell || op == JournalStep::Copy;
}

// The number that ends a create journal's key (na12, di12: "12"), which groups an item's steps.
std::string_view KeyItem(std::string_view key) {
  size_t i = key.size();
  while (i > 0 && key[i - 1] >= '0' && key[i - 1] <= '9') --i;
  return key.substr(i);
}

// Gives line(step) the steps of [b, e) that ran and have a line, in the journal's order. Rename
// journals count their pairs, and note those whose old name was GBK bytes. A create journal
// gives per item "na" (its file moved) before "di" (its folder, made or found, or its made file).
template <class StepAt, class RanAt, class Line>
void AddLines(JournalKind kind, size_t b, size_t e, StepAt stepAt, RanAt ranAt, Line line, size_t& pairs,
              std::vector<size_t>& gbkPairs) {
  if (kind != JournalKind::Create) {
    for (size_t i = b; i < e; ++i) {
      const auto& s = stepAt(i);
      if (!ranAt(i) || !HasPairLine(s.op)) continue;
      line(s);
      ++pairs;
      if (s.fromCoding == fs::NameCoding::Gbk) gbkPairs.push_back(pairs);
    }
    return;
  }
  size_t i = b;
  while (i < e) {
    std::string_view item = KeyItem(stepAt(i).key);
    size_t j = i;
    while (j < e && KeyItem(stepAt(j).key) == item) ++j;
    bool moved = false;
    for (size_t k = i; k < j; ++k)
      if (stepAt(k).op == JournalStep::Move && ranAt(k)) {
        line(stepAt(k));
        moved = true;
      }
    for (size_t k = i; k < j; ++k) {
      const auto& s = stepAt(k);
      bool made = (s.op == JournalStep::MakeFolder || s.op == JournalStep::MakeFile) && ranAt(k);
      if (made || (s.op == JournalStep::Note && moved)) line(s);
    }
    i = j;
  }
}

// A rename journal says which old names were GBK bytes, when any was. A name encoding's journal
// always says (every old name of its pairs is spelt one way or the other; those not listed as
// GBK were UTF-8), so a restore by its names alone spells them back.
std::string OldCodingText(JournalKind kind, size_t pairs, const std::vector<size_t>& gbkPairs) {
  bool says = kind == JournalKind::Encoding ? pairs > 0 : kind == JournalKind::Rename && !gbkPairs.empty();
  if (!says) return "";
  std::string t = "[old-coding]\r\n";
  for (size_t k : gbkPairs) t += Num(k) + "=gbk\r\n";
  return t;
}

// Rename and move journals end with an empty line; a create journal, written entry by entry as
// an INI file is, does not.
std::string FinalLineEnd(JournalKind kind) { return kind == JournalKind::Create ? "" : "\r\n"; }

std::string Section(JournalKind kind) { return kind == JournalKind::Create ? "[filename]" : "[new-old]"; }

// A plain number of a record; false for anything else.
bool ReadNum(const std::string& t, size_t& at, uint64_t& v) {
  size_t b = at;
  v = 0;
  while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
    v = v * 10 + static_cast<uint64_t>(t[at] - '0');
    ++at;
  }
  if (at == b || at - b > 19) return false;
  if (at < t.size() && t[at] == ' ') ++at;
  return true;
}

bool Identified(const std::string& path, const fs::FileId& id) {
  fs::FileId now;
  return id.Known() && fs::Identify(path, now) && now == id;
}

// The item at path is spelt so on disk and is this one.
bool HeldInSpelling(const std::string& path, fs::NameCoding coding, const fs::FileId& id) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  const std::string name = path.substr(slash + 1);
  fs::DiskName native;
  try {
    native = fs::ToNative(slash == 0 ? std::string("/") : path.substr(0, slash));
  } catch (const EInOutError&) {
    return false;
  }
  native /= coding == fs::NameCoding::Gbk ? fs::RawSpelling(name) : fs::Utf8Spelling(name);
  struct stat st;
  return ::lstat(native.c_str(), &st) == 0 && static_cast<uint64_t>(st.st_dev) == id.dev &&
         static_cast<uint64_t>(st.st_ino) == id.ino;
}

bool SameBytes(const std::string& a, const std::string& b) {
  std::string x, y;
  return fs::FileSize(a) == fs::FileSize(b) && fs::ReadFile(a, x) && fs::ReadFile(b, y) && x == y;
}

// Whether an open companion ends in its end record, or in a restore's (written only after it): a
// look at its last line, not a reading of all of it.
bool Ended(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0 || st.st_size < 2) return false;
  char tail[256];
  off_t from = st.st_size > static_cast<off_t>(sizeof tail) ? st.st_size - static_cast<off_t>(sizeof tail) : 0;
  ssize_t got = ::pread(fd, tail, static_cast<size_t>(st.st_size - from), from);
  if (got < 2 || tail[got - 1] != '\n') return false;
  ssize_t line = got - 1;
  while (line > 0 && tail[line - 1] != '\n') --line;
  return got - line >= 2 && (tail[line] == 'e' || tail[line] == 'u') && tail[line + 1] == ' ' &&
         (line > 0 || from > 0);
}

// A move across file systems whose end the companion does not tell.
RecordedStep::Outcome SettleAcross(const StepRecord& record, RecordedStep& r) {
  const JournalStep& s = r.step;
  const bool sourceHere = Identified(s.from, s.id);
  const bool folder = fs::DirExists(s.from) && !fs::IsLink(s.from);
  if (r.after.Known() && r.after != s.id) {
    // Its copy stood in place: the move ran unless the source is still whole.
    if (!sourceHere) return RecordedStep::Ran;
    if (Identified(s.to, r.after)) {
      if (folder) return RecordedStep::Ran;  // part of the source may be gone: the copy stays
      walk::RemoveTree(s.to);                // a second copy of a file that is still there
    }
    return RecordedStep::Failed;
  }
  const std::string temp = DirWithSlash(s.to) + AcrossTempName(record.token, r.number);
  if (fs::Exists(temp)) {
    if (sourceHere) {
      walk::RemoveTree(temp);  // a copy cut short, or whole but never put in place
      return RecordedStep::Failed;
    }
    // The source went, so the copy was whole: it takes its name (never replacing anything).
    if (fs::Rename(temp, s.to) && fs::Identify(s.to, r.after)) return RecordedStep::Ran;
    return RecordedStep::Failed;
  }
  if (!fs::Exists(s.to)) return RecordedStep::Failed;
  if (!sourceHere) {
    fs::Identify(s.to, r.after);
    return RecordedStep::Ran;
  }
  // Put in place just before the kill, the source still whole: a second copy of a file goes.
  if (!folder && fs::FileExists(s.to) && !fs::IsLink(s.to) && SameBytes(s.from, s.to)) walk::RemoveTree(s.to);
  return RecordedStep::Failed;
}

}  // namespace

std::string CompanionOf(const std::string& journalPath) {
  size_t slash = journalPath.rfind('/');
  std::string folder = slash == std::string::npos ? "" : journalPath.substr(0, slash + 1);
  return folder + "." + journalPath.substr(slash == std::string::npos ? 0 : slash + 1) + ".steps";
}

std::string AcrossTempName(const std::string& token, size_t n) { return ".quorvel-move-" + token + "-" + Num(n); }

// --- writing ---------------------------------------------------------------------------------

StepJournal::StepJournal(JournalKind kind, std::string folder, std::string stem, std::string workFolder)
    : kind_(kind), folder_(std::move(folder)), stem_(std::move(stem)), workFolder_(std::move(workFolder)) {
  if (workFolder_.empty() || workFolder_[0] != '/') workFolder_.clear();
  else if (workFolder_.back() != '/') workFolder_ += '/';
}

namespace {

std::string JournalFolder(JournalKind kind) {
  switch (kind) {
    case JournalKind::Move: return "移动日记/";
    case JournalKind::Create: return "创建日记/";
    default: return "改名日记/";
  }
}

std::string JournalStem(JournalKind kind, size_t count) {
  switch (kind) {
    case JournalKind::Move: return "fd" + std::to_string(count);
    case JournalKind::Create: return "jl" + ShortDate() + "x" + std::to_string(count);
    default: return "ren" + ShortDate() + "x" + std::to_string(count);
  }
}

}  // namespace

StepJournal::StepJournal(JournalKind kind, const std::string& exeDir, size_t count, std::string workFolder)
    : StepJournal(kind, exeDir + JournalFolder(kind), JournalStem(kind, count), std::move(workFolder)) {}

StepJournal::~StepJournal() {
  try {
    Finish();
  } catch (const EngineError&) {
    // left "running": the next start completes it from its companion
  }
  if (ini_ >= 0) ::close(ini_);
  if (steps_ >= 0) ::close(steps_);
}

void StepJournal::Append(int fd, const std::string& text, const char* what) {
  if (!fs::WriteAll(fd, text)) throw EInOutError(std::string("I/O error: cannot write ") + what + " " + path_ + ": " + std::strerror(errno));
}

void StepJournal::Open() {
  if (ini_ >= 0 || finished_) return;
  for (int k = 1; k <= 1000000; ++k) {
    std::string p = folder_ + stem_ + (k == 1 ? std::string() : "-" + Num(static_cast<uint64_t>(k))) + ".ini";
    fs::DiskName native;
    try {
      native = fs::ToNewNative(p, fs::NameCoding::Any);
    } catch (const EInOutError&) {
      throw EInOutError("Cannot create file \"" + p + "\"");
    }
    ini_ = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (ini_ < 0 && errno == EEXIST) continue;
    if (ini_ < 0) throw EInOutError("Cannot create file \"" + p + "\"");
    path_ = p;
    break;
  }
  if (ini_ < 0) throw EInOutError("No free journal name for " + folder_ + stem_ + ".ini");
  companion_ = CompanionOf(path_);
  const fs::DiskName iniNative = fs::ToNative(path_);
  const fs::DiskName native = fs::ToNewNative(companion_, fs::NameCoding::Any);
  // A companion left by a journal that was deleted since is replaced: it belongs to no journal.
  steps_ = ::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  token_ = NewToken();
  std::string header = std::string(kMagic) + "kind " + KindName(kind_) + "\n" + "folder " +
                       Num(workFolder_.size()) + " " + workFolder_ + "\n" + "time " + Now() + "\n" + "token " + token_ + "\n";
  // The batch holds its companion locked while it runs: a start meanwhile leaves it alone.
  if (steps_ < 0 || ::flock(steps_, LOCK_EX) != 0 || !fs::WriteAll(steps_, header) || !fs::WriteAll(ini_, Section(kind_) + "\r\n")) {
    int err = errno;
    if (steps_ >= 0) ::close(steps_), ::unlink(native.c_str());
    ::close(ini_);
    ::unlink(iniNative.c_str());
    ini_ = steps_ = -1;
    throw EInOutError("Cannot write file \"" + path_ + "\": " + std::strerror(err));
  }
  // The names of both reach the disk with the first intents: syncing the companion commits its
  // creation, and the journal's made with it.
}

template <class Step>
size_t StepJournal::IntendSteps(const std::vector<Step>& block) {
  Open();
  // Written a piece at a time: a block of 100,000 intents never stands whole in memory.
  std::string text;
  text.reserve(std::min(block.size() * 64, kWritePiece + 1024));
  for (size_t i = 0; i < block.size(); ++i) {
    AddIntent(text, block[i], next_ + i, workFolder_);
    if (text.size() >= kWritePiece) {
      Append(steps_, text, "journal");
      text.clear();
    }
  }
  Append(steps_, text, "journal");
  if (::fdatasync(steps_) != 0) throw EInOutError("I/O error: cannot write journal " + path_ + ": " + std::strerror(errno));
  const size_t first = next_;
  if (!block.empty()) open_.push_back({first, std::vector<char>(block.size(), 0)});
  next_ += block.size();
  return first;
}

void StepJournal::Placed(size_t n, const fs::FileId& id) {
  if (steps_ < 0) return;
  for (Block& b : open_) {
    if (n < b.first || n >= b.first + b.placed.size()) continue;
    if (fs::WriteAll(steps_, IdentityText(n, id))) b.placed[n - b.first] = 1;  // else Ran writes it again
    return;
  }
}

template <class Step>
void StepJournal::RanSteps(const std::vector<Step>& block, const std::vector<char>& ran,
                           const std::vector<fs::FileId>& after) {
  if (steps_ < 0 || block.empty() || open_.empty() || block.size() != open_.front().placed.size()) return;
  const Block told = std::move(open_.front());
  open_.pop_front();
  const std::vector<char>& placed = told.placed;
  std::string text;
  for (size_t i = 0; i < block.size(); ++i) {
    size_t n = told.first + i;
    bool r = i < ran.size() && ran[i];
    if (!r) text += "f " + Num(n) + "\n";
    else if (i < after.size() && after[i].Known() && after[i] != block[i].id && !placed[i]) text += IdentityText(n, after[i]);
  }
  text += "b " + Num(told.first + block.size() - 1) + "\n";
  std::string iniText;
  iniText.reserve(std::min(block.size() * (block.empty() ? 0 : block[0].from.size() + block[0].to.size() + 4), kWritePiece + 1024));
  AddLines(
      kind_, 0, block.size(), [&](size_t i) -> const Step& { return block[i]; },
      [&](size_t i) { return i < ran.size() && ran[i]; },
      [&](const Step& s) {
        iniText += s.key.empty() ? s.to : s.key;
        iniText += '=';
        iniText += s.key.empty() ? s.from : s.to;
        iniText += "\r\n";
        if (iniText.size() >= kWritePiece) {
          Append(ini_, iniText, "journal");
          iniText.clear();
        }
      },
      pairs_, gbkPairs_);
  for (size_t i = 0; i < block.size(); ++i) taken_ += i < ran.size() && ran[i] && block[i].op != JournalStep::Note;
  Append(ini_, iniText, "journal");
  Append(steps_, text, "journal");
}

size_t StepJournal::Intend(const std::vector<JournalStep>& block) { return IntendSteps(block); }
size_t StepJournal::Intend(const std::vector<StepText>& block) { return IntendSteps(block); }

void StepJournal::Ran(const std::vector<JournalStep>& block, const std::vector<char>& ran,
                      const std::vector<fs::FileId>& after) {
  RanSteps(block, ran, after);
}
void StepJournal::Ran(const std::vector<StepText>& block, const std::vector<char>& ran,
                      const std::vector<fs::FileId>& after) {
  RanSteps(block, ran, after);
}

void StepJournal::Finish() {
  if (finished_) return;
  finished_ = true;
  if (ini_ < 0) return;
  // No sync here: the intents are on the disk before their steps ran, and whatever of the rest a
  // crash loses, the next start completes from them. The end record comes last: where it is on
  // the disk, so is everything written before it.
  Append(ini_, OldCodingText(kind_, pairs_, gbkPairs_) + FinalLineEnd(kind_), "journal");
  Append(steps_, "e " + Num(taken_) + " " + Now() + "\n", "journal");
  ::close(ini_);
  ::close(steps_);
  ini_ = steps_ = -1;
}

// --- reading ---------------------------------------------------------------------------------

bool ReadStepRecord(const std::string& companionPath, StepRecord& out) {
  out = StepRecord();
  std::string t;
  if (!fs::ReadFile(companionPath, t)) return false;
  if (t.compare(0, kMagicLength, kMagic) != 0) return false;
  size_t at = kMagicLength;
  bool sawKind = false;
  size_t settled = 0;  // steps up to here have their outcome recorded
  auto word = [&](size_t at, const char* w) { return t.compare(at, std::strlen(w), w) == 0; };
  while (at < t.size()) {
    size_t eol = t.find('\n', at);
    if (eol == std::string::npos) break;  // cut short
    uint64_t n = 0, a = 0, b = 0;
    // The header comes before the first record; anything like it later ends the reading.
    const bool header = out.steps.empty() && out.undone.empty() && !out.finished;
    if (word(at, "kind ")) {
      if (!header || !KindOf(t.substr(at + 5, eol - at - 5), out.kind)) break;
      sawKind = true;
      at = eol + 1;
      continue;
    }
    if (word(at, "folder ")) {
      if (!header) break;
      size_t p = at + 7;
      if (!ReadNum(t, p, n) || p + n > t.size() || t.find('\n', p + n) == std::string::npos) break;
      out.folder = t.substr(p, n);
      at = t.find('\n', p + n) + 1;
      continue;
    }
    if (word(at, "time ") || word(at, "token ")) {
      if (!header) break;
      (word(at, "time ") ? out.time : out.token) = t.substr(t.find(' ', at) + 1, eol - t.find(' ', at) - 1);
      at = eol + 1;
      continue;
    }
    if (eol < at + 2 || t[at + 1] != ' ') break;
    const char tag = t[at];
    size_t p = at + 2;
    if (tag == 'i') {
      RecordedStep r;
      uint64_t dev, ino, kl, fl, tl;
      if (!ReadNum(t, p, n) || n != out.steps.size() + 1 || p + 5 > t.size() || t[p + 1] != ' ') break;
      r.number = n;
      r.step.op = t[p];
      r.step.fromCoding = CodingFrom(t[p + 2]);
      r.step.toCoding = CodingFrom(t[p + 3]);
      if (t[p + 4] != ' ') break;
      p += 5;
      if (!ReadNum(t, p, dev) || !ReadNum(t, p, ino) || !ReadNum(t, p, kl) || !ReadNum(t, p, fl) || !ReadNum(t, p, tl))
        break;
      if (kl + fl + tl > t.size() || p + kl + fl + tl >= t.size() || t[p + kl + fl + tl] != '\n') break;
      r.step.id = {dev, ino};
      r.step.key = t.substr(p, kl);
      r.step.from = t.substr(p + kl, fl);
      r.step.to = t.substr(p + kl + fl, tl);
      for (std::string* path : {&r.step.from, &r.step.to})
        if (!path->empty() && (*path)[0] != '/') path->insert(0, out.folder);
      eol = p + kl + fl + tl;
      out.steps.push_back(std::move(r));
    } else if (tag == 'f' || tag == 'b') {
      if (!ReadNum(t, p, n)) break;
      if (tag == 'f' && n >= 1 && n <= out.steps.size()) out.steps[n - 1].outcome = RecordedStep::Failed;
      for (; tag == 'b' && settled < n && settled < out.steps.size(); ++settled)
        if (out.steps[settled].outcome == RecordedStep::Unknown) out.steps[settled].outcome = RecordedStep::Ran;
    } else if (tag == 'p') {
      if (!ReadNum(t, p, n) || !ReadNum(t, p, a) || !ReadNum(t, p, b)) break;
      if (n >= 1 && n <= out.steps.size()) out.steps[n - 1].after = {a, b};
    } else if (tag == 'e') {
      out.finished = true;
    } else if (tag == 'u') {
      out.undone.push_back(t.substr(p, eol - p));
    }
    at = eol + 1;
  }
  for (RecordedStep& r : out.steps)
    if (r.outcome == RecordedStep::Ran && !r.after.Known()) r.after = r.step.id;
  return sawKind;
}

void SettleUnknownSteps(StepRecord& record) {
  std::vector<RecordedStep>& steps = record.steps;
  // An item's steps of the cut-short block, in order, by its identity.
  std::map<std::pair<uint64_t, uint64_t>, std::vector<size_t>> byItem;
  for (size_t i = 0; i < steps.size(); ++i) {
    RecordedStep& r = steps[i];
    if (r.outcome != RecordedStep::Unknown) continue;
    const JournalStep& s = r.step;
    switch (s.op) {
      case JournalStep::Note: r.outcome = RecordedStep::Ran; break;
      case JournalStep::MakeFolder:
      case JournalStep::MakeFile: {
        bool there = s.op == JournalStep::MakeFolder ? fs::DirExists(s.to) && !fs::IsLink(s.to) : fs::FileExists(s.to);
        r.outcome = there && fs::Identify(s.to, r.after) ? RecordedStep::Ran : RecordedStep::Failed;
        break;
      }
      case JournalStep::Across: r.outcome = SettleAcross(record, r); break;
      case JournalStep::Copy:
        // A copy cut short is no copy: only a whole one counts (the other stays, never deleted).
        r.outcome = fs::FileExists(s.to) && SameBytes(s.from, s.to) && fs::Identify(s.to, r.after) ? RecordedStep::Ran
                                                                                                      : RecordedStep::Failed;
        break;
      default:
        if (s.id.Known()) byItem[{s.id.dev, s.id.ino}].push_back(i);
        else r.outcome = RecordedStep::Failed;
    }
    if (r.outcome == RecordedStep::Ran && !r.after.Known()) r.after = s.id;
  }
  for (auto& [key, list] : byItem) {
    // The item's steps ran in order up to the name that holds it now; none after a failed one.
    size_t ran = 0;
    for (size_t j = list.size(); j > 0 && ran == 0; --j) {
      const JournalStep& s = steps[list[j - 1]].step;
      bool here = s.op == JournalStep::Respell
                      ? HeldInSpelling(s.to, s.fromCoding == fs::NameCoding::Gbk ? fs::NameCoding::Utf8 : fs::NameCoding::Gbk, s.id)
                      : Identified(s.to, s.id);
      if (here) ran = j;
    }
    for (size_t j = 0; j < list.size(); ++j) {
      RecordedStep& r = steps[list[j]];
      r.outcome = j < ran ? RecordedStep::Ran : RecordedStep::Failed;
      if (j < ran) r.after = r.step.id;
    }
  }
}

std::vector<std::string> JournalLinesOf(const StepRecord& record) {
  std::vector<std::string> lines{Section(record.kind)};
  size_t pairs = 0;
  std::vector<size_t> gbk;
  AddLines(
      record.kind, 0, record.steps.size(), [&](size_t i) -> const JournalStep& { return record.steps[i].step; },
      [&](size_t i) { return record.steps[i].outcome == RecordedStep::Ran; },
      [&](const JournalStep& s) { lines.push_back(PairLine(s)); }, pairs, gbk);
  std::string coding = OldCodingText(record.kind, pairs, gbk);
  for (size_t b = 0; b < coding.size();) {
    size_t e = coding.find("\r\n", b);
    lines.push_back(coding.substr(b, e - b));
    b = e + 2;
  }
  return lines;
}

// --- completing --------------------------------------------------------------------------------

bool CompleteJournal(const std::string& journalPath) {
  if (!fs::FileExists(journalPath)) return false;
  std::string companion = CompanionOf(journalPath);
  fs::DiskName native;
  try {
    native = fs::ToNative(companion);
  } catch (const EInOutError&) {
    return false;
  }
  UniqueFd fd(::open(native.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (!fd.ok() || Ended(fd.get())) return false;
  // Its batch still runs (another window, a script): it is that batch's to end.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  StepRecord record;
  if (!ReadStepRecord(companion, record)) return false;
  std::vector<RecordedStep::Outcome> before;
  for (const RecordedStep& r : record.steps) before.push_back(r.outcome);
  SettleUnknownSteps(record);
  if (!fs::WriteFileDurably(journalPath, ListFileText(JournalLinesOf(record)) + FinalLineEnd(record.kind), true))
    return false;
  std::string text;
  size_t taken = 0;
  for (size_t i = 0; i < record.steps.size(); ++i) {
    const RecordedStep& r = record.steps[i];
    taken += r.outcome == RecordedStep::Ran && r.step.op != JournalStep::Note;
    if (before[i] != RecordedStep::Unknown) continue;
    if (r.outcome == RecordedStep::Failed) text += "f " + Num(r.number) + "\n";
    else if (r.after.Known() && r.after != r.step.id) text += IdentityText(r.number, r.after);
  }
  text += "b " + Num(record.steps.size()) + "\n";
  text += "e " + Num(taken) + " " + Now() + "\n";
  if (::lseek(fd.get(), 0, SEEK_END) < 0 || !fs::WriteAll(fd.get(), text)) return false;
  ::fdatasync(fd.get());
  return true;
}

size_t CompleteJournalsIn(const std::string& folder) {
  fs::DiskName native;
  try {
    native = fs::ToNative(folder);
  } catch (const EInOutError&) {
    return 0;
  }
  std::vector<std::string> journals;
  if (DIR* d = ::opendir(native.c_str())) {
    while (dirent* e = ::readdir(d)) {
      const std::string_view n = e->d_name;
      const std::string_view ext = ".steps";
      // ".NAME.steps" beside the journal NAME
      if (n.size() > 1 + ext.size() && n[0] == '.' && n.substr(n.size() - ext.size()) == ext)
        journals.push_back(folder + fs::FromNative(fs::DiskName(n.substr(1, n.size() - 1 - ext.size()))));
    }
    ::closedir(d);
  }
  size_t done = 0;
  for (const std::string& j : journals) done += CompleteJournal(j);
  return done;
}

namespace {

void AppendToCompanion(const std::string& journalPath, const std::string& text) {
  fs::DiskName native;
  try {
    native = fs::ToNative(CompanionOf(journalPath));
  } catch (const EInOutError&) {
    return;
  }
  UniqueFd fd(::open(native.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC));
  if (fd.ok()) fs::WriteAll(fd.get(), text);
}

}  // namespace

void RecordUndone(const std::string& journalPath, size_t restored, size_t left) {
  AppendToCompanion(journalPath, "u " + Now() + " " + Num(restored) + " " + Num(left) + "\n");
}

void RecordIdentities(const std::string& journalPath, const std::vector<std::pair<size_t, fs::FileId>>& ids) {
  std::string text;
  for (const auto& [n, id] : ids) text += IdentityText(n, id);
  if (!text.empty()) AppendToCompanion(journalPath, text);
}
