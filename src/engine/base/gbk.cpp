#include "base/gbk.h"

#include <iconv.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/text_search.h"

namespace gbk {
namespace {

// One converter per direction; iconv_t is not thread safe, the program has one thread but the
// tests may not.
struct Converter {
  iconv_t cd;
  std::mutex m;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
};

Converter& ToUtf8Conv() {
  static Converter c("UTF-8", "GB18030");
  return c;
}
Converter& FromUtf8Conv() {
  static Converter c("GB18030", "UTF-8");
  return c;
}

// Converts s; each byte that cannot be converted is handed to bad(byte, out) and skipped.
template <class Bad>
std::string Convert(Converter& conv, std::string_view s, Bad bad) {
  std::string out;
  out.reserve(s.size() * 3 / 2 + 4);
  std::lock_guard<std::mutex> lock(conv.m);
  iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(s.data());
  size_t inLeft = s.size();
  char buf[4096];
  while (inLeft > 0) {
    char* o = buf;
    size_t oLeft = sizeof buf;
    size_t r = iconv(conv.cd, &in, &inLeft, &o, &oLeft);
    out.append(buf, o - buf);
    if (r == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (cut at the end): give up one byte and go on.
      bad(static_cast<unsigned char>(*in), out);
      ++in;
      --inLeft;
      iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

// Texts are converted a character at a time through tables of what iconv makes of a GBK byte
// pair alone and of a character of the Basic Multilingual Plane alone. iconv is stateless for
// both encodings, so a text converts to the same bytes either way; a text with anything a table
// cannot hold (a four-byte sequence, a byte or character iconv refuses alone) goes to iconv
// whole. Each table is filled whole when a long text first comes (or once many characters were
// asked about one by one), from iconv itself in one call over every entry (a few milliseconds),
// so that the loops are plain lookups; until then, or should that fill not add up, the table
// fills itself as characters are met.
//
// An entry is the bytes of the result, the first in the low byte, in four bytes so that the
// tables stay small enough to be read from cache: 0 is not asked yet, kRefused left to iconv
// (no result starts with FF); their count follows from the bytes. An entry with bytes is above
// kRefused.
using Entry = uint32_t;
constexpr Entry kRefused = 0xFF;
std::atomic<Entry> g_toUtf8[0x10000];    // by lead << 8 | trail
std::atomic<Entry> g_fromUtf8[0x10000];  // by code point
std::atomic<bool> g_tablesOff{false};
// Once a table is filled whole, the loops of long texts take their common characters from a
// second form of it, whole runs at a time: by code point the pair of each character GB18030
// writes in two bytes, by pair the three bytes of UTF-8 of each pair they are for, each as
// memory holds it. Anything else is 0 there and goes the first way. Written once, before its
// flag.
uint16_t g_pairOf[0x10000 + 1];  // the vector lookups read one past the last
uint32_t g_threeOf[0x10000];
std::atomic<bool> g_pairOfReady{false}, g_threeOfReady{false};
std::atomic<bool> g_fillWhole{true};  // false: tests leave the tables to fill as characters are met
// A short text (the names and paths of a start-up) has its characters looked up one by one; a
// table is filled whole for a longer text, or once short ones have asked iconv about many
// characters, so that converting a few names never pays for a whole fill.
constexpr size_t kFillWholeFrom = 256;  // bytes
constexpr int kAskedBeforeWhole = 128;   // characters
std::atomic<int> g_asked{0};
bool WorthFillingWhole(std::string_view s) {
  return s.size() >= kFillWholeFrom || g_asked.load(std::memory_order_relaxed) >= kAskedBeforeWhole;
}

size_t PairIndex(unsigned char lead, unsigned char trail) { return size_t{lead} << 8 | trail; }

Entry Pack(std::string_view b) {
  Entry v = 0;
  for (size_t i = 0; i < b.size(); ++i) v |= Entry{static_cast<unsigned char>(b[i])} << (8 * i);
  return v;
}

// The counts of an entry's bytes: UTF-8 of two or three, GB18030 of two or four.
inline size_t Utf8Count(Entry e) { return (e & 0xFF) < 0xE0 ? 2 : 3; }
inline size_t GbCount(Entry e) { return ((e >> 8) & 0xFF) - 0x30u < 10 ? 4 : 2; }

// The UTF-8 character at s[i] (2 or 3 bytes, valid), or 0.
inline uint32_t Bmp(std::string_view s, size_t i, size_t& len) {
  unsigned char c = s[i];
  if (c >= 0xC2 && c <= 0xDF && i + 1 < s.size()) {
    unsigned char d = s[i + 1];
    if ((d & 0xC0) != 0x80) return 0;
    len = 2;
    return (c & 0x1F) << 6 | (d & 0x3F);
  }
  if ((c & 0xF0) == 0xE0 && i + 2 < s.size()) {
    unsigned char d = s[i + 1], e = s[i + 2];
    if ((d & 0xC0) != 0x80 || (e & 0xC0) != 0x80 || (c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0)) return 0;
    len = 3;
    return (c & 0x0F) << 12 | (d & 0x3F) << 6 | (e & 0x3F);
  }
  return 0;
}

// The entry for what iconv made of one pair: one character of the BMP past ASCII, or kRefused.
Entry PairResult(std::string_view u) {
  size_t len = 0;
  uint32_t cp = u.empty() ? 0 : Bmp(u, 0, len);
  return cp < 0x80 || len != u.size() ? kRefused : Pack(u);
}

// What iconv makes of the pair alone.
Entry PairEntry(unsigned char lead, unsigned char trail) {
  std::atomic<Entry>& slot = g_toUtf8[PairIndex(lead, trail)];
  Entry v = slot.load(std::memory_order_relaxed);
  if (v) return v;
  g_asked.fetch_add(1, std::memory_order_relaxed);
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  bool bad = false;
  std::string u = Convert(ToUtf8Conv(), std::string_view(pair, 2), [&bad](unsigned char, std::string&) { bad = true; });
  v = bad ? kRefused : PairResult(u);
  slot.store(v, std::memory_order_relaxed);
  return v;
}

// What iconv makes of the character (its UTF-8 bytes utf8) alone, or kRefused.
// The entry for what iconv made of one character: a GB18030 character past ASCII, or kRefused.
Entry CharResult(std::string_view g) {
  if ((g.size() != 2 && g.size() != 4) || static_cast<unsigned char>(g[0]) < 0x81) return kRefused;
  const Entry v = Pack(g);
  return GbCount(v) == g.size() ? v : kRefused;
}

Entry CharEntry(uint32_t cp, std::string_view utf8) {
  std::atomic<Entry>& slot = g_fromUtf8[cp];
  Entry v = slot.load(std::memory_order_relaxed);
  if (v) return v;
  g_asked.fetch_add(1, std::memory_order_relaxed);
  bool bad = false;
  std::string g = Convert(FromUtf8Conv(), utf8, [&bad](unsigned char, std::string&) { bad = true; });
  v = bad ? kRefused : CharResult(g);
  slot.store(v, std::memory_order_relaxed);
  return v;
}

// Length of the character iconv wrote at out[at] (before end), or 0 when it is cut short.
size_t Utf8Len(std::string_view out, size_t at) {
  const unsigned char c = out[at];
  const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return at + len <= out.size() ? len : 0;
}
size_t GbLen(std::string_view out, size_t at) {
  if (static_cast<unsigned char>(out[at]) < 0x80) return 1;
  if (at + 1 >= out.size()) return 0;
  const unsigned char d = out[at + 1];
  const size_t len = d >= 0x30 && d <= 0x39 ? 4 : 2;
  return at + len <= out.size() ? len : 0;
}

// Fills table from one iconv call over `in`, the sources of the keys one after another: the
// keys in order, each of `width(key)` bytes (0: not in `in`, left refused); the results are
// told apart by resultLen and made entries by entryOf. A source iconv refuses is refused and the
// call goes on past it. False, with the table left as it was, when the results do not add up
// to one per source.
template <class Width, class Len, class EntryOf>
bool FillTable(std::atomic<Entry>* table, Converter& conv, const std::string& in, Width width, Len resultLen,
               EntryOf entryOf) {
  std::vector<Entry> v(0x10000, 0);
  std::string out(in.size() * 2 + 16, '\0');
  size_t key = 0, srcAt = 0, outAt = 0;
  // Hands the results written so far to the keys whose sources end at or before `upTo`.
  auto take = [&](size_t upTo, size_t written) {
    for (; key < 0x10000; ++key) {
      const size_t w = width(key);
      if (!w) {
        v[key] = kRefused;
        continue;
      }
      if (srcAt + w > upTo) break;
      if (outAt >= written) return false;
      const std::string_view produced(out.data(), written);
      const size_t len = resultLen(produced, outAt);
      if (!len) return false;
      v[key] = entryOf(produced.substr(outAt, len));
      outAt += len;
      srcAt += w;
    }
    return outAt == written;
  };
  {
    std::lock_guard<std::mutex> lock(conv.m);
    if (conv.cd == reinterpret_cast<iconv_t>(-1)) return false;
    iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    char* ip = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char* op = out.data();
    size_t outLeft = out.size();
    for (;;) {
      const size_t r = iconv(conv.cd, &ip, &inLeft, &op, &outLeft);
      const size_t at = static_cast<size_t>(ip - in.data());
      if (!take(at, static_cast<size_t>(op - out.data()))) return false;
      if (r != static_cast<size_t>(-1)) break;
      // Refused: the source of the next key, which must start here.
      if (errno != EILSEQ || at != srcAt) return false;
      while (key < 0x10000 && !width(key)) v[key++] = kRefused;
      if (key == 0x10000) return false;
      const size_t w = width(key);
      v[key++] = kRefused;
      ip += w;
      inLeft -= w;
      srcAt += w;
      iconv(conv.cd, nullptr, nullptr, nullptr, nullptr);
    }
    if (key != 0x10000 || srcAt != in.size()) return false;
  }
  for (size_t k = 0; k < 0x10000; ++k)
    if (v[k]) table[k].store(v[k], std::memory_order_relaxed);
  return true;
}

// Source widths: every pair with a lead 81-FE and a trail 40-FE; every BMP character past
// ASCII but the surrogates.
size_t PairWidth(size_t key) {
  const size_t lead = key >> 8, trail = key & 0xFF;
  return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE ? 2 : 0;
}
size_t CharWidth(size_t cp) {
  if (cp < 0x80 || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return cp < 0x800 ? 2 : 3;
}

void FillToUtf8() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!g_fillWhole.load(std::memory_order_relaxed)) return;
    std::string in;
    in.reserve(126 * 191 * 2);
    for (size_t k = 0; k < 0x10000; ++k)
      if (PairWidth(k)) in += static_cast<char>(k >> 8), in += static_cast<char>(k & 0xFF);
    if (!FillTable(g_toUtf8, ToUtf8Conv(), in, PairWidth, Utf8Len, PairResult)) return;
    for (size_t k = 0; k < 0x10000; ++k) {
      const Entry e = g_toUtf8[k].load(std::memory_order_relaxed);
      const char three[4] = {static_cast<char>(e), static_cast<char>(e >> 8), static_cast<char>(e >> 16), 0};
      if (e > kRefused && Utf8Count(e) == 3) std::memcpy(&g_threeOf[k], three, 4);
    }
    g_threeOfReady.store(true, std::memory_order_release);
  });
}

void FillFromUtf8() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (!g_fillWhole.load(std::memory_order_relaxed)) return;
    std::string in;
    in.reserve(0x10000 * 3);
    for (uint32_t cp = 0; cp < 0x10000; ++cp)
      if (CharWidth(cp)) AppendUtf8(cp, in);
    if (!FillTable(g_fromUtf8, FromUtf8Conv(), in, CharWidth, GbLen, CharResult)) return;
    for (size_t cp = 0; cp < 0x10000; ++cp) {
      const Entry e = g_fromUtf8[cp].load(std::memory_order_relaxed);
      const char pair[2] = {static_cast<char>(e), static_cast<char>(e >> 8)};
      if (e > kRefused && GbCount(e) == 2) std::memcpy(&g_pairOf[cp], pair, 2);
    }
    g_pairOfReady.store(true, std::memory_order_release);
  });
}

