// Look-ups in large tables, each asked for some items before its turn, so that they do not wait
// on memory one after the other.
#pragma once
#include <cstddef>
#include <cstdint>

// each(i, hash(i)) for the items i < n that want(i), in order. The item some wanted items on is
// hashed and prefetch(its hash) called before its turn; only that window is held. want(j) is
// asked before each() of the items before j, which must not change it.
template <class Want, class Hash, class Prefetch, class Each>
void EachAhead(size_t n, const Want& want, const Hash& hash, const Prefetch& prefetch, const Each& each) {
  constexpr size_t kAhead = 8;
  size_t items[kAhead];
  uint64_t hashes[kAhead];
  size_t first = 0, held = 0, next = 0;
  auto fill = [&] {
    for (; held < kAhead && next < n; ++next) {
      if (!want(next)) continue;
      const size_t at = (first + held) % kAhead;
      items[at] = next;
      hashes[at] = hash(next);
      prefetch(hashes[at]);
      ++held;
    }
  };
  fill();
  while (held > 0) {
    const size_t item = items[first];
    const uint64_t h = hashes[first];
    first = (first + 1) % kAhead;
    --held;
    fill();
    each(item, h);
  }
}
