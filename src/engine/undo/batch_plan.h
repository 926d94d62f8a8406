// The items of a batch rename with each name held once: the sources are views of paths the
// caller keeps unchanged for the whole batch (the window's list), the new names lie in one pool
// of bytes. A batch of 300,000 items costs some 30 bytes an item besides its new names, where a
// string per name cost several times that.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/fs.h"

class BatchPlan {
 public:
  void Reserve(size_t items, size_t nameBytes) {
    from_.reserve(items);
    toEnd_.reserve(items);
    flags_.reserve(items);
    pool_.reserve(nameBytes);
  }
  // An item: from (a full path, kept by the caller while the plan lives) becomes to (a bare new
  // name in from's folder, or a full path), copied into the pool.
  void Add(std::string_view from, std::string_view to) {
    pool_.append(to);
    Added(from);
  }
  // The same, the new name's bytes appended by the caller to Pool() just before.
  std::string& Pool() { return pool_; }
  void Added(std::string_view from) {
    from_.push_back(from);
    toEnd_.push_back(pool_.size());
    flags_.push_back(0);
  }

  size_t size() const { return from_.size(); }
  bool empty() const { return from_.empty(); }
  std::string_view From(size_t i) const { return from_[i]; }
  std::string_view To(size_t i) const {
    size_t b = i ? toEnd_[i - 1] : 0;
    return std::string_view(pool_).substr(b, toEnd_[i] - b);
  }
  // How the new name is spelt on disk where no item holds it: Any follows from's spelling.
  fs::NameCoding Coding(size_t i) const { return static_cast<fs::NameCoding>(flags_[i] & kCoding); }
  void SetCoding(size_t i, fs::NameCoding c) {
    flags_[i] = static_cast<uint8_t>((flags_[i] & ~kCoding) | static_cast<uint8_t>(c));
  }
  // Left as it is, but counted in the progress.
  bool Skip(size_t i) const { return flags_[i] & kSkip; }
  void SetSkip(size_t i) { flags_[i] |= kSkip; }

 private:
  static constexpr uint8_t kCoding = 3, kSkip = 4;
  std::vector<std::string_view> from_;
  std::string pool_;
  std::vector<size_t> toEnd_;  // item i's new name ends here in the pool
  std::vector<uint8_t> flags_;
};
