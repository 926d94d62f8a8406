// Saved web pages and raw text files to clean GBK text: tags and scripts out, entities decoded,
// blank lines collapsed and lines re-flowed by the options of the text tab, or only the text
// between two marks kept. Files are converted in pieces of a fixed size.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// Every caller converts in pieces of this many bytes.
constexpr size_t kConvertChunkSize = 5000;

// The options of the group box "特殊选项" and the two mark fields.
struct ConvertOptions {
  bool parseHtml = false;       // tags and scripts out
  bool blankLines = false;      // runs of blank lines to paragraph breaks
  bool joinLines = false;       // every line end to a blank
  bool reflow = false;          // hard-wrapped lines joined into paragraphs
  bool ideographicEnds = false; // an ideographic space before a line end belongs to the line end
  bool splitAtBlanks = false;   // runs of blanks become paragraph breaks
  std::string openMark, closeMark;
};

enum class ConvertMode {
  Clean,             // ConvertChunk
  CleanPunctuation,  // ConvertChunk with the punctuation rules
  KeepBetweenMarks,  // ExtractMarkedChunk
};

// The whole text converted piece by piece as ConvertTextFile does, without a final line end.
std::string ConvertText(const ConvertOptions& o, const std::string& data, size_t chunkSize, ConvertMode mode);

// The new content of a file converted in place (with its final line end), or nothing when the
// file is to stay as it is: it is not text, or it held text and the conversion leaves none (no
// marks found, a plain text read as a page).
std::optional<std::string> ConvertForRewrite(const ConvertOptions& o, const std::string& data, ConvertMode mode);

// ConvertText and ConvertForRewrite of a UTF-8 text (valid, of characters GB18030 holds) on its
// own bytes: the UTF-8 of what converting it to GB18030, converting that and converting back
// give, byte for byte, without the two conversions. The pieces are those of the GB18030 form.
// False where that cannot be told on the UTF-8 bytes (a rule of the options or of the text is
// not the same in both forms, a character cut between two pieces would come out cut, or the text
// holds a NUL); out is then unspecified and the caller converts.
bool ConvertUtf8Text(const ConvertOptions& o, std::string_view utf8, size_t chunkSize, ConvertMode mode,
                     std::string& out);
bool ConvertUtf8ForRewrite(const ConvertOptions& o, std::string_view utf8, ConvertMode mode,
                           std::optional<std::string>& out);

// Converts the file at in and writes the result (with a final line end) to out unless out is
// empty; out may be in. A path that names no file reads and writes nothing. Raises EInOutError
// when the file cannot be read or the result cannot be written.
void ConvertTextFile(const ConvertOptions& o, const std::string& in, const std::string& out, size_t chunkSize,
                     ConvertMode mode);

// One piece through the rule tables. carry holds what a tag pass keeps for the next piece.
std::string ConvertChunk(const ConvertOptions& o, std::string& carry, const std::string& chunk, bool punctuation);

// The text of the stretches that follow an opening mark a up to the next closing mark b; a
// remainder holding neither mark waits in carry for the next call, which puts it in front.
std::string KeepBetweenMarks(std::string& carry, const std::string& text, const std::string& a,
                             const std::string& b);

// KeepBetweenMarks of the piece with the options' marks.
std::string ExtractMarkedChunk(const ConvertOptions& o, std::string& carry, const std::string& chunk);

// Joins hard-wrapped lines into paragraphs.
std::string ReflowParagraphs(const std::string& text, bool ideographicEnds);
