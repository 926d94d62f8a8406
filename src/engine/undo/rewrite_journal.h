// The rewrite journal: a batch command that replaces the content of existing files keeps each
// file's old content first, so a restore can put back the content of every file of the batch.
//
// A batch lives in a folder of its own under the program folder's "改写日记": the kept files, a
// GBK list "rw<date>.ini" and beside it the steps ".rw<date>.ini.steps". The steps are written as
// the batch goes, one line per rewrite that took place, before its new content is put in place:
// which kept file holds the old content, what the file was before and what the batch wrote
// there (device, inode, size, time); a rewrite that fails takes its line back. At the end the
// list gets its section [rewrite] with one "path=kept" line per file and [written] with what the
// batch left in each (the format of older batches, which restore as before).
//
// The old content is the old file itself wherever it can be: with no other link to it and on the
// journal's file system, the old inode is moved into the batch (the new content is renamed over
// the path, leaving the old one only under its kept name). A file with another link (a snapshot
// made by "cp -al") is copied instead, so an edit through that link never changes what is kept,
// and so is a file on another file system. A restore puts the kept file back by exchanging it
// with what stands at the path: no free space needed, nothing written through another link.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/disk_name.h"

// True when content looks like text: no NUL byte in its first 64 KB. Text commands never
// rewrite a file whose content fails this (MP3 files, images, archives, programs).
bool IsTextContent(std::string_view content);

// The folder a batch works in (the browsed folder), and the links that lead out of it.
class WorkFolder {
 public:
  explicit WorkFolder(std::string folder);  // GBK; empty for none
  // True when path reaches, through a symbolic link, a file that lies outside the folder (a link
  // in the path below the folder, or a link at the path itself), or would do so once created. A
  // path reached without a link is never outside, wherever it is listed from. False for none.
  bool LeadsOutside(const std::string& path);
  const std::string& Path() const { return folder_; }

 private:
  std::string folder_;
  fs::DiskName native_, real_;
  bool realKnown_ = false;
};

class RewriteJournal {
 public:
  // A batch under exeDir (the program folder, ending in "/"); configDir holds the program's own
  // settings (how many batches to keep). within: the folder the batch works in (the browsed
  // folder): a path that reaches a file outside it through a link is refused (LeadsOutside);
  // empty for none. Nothing is made on disk until the first Rewrite.
  RewriteJournal(std::string exeDir, std::string configDir, std::string within = {});
  RewriteJournal(const RewriteJournal&) = delete;
  RewriteJournal& operator=(const RewriteJournal&) = delete;
  ~RewriteJournal();  // Close()

  // Replaces the content of the existing file at path with data, keeping the old content in the
  // batch first (the first time the batch rewrites that path). The file keeps its permission
  // bits; a link is followed to the file it names. Raises EInOutError when the old content
  // cannot be kept or the new content cannot be written; the file then keeps its old content.
  // A path that names no regular file, a read-only file, a path holding a line break, or one
  // that leads outside the batch's folder through a link raises EInOutError too.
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

  // True when path reaches a file outside the batch's folder through a link (WorkFolder).
  bool LeadsOutside(const std::string& path) { return within_.LeadsOutside(path); }
  const std::string& Within() const { return within_.Path(); }  // the batch's folder

  // Where the batch keeps the old content of the file at path (a path it rewrote, or a link to
  // that file): a GBK path in the journal, empty when the batch has not rewritten it. The file
  // there holds the old bytes until a restore puts it back.
  std::string KeptContentOf(const std::string& path) const;

  size_t Count() const { return files_.size(); }       // files rewritten so far
  const std::string& ListPath() const { return list_; }  // the batch's list; empty until the first Rewrite

  // Completes the list, makes the batch durable and removes batches beyond the newest ones
  // kept. Runs once; the destructor calls it.
  void Close();

 private:
  struct File {
    std::string path, kept;
    dev_t dev;  // the file the batch put there last
    ino_t ino;
  };
  void Open();
  std::string exeDir_, configDir_;
  WorkFolder within_;
  std::string folder_, list_;
  fs::DiskName folderNative_;
  dev_t folderDev_ = 0;
  std::vector<File> files_;
  std::unordered_map<std::string, size_t> seen_;  // real path (GBK) -> index in files_
  int listFd_ = -1, stepsFd_ = -1;
  off_t stepsSize_ = 0;
  bool closed_ = false;
};

// True when the journal file at path is a rewrite journal (it has a [rewrite] section).
bool IsRewriteJournal(const std::string& path);

struct RewriteRestore {
  size_t restored = 0;
  std::vector<std::string> changed;  // left alone: changed or gone since the batch
  std::vector<std::string> failed;   // could not be put back
};
// Puts back the old content of every file of the batch that still holds what the batch left,
// last rewrite first: the kept file is exchanged with the file at the path (on another file
// system it is copied). A file the batch never got to (it ended part way) and a file put back
// already are passed over without a word.
RewriteRestore RestoreRewriteJournal(const std::string& listPath);

// How many batches are kept (setting [rewrite] keep of the program's own settings file
// quorvel.ini in configDir; 20 when unset or not a number of at least 1).
int RewriteBatchesKept(const std::string& configDir);
