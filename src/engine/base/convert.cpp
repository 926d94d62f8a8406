/*
 * Parses integers with overflow checks, changes case on GBK text a whole character at a time, and
 * supplies helpers for clamped addition, trimming, checked list reads, today's date and 1-based
 * search. StrToInt and TryStrToInt build on StrToInt64 and share its error.
 */
#include "base/convert.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include "base/errors.h"
#include "base/gbk.h"

namespace {
// The unreadable text travels with the error beside the message.
[[noreturn]] void Bad(const std::string& s) { throw EConvertError("'" + s + "' is not a valid integer value", s); }
}  // namespace

int64_t StrToInt64(const std::string& s) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  bool neg = false;
  if (i < n && (s[i] == '-' || s[i] == '+')) neg = s[i++] == '-';
  int base = 10;
  // A bare "$" or "0x" leaves nothing to read and fails the check below, as a lone sign does.
  if (i < n && s[i] == '$') base = 16, ++i;
  else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) base = 16, i += 2;
  if (i >= n) Bad(s);
  uint64_t v = 0;
  for (; i < n; ++i) {
    int d;
    char c = s[i];
    if (c >= '0' && c <= '9') d = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else Bad(s);
    // Checked before the step, so a number past 64 bits never wraps round to a small one.
    constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX) + 1;
    // kLimit is 2^63, the size of INT64_MIN: for "-9223372036854775808", v=922337203685477580 and
    // d=8 give (2^63-8)/10 = 922337203685477580, not exceeded, and the step reaches 2^63; d=9
    // would fail.
    if (v > (kLimit - d) / base) Bad(s);
    v = v * base + d;
  }
  // 2^63 is allowed only with a minus sign.
  if (!neg && v > static_cast<uint64_t>(INT64_MAX)) Bad(s);
  // 0 - v is unsigned arithmetic, so 2^63 becomes INT64_MIN without signed overflow.
  return neg ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
}

int StrToInt(const std::string& s) {
  int64_t v = StrToInt64(s);
  if (v < INT_MIN || v > INT_MAX) Bad(s);
  return static_cast<int>(v);
}

bool TryStrToInt(const std::string& s, int& out) {
  try {
    out = StrToInt(s);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

namespace {
// Changes the one-byte letters from..to by delta, stepping over two-byte characters whole: the
// second byte of a character (丄 is 81 41) is never taken for a letter.
std::string ShiftLetters(std::string s, char from, char to, int delta) {
  for (size_t i = 0; i < s.size();) {
    size_t n = gbk::CharLen(s, i);
    if (n == 1 && s[i] >= from && s[i] <= to) s[i] = static_cast<char>(s[i] + delta);
    i += n;
  }
  return s;
}
}  // namespace

std::string AnsiLower(std::string s) { return ShiftLetters(std::move(s), 'A', 'Z', 32); }

std::string AnsiUpper(std::string s) { return ShiftLetters(std::move(s), 'a', 'z', -32); }

int AddClamped(int a, int b) {
  // Two ints cannot overflow in 64 bits, so the sum is exact before clamping: INT_MAX + 5 gives
  // INT_MAX.
  return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, INT_MIN, INT_MAX));
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

template <class T>
const T& At(const std::vector<T>& v, long i) {
  if (i < 0 || static_cast<size_t>(i) >= v.size()) throw EListError(i);
  return v[i];
}
template const std::string& At(const std::vector<std::string>&, long);

std::string ShortDate() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // tm_year counts from 1900 and tm_mon from 0; nothing is zero-padded.
  return std::to_string(tm.tm_year + 1900) + "-" + std::to_string(tm.tm_mon + 1) + "-" + std::to_string(tm.tm_mday);
}

size_t Pos(const std::string& sub, const std::string& s) {
  if (sub.empty()) return 0;
  size_t p = s.find(sub);
  // A match at offset 0 gives 1, which leaves 0 free for absent.
  return p == std::string::npos ? 0 : p + 1;
}
