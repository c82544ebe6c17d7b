/*
 * Reads picture files into QImages and reads their sizes. TOPicture's constructor tries
 * PictureCache first, then reads the whole file. It sends a metafile, known by name or by content,
 * to RenderMetafile, and anything else to Qt's image reader once PictureBudgetRefusal has passed
 * the header. GetImageFileSize reads only the first 128 bytes and tries the metafile header, then
 * PNG, GIF and BMP, then walks the JPEG segments. Anything left goes to ReaderSize, which reads
 * the whole file and decodes it when the header gives no size.
 */
#include "topic/pictures/picture_loader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "services/files/paths.h"
#include "topic/pictures/metafiles.h"
#include "topic/pictures/picture_cache.h"
#include "topic/pictures/program_pictures.h"

namespace {

// How the loader reads a file, chosen from its name as the stored projects
// expect: the extension may stand anywhere in the name.
enum class TPictureFormat { Png, Metafile, Jpeg, Gif, Other };

// The checks run in this order, so "LOGO.GIF.PNG" and "LOGO.PNG.GIF" both give Png, and ".JP"
// matches ".JPG", ".JPEG" and ".JPE" alike.
TPictureFormat FormatOfName(const std::string& fileName) {
  const std::string upper = UpperCase(fileName);
  if (upper.find(".PNG") != std::string::npos) return TPictureFormat::Png;
  if (upper.find(".WMF") != std::string::npos || upper.find(".EMF") != std::string::npos)
    return TPictureFormat::Metafile;
  if (upper.find(".JP") != std::string::npos) return TPictureFormat::Jpeg;
  if (upper.find(".GIF") != std::string::npos) return TPictureFormat::Gif;
  return TPictureFormat::Other;
}

// The whole file; false when it is missing or unreadable.
bool ReadWholeFile(const std::string& fileName, std::string& bytes) {
  try {
    // Any std::exception from the file helpers becomes false, so a bad file never makes the loader
    // raise.
    if (!FileExists(fileName)) return false;
    bytes = ReadFileBytes(fileName);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Raster pictures: Qt's reader, which finds the format from the content, so a
// PNG named ".gif" is still read; the first image of an animation.
QImage DecodeRaster(const std::string& bytes, const std::string& fileName) {
  // fromRawData does not copy, so the buffer reads straight from `bytes`, which must outlive the
  // reader; this is why the image is detached below.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The picture is kept in its stored orientation; EXIF rotation is not applied.
  reader.setAutoTransform(false);
  // The size from the header, checked before the reader allocates the picture.
  if (const std::string refusal = PictureBudgetRefusal(data, fileName); !refusal.empty()) {
    qWarning("%s", refusal.c_str());
    return {};
  }
  QImage image;
  if (!reader.read(&image)) return {};
  // The picture outlives the file's bytes.
  image.detach();
  return image;
}

}  // namespace

TOPicture::TOPicture(const std::string& fileName) : fileName_(fileName) {
  // A cache hit copies the shared QImage, leaves valid_ true and never opens the file.
  if (const QImage* cached = PictureCache().Lookup(fileName)) {
    picture_ = *cached;
    return;
  }
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return;
  // Only the Metafile result matters here: Png, Jpeg, Gif and Other all go to DecodeRaster, which
  // finds the format from the content.
  const TPictureFormat format = FormatOfName(fileName);
  // The content test also catches a metafile saved under a raster name.
  if (format == TPictureFormat::Metafile || MetafileKindOf(bytes) != TMetafileKind::None) {
    picture_ = RenderMetafile(bytes);
    valid_ = !picture_.isNull();
    return;
  }
  // A failed raster read leaves the picture null while valid_ stays true, so Valid() and Loaded()
  // can disagree.
  picture_ = DecodeRaster(bytes, fileName);
}

QImage LoadPictureOrError(const std::string& fileName) {
  TOPicture picture(fileName);
  // Loaded, not Valid, is tested so that raster failures also get the error picture.
  return picture.Loaded() ? picture.Picture() : ErrorPicture();
}

// ---------------------------------------------------------------- sizes from headers

namespace {

// These build integers byte by byte, so the result does not depend on the host's byte order.
std::uint32_t Be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t Be16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// The value is assembled unsigned and then taken as signed, so a BMP height with its top bit set
// comes out negative.
std::int32_t Le32(const unsigned char* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                   (std::uint32_t(p[3]) << 24));
}

bool Positive(int width, int height) { return width > 0 && height > 0; }

// PNG: an 8-byte signature and a 4-byte chunk length, then "IHDR" at 12, with big-endian width and
// height at 16 and 20. Values above 0x7FFFFFFF are refused so that the cast to int cannot turn
// negative.
bool PngSize(const unsigned char* h, std::size_t n, int& width, int& height) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n < 24 || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return false;
  const std::uint32_t w = Be32(h + 16), hh = Be32(h + 20);
  if (w > 0x7FFFFFFF || hh > 0x7FFFFFFF) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(hh);
  return Positive(width, height);
}

bool GifSize(const unsigned char* h, std::size_t n, int& width, int& height) {
  // GIF: width and height are little-endian 16-bit fields at bytes 6 and 8.
  if (n < 10 || (std::memcmp(h, "GIF87a", 6) != 0 && std::memcmp(h, "GIF89a", 6) != 0)) return false;
  width = Le16(h + 6);
  height = Le16(h + 8);
  return Positive(width, height);
}

bool BmpSize(const unsigned char* h, std::size_t n, int& width, int& height) {
  if (n < 26 || h[0] != 'B' || h[1] != 'M') return false;
  // The info header's size picks the layout: 12 is the core header with 16-bit fields, and 40 to
  // 1024 gives signed 32-bit fields.
  const std::int32_t infoSize = Le32(h + 14);
  if (infoSize == 12) {
    width = Le16(h + 18);
    height = Le16(h + 20);
  } else if (infoSize >= 40 && infoSize <= 1024) {
    const std::int32_t w = Le32(h + 18), hh = Le32(h + 22);
    // INT32_MIN is refused because negating it would overflow. A height of -100 gives 100.
    if (w <= 0 || hh == INT32_MIN) return false;
    width = w;
    height = hh < 0 ? -hh : hh;  // a negative height is a top-down bitmap
  } else {
    return false;
  }
  return Positive(width, height);
}

// JPEG: the frame header follows any number of segments (EXIF thumbnails
// included), so the segments are skipped by their lengths.
bool JpegSize(std::ifstream& in, int& width, int& height) {
  // The stream was left at its end by the size probe, and a short file's 128-byte read set eof;
  // clear() lets seekg start again after the two-byte start marker.
  in.clear();
  in.seekg(2);
  unsigned char m[2];
  // The 4096-segment cap ends the walk on a file made of endless segments.
  for (int segments = 0; segments < 4096; ++segments) {
    if (!in.read(reinterpret_cast<char*>(m), 2)) return false;
    if (m[0] != 0xFF) return false;
    while (m[1] == 0xFF) {  // fill bytes
      if (!in.read(reinterpret_cast<char*>(m + 1), 1)) return false;
    }
    const unsigned char marker = m[1];
    // These markers carry no length field, so the next marker follows at once.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA) return false;  // end or scan before any frame
    unsigned char len[2];
    if (!in.read(reinterpret_cast<char*>(len), 2)) return false;
    const int length = Be16(len);
    if (length < 2) return false;
    // Start-of-frame markers are C0 to CF, except C4, C8 and CC, which are other segments. The
    // frame holds one precision byte, then the height and width.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      unsigned char f[5];
      // The length counts its own two bytes, so the 5 bytes read need at least 7.
      if (length < 7 || !in.read(reinterpret_cast<char*>(f), 5)) return false;
      height = Be16(f + 1);
      width = Be16(f + 3);
      return Positive(width, height);
    }
    // Skips the rest of the segment: a length of 16 skips 14 bytes. A skip past the end makes the
    // next read fail, which returns false.
    in.seekg(length - 2, std::ios::cur);
  }
  return false;
}