// Eight bytes from p that are all ASCII.
inline bool Ascii8(const unsigned char* p) {
  uint64_t w;
  std::memcpy(&w, p, 8);
  return (w & 0x8080808080808080ull) == 0;
}

// Copies the ASCII run at in[i] to o, eight bytes at a time while it lasts; both move past it.
inline void CopyAscii(const unsigned char* in, size_t n, size_t& i, char*& o) {
  while (i + 8 <= n && Ascii8(in + i)) {
    std::memcpy(o, in + i, 8);
    o += 8;
    i += 8;
  }
  while (i < n && in[i] < 0x80) *o++ = static_cast<char>(in[i++]);
}

// An entry's bytes at o, four written whatever their count (the buffer has room past the end),
// so that a character is one store.
inline void Put(Entry e, char* o) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(o, &e, 4);
  } else {
    o[0] = static_cast<char>(e);
    o[1] = static_cast<char>(e >> 8);
    o[2] = static_cast<char>(e >> 16);
    o[3] = static_cast<char>(e >> 24);
  }
}

// Whole files go through these, so they write into a buffer sized for the result (a pair is at
// most three bytes of UTF-8; a UTF-8 character at most twice its length in GB18030, and then
// only where GB18030 writes it in four bytes) instead of growing a string a byte at a time.
bool TableToUtf8(std::string_view s, std::string& out) {
  if (WorthFillingWhole(s)) FillToUtf8();
  const size_t n = s.size();
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  out.resize(n + n / 2 + 8);
  char* const first = out.data();
  char* o = first;
  const bool threes = g_threeOfReady.load(std::memory_order_acquire);
  for (size_t i = 0; i < n;) {
    if (in[i] < 0x80) {
      CopyAscii(in, n, i, o);
      continue;
    }
    // Common characters a run at a time where their UTF-8 is known.
    if (threes) {
      size_t written = 0;
      i += text_search::PairsToUtf8Threes(s.data() + i, n - i, g_threeOf, o, written);
      o += written;
      if (i >= n || in[i] < 0x80) continue;
    }
    const unsigned char c = in[i];
    if (i + 1 >= n) return false;
    // Pairs outside the table's ranges are never filled in: they are asked about and refused.
    Entry e = g_toUtf8[PairIndex(c, in[i + 1])].load(std::memory_order_relaxed);
    if (e <= kRefused) {
      if (c == 0x80 || c == 0xFF || in[i + 1] < 0x40 || in[i + 1] == 0xFF) return false;
      if (!e) e = PairEntry(c, in[i + 1]);
      if (e == kRefused) return false;
    }
    Put(e, o);
    o += Utf8Count(e);
    i += 2;
  }
  out.resize(static_cast<size_t>(o - first));
  return true;
}

