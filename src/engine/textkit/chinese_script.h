// Traditional and Simplified Chinese, phrase by phrase, through OpenCC's conversions and its
// phrase dictionaries (头发 becomes 頭髮, not 頭發). Used on names and on texts alike.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ScriptConversion {
  const char* config;  // OpenCC's conversion: "t2s", "s2t", ...
  const char* label;   // GBK, as the prompt shows it: "繁→简"
  bool toSimplified;
};

// The conversions offered, in the order the prompt numbers them from 1.
const std::vector<ScriptConversion>& ScriptConversions();
// The prompt listing them: "1 繁→简　2 简→繁　..."
std::string ScriptPrompt();
// The conversion an answer to the prompt names (its number, blanks around it allowed); nullptr
// for any other answer.
const ScriptConversion* ScriptFromAnswer(const std::string& answer);

// One conversion, its dictionaries loaded once. Converting is const and may run on several
// threads at once.
class ScriptConverter {
 public:
  // Raises EInOutError naming the conversion when OpenCC cannot load it.
  explicit ScriptConverter(const ScriptConversion& conversion);
  // throughLibrary: every text goes through the library's own converter instead of the index
  // built here from its dictionaries (the two give the same text; tests compare them).
  ScriptConverter(const ScriptConversion& conversion, bool throughLibrary);
  ~ScriptConverter();
  ScriptConverter(const ScriptConverter&) = delete;
  ScriptConverter& operator=(const ScriptConverter&) = delete;

  const ScriptConversion& Conversion() const { return conversion_; }

  // Program text (GB18030) converted; bytes that are no character stay as they are, and a run
  // of text whose result GB18030 could not hold stays as it was.
  std::string Convert(std::string_view text) const;
  // UTF-8 text converted (valid UTF-8 in, valid UTF-8 out).
  std::string ConvertUtf8(std::string_view utf8) const;

  struct Impl;

 private:
  ScriptConversion conversion_;
  std::unique_ptr<Impl> impl_;
};
