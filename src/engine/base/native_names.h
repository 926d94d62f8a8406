// Names as the disk spells them, inside one folder: for commands that change how a name is
// spelt (its encoding) rather than what it says, where the GBK path of the rest of the program
// stands for both spellings alike.
#pragma once
#include <string>

#include "base/fs.h"

namespace fs {

// An open folder (by its GBK path, as every path of the program). Names given to it are one
// entry's name as the disk has it, without "/".
class NativeFolder {
 public:
  explicit NativeFolder(const std::string& folder);
  ~NativeFolder();
  NativeFolder(const NativeFolder&) = delete;
  NativeFolder& operator=(const NativeFolder&) = delete;

  bool Open() const { return fd_ >= 0; }
  // Something (a link included) is there under exactly these bytes.
  bool Has(const DiskName& name) const;
  // The identity of the entry of exactly these bytes; false when there is none.
  bool Identify(const DiskName& name, FileId& id) const;
  // Renames the entry `from` to `to` in this folder; never replaces an item (false then).
  bool Rename(const DiskName& from, const DiskName& to) const;

 private:
  int fd_ = -1;
};

// The two ways a GBK name may be spelt on disk: its own bytes (a name listed from raw GBK
// bytes), and its UTF-8 form.
DiskName RawSpelling(const std::string& gbkName);
DiskName Utf8Spelling(const std::string& gbkName);

// Spells the name of the item at path (a GBK path) the other way on disk: its UTF-8 name as the
// raw GBK bytes (toGbk), or its raw GBK name in UTF-8. What the name says stays the same, so the
// program's path for it does too. False, with nothing changed, when the item is not spelt the
// first way, cannot be spelt the second, or that spelling is taken; never replaces an item.
bool RespellName(const std::string& path, bool toGbk);

}  // namespace fs
