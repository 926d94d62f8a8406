// The JSON of quorvel-batch's output: GBK texts as JSON strings that read back as the same bytes.
#pragma once
#include <string>
#include <vector>

// A GBK text as a JSON string: characters as UTF-8, a byte that is not valid GBK as \udcXX
// (XX its value), so that any value can be compared exactly.
std::string JsonString(const std::string& gbkText);
// Re-writes a JSON text so that it compares with what `print` gives: compact, strings as GBK
// re-encoded. False when the text is not JSON.
bool CanonicalJson(const std::string& json, std::string& out);
// The keys of each object of a JSON array of objects, in their order; false when the text is
// not such an array.
bool JsonObjectKeys(const std::string& json, std::vector<std::vector<std::string>>& keys);

// The character a one-letter escape stands for in a quoted text (\" \\ \r \n \t, the escapes
// scripts share with JSON); 0 for any other letter.
char ShortEscape(char letter);
