#include "media/pe_icons.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace {

constexpr uint32_t kRtIcon = 3;
constexpr uint32_t kRtGroupIcon = 14;
constexpr uint32_t kHighBit = 0x80000000u;
// An icon file holds at most this many images and bytes; a group that lists more is cut there
// (a hostile file could list one large image thousands of times).
constexpr size_t kMaxImages = 256;
constexpr size_t kMaxIconBytes = 32u << 20;
// Bounds on the work a hostile directory can ask for; real libraries hold a few hundred icon
// groups of a few images each.
constexpr size_t kMaxEntries = 65536;
constexpr uint32_t kMaxGroupEntries = 1024;

class Bytes {
 public:
  explicit Bytes(std::string_view d) : d_(d) {}
  size_t size() const { return d_.size(); }
  bool Has(uint64_t at, uint64_t len) const { return at <= d_.size() && len <= d_.size() - at; }
  std::optional<uint16_t> U16(uint64_t at) const {
    if (!Has(at, 2)) return std::nullopt;
    return static_cast<uint16_t>(B(at) | B(at + 1) << 8);
  }
  std::optional<uint32_t> U32(uint64_t at) const {
    if (!Has(at, 4)) return std::nullopt;
    return static_cast<uint32_t>(B(at) | B(at + 1) << 8 | B(at + 2) << 16 | static_cast<uint32_t>(B(at + 3)) << 24);
  }
  std::string_view View(uint64_t at, uint64_t len) const { return d_.substr(at, len); }

 private:
  uint32_t B(uint64_t at) const { return static_cast<unsigned char>(d_[at]); }
  std::string_view d_;
};

struct Section {
  uint32_t va, rawSize, rawPtr;
};

class PeFile {
 public:
  explicit PeFile(std::string_view d) : b_(d) {}

  // Reads the headers and finds the resource directory; false when they do not hold together.
  bool Open() {
    if (b_.size() < 0x40 || b_.View(0, 2) != "MZ") return false;
    auto lfanew = b_.U32(0x3C);
    if (!lfanew || !b_.Has(*lfanew, 24) || b_.View(*lfanew, 4) != std::string_view("PE\0\0", 4)) return false;
    uint64_t coff = uint64_t{*lfanew} + 4;
    auto sections = b_.U16(coff + 2), optSize = b_.U16(coff + 16);
    if (!sections || !optSize) return false;
    uint64_t opt = coff + 20;
    auto magic = b_.U16(opt);
    if (!magic || (*magic != 0x10B && *magic != 0x20B)) return false;
    uint64_t countAt = opt + (*magic == 0x10B ? 92 : 108), dirs = countAt + 4;
    auto count = b_.U32(countAt);
    if (!count || *count < 3 || dirs + 3 * 8 > opt + *optSize) return false;
    auto resRva = b_.U32(dirs + 2 * 8);
    if (!resRva || *resRva == 0) return false;

    uint64_t table = opt + *optSize;
    if (!b_.Has(table, uint64_t{*sections} * 40)) return false;
    for (uint32_t i = 0; i < *sections; ++i) {
      uint64_t s = table + uint64_t{i} * 40;
      sections_.push_back({*b_.U32(s + 12), *b_.U32(s + 16), *b_.U32(s + 20)});
    }
    // The resource directory's offsets count from its start, within its section.
    for (const Section& s : sections_) {
      if (*resRva < s.va || *resRva - s.va >= s.rawSize) continue;
      uint64_t at = uint64_t{s.rawPtr} + (*resRva - s.va);
      uint64_t len = s.rawSize - (*resRva - s.va);
      if (!b_.Has(at, 0)) return false;
      resAt_ = at;
      resLen_ = std::min<uint64_t>(len, b_.size() - at);
      return true;
    }
    return false;
  }

  // The bytes at an RVA, when they lie in the raw data of one section.
  std::optional<std::string_view> AtRva(uint32_t rva, uint32_t len) const {
    for (const Section& s : sections_) {
      if (rva < s.va) continue;
      uint64_t in = uint64_t{rva} - s.va;
      if (in >= s.rawSize || len > s.rawSize - in) continue;
      uint64_t at = uint64_t{s.rawPtr} + in;
      if (!b_.Has(at, len)) return std::nullopt;
      return b_.View(at, len);
    }
    return std::nullopt;
  }

