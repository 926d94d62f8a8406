#include "undo/restore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <map>
#include <unordered_map>

#include "base/errors.h"
#include "base/fs.h"
#include "base/helpers.h"
#include "base/native_names.h"
#include "base/folder_batch.h"
#include "base/unique_fd.h"
#include "undo/creation_journal.h"
#include "undo/rename_plan.h"

namespace {

// The journal itself where a link was chosen: its companion stands beside it.
std::string RealJournal(const std::string& path) {
  fs::DiskName real;
  try {
    real = fs::RealPath(fs::ToNative(path));
  } catch (const EngineError&) {
    return path;
  }
  return real.empty() ? path : fs::FromNative(std::move(real));
}

// The lines of the journal's first section as written (its header and the lines after an
// empty line or another section left out).
std::vector<std::string> FirstSection(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].empty() || lines[i][0] == '[') break;
    out.push_back(lines[i]);
  }
  return out;
}

std::vector<std::string> LinesOfFile(const std::string& path) {
  std::string data;
  std::vector<std::string> lines;
  if (!fs::ReadFile(path, data)) return lines;
  size_t i = 0;
  while (i < data.size()) {
    size_t e = data.find("\r\n", i);
    if (e == std::string::npos) e = data.size();
    lines.push_back(data.substr(i, e - i));
    i = e + 2;
  }
  return lines;
}

// The other spelling of a name respelt by a name encoding, and the one it had.
bool Respell(const std::string& path, fs::NameCoding old, const fs::FileId& id, bool& there) {
  size_t slash = path.rfind('/');
  there = false;
  if (slash == std::string::npos) return false;
  const std::string name = path.substr(slash + 1);
  const fs::DiskName raw = fs::RawSpelling(name), utf8 = fs::Utf8Spelling(name);
  const fs::DiskName& was = old == fs::NameCoding::Gbk ? raw : utf8;
  const fs::DiskName& now = old == fs::NameCoding::Gbk ? utf8 : raw;
  fs::NativeFolder dir(slash == 0 ? std::string("/") : path.substr(0, slash));
  fs::FileId at;
  if (!dir.Identify(now, at) || at != id) return false;
  there = true;
  return dir.Rename(now, was);
}

}  // namespace

bool StepsOfJournal(const std::string& journalPath, StepRecord& record) {
  const std::string real = RealJournal(journalPath);
  if (!ReadStepRecord(CompanionOf(real), record)) return false;
  if (!record.finished) {
    // Cut short and not completed yet: completed now, unless its batch still runs.
    if (CompleteJournal(real)) ReadStepRecord(CompanionOf(real), record);
    for (RecordedStep& r : record.steps)
      if (r.outcome == RecordedStep::Unknown) r.outcome = RecordedStep::Failed;
  }
  // A journal edited since goes by its own lines.
  return FirstSection(LinesOfFile(real)) == FirstSection(JournalLinesOf(record));
}

StepsRestored RestoreSteps(const std::string& journalPath, const StepRecord& record, Progress& progress) {
  StepsRestored result;
  result.byIdentity = true;
  fs::FolderBatch folders;
  std::unordered_map<std::string, size_t> perFolder;
  for (const RecordedStep& r : record.steps) ++perFolder[DirWithSlash(r.step.to)];
  for (const auto& [folder, n] : perFolder) folders.Expect(folder, n);
  const bool renames = record.kind == JournalKind::Rename || record.kind == JournalKind::Encoding;
  const size_t n = record.steps.size();
  for (size_t k = n; k-- > 0;) {
    const RecordedStep& r = record.steps[k];
    const JournalStep& s = r.step;
    if (r.outcome != RecordedStep::Ran || s.op == JournalStep::Note) continue;
    fs::FileId at;
    const bool there = folders.Identify(s.to, at);
    const bool same = there && at == r.after;
    switch (s.op) {
      case JournalStep::Copy:
        // A copy goes back only where its original is gone.
        if (folders.Exists(s.from)) break;
        [[fallthrough]];
      case JournalStep::Move:
      case JournalStep::Across: {
        if (same) {
          // A tree move removed the folders it emptied: they come back with their files.
          if (!renames && !fs::DirExists(DirWithSlash(s.from))) fs::ForceDirectories(DirWithSlash(s.from));
          fs::FolderBatch::Check check;
          check.expect = r.after;
          if (folders.Rename(s.to, s.from, s.fromCoding, renames, false, &check)) ++result.restored;
          else result.failed.push_back(s.to);
        } else {
          fs::FileId back;
          bool isBack = folders.Identify(s.from, back) && (back == r.after || back == s.id);
          if (!isBack) result.changed.push_back(s.to);
        }
        break;
      }
      case JournalStep::Respell: {
        bool held = false;
        if (Respell(s.to, s.fromCoding, r.after, held)) ++result.restored;
        else if (held) result.failed.push_back(s.to);
        else if (fs::CodingOf(s.to) != s.fromCoding) result.changed.push_back(s.to);
        break;
      }
      case JournalStep::MakeFolder:
        if (same) result.restored += fs::RemoveDir(s.to);  // one that holds something stays
        else if (there) result.changed.push_back(s.to);
        break;
      case JournalStep::MakeFile:
        if (same && HoldsWhatWasMade(s.to) && fs::DeleteFile(s.to)) ++result.restored;
        else if (there) result.changed.push_back(s.to);
        break;
      default: break;
    }
    if (!progress.Step(n - k, n, "")) break;
  }
  // Only after the journal's end: a batch still running keeps its companion to itself.
  if (record.finished) RecordUndone(RealJournal(journalPath), result.restored, result.changed.size() + result.failed.size());
  return result;
}

