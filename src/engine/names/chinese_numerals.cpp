// Chinese numerals in names, both ways.
#include "names/chinese_numerals.h"

#include <algorithm>

#include "names/name_edits.h"
#include "base/numerals.h"

namespace {

// Every step works on whole characters: a mark never matches the second byte of one
// character together with the first byte of the next.
struct Codes {
  uint32_t marks[10];  // "O", "一" ... "九"
  uint32_t ten, twenty;
  Codes() : ten(CharCode("十")), twenty(CharCode("廿")) {
    for (int d = 0; d < 10; ++d) marks[d] = CharCode(ChineseDigit(d));
  }
  int MarkValue(uint32_t c) const {
    for (int d = 0; d < 10; ++d)
      if (marks[d] == c) return d;
    return -1;
  }
};

const Codes& Numerals() {
  static const Codes codes;
  return codes;
}

bool NonZeroDigit(uint32_t c) { return c >= '1' && c <= '9'; }

}  // namespace

std::string ChineseNumeralsToDigits(const std::string& name) {
  const Codes& k = Numerals();
  std::vector<uint32_t> in = CharCodes(name);
  // Digit marks, and o or O as zero wherever they stand.
  for (uint32_t& c : in) {
    if (c == 'o') c = '0';
    int v = k.MarkValue(c);
    if (v >= 0) c = static_cast<uint32_t>('0' + v);
  }
  // 十 by its neighbours, from the first on: what it became counts as the neighbour before the next.
  std::vector<uint32_t> out;
  out.reserve(in.size() + 4);
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != k.ten) {
      out.push_back(in[i]);
      continue;
    }
    bool before = !out.empty() && NonZeroDigit(out.back());
    bool after = i + 1 < in.size() && NonZeroDigit(in[i + 1]);
    if (before && after) continue;
    if (after) {
      out.push_back('1');
    } else if (before) {
      out.push_back('0');
    } else {
      out.push_back('1');
      out.push_back('0');
    }
  }
  // 廿 before 1 ... 9, digit by digit; a 2 written in one round is seen by a 廿 before it in the
  // rounds after, as a repeated leftmost replacement sees it. Then every other 廿 is 20.
  for (uint32_t n = '1'; n <= '9'; ++n)
    for (size_t i = out.size(); i-- > 1;)
      if (out[i] == n && out[i - 1] == k.twenty) out[i - 1] = '2';
  std::vector<uint32_t> done;
  done.reserve(out.size() + 4);
  for (uint32_t c : out) {
    if (c == k.twenty) {
      done.push_back('2');
      done.push_back('0');
    } else {
      done.push_back(c);
    }
  }
  // Full-width digits last, so that none of them counted as a neighbour of 十.
  return FullWidthDigitsToAscii(FromCharCodes(done));
}

std::string DigitsToChineseNumerals(const std::string& name) {
  const Codes& k = Numerals();
  std::vector<uint32_t> c = CharCodes(name);
  for (uint32_t& ch : c)
    if (ch >= '0' && ch <= '9') ch = k.marks[ch - '0'];
  auto isMark = [&](size_t i) { return i < c.size() && k.MarkValue(c[i]) >= 0; };
  // Only the first occurrence of each digit is looked at: exactly a two-digit number gets 十.
  for (int d = 1; d <= 9; ++d) {
    auto it = std::find(c.begin(), c.end(), k.marks[d]);
    if (it == c.end()) continue;
    size_t i = static_cast<size_t>(it - c.begin());
    if (isMark(i + 1) && !isMark(i + 2) && (i == 0 || !isMark(i - 1)))
      c.insert(c.begin() + static_cast<std::ptrdiff_t>(i + 1), k.ten);
  }
  for (size_t i = 0; i + 1 < c.size(); ++i)
    if (c[i] == k.ten && c[i + 1] == k.marks[0]) {
      c.erase(c.begin() + static_cast<std::ptrdiff_t>(i + 1));
      break;
    }
  for (size_t i = 0; i + 1 < c.size(); ++i)
    if (c[i] == k.marks[1] && c[i + 1] == k.ten) {
      c.erase(c.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  return FromCharCodes(c);
}
