// How a GBK name can be spelt on disk: shared by the path lookups of fs.cpp and the batch
// lookups of folder_batch.cpp, so that both take every name the same way.
#pragma once
#include <climits>
#include <cstddef>
#include <string>

#include "base/disk_name.h"

namespace fs::spelling {

constexpr size_t kPathMax = PATH_MAX - 1;  // bytes, without the terminating NUL

// A component without its trailing dots and blanks; one made of dots alone stays.
std::string StripComponent(const std::string& c);

// The on-disk spellings a GBK name can have, each of which a listing shows as that same name:
// its UTF-8 form, and its raw bytes where those are not UTF-8 themselves (a raw name that is
// valid UTF-8 is listed as other text, so it is another item).
struct Spellings {
  DiskName utf8;  // empty when the name has no UTF-8 form (not valid GBK)
  DiskName raw;   // empty when the raw bytes would list as other text
};
Spellings SpellingsOf(const std::string& name);

}  // namespace fs::spelling
