// Finding a text in GBK bytes at memory speed: a vector compare of two bytes of the text
// (its first and its last) picks the places worth a look, and only those are compared whole.
// Searches may ignore the case of ASCII letters, byte by byte (a byte of a two-byte character
// is never taken for a letter of another case: only the bytes A-Z and a-z are folded).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

class TextFinder {
 public:
  static constexpr size_t npos = std::string_view::npos;
  explicit TextFinder(std::string_view text, bool caseBlind = false);

  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  // The leftmost occurrence in hay at or after from; npos when there is none or the text is
  // empty.
  size_t Find(std::string_view hay, size_t from = 0) const;
  // True when the size() bytes at p are the text.
  bool At(const char* p) const {
    if (caseBlind_) return AtFolded(p);
    const size_t m = text_.size();
    const char* t = text_.data();
    // Short texts in two overlapping words, with no call.
    if (m >= 8 && m <= 16) return Same<uint64_t>(p, t) && Same<uint64_t>(p + m - 8, t + m - 8);
    if (m >= 4 && m < 8) return Same<uint32_t>(p, t) && Same<uint32_t>(p + m - 4, t + m - 4);
    if (m < 4) return p[0] == t[0] && p[m / 2] == t[m / 2] && p[m - 1] == t[m - 1];
    return std::memcmp(p, t, m) == 0;
  }

 private:
  template <class W>
  static bool Same(const char* a, const char* b) {
    W x, y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    return x == y;
  }
  bool AtFolded(const char* p) const;
  friend class TextScan;
  std::string text_;  // lowered where case-blind
  bool caseBlind_;
  // The two bytes the vector compare looks at, and what is or-ed into a byte before the
  // compare (0x20 for a letter whose case does not matter).
  uint8_t first_ = 0, last_ = 0, firstFold_ = 0, lastFold_ = 0;
};

// Successive searches of one text at growing positions. The places a vector compare found are
// kept for the block it looked at, so occurrences that lie close together cost no new scan.
// Between two calls the bytes before the position asked for may change (a replacement written
// over the text it was read from), never those at or after it.
class TextScan {
 public:
  TextScan(const TextFinder& finder, const char* data, size_t size);
  // The leftmost occurrence at or after from (from never less than in the call before);
  // npos when none.
  size_t Next(size_t from) {
    if (have_ && from - base_ < 64) {
      // Short find texts are wholly compared by the vector compare: a place in the block is an
      // occurrence.
      for (uint64_t w = bits_ & (~uint64_t{0} << (from - base_)); w; w &= w - 1) {
        const size_t k = base_ + static_cast<size_t>(__builtin_ctzll(w));
        if (whole_ || f_.At(p_ + k)) return k;
      }
      from = base_ + 64;
    }
    return Search(from);
  }

 private:
  size_t Search(size_t from);
  using BlockFn = size_t (*)(const uint8_t*, size_t, size_t, size_t, uint8_t, uint8_t, uint8_t, uint8_t, uint64_t*);
  const TextFinder& f_;
  BlockFn block_;  // the block scan for this machine's vector instructions
  const char* p_;
  size_t starts_;         // places where an occurrence can start: [0, starts_)
  bool whole_;
  size_t base_ = 0;       // the block [base_, base_ + 64) whose places are in bits_
  uint64_t bits_ = 0;
  bool have_ = false;
};

namespace text_search {
// Every run of the byte c in src[0, n) shrunk to one c (as "cc" replaced by "c" again and again
// until none is left), written to dst, which is src itself or n bytes apart from it. Gives the
// number of bytes written.
size_t SqueezeRuns(const char* src, size_t n, char* dst, char c);
// Valid UTF-8 from `from` (where a character starts, or 0) to n, as far as the first lead byte
// the marks name (c where marks[c >> 4] & marks[16 + (c & 15)] is not 0), which the caller
// looks at itself. Gives n when all of it is valid and holds no marked lead; else the place of
// the first marked lead, the bytes before it being valid; or, with bad set, a place where the
// bytes are no UTF-8 (at or before any marked lead).
size_t Utf8Stop(const char* p, size_t from, size_t n, const uint8_t marks[32], bool& bad);
// The run of three-byte UTF-8 characters at in[0, n) as GB18030 pairs, from `pairs` by code
// point (0x10001 entries, the last 0: a pair's two bytes as memory holds them, or 0 for a
// character that goes another way), written to out: as far as the first byte that starts no
// such character, the first character whose pair is 0, or the end; ASCII may be copied as it
// is and the run go on after it, and the last few characters may be left over. Gives the bytes
// read, and the bytes written in `written`. Up to n bytes at out may be written over.
size_t Utf8ThreesToPairs(const char* in, size_t n, const uint16_t* pairs, char* out, size_t& written);
// The other way: the run of pairs at in[0, n) as three-byte UTF-8 characters, from `threes` by
// first byte << 8 | second (the three bytes as memory holds them, then any byte, or 0 for a
// pair that goes another way), ASCII among them as it is. Up to 3 * n / 2 + 8 bytes at out may
// be written over.
size_t PairsToUtf8Threes(const char* in, size_t n, const uint32_t* threes, char* out, size_t& written);
// The UTF-8 bytes at p in blocks of 64 from `from` (p[end] readable), weighed for the cuts of
// their GB18030 form (base/utf8_gb_cuts.cpp): a lead of three bytes 0, any other byte 1, and
// extra(p, k) for the character at k where it is of two or four bytes, or of three outside
// U+4E00-U+9F7F. Goes past the blocks while their weights together stay below budget: gives the
// first block that reaches it (its weight in weight), or end. passed gets the weights of the
// blocks gone past.
size_t Utf8GbWeigh(const char* p, size_t from, size_t end, int64_t budget, int64_t (*extra)(const uint8_t*, size_t),
                   int64_t& passed, int64_t& weight);
// The name of the vector instruction set searches use on this machine (for benchmarks).
const char* VectorTarget();
// Runs fn once with each vector instruction set this machine can run (tests), then goes back
// to the best one.
void ForEachVectorTarget(void (*fn)(const char* name, void* arg), void* arg);
}  // namespace text_search
