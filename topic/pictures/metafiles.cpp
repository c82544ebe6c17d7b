#include "topic/pictures/metafiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

#include "topic/pictures/picture_loader.h"

namespace {

std::int32_t Le32(const unsigned char* p) {
  return static_cast<std::int32_t>(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                                   (std::uint32_t(p[3]) << 24));
}
std::int16_t Le16s(const unsigned char* p) { return static_cast<std::int16_t>(p[0] | (p[1] << 8)); }
std::uint16_t Le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr int kScreenDpi = 96;

const unsigned char* Bytes(std::string_view bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

bool IsPlaceableWmf(std::string_view bytes) {
  return bytes.size() >= 22 && static_cast<std::uint32_t>(Le32(Bytes(bytes))) == kPlaceableKey;
}

// The standard WMF header: type 1 (memory) or 2 (disk), 9 words long.
bool IsStandardWmf(std::string_view bytes) {
  if (bytes.size() < 18) return false;
  const unsigned char* p = Bytes(bytes);
  const std::uint16_t type = Le16(p), words = Le16(p + 2), version = Le16(p + 4);
  return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300);
}

bool IsEmf(std::string_view bytes) {
  if (bytes.size() < 88) return false;
  const unsigned char* p = Bytes(bytes);
  return Le32(p) == 1 && static_cast<std::uint32_t>(Le32(p + 40)) == kEmfSignature;
}

}  // namespace

TMetafileKind MetafileKindOf(std::string_view bytes) {
  if (IsEmf(bytes)) return TMetafileKind::Emf;
  if (IsPlaceableWmf(bytes) || IsStandardWmf(bytes)) return TMetafileKind::Wmf;
  return TMetafileKind::None;
}

bool ReadMetafileHeaderSize(std::string_view bytes, int& width, int& height) {
  const unsigned char* p = Bytes(bytes);
  if (IsEmf(bytes)) {
    // The frame is in hundredths of a millimetre; the bounds, in device
    // pixels, serve when the frame is empty.
    const std::int64_t fw = std::int64_t(Le32(p + 32)) - Le32(p + 24);
    const std::int64_t fh = std::int64_t(Le32(p + 36)) - Le32(p + 28);
    std::int64_t w = 0, h = 0;
    if (fw > 0 && fh > 0) {
      w = (fw * kScreenDpi + 1270) / 2540;
      h = (fh * kScreenDpi + 1270) / 2540;
    } else {
      w = std::int64_t(Le32(p + 16)) - Le32(p + 8) + 1;
      h = std::int64_t(Le32(p + 20)) - Le32(p + 12) + 1;
    }
    if (w <= 0 || h <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }
  if (IsPlaceableWmf(bytes)) {
    // The bounding box is in metafile units, `inch` of them to the inch.
    const int left = Le16s(p + 6), top = Le16s(p + 8), right = Le16s(p + 10), bottom = Le16s(p + 12);
    const int inch = Le16(p + 14);
    if (inch == 0) return false;
    const std::int64_t w = (std::int64_t(std::abs(right - left)) * kScreenDpi + inch / 2) / inch;
    const std::int64_t h = (std::int64_t(std::abs(bottom - top)) * kScreenDpi + inch / 2) / inch;
    if (w <= 0 || h <= 0) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
  }
  return false;
}

void FitMetafileSize(int& width, int& height) {
  if (width <= kMaxMetafileSide && height <= kMaxMetafileSide) return;
  const double scale = std::min(double(kMaxMetafileSide) / width, double(kMaxMetafileSide) / height);
  width = std::max(1, static_cast<int>(std::lround(width * scale)));
  height = std::max(1, static_cast<int>(std::lround(height * scale)));
}

namespace {

// The WMF as SVG through libwmf's SVG device; empty when libwmf reports an
// error. `width` and `height` receive the picture's own size in pixels.
std::string WmfToSvg(std::string_view bytes, int& width, int& height) {
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  wmfAPI* api = nullptr;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api != nullptr) wmf_api_destroy(api);
    return {};
  }
  // libwmf reads the buffer without writing to it.
  std::string copy(bytes);
  std::string svg;
  wmfD_Rect bbox{};
  unsigned int w = 0, h = 0;
  if (wmf_mem_open(api, reinterpret_cast<unsigned char*>(copy.data()), static_cast<long>(copy.size())) ==
          wmf_E_None &&
      wmf_scan(api, 0, &bbox) == wmf_E_None &&
      wmf_display_size(api, &w, &h, kScreenDpi, kScreenDpi) == wmf_E_None && w > 0 && h > 0) {
    int fw = static_cast<int>(std::min(w, 0x7FFFFFFFu)), fh = static_cast<int>(std::min(h, 0x7FFFFFFFu));
    width = fw;
    height = fh;
    FitMetafileSize(fw, fh);
    wmf_svg_t* device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);
    device->Description = const_cast<char*>("");
    device->bbox = bbox;
    device->width = static_cast<unsigned int>(fw);
    device->height = static_cast<unsigned int>(fh);
    const bool played = wmf_play(api, 0, &bbox) == wmf_E_None;
    char* text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, device->out, &text, &length);
    if (played && text != nullptr) svg.assign(text, length);
    // The memory stream's buffer belongs to libwmf's allocator.
    if (text != nullptr) wmf_free(api, text);
  }
  wmf_api_destroy(api);
  return svg;
}

// The EMF as SVG through libemf2svg; empty when it fails.
std::string EmfToSvg(std::string_view bytes) {
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  std::string copy(bytes);
  char* out = nullptr;
  size_t length = 0;
  const int ok = emf2svg(copy.data(), copy.size(), &out, &length, &options);
  std::string svg;
  if (ok != 0 && out != nullptr) svg.assign(out, length);
  std::free(out);
  return svg;
}

QImage DrawSvg(const std::string& svg, int width, int height) {
  if (svg.empty() || width <= 0 || height <= 0) return {};
  QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  if (!renderer.isValid()) return {};
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter, QRectF(0, 0, width, height));
  return image;
}

}  // namespace

QImage RenderMetafile(std::string_view bytes) {
  switch (MetafileKindOf(bytes)) {
    case TMetafileKind::Emf: {
      int width = 0, height = 0;
      if (!ReadMetafileHeaderSize(bytes, width, height)) return {};
      FitMetafileSize(width, height);
      return DrawSvg(EmfToSvg(bytes), width, height);
    }
    case TMetafileKind::Wmf: {
      int width = 0, height = 0;
      const std::string svg = WmfToSvg(bytes, width, height);
      // A placeable header's size is the picture's; libwmf's own answers for
      // metafiles without one.
      if (!ReadMetafileHeaderSize(bytes, width, height) && (width <= 0 || height <= 0)) return {};
      FitMetafileSize(width, height);
      return DrawSvg(svg, width, height);
    }
    case TMetafileKind::None:
      break;
  }
  return {};
}
