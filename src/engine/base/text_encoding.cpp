#include "base/text_encoding.h"

#include <iconv.h>
#include <uchardet.h>

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <type_traits>

#include "base/errors.h"
#include "base/gbk.h"
#include "base/program_settings.h"

namespace textenc {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
constexpr size_t kDetectorProbe = 64 * 1024;  // what the Big5 detector is shown
constexpr size_t kMetaProbe = 16 * 1024;      // where a page declares its charset
// Fewer two-byte characters than this leave GBK and Big5 in doubt: GBK.
constexpr size_t kBig5MinChars = 4;

bool StartsWith(std::string_view s, std::string_view p) { return s.size() >= p.size() && s.compare(0, p.size(), p) == 0; }

// One iconv converter, strict: any byte it refuses makes the whole conversion fail.
class Strict {
 public:
  Strict(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Strict() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  bool Run(std::string_view s, std::string& out) {
    out.clear();
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
    std::lock_guard<std::mutex> lock(m_);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.reserve(s.size() + s.size() / 2 + 4);
    char* in = const_cast<char*>(s.data());
    size_t inLeft = s.size();
    char buf[8192];
    while (inLeft > 0) {
      char* o = buf;
      size_t oLeft = sizeof buf;
      size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
      out.append(buf, static_cast<size_t>(o - buf));
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
  std::mutex m_;
};

Strict& Big5In() {
  static Strict s("GB18030", "BIG5");
  return s;
}
Strict& Big5Out() {
  static Strict s("BIG5", "GB18030");
  return s;
}

// UTF-16 code units to UTF-8; false on an odd byte or a surrogate without its pair.
bool Utf16ToUtf8(std::string_view b, bool bigEndian, std::string& out) {
  if (b.size() % 2) return false;
  out.clear();
  out.reserve(b.size() + b.size() / 2);
  auto unit = [&b, bigEndian](size_t i) -> char32_t {
    unsigned char x = b[i], y = b[i + 1];
    return bigEndian ? (char32_t{x} << 8 | y) : (char32_t{y} << 8 | x);
  };
  for (size_t i = 0; i < b.size(); i += 2) {
    char32_t cp = unit(i);
    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (i + 3 >= b.size()) return false;
      char32_t lo = unit(i + 2);
      if (lo < 0xDC00 || lo > 0xDFFF) return false;
      cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
      i += 2;
    }
    gbk::AppendUtf8(cp, out);
  }
  return true;
}

// Valid UTF-8 (as iconv makes it) to UTF-16 code units appended to out.
void Utf8ToUtf16(std::string_view s, bool bigEndian, std::string& out) {
  out.reserve(out.size() + s.size() * 2);
  auto put = [&out, bigEndian](char32_t u) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    if (bigEndian) out += hi, out += lo;
    else out += lo, out += hi;
  };
  for (size_t i = 0; i < s.size();) {
    char32_t cp = gbk::NextUtf8(s, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
}

// How the bytes past ASCII pair up as Big5 codes (lead A1-F9, trail 40-7E or A1-FE).
struct Big5Shape {
  bool looks = true;     // every one does
  size_t chars = 0;      // the pairs
  size_t lowTrails = 0;  // pairs with a trail 40-7E, which GB2312 never has and Big5 text is full of
};
// Only the first bytes up to `start` are looked at, a lead cut off there taken as whole, and
// only the first `most` pairs.
// Eight bytes from a lead that are four pairs of a lead A1-F9 and a trail A1-FE.
bool FourHighPairs(const char* p) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kTops = 0x8080808080808080ull;
  // Per byte, what lifts its highest allowed value to 7F: leads (even bytes) and trails.
  constexpr uint64_t kLift = 0x0106010601060106ull;
  uint64_t w;
  std::memcpy(&w, p, 8);
  w ^= kTops;  // leads now 21-79, trails 21-7E; ASCII bytes 80 and above
  const uint64_t below = (w - kOnes * 0x21) & ~w & kTops;
  const uint64_t above = ((w + kLift) | w) & kTops;
  return (below | above) == 0;
}

Big5Shape ShapeOf(std::string_view s, size_t start = SIZE_MAX, size_t most = SIZE_MAX) {
  Big5Shape shape;
  const size_t end = std::min(s.size(), start);
  for (size_t i = 0; i < end && shape.chars < most;) {
    // Runs of common characters eight bytes at a time.
    if (i + 8 <= end && most - shape.chars >= 4 && FourHighPairs(s.data() + i)) {
      shape.chars += 4;
      i += 8;
      continue;
    }
    unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    unsigned char d = i + 1 < s.size() ? s[i + 1] : 0;
    if (c < 0xA1 || c > 0xF9 || !((d >= 0x40 && d <= 0x7E) || (d >= 0xA1 && d <= 0xFE))) {
      shape.looks = false;
      break;
    }
    ++shape.chars;
    shape.lowTrails += d <= 0x7E;
    i += 2;
  }
  return shape;
}

// Every character past ASCII a Big5 code, and enough of them for the detector to judge.
bool LooksBig5(std::string_view s) {
  Big5Shape shape = ShapeOf(s);
  return shape.looks && shape.chars >= kBig5MinChars;
}

// GBK text of common characters (GB2312) has every pair in Big5's ranges, so it looks like Big5
// too, but never with a trail below A1, where about two in five Big5 characters have theirs:
// a text whose first many characters have not one such trail is GBK without asking the
// detector, which costs as much as reading a small file many times over.
constexpr size_t kGb2312Sure = 128;  // characters

bool DetectorSaysBig5(std::string_view s) {
  std::unique_ptr<std::remove_pointer_t<uchardet_t>, void (*)(uchardet_t)> d(uchardet_new(), uchardet_delete);
  if (!d) return false;
  size_t n = std::min(s.size(), kDetectorProbe);
  if (uchardet_handle_data(d.get(), s.data(), n) != 0) return false;
  uchardet_data_end(d.get());
  const char* cs = uchardet_get_charset(d.get());
  return cs && (strcasecmp(cs, "BIG5") == 0 || strcasecmp(cs, "BIG5-HKSCS") == 0);
}

// The first character past ASCII is a well-formed UTF-8 sequence (a text with none past ASCII
// is not asked).
bool FirstHighIsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  if (i == s.size()) return false;
  size_t len = 1;
  while (len < 4 && i + len < s.size() && (static_cast<unsigned char>(s[i + len]) & 0xC0) == 0x80) ++len;
  return gbk::IsValidUtf8(s.substr(i, len));
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The charset a page declares in its first bytes (<meta charset=...> or a content type with
// charset=...), lower case; empty when none.
std::string DeclaredCharset(std::string_view s) {
  s = s.substr(0, std::min(s.size(), kMetaProbe));
  static const char kKey[] = "charset";
  // A page holds few '=' (found at memchr's speed): "charset" is looked for before each, past
  // blanks, not at every byte.
  for (size_t eq = s.find('='); eq != std::string_view::npos; eq = s.find('=', eq + 1)) {
    size_t end = eq;
    while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t')) --end;
    if (end < 7) continue;
    size_t k = 0;
    while (k < 7 && Lower(s[end - 7 + k]) == kKey[k]) ++k;
    if (k < 7) continue;
    size_t j = eq + 1;
    while (j < s.size() && (s[j] == ' ' || s[j] == '\t' || s[j] == '"' || s[j] == '\'')) ++j;
    std::string name;
    while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '-' || s[j] == '_'))
      name += Lower(s[j++]);
    if (!name.empty()) return name;
  }
  return {};
}

bool DecodeBig5(std::string_view bytes, std::string& out) {
  std::string back;
  // A few Big5 codes share a character with another code: such a file is not taken as Big5.
  return Big5In().Run(bytes, out) && Big5Out().Run(out, back) && back == bytes;
}

}  // namespace

std::string Name(Form f) {
  switch (f.encoding) {
    case Encoding::Gbk: return "GBK";
    case Encoding::Utf8: return f.bom ? "UTF-8 BOM" : "UTF-8";
    case Encoding::Utf16Le: return "UTF-16LE";
    case Encoding::Utf16Be: return "UTF-16BE";
    case Encoding::Big5: return "Big5";
  }
  return "GBK";
}

bool Decode(std::string_view bytes, Form form, std::string& out) {
  switch (form.encoding) {
    case Encoding::Gbk:
      out.assign(bytes);
      return true;
    case Encoding::Utf8:
      if (form.bom) {
        if (!StartsWith(bytes, kUtf8Bom)) return false;
        bytes.remove_prefix(3);
      }
      return gbk::FromUtf8Exact(bytes, out);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
      bool be = form.encoding == Encoding::Utf16Be;
      if (form.bom) {
        if (!StartsWith(bytes, be ? "\xFE\xFF" : "\xFF\xFE")) return false;
        bytes.remove_prefix(2);
      }
      std::string utf8;
      return Utf16ToUtf8(bytes, be, utf8) && gbk::FromUtf8Exact(utf8, out);
    }
    case Encoding::Big5:
      return DecodeBig5(bytes, out);
  }
  return false;
}

