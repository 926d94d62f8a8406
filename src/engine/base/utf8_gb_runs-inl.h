// Runs of common Chinese characters between UTF-8 and GB18030, compiled once per instruction
// set with the text searches (text_search.cpp includes it for each): three-byte UTF-8
// characters to pairs, pairs to three-byte UTF-8 characters. A block of characters is taken
// apart and checked in vector instructions, and its table entries fetched by gathers. ASCII
// between runs is copied on the way; a character the table has no entry for ends the run, and
// the caller takes it one by one.
#if defined(QUORVEL_BASE_UTF8_GB_RUNS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QUORVEL_BASE_UTF8_GB_RUNS_INL_H_
#undef QUORVEL_BASE_UTF8_GB_RUNS_INL_H_
#else
#define QUORVEL_BASE_UTF8_GB_RUNS_INL_H_
#endif

#include <hwy/highway.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace quorvel_search {
namespace HWY_NAMESPACE {

// The ASCII bytes at in[i] copied to out[o], as far as the first other byte or the end, or at
// most sixteen of them; both move past them. Gives how many. Sixteen bytes are copied in one
// go where the text has them (those past the ASCII are written over later): the tags and line
// ends between runs are short, and a loop would be one more branch guessed wrong each time.
inline size_t AsciiStep(const uint8_t* HWY_RESTRICT in, size_t n, size_t& i, uint8_t* HWY_RESTRICT out, size_t& o) {
  const size_t from = i;
#if HWY_TARGET != HWY_SCALAR
  if (i + 16 <= n) {
    namespace hn = hwy::HWY_NAMESPACE;
    const hn::Full128<uint8_t> d;
    const auto v = hn::LoadU(d, in + i);
    hn::StoreU(v, d, out + o);
    const intptr_t high = hn::FindFirstTrue(d, hn::Lt(hn::Set(d, uint8_t{0x7F}), v));
    const size_t ascii = high < 0 ? 16 : static_cast<size_t>(high);
    i += ascii;
    o += ascii;
    return ascii;
  }
#endif
  while (i < n && i - from < 16 && in[i] < 0x80) out[o++] = in[i++];
  return i - from;
}

#if HWY_TARGET != HWY_SCALAR
// The first lane of a mask that has one. The emulated target's own form asserts that there is
// one, which a debug build of the vector library cannot link.
template <class D>
HWY_INLINE size_t FirstTrue(D d, hwy::HWY_NAMESPACE::Mask<D> m) {
#if HWY_TARGET == HWY_EMU128
  return static_cast<size_t>(hwy::HWY_NAMESPACE::FindFirstTrue(d, m));
#else
  return hwy::HWY_NAMESPACE::FindKnownFirstTrue(d, m);
#endif
}
#endif

// See text_search::Utf8ThreesToPairs.
size_t ThreesToPairs(const uint8_t* HWY_RESTRICT in, size_t n, const uint16_t* HWY_RESTRICT pairs,
                     uint8_t* HWY_RESTRICT out, size_t* HWY_RESTRICT written) {
  size_t i = 0, o = 0;
#if HWY_TARGET == HWY_SCALAR
  for (; i + 3 <= n; i += 3, o += 2) {
    const uint8_t a = in[i], b = in[i + 1], c = in[i + 2];
    if ((a & 0xF0) != 0xE0 || (b & 0xC0) != 0x80 || (c & 0xC0) != 0x80 || (a == 0xE0 && b < 0xA0)) break;
    const uint16_t v = pairs[(a & 0x0Fu) << 12 | (b & 0x3Fu) << 6 | (c & 0x3Fu)];
    if (!v) break;
    std::memcpy(out + o, &v, 2);
  }
#else
  namespace hn = hwy::HWY_NAMESPACE;
  const hn::CappedTag<uint8_t, 32> d;
  const size_t kLanes = hn::Lanes(d);
  // Gathers read 32 bits: at the pair's place, the pair then the next one (the table has one
  // more for the last).
  const hn::CappedTag<int32_t, 16> d32;
  const hn::Rebind<uint32_t, decltype(d32)> du32;
  const hn::Rebind<uint16_t, decltype(d32)> d16;
  const size_t kStep = hn::Lanes(d32);
  const auto* base = reinterpret_cast<const int32_t*>(pairs);
  alignas(64) uint16_t points[32];
  const auto high4 = hn::Set(d, uint8_t{0xF0}), high2 = hn::Set(d, uint8_t{0xC0});
  const auto low4 = hn::Set(d, uint8_t{0x0F}), low6 = hn::Set(d, uint8_t{0x3F});
  const auto cont = hn::Set(d, uint8_t{0x80}), e0 = hn::Set(d, uint8_t{0xE0});
  while (i + 3 * kLanes <= n) {
    hn::Vec<decltype(d)> a, b, c;
    hn::LoadInterleaved3(d, in + i, a, b, c);
    // A lead E0-EF and two continuation bytes, not an overlong form (E0 80-9F). Surrogates have
    // no pair and stop at the lookup.
    const auto ok = hn::AndNot(hn::And(hn::Eq(a, e0), hn::Lt(b, hn::Set(d, uint8_t{0xA0}))),
                               hn::And(hn::Eq(hn::And(a, high4), e0),
                                       hn::And(hn::Eq(hn::And(b, high2), cont), hn::Eq(hn::And(c, high2), cont))));
    // The code points as uint16_t: their high and low bytes in the order memory holds them.
    const auto hi = hn::Or(hn::ShiftLeft<4>(hn::And(a, low4)), hn::ShiftRight<2>(hn::And(b, low6)));
    const auto lo = hn::Or(hn::ShiftLeft<6>(b), hn::And(c, low6));
    if constexpr (std::endian::native == std::endian::little) {
      hn::StoreInterleaved2(lo, hi, d, reinterpret_cast<uint8_t*>(points));
    } else {
      hn::StoreInterleaved2(hi, lo, d, reinterpret_cast<uint8_t*>(points));
    }
    // The characters of the block up to the first that is not one of three bytes. Their
    // pairs are written, and those of the lanes past them too: a branch on where a run ends is
    // guessed wrong at the end of each, and the lookups would be waited on.
    const intptr_t bad = hn::FindFirstTrue(d, hn::Not(ok));
    const size_t count = bad < 0 ? kLanes : static_cast<size_t>(bad);
    bool zero = false;
    for (size_t j = 0; j < kLanes; j += kStep) {
      const auto offsets = hn::BitCast(d32, hn::ShiftLeft<1>(hn::PromoteTo(du32, hn::LoadU(d16, points + j))));
      auto v = hn::BitCast(du32, hn::GatherOffset(d32, base, offsets));
      if constexpr (std::endian::native == std::endian::big) v = hn::ShiftRight<16>(v);
      const auto pair = hn::TruncateTo(d16, v);
      hn::StoreU(pair, d16, reinterpret_cast<uint16_t*>(out + o + 2 * j));
      const auto run = hn::FirstN(d16, count > j ? count - j : 0);
      zero |= !hn::AllFalse(d16, hn::And(hn::Eq(pair, hn::Zero(d16)), run));
    }
    if (zero) {
      // A character with no pair: the run stops before it.
      size_t done = 0;
      while (pairs[points[done]]) ++done;
      i += 3 * done;
      o += 2 * done;
      break;
    }
    i += 3 * count;
    o += 2 * count;
    // ASCII (a line's end, a tag) is copied and the run goes on after it.
    if (count + AsciiStep(in, n, i, out, o) == 0) break;
  }
#endif
  *written = o;
  return i;
}

// See text_search::PairsToUtf8Threes.
size_t PairsToThrees(const uint8_t* HWY_RESTRICT in, size_t n, const uint32_t* HWY_RESTRICT threes,
                     uint8_t* HWY_RESTRICT out, size_t* HWY_RESTRICT written) {
  size_t i = 0, o = 0;
#if HWY_TARGET == HWY_SCALAR
  for (; i + 2 <= n; i += 2, o += 3) {
    const uint32_t v = threes[size_t{in[i]} << 8 | in[i + 1]];
    if (!v) break;
    std::memcpy(out + o, &v, 4);
  }
#else
  namespace hn = hwy::HWY_NAMESPACE;
  const hn::CappedTag<int32_t, 16> d32;
  const hn::Rebind<uint32_t, decltype(d32)> du32;
  const hn::Rebind<uint16_t, decltype(d32)> d16;
  const size_t kLanes = hn::Lanes(d32);
  const auto* base = reinterpret_cast<const int32_t*>(threes);
  // Four entries of a 16-byte block packed into its first twelve bytes.
  const hn::Full128<uint8_t> d8;
  alignas(16) constexpr uint8_t kPack[16] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 15, 15, 15};
  const auto pack = hn::Load(d8, kPack);
  alignas(64) uint32_t got[16];
  while (i + 2 * kLanes <= n) {
    auto pairs = hn::LoadU(d16, reinterpret_cast<const uint16_t*>(in + i));
    // The index is the first byte, then the second.
    if constexpr (std::endian::native == std::endian::little) {
      pairs = hn::Or(hn::ShiftLeft<8>(pairs), hn::ShiftRight<8>(pairs));
    }
    const auto v = hn::BitCast(du32, hn::GatherIndex(d32, base, hn::BitCast(d32, hn::PromoteTo(du32, pairs))));
    // The pairs of the block up to the first lane that starts with ASCII; past them the lanes
    // are no pairs, but they are written all the same: a branch on where a run ends is guessed
    // wrong at the end of each, and the lookups would be waited on.
    const auto asciiFirst = hn::Eq(hn::And(pairs, hn::Set(d16, uint16_t{0x8000})), hn::Zero(d16));
    const intptr_t ascii = hn::FindFirstTrue(d16, asciiFirst);
    const size_t count = ascii < 0 ? kLanes : static_cast<size_t>(ascii);
    hn::Store(v, du32, got);
    for (size_t j = 0; j < kLanes; j += 4) {
      const auto four = hn::LoadU(d8, reinterpret_cast<const uint8_t*>(got + j));
      hn::StoreU(hn::TableLookupBytes(four, pack), d8, out + o + 3 * j);
    }
    const auto none = hn::And(hn::Eq(v, hn::Zero(du32)), hn::FirstN(du32, count));
    if (!hn::AllFalse(du32, none)) {
      // A pair with no UTF-8 of three bytes: the run stops before it.
      const size_t take = FirstTrue(du32, none);
      i += 2 * take;
      o += 3 * take;
      break;
    }
    i += 2 * count;
    o += 3 * count;
    // ASCII (a line's end, a tag) is copied and the run goes on after it.
    if (count + AsciiStep(in, n, i, out, o) == 0) break;
  }
#endif
  *written = o;
  return i;
}

}  // namespace HWY_NAMESPACE
}  // namespace quorvel_search
HWY_AFTER_NAMESPACE();

#endif  // QUORVEL_BASE_UTF8_GB_RUNS_INL_H_
