#include "text/document_writer.h"

#include <gtest/gtest.h>

// A font name stands in the page's style whole, four-byte characters and all; what could end
// the quoted name or the style is left out.
TEST(HtmlDocument, FontNameKeepsEveryCharacterAndNothingThatEndsTheStyle) {
  const std::pair<std::string, std::string> cases[] = {
      {"宋体", "宋体"},
      {"\x95\x32\x82\x36" "体", "\x95\x32\x82\x36" "体"},  // a character outside GBK
      {"a\"b;c{d}e<f>g\\h", "abcdefgh"},
      {"黑\x01体", "黑体"},
  };
  for (const auto& [name, want] : cases) {
    HtmlDocument d;
    d.fontName = name;
    d.text = "第\x95\x32\x82\x36行";
    const std::string page = d.Html("t");
    EXPECT_NE(page.find("font-family: \"" + want + "\"; font-size"), std::string::npos) << want;
    EXPECT_NE(page.find("<p>第\x95\x32\x82\x36行</p>"), std::string::npos);
  }
}