bool TableFromUtf8(std::string_view s, std::string& out) {
  if (WorthFillingWhole(s)) FillFromUtf8();
  const size_t n = s.size();
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  // Room for the usual result, never longer than the text: only a character GB18030 writes in
  // four bytes comes out longer than its UTF-8, and more room is made once one has. Room that
  // is never written costs its filling with zeros.
  out.resize(n + 8);
  char* first = out.data();
  char* end = first + out.size();
  char* o = first;
  // Keeps room for the rest of the text at its length (ASCII and two-byte results fit in that),
  // growing to its longest after a four-byte result took more.
  auto keepRoom = [&](size_t i) {
    if (static_cast<size_t>(end - o) >= n - i + 8) return;
    const size_t at = static_cast<size_t>(o - first);
    out.resize(at + 2 * (n - i) + 8);
    first = out.data();
    end = first + out.size();
    o = first + at;
  };
  const bool pairs = g_pairOfReady.load(std::memory_order_acquire);
  for (size_t i = 0; i < n;) {
    if (in[i] < 0x80) {
      CopyAscii(in, n, i, o);
      continue;
    }
    // Three-byte characters (all of CJK) first, a run at a time where the pairs are known. The
    // surrogates are refused by the table.
    if (pairs && (in[i] & 0xF0) == 0xE0) {
      size_t written = 0;
      i += text_search::Utf8ThreesToPairs(s.data() + i, n - i, g_pairOf, o, written);
      o += written;
      if (i >= n || in[i] < 0x80) continue;
    }
    const unsigned char c = in[i];
    if ((c & 0xF0) == 0xE0 && i + 2 < n) {
      const unsigned char d = in[i + 1] ^ 0x80, f = in[i + 2] ^ 0x80;
      const uint32_t cp = (c & 0x0Fu) << 12 | uint32_t{d} << 6 | f;
      if ((d | f) < 0x40 && cp >= 0x800) {
        Entry e = g_fromUtf8[cp].load(std::memory_order_relaxed);
        if (!e) e = CharEntry(cp, s.substr(i, 3));
        if (e == kRefused) return false;
        Put(e, o);
        const size_t count = GbCount(e);
        o += count;
        i += 3;
        if (count == 4) [[unlikely]]
          keepRoom(i);
        continue;
      }
    }
    size_t len = 0;
    const uint32_t cp = Bmp(s, i, len);
    if (!cp) return false;
    Entry e = g_fromUtf8[cp].load(std::memory_order_relaxed);
    if (!e) e = CharEntry(cp, s.substr(i, len));
    if (e == kRefused) return false;
    Put(e, o);
    const size_t count = GbCount(e);
    o += count;
    i += len;
    if (count == 4) [[unlikely]]
      keepRoom(i);
  }
  out.resize(static_cast<size_t>(o - first));
  return true;
}

