// Names as the disk spells them, inside one folder: for commands that change how a name is
// spelt (its encoding) rather than what it says, where the GBK path of the rest of the program
// stands for both spellings alike.
#pragma once
#include <string>

namespace fs {

// An open folder (by its GBK path, as every path of the program). Names given to it are the
// raw bytes of one entry, without "/".
class NativeFolder {
 public:
  explicit NativeFolder(const std::string& folder);
  ~NativeFolder();
  NativeFolder(const NativeFolder&) = delete;
  NativeFolder& operator=(const NativeFolder&) = delete;

  bool Open() const { return fd_ >= 0; }
  // Something (a link included) is there under exactly these bytes.
  bool Has(const std::string& native) const;
  // Renames the entry `from` to `to` in this folder; never replaces an item (false then).
  bool Rename(const std::string& from, const std::string& to) const;

 private:
  int fd_ = -1;
};

}  // namespace fs
