// The history: every batch the journals hold, newest first, in one list. It reads the journals
// where they are (the rename, move, folder-creation, rewrite and deletion journals, each in its
// own format) and keeps a small index of its own beside them, ".history" in the program folder:
// per journal its identity on disk, what it holds and whether the history undid it. A journal
// whose identity is unchanged is not read again; one written before the index, or by hand, is
// read once and listed; one removed by hand drops out.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "undo/journal.h"

enum class BatchKind { Rename, Move, FolderPerFile, NewFiles, Rewrite, NameEncoding, Deletion };

struct HistoryEntry {
  BatchKind kind = BatchKind::Rename;
  std::string journal;  // GBK path of its journal (of a rewrite: the batch's list)
  std::string folder;   // the folder it worked in: the common folder of the items it took
  int64_t time = 0;     // nanoseconds since 1970: when its journal was last written
  uint64_t seq = 0;     // the order the history first saw it in, for batches of the same time
  size_t count = 0;     // items
  bool undone = false;  // undone from the history (and not redone since)
};

// "rename", "move", "folder-per-file", "new-files", "rewrite", "name-encoding", "deletion".
const char* KindName(BatchKind kind);
// What the window shows (GBK): 改名, 移动, 建目录移入, 生成文件, 改写, 文件名编码, 删除到回收站.
const char* KindCaption(BatchKind kind);
// Local time as "yyyy-M-d hh:mm:ss", the date as journal names write it.
std::string TimeText(int64_t nanoseconds);

// Every batch of the journals under exeDir (the program folder, ending in "/"), newest first.
// The index is brought up to date on the way (a failure to write it only costs speed).
std::vector<HistoryEntry> ReadHistory(const std::string& exeDir);

// One item of a batch: where it was before and where it is after. A rewrite names the file
// twice; an item the batch made has no before; an item sent to the trash is after in the trash.
struct HistoryItem {
  std::string before, after;
};
// The items in batch order; empty when the journal cannot be read.
std::vector<HistoryItem> ItemsOf(const HistoryEntry& entry);

// A rename, move or name-encoding journal turned round for a redo after its undo: pairs from
// where its items went back to where the batch put them, read by the rename or move restore as
// it reads a journal (last pair first, so the batch's order), names re-spelt the batch's way.
// No pairs for the kinds a restore cannot redo.
JournalText RedoJournalOf(const HistoryEntry& entry);

// The batches newer than history[index], not undone, that changed its items again (renamed,
// moved, rewrote, deleted them or what holds them, or took the names it would give back), and
// those that changed theirs again in turn: the indices, newest first. They must be undone before
// it can be.
std::vector<size_t> LaterInTheWay(const std::vector<HistoryEntry>& history, size_t index);

// The index of the entry for this journal; history.size() when none.
size_t FindEntry(const std::vector<HistoryEntry>& history, const std::string& journal);

// Records in the index that the batch of this journal was undone (or redone: undone false).
// Raises EInOutError when the index cannot be written.
void MarkUndone(const std::string& exeDir, const std::string& journal, bool undone);
