// The block scan and the squeeze are compiled once for every vector instruction set Highway
// knows on this architecture (with the byte compress of AVX-512 VBMI2 too); the best one the
// machine runs is chosen at the first search.
#ifndef HWY_WANT_AVX3_DL
#define HWY_WANT_AVX3_DL
#endif
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "base/text_search.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "base/text_search.h"

#include <cstring>

HWY_BEFORE_NAMESPACE();
namespace quorvel_search {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The first block of 64 places from `from` on (the last one may be shorter) holding a place k
// where (p[k] | fa) == a and (p[k + gap] | fb) == b, with those places as bits; k < end, and
// p[k + gap] readable for every such k. Gives end when there is none.
size_t Block(const uint8_t* HWY_RESTRICT p, size_t from, size_t end, size_t gap, uint8_t a, uint8_t fa, uint8_t b,
             uint8_t fb, uint64_t* HWY_RESTRICT bits) {
  const hn::CappedTag<uint8_t, 64> d;
  const size_t n = hn::Lanes(d);
  const auto va = hn::Set(d, a), vb = hn::Set(d, b), vfa = hn::Set(d, fa), vfb = hn::Set(d, fb);
  size_t base = from;
  for (; base + 64 <= end; base += 64) {
    uint64_t w = 0;
    for (size_t j = 0; j < 64; j += n) {
      const auto x = hn::Or(hn::LoadU(d, p + base + j), vfa);
      const auto y = hn::Or(hn::LoadU(d, p + base + j + gap), vfb);
      const auto m = hn::And(hn::Eq(x, va), hn::Eq(y, vb));
      if (hn::AllFalse(d, m)) continue;
      uint8_t packed[8] = {};
      const size_t bytes = hn::StoreMaskBits(d, m, packed);
      uint64_t part = 0;
      for (size_t k = 0; k < bytes; ++k) part |= static_cast<uint64_t>(packed[k]) << (8 * k);
      w |= part << j;
    }
    if (w) {
      *bits = w;
      return base;
    }
  }
  uint64_t w = 0;
  for (size_t j = 0; base + j < end; ++j)
    if ((p[base + j] | fa) == a && (p[base + j + gap] | fb) == b) w |= uint64_t{1} << j;
  if (!w) return end;
  *bits = w;
  return base;
}

// Every run of byte c in src[0, n) shrunk to one c, written to dst, which may be src itself
// (the output never overtakes the input). Gives the size written.
size_t Squeeze(const uint8_t* src, size_t n, uint8_t* dst, uint8_t c) {
  if (n == 0) return 0;
  const hn::CappedTag<uint8_t, 64> d;
  const size_t lanes = hn::Lanes(d);
  const auto vc = hn::Set(d, c);
  dst[0] = src[0];
  size_t i = 1, o = 1;
  uint8_t before = src[0];  // the input byte before i
  if (n >= lanes + 1) {
    // Each block and the bytes just before it are loaded before anything is stored over them.
    auto x = hn::LoadU(d, src + 1), prev = hn::LoadU(d, src);
    for (;;) {
      const auto keep = hn::Not(hn::And(hn::Eq(x, vc), hn::Eq(prev, vc)));
      const size_t next = i + lanes;
      const bool more = next + lanes <= n;
      before = src[next - 1];
      auto nx = x, nprev = prev;
      if (more) {
        nx = hn::LoadU(d, src + next);
        nprev = hn::LoadU(d, src + next - 1);
      }
      if (o == i && src == dst && hn::AllTrue(d, keep)) o += lanes;  // nothing moves yet
      else o += hn::CompressStore(x, keep, d, dst + o);
      i = next;
      if (!more) break;
      x = nx;
      prev = nprev;
    }
  }
  for (; i < n; ++i) {
    const uint8_t b = src[i];
    if (b != c || before != c) dst[o++] = b;
    before = b;
  }
  return o;
}

int64_t Target() { return HWY_TARGET; }

// NOLINTNEXTLINE(google-readability-namespace-comments)
}  // namespace HWY_NAMESPACE
}  // namespace quorvel_search
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

