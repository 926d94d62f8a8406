// Converting file names between GBK bytes (names unpacked from Windows archives) and UTF-8, as
// the bytes of one name on disk. Plain functions over bytes; the commands apply them to the
// listed items.
#pragma once
#include <string>

#include "base/disk_name.h"

enum class NameDirection { GbkToUtf8, Utf8ToGbk };

enum class NameVerdict {
  Convert,        // out holds the name in the other encoding
  Unchanged,      // already in the target encoding, or plain ASCII: nothing to do
  Unconvertible,  // not valid in the source encoding, or a character the target cannot hold
};

// Converts one name (the bytes the disk has, without "/"). Names valid as UTF-8 count as UTF-8:
// GBK->UTF-8 leaves them alone, as it leaves alone names that are not valid GBK (GB18030).
// UTF-8->GBK gives two-byte GBK only, and refuses a result that would read back as UTF-8 (the
// name would come back as another name).
class NameConverter {
 public:
  explicit NameConverter(NameDirection d);
  ~NameConverter();
  NameConverter(const NameConverter&) = delete;
  NameConverter& operator=(const NameConverter&) = delete;

  NameVerdict Convert(const fs::DiskName& name, fs::DiskName& out);
  NameDirection Direction() const { return d_; }

 private:
  NameVerdict Convert(const std::string& name, std::string& out);
  bool Run(void* cd, const std::string& in, std::string& out);
  NameDirection d_;
  void* toUtf8_;  // GB18030 -> UTF-8
  void* toGbk_;   // UTF-8 -> GBK
};

// The caption after a conversion: "文件名编码 GBK→UTF-8：改名 N　无法转换 M　无需转换 K".
std::string NameEncodingCaption(NameDirection d, size_t renamed, size_t unconvertible, size_t unchanged);