StepsRestored RedoSteps(const std::string& journalPath, const StepRecord& record, Progress& progress) {
  StepsRestored result;
  result.byIdentity = true;
  const bool renames = record.kind == JournalKind::Rename || record.kind == JournalKind::Encoding;
  fs::FolderBatch folders;
  std::unordered_map<std::string, size_t> perFolder;
  for (const RecordedStep& r : record.steps) ++perFolder[DirWithSlash(r.step.from)];
  for (const auto& [folder, n] : perFolder) folders.Expect(folder, n);

  // The moves to do again, by item (its recorded identity): an item takes every one of its steps
  // or none, so none is left under a temporary name or half way round a cycle.
  using Key = std::pair<uint64_t, uint64_t>;
  struct Item {
    std::vector<size_t> steps;
    fs::FileId token;  // what stands for it on disk now
    bool out = false;  // left as it is
  };
  std::map<Key, Item> items;
  std::vector<size_t> moves;
  for (size_t k = 0; k < record.steps.size(); ++k) {
    const RecordedStep& r = record.steps[k];
    if (r.outcome != RecordedStep::Ran) continue;
    if (r.step.op != JournalStep::Move && r.step.op != JournalStep::Across) continue;
    items[{r.step.id.dev, r.step.id.ino}].steps.push_back(k);
    moves.push_back(k);
  }
  std::unordered_map<std::string, fs::FileId> disk;  // what each name involved holds now
  auto onDisk = [&](const std::string& path) -> const fs::FileId& {
    auto it = disk.find(path);
    if (it != disk.end()) return it->second;
    fs::FileId id;
    if (!folders.Identify(path, id)) id = {};
    return disk.emplace(path, id).first->second;
  };
  for (auto& [key, item] : items) {
    const RecordedStep& first = record.steps[item.steps.front()];
    const RecordedStep& last = record.steps[item.steps.back()];
    const fs::FileId& at = onDisk(first.step.from);
    // Back under its old name as the undo put it (a move across file systems: whatever is there,
    // its copy is new).
    if (at.Known() && (first.step.op == JournalStep::Across || at == first.step.id || at == first.after)) {
      item.token = at;
      continue;
    }
    item.out = true;
    // Where the undo left it, it is done already; anything else changed after the undo.
    const fs::FileId& there = onDisk(last.step.to);
    if (!there.Known() || (there != last.after && last.step.op == JournalStep::Move)) result.changed.push_back(first.step.from);
  }
  // Played on the names first: an item whose step would find its new name taken (by a file the
  // batch did not move, or by an item left as it is) is left as it is, until every item left
  // can take all its steps.
  for (bool again = true; again;) {
    again = false;
    std::unordered_map<std::string, fs::FileId> names;
    auto holds = [&](const std::string& path) -> fs::FileId& {
      auto it = names.find(path);
      if (it == names.end()) it = names.emplace(path, onDisk(path)).first;
      return it->second;
    };
    for (size_t k : moves) {
      const JournalStep& s = record.steps[k].step;
      Item& item = items[{s.id.dev, s.id.ino}];
      if (item.out) continue;
      fs::FileId& to = holds(s.to);
      fs::FileId& from = holds(s.from);
      if (to.Known() || from != item.token) {
        item.out = again = true;
        result.failed.push_back(record.steps[item.steps.front()].step.from);
        continue;
      }
      to = item.token;
      from = {};
    }
  }

  std::vector<std::pair<size_t, fs::FileId>> newIds;
  const size_t n = record.steps.size();
  for (size_t k = 0; k < n; ++k) {
    const RecordedStep& r = record.steps[k];
    const JournalStep& s = r.step;
    if (r.outcome != RecordedStep::Ran) continue;
    if (s.op == JournalStep::Respell) {
      bool held = false;
      const fs::NameCoding other = s.fromCoding == fs::NameCoding::Gbk ? fs::NameCoding::Utf8 : fs::NameCoding::Gbk;
      if (Respell(s.to, other, r.after, held)) ++result.restored;
      else if (held) result.failed.push_back(s.from);
      else if (fs::CodingOf(s.to) != other) result.changed.push_back(s.from);
    } else if (s.op == JournalStep::Move || s.op == JournalStep::Across) {
      Item& item = items[{s.id.dev, s.id.ino}];
      if (item.out) continue;
      if (!renames && !fs::DirExists(DirWithSlash(s.to))) fs::ForceDirectories(DirWithSlash(s.to));
      fs::FolderBatch::Check check;
      check.expect = item.token;
      if (folders.Rename(s.from, s.to, s.toCoding, renames, false, &check)) {
        ++result.restored;
        if (check.after.Known() && check.after != item.token) {
          item.token = check.after;
          newIds.push_back({r.number, check.after});
        }
      } else {
        // Changed meanwhile: the item stays where this step found it.
        item.out = true;
        result.failed.push_back(s.from);
      }
    }
    if (!progress.Step(k + 1, n, "")) break;
  }
  // A later undo then finds the items the redo copied to another file system.
  if (record.finished) RecordIdentities(RealJournal(journalPath), newIds);
  return result;
}

