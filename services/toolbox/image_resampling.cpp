#include "services/toolbox/image_resampling.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <vips/vips.h>

namespace {
void StartVips() {
  static std::once_flag once;
  std::call_once(once, [] {
    vips_init("varnel");
    // Pictures come from memory that the caller owns: an operation cache
    // would keep references to them after the call.
    vips_cache_set_max(0);
  });
}

// Unrefs a libvips object when it goes out of scope.
struct TVipsRef {
  VipsImage* image = nullptr;
  ~TVipsRef() {
    if (image != nullptr) g_object_unref(image);
  }
};

QImage Resample(const QImage& picture, int width, int height, VipsKernel kernel) {
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return {};
  width = std::max(1, width);
  height = std::max(1, height);
  StartVips();
  const bool alpha = picture.hasAlphaChannel();
  const QImage::Format format = alpha ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888;
  const QImage source = picture.convertToFormat(format);
  TVipsRef in, out, fitted;
  in.image = vips_image_new_from_memory(source.constBits(), static_cast<size_t>(source.sizeInBytes()), source.width(),
                                        source.height(), 4, VIPS_FORMAT_UCHAR);
  if (in.image == nullptr) return {};
  const double hscale = static_cast<double>(width) / source.width();
  const double vscale = static_cast<double>(height) / source.height();
  if (vips_resize(in.image, &out.image, hscale, "vscale", vscale, "kernel", kernel, "gap", 0.0, nullptr) != 0) {
    // The filter spans too many source pixels for the library (a reduction
    // of several hundred times): a box pre-shrink first, then the filter.
    vips_error_clear();
    if (vips_resize(in.image, &out.image, hscale, "vscale", vscale, "kernel", kernel, "gap", 2.0, nullptr) != 0) {
      vips_error_clear();
      return {};
    }
  }
  VipsImage* result = out.image;
  // The scale is chosen so that the size comes out exact; a rounding of the
  // library's is mended by cropping or repeating the last row or column.
  if (result->Xsize != width || result->Ysize != height) {
    if (vips_embed(result, &fitted.image, 0, 0, width, height, "extend", VIPS_EXTEND_COPY, nullptr) != 0) {
      vips_error_clear();
      return {};
    }
    result = fitted.image;
  }
  size_t size = 0;
  void* pixels = vips_image_write_to_memory(result, &size);
  if (pixels == nullptr) {
    vips_error_clear();
    return {};
  }
  QImage image(width, height, format);
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  if (size >= rowBytes * static_cast<size_t>(height))
    for (int y = 0; y < height; ++y)
      std::memcpy(image.scanLine(y), static_cast<const unsigned char*>(pixels) + rowBytes * static_cast<size_t>(y), rowBytes);
  g_free(pixels);
  return alpha ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied) : image.convertToFormat(QImage::Format_RGB32);
}
}  // namespace

QImage ResampleLanczos3(const QImage& picture, int width, int height) {
  return Resample(picture, width, height, VIPS_KERNEL_LANCZOS3);
}

QImage ResampleTriangle(const QImage& picture, int width, int height) {
  return Resample(picture, width, height, VIPS_KERNEL_LINEAR);
}
