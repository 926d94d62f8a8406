#include "base/utf8_gb_cuts.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "base/gbk.h"
#include "base/text_search.h"


namespace {

// Each byte is weighed so that a character's weights add up to its usual GB18030 size: a lead
// of three bytes weighs 0 and every other byte 1 (ASCII 1, two- and three-byte characters 2,
// four-byte ones 4). The characters that may differ are told by their first two bytes ("hard")
// and looked up; three-byte characters from U+4E00 to U+9F7F, the common Chinese ones, are all
// two bytes in GBK and need no look. (A few characters outside the BMP are two bytes.)
inline bool ThreeLead(uint8_t c) { return c >= 0xE0 && c <= 0xEF; }

inline bool Hard(const uint8_t* p, size_t k, size_t n) {
  const uint8_t c = p[k];
  if (c < 0xC2) return false;
  if (c <= 0xDF || c >= 0xF0) return true;
  if (c >= 0xE5 && c <= 0xE8) return false;
  const uint8_t next = k + 1 < n ? p[k + 1] : 0;
  if (c == 0xE4) return next < 0xB8;
  if (c == 0xE9) return next > 0xBD;
  return true;
}

// Whether each code point below U+10000 is four bytes in GB18030, a word of 64 at a time, filled
// the first time one of them is asked about (by any thread: each fills it the same way).
class FourByteBits {
 public:
  bool Of(uint32_t cp) {
    const size_t w = cp >> 6;
    if (!filled_[w].load(std::memory_order_acquire)) Fill(w);
    return words_[w].load(std::memory_order_relaxed) >> (cp & 63) & 1;
  }

 private:
  void Fill(size_t w) {
    uint64_t bits = 0;
    for (uint32_t k = 0; k < 64; ++k) {
      const uint32_t cp = static_cast<uint32_t>(w << 6) | k;
      if (cp < 0x80 || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
      std::string u;
      gbk::AppendUtf8(cp, u);
      char gb[4];
      if (gbk::GbOfChar(u, gb) == 4) bits |= uint64_t{1} << k;
    }
    words_[w].store(bits, std::memory_order_relaxed);
    filled_[w].store(true, std::memory_order_release);
  }
  std::atomic<uint64_t> words_[1024] = {};
  std::atomic<bool> filled_[1024] = {};
};

FourByteBits& FourBytes() {
  static FourByteBits bits;
  return bits;
}

// What a hard character's GB18030 size adds to its weights.
inline int64_t Extra(const uint8_t* p, size_t k, size_t n) {
  if (p[k] >= 0xF0) {
    char gb[4];
    const std::string_view u(reinterpret_cast<const char*>(p + k), std::min<size_t>(4, n - k));
    return static_cast<int64_t>(gbk::GbOfChar(u, gb)) - 4;
  }
  const uint32_t cp = p[k] >= 0xE0 ? (p[k] & 0x0Fu) << 12 | (p[k + 1] & 0x3Fu) << 6 | (p[k + 2] & 0x3Fu)
                                   : (p[k] & 0x1Fu) << 6 | (p[k + 1] & 0x3Fu);
  return FourBytes().Of(cp) ? 2 : 0;
}

// Extra for the vector weighing, which reads a byte past a block: the character is whole there.
int64_t ExtraAt(const uint8_t* p, size_t k) { return Extra(p, k, k + 4); }

// The weights and extras of the bytes [i, i + len).
int64_t BlockOneByOne(const uint8_t* p, size_t i, size_t len, size_t n) {
  int64_t w = 0;
  for (size_t k = i; k < i + len; ++k) {
    w += ThreeLead(p[k]) ? 0 : 1;
    if (Hard(p, k, n)) w += Extra(p, k, n);
  }
  return w;
}

constexpr size_t kBlock = 64;

}  // namespace

std::vector<Utf8GbCut> Utf8GbCuts(std::string_view utf8, size_t step, size_t& gbSize) {
  std::vector<Utf8GbCut> cuts;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(utf8.data());
  const size_t n = utf8.size();
  uint64_t next = step;
  // gb: the weights of the bytes before i and the extras of the hard characters starting before
  // i; the GB18030 size of those bytes where i starts a character.
  int64_t gb = 0;
  size_t i = 0;
  while (i < n) {
    size_t len;
    int64_t add;
    if (step != 0 && i + kBlock < n) {
      // The blocks with a byte after them, in vector instructions as far as one that needs a look.
      const size_t end = i + (n - 1 - i) / kBlock * kBlock;
      int64_t passed = 0, weight = 0;
      const size_t stop =
          text_search::Utf8GbWeigh(utf8.data(), i, end, static_cast<int64_t>(next) - gb, &ExtraAt, passed, weight);
      gb += passed;
      i = stop;
      if (stop == end) continue;
      len = kBlock;
      add = weight;
    } else {
      len = std::min(kBlock, n - i);
      add = BlockOneByOne(p, i, len, n);
    }
    if (step == 0 || gb + add < static_cast<int64_t>(next)) {
      gb += add;
      i += len;
      continue;
    }
    // A cut may lie in this block: character by character from the one holding i.
    size_t j = i;
    while (j > 0 && (p[j] & 0xC0) == 0x80) --j;
    if (j < i) {
      gb -= (ThreeLead(p[j]) ? 0 : 1) + static_cast<int64_t>(i - j - 1);
      if (Hard(p, j, n)) gb -= Extra(p, j, n);
    }
    while (j < i + len) {
      const uint8_t c = p[j];
      const size_t ulen = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
      int64_t size = ulen == 1 ? 1 : ulen == 4 ? 4 : 2;
      if (ulen > 1 && Hard(p, j, n)) size += Extra(p, j, n);
      for (; static_cast<int64_t>(next) < gb + size; next += step) cuts.push_back({j, static_cast<size_t>(next - gb)});
      gb += size;
      j += ulen;
    }
    i = j;
  }
  gbSize = static_cast<size_t>(gb);
  return cuts;
}
