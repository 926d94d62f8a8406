/*
 * Holds the ten Chinese digit marks, "O" for zero then 一 to 九, and the ten full-width digits, with
 * lookups between them and ASCII. ChineseDigit and ChineseDigitValue are inverse over 0 to 9, and
 * the Is... tests accept only a text that is exactly one digit or mark.
 */
#include "names/numerals.h"

#include "core/helpers.h"

namespace {
const std::string kMarks[10] = {"O", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const std::string kFullWidth[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
}  // namespace

bool IsChineseDigit(const std::string& t) { return ChineseDigitValue(t) >= 0; }

bool IsNonZeroDigit(const std::string& t) { return t.size() == 1 && t[0] >= '1' && t[0] <= '9'; }

bool IsDigitText(const std::string& t) { return t.size() == 1 && t[0] >= '0' && t[0] <= '9'; }

std::string FullWidthDigitsToAscii(const std::string& text) {
  std::string s = text;
  // A plain text replace, one digit after another: "１２" becomes "12".
  for (int d = 0; d < 10; ++d) s = ReplaceAll(s, kFullWidth[d], std::string(1, static_cast<char>('0' + d)));
  return s;
}

// Any value outside 0 to 9 gives the zero mark "O".
const std::string& ChineseDigit(int value) { return kMarks[value < 0 || value > 9 ? 0 : value]; }

int ChineseDigitValue(const std::string& t) {
  for (int d = 0; d < 10; ++d)
    if (t == kMarks[d]) return d;
  return -1;
}
