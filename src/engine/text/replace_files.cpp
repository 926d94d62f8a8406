#include "text/replace_files.h"

#include <sys/stat.h>

#include <optional>

#include "base/errors.h"
#include "base/fs.h"
#include "base/utf8_replace.h"
#include "text/listed_read_ahead.h"

namespace {

bool Look(const std::string& path, struct stat& st) {
  try {
    return ::stat(fs::ToNative(path).c_str(), &st) == 0;
  } catch (const EngineError&) {
    return false;
  }
}

// The quick replace (no bytes around) over a UTF-8 file's own bytes (its mark left out): false
// where only the text's GB18030 form can tell the result. made: nothing where the file does not
// hold the find text; else its new bytes with the line end a rewrite adds, or the bytes as they
// were where the replacement leaves them so.
bool ReplaceOwn(const Utf8Replace& d, const TextFinder& finder, bool firstOnly, std::string_view body,
                std::optional<std::string>& made) {
  if (!d.Aligned(body)) return false;
  if (finder.Find(body) == std::string::npos) return true;
  std::string bytes(body);
  std::optional<bool> changed;
  if (firstOnly) changed = QuickReplaceInPlace(bytes, QuickReplace{d.Find(), d.Replacement(), 0, 0, true});
  else changed = d.ReplaceAll(bytes);
  if (!changed) return false;
  if (*changed) bytes += "\r\n";
  made = std::move(bytes);
  return true;
}

int64_t Nanoseconds(const struct timespec& t) { return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }

std::string Title(const char* done, size_t i, const char* left, size_t n) {
  return done + std::to_string(i) + left + std::to_string(n - i);
}

}  // namespace

bool WrittenFile::Note(const std::string& p, std::string&& d) {
  struct stat st;
  if (!Look(p, st)) return false;
  path = p;
  data = std::move(d);
  dev = static_cast<int64_t>(st.st_dev);
  ino = static_cast<int64_t>(st.st_ino);
  size = static_cast<int64_t>(st.st_size);
  mtime = Nanoseconds(st.st_mtim);
  ctime = Nanoseconds(st.st_ctim);
  return true;
}

bool WrittenFile::StillOnDisk(const std::string& p) const {
  struct stat st;
  return !path.empty() && p == path && size == static_cast<int64_t>(data.size()) && Look(p, st) &&
         dev == static_cast<int64_t>(st.st_dev) && ino == static_cast<int64_t>(st.st_ino) &&
         size == static_cast<int64_t>(st.st_size) && mtime == Nanoseconds(st.st_mtim) &&
         ctime == Nanoseconds(st.st_ctim);
}

QuickReplaceResult ReplaceInFiles(const std::vector<std::string>& list, const QuickReplace& q,
                                  RewriteJournal& journal, Progress& progress) {
  QuickReplaceResult r;
  if (q.Idle()) return r;
  r.ran = true;
  const size_t n = r.total = list.size();
  const TextFinder finder(q.find);
  // The replacement is made over the text as read, which is written out once with a line end
  // (as SaveFileText writes); the text as it was where nothing changed, nothing where the file
  // does not hold the find text.
  auto replace = [&finder, &q](const std::string& text) -> std::optional<std::string> {
    if (finder.Find(text) == std::string::npos) return std::nullopt;
    std::string out = text;
    if (QuickReplaceInPlace(out, q)) out += "\r\n";
    return out;
  };
  // UTF-8 files are replaced in as they are where that gives what converting them would.
  std::optional<Utf8Replace> direct;
  if (q.before == 0 && q.after == 0) direct = Utf8Replace::For(q.find, q.replacement);
  std::optional<TextFinder> finder8;
  ListedReadAhead::Utf8Work replaceOwn;
  if (direct) {
    finder8.emplace(direct->Find());
    replaceOwn = [&direct, &finder8, &q](std::string_view body, std::optional<std::string>& made) {
      return ReplaceOwn(*direct, *finder8, q.firstOnly, body, made);
    };
  }
  // The next files are read and replaced in on another thread while this one writes.
  ListedReadAhead files(journal, journal.Within(), list, /*html=*/false, /*keepEmpty=*/false, replace, replaceOwn);
  std::string text;
  textenc::Form form;
  ListedReadAhead::Result done;
  for (size_t i = 1; i <= n; ++i) {
    if (!progress.Step(i - 1, n, Title("当前:", i, " 剩:", n))) break;
    const std::string& path = list[i - 1];
    const Listed kind = files.Read(i - 1, path, text, form, r.tally, &done);
    if (kind == Listed::Skipped) continue;
    if (kind != Listed::Text || (!done.text && !done.encoded)) {
      r.notReplaced.push_back(path);
      continue;
    }
    const bool written = RewriteWorked(journal, path, done, form, r.tally);
    if (!written && !done.same) r.notReplaced.push_back(path);  // a file that could not be written
    // GBK text is what the file holds: the editor can take it as it would read it.
    if (written && i == 1 && !done.encoded && form == textenc::Form{}) r.first.Note(path, std::move(*done.text));
  }
  return r;
}

StableReplaceResult ReplaceInFilesStable(const std::vector<std::string>& list, const PassInEditor& pass,
                                         RewriteJournal& journal, Progress& progress) {
  StableReplaceResult r;
  const size_t n = list.size();
  std::string content;
  textenc::Form form;
  for (size_t i = 1; i <= n; ++i) {
    if (!progress.Step(i - 1, n, Title("当前文件：", i, " 剩余：", n))) break;
    const std::string& path = list[i - 1];
    if (ReadListedText(journal, path, content, form, r.tally) != Listed::Text) continue;
    EditorPass p = pass(path);
    r.replaced += p.replaced;
    if (!p.changed) {
      ++r.tally.unchanged;
      continue;
    }
    RewriteListedText(journal, path, content, *p.text + "\r\n", form, r.tally);
  }
  return r;
}

ListedTally CycleReplaceInFiles(const std::vector<std::string>& list, const std::string& find,
                                const std::vector<std::string>& replacements, size_t& next, RewriteJournal& journal,
                                Progress& progress) {
  ListedTally tally;
  const size_t n = list.size();
  std::string content;
  textenc::Form form;
  for (size_t i = 1; i <= n; ++i) {
    if (!progress.Step(i - 1, n, "")) break;
    const std::string& path = list[i - 1];
    if (ReadListedText(journal, path, content, form, tally) != Listed::Text) continue;
    size_t turn = next;
    if (!ReplaceRepeatedlyInPlace(content, find, replacements, turn)) {
      ++tally.unchanged;
      next = turn;
      continue;
    }
    content += "\r\n";
    // A file left alone uses up no replacements: the next file takes them.
    if (RewriteListedTextChanged(journal, path, content, form, tally)) next = turn;
  }
  return tally;
}
