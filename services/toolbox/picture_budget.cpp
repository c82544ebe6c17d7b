/*
 * Checks a picture's claimed size against the pixel budget before decoding it. DeclaredPictureSize
 * walks a JPEG's segments for its frame header first and otherwise asks Qt's reader, which reads
 * only the header for a size. PictureBudgetRefusal turns an oversized claim into the refusal text.
 * DecodePictureWithinBudget runs that check, decodes, then checks the real size again for formats
 * that declared none.
 */
#include "services/toolbox/picture_budget.h"

#include <QBuffer>
#include <QImageReader>


namespace {
// The frame size of a JPEG, from its first frame header: the segments before
// it are skipped by their lengths. Qt's reader gives no size for a file cut
// short after that header, while other decoders still trust it.
bool JpegFrameSize(const QByteArray& bytes, int& width, int& height) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  // A JPEG starts with the bytes FF D8; anything else is left to Qt's reader. Each step needs four
  // bytes, the marker and its length, to be read.
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return false;
  qsizetype at = 2;
  while (at + 4 <= n) {
    if (p[at] != 0xFF) return false;
    const unsigned char marker = p[at + 1];
    if (marker == 0xFF) {  // a fill byte
      ++at;
      continue;
    }
    // These markers stand alone and carry no length field, so only their two bytes are skipped.
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      at += 2;
      continue;
    }
    // Reaching the end of the image or the start of the scan means no frame header came first.
    if (marker == 0xD9 || marker == 0xDA) return false;
    const int length = (p[at + 2] << 8) | p[at + 3];
    if (length < 2) return false;
    // A frame header holds the sample precision at +4, then height and width as big-endian pairs,
    // so nine bytes from the marker must be present.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > n) return false;
      height = (p[at + 5] << 8) | p[at + 6];
      width = (p[at + 7] << 8) | p[at + 8];
      return width > 0 && height > 0;
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
    // the next marker at 20.
    at += 2 + length;
  }
  return false;
}
}  // namespace

bool DeclaredPictureSize(const QByteArray& bytes, int& width, int& height) {
  width = height = 0;
  if (bytes.isEmpty()) return false;
  if (JpegFrameSize(bytes, width, height)) return true;
  // The JPEG walk may have written a zero size before failing, so it is cleared again.
  width = height = 0;
  // fromRawData wraps the caller's bytes without copying, so the buffer reads them in place.
  QByteArray data = QByteArray::fromRawData(bytes.constData(), bytes.size());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (!size.isValid()) return false;
  width = size.width();
  height = size.height();
  return true;
}

std::string PictureTooLargeText(const std::string& fileName, long long width, long long height) {
  return "Image trop grande (" + std::to_string(width) + " x " + std::to_string(height) + " pixels) : " + fileName;
}

std::string PictureBudgetRefusal(const QByteArray& bytes, const std::string& fileName) {
  int width = 0, height = 0;
  // A picture with no declared size is not refused here; its decoded size is checked later.
  if (!DeclaredPictureSize(bytes, width, height) || WithinPixelBudget(width, height)) return {};
  return PictureTooLargeText(fileName, width, height);
}

QImage DecodePictureWithinBudget(const QByteArray& bytes, const std::string& fileName, std::string* refusal) {
  if (refusal != nullptr) refusal->clear();
  if (bytes.isEmpty()) return {};
  const std::string refused = PictureBudgetRefusal(bytes, fileName);
  if (!refused.empty()) {
    if (refusal != nullptr) *refusal = refused;
    return {};
  }
  QByteArray data = QByteArray::fromRawData(bytes.constData(), bytes.size());
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  QImage image;
  if (!reader.read(&image)) return {};
  // A format whose header left the size open is checked once decoded.
  if (!WithinPixelBudget(image.width(), image.height())) {
    if (refusal != nullptr) *refusal = PictureTooLargeText(fileName, image.width(), image.height());
    return {};
  }
  image.detach();
  return image;
}
