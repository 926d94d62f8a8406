// The block scan, the squeeze, the UTF-8 check and the runs between UTF-8 and GB18030 are
// compiled once for every vector instruction set Highway knows on this architecture (with the
// byte compress of AVX-512 VBMI2 too); the best one the machine runs is chosen at the first
// search.
#ifndef HWY_WANT_AVX3_DL
#define HWY_WANT_AVX3_DL
#endif
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "base/text_search.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "base/text_search.h"
#include "base/utf8_scan-inl.h"
#include "base/utf8_gb_runs-inl.h"
#include "base/utf8_gb_weigh-inl.h"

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

// NOLINTNEXTLINE(google-readability-namespace-comments)
}  // namespace HWY_NAMESPACE
}  // namespace quorvel_search
HWY_AFTER_NAMESPACE();

#if HWY_ONCE

#include <atomic>
#if HWY_ARCH_X86
#include <cpuid.h>
#endif

namespace {

using BlockFn = size_t (*)(const uint8_t*, size_t, size_t, size_t, uint8_t, uint8_t, uint8_t, uint8_t, uint64_t*);
using SqueezeFn = size_t (*)(const uint8_t*, size_t, uint8_t*, uint8_t);
using Utf8Fn = size_t (*)(const uint8_t*, size_t, size_t, const uint8_t*, bool*);
using ThreesFn = size_t (*)(const uint8_t*, size_t, const uint16_t*, uint8_t*, size_t*);
using PairsFn = size_t (*)(const uint8_t*, size_t, const uint32_t*, uint8_t*, size_t*);
using WeighFn = size_t (*)(const uint8_t*, size_t, size_t, int64_t, int64_t (*)(const uint8_t*, size_t), int64_t*,
                           int64_t*);
struct Kernels {
  int64_t target;
  BlockFn block;
  SqueezeFn squeeze;
  Utf8Fn utf8;
  ThreesFn threes;
  PairsFn pairs;
  WeighFn weigh;
};

// The instruction sets compiled here, best first, the baseline last. The choice among them is
// made here rather than by Highway's library, whose start-up work every process would pay for.
#define QUORVEL_KERNELS(NS, T) \
  { T, &quorvel_search::NS::Block, &quorvel_search::NS::Squeeze, &quorvel_search::NS::Utf8Stop, \
    &quorvel_search::NS::ThreesToPairs, &quorvel_search::NS::PairsToThrees, &quorvel_search::NS::GbWeigh }
const Kernels kCompiled[] = {
#if HWY_ARCH_X86
#if HWY_TARGETS & HWY_AVX3_DL
    QUORVEL_KERNELS(N_AVX3_DL, HWY_AVX3_DL),
#endif
#if HWY_TARGETS & HWY_AVX3
    QUORVEL_KERNELS(N_AVX3, HWY_AVX3),
#endif
#if HWY_TARGETS & HWY_AVX2
    QUORVEL_KERNELS(N_AVX2, HWY_AVX2),
#endif
#if HWY_TARGETS & HWY_SSE4
    QUORVEL_KERNELS(N_SSE4, HWY_SSE4),
#endif
#if HWY_TARGETS & HWY_SSSE3
    QUORVEL_KERNELS(N_SSSE3, HWY_SSSE3),
#endif
#endif
    {HWY_STATIC_TARGET, &quorvel_search::HWY_STATIC_DISPATCH(Block), &quorvel_search::HWY_STATIC_DISPATCH(Squeeze),
     &quorvel_search::HWY_STATIC_DISPATCH(Utf8Stop), &quorvel_search::HWY_STATIC_DISPATCH(ThreesToPairs),
     &quorvel_search::HWY_STATIC_DISPATCH(PairsToThrees), &quorvel_search::HWY_STATIC_DISPATCH(GbWeigh)},
};
#undef QUORVEL_KERNELS
constexpr size_t kCount = sizeof kCompiled / sizeof kCompiled[0];

// Whether this processor (and the system, for the vector registers it saves) runs the code
// compiled for target: every feature that target's code may use.
bool Runs(int64_t target) {
#if HWY_ARCH_X86
  struct Cpu {
    bool ssse3 = false, sse4 = false, avx2 = false, avx3 = false, avx3dl = false;
  };
  static const Cpu cpu = [] {
    Cpu f;
    unsigned a, b, c1, d;
    if (!__get_cpuid(1, &a, &b, &c1, &d)) return f;
    auto bit = [](unsigned v, int k) { return (v >> k & 1) != 0; };
    unsigned b7 = 0, c7 = 0, a71 = 0;
    if (__get_cpuid_max(0, nullptr) >= 7) {
      unsigned x, y;
      __cpuid_count(7, 0, x, b7, c7, y);
      __cpuid_count(7, 1, a71, x, y, d);
    }
    uint64_t xcr0 = 0;
    if (bit(c1, 27)) {  // the system saves extended registers (OSXSAVE)
      unsigned lo, hi;
      __asm__ volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
      xcr0 = (static_cast<uint64_t>(hi) << 32) | lo;
    }
    f.ssse3 = bit(c1, 9);
    f.sse4 = f.ssse3 && bit(c1, 19) && bit(c1, 20) && bit(c1, 1) && bit(c1, 25);  // + pclmul, aes
    f.avx2 = f.sse4 && (xcr0 & 0x6) == 0x6 && bit(c1, 28) && bit(b7, 5) && bit(b7, 3) && bit(b7, 8) &&
             bit(c1, 12) && bit(c1, 29);  // avx, avx2, bmi, bmi2, fma, f16c
    f.avx3 = f.avx2 && (xcr0 & 0xE6) == 0xE6 && bit(b7, 16) && bit(b7, 17) && bit(b7, 30) && bit(b7, 31);
    f.avx3dl = f.avx3 && bit(c7, 10) && bit(c7, 1) && bit(c7, 6) && bit(c7, 9) && bit(a71, 4) && bit(c7, 12) &&
               bit(c7, 14);  // vpclmulqdq, vbmi, vbmi2, vaes, avx-vnni, bitalg, vpopcntdq
    return f;
  }();
  switch (target) {
    case HWY_AVX3_DL: return cpu.avx3dl;
    case HWY_AVX3: return cpu.avx3;
    case HWY_AVX2: return cpu.avx2;
    case HWY_SSE4: return cpu.sse4;
    case HWY_SSSE3: return cpu.ssse3;
    default: break;
  }
#endif
  return target == HWY_STATIC_TARGET;
}

// The kernels in use: the best this machine runs, unless a test asked for others.
std::atomic<int> forced{-1};
const Kernels& Chosen() {
  static const size_t best = [] {
    size_t k = 0;
    while (k + 1 < kCount && !Runs(kCompiled[k].target)) ++k;
    return k;
  }();
  const int f = forced.load(std::memory_order_relaxed);
  return kCompiled[f >= 0 ? static_cast<size_t>(f) : best];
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
      block_(Chosen().block),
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
  return Chosen().squeeze(reinterpret_cast<const uint8_t*>(src), n, reinterpret_cast<uint8_t*>(dst),
                          static_cast<uint8_t>(c));
}

size_t Utf8Stop(const char* p, size_t from, size_t n, const uint8_t marks[32], bool& bad) {
  return Chosen().utf8(reinterpret_cast<const uint8_t*>(p), from, n, marks, &bad);
}

size_t Utf8ThreesToPairs(const char* in, size_t n, const uint16_t* pairs, char* out, size_t& written) {
  return Chosen().threes(reinterpret_cast<const uint8_t*>(in), n, pairs, reinterpret_cast<uint8_t*>(out), &written);
}

size_t PairsToUtf8Threes(const char* in, size_t n, const uint32_t* threes, char* out, size_t& written) {
  return Chosen().pairs(reinterpret_cast<const uint8_t*>(in), n, threes, reinterpret_cast<uint8_t*>(out), &written);
}

size_t Utf8GbWeigh(const char* p, size_t from, size_t end, int64_t budget, int64_t (*extra)(const uint8_t*, size_t),
                   int64_t& passed, int64_t& weight) {
  return Chosen().weigh(reinterpret_cast<const uint8_t*>(p), from, end, budget, extra, &passed, &weight);
}

const char* VectorTarget() { return hwy::TargetName(Chosen().target); }

void ForEachVectorTarget(void (*fn)(const char* name, void* arg), void* arg) {
  for (size_t k = 0; k < kCount; ++k) {
    if (!Runs(kCompiled[k].target)) continue;
    forced.store(static_cast<int>(k));
    fn(hwy::TargetName(kCompiled[k].target), arg);
  }
  forced.store(-1);
}

}  // namespace text_search

#endif  // HWY_ONCE
