// The UTF-8 check in vector instructions, compiled once per instruction set with the text
// searches (text_search.cpp includes it for each). Each byte is judged with the three bytes
// before it, read from the text itself: the pair of a byte and the one before it by three
// lookups of their halves (overlong forms, surrogates, values past U+10FFFF, a lead without its
// continuation bytes, a continuation byte with no lead), the third and fourth bytes of a
// character by the lead two and three bytes back.
#if defined(QUORVEL_BASE_UTF8_SCAN_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QUORVEL_BASE_UTF8_SCAN_INL_H_
#undef QUORVEL_BASE_UTF8_SCAN_INL_H_
#else
#define QUORVEL_BASE_UTF8_SCAN_INL_H_
#endif

#include <hwy/highway.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace quorvel_search {
namespace HWY_NAMESPACE {
namespace utf8_scan {
namespace hn = hwy::HWY_NAMESPACE;

// What a byte (first) and the byte after it (second) can break, by bits; a pair is wrong where
// the bits of its first byte's high half, its low half and the second byte's high half meet.
constexpr uint8_t kTooShort = 1 << 0;   // a lead, then no continuation byte
constexpr uint8_t kTooLong = 1 << 1;    // ASCII, then a continuation byte
constexpr uint8_t kOverlong3 = 1 << 2;  // E0 80-9F
constexpr uint8_t kTooLarge = 1 << 3;   // F4 90-BF, F5-FF 90-BF
constexpr uint8_t kSurrogate = 1 << 4;  // ED A0-BF
constexpr uint8_t kOverlong2 = 1 << 5;  // C0-C1 80-BF
constexpr uint8_t kLarge1000 = 1 << 6;  // F5-FF 80-8F (as kOverlong4: F0 80-8F, the same bit)
constexpr uint8_t kTwoConts = 1 << 7;   // two continuation bytes: right only as a third or fourth
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoConts;

alignas(16) constexpr uint8_t kFirstHigh[16] = {
    kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
    kTwoConts, kTwoConts, kTwoConts, kTwoConts,
    kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
    kTooShort | kTooLarge | kLarge1000};
alignas(16) constexpr uint8_t kFirstLow[16] = {
    kCarry | kOverlong3 | kOverlong2 | kLarge1000, kCarry | kOverlong2, kCarry, kCarry,
    kCarry | kTooLarge, kCarry | kTooLarge | kLarge1000, kCarry | kTooLarge | kLarge1000,
    kCarry | kTooLarge | kLarge1000, kCarry | kTooLarge | kLarge1000, kCarry | kTooLarge | kLarge1000,
    kCarry | kTooLarge | kLarge1000, kCarry | kTooLarge | kLarge1000, kCarry | kTooLarge | kLarge1000,
    kCarry | kTooLarge | kLarge1000 | kSurrogate, kCarry | kTooLarge | kLarge1000,
    kCarry | kTooLarge | kLarge1000};
alignas(16) constexpr uint8_t kSecondHigh[16] = {
    kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kLarge1000,
    kTooLong | kOverlong2 | kTwoConts | kOverlong3 | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooLong | kOverlong2 | kTwoConts | kSurrogate | kTooLarge,
    kTooShort, kTooShort, kTooShort, kTooShort};

// The place of the first wrong byte (or hn::Lanes(d) when none) and of the first marked lead
// (likewise) among the bytes at q, q[-3] to q[-1] being readable.
template <class D>
void Judge(D d, const uint8_t* HWY_RESTRICT q, const uint8_t* HWY_RESTRICT marks, intptr_t& wrong,
           intptr_t& marked) {
  const auto low4 = hn::Set(d, uint8_t{0x0F});
  const auto x = hn::LoadU(d, q), p1 = hn::LoadU(d, q - 1);
  const auto p2 = hn::LoadU(d, q - 2), p3 = hn::LoadU(d, q - 3);
  const auto pair = hn::And(hn::And(hn::TableLookupBytes(hn::LoadDup128(d, kFirstHigh), hn::ShiftRight<4>(p1)),
                                    hn::TableLookupBytes(hn::LoadDup128(d, kFirstLow), hn::And(p1, low4))),
                            hn::TableLookupBytes(hn::LoadDup128(d, kSecondHigh), hn::ShiftRight<4>(x)));
  // Only E0-FF two back and F0-FF three back reach 0x80 and above.
  const auto cont = hn::And(hn::Or(hn::SaturatedSub(p2, hn::Set(d, uint8_t{0xE0 - 0x80})),
                                   hn::SaturatedSub(p3, hn::Set(d, uint8_t{0xF0 - 0x80}))),
                            hn::Set(d, uint8_t{0x80}));
  const auto zero = hn::Zero(d);
  const auto bad = hn::Ne(hn::Xor(pair, cont), zero);
  const auto mark = hn::Ne(hn::And(hn::TableLookupBytes(hn::LoadDup128(d, marks), hn::ShiftRight<4>(x)),
                                   hn::TableLookupBytes(hn::LoadDup128(d, marks + 16), hn::And(x, low4))),
                           zero);
  const intptr_t none = static_cast<intptr_t>(hn::Lanes(d));
  wrong = hn::AllFalse(d, bad) ? none : hn::FindFirstTrue(d, bad);
  marked = hn::AllFalse(d, mark) ? none : hn::FindFirstTrue(d, mark);
}

}  // namespace utf8_scan

// See text_search::Utf8Stop.
size_t Utf8Stop(const uint8_t* HWY_RESTRICT p, size_t from, size_t n, const uint8_t* HWY_RESTRICT marks,
                bool* HWY_RESTRICT bad) {
  namespace hn = hwy::HWY_NAMESPACE;
  namespace u = utf8_scan;
  *bad = false;
#if HWY_TARGET == HWY_SCALAR
  // One lane cannot hold the tables: the bytes are looked at one by one.
  for (size_t i = from; i < n;) {
    const uint8_t c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((marks[c >> 4] & marks[16 + (c & 15)]) != 0) return i;
    const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    const uint8_t lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const uint8_t hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (c < 0xC2 || c > 0xF4 || i + len > n || p[i + 1] < lo || p[i + 1] > hi) {
      *bad = true;
      return i;
    }
    for (size_t k = 2; k < len; ++k)
      if ((p[i + k] & 0xC0) != 0x80) {
        *bad = true;
        return i;
      }
    i += len;
  }
  return n;
#else
  const hn::CappedTag<uint8_t, 64> d;
  const size_t lanes = hn::Lanes(d);
  // A block and what it tells: a wrong byte at or before the first marked lead makes the text
  // no UTF-8; the first marked lead is where the caller takes over.
  size_t stop = n;
  auto take = [&](size_t at, intptr_t wrong, intptr_t marked) {
    if (wrong <= marked && wrong < static_cast<intptr_t>(lanes)) {
      *bad = true;
      stop = at + static_cast<size_t>(wrong);
      return true;
    }
    if (marked < static_cast<intptr_t>(lanes)) {
      stop = at + static_cast<size_t>(marked);
      return true;
    }
    return false;
  };
  // The first bytes of the text and its last ones, with the bytes before them, are judged in a
  // copy: zeros before the text's start and after its end, so that a character cut off by the
  // end is wrong there.
  auto padded = [&](size_t at) {
    alignas(64) uint8_t buf[3 + 64] = {};
    for (size_t k = 0; k < 3 + lanes; ++k)
      if (at + k >= 3 && at + k - 3 < n) buf[k] = p[at + k - 3];
    intptr_t wrong, marked;
    u::Judge(d, buf + 3, marks, wrong, marked);
    return take(at, wrong, marked);
  };
  size_t i = from;
  if (i < 3) {
    if (padded(i)) return stop;
    i += lanes;
  }
  for (; i + lanes <= n; i += lanes) {
    intptr_t wrong, marked;
    u::Judge(d, p + i, marks, wrong, marked);
    if (take(i, wrong, marked)) return stop;
  }
  // The last bytes, and the place just past the end where a character the end cuts off shows.
  if (i <= n && padded(i)) return stop;
  return n;
#endif
}

}  // namespace HWY_NAMESPACE
}  // namespace quorvel_search
HWY_AFTER_NAMESPACE();

#endif  // QUORVEL_BASE_UTF8_SCAN_INL_H_
