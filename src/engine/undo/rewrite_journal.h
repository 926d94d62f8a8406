// The rewrite journal: a batch command that replaces the content of existing files keeps each
// file's old content first, so a restore can put back the content of every file of the batch.
//
// A batch lives in a folder of its own under the program folder's "改写日记": the kept copies
// and a GBK list "rw<date>.ini" whose section [rewrite] holds one "path=kept copy" line per file
// (absolute paths) and whose section [written] records what the batch left in each file, so a
// file changed again since is left alone by the restore. The old content is kept as cheaply as
// the file system allows: a hard link to the old file (the new content is renamed over the
// path, so the link keeps the old bytes), else a copy. Only the newest batches are kept.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// True when content looks like text: no NUL byte in its first 64 KB. Text commands never
// rewrite a file whose content fails this (MP3 files, images, archives, programs).
bool IsTextContent(std::string_view content);

class RewriteJournal {
 public:
  // A batch under exeDir (the program folder, ending in "/"); configDir holds the program's own
  // settings (how many batches to keep). Nothing is made on disk until the first Rewrite.
  RewriteJournal(std::string exeDir, std::string configDir);
  RewriteJournal(const RewriteJournal&) = delete;
  RewriteJournal& operator=(const RewriteJournal&) = delete;
  ~RewriteJournal();  // Close()

  // Replaces the content of the existing file at path with data, keeping the old content in the
  // batch first (the first time the batch rewrites that path). The file keeps its permission
  // bits; a link is followed to the file it names. Raises EInOutError when the old content
  // cannot be kept or the new content cannot be written; the file then keeps its old content.
  // A path that names no regular file, a read-only file, or a path holding a line break raises
  // EInOutError too.
  void Rewrite(const std::string& path, const std::string& data);
  // As SaveFileText writes: text and a final CR LF.
  void SaveText(const std::string& path, const std::string& text) { Rewrite(path, text + "\r\n"); }

  // For files a command makes and may replace: a missing file is created (never replacing one
  // that appears meanwhile), an existing one rewritten as Rewrite does, unless it holds these
  // bytes already, or textOnly is set and it is not text. Raises EInOutError as Rewrite does,
  // also where a folder or a broken link stands at path.
  enum class Written {
    Created,    // no file stood there
    Replaced,   // the old content is kept in the journal
    Unchanged,  // the file held these bytes already
    Skipped,    // textOnly, and the file there is not text
  };
  Written Write(const std::string& path, const std::string& data, bool textOnly = false);
  Written WriteText(const std::string& path, const std::string& text, bool textOnly = false) {
    return Write(path, text + "\r\n", textOnly);
  }

  size_t Count() const { return files_.size(); }       // files rewritten so far
  const std::string& ListPath() const { return list_; }  // the batch's list; empty until the first Rewrite

  // Records what the batch left in each file and removes batches beyond the newest ones kept.
  // Runs once; the destructor calls it.
  void Close();

 private:
  struct File {
    std::string path, kept;
  };
  void Open();
  std::string exeDir_, configDir_;
  std::string folder_, folderNative_, list_;
  std::vector<File> files_;
  std::unordered_set<std::string> seen_;
  int listFd_ = -1;
  bool closed_ = false;
};

// True when the journal file at path is a rewrite journal (it has a [rewrite] section).
bool IsRewriteJournal(const std::string& path);

struct RewriteRestore {
  size_t restored = 0;
  std::vector<std::string> changed;  // left alone: changed or gone since the batch
  std::vector<std::string> failed;   // could not be written back
};
// Puts back the old content of every file of the batch whose content is still what the batch
// left, last rewrite first.
RewriteRestore RestoreRewriteJournal(const std::string& listPath);

// How many batches are kept (setting [rewrite] keep of the program's own settings file
// quorvel.ini in configDir; 20 when unset or not a number of at least 1).
int RewriteBatchesKept(const std::string& configDir);
