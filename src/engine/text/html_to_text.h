// Saved web pages and raw text files to clean GBK text: tags and scripts out, entities decoded,
// blank lines collapsed and lines re-flowed by the options of the text tab, or only the text
// between two marks kept. Files are converted in pieces of a fixed size.
#pragma once
#include <string>

class TForm1;

// Every caller converts in pieces of this many bytes.
constexpr size_t kConvertChunkSize = 5000;

// Mode 0: ConvertChunk; 1: ConvertChunk with the punctuation rules; 2: ExtractMarkedChunk.
// Converts the file at in and writes the result (with a final line end) to out unless out is
// empty; out may be in. A path that names no file reads and writes nothing. Raises EInOutError
// when the file cannot be read or the result cannot be written.
void ConvertTextFile(TForm1& f, const std::string& in, const std::string& out, size_t chunkSize, int mode);

// One piece through the rule tables, with the options as the form's check boxes hold them now.
std::string ConvertChunk(TForm1& f, const std::string& chunk, bool punctuation);

// The text of the stretches that follow an opening mark a up to the next closing mark b; a
// remainder holding neither mark waits in carry for the next call, which puts it in front.
std::string KeepBetweenMarks(std::string& carry, const std::string& text, const std::string& a,
                             const std::string& b);

// KeepBetweenMarks of the piece with the marks of Edit19 (opening) and Edit20 (closing).
std::string ExtractMarkedChunk(TForm1& f, const std::string& chunk);

// Joins hard-wrapped lines into paragraphs (CheckBox5: an ideographic space before a line end
// belongs to the line end).
std::string ReflowParagraphs(TForm1& f, const std::string& text);

// Converts the file through the work file and shows the result in FnemYenf5; a path that names
// no file leaves the editor empty.
void ShowFileConverted(TForm1& f, const std::string& path);
