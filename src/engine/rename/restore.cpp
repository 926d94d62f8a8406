#include "rename/restore.h"

#include <map>

#include "base/fs.h"
#include "base/helpers.h"
#include "base/native_names.h"
#include "rename/rename_plan.h"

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
