#include "services/toolbox/image_resampling.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include <vips/vips.h>

#include "platform/vcl/shared_library.h"
#include "services/text/encoding.h"
#include "services/toolbox/picture_budget.h"

namespace {
// libvips is loaded with the first picture resampled, not with the program:
// it brings some forty shared libraries (image formats, colour management,
// scientific formats) that the loader would otherwise bind at every start.
// Only these entry points are used; the types come from its headers.
struct TVips {
  decltype(&vips_init) init = nullptr;
  decltype(&vips_cache_set_max) cacheSetMax = nullptr;
  decltype(&vips_resize) resize = nullptr;
  decltype(&vips_embed) embed = nullptr;
  decltype(&vips_error_clear) errorClear = nullptr;
  decltype(&vips_image_write_to_memory) writeToMemory = nullptr;
  decltype(&vips_image_new_from_memory) newFromMemory = nullptr;
  decltype(&vips_image_new_from_buffer) newFromBuffer = nullptr;
  decltype(&vips_thumbnail) thumbnail = nullptr;
  decltype(&vips_image_write_to_buffer) writeToBuffer = nullptr;
  decltype(&g_object_unref) unref = nullptr;
  decltype(&g_free) free = nullptr;
  std::string error;
};

TVips LoadVips() {
  TVips v;
  TSharedLibrary library;
  if (!library.Open(VARNEL_VIPS_LIBRARY)) {
    v.error = "La bibliothèque d'images libvips ne peut pas être chargée : "_a + library.LoaderError();
    return v;
  }
  if (!library.Find("vips_init", v.init) || !library.Find("vips_cache_set_max", v.cacheSetMax) ||
      !library.Find("vips_resize", v.resize) || !library.Find("vips_embed", v.embed) ||
      !library.Find("vips_error_clear", v.errorClear) ||
      !library.Find("vips_image_write_to_memory", v.writeToMemory) ||
      !library.Find("vips_image_new_from_memory", v.newFromMemory) ||
      !library.Find("vips_image_new_from_buffer", v.newFromBuffer) || !library.Find("vips_thumbnail", v.thumbnail) ||
      !library.Find("vips_image_write_to_buffer", v.writeToBuffer) || !library.Find("g_object_unref", v.unref) ||
      !library.Find("g_free", v.free)) {
    v.error = "La bibliothèque d'images libvips est incomplète"_a;
    return v;
  }
  v.init("varnel");
  // Pictures come from memory that the caller owns: an operation cache
  // would keep references to them after the call.
  v.cacheSetMax(0);
  return v;
}

// The library, loaded and started once; raises std::runtime_error (French
// text) when it cannot be loaded.
const TVips& Vips() {
  static const TVips vips = LoadVips();
  if (!vips.error.empty()) throw std::runtime_error(vips.error);
  return vips;
}

// Unrefs a libvips object when it goes out of scope.
struct TVipsRef {
  VipsImage* image = nullptr;
  ~TVipsRef() {
    if (image != nullptr) Vips().unref(image);
  }
};

// Resizes `in` to exactly width x height: no box pre-shrink unless the
// library refuses the reduction; a rounding of the library's mended by
// repeating the last row or column. nullptr on failure (the error cleared).
VipsImage* ResizeExactly(VipsImage* in, int width, int height, VipsKernel kernel) {
  const double hscale = static_cast<double>(width) / in->Xsize;
  const double vscale = static_cast<double>(height) / in->Ysize;
  TVipsRef out;
  if (Vips().resize(in, &out.image, hscale, "vscale", vscale, "kernel", kernel, "gap", 0.0, nullptr) != 0) {
    // The filter spans too many source pixels for the library (a reduction
    // of several hundred times): a box pre-shrink first, then the filter.
    Vips().errorClear();
    if (Vips().resize(in, &out.image, hscale, "vscale", vscale, "kernel", kernel, "gap", 2.0, nullptr) != 0) {
      Vips().errorClear();
      return nullptr;
    }
  }
  if (out.image->Xsize == width && out.image->Ysize == height) return std::exchange(out.image, nullptr);
  VipsImage* fitted = nullptr;
  if (Vips().embed(out.image, &fitted, 0, 0, width, height, "extend", VIPS_EXTEND_COPY, nullptr) != 0) {
    Vips().errorClear();
    return nullptr;
  }
  return fitted;
}

// The pixels of a resized picture of `bands` bands into a QImage of `format`
// (rows of width x bands bytes).
QImage ToQImage(VipsImage* image, int bands, QImage::Format format) {
  size_t size = 0;
  void* pixels = Vips().writeToMemory(image, &size);
  if (pixels == nullptr) {
    Vips().errorClear();
    return {};
  }
  const int width = image->Xsize, height = image->Ysize;
  QImage out(width, height, format);
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bands);
  if (size >= rowBytes * static_cast<size_t>(height))
    for (int y = 0; y < height; ++y)
      std::memcpy(out.scanLine(y), static_cast<const unsigned char*>(pixels) + rowBytes * static_cast<size_t>(y), rowBytes);
  Vips().free(pixels);
  return out;
}

