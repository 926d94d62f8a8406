// The engines that replace text in every listed file: the quick one on the file text, the
// stable one through the editor's display, and the cycling one with a list of replacements.
// Each rewrites through the batch's journal and reports progress between two files.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/progress.h"
#include "undo/rewrite_journal.h"
#include "text/listed_files.h"
#include "text/replace_rules.h"

// A listed file as a batch wrote it, and what the file system said of it just after: while it
// still says the same, this is the content on disk, and the editor need not read it again.
struct WrittenFile {
  std::string path, data;
  int64_t dev = 0, ino = 0, size = -1, mtime = 0, ctime = 0;
  // Takes data as written to path, noting the file as it is now; false when it cannot be looked at.
  bool Note(const std::string& path, std::string&& data);
  bool StillOnDisk(const std::string& path) const;
};

struct QuickReplaceResult {
  bool ran = false;  // false: nothing to do (empty find text, or the replacement holds it)
  size_t total = 0;  // items of the list
  // Read files left without a replacement: without the find text, not text, or that could not
  // be written. Listed in order; their number is the count "未替换".
  std::vector<std::string> notReplaced;
  ListedTally tally;
  WrittenFile first;  // the first listed file, where the batch rewrote it
};
// The quick engine (mode 1 or 2) over the list; the title of each file is
// "当前:" + i + " 剩:" + (n - i).
QuickReplaceResult ReplaceInFiles(const std::vector<std::string>& list, const QuickReplace& q,
                                  RewriteJournal& journal, Progress& progress);

// One file through the editor: shown as the display conversion makes it, then replaced there.
struct EditorPass {
  size_t replaced = 0;   // occurrences replaced
  bool changed = false;  // the editor's text is no longer the text shown
  const std::string* text = nullptr;  // the editor's text after the pass
};
using PassInEditor = std::function<EditorPass(const std::string& path)>;
struct StableReplaceResult {
  size_t replaced = 0;  // occurrences replaced in all files
  ListedTally tally;
};
// The stable engine: every listed text file goes through the editor, and the editor's text (the
// pass gives it) is written back with a line end where the pass changed it.
// Title of each file: "当前文件：" + i + " 剩余：" + (n - i).
StableReplaceResult ReplaceInFilesStable(const std::vector<std::string>& list, const PassInEditor& pass,
                                         RewriteJournal& journal, Progress& progress);

// The cycling replacement: in each file every occurrence of find becomes the next of the
// replacements in turn, the turn carrying over from file to file (next is left where it stopped).
// No progress text.
ListedTally CycleReplaceInFiles(const std::vector<std::string>& list, const std::string& find,
                                const std::vector<std::string>& replacements, size_t& next, RewriteJournal& journal,
                                Progress& progress);
