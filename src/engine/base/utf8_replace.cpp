#include "base/utf8_replace.h"

#include <cstring>

#include "base/gbk.h"
#include "base/replace_engine.h"
#include "base/text_search.h"

namespace {

bool In(unsigned char b, unsigned char lo, unsigned char hi) { return b >= lo && b <= hi; }
bool Digit(unsigned char b) { return In(b, 0x30, 0x39); }
bool Lead(unsigned char b) { return In(b, 0x81, 0xFE); }
bool Trail(unsigned char b) { return In(b, 0x40, 0x7E) || In(b, 0x80, 0xFE); }

// The bytes can be the last ones of a GB18030 character, not all of it: the trail of a pair,
// or the last one, two or three bytes of a four-byte character.
bool CanEndAChar(std::string_view s) {
  auto u = [&s](size_t k) { return static_cast<unsigned char>(s[k]); };
  switch (s.size()) {
    case 1: return Trail(u(0)) || Digit(u(0));
    case 2: return Lead(u(0)) && Digit(u(1));
    case 3: return Digit(u(0)) && Lead(u(1)) && Digit(u(2));
    default: return false;
  }
}

enum class Piece { Whole, Cut, Bad };
// The GB18030 character at s[k], read from a character's start: whole (len set), cut short by
// the end of s, or bytes no character has.
Piece CharAt(std::string_view s, size_t k, size_t& len) {
  auto u = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
  const size_t n = s.size();
  if (u(k) < 0x80) {
    len = 1;
    return Piece::Whole;
  }
  if (!Lead(u(k))) return Piece::Bad;
  if (k + 1 == n) return Piece::Cut;
  if (Digit(u(k + 1))) {
    if (k + 2 < n && !Lead(u(k + 2))) return Piece::Bad;
    if (k + 3 < n && !Digit(u(k + 3))) return Piece::Bad;
    if (k + 4 > n) return Piece::Cut;
    len = 4;
    return Piece::Whole;
  }
  if (!Trail(u(k + 1))) return Piece::Bad;
  len = 2;
  return Piece::Whole;
}

// GB18030 text of whole characters that UTF-8 text converts to: its UTF-8 in u8.
bool Unicode(const std::string& gb, std::string& u8) {
  std::string back;
  return gbk::ToUtf8Exact(gb, u8) && gbk::FromUtf8Exact(u8, back) && back == gb;
}

size_t Utf8Len(unsigned char c) { return c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4; }

}  // namespace

std::optional<Utf8Replace> Utf8Replace::For(const std::string& find, const std::string& replacement) {
  if (find.empty() || replacement.empty() || replacement.find(find) != std::string::npos) return std::nullopt;
  Utf8Replace d;
  if (!Unicode(find, d.find_) || !Unicode(replacement, d.replacement_)) return std::nullopt;
  d.shorter_ = replacement.size() < find.size();
  // The replacement's first and last characters.
  size_t len = 0, at = 0, lastAt = 0;
  for (; at < replacement.size(); at += len) {
    if (CharAt(replacement, at, len) != Piece::Whole) return std::nullopt;
    lastAt = at;
  }
  CharAt(replacement, 0, len);
  const std::string_view first = std::string_view(replacement).substr(0, len);
  const std::string_view last = std::string_view(replacement).substr(lastAt);

  for (size_t j = 1; j <= find.size(); ++j) {
    const std::string_view tail = std::string_view(find).substr(0, j);
    if (!CanEndAChar(tail)) continue;
    const std::string_view rest = std::string_view(find).substr(j);
    size_t whole = 0;
    Piece p = Piece::Whole;
    while (whole < rest.size() && (p = CharAt(rest, whole, len)) == Piece::Whole) whole += len;
    if (p == Piece::Bad) continue;
    // Only the characters around would tell: every text would have to be looked at whole.
    if (whole == 0) return std::nullopt;
    Stray s{std::string(tail), {}, std::string(rest.substr(whole))};
    if (!Unicode(std::string(rest.substr(0, whole)), s.middle)) continue;  // no text converts to it
    // A replacement can make the place where it brings a character of the middle, or stands
    // for the character before the middle or after it.
    for (size_t k = 0; k < s.middle.size(); k += Utf8Len(static_cast<unsigned char>(s.middle[k])))
      if (d.replacement_.find(s.middle.substr(k, Utf8Len(static_cast<unsigned char>(s.middle[k])))) != std::string::npos)
        return std::nullopt;
    if (last.size() > tail.size() && last.ends_with(tail)) return std::nullopt;
    if (!s.head.empty() && first.starts_with(s.head)) return std::nullopt;
    d.strays_.push_back(std::move(s));
  }
  return d;
}

bool Utf8Replace::Aligned(std::string_view text) const {
  char g[4];
  for (const Stray& s : strays_) {
    const TextFinder finder(s.middle);
    TextScan scan(finder, text.data(), text.size());
    for (size_t q = scan.Next(0); q != TextFinder::npos; q = scan.Next(q + 1)) {
      if (q == 0) continue;
      size_t c = q - 1;
      while (c > 0 && (static_cast<unsigned char>(text[c]) & 0xC0) == 0x80) --c;
      size_t len = gbk::GbOfChar(text.substr(c, q - c), g);
      if (len <= s.tail.size() || std::memcmp(g + len - s.tail.size(), s.tail.data(), s.tail.size()) != 0) continue;
      if (s.head.empty()) return false;
      const size_t e = q + s.middle.size();
      if (e >= text.size()) continue;
      len = gbk::GbOfChar(text.substr(e, Utf8Len(static_cast<unsigned char>(text[e]))), g);
      if (len > s.head.size() && std::memcmp(g, s.head.data(), s.head.size()) == 0) return false;
    }
  }
  return true;
}

std::optional<bool> Utf8Replace::ReplaceAll(std::string& text) const {
  // The GB18030 form of n bytes of UTF-8 is at least n - n/3 bytes (a character of three bytes
  // may take two there) and at most 2n. With a shorter replacement every step shortens it, so
  // its re-search never counts as endless; else it does past EndlessAfter(its size).
  const size_t n = text.size();
  const uint64_t limit = shorter_ ? 2 * static_cast<uint64_t>(n) + 16 : EndlessAfter(n - n / 3);
  return ReplaceAllWithin(text, find_, replacement_, limit);
}