QImage Resample(const QImage& picture, int width, int height, VipsKernel kernel) {
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return {};
  width = std::max(1, width);
  height = std::max(1, height);
  if (!WithinPixelBudget(width, height)) return {};
  Vips();
  const bool alpha = picture.hasAlphaChannel();
  const QImage::Format format = alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888;
  const QImage source = picture.convertToFormat(format);
  TVipsRef in, out;
  in.image = Vips().newFromMemory(source.constBits(), static_cast<size_t>(source.sizeInBytes()), source.width(),
                                        source.height(), 4, VIPS_FORMAT_UCHAR);
  if (in.image == nullptr) return {};
  out.image = ResizeExactly(in.image, width, height, kernel);
  if (out.image == nullptr) return {};
  const QImage image = ToQImage(out.image, 4, format);
  if (image.isNull()) return {};
  return alpha ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image.convertToFormat(QImage::Format_RGB32);
}
}  // namespace

QImage ResampleLanczos3(const QImage& picture, int width, int height) {
  return Resample(picture, width, height, VIPS_KERNEL_LANCZOS3);
}

QImage ResampleTriangle(const QImage& picture, int width, int height) {
  return Resample(picture, width, height, VIPS_KERNEL_LINEAR);
}

QImage ResampleEncodedLanczos3(const char* bytes, std::size_t size, int percent, int& sourceWidth, int& sourceHeight) {
  sourceWidth = sourceHeight = 0;
  if (bytes == nullptr || size == 0) return {};
  // Only JPEG and PNG go to the library: from a buffer it would try every
  // loader it has (SVG, PDF, HEIF, JPEG XL, ...) on whatever a file named
  // as a picture holds. Other pictures are the caller's picture loader's.
  static const unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF};
  static const unsigned char kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const bool jpeg = size >= sizeof kJpeg && std::memcmp(bytes, kJpeg, sizeof kJpeg) == 0;
  const bool png = size >= sizeof kPng && std::memcmp(bytes, kPng, sizeof kPng) == 0;
  if (!jpeg && !png) return {};
  Vips();
  TVipsRef in, out;
  // Without a loader for the format (BMP, Windows metafiles) the caller's
  // picture loader takes over; libvips's message is of no use to anyone.
  in.image = Vips().newFromBuffer(bytes, size, "", "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
  if (in.image == nullptr) {
    Vips().errorClear();
    return {};
  }
  // The header's claim, checked before a pixel is decoded: a few bytes may
  // declare gigapixels. The caller learns the declared size, to name the
  // picture it refused.
  if (!WithinPixelBudget(in.image->Xsize, in.image->Ysize)) {
    sourceWidth = in.image->Xsize;
    sourceHeight = in.image->Ysize;
    return {};
  }
  if (in.image->Bands != 3 || in.image->BandFmt != VIPS_FORMAT_UCHAR ||
      in.image->Type != VIPS_INTERPRETATION_sRGB)
    return {};
  sourceWidth = in.image->Xsize;
  sourceHeight = in.image->Ysize;
  const long long wanted = static_cast<long long>(sourceWidth) * percent / 100;
  const long long wantedHeight = static_cast<long long>(sourceHeight) * percent / 100;
  if (!WithinPixelBudget(std::max(1LL, wanted), std::max(1LL, wantedHeight))) return {};
  const int width = std::max(1, static_cast<int>(wanted));
  const int height = std::max(1, static_cast<int>(wantedHeight));
  out.image = ResizeExactly(in.image, width, height, VIPS_KERNEL_LANCZOS3);
  // A file damaged past its header fails here, while its pixels are read.
  const QImage image = out.image != nullptr ? ToQImage(out.image, 3, QImage::Format_RGB888) : QImage();
  if (image.isNull()) {
    sourceWidth = sourceHeight = 0;
    return {};
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

QImage ThumbnailFileForced(const std::string& path, int width, int height) {
  if (path.empty() || width <= 0 || height <= 0 || !WithinPixelBudget(width, height)) return {};
  Vips();
  TVipsRef out;
  // Shrink-on-load: a JPEG is decoded at a fraction of its size, a PNG read
  // a line at a time; the whole picture is never held.
  if (Vips().thumbnail(path.c_str(), &out.image, width, "height", height, "size", VIPS_SIZE_FORCE, nullptr) != 0) {
    Vips().errorClear();
    return {};
  }
  void* buffer = nullptr;
  size_t size = 0;
  // A small PNG in memory carries any band layout (grey, alpha, 16 bits)
  // into Qt's reader; at this size its cost is a fraction of the decoding.
  if (Vips().writeToBuffer(out.image, ".png", &buffer, &size, "compression", 0, nullptr) != 0) {
    Vips().errorClear();
    return {};
  }
  QImage image = QImage::fromData(static_cast<const uchar*>(buffer), static_cast<int>(size), "PNG");
  Vips().free(buffer);
  return image;
}