// Valid UTF-8 whose every character past ASCII `take(bytes, count)` takes, told byte by byte:
// for the characters the vector check leaves to its caller.
template <class Take>
bool ValidUtf8(std::string_view s, Take take) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Three-byte characters (all of CJK) first.
    if ((c & 0xF0) == 0xE0) {
      if (i + 3 > n) return false;
      const unsigned char d = p[i + 1], e = p[i + 2];
      if ((d & 0xC0) != 0x80 || (e & 0xC0) != 0x80 || (c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0))
        return false;
      if (!take(p + i, 3)) return false;
      i += 3;
    } else if (c >= 0xC2 && c <= 0xDF) {
      if (i + 2 > n || (p[i + 1] & 0xC0) != 0x80 || !take(p + i, 2)) return false;
      i += 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (i + 4 > n) return false;
      const unsigned char d = p[i + 1];
      if ((d & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80 || (p[i + 3] & 0xC0) != 0x80 || (c == 0xF0 && d < 0x90) ||
          (c == 0xF4 && d >= 0x90) || !take(p + i, 4))
        return false;
      i += 4;
    } else {
      return false;
    }
  }
  return true;
}

// The lead bytes, for text_search::Utf8Stop, of the characters that need a look one by one.
struct LeadMarks {
  uint8_t bytes[32] = {};
  void Mark(unsigned lead) {
    const uint8_t bit = static_cast<uint8_t>(1u << ((lead >> 4) - 0xC));
    bytes[lead >> 4] |= bit;
    bytes[16 + (lead & 15)] |= bit;
  }
};