bool Encode(std::string_view text, Form form, std::string& out) {
  switch (form.encoding) {
    case Encoding::Gbk:
      out.assign(text);
      return true;
    case Encoding::Utf8: {
      if (!form.bom) return gbk::ToUtf8Exact(text, out);
      std::string body;
      if (!gbk::ToUtf8Exact(text, body)) return false;
      out.assign(kUtf8Bom);
      out += body;
      return true;
    }
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
      bool be = form.encoding == Encoding::Utf16Be;
      std::string utf8;
      if (!gbk::ToUtf8Exact(text, utf8)) return false;
      out.clear();
      if (form.bom) out = be ? "\xFE\xFF" : "\xFF\xFE";
      Utf8ToUtf16(utf8, be, out);
      return true;
    }
    case Encoding::Big5:
      return Big5Out().Run(text, out);
  }
  return false;
}

namespace {

// The detected form and the text, converted once (UTF-8 left as it is with keepUtf8).
Form DetectInto(std::string_view bytes, bool html, std::string* text, bool keepUtf8 = false) {
  auto take = [&bytes, text, keepUtf8](Form f) {
    // UTF-8 is judged without converting it where it need not be.
    if (f.encoding == Encoding::Utf8 && (!text || keepUtf8)) {
      std::string_view body = bytes;
      if (f.bom) body.remove_prefix(3);
      return gbk::FromUtf8Takes(body);
    }
    if (text) return Decode(bytes, f, *text);
    std::string scratch;
    return Decode(bytes, f, scratch);
  };
  const Form gbkForm{};
  // GBK text is the bytes themselves: nothing to convert.
  auto asGbk = [&gbkForm]() { return gbkForm; };
  if (StartsWith(bytes, kUtf8Bom)) {
    Form f{Encoding::Utf8, true};
    return take(f) ? f : asGbk();
  }
  if (StartsWith(bytes, "\xFF\xFE") || StartsWith(bytes, "\xFE\xFF")) {
    Form f{bytes[0] == '\xFF' ? Encoding::Utf16Le : Encoding::Utf16Be, true};
    return take(f) ? f : asGbk();
  }
  if (gbk::AllAscii(bytes)) return asGbk();
  if (html) {
    std::string cs = DeclaredCharset(bytes);
    if (cs == "utf-8" || cs == "utf8") {
      if (take(Form{Encoding::Utf8, false})) return Form{Encoding::Utf8, false};
    } else if (cs == "gbk" || cs == "gb2312" || cs == "gb18030" || cs == "x-gbk" || cs == "cp936") {
      return asGbk();
    } else if (cs == "big5" || cs == "big5-hkscs" || cs == "x-x-big5" || cs == "cp950") {
      if (take(Form{Encoding::Big5, false})) return Form{Encoding::Big5, false};
    }
  }
  // The conversion refuses what is not UTF-8, so a text it takes was valid UTF-8: it is tried
  // first, sparing a pass that checks the whole text, where the first character looks like one.
  if (FirstHighIsUtf8(bytes)) {
    Form f{Encoding::Utf8, false};
    if (take(f)) return f;
  }
  // Valid UTF-8 the conversion refused holds a character GB18030 has no room for.
  if (gbk::IsValidUtf8(bytes)) return asGbk();
  // Most GBK text of common characters looks like Big5 too: the whole text is gone through only
  // where its start does and the detector, which reads the start alone, says Big5.
  const Big5Shape head = ShapeOf(bytes, kDetectorProbe, kGb2312Sure);
  if (head.looks && head.chars == kGb2312Sure && head.lowTrails == 0) return asGbk();
  if (ShapeOf(bytes, kDetectorProbe).looks && DetectorSaysBig5(bytes) && LooksBig5(bytes)) {
    Form f{Encoding::Big5, false};
    if (take(f)) return f;
  }
  return asGbk();
}

}  // namespace

