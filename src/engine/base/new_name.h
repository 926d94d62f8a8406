// The one rule for a name the program makes up from a tag, a title, a list line, a prompt or a
// piece of text: it names one item inside the folder it is meant for, never a path.
#pragma once
#include <string>

// Cleaned as the batch rename cleans a target name (SanitizeName), with NUL, CR and LF dropped
// and a lone lead byte left at the end by a byte cut dropped. Empty when nothing is left.
std::string NewNameFrom(const std::string& raw);

// A name of one item in a folder: not empty, neither "." nor "..", and no "/", NUL, CR or LF.
bool IsSingleName(const std::string& name);

// A relative path whose every part is a single name (so it stays below the folder it is
// joined to).
bool IsRelativeBelow(const std::string& path);

// The text without a lone lead byte at its end (what a byte cut leaves of a two-byte character).
std::string WholeCharacters(std::string text);
