// Names as a folder listing gives them, each with a small record (its length, type and inode),
// in pieces of memory that never move: a folder of 300,000 names is held once, and never copied
// as it grows. A listing reads its names into one, and a batch's table of the folder's names
// can take it over whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace fs {

class NamePool {
 public:
  // Keeps a name; gives where its record lies (a piece's number and a place in it).
  uint32_t Store(std::string_view n, unsigned char type, uint64_t ino) {
    const size_t need = n.size() + kHead;
    if (pieces_.empty() || ends_.back() + need > kPiece) {
      pieces_.push_back(std::make_unique<char[]>(kPiece));
      ends_.push_back(0);
    }
    char* r = pieces_.back().get() + ends_.back();
    r[0] = static_cast<char>(n.size() & 0xFF);
    r[1] = static_cast<char>(n.size() >> 8);
    r[2] = static_cast<char>(type);
    std::memcpy(r + 3, &ino, sizeof ino);
    if (!n.empty()) std::memcpy(r + kHead, n.data(), n.size());
    const uint32_t off = static_cast<uint32_t>((pieces_.size() - 1) << kPieceBits | ends_.back());
    ends_.back() += static_cast<uint32_t>(need);
    ++count_;
    return off;
  }
  const char* Bytes(uint32_t off) const { return Record(off) + kHead; }
  size_t Length(uint32_t off) const {
    const char* r = Record(off);
    return static_cast<unsigned char>(r[0]) | static_cast<size_t>(static_cast<unsigned char>(r[1])) << 8;
  }
  std::string_view Name(uint32_t off) const { return std::string_view(Bytes(off), Length(off)); }
  unsigned char Type(uint32_t off) const { return static_cast<unsigned char>(Record(off)[2]); }
  uint64_t Ino(uint32_t off) const {
    uint64_t ino;
    std::memcpy(&ino, Record(off) + 3, sizeof ino);
    return ino;
  }
  void Set(uint32_t off, unsigned char type, uint64_t ino) {
    char* r = Record(off);
    r[2] = static_cast<char>(type);
    std::memcpy(r + 3, &ino, sizeof ino);
  }
  // Whether off can be a record of this pool (for a look ahead at one).
  bool Holds(uint32_t off) const { return (off >> kPieceBits) < pieces_.size(); }
  size_t Count() const { return count_; }
  // The first record, in the order they were kept, that f(off) is true for; false when none.
  template <class F>
  bool FindFirst(F f, uint32_t& found) const {
    for (size_t p = 0; p < pieces_.size(); ++p)
      for (uint32_t at = 0; at < ends_[p];) {
        const uint32_t off = static_cast<uint32_t>(p << kPieceBits | at);
        if (f(off)) {
          found = off;
          return true;
        }
        at += static_cast<uint32_t>(kHead + Length(off));
      }
    return false;
  }
  // f(off) for every record, in the order they were kept.
  template <class F>
  void ForEach(F f) const {
    for (size_t p = 0; p < pieces_.size(); ++p)
      for (uint32_t at = 0; at < ends_[p];) {
        const uint32_t off = static_cast<uint32_t>(p << kPieceBits | at);
        f(off);
        at += static_cast<uint32_t>(kHead + Length(off));
      }
  }

 private:
  static constexpr unsigned kPieceBits = 16;
  static constexpr size_t kPiece = size_t{1} << kPieceBits;
  static constexpr size_t kHead = 11;  // length (two bytes), type, inode (eight)
  char* Record(uint32_t off) const { return pieces_[off >> kPieceBits].get() + (off & (kPiece - 1)); }
  std::vector<std::unique_ptr<char[]>> pieces_;
  std::vector<uint32_t> ends_;  // per piece: where its records end
  size_t count_ = 0;
};

}  // namespace fs
