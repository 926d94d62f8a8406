// Replacing in a UTF-8 text on its own bytes, giving byte for byte what converting it to
// GB18030, replacing there and converting back gives, without the two conversions.
//
// UTF-8 finds a text of whole characters only where a character starts. The replace engines
// compare GB18030 bytes, and a find text may also be found there starting inside a character:
// a trail byte of one character, then whole characters, then the first bytes of another (the
// trail of "?\xBE", then "\xC9\xB4", then the lead "\xCA" for the GBK of "旧词"). A text is
// replaced on its UTF-8 bytes only where its GB18030 form has no such place and replacing
// cannot make one; elsewhere the caller converts.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Utf8Replace {
 public:
  // For the repeated (or the first) replace of find by replacement, GB18030 texts. Nothing
  // where no text can take the direct way: a text either is no whole characters of Unicode, the
  // replacement is empty or holds the find text, or the find text can be found inside a
  // character with no whole character of the text between (a single character whose lead is
  // another's trail), or a replacement can make such a place with the text around it.
  static std::optional<Utf8Replace> For(const std::string& find, const std::string& replacement);

  // Both texts in UTF-8.
  const std::string& Find() const { return find_; }
  const std::string& Replacement() const { return replacement_; }

  // The GB18030 form of text (valid UTF-8 of characters GB18030 has) holds the find text at no
  // place inside a character.
  bool Aligned(std::string_view text) const;

  // The repeated replace of ReplaceAllInPlace over an aligned UTF-8 text, as it goes on its
  // GB18030 form; nothing (the text as it was) where that form might take the re-search as
  // endless, which only converting can tell. Else whether the text changed.
  std::optional<bool> ReplaceAll(std::string& text) const;

 private:
  // One way of finding the find text inside a character: the character's last bytes (tail),
  // then whole characters (middle, UTF-8), then a character's first bytes (head; may be none).
  struct Stray {
    std::string tail, middle, head;
  };
  std::string find_, replacement_;
  std::vector<Stray> strays_;
  bool shorter_ = false;  // in GB18030 the replacement is shorter than the find text
};