void RestoreRenameJournal(const JournalText& journal, Progress& progress) {
  std::vector<PlannedRename> plan;
  std::map<std::string, fs::NameCoding> folderCoding;  // asked once per folder
  for (size_t k = journal.pairs.size(); k-- > 0;) {
    std::string now, before;
    if (!SplitJournalPair(journal.pairs[k], now, before) || !fs::Exists(now)) continue;
    fs::NameCoding coding = k < journal.beforeCoding.size() ? journal.beforeCoding[k] : fs::NameCoding::Any;
    if (now == before) {
      // A name encoding's journal: the same name, spelt back on disk as it was.
      if (coding != fs::NameCoding::Any) fs::RespellName(now, coding == fs::NameCoding::Gbk);
      continue;
    }
    if (coding == fs::NameCoding::Any) {
      // A journal that does not say: the batch kept each item's spelling, so the new name's
      // tells, unless it is plain ASCII.
      coding = fs::CodingOf(now);
      if (coding == fs::NameCoding::Any) {
        std::string folder = DirWithSlash(now);
        auto it = folderCoding.find(folder);
        if (it == folderCoding.end()) it = folderCoding.emplace(folder, fs::FolderCoding(folder)).first;
        coding = it->second;
      }
    }
    plan.push_back({std::move(now), std::move(before), coding});
  }
  RenameAll(plan, progress);
}

void RestoreMoveJournal(const JournalText& journal, Progress& progress) {
  const size_t n = journal.pairs.size();
  for (size_t k = n; k-- > 0;) {
    std::string now, before;
    bool split = SplitJournalPair(journal.pairs[k], now, before);
    fs::NameCoding coding = k < journal.beforeCoding.size() ? journal.beforeCoding[k] : fs::NameCoding::Any;
    if (split && now == before) {
      // A name encoding's journal chosen here: its files are spelt back as they were.
      if (coding != fs::NameCoding::Any && fs::FileExists(now)) fs::RespellName(now, coding == fs::NameCoding::Gbk);
    } else if (split && fs::FileExists(now) && !fs::Exists(before)) {
      // A tree move removed the folders it emptied: they come back with their files.
      if (!fs::DirExists(DirWithSlash(before))) fs::ForceDirectories(DirWithSlash(before));
      fs::Rename(now, before);
    }
    if (!progress.Step(n - k, n, "")) break;
  }
}
