// The encoding a text file has, and its content in the program's own text form.
//
// Commands work on GB18030 bytes (GBK for every character GBK has). A GBK file is that already
// and is taken byte for byte; a UTF-8, UTF-16 or Big5 file is converted in when read and back
// when written, its byte-order mark kept as it was. Every form here converts in and out again
// to the same bytes: a file that would not is taken as GBK, byte for byte.
#pragma once
#include <string>
#include <string_view>

namespace textenc {

enum class Encoding : unsigned char { Gbk, Utf8, Utf16Le, Utf16Be, Big5 };

struct Form {
  Encoding encoding = Encoding::Gbk;
  bool bom = false;  // the file starts with a byte-order mark (UTF-8 and UTF-16 only)
  friend bool operator==(const Form&, const Form&) = default;
};

// "GBK", "UTF-8", "UTF-8 BOM", "UTF-16LE", "UTF-16BE", "Big5".
std::string Name(Form form);

// The form of a file's bytes: a byte-order mark decides; else a page's own <meta charset>
// (html only); else valid UTF-8 holding a character past ASCII is UTF-8; else Big5 where the
// bytes are Big5 and the detector says so; else GBK. Always a form that converts exactly.
Form Detect(std::string_view bytes, bool html = false);

// The file's bytes in the given form to text (the mark left out). False when they are not
// exactly that form; out is then unspecified.
bool Decode(std::string_view bytes, Form form, std::string& out);
// Text to the file's bytes in the given form (the mark put in front). False when the text holds
// bytes that are no character, or a character the form cannot hold; out is then unspecified.
bool Encode(std::string_view text, Form form, std::string& out);

// Detects the form of data and converts it in place to text; returns the form.
Form ToText(std::string& data, bool html = false);
// ToText leaving UTF-8 bytes as they are (they convert exactly): for a command that can work
// on them directly.
Form ToTextButUtf8(std::string& data, bool html = false);
// Text as the bytes of the file at path in its form. Raises EInOutError naming the file when
// the form cannot hold the text: nothing is written with losses.
std::string BytesFor(const std::string& path, std::string_view text, Form form);

// The form a user picks for a file ("GBK", "UTF-8", "UTF-16", "Big5"), for these bytes: a mark
// in front is kept; UTF-16 without a mark is taken as little-endian.
Form Chosen(Encoding encoding, std::string_view bytes);

// The form of text files the program makes from nothing: GBK, or UTF-8 where the program's own
// settings (quorvel.ini in configDir, [text] encoding=UTF-8) say so.
Form NewFileForm(const std::string& configDir);

}  // namespace textenc
