// The image functions on QImage (libjpeg underneath for JPEG).
#include <QByteArray>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include "base/fs.h"
#include "media/images.h"

bool ConvertImageFile(const std::string& in, const std::string& out, const std::string& format, int quality,
                      bool replace) {
  std::string data;
  if (!fs::ReadFile(in, data) || data.empty()) return false;
  QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
  QBuffer source(&bytes);
  source.open(QIODevice::ReadOnly);
  QImageReader reader(&source);
  QImage image = reader.read();
  if (image.isNull()) return false;

  QByteArray encoded;
  QBuffer sink(&encoded);
  sink.open(QIODevice::WriteOnly);
  QImageWriter writer(&sink, QByteArray::fromStdString(format));
  if (quality >= 1 && quality <= 100) writer.setQuality(quality);
  if (!writer.write(image)) return false;
  return fs::WriteFileDurably(out, std::string(encoded.constData(), static_cast<size_t>(encoded.size())), replace);
}
