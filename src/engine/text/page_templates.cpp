#include "text/page_templates.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/fs.h"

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

// A band of fine lines with a lozenge in its middle, in the templates' red and gold.
const char* const kBannerSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"48\" viewBox=\"0 0 640 48\" "
    "preserveAspectRatio=\"none\">\n"
    "  <g fill=\"none\" stroke=\"#8b1a1a\" stroke-width=\"1.5\">\n"
    "    <line x1=\"20\" y1=\"20\" x2=\"290\" y2=\"20\"/>\n"
    "    <line x1=\"350\" y1=\"20\" x2=\"620\" y2=\"20\"/>\n"
    "    <line x1=\"20\" y1=\"28\" x2=\"290\" y2=\"28\" stroke=\"#d4a017\"/>\n"
    "    <line x1=\"350\" y1=\"28\" x2=\"620\" y2=\"28\" stroke=\"#d4a017\"/>\n"
    "    <path d=\"M320 6 L338 24 L320 42 L302 24 Z\"/>\n"
    "  </g>\n"
    "  <path d=\"M320 14 L330 24 L320 34 L310 24 Z\" fill=\"#d4a017\"/>\n"
    "  <circle cx=\"20\" cy=\"24\" r=\"3\" fill=\"#8b1a1a\"/>\n"
    "  <circle cx=\"620\" cy=\"24\" r=\"3\" fill=\"#8b1a1a\"/>\n"
    "</svg>\n";

void Put32(std::string& s, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}

uint32_t Crc32(const std::string& data) {
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : data) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

void Chunk(std::string& png, const char* type, const std::string& body) {
  Put32(png, static_cast<uint32_t>(body.size()));
  std::string typed = std::string(type, 4) + body;
  png += typed;
  Put32(png, Crc32(typed));
}

// A zlib stream of stored (uncompressed) blocks: the texture is small, so no compressor is needed.
std::string ZlibStored(const std::string& raw) {
  std::string z = "\x78\x01";
  size_t at = 0;
  do {
    size_t n = std::min<size_t>(raw.size() - at, 65535);
    bool last = at + n == raw.size();
    z += static_cast<char>(last ? 1 : 0);
    z += static_cast<char>(n & 0xFF);
    z += static_cast<char>(n >> 8);
    z += static_cast<char>(~n & 0xFF);
    z += static_cast<char>((~n >> 8) & 0xFF);
    z.append(raw, at, n);
    at += n;
  } while (at < raw.size());
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Put32(z, (b << 16) | a);
  return z;
}

}  // namespace

std::string PaperTexturePng() {
  constexpr int kSize = 48;
  std::string raw;
  uint32_t seed = 20040512;  // fixed: the same texture every time
  for (int y = 0; y < kSize; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < kSize; ++x) {
      seed = seed * 1103515245u + 12345u;
      int grain = static_cast<int>((seed >> 16) % 7) - 3;
      // Faint horizontal fibres every few rows, as in rice paper.
      int fibre = (y % 11 == 3 && (x + y) % 5 != 0) ? -4 : 0;
      int v = grain + fibre;
      raw += static_cast<char>(244 + v);
      raw += static_cast<char>(239 + v);
      raw += static_cast<char>(227 + v);
    }
  }
  std::string png = "\x89PNG\r\n\x1a\n";
  std::string ihdr;
  Put32(ihdr, kSize);
  Put32(ihdr, kSize);
  ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  Chunk(png, "IHDR", ihdr);
  Chunk(png, "IDAT", ZlibStored(raw));
  Chunk(png, "IEND", "");
  return png;
}

std::string ContentsIconGif() {
  constexpr int kSize = 16;
  std::string gif = "GIF89a";
  gif += std::string("\x10\x00\x10\x00", 4);  // 16 x 16
  gif += std::string("\x91\x00\x00", 3);      // a global table of 4 colours
  gif += std::string("\xff\xff\xff\x8b\x1a\x1a\xd4\xa0\x17\xff\xfb\xf0", 12);
  gif += std::string("\x21\xf9\x04\x01\x00\x00\x00\x00", 8);  // colour 0 is transparent
  gif += std::string("\x2c\x00\x00\x00\x00\x10\x00\x10\x00\x00", 10);
  gif += '\x02';  // LZW minimum code size
  // A lozenge: red, a gold inside, a light centre. Every pixel is sent as a clear code and its
  // own 3-bit code, so the code table never grows and no compressor is needed.
  std::vector<int> codes;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int d = std::abs(2 * x - 15) + std::abs(2 * y - 15);  // twice the distance from the centre
      int colour = d <= 4 ? 3 : d <= 9 ? 2 : d <= 15 ? 1 : 0;
      codes.push_back(4);
      codes.push_back(colour);
    }
  codes.push_back(5);  // end of information
  std::string bits;
  uint32_t acc = 0;
  int held = 0;
  for (int c : codes) {
    acc |= static_cast<uint32_t>(c) << held;
    held += 3;
    while (held >= 8) {
      bits += static_cast<char>(acc & 0xFF);
      acc >>= 8;
      held -= 8;
    }
  }
  if (held > 0) bits += static_cast<char>(acc & 0xFF);
  for (size_t at = 0; at < bits.size(); at += 255) {
    size_t n = std::min<size_t>(255, bits.size() - at);
    gif += static_cast<char>(n);
    gif.append(bits, at, n);
  }
  gif += '\0';
  gif += ';';
  return gif;
}

void InstallPageTemplates(const std::string& exeDir) {
  const std::string library = PageLibraryFolder(exeDir), images = PageImagesFolder(exeDir);
  if (!fs::ForceDirectories(images)) return;
  // Each file is made only when it is missing: this runs at every start.
  const std::pair<std::string, std::string (*)()> files[] = {
      {library + "页面模板.htm", PageTemplate},
      {library + "目录模板.htm", ContentsTemplate},
      {library + "icon.gif", ContentsIconGif},
      {images + "paper.png", PaperTexturePng},
      {images + "banner.svg", [] { return std::string(kBannerSvg); }},
  };
  for (const auto& [path, make] : files)
    if (!fs::Exists(path)) fs::WriteFileDurably(path, make(), /*replace=*/false);
}
