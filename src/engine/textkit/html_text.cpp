/*
 * Escapes GBK text for HTML, stepping one character at a time with gbk::CharLen. Only single-byte
 * characters are ever replaced, so a two-byte character's trail byte, which can equal an ASCII
 * byte such as a backslash, is never escaped.
 */
#include "textkit/html_text.h"

#include "base/gbk.h"

namespace {

// Only these four bytes can open a tag or an entity or close a quoted attribute. Any other byte
// gives nullptr and is copied as it is.
const char* Entity(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return nullptr;
  }
}

}  // namespace

std::string EscapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (size_t i = 0; i < text.size();) {
    size_t n = gbk::CharLen(text, i);
    const char* e = n == 1 ? Entity(text[i]) : nullptr;
    if (e) out += e;
    else out.append(text, i, n);
    i += n;
  }
  return out;
}

std::string EscapeHref(const std::string& path) {
  std::string out;
  out.reserve(path.size() + 8);
  for (size_t i = 0; i < path.size();) {
    size_t n = gbk::CharLen(path, i);
    if (n == 1) {
      char c = path[i];
      if (c == '%') out += "%25";
      else if (c == '#') out += "%23";
      else if (c == '?') out += "%3F";
      else if (c == '\\') out += "%5C";
      else if (const char* e = Entity(c)) out += e;
      else out += c;
    } else {
      out.append(path, i, n);
    }
    i += n;
  }
  return out;
}
