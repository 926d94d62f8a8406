#include "text/document_writer.h"

#include <cstdio>

#include "base/gbk.h"
#include "base/helpers.h"
#include "textkit/html_text.h"

std::string CssColour(int64_t colour) {
  uint32_t bgr;
  if (colour >= 0) {
    bgr = static_cast<uint32_t>(colour & 0xFFFFFF);
  } else {
    // The role is the low byte of a system colour; the values are the classic desktop's.
    switch (colour & 0xFF) {
      case 5: bgr = 0xFFFFFF; break;                       // window
      case 6: case 21: bgr = 0x000000; break;              // frame, dark shadow
      case 7: case 8: case 9: case 18: bgr = 0x000000; break;  // texts
      case 13: bgr = 0x6A240A; break;                      // highlight
      case 14: bgr = 0xFFFFFF; break;                      // highlighted text
      case 16: bgr = 0x808080; break;                      // shadow
      case 20: bgr = 0xFFFFFF; break;                      // light
      case 24: bgr = 0xE1FFFF; break;                      // tool tip
      default: bgr = 0xF0F0F0; break;                      // button face and the rest
    }
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
  return buf;
}

namespace {

// A font name inside a quoted CSS string: nothing that could end the string or the style.
std::string CssFontName(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    size_t n = gbk::CharLen(name, i);
    if (n > 1) {
      out.append(name, i, n);  // a character of two or four bytes, whole
    } else {
      unsigned char c = static_cast<unsigned char>(name[i]);
      if (c >= 0x20 && c != '"' && c != '\\' && c != '<' && c != '>' && c != ';' && c != '{' && c != '}') out += name[i];
    }
    i += n;
  }
  return out;
}

std::string ParagraphText(const std::string& line) {
  std::string kept;
  for (size_t i = 0; i < line.size();) {
    size_t n = gbk::CharLen(line, i);
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (n == 2 || c >= 0x20 || c == '\t') kept.append(line, i, n);
    i += n;
  }
  return EscapeHtml(kept);
}

}  // namespace

std::string HtmlDocument::Html(const std::string& title) const {
  std::string page =
      "<!DOCTYPE html>\r\n"
      "<html>\r\n"
      "<head>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">\r\n"
      "<title>" + EscapeHtml(title) + "</title>\r\n"
      "<style type=\"text/css\">\r\n"
      "body { margin: 1em 2em;" + (backgroundVisible ? " background-color: " + CssColour(background) + ";" : "") +
      " }\r\n"
      "p { margin: 0; white-space: pre-wrap; font-family: \"" + CssFontName(fontName) + "\"; font-size: " +
      std::to_string(fontSize) + "pt; color: " + CssColour(fontColour) + "; }\r\n"
      "</style>\r\n"
      "</head>\r\n"
      "<body>\r\n";
  // Lines end at CR LF, CR or LF; a line end at the very end opens no paragraph.
  size_t i = 0;
  while (i < text.size()) {
    size_t e = text.find_first_of("\r\n", i);
    if (e == std::string::npos) e = text.size();
    std::string line = text.substr(i, e - i);
    page += line.empty() ? "<p><br></p>\r\n" : "<p>" + ParagraphText(line) + "</p>\r\n";
    if (e < text.size() && text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ++e;
    i = e + 1;
  }
  return page + "</body>\r\n</html>\r\n";
}

std::string HtmlPagePath(const std::string& textPath) {
  std::string name = ExtractFileName(textPath);
  // A name of four bytes or fewer stays whole: nothing of it would be left to name the page.
  if (name.size() > 4) name.resize(name.size() - 4);
  return DirWithSlash(textPath) + name + ".htm";
}