// Any other format, and headers that leave the size open: Qt's reader.
bool ReaderSize(const std::string& fileName, int& width, int& height) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // size() reads the header only; an empty or invalid answer leads to a full decode.
  QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) {
    // The first reader may have moved the buffer, so it is rewound before the second one reads it.
    buffer.seek(0);
    QImageReader decoder(&buffer);
    QImage image;
    if (!decoder.read(&image)) return false;
    size = image.size();
  }
  width = size.width();
  height = size.height();
  return Positive(width, height);
}

}  // namespace

bool GetImageFileSize(const std::string& fileName, int& width, int& height) {
  // Every failure below leaves the outputs at 0 x 0.
  width = height = 0;
  if (fileName.empty()) return false;
  std::ifstream in;
  try {
    in.open(FsPath(fileName), std::ios::binary);
  } catch (const std::exception&) {
    return false;
  }
  if (!in) return false;
  std::array<unsigned char, 128> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  // n may be under 128 for a short file, and each parser checks n itself.
  const std::size_t n = static_cast<std::size_t>(in.gcount());
  const std::string_view bytes(reinterpret_cast<const char*>(head.data()), n);
  int w = 0, h = 0;
  bool found = false;
  // A short read set eof/fail, and the seek to the end would fail without clear(). The total size
  // lets MetafileKindOf judge the header against the whole file.
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  // tellg gives -1 when the position cannot be read.
  if (end < 0) return false;
  const auto total = static_cast<std::uint64_t>(end);
  if (FormatOfName(fileName) == TPictureFormat::Metafile || MetafileKindOf(bytes, total) != TMetafileKind::None) {
    // A metafile without a placeable header keeps its size in its records:
    // it is drawn to learn it.
    if (ReadMetafileHeaderSize(bytes, total, w, h)) {
      // The size is fitted as the loader draws it: 2048 x 1024 becomes 1024 x 512.
      FitMetafileSize(w, h);
    } else {
      in.close();
      // RenderMetafile already draws at the fitted size, so the picture's own size is the answer.
      const TOPicture picture(fileName);
      if (!picture.Loaded()) return false;
      w = picture.Width();
      h = picture.Height();
    }
    found = true;
  } else if (PngSize(head.data(), n, w, h) || GifSize(head.data(), n, w, h) || BmpSize(head.data(), n, w, h)) {
    found = true;
  } else if (n >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
    found = JpegSize(in, w, h);
  }
  in.close();
  // The reader is the fallback for unknown formats and for JPEGs whose segments gave no frame; the
  // metafile path has always set found.
  if (!found && !ReaderSize(fileName, w, h)) return false;
  width = w;
  height = h;
  return true;
}
