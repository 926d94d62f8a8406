#include "base/gbk.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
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

}  // namespace

bool IsTrailByte(std::string_view s, size_t pos) {
  size_t i = 0;
  while (i < pos) i += CharLen(s, i);
  return i > pos;
}

std::string ToUtf8(std::string_view s) {
  if (AllAscii(s)) return std::string(s);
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
