#include "base/gbk.h"

#include <iconv.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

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

bool AllAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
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

// Names and short texts converted in bulk (a folder of 300,000 names, listed, renamed and
// listed again) go through tables made once from iconv itself: what iconv makes of each GBK
// byte pair alone, and what it makes of each of those characters back. iconv is stateless
// for both encodings, so a text of such pairs and ASCII converts to the same bytes either way;
// a text with anything else (a four-byte sequence, a byte iconv refuses, a character no pair
// gives) goes to iconv whole.
struct Tables {
  struct Utf8 {
    unsigned char len = 0;  // 0: a pair iconv does not take alone
    char b[3];
  };
  struct Gbk {
    unsigned char len = 0;  // 0: no pair gives this character
    char b[4];
  };
  std::vector<Utf8> toUtf8 = std::vector<Utf8>(126 * 191);  // lead 0x81..0xFE x trail 0x40..0xFE
  std::vector<Gbk> fromUtf8 = std::vector<Gbk>(0x10000);     // by code point (BMP)
};

constexpr int kTablesAfter = 32768;  // conversions before the tables pay for themselves (~3 ms to make)
enum class TableMode { Auto, Off, On };
std::atomic<TableMode> g_tableMode{TableMode::Auto};
std::atomic<int> g_conversions{0};
std::once_flag g_tablesOnce;
std::atomic<const Tables*> g_tables{nullptr};

size_t PairIndex(unsigned char lead, unsigned char trail) { return (lead - 0x81) * 191 + (trail - 0x40); }

// The UTF-8 character at s[i] (2 or 3 bytes, valid), or 0.
uint32_t Bmp(std::string_view s, size_t i, size_t& len) {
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

const Tables* BuildTables() {
  auto t = std::make_unique<Tables>();
  // Every pair on a line of its own, converted in one go; a pair iconv refuses leaves U+FFFD
  // (or ASCII) on its line, and no pair's bytes can run into the next line.
  std::string in;
  in.reserve(126 * 191 * 3);
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      in += static_cast<char>(lead);
      in += static_cast<char>(trail);
      in += '\n';
    }
  std::string out = Convert(ToUtf8Conv(), in, [](unsigned char, std::string& o) { o += "\xEF\xBF\xBD"; });
  std::string back;
  std::vector<uint32_t> chars;
  size_t pos = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead)
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      size_t nl = out.find('\n', pos);
      if (nl == std::string::npos) return nullptr;
      std::string_view seg(out.data() + pos, nl - pos);
      pos = nl + 1;
      size_t len = 0;
      uint32_t cp = seg.empty() ? 0 : Bmp(seg, 0, len);
      if (cp < 0x80 || len != seg.size() || cp == 0xFFFD) continue;
      Tables::Utf8& e = t->toUtf8[PairIndex(lead, trail)];
      e.len = static_cast<unsigned char>(len);
      std::memcpy(e.b, seg.data(), len);
      if (t->fromUtf8[cp].len == 0) {
        t->fromUtf8[cp].len = 1;  // asked for below
        chars.push_back(cp);
        back.append(seg);
        back += '\n';
      }
    }
  bool bad = false;
  std::string gb = Convert(FromUtf8Conv(), back, [&bad](unsigned char b, std::string& o) {
    bad = true;
    o += static_cast<char>(b);
  });
  if (bad) return nullptr;
  pos = 0;
  for (uint32_t cp : chars) {
    size_t nl = gb.find('\n', pos);
    if (nl == std::string::npos) return nullptr;
    size_t len = nl - pos;
    Tables::Gbk& e = t->fromUtf8[cp];
    e.len = len == 2 || len == 4 ? static_cast<unsigned char>(len) : 0;
    if (e.len) std::memcpy(e.b, gb.data() + pos, len);
    pos = nl + 1;
  }
  return t.release();  // kept for the life of the program
}

