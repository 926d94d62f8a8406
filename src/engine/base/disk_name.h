// A name or path as the disk spells it: the bytes the kernel's calls take and give. Everywhere
// else a name is GBK text in a std::string; this is a type of its own so that neither passes for
// the other. The two meet only through fs::ToNative / ToNewNative / FromNative (and the journals'
// own reading of their step files), each an explicit step the compiler sees.
#pragma once
#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace fs {

class DiskName {
 public:
  DiskName() = default;
  explicit DiskName(std::string bytes) noexcept : bytes_(std::move(bytes)) {}
  explicit DiskName(std::string_view bytes) : bytes_(bytes) {}
  explicit DiskName(const char* bytes) : bytes_(bytes) {}

  const std::string& bytes() const& noexcept { return bytes_; }
  // Takes the bytes out (for a buffer reused, never to pass them off as text).
  std::string bytes() && noexcept { return std::move(bytes_); }
  std::string_view view() const noexcept { return bytes_; }
  const char* c_str() const noexcept { return bytes_.c_str(); }
  size_t size() const noexcept { return bytes_.size(); }
  bool empty() const noexcept { return bytes_.empty(); }
  void clear() noexcept { bytes_.clear(); }

  // The folder part of a path: "/" for an item at the root, "." for a bare name.
  DiskName FolderPart() const {
    size_t slash = bytes_.rfind('/');
    if (slash == std::string::npos) return DiskName(std::string("."));
    return DiskName(bytes_.substr(0, slash == 0 ? 1 : slash));
  }
  // What follows the last "/" (the whole of a bare name).
  DiskName LastPart() const {
    size_t slash = bytes_.rfind('/');
    return DiskName(slash == std::string::npos ? bytes_ : bytes_.substr(slash + 1));
  }

  // A name inside this folder, one "/" between them (none added after a folder ending in "/").
  DiskName& operator/=(const DiskName& name) {
    if (bytes_.empty() || bytes_.back() != '/') bytes_ += '/';
    bytes_ += name.bytes_;
    return *this;
  }
  friend DiskName operator/(DiskName folder, const DiskName& name) { return std::move(folder /= name); }

  friend bool operator==(const DiskName&, const DiskName&) = default;
  friend std::strong_ordering operator<=>(const DiskName& a, const DiskName& b) noexcept {
    return a.bytes_.compare(b.bytes_) <=> 0;
  }

 private:
  std::string bytes_;
};

// The path without "/" at its end (a lone "/" stays).
inline DiskName WithoutTrailingSlash(DiskName path) {
  std::string b = std::move(path).bytes();
  while (b.size() > 1 && b.back() == '/') b.pop_back();
  return DiskName(std::move(b));
}

// Whether path is folder itself or lies below it (both absolute, without a trailing "/").
inline bool SameOrBelow(const DiskName& path, const DiskName& folder) {
  std::string_view p = path.view(), f = folder.view();
  if (p == f || f == "/") return true;
  return p.size() > f.size() && p.substr(0, f.size()) == f && p[f.size()] == '/';
}

}  // namespace fs

template <>
struct std::hash<fs::DiskName> {
  size_t operator()(const fs::DiskName& n) const noexcept { return std::hash<std::string_view>()(n.view()); }
};
