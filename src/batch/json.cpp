#include "json.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/gbk.h"

namespace {

// Letter and character of each one-letter escape, both ways.
constexpr std::pair<char, char> kShortEscapes[] = {{'"', '"'}, {'\\', '\\'}, {'r', '\r'}, {'n', '\n'}, {'t', '\t'}};

void AppendEscaped(std::string& out, unsigned char c) {
  for (auto [letter, ch] : kShortEscapes)
    if (c == static_cast<unsigned char>(ch)) {
      out += '\\';
      out += letter;
      return;
    }
  if (c < 0x20 || c == 0x7F) {
    char b[8];
    std::snprintf(b, sizeof b, "\\u%04x", c);
    out += b;
  } else {
    out += static_cast<char>(c);
  }
}

}  // namespace

char ShortEscape(char letter) {
  for (auto [l, ch] : kShortEscapes)
    if (l == letter) return ch;
  return 0;
}

std::string JsonString(const std::string& s) {
  std::string out(1, '"');
  out.reserve(s.size() + 8);
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = s[i];
    if (c < 0x80) {
      AppendEscaped(out, c);
      ++i;
      continue;
    }
    // The longest GB18030 sequence here, 2 bytes, then 4, that is a character: only one that
    // converts back to the same bytes is shown as text, so that what is printed reads back as
    // the bytes it came from.
    bool done = false;
    // A piece that would run past the end is not tried, so a high byte in the last position always
    // ends as an escape.
    for (size_t len : {size_t(2), size_t(4)}) {
      if (i + len > s.size()) break;
      std::string piece = s.substr(i, len), u;
      if (gbk::ToUtf8Exact(piece, u) && gbk::FromUtf8(u) == piece) {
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
  out += '"';
  return out;
}

namespace {

struct Parser {
  const std::string& s;
  size_t i = 0;
  void Ws() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n')) ++i;
  }
  // Reads four hex digits of either case, so 00e9 gives 0xE9; too few bytes left or a non-hex
  // digit fails.
  bool Hex4(unsigned& v) {
    if (i + 4 > s.size()) return false;
    v = 0;
    for (int k = 0; k < 4; ++k) {
      char c = s[i++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= c - '0';
      else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
      else return false;
    }
    return true;
  }
  // Uses one to four bytes, chosen by range; 0x1F600 becomes F0 9F 98 80.
  static void Utf8(unsigned cp, std::string& o) {
    if (cp < 0x80) o += static_cast<char>(cp);
    else if (cp < 0x800) o += static_cast<char>(0xC0 | (cp >> 6)), o += static_cast<char>(0x80 | (cp & 0x3F));
    else if (cp < 0x10000)
      o += static_cast<char>(0xE0 | (cp >> 12)), o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
          o += static_cast<char>(0x80 | (cp & 0x3F));
    else
      o += static_cast<char>(0xF0 | (cp >> 18)), o += static_cast<char>(0x80 | ((cp >> 12) & 0x3F)),
          o += static_cast<char>(0x80 | ((cp >> 6) & 0x3F)), o += static_cast<char>(0x80 | (cp & 0x3F));
  }
  // A JSON string to GBK: text converted, \udcXX taken as the raw byte XX.
  bool String(std::string& gbkOut) {
    if (i >= s.size() || s[i] != '"') return false;
    ++i;
    std::string utf8;
    gbkOut.clear();
    auto flush = [&] {
      gbkOut += gbk::FromUtf8(utf8);
      utf8.clear();
    };
    while (i < s.size() && s[i] != '"') {
      char c = s[i++];
      if (c != '\\') {
        utf8 += c;
        continue;
      }
      if (i >= s.size()) return false;
      char e = s[i++];
      switch (e) {
        case '/': utf8 += '/'; break;
        case 'b': utf8 += '\b'; break;
        case 'f': utf8 += '\f'; break;
        case 'u': {
          unsigned v;
          if (!Hex4(v)) return false;
          if (v >= 0xDC00 && v <= 0xDCFF) {
            flush();
            gbkOut += static_cast<char>(v & 0xFF);
          } else if (v >= 0xD800 && v <= 0xDBFF && i + 6 <= s.size() && s[i] == '\\' && s[i + 1] == 'u') {
            i += 2;
            unsigned lo;
            if (!Hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
            Utf8(0x10000 + ((v - 0xD800) << 10) + (lo - 0xDC00), utf8);
          } else {
            Utf8(v, utf8);
          }
          break;
        }
        default:
          if (char ch = ShortEscape(e)) utf8 += ch;
          else return false;
      }
    }
    if (i >= s.size()) return false;
    ++i;
    flush();
    return true;
  }
  // Appends the canonical form of one value after any leading blanks. Strings go through GBK and
  // back via JsonString, and containers are written with no blanks. A trailing comma is refused
  // because no element or key follows it. Blanks after the value are left to the caller.
  bool Value(std::string& o) {
    Ws();
    if (i >= s.size()) return false;
    char c = s[i];
    if (c == '"') {
      std::string g;
      if (!String(g)) return false;
      o += JsonString(g);
    } else if (c == '[' || c == '{') {
      bool obj = c == '{';
      o += c;
      ++i;
      Ws();
      if (i < s.size() && s[i] == (obj ? '}' : ']')) {
        o += s[i++];
        return true;
      }
      for (;;) {
        if (obj) {
          Ws();
          std::string k;
          if (!String(k)) return false;
          o += JsonString(k);
          Ws();
          if (i >= s.size() || s[i] != ':') return false;
          ++i;
          o += ':';
        }
        if (!Value(o)) return false;
        Ws();
        if (i >= s.size()) return false;
        if (s[i] == ',') {
          o += ',';
          ++i;
          continue;
        }
        if (s[i] == (obj ? '}' : ']')) {
          o += s[i++];
          return true;
        }
        return false;
      }
    } else if (s.compare(i, 4, "true") == 0) {
      o += "true", i += 4;
    } else if (s.compare(i, 5, "false") == 0) {
      o += "false", i += 5;
    } else if (s.compare(i, 4, "null") == 0) {
      o += "null", i += 4;
    } else {
      size_t b = i;
      if (s[i] == '-') ++i;
      while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.' || s[i] == 'e' || s[i] == 'E' || s[i] == '+' || s[i] == '-')) ++i;
      if (i == b) return false;
      // The longest run of number characters must be taken whole by strtod, so -2.5 and 1e5 pass
      // while a lone e or 1-2 fails.
      char* end = nullptr;
      std::string num = s.substr(b, i - b);
      double d = std::strtod(num.c_str(), &end);
      // After that, a number with no '.', e or E that equals its integer value is printed as that
      // integer: 007 and -0 become 7 and 0, while 2.0 keeps its text and so does not match 2.
      if (*end) return false;
      // integers compare as integers
      if (d == static_cast<double>(static_cast<long long>(d)) && num.find_first_of(".eE") == std::string::npos)
        o += std::to_string(static_cast<long long>(d));
      else
        o += num;
    }
    return true;
  }
};

}  // namespace

// True only when one value fills the whole text, blanks aside; { "a" : [1, 2.50] } gives
// {"a":[1,2.50]}.
bool CanonicalJson(const std::string& json, std::string& out) {
  Parser p{json};
  out.clear();
  if (!p.Value(out)) return false;
  p.Ws();
  return p.i == json.size();
}

// Each object's keys are kept as GBK bytes in their order, duplicates included, and each value is
// read only to step past it; [] gives no lists and {} gives an empty one.
bool JsonObjectKeys(const std::string& json, std::vector<std::vector<std::string>>& keys) {
  Parser p{json};
  keys.clear();
  p.Ws();
  if (p.i >= json.size() || json[p.i] != '[') return false;
  ++p.i;
  p.Ws();
  if (p.i < json.size() && json[p.i] == ']') return ++p.i, true;
  for (;;) {
    p.Ws();
    if (p.i >= json.size() || json[p.i] != '{') return false;
    ++p.i;
    keys.emplace_back();
    p.Ws();
    if (p.i < json.size() && json[p.i] == '}') {
      ++p.i;
    } else {
      for (;;) {
        p.Ws();
        std::string k, skipped;
        if (!p.String(k)) return false;
        keys.back().push_back(k);
        p.Ws();
        if (p.i >= json.size() || json[p.i] != ':') return false;
        ++p.i;
        if (!p.Value(skipped)) return false;
        p.Ws();
        if (p.i < json.size() && json[p.i] == ',') {
          ++p.i;
          continue;
        }
        if (p.i < json.size() && json[p.i] == '}') {
          ++p.i;
          break;
        }
        return false;
      }
    }
    p.Ws();
    if (p.i < json.size() && json[p.i] == ',') {
      ++p.i;
      continue;
    }
    if (p.i < json.size() && json[p.i] == ']') {
      ++p.i;
      p.Ws();
      return p.i == json.size();
    }
    return false;
  }
}