Form Detect(std::string_view bytes, bool html) { return DetectInto(bytes, html, nullptr); }

Form ToText(std::string& data, bool html) {
  std::string text;
  Form f = DetectInto(data, html, &text);
  if (f.encoding != Encoding::Gbk) data.swap(text);
  return f;
}

Form ToTextButUtf8(std::string& data, bool html) {
  std::string text;
  Form f = DetectInto(data, html, &text, true);
  if (f.encoding != Encoding::Gbk && f.encoding != Encoding::Utf8) data.swap(text);
  return f;
}

std::string BytesFor(const std::string& path, std::string_view text, Form form) {
  std::string out;
  if (!Encode(text, form, out))
    throw EInOutError("无法以 " + Name(form) + " 写入 \"" + path + "\"：其中有该编码不能表示的字符");
  return out;
}

Form Chosen(Encoding encoding, std::string_view bytes) {
  switch (encoding) {
    case Encoding::Utf8: return Form{Encoding::Utf8, StartsWith(bytes, kUtf8Bom)};
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
      if (StartsWith(bytes, "\xFE\xFF")) return Form{Encoding::Utf16Be, true};
      if (StartsWith(bytes, "\xFF\xFE")) return Form{Encoding::Utf16Le, true};
      return Form{encoding, false};
    default: return Form{encoding, false};
  }
}

Form NewFileForm(const std::string& configDir) {
  ProgramSettings settings;
  settings.Read(configDir);
  std::string v = settings.textEncoding;
  for (char& c : v) c = Lower(c);
  if (v == "utf-8" || v == "utf8") return Form{Encoding::Utf8, false};
  return Form{};
}

}  // namespace textenc