const Tables* TablesIfWorthIt() {
  TableMode mode = g_tableMode.load(std::memory_order_relaxed);
  if (mode == TableMode::Off) return nullptr;
  const Tables* t = g_tables.load(std::memory_order_acquire);
  if (t) return t;
  if (mode == TableMode::Auto && g_conversions.fetch_add(1, std::memory_order_relaxed) < kTablesAfter) return nullptr;
  std::call_once(g_tablesOnce, [] { g_tables.store(BuildTables(), std::memory_order_release); });
  return g_tables.load(std::memory_order_acquire);
}

bool TableToUtf8(const Tables& t, std::string_view s, std::string& out) {
  out.reserve(s.size() * 3 / 2 + 4);
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c == 0x80 || c == 0xFF || i + 1 >= s.size()) return false;
    unsigned char d = s[i + 1];
    if (d < 0x40 || d == 0xFF) return false;
    const Tables::Utf8& e = t.toUtf8[PairIndex(c, d)];
    if (!e.len) return false;
    out.append(e.b, e.len);
    i += 2;
  }
  return true;
}

bool TableFromUtf8(const Tables& t, std::string_view s, std::string& out) {
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    size_t len = 0;
    uint32_t cp = Bmp(s, i, len);
    if (!cp || !t.fromUtf8[cp].len) return false;
    out.append(t.fromUtf8[cp].b, t.fromUtf8[cp].len);
    i += len;
  }
  return true;
}

}  // namespace

bool UseTablesForTests(bool on) {
  g_tableMode = on ? TableMode::On : TableMode::Off;
  return on && TablesIfWorthIt() != nullptr;
}

bool IsTrailByte(std::string_view s, size_t pos) {
  size_t i = 0;
  while (i < pos) i += CharLen(s, i);
  return i > pos;
}

std::string ToUtf8(std::string_view s) {
  if (AllAscii(s)) return std::string(s);
  if (const Tables* t = TablesIfWorthIt()) {
    std::string out;
    if (TableToUtf8(*t, s, out)) return out;
  }
  return Convert(ToUtf8Conv(), s, [](unsigned char, std::string& out) { out += "\xEF\xBF\xBD"; });
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned char c = s[i];
    size_t len;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0 && c >= 0xC2) len = 2;
    else if ((c & 0xF0) == 0xE0) len = 3;
    else if ((c & 0xF8) == 0xF0 && c <= 0xF4) len = 4;
    else return false;
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    unsigned char c1 = s[i + 1];
    if (len == 3 && ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0))) return false;
    if (len == 4 && ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90))) return false;
    i += len;
  }
  return true;
}

std::string FromUtf8(std::string_view s) {
  if (AllAscii(s)) return std::string(s);
  if (const Tables* t = TablesIfWorthIt()) {
    std::string out;
    if (TableFromUtf8(*t, s, out)) return out;
  }
  return Convert(FromUtf8Conv(), s, [](unsigned char b, std::string& out) { out += static_cast<char>(b); });
}

std::string ToJsonBody(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 8);
  auto ascii = [&out](unsigned char c) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          out += b;
        } else {
          out += static_cast<char>(c);
        }
    }
  };
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    if (c < 0x80) {
      ascii(c);
      ++i;
      continue;
    }
    // Try the longest valid GB18030 sequence here: 2 bytes, then 4.
    bool done = false;
    for (size_t len : {size_t(2), size_t(4)}) {
      if (i + len > s.size()) break;
      std::string piece(s.substr(i, len));
      bool bad = false;
      std::string u = Convert(ToUtf8Conv(), piece, [&bad](unsigned char, std::string&) { bad = true; });
      // Only a character that converts back to the same bytes is shown as text, so that what
      // is printed reads back as the bytes it came from.
      if (!bad && !u.empty() && FromUtf8(u) == piece) {
        out += u;
        i += len;
        done = true;
        break;
      }
    }
    if (!done) {
      char b[8];
      std::snprintf(b, sizeof b, "\\udc%02x", c);
      out += b;
      ++i;
    }
  }
  return out;
}

}  // namespace gbk
