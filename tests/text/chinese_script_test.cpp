#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

#include "base/errors.h"
#include "base/gbk.h"
#include "textkit/chinese_script.h"

namespace {

const ScriptConversion& Named(const std::string& config) {
  for (const ScriptConversion& c : ScriptConversions())
    if (config == c.config) return c;
  throw std::runtime_error("no conversion " + config);
}

// Loaded once for all the cases.
const ScriptConverter& Loaded(const std::string& config) {
  static std::map<std::string, std::unique_ptr<ScriptConverter>> loaded;
  std::unique_ptr<ScriptConverter>& c = loaded[config];
  if (!c) c = std::make_unique<ScriptConverter>(Named(config));
  return *c;
}

}  // namespace

TEST(ChineseScript, PhraseByPhraseInEveryDirection) {
  struct Case {
    const char* config;
    std::string in, want;
  } cases[] = {
      {"s2t", "头发", "頭髮"},  // the phrase, not 頭發
      {"s2t", "发展", "發展"},
      {"s2t", "里面", "裏面"},
      {"s2tw", "里面", "裡面"},
      {"s2hk", "里面", "裏面"},
      {"s2t", "公里", "公里"},  // the unit keeps its character
      {"t2s", "頭髮裡面", "头发里面"},
      {"t2s", "第一章 風雲", "第一章 风云"},
      {"tw2s", "頭髮裡面", "头发里面"},
      {"hk2s", "頭髮裏面", "头发里面"},
      {"s2twp", "软件", "軟體"},  // Taiwan's word, not only its characters
      {"tw2sp", "軟體", "软件"},
      {"s2t", "abc 123\r\n", "abc 123\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Loaded(c.config).Convert(c.in), c.want) << c.config << " " << gbk::ToUtf8(c.in);
  }
}

// The index built from the library's dictionaries must give exactly what the library gives:
// random texts made of pieces of both scripts, where phrases run into each other.
TEST(ChineseScript, IndexGivesWhatTheLibraryGives) {
  const std::vector<std::string> pieces = {
      "头发", "頭髮", "里面", "裡面", "裏", "里", "干", "乾", "幹", "发展", "發展", "理发", "于是", "於是",
      "后来", "後來", "皇后", "软件", "軟體", "信息", "資訊", "鼠标", "滑鼠", "出租车", "計程車", "了", "的",
      "著", "着", "台", "臺", "颱", "系", "係", "繫", "一", "壹", "章", "第", "。", "，", "「", "」", "\r\n",
      " ", "a", "Z9", "\x81\x30\x81\x30", "\x95\x32\x82\x36",  // GB18030 four-byte characters
  };
  std::mt19937 rng(34);
  for (const ScriptConversion& c : ScriptConversions()) {
    ScriptConverter fast(c), library(c, true);
    for (int round = 0; round < 300; ++round) {
      std::string text;
      for (int k = std::uniform_int_distribution<int>(0, 40)(rng); k > 0; --k)
        text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(rng)];
      ASSERT_EQ(fast.Convert(text), library.Convert(text)) << c.config << " " << gbk::ToUtf8(text);
    }
  }
}

TEST(ChineseScript, BytesThatAreNoCharacterStayAsTheyAre) {
  const ScriptConverter& s2t = Loaded("s2t");
  // A lone lead byte, a cut-off character at the end, a NUL: the characters around are converted.
  EXPECT_EQ(s2t.Convert("头发\x81 头发\xFF头发"), "頭髮\x81 頭髮\xFF頭髮");
  EXPECT_EQ(s2t.Convert("头发\xB7"), "頭髮\xB7");
  EXPECT_EQ(s2t.Convert(std::string("头发\0头发", 9)), std::string("頭髮\0頭髮", 9));
  ScriptConverter library(Named("s2t"), true);
  EXPECT_EQ(library.Convert(std::string("头发\0头发", 9)), std::string("頭髮\0頭髮", 9));
  EXPECT_EQ(s2t.Convert(""), "");
}

TEST(ChineseScript, PromptAnswers) {
  EXPECT_EQ(ScriptFromAnswer("1"), &ScriptConversions()[0]);
  EXPECT_STREQ(ScriptFromAnswer(" 2 ")->config, "s2t");
  for (const char* bad : {"", "0", "9", "1a", "exit"}) EXPECT_EQ(ScriptFromAnswer(bad), nullptr) << bad;
  EXPECT_EQ(ScriptPrompt().substr(0, 8), "1 繁→简");
}

TEST(ChineseScript, AConversionTheLibraryCannotLoadIsReported) {
  ScriptConversion missing{"no-such-conversion", "x", true};
  EXPECT_THROW(ScriptConverter{missing}, EInOutError);
}