// The code points of the BMP that GB18030 has no room for lie in [lo, hi]: outside it a
// character needs no look at the table to be taken. Where the table could not be filled whole,
// every character is looked at.
struct RefusedSpan {
  uint32_t lo = 0x80, hi = 0xFFFF;
  // The leads of characters that may lie in the span, and of those outside the BMP (each is
  // asked about alone).
  LeadMarks marks;
};
const RefusedSpan& Refused() {
  static const RefusedSpan span = [] {
    RefusedSpan r;
    r.lo = 0x10000, r.hi = 0;
    FillFromUtf8();
    for (uint32_t cp = 0x80; cp < 0x10000; ++cp) {
      if (!CharWidth(cp)) continue;
      const Entry e = g_fromUtf8[cp].load(std::memory_order_relaxed);
      if (!e) {
        r.lo = 0x80, r.hi = 0xFFFF;
        break;
      }
      if (e == kRefused) r.lo = std::min(r.lo, cp), r.hi = std::max(r.hi, cp);
    }
    for (uint32_t lead = 0xC0; lead < 0xF0; ++lead) {
      const uint32_t first = lead < 0xE0 ? (lead & 0x1F) << 6 : (lead & 0x0F) << 12;
      const uint32_t last = first + (lead < 0xE0 ? 0x3F : 0xFFF);
      if (last >= r.lo && first <= r.hi) r.marks.Mark(lead);
    }
    for (uint32_t lead = 0xF0; lead <= 0xFF; ++lead) r.marks.Mark(lead);
    return r;
  }();
  return span;
}

// One character (valid UTF-8) as iconv makes it alone: its 2 or 4 bytes of GB18030, or 0. A
// character outside the BMP is not always 4: GB18030 holds a few in a pair (U+20087 is FE 51).
size_t GbAlone(std::string_view u, char out[4]) {
  bool bad = false;
  const std::string g = Convert(FromUtf8Conv(), u, [&bad](unsigned char, std::string&) { bad = true; });
  if (bad || (g.size() != 2 && g.size() != 4)) return 0;
  std::memcpy(out, g.data(), g.size());
  return g.size();
}

}  // namespace

