// The picture functions on QImage (libjpeg underneath for JPEG). They need no application
// object: the image plugins load from Qt's plugin folder, and a QPainter on a QImage draws
// without a display.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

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

// The picture of data read by the reader of one format only; null when it is none.
QImage Decode(std::string_view data, ImageType type) {
  if (type == ImageType::Bmp) {
    QImage plain = PlainBmp(data);
    if (!plain.isNull()) return plain;
  }
  QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
  QBuffer source(&bytes);
  if (!source.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&source, FormatName(type));
  reader.setAutoDetectImageFormat(false);
  reader.setDecideFormatFromContent(false);
  if (type != ImageType::Ico) return reader.read();
  // An icon file holds several sizes: the largest, and of equal sizes the deepest.
  QImage best;
  const int n = reader.imageCount();
  for (int i = 0; i < n; ++i) {
    if (!reader.jumpToImage(i)) break;
    QImage im = reader.read();
    if (im.isNull()) continue;
    auto area = [](const QImage& x) { return qint64{x.width()} * x.height(); };
    if (best.isNull() || area(im) > area(best) || (area(im) == area(best) && im.depth() > best.depth()))
      best = im;
  }
  return best;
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
  const bool grey = to == ImageType::Jpeg && image.isGrayscale() && !image.hasAlphaChannel();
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
