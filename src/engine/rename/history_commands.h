// The history view: every batch of the journals, newest first, undone (and redone where its
// journal allows) from one place, through the restore of each kind.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "undo/history.h"

// What the history view shows. The window opens the view while shown is set, and shows the
// list again whenever version changes.
struct HistoryView {
  std::vector<HistoryEntry> entries;  // newest first; entry i is number i + 1
  int selected = -1;                  // the entry chosen in the view, -1 for none
  bool shown = false;
  uint64_t version = 0;
};

// "[N] kind folder（count 项）": an entry as messages name it.
std::string HistoryEntryLine(const HistoryEntry& entry, size_t number);
