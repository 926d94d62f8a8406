// The weighing of UTF-8 bytes for the cuts of their GB18030 form (base/utf8_gb_cuts.cpp),
// compiled once per instruction set with the text searches (text_search.cpp includes it for
// each): blocks of 64 bytes are weighed in vector instructions, the characters whose size needs
// a look handed to the caller's function, as far as the block that reaches the next cut.
#if defined(QUORVEL_BASE_UTF8_GB_WEIGH_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QUORVEL_BASE_UTF8_GB_WEIGH_INL_H_
#undef QUORVEL_BASE_UTF8_GB_WEIGH_INL_H_
#else
#define QUORVEL_BASE_UTF8_GB_WEIGH_INL_H_
#endif

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace quorvel_search {
namespace HWY_NAMESPACE {

// See text_search::Utf8GbWeigh.
size_t GbWeigh(const uint8_t* HWY_RESTRICT p, size_t from, size_t end, int64_t budget, int64_t (*extra)(const uint8_t*, size_t),
               int64_t* HWY_RESTRICT passed, int64_t* HWY_RESTRICT weight) {
  int64_t w = 0;
  for (size_t base = from; base + 64 <= end; base += 64) {
    uint64_t h = 0;
    size_t threes = 0;
#if HWY_TARGET == HWY_SCALAR
    for (size_t j = 0; j < 64; ++j) {
      const uint8_t c = p[base + j], next = p[base + j + 1];
      const bool three = c >= 0xE0 && c <= 0xEF;
      const bool common = (c >= 0xE5 && c <= 0xE8) || (c == 0xE4 && next >= 0xB8) || (c == 0xE9 && next <= 0xBD);
      threes += three;
      if ((c >= 0xC2 && c <= 0xDF) || c >= 0xF0 || (three && !common)) h |= uint64_t{1} << j;
    }
#else
    namespace hn = hwy::HWY_NAMESPACE;
    const hn::CappedTag<uint8_t, 64> d;
    const size_t lanes = hn::Lanes(d);
    auto set = [&d](unsigned v) { return hn::Set(d, static_cast<uint8_t>(v)); };
    for (size_t j = 0; j < 64; j += lanes) {
      const auto c = hn::LoadU(d, p + base + j);
      const auto next = hn::LoadU(d, p + base + j + 1);
      const auto three = hn::And(hn::Lt(set(0xDF), c), hn::Lt(c, set(0xF0)));
      const auto twoOrFour = hn::Or(hn::And(hn::Lt(set(0xC1), c), hn::Lt(c, set(0xE0))), hn::Lt(set(0xEF), c));
      // Three-byte characters from U+4E00 to U+9F7F: E5-E8, E4 B8-BF, E9 80-BD.
      const auto common =
          hn::Or(hn::And(hn::Lt(set(0xE4), c), hn::Lt(c, set(0xE9))),
                 hn::Or(hn::And(hn::Eq(c, set(0xE4)), hn::Lt(set(0xB7), next)),
                        hn::And(hn::Eq(c, set(0xE9)), hn::Lt(next, set(0xBE)))));
      const auto m = hn::Or(twoOrFour, hn::AndNot(common, three));
      threes += hn::CountTrue(d, three);
      if (hn::AllFalse(d, m)) continue;
      uint8_t packed[8] = {};
      const size_t bytes = hn::StoreMaskBits(d, m, packed);
      uint64_t part = 0;
      for (size_t k = 0; k < bytes; ++k) part |= static_cast<uint64_t>(packed[k]) << (8 * k);
      h |= part << j;
    }
#endif
    int64_t bw = 64 - static_cast<int64_t>(threes);
    for (; h; h &= h - 1) bw += extra(p, base + static_cast<size_t>(__builtin_ctzll(h)));
    if (w + bw >= budget) {
      *passed = w;
      *weight = bw;
      return base;
    }
    w += bw;
  }
  *passed = w;
  return end;
}

// NOLINTNEXTLINE(google-readability-namespace-comments)
}  // namespace HWY_NAMESPACE
}  // namespace quorvel_search
HWY_AFTER_NAMESPACE();

#endif  // QUORVEL_BASE_UTF8_GB_WEIGH_INL_H_
