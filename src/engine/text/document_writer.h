// The document writer behind "txt=>html": a text with a font, a size, a colour and a page
// background, saved as a GBK HTML page that declares its charset.
#pragma once
#include <cstdint>
#include <string>

// A colour as stored (0x00BBGGRR, or negative for a system colour) as CSS "#rrggbb"; system
// colours take the classic desktop value of their role.
std::string CssColour(int64_t colour);

struct HtmlDocument {
  std::string fontName = "宋体";
  int fontSize = 12;  // points
  int64_t fontColour = 0;
  int64_t background = 0xFFFFFF;
  bool backgroundVisible = false;
  std::string text;  // GBK; each line (CR LF, CR or LF) one paragraph

  // The page: its title escaped, every line a paragraph with its blanks kept and & < > "
  // escaped, control characters other than TAB left out.
  std::string Html(const std::string& title) const;
};

// Where a text file's page goes: its folder, its name less the last four bytes, ".htm"
// (log.txt gives log.htm, a.text gives a..htm); a name of four bytes or fewer is kept whole
// (abc gives abc.htm).
std::string HtmlPagePath(const std::string& textPath);
