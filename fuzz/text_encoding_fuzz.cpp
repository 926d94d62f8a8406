// Text files in their own encoding on any bytes: the detected form always converts in and back
// out to the very same bytes, and text in any form it converts into reads back as that text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/text_encoding.h"

using textenc::Encoding;
using textenc::Form;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  for (bool html : {false, true}) {
    Form f = textenc::Detect(in, html);
    std::string text, back;
    if (!textenc::Decode(in, f, text) || !textenc::Encode(text, f, back) || back != in) __builtin_trap();
    std::string again = std::string(in);
    if (textenc::ToText(again, html) != f || again != text) __builtin_trap();
  }
  // The bytes as the program's own text, written in each form: what is written reads back.
  for (Form f : {Form{Encoding::Utf8, false}, Form{Encoding::Utf8, true}, Form{Encoding::Utf16Le, true},
                 Form{Encoding::Utf16Be, false}, Form{Encoding::Big5, false}}) {
    std::string bytes, text;
    if (!textenc::Encode(in, f, bytes)) continue;
    if (!textenc::Decode(bytes, f, text)) {
      // Big5 refuses codes that share a character; every other form reads back.
      if (f.encoding != Encoding::Big5) __builtin_trap();
      continue;
    }
    std::string bytes2;
    if (!textenc::Encode(text, f, bytes2) || bytes2 != bytes) __builtin_trap();
  }
  return 0;
}
