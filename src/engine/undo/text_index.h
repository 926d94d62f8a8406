// Items of a batch by a text of theirs (a path), in one flat table: open addressing over 8-byte
// slots, each the item and bits of its text's hash, so a batch of 300,000 items allocates nothing
// per item and a probe past another text seldom reads it. textOf(item) gives an item's text, a
// view that lasts as long as the index.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/look_ahead.h"

template <class TextOf>
class TextIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;
  TextIndex(size_t items, TextOf textOf) : textOf_(textOf) {
    size_t size = 16;
    while (size < items * 2) size *= 2;
    slots_.assign(size, kFree);
  }
  static uint64_t HashOf(std::string_view text) { return std::hash<std::string_view>()(text); }
  // The item already holding text (of hash h), or kNone (then item holds it).
  uint32_t Insert(std::string_view text, uint64_t h, uint32_t item) {
    const uint64_t tag = h & kTagBits;
    for (size_t k = h & (slots_.size() - 1);; k = (k + 1) & (slots_.size() - 1)) {
      if (slots_[k] == kFree) {
        slots_[k] = tag | item;
        return kNone;
      }
      if ((slots_[k] & kTagBits) == tag && textOf_(Item(slots_[k])) == text) return Item(slots_[k]);
    }
  }
  uint32_t Insert(std::string_view text, uint32_t item) { return Insert(text, HashOf(text), item); }
  // The item holding text (of hash h), or kNone.
  uint32_t Find(std::string_view text, uint64_t h) const {
    const uint64_t tag = h & kTagBits;
    for (size_t k = h & (slots_.size() - 1);; k = (k + 1) & (slots_.size() - 1)) {
      if (slots_[k] == kFree) return kNone;
      if ((slots_[k] & kTagBits) == tag && textOf_(Item(slots_[k])) == text) return Item(slots_[k]);
    }
  }
  uint32_t Find(std::string_view text) const { return Find(text, HashOf(text)); }
  // each(i, hash of text(i)) for the items i < n that want(i), in order, each one's slot asked
  // for some items ahead, so that the look-ups of a large index do not wait on memory one by one.
  template <class Want, class Text, class Each>
  void EachAhead(size_t n, const Want& want, const Text& text, const Each& each) const {
    ::EachAhead(
        n, want, [&](size_t i) { return HashOf(text(i)); },
        [&](uint64_t h) { __builtin_prefetch(&slots_[h & (slots_.size() - 1)]); }, each);
  }

 private:
  static constexpr uint64_t kFree = UINT64_MAX;  // an item is never all ones
  static constexpr uint64_t kTagBits = ~uint64_t{UINT32_MAX};  // the hash's top bits
  static uint32_t Item(uint64_t slot) { return static_cast<uint32_t>(slot); }
  TextOf textOf_;
  std::vector<uint64_t> slots_;
};
