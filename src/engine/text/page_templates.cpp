/*
 * Builds the default HTML page and contents templates, and writes them with three embedded images
 * into the program's "htm/" library on each start. The two templates share one head and one style
 * sheet and differ only in title and body; their bracketed markers such as [PART0], [PART1] and
 * [GOPREV] stay in the text as written. InstallPageTemplates pairs each target path with a
 * function that makes its bytes, and calls that function only for a file that is absent.
 */
#include "text/page_templates.h"

#include <cstddef>
#include <utility>

#include "base/fs.h"

// No separator is added, so exeDir must already end in one: "/opt/app/" gives "/opt/app/htm/".
std::string PageLibraryFolder(const std::string& exeDir) { return exeDir + "htm/"; }
std::string PageImagesFolder(const std::string& exeDir) { return exeDir + "htm/images/"; }

namespace {

// Both templates declare GBK, the bytes their words are written in.
const char* const kHead =
    "<!DOCTYPE html>\r\n"
    "<html lang=\"zh\">\r\n"
    "<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">\r\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n";

// The background "images/paper.png" resolves against the page's own folder, htm/, which is where
// InstallPageTemplates writes paper.png.
const char* const kStyle =
    "<style type=\"text/css\">\r\n"
    "body { margin: 0; color: #2b2620; background: #f4efe3 url(\"images/paper.png\");\r\n"
    "  font-family: \"宋体\", SimSun, \"AR PL UMing CN\", \"Noto Serif CJK SC\", \"WenQuanYi Micro Hei\", serif; }\r\n"
    ".sheet { max-width: 46em; margin: 0 auto; padding: 0.5em 2em 2em; }\r\n"
    ".banner { display: block; width: 100%; height: 48px; }\r\n"
    "h1 { font-size: 1.6em; font-weight: normal; text-align: center; margin: 0.4em 0 0.6em; letter-spacing: 0.1em; }\r\n"
    ".nav { text-align: center; margin: 1em 0; }\r\n"
    ".nav a { margin: 0 1.2em; color: #8b1a1a; text-decoration: none; }\r\n"
    ".nav a:hover, .content a:hover { text-decoration: underline; }\r\n"
    ".text { font-size: 1.15em; line-height: 2; }\r\n"
    ".TitleLinks table { margin: 0 auto; }\r\n"
    ".content { font-size: 1.1em; line-height: 2.2; }\r\n"
    ".content a { color: #2b2620; text-decoration: none; }\r\n"
    ".content img { vertical-align: middle; margin-right: 0.3em; }\r\n"
    ".date { text-align: right; color: #8c8272; font-size: 0.85em; margin-top: 2em; }\r\n"
    "</style>\r\n"
    "</head>\r\n";

// [PART1] fills both the window title and the heading, and the same nav bar stands above and below
// the text.
std::string PageTemplate() {
  return std::string(kHead) + "<title>[PART1]</title>\r\n" + kStyle +
         "<body class=\"[PAGETYPE]\">\r\n"
         "<div class=\"sheet\">\r\n"
         "<img class=\"banner\" src=\"images/banner.svg\" alt=\"\">\r\n"
         "<h1>[PART1]</h1>\r\n"
         "<div class=\"nav\">[GOPREV] [GOINDEX] [GONEXT]</div>\r\n"
         "<div class=\"text\">[PART0]</div>\r\n"
         "<div class=\"nav\">[GOPREV] [GOINDEX] [GONEXT]</div>\r\n"
         "<div class=\"date\">[CREATIONDATE]</div>\r\n"
         "</div>\r\n"
         "</body>\r\n"
         "</html>\r\n";
}

// Unlike the page template there is no nav bar, and [PART0] stands outside any div.
std::string ContentsTemplate() {
  return std::string(kHead) + "<title>[PART1] 目录</title>\r\n" + kStyle +
         "<body class=\"[PAGETYPE]\">\r\n"
         "<div class=\"sheet\">\r\n"
         "<img class=\"banner\" src=\"images/banner.svg\" alt=\"\">\r\n"
         "<h1>[PART1]</h1>\r\n"
         "[PART0]\r\n"
         "<div class=\"date\">[CREATIONDATE]</div>\r\n"
         "</div>\r\n"
         "</body>\r\n"
         "</html>\r\n";
}

// The default set's pictures, compiled in from the repository's data/htm.
#include "template_banner_svg.inc"
#include "template_icon_gif.inc"
#include "template_paper_png.inc"

// The length comes from the array's extent N rather than from a terminating zero, so zero bytes
// inside the binary images are kept.
template <size_t N>
std::string Bytes(const char (&data)[N]) {
  return std::string(data, N);
}

}  // namespace

void InstallPageTemplates(const std::string& exeDir) {
  const std::string library = PageLibraryFolder(exeDir), images = PageImagesFolder(exeDir);
  // Creating the nested images folder also creates htm/; if that fails, nothing is written.
  if (!fs::ForceDirectories(images)) return;
  // Each file is made only when it is missing: this runs at every start.
  const std::pair<std::string, std::string (*)()> files[] = {
      {library + "页面模板.htm", PageTemplate},
      {library + "目录模板.htm", ContentsTemplate},
      {library + "icon.gif", [] { return Bytes(kContentsIconGif); }},
      {images + "paper.png", [] { return Bytes(kPaperPng); }},
      {images + "banner.svg", [] { return Bytes(kBannerSvg); }},
  };
  // WriteFileDurably's result is ignored and replace is false, so a failed write stays silent and
  // is tried again on the next start.
  for (const auto& [path, make] : files)
    if (!fs::Exists(path)) fs::WriteFileDurably(path, make(), /*replace=*/false);
}
