// Joining files: appending one file's bytes to the end of another without holding either in
// memory.
#pragma once
#include <string>

#include "base/text_encoding.h"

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
class FileAppender {
 public:
  explicit FileAppender(std::string target);
  ~FileAppender();
  FileAppender(const FileAppender&) = delete;
  FileAppender& operator=(const FileAppender&) = delete;
  Appended Append(const std::string& source, const std::string& heading, bool textOnly = true);
  const std::string& Target() const { return target_; }
  textenc::Form Form() const { return form_; }

 private:
  Appended AppendConverted(int in, long size, const std::string& heading);
  std::string target_;
  int fd_ = -1;
  bool formSet_ = false;
  textenc::Form form_;
};

// The heading of the file at 1-based position i of a merge: (i + 10000) + "_" + mark; empty
// without a mark.
std::string MergeHeading(int position, const std::string& mark);