  struct Entry {
    uint32_t name;  // an id, or a name (high bit set)
    uint32_t target;
    bool dir;
  };
  // The entries of the directory at offset (from the resource directory's start).
  std::vector<Entry> Directory(uint32_t offset, size_t limit = kMaxEntries) const {
    std::vector<Entry> out;
    uint64_t at = resAt_ + offset;
    if (uint64_t{offset} + 16 > resLen_) return out;
    uint32_t n = uint32_t{*b_.U16(at + 12)} + *b_.U16(at + 14);
    for (uint32_t i = 0; i < n && out.size() < limit; ++i) {
      uint64_t e = uint64_t{offset} + 16 + uint64_t{i} * 8;
      if (e + 8 > resLen_) break;
      uint32_t name = *b_.U32(resAt_ + e), data = *b_.U32(resAt_ + e + 4);
      out.push_back({name, data & ~kHighBit, (data & kHighBit) != 0});
    }
    return out;
  }

  // The data of a resource entry: through its first language when it is a directory.
  std::optional<std::string_view> Data(const Entry& e) const {
    uint32_t at = e.target;
    if (e.dir) {
      std::vector<Entry> langs = Directory(e.target, 1);
      if (langs.empty() || langs[0].dir) return std::nullopt;
      at = langs[0].target;
    }
    if (uint64_t{at} + 16 > resLen_) return std::nullopt;
    uint32_t rva = *b_.U32(resAt_ + at), size = *b_.U32(resAt_ + at + 4);
    return AtRva(rva, size);
  }

  // The entries of the type directory of one resource type (none when absent).
  std::vector<Entry> OfType(uint32_t type) const {
    for (const Entry& t : Directory(0))
      if (t.dir && t.name == type) return Directory(t.target);
    return {};
  }

 private:
  Bytes b_;
  std::vector<Section> sections_;
  uint64_t resAt_ = 0, resLen_ = 0;
};

void PutU16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
void PutU32(std::string& s, uint32_t v) {
  PutU16(s, v & 0xFFFF);
  PutU16(s, v >> 16);
}

// An .ico file of the group's images; empty when none of them is there.
std::string IconFile(const PeFile& pe, std::string_view group, const std::map<uint32_t, PeFile::Entry>& icons) {
  Bytes g(group);
  auto type = g.U16(2), count = g.U16(4);
  if (!type || *type != 1 || !count) return "";
  struct Image {
    std::string_view head;  // width, height, colours, reserved, planes, bit count
    std::string_view data;
  };
  std::vector<Image> images;
  std::set<uint16_t> taken;
  size_t bytes = 0;
  for (uint32_t i = 0; i < *count && i < kMaxGroupEntries && images.size() < kMaxImages; ++i) {
    uint64_t e = 6 + uint64_t{i} * 14;
    if (!g.Has(e, 14)) break;
    uint16_t id = *g.U16(e + 12);
    if (!taken.insert(id).second) continue;
    auto icon = icons.find(id);
    if (icon == icons.end()) continue;
    std::optional<std::string_view> data = pe.Data(icon->second);
    if (data && !data->empty() && bytes + data->size() <= kMaxIconBytes) {
      images.push_back({g.View(e, 8), *data});
      bytes += data->size();
    }
  }
  if (images.empty()) return "";
  std::string ico;
  PutU16(ico, 0);
  PutU16(ico, 1);
  PutU16(ico, static_cast<uint32_t>(images.size()));
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const Image& im : images) {
    ico.append(im.head);
    PutU32(ico, static_cast<uint32_t>(im.data.size()));
    PutU32(ico, offset);
    offset += static_cast<uint32_t>(im.data.size());
  }
  for (const Image& im : images) ico.append(im.data);
  return ico;
}

}  // namespace

std::vector<std::string> ExtractPeIcons(std::string_view file, size_t max) {
  std::vector<std::string> out;
  PeFile pe(file);
  if (max == 0 || !pe.Open()) return out;
  std::map<uint32_t, PeFile::Entry> icons;  // by id; the first entry of an id counts
  for (const PeFile::Entry& e : pe.OfType(kRtIcon))
    if (!(e.name & kHighBit)) icons.emplace(e.name, e);
  if (icons.empty()) return out;
  for (const PeFile::Entry& group : pe.OfType(kRtGroupIcon)) {
    std::optional<std::string_view> data = pe.Data(group);
    if (!data) continue;
    std::string ico = IconFile(pe, *data, icons);
    if (ico.empty()) continue;
    out.push_back(std::move(ico));
    if (out.size() == max) break;
  }
  return out;
}