bool FromUtf8Takes(std::string_view s) {
  if (g_tablesOff.load(std::memory_order_relaxed)) {
    std::string out;
    return FromUtf8Exact(s, out);
  }
  const RefusedSpan& refused = Refused();
  auto take = [&refused](const unsigned char* p, size_t len) {
    if (len == 4) {
      char g[4];
      return GbAlone(std::string_view(reinterpret_cast<const char*>(p), 4), g) != 0;
    }
    const uint32_t cp = len == 2 ? (p[0] & 0x1Fu) << 6 | (p[1] & 0x3Fu)
                                 : (p[0] & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    if (cp < refused.lo || cp > refused.hi) return true;
    Entry e = g_fromUtf8[cp].load(std::memory_order_relaxed);
    if (!e) e = CharEntry(cp, std::string_view(reinterpret_cast<const char*>(p), len));
    return e != kRefused;
  };
  // The vector check gets through all characters that are plainly taken; the others are
  // looked at here, one by one.
  for (size_t at = 0;;) {
    bool bad = false;
    const size_t k = text_search::Utf8Stop(s.data(), at, s.size(), refused.marks.bytes, bad);
    if (bad) return false;
    if (k >= s.size()) return true;
    const unsigned char c = static_cast<unsigned char>(s[k]);
    const size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    if (k + len > s.size() || !ValidUtf8(s.substr(k, len), take)) return false;
    at = k + len;
  }
}

size_t GbOfChar(std::string_view u, char out[4]) {
  const unsigned char c = static_cast<unsigned char>(u[0]);
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (u.size() == 4 || g_tablesOff.load(std::memory_order_relaxed)) return GbAlone(u, out);
  if (WorthFillingWhole({})) FillFromUtf8();
  size_t at = 0;
  const uint32_t cp = static_cast<uint32_t>(NextUtf8(u, at));
  Entry e = g_fromUtf8[cp].load(std::memory_order_relaxed);
  if (!e) e = CharEntry(cp, u);
  if (e == kRefused) return 0;
  char b[4];
  Put(e, b);
  std::memcpy(out, b, 4);
  return GbCount(e);
}

bool UseTablesForTests(bool on) {
  g_tablesOff = !on;
  return on;
}

void EmptyTablesForTests() {
  g_fillWhole = false;
  g_pairOfReady = false;
  g_threeOfReady = false;
  for (size_t k = 0; k < 0x10000; ++k) {
    g_toUtf8[k].store(0, std::memory_order_relaxed);
    g_fromUtf8[k].store(0, std::memory_order_relaxed);
  }
}

bool AllAscii(std::string_view s) {
  // Eight bytes at a time: names and paths are tested on every lookup. A long text is given up
  // on at its first block of 64 bytes with one past ASCII, not read to its end.
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  auto word = [&s](size_t at) {
    uint64_t w;
    std::memcpy(&w, s.data() + at, 8);
    return w;
  };
  size_t i = 0;
  for (; i + 64 <= s.size(); i += 64) {
    uint64_t seen = 0;
    for (size_t k = 0; k < 64; k += 8) seen |= word(i + k);
    if (seen & kHigh) return false;
  }
  uint64_t seen = 0;
  for (; i + 8 <= s.size(); i += 8) seen |= word(i);
  for (; i < s.size(); ++i) seen |= static_cast<unsigned char>(s[i]);
  return (seen & kHigh) == 0;
}

bool IsTrailByte(std::string_view s, size_t pos) {
  size_t i = 0;
  while (i < pos) i += CharLen(s, i);
  return i > pos;
}

std::string ToUtf8(std::string_view s) {
  if (AllAscii(s)) return std::string(s);
  if (!g_tablesOff.load(std::memory_order_relaxed)) {
    std::string out;
    if (TableToUtf8(s, out)) return out;
  }
  return Convert(ToUtf8Conv(), s, [](unsigned char, std::string& out) { out += "\xEF\xBF\xBD"; });
}

bool IsValidUtf8(std::string_view s) {
  static const LeadMarks none;
  bool bad = false;
  text_search::Utf8Stop(s.data(), 0, s.size(), none.bytes, bad);
  return !bad;
}

namespace {

// A name converted in one pass, into out (room bytes at most): its ASCII copied, each other
// character handed to take(in, n, i, o), which writes its result at o, moves o past it and
// gives the bytes it took (0: not a character the pass takes, and then the pass is false).
template <class Take>
bool OnePass(std::string_view s, std::string& out, size_t room, Take take) {
  if (g_tablesOff.load(std::memory_order_relaxed)) return false;
  const size_t n = s.size();
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  out.resize(room);
  char* const first = out.data();
  char* o = first;
  for (size_t i = 0; i < n;) {
    if (in[i] < 0x80) {
      *o++ = static_cast<char>(in[i++]);
      continue;
    }
    const size_t took = take(in, n, i, o);
    if (!took) return false;
    i += took;
  }
  out.resize(static_cast<size_t>(o - first));
  return true;
}

}  // namespace

bool CommonToUtf8(std::string_view s, std::string& out) {
  // A pair is three bytes, each written as four.
  return OnePass(s, out, s.size() + s.size() / 2 + 1, [](const unsigned char* in, size_t n, size_t i, char*& o) -> size_t {
    if (i + 1 >= n) return 0;
    const unsigned char c = in[i], t = in[i + 1];
    // Pairs outside the table's ranges are never filled in.
    if (c == 0x80 || c == 0xFF || t < 0x40 || t == 0xFF) return 0;
    Entry e = g_toUtf8[PairIndex(c, t)].load(std::memory_order_relaxed);
    if (!e) e = PairEntry(c, t);
    if (e <= kRefused || Utf8Count(e) != 3) return 0;
    // The character back to the same pair.
    const uint32_t cp = (e & 0x0Fu) << 12 | ((e >> 8) & 0x3Fu) << 6 | ((e >> 16) & 0x3Fu);
    Entry g = g_fromUtf8[cp].load(std::memory_order_relaxed);
    if (!g) {
      const char u[3] = {static_cast<char>(e), static_cast<char>(e >> 8), static_cast<char>(e >> 16)};
      g = CharEntry(cp, std::string_view(u, 3));
    }
    if (g <= kRefused || (g & 0xFFFFu) != (uint32_t{t} << 8 | c) || GbCount(g) != 2) return 0;
    Put(e, o);
    o += 3;
    return 2;
  });
}

bool CommonFromUtf8(std::string_view s, std::string& out) {
  // Never longer; each pair written as four bytes.
  return OnePass(s, out, s.size() + 2, [s](const unsigned char* in, size_t n, size_t i, char*& o) -> size_t {
    const unsigned char c = in[i];
    if ((c & 0xF0) != 0xE0 || i + 2 >= n) return 0;
    const unsigned char d = in[i + 1] ^ 0x80, f = in[i + 2] ^ 0x80;
    const uint32_t cp = (c & 0x0Fu) << 12 | uint32_t{d} << 6 | f;
    if ((d | f) >= 0x40 || cp < 0x800) return 0;  // not a well-made three-byte character
    Entry e = g_fromUtf8[cp].load(std::memory_order_relaxed);
    if (!e) e = CharEntry(cp, s.substr(i, 3));  // the surrogates are refused
    if (e <= kRefused || GbCount(e) != 2) return 0;
    Put(e, o);
    o += 2;
    return 3;
  });
}

std::string FromUtf8(std::string_view s) {
  if (AllAscii(s)) return std::string(s);
  if (!g_tablesOff.load(std::memory_order_relaxed)) {
    std::string out;
    if (TableFromUtf8(s, out)) return out;
  }
  return Convert(FromUtf8Conv(), s, [](unsigned char b, std::string& out) { out += static_cast<char>(b); });
}

bool FromUtf8Exact(std::string_view s, std::string& out) {
  // out is not emptied first: the bytes it holds are written over, not filled with zeros first.
  if (AllAscii(s)) {
    out.assign(s);
    return true;
  }
  if (!g_tablesOff.load(std::memory_order_relaxed)) {
    if (TableFromUtf8(s, out)) return true;
    // iconv refuses what is not UTF-8 too, but only after trying every byte of it: a GBK file
    // tried as UTF-8 would cost many times its reading.
    if (!IsValidUtf8(s)) return false;
  }
  bool bad = false;
  out = Convert(FromUtf8Conv(), s, [&bad](unsigned char, std::string&) { bad = true; });
  return !bad;
}

bool ToUtf8Exact(std::string_view s, std::string& out) {
  // out is not emptied first: the bytes it holds are written over, not filled with zeros first.
  if (AllAscii(s)) {
    out.assign(s);
    return true;
  }
  if (!g_tablesOff.load(std::memory_order_relaxed) && TableToUtf8(s, out)) return true;
  bool bad = false;
  out = Convert(ToUtf8Conv(), s, [&bad](unsigned char, std::string&) { bad = true; });
  return !bad;
}

}  // namespace gbk
