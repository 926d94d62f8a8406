// The HTML-to-text conversion with every option and mode. The first bytes of an input choose
// the options, the piece size and the marks; the rest is the text.
#include <cstdint>
#include <string>

#include "base/errors.h"
#include "textkit/html_to_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  ConvertOptions o;
  uint8_t flags = data[0];
  o.parseHtml = flags & 1;
  o.blankLines = flags & 2;
  o.joinLines = flags & 4;
  o.reflow = flags & 8;
  o.ideographicEnds = flags & 16;
  o.splitAtBlanks = flags & 32;
  ConvertMode mode = static_cast<ConvertMode>(data[1] % 3);
  // Pieces of 1 to 8192 bytes; the program's own size is 5000.
  size_t chunk = (static_cast<size_t>(data[2]) << 5 | (data[3] & 31)) % 8192 + 1;
  size_t markLen = data[4] % 8;
  data += 5;
  size -= 5;
  std::string rest(reinterpret_cast<const char*>(data), size);
  size_t open = std::min(markLen, rest.size());
  o.openMark = rest.substr(0, open);
  size_t close = std::min(markLen, rest.size() - open);
  o.closeMark = rest.substr(open, close);
  rest.erase(0, open + close);
  try {
    ConvertText(o, rest, chunk, mode);
  } catch (const EngineError&) {
  }
  return 0;
}
