/*
 * Checks the number conversions and case changes of base/convert. Text past the 64-bit or 32-bit
 * range raises EConvertError with its message instead of giving a wrapped value. AddClamped stops
 * at the int limits, and the ANSI case changes alter only one-byte letters in GBK text.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/convert.h"
#include "base/errors.h"

TEST(Numbers, PastTheTypesLimitsIsTheConversionErrorNeverAWrappedValue) {
  struct Case {
    const char* text;
    bool ok;
    int64_t value;
  } cases[] = {
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},
      {"92233720368547758080", false, 0},  // wrapped round to 0 before
      {"18446744073709551616", false, 0},
      {"-9223372036854775809", false, 0},
      {"$FFFFFFFFFFFFFFFF", false, 0},
      {"0x7FFFFFFFFFFFFFFF", true, INT64_MAX},
      {"0x10000000000000000", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.ok) {
      EXPECT_EQ(StrToInt64(c.text), c.value);
    } else {
      try {
        StrToInt64(c.text);
        ADD_FAILURE() << "no error";
      } catch (const EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), std::string("'") + c.text + "' is not a valid integer value");
      }
    }
  }
  // StrToInt takes only the 32-bit range: 2147483648 is one past INT_MAX, and 42949672960 is ten
  // times 2^32, which would come out as 0 if cut to 32 bits.
  EXPECT_EQ(StrToInt("2147483647"), INT_MAX);
  EXPECT_THROW(StrToInt("2147483648"), EConvertError);
  EXPECT_THROW(StrToInt("42949672960"), EConvertError);
  EXPECT_EQ(AddClamped(INT_MAX, 10), INT_MAX);
  EXPECT_EQ(AddClamped(INT_MIN, -10), INT_MIN);
  EXPECT_EQ(AddClamped(12, 10), 22);
}

TEST(CaseChange, OnlyOneByteLettersChangeNeverASecondByte) {
  // 丄 is 81 41 and 乤 81 61: the second byte is in the letter range.
  EXPECT_EQ(AnsiLower("\x81\x41" "AB"), "\x81\x41" "ab");
  EXPECT_EQ(AnsiUpper("\x81\x61" "ab"), "\x81\x61" "AB");
  EXPECT_EQ(AnsiLower("丄Z第A"), "丄z第a");
  // A lone lead byte at the end is one character of its own.
  EXPECT_EQ(AnsiLower("A\x81"), "a\x81");
}
