// The picture functions on QImage (libjpeg underneath for JPEG). They need no application
// object: the image plugins load from Qt's plugin folder, and a QPainter on a QImage draws
// without a display.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <bit>
#include <cstdint>
#include <vector>

#include "media/bmp_layout.h"
#include "media/images.h"

namespace {

const char* FormatName(ImageType t) {
  switch (t) {
    case ImageType::Bmp: return "bmp";
    case ImageType::Jpeg: return "jpeg";
    case ImageType::Ico: return "ico";
  }
  return "bmp";
}

// A plain 24-bit BMP copied row by row into 24-bit RGB, the form the JPEG writer takes without
// converting (Qt's own BMP reader goes through 32 bits a pixel at a time). Null for other BMPs.
QImage PlainBmp(std::string_view data) {
  std::optional<BmpLayout> l = PlainBmpLayout(data);
  if (!l) return {};
  QImage im(l->width, l->height, QImage::Format_RGB888);
  if (im.isNull()) return {};
  const auto* pixels = reinterpret_cast<const uchar*>(data.data()) + l->offset;
  for (int y = 0; y < l->height; ++y) {
    const uchar* src = pixels + l->stride * static_cast<size_t>(l->topDown ? y : l->height - 1 - y);
    uchar* dst = im.scanLine(y);
    for (int x = 0; x < l->width; ++x, src += 3, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  return im;
}

// n bits of a channel widened to 8 by repeating them from the top (5 bits: 31 gives 255,
// 16 gives 132), as every decoder does: a plain shift would leave white grey.
uint8_t Widen(uint32_t v, int n) {
  if (n <= 0) return 0;
  uint32_t out = 0;
  for (int have = 0; have < 8; have += n) {
    const int shift = 8 - have - n;
    out |= shift >= 0 ? v << shift : v >> -shift;
  }
  return static_cast<uint8_t>(out);
}

// Every value of a channel's bits, widened.
struct Channel {
  explicit Channel(uint32_t mask) : mask(mask), shift(mask ? std::countr_zero(mask) : 0) {
    const uint32_t top = mask >> shift;
    const int bits = std::popcount(top);
    for (uint32_t v = 0; mask && v <= top; ++v) wide.push_back(Widen(v, bits));
  }
  uint8_t operator()(uint32_t pixel) const { return wide[(pixel & mask) >> shift]; }
  uint32_t mask;
  int shift;
  std::vector<uint8_t> wide;
};

// A 16-bit BMP in 24-bit RGB, or in 32-bit ARGB when it has an alpha channel. Null for other BMPs.
QImage HighColourBmp(std::string_view data) {
  std::optional<BmpLayout> l = HighColourBmpLayout(data);
  if (!l) return {};
  const bool alpha = l->alpha != 0;
  QImage im(l->width, l->height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
  if (im.isNull()) return {};
  const Channel r(l->red), g(l->green), b(l->blue), a(l->alpha);
  const auto* pixels = reinterpret_cast<const uchar*>(data.data()) + l->offset;
  for (int y = 0; y < l->height; ++y) {
    const uchar* src = pixels + l->stride * static_cast<size_t>(l->topDown ? y : l->height - 1 - y);
    uchar* line = im.scanLine(y);
    for (int x = 0; x < l->width; ++x, src += 2) {
      const uint32_t p = src[0] | static_cast<uint32_t>(src[1]) << 8;
      if (alpha) {
        reinterpret_cast<QRgb*>(line)[x] = qRgba(r(p), g(p), b(p), a(p));
      } else {
        line[3 * x] = r(p);
        line[3 * x + 1] = g(p);
        line[3 * x + 2] = b(p);
      }
    }
  }
  return im;
}

// The image of an icon file to take: the largest, and of equal sizes the deepest as the icon's
// directory gives it (the reader gives every image in 32 bits, whatever it was stored in).
QImage LargestIcon(QImageReader& reader, const std::vector<int>& depths) {
  QImage best;
  int bestDepth = 0;
  const int n = reader.imageCount();
  for (int i = 0; i < n; ++i) {
    if (!reader.jumpToImage(i)) break;
    QImage im = reader.read();
    if (im.isNull()) continue;
    const int depth = static_cast<size_t>(i) < depths.size() ? depths[static_cast<size_t>(i)] : 0;
    auto area = [](const QImage& x) { return qint64{x.width()} * x.height(); };
    if (best.isNull() || area(im) > area(best) || (area(im) == area(best) && depth > bestDepth)) {
      best = im;
      bestDepth = depth;
    }
  }
  return best;
}

// The picture of data read by the reader of one format only; null when it is none.
QImage Decode(std::string_view data, ImageType type) {
  if (type == ImageType::Bmp) {
    QImage plain = PlainBmp(data);
    if (!plain.isNull()) return plain;
    QImage high = HighColourBmp(data);
    if (!high.isNull()) return high;
  }
  QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
  QBuffer source(&bytes);
  if (!source.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&source, FormatName(type));
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  if (type != ImageType::Ico) return reader.read();
  return LargestIcon(reader, IconDepths(data));
}

// True when a JPEG of the picture can hold one channel: a palette of greys only (in any order,
// of any length), or pixels that are all grey.
bool Grey(const QImage& im) {
  if (im.hasAlphaChannel()) return false;
  if (im.format() == QImage::Format_Indexed8 || im.format() == QImage::Format_Mono ||
      im.format() == QImage::Format_MonoLSB)
    return im.allGray();
  return im.isGrayscale();
}

// The picture over a white ground, in 24-bit or 32-bit RGB.
QImage Opaque(const QImage& im) {
  if (im.format() == QImage::Format_RGB888) return im;
  if (!im.hasAlphaChannel()) return im.convertToFormat(QImage::Format_RGB32);
  QImage ground(im.size(), QImage::Format_RGB32);
  ground.fill(Qt::white);
  QPainter p(&ground);
  p.drawImage(0, 0, im);
  p.end();
  return ground;
}

}  // namespace

bool ConvertImage(std::string_view data, ImageType from, ImageType to, int quality, std::string& out) {
  if (data.empty()) return false;
  QImage image = Decode(data, from);
  if (image.isNull()) return false;
  const bool grey = to == ImageType::Jpeg && Grey(image);
  image = grey ? image.convertToFormat(QImage::Format_Grayscale8) : Opaque(image);

  QByteArray encoded;
  QBuffer sink(&encoded);
  if (!sink.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&sink, FormatName(to));
  if (to == ImageType::Jpeg) writer.setQuality(ClampJpegQuality(quality));
  if (!writer.write(image)) return false;
  out.assign(encoded.constData(), static_cast<size_t>(encoded.size()));
  return true;
}
