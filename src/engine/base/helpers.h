// The small routines nearly every command uses. Texts are GBK; positions are bytes.
#pragma once
#include <string>
#include <vector>


// The folder part of a path, ending in "/"; a path without "/" gives "/".
std::string DirWithSlash(const std::string& path);
// Joins a folder and a name without doubling the slash after the root.
std::string JoinPath(const std::string& folder, const std::string& name);
// The part after the last "/".
std::string ExtractFileName(const std::string& path);
// From the last "." of the file-name part to the end, dot included; empty when none.
std::string ExtractFileExt(const std::string& path);

// True and the whole file in out; false with out untouched when the file is missing or empty.
// A file that exists but cannot be read raises EInOutError.
bool LoadFileText(const std::string& path, std::string& out);
// Writes text followed by CR LF, replacing the file; raises EInOutError on failure.
bool SaveFileText(const std::string& path, const std::string& text);

// The result of replacing the leftmost occurrence again and again until none is left, also
// where a replacement forms a new occurrence with the text around it. Where that re-search
// would never end (the replacement holds the find text, or keeps re-forming it), each
// occurrence of the find text in the source is replaced once instead.
std::string ReplaceAll(const std::string& source, const std::string& find, const std::string& replacement);
std::string ReplaceFirst(const std::string& source, const std::string& find, const std::string& replacement);
// Every occurrence in the source replaced once, left to right, without re-search.
std::string ReplaceEach(const std::string& source, const std::string& find, const std::string& replacement);

// Finds one text byte by byte (Knuth-Morris-Pratt): a state is how many bytes of the text end at
// the last byte fed; the text is found where Step gives its size.
class TextMatcher {
 public:
  explicit TextMatcher(const std::string& text);
  size_t Step(size_t state, char c) const;
  // The state at the end of s, which depends only on its last size-1 bytes.
  size_t StateAtEnd(const std::string& s) const;

 private:
  const std::string& text_;
  std::vector<size_t> fail_;  // longest proper border of text[0..k)
};

// Removes < > / \ " * : ? . ~ and the two-byte ～ and ·, whole characters only (a second byte of
// a two-byte character is never taken for one of them).
std::string SanitizeName(const std::string& name);

// Makes the old item's folder the current folder, clears its read-only mark and renames it to
// the new name (a bare name stays in the folder) or path. Never overwrites; failures are silent.
void RenameInPlace(const std::string& oldPath, const std::string& newNameOrPath);

// Each item followed by CR LF: the text of a list file (SaveFileText adds its last CR LF) and
// of a journal.
std::string ListFileText(const std::vector<std::string>& items);

std::string PadLeftTo(const std::string& text, const std::string& pattern);

