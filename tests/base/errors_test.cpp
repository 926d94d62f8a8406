#include <gtest/gtest.h>

#include "base/convert.h"
#include "base/errors.h"

// A conversion error names the text it could not read and the list item in work, the innermost
// one while items nest; the platform's message stays as it is.
TEST(Errors, AConversionErrorNamesItsTextAndTheItemInWork) {
  auto raised = [](const std::string& s) {
    try {
      StrToInt(s);
    } catch (const EConvertError& e) {
      return e;
    }
    return EConvertError("none");
  };
  EConvertError bare = raised("x1");
  EXPECT_STREQ(bare.what(), "'x1' is not a valid integer value");
  EXPECT_EQ(bare.text, "x1");
  EXPECT_EQ(bare.item, "");
  {
    ItemInWork outer("/books/a.txt");
    EXPECT_EQ(raised("").item, "/books/a.txt");
    {
      ItemInWork inner("第二回");
      EConvertError e = raised("99999999999");
      EXPECT_EQ(e.item, "第二回");
      EXPECT_EQ(e.text, "99999999999");
    }
    EXPECT_EQ(raised("").item, "/books/a.txt");
  }
  EXPECT_EQ(ItemInWork::Current(), nullptr);
  EXPECT_EQ(raised("").item, "");
}
