// The one find-and-replace engine of the program: every command that replaces text (the repeated
// replace, the quick and stable engines, the pair lists, the cycling replacement, the editor's
// find and replace, the HTML rules) goes through it. Texts are GBK bytes; positions are bytes.
// Occurrences are found with the vector search of base/text_search.h and the result is written
// once, in place over the text itself where no replacement is longer than the find text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_search.h"

// The result of replacing the leftmost occurrence again and again until none is left, also
// where a replacement forms a new occurrence with the text around it. Where that re-search
// would never end (the replacement holds the find text, or keeps re-forming it), each
// occurrence of the find text in the source is replaced once instead.
std::string ReplaceAll(const std::string& source, const std::string& find, const std::string& replacement);
// The same, written over text; true when the text changed.
bool ReplaceAllInPlace(std::string& text, const std::string& find, const std::string& replacement);
// Where a replacement is as long as the find text or longer, the repeated replace over a text of
// `size` bytes takes the re-search as endless past this many replacements.
uint64_t EndlessAfter(size_t size);
// ReplaceAllInPlace with the re-search taken as endless only past `limit` replacements, not at
// a count the text's size sets: nothing (the text as it was) where it would be, else whether
// the text changed.
std::optional<bool> ReplaceAllWithin(std::string& text, const std::string& find, const std::string& replacement,
                                     uint64_t limit);
std::string ReplaceFirst(const std::string& source, const std::string& find, const std::string& replacement);
// Every occurrence in the source replaced once, left to right, without re-search.
std::string ReplaceEach(const std::string& source, const std::string& find, const std::string& replacement);

// The repeated replace in full. Each step takes the first occurrence of find: the `before`
// bytes in front of it are deleted when at least that many precede it, then up to `after`
// bytes behind it, then the occurrence becomes replacements[k] for the k-th step (from index
// `next` on, round and round; next is left at the one to use after). Occurrences that a
// replacement forms with the text around it are replaced too, as the repeated search from the
// first byte finds them. Where that would never end (a replacement holds the find text, or
// replacing keeps forming new occurrences) every occurrence of find in the text as given is
// replaced once instead, left to right, with the replacements in the same turn from the same
// start, each with its bytes around it deleted as one step would (the bytes in front may be
// those of the replacement before). Empty find or no replacements: the text as it is.
std::string ReplaceRepeatedly(const std::string& text, const std::string& find,
                              const std::vector<std::string>& replacements, size_t& next, size_t before = 0,
                              size_t after = 0);
// The same, written over text (in place where every replacement is shorter than find); true
// when the text changed. A text without find (or an empty find, or no replacements) is left
// as it is, and next with it (taken modulo the number of replacements).
bool ReplaceRepeatedlyInPlace(std::string& text, const std::string& find, const std::vector<std::string>& replacements,
                              size_t& next, size_t before = 0, size_t after = 0);

// Every occurrence of find (as the finder sees it: it may ignore ASCII case) at or after `from`
// replaced once, left to right, each search going on after the occurrence just replaced, so a
// replacement holding the find text never makes it loop. Occurrences before `from` stay. Gives
// the number replaced; when that is 0 the text is untouched. caret: the end of the last
// replacement in the new text. In place where the replacement is no longer than find.
size_t ReplaceEachFrom(std::string& text, size_t from, const TextFinder& find, std::string_view replacement,
                       size_t& caret);
