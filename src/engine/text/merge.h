// Joining files: appending one file's bytes to the end of another without holding either in
// memory.
#pragma once
#include <sys/types.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/folder_batch.h"
#include "base/text_encoding.h"
#include "base/unique_fd.h"

class RewriteJournal;
class MergeWriter;

// Appends heading + CR LF and then the whole source (its bytes as they are when it is opened) to
// the end of target. Both must be plain files that exist; false when either cannot be opened,
// and then nothing is written.
bool AppendFileTo(const std::string& source, const std::string& target, const std::string& heading);

enum class Appended { Done, NotOpened, NotText };
// The same for a text merge: a source whose first 64 KB hold a NUL byte is not text and is left
// out (nothing written).
Appended AppendTextFileTo(const std::string& source, const std::string& target, const std::string& heading);

// A merge's target held open while file after file is appended to it (as AppendTextFileTo or,
// with textOnly false, AppendFileTo). A target that cannot be opened appends nothing.
// A text merge is written in the encoding of its first text source (UTF-16 and a UTF-8 mark,
// which would have to stand before the target's first line end, give UTF-8): a source in
// another encoding is converted, its heading too; one the target cannot hold is left out as
// not text.
// A merge of many sources is written on a thread of its own, in the order the sources were
// taken, while the command opens and checks the next ones: a failed write is raised by the next
// Append, Open or Finish, and nothing after it is written.
class FileAppender {
 public:
  FileAppender();
  explicit FileAppender(std::string target);
  ~FileAppender();  // writes what was taken (without raising)
  FileAppender(const FileAppender&) = delete;
  FileAppender& operator=(const FileAppender&) = delete;

  // What a target held before the merge began it: a source that turns out to be one of the
  // merge's own targets gives that, not what the merge has written into it so far.
  struct Before {
    bool existed = false;
    std::string kept;   // where its old content is kept (a GBK path), or
    std::string bytes;  // the content itself, when nothing had to be kept
  };
  // Appends to target from now on (what was taken before goes to the previous target, which is
  // then closed). before: the target has just been begun, and this is what it held.
  void Open(std::string target, const Before* before = nullptr);
  // The sources about to be appended: a folder holding many of them is listed once, and each
  // is then opened by its name in its folder's handle; many sources get the writing thread.
  void Expect(const std::vector<std::string>& sources);
  Appended Append(const std::string& source, const std::string& heading, bool textOnly = true);
  // Waits until everything taken so far is written; raises EInOutError when a write failed.
  void Finish();
  const std::string& Target() const { return target_; }

 private:
  friend class MergeWriter;
  // What is to be written for one source: bytes, then the source's bytes [from, to).
  struct Piece {
    std::string bytes;
    UniqueFd in;
    off_t from = 0, to = 0;
  };
  void Write(Piece& piece);  // at the target's end, on the writing thread when there is one
  void Put(Piece piece);
  Appended AppendFrom(UniqueFd in, off_t size, const std::string& heading, bool textOnly);
  Appended AppendConverted(int in, long size, const std::string& heading);

  std::unique_ptr<MergeWriter> writer_;
  std::string target_;
  int fd_ = -1;
  off_t end_ = 0;  // where the next bytes go: the target's end
  bool formSet_ = false;
  textenc::Form form_;
  std::string probe_;  // a source's first bytes, which tell whether it is text
  std::map<std::pair<dev_t, ino_t>, Before> begun_;  // by the identity of each target begun
  fs::FolderBatch sources_;
};

// Begins a merge's target through the batch's journal: it is made holding one line end, and a
// file that stood there keeps its old content in the journal; the appender then writes to it.
// False, with nothing written, where target is a link leading out of the batch's folder.
bool BeginMergeTarget(RewriteJournal& journal, FileAppender& appender, const std::string& target);

// For tests: merges of many sources write on the command's thread, as merges of a few do.
void MergeWithoutWriterForTests(bool without);

// The heading of the file at 1-based position i of a merge: (i + 10000) + "_" + mark; empty
// without a mark.
std::string MergeHeading(int position, const std::string& mark);
