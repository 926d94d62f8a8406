#include "base/gbk.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>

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

// Texts are converted a character at a time through tables that iconv itself fills as the
// characters are met: what iconv makes of a GBK byte pair alone, and of a character of the Basic
// Multilingual Plane alone. iconv is stateless for both encodings, so a text converts to the
// same bytes either way; a text with anything a table cannot hold (a four-byte sequence, a byte
// or character iconv refuses alone) goes to iconv whole. The tables are zero until touched, so
// they cost nothing at start, and a folder of chapter names asks iconv about a few characters.
//
// An entry packs the bytes and their count into one word: the count in the low byte (0: not
// asked yet, kRefused: left to iconv), the bytes above it.
constexpr uint64_t kRefused = 0xFF;
std::atomic<uint64_t> g_toUtf8[126 * 191];  // lead 0x81..0xFE x trail 0x40..0xFE
std::atomic<uint64_t> g_fromUtf8[0x10000];  // by code point
std::atomic<bool> g_tablesOff{false};

size_t PairIndex(unsigned char lead, unsigned char trail) { return (lead - 0x81) * 191 + (trail - 0x40); }

uint64_t Pack(std::string_view b) {
  uint64_t v = b.size();
  for (size_t i = 0; i < b.size(); ++i) v |= static_cast<uint64_t>(static_cast<unsigned char>(b[i])) << (8 * (i + 1));
  return v;
}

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

// What iconv makes of the pair alone: one character of the BMP past ASCII, or kRefused.
uint64_t PairEntry(unsigned char lead, unsigned char trail) {
  std::atomic<uint64_t>& slot = g_toUtf8[PairIndex(lead, trail)];
  uint64_t v = slot.load(std::memory_order_relaxed);
  if (v) return v;
  const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
  bool bad = false;
  std::string u = Convert(ToUtf8Conv(), std::string_view(pair, 2), [&bad](unsigned char, std::string&) { bad = true; });
  size_t len = 0;
  uint32_t cp = bad || u.empty() ? 0 : Bmp(u, 0, len);
  v = cp < 0x80 || len != u.size() ? kRefused : Pack(u);
  slot.store(v, std::memory_order_relaxed);
  return v;
}

// What iconv makes of the character (its UTF-8 bytes utf8) alone, or kRefused.
uint64_t CharEntry(uint32_t cp, std::string_view utf8) {
  std::atomic<uint64_t>& slot = g_fromUtf8[cp];
  uint64_t v = slot.load(std::memory_order_relaxed);
  if (v) return v;
  bool bad = false;
  std::string g = Convert(FromUtf8Conv(), utf8, [&bad](unsigned char, std::string&) { bad = true; });
  v = bad || g.empty() || g.size() > 4 ? kRefused : Pack(g);
  slot.store(v, std::memory_order_relaxed);
  return v;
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
// so that a character is one store; returns their count.
inline size_t PutPacked(uint64_t v, char* o) {
  const uint32_t b = static_cast<uint32_t>(v >> 8);
  o[0] = static_cast<char>(b);
  o[1] = static_cast<char>(b >> 8);
  o[2] = static_cast<char>(b >> 16);
  o[3] = static_cast<char>(b >> 24);
  return v & 0xFF;
}

// Whole files go through these, so they write into a buffer sized for the longest result
// (a pair is at most three bytes of UTF-8; a UTF-8 character at most twice its length in
// GB18030) instead of growing a string a byte at a time.
bool TableToUtf8(std::string_view s, std::string& out) {
  const size_t n = s.size();
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  out.resize(n + n / 2 + 8);
  char* const first = out.data();
  char* o = first;
  for (size_t i = 0; i < n;) {
    const unsigned char c = in[i];
    if (c < 0x80) {
      CopyAscii(in, n, i, o);
      continue;
    }
    if (c == 0x80 || c == 0xFF || i + 1 >= n) return false;
    const unsigned char d = in[i + 1];
    if (d < 0x40 || d == 0xFF) return false;
    uint64_t e = g_toUtf8[PairIndex(c, d)].load(std::memory_order_relaxed);
    if (!e) e = PairEntry(c, d);
    if (e == kRefused) return false;
    o += PutPacked(e, o);
    i += 2;
  }
  out.resize(static_cast<size_t>(o - first));
  return true;
}

bool TableFromUtf8(std::string_view s, std::string& out) {
  const size_t n = s.size();
  const auto* in = reinterpret_cast<const unsigned char*>(s.data());
  out.resize(2 * n + 8);
  char* const first = out.data();
  char* o = first;
  for (size_t i = 0; i < n;) {
    if (in[i] < 0x80) {
      CopyAscii(in, n, i, o);
      continue;
    }
    size_t len = 0;
    const uint32_t cp = Bmp(s, i, len);
    if (!cp) return false;
    uint64_t e = g_fromUtf8[cp].load(std::memory_order_relaxed);
    if (!e) e = CharEntry(cp, s.substr(i, len));
    if (e == kRefused) return false;
    o += PutPacked(e, o);
    i += len;
  }
  out.resize(static_cast<size_t>(o - first));
  return true;
}

}  // namespace

bool UseTablesForTests(bool on) {
  g_tablesOff = !on;
  return on;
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
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      // Whole files are tested: ASCII runs eight bytes at a time.
      while (i + 8 <= n && Ascii8(p + i)) i += 8;
      while (i < n && p[i] < 0x80) ++i;
      continue;
    }
    // Three-byte characters (all of CJK) first.
    if ((c & 0xF0) == 0xE0) {
      if (i + 3 > n) return false;
      const unsigned char d = p[i + 1], e = p[i + 2];
      if ((d & 0xC0) != 0x80 || (e & 0xC0) != 0x80 || (c == 0xE0 && d < 0xA0) || (c == 0xED && d >= 0xA0))
        return false;
      i += 3;
    } else if (c >= 0xC2 && c <= 0xDF) {
      if (i + 2 > n || (p[i + 1] & 0xC0) != 0x80) return false;
      i += 2;
    } else if (c >= 0xF0 && c <= 0xF4) {
      if (i + 4 > n) return false;
      const unsigned char d = p[i + 1];
      if ((d & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80 || (p[i + 3] & 0xC0) != 0x80 || (c == 0xF0 && d < 0x90) ||
          (c == 0xF4 && d >= 0x90))
        return false;
      i += 4;
    } else {
      return false;
    }
  }
  return true;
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
  out.clear();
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
  out.clear();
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
