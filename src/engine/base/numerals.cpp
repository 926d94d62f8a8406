#include "base/numerals.h"

#include "base/gbk.h"

namespace {
const std::string kMarks[10] = {"O", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const std::string kFullWidth0 = "０";  // "０" ... "９" share the first byte and run on in the second
}  // namespace

bool IsChineseDigit(const std::string& t) { return ChineseDigitValue(t) >= 0; }

bool IsNonZeroDigit(const std::string& t) { return t.size() == 1 && t[0] >= '1' && t[0] <= '9'; }

bool IsDigitText(const std::string& t) { return t.size() == 1 && t[0] >= '0' && t[0] <= '9'; }

std::string FullWidthDigitsToAscii(const std::string& text) {
  // A byte search would also match across two characters (埃八 holds the bytes of ０) and cut
  // both apart, so the text is walked character by character.
  const unsigned char lead = static_cast<unsigned char>(kFullWidth0[0]);
  const unsigned char zero = static_cast<unsigned char>(kFullWidth0[1]);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    size_t n = gbk::CharLen(text, i);
    unsigned char b0 = static_cast<unsigned char>(text[i]);
    unsigned char b1 = n == 2 ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (n == 2 && b0 == lead && b1 >= zero && b1 <= zero + 9)
      out += static_cast<char>('0' + (b1 - zero));
    else
      out.append(text, i, n);
    i += n;
  }
  return out;
}

const std::string& ChineseDigit(int value) { return kMarks[value < 0 || value > 9 ? 0 : value]; }

int ChineseDigitValue(const std::string& t) {
  for (int d = 0; d < 10; ++d)
    if (t == kMarks[d]) return d;
  return -1;
}
