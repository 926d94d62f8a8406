// quorvel-batch's JSON: GBK texts printed so that they read back as the same bytes, and the
// escapes scripts share with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/gbk.h"
#include "json.h"
#include "script.h"

namespace {

TEST(ScriptJson, TextsPrintAsJsonThatReadsBackAsTheSameBytes) {
  struct Case {
    std::string gbk, json;  // json: UTF-8
  };
  const Case cases[] = {
      {"第1章.txt", "\"" + gbk::ToUtf8("第1章.txt") + "\""},
      {"a\"b\\c\r\n\t", "\"a\\\"b\\\\c\\r\\n\\t\""},
      {std::string("\x01\x7f", 2), "\"\\u0001\\u007f\""},
      {"x\xb5", "\"x\\udcb5\""},            // a character cut in half
      {"\x81\x30z", "\"\\udc810z\""},       // the start of a four-byte sequence alone
      {"\x81\x30\x81\x30", "\"" + gbk::ToUtf8("\x81\x30\x81\x30") + "\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonString(c.gbk), c.json);
    std::string again;
    ASSERT_TRUE(CanonicalJson("[" + c.json + "]", again)) << c.json;
    EXPECT_EQ(again, "[" + c.json + "]");
  }
}

TEST(ScriptJson, ScriptArgumentsAndJsonShareTheirEscapes) {
  std::vector<std::string> args;
  ASSERT_TRUE(SplitArgs("set Edit19 \"a\\\"b\\\\c\\r\\n\\t\\xb5\"", args));
  ASSERT_EQ(args.size(), 3u);
  EXPECT_EQ(args[2], "a\"b\\c\r\n\t\xb5");
  EXPECT_FALSE(SplitArgs("set Edit19 \"\\q\"", args));
  std::string out;
  EXPECT_TRUE(CanonicalJson("\"\\/\\b\\f\"", out));
  EXPECT_FALSE(CanonicalJson("\"\\q\"", out));
}

}  // namespace