namespace quorvel_search {
HWY_EXPORT(Block);
HWY_EXPORT(Squeeze);
HWY_EXPORT(Target);
}  // namespace quorvel_search

namespace {

// The block scan chosen for this machine; looked up once per search, not once per block.
size_t (*ChosenBlock())(const uint8_t*, size_t, size_t, size_t, uint8_t, uint8_t, uint8_t, uint8_t, uint64_t*) {
  hwy::ChosenTarget& chosen = hwy::GetChosenTarget();
  if (!chosen.IsInitialized()) chosen.Update(hwy::SupportedTargets());
  return HWY_DYNAMIC_DISPATCH(quorvel_search::Block);
}

uint8_t Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c | 0x20) : static_cast<uint8_t>(c); }
bool Letter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

}  // namespace

TextFinder::TextFinder(std::string_view text, bool caseBlind) : text_(text), caseBlind_(caseBlind) {
  if (caseBlind_) {
    bool letters = false;
    for (char& c : text_) {
      letters = letters || Letter(c);
      c = static_cast<char>(Fold(c));
    }
    caseBlind_ = letters;  // without letters the case of the text never matters
  }
  if (text_.empty()) return;
  first_ = static_cast<uint8_t>(text_.front());
  last_ = static_cast<uint8_t>(text_.back());
  if (caseBlind_) {
    firstFold_ = Letter(text_.front()) ? 0x20 : 0;
    lastFold_ = Letter(text_.back()) ? 0x20 : 0;
  }
}

bool TextFinder::AtFolded(const char* p) const {
  const size_t m = text_.size();
  for (size_t k = 0; k < m; ++k)
    if (static_cast<char>(Fold(p[k])) != text_[k]) return false;
  return true;
}

size_t TextFinder::Find(std::string_view hay, size_t from) const {
  if (text_.empty() || from > hay.size()) return npos;
  if (!caseBlind_ && text_.size() == 1) {
    const void* q = std::memchr(hay.data() + from, text_[0], hay.size() - from);
    return q ? static_cast<size_t>(static_cast<const char*>(q) - hay.data()) : npos;
  }
  TextScan scan(*this, hay.data(), hay.size());
  return scan.Next(from);
}

TextScan::TextScan(const TextFinder& finder, const char* data, size_t size)
    : f_(finder),
      block_(ChosenBlock()),
      p_(data),
      starts_(finder.empty() || size < finder.size() ? 0 : size - finder.size() + 1),
      whole_(finder.size() <= 2) {}

size_t TextScan::Search(size_t from) {
  const size_t m = f_.size();
  while (from < starts_) {
    if (!have_ || from < base_ || from >= base_ + 64) {
      base_ = block_(reinterpret_cast<const uint8_t*>(p_), from, starts_, m - 1, f_.first_, f_.firstFold_, f_.last_,
                     f_.lastFold_, &bits_);
      have_ = base_ < starts_;
      if (!have_) return TextFinder::npos;
      from = base_;
    }
    for (uint64_t w = bits_ & (~uint64_t{0} << (from - base_)); w; w &= w - 1) {
      size_t k = base_ + static_cast<size_t>(__builtin_ctzll(w));
      if (whole_ || f_.At(p_ + k)) return k;
    }
    from = base_ + 64;
  }
  return TextFinder::npos;
}

namespace text_search {

size_t SqueezeRuns(const char* src, size_t n, char* dst, char c) {
  return HWY_DYNAMIC_DISPATCH(quorvel_search::Squeeze)(reinterpret_cast<const uint8_t*>(src), n,
                                                       reinterpret_cast<uint8_t*>(dst), static_cast<uint8_t>(c));
}

const char* VectorTarget() { return hwy::TargetName(HWY_DYNAMIC_DISPATCH(quorvel_search::Target)()); }

void ForEachVectorTarget(void (*fn)(const char* name, void* arg), void* arg) {
  for (int64_t t : hwy::SupportedAndGeneratedTargets()) {
    hwy::SetSupportedTargetsForTest(t);
    fn(hwy::TargetName(t), arg);
  }
  hwy::SetSupportedTargetsForTest(0);
}

}  // namespace text_search

#endif  // HWY_ONCE
