#include "topic/pictures/metafiles.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cerrno>
#include <cstring>

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

#include "platform/vcl/shared_library.h"
#include "services/files/paths.h"
#include "topic/pictures/picture_loader.h"

// AddressSanitizer reserves far more address space than a conversion may use.
#if defined(__SANITIZE_ADDRESS__)
#define VARNEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNEL_ADDRESS_SANITIZER 1
#endif
#endif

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

// The standard WMF header at `offset`: type 1 (memory) or 2 (disk), 9 words
// long, and a largest record that fits in the file (libwmf allocates that
// much before reading a record).
bool StandardWmfHeaderAt(std::string_view bytes, std::size_t offset, std::uint64_t fileSize) {
  if (bytes.size() < offset + 18 || fileSize < offset) return false;
  const unsigned char* p = Bytes(bytes) + offset;
  const std::uint16_t type = Le16(p), words = Le16(p + 2), version = Le16(p + 4);
  const std::uint32_t largestRecord = static_cast<std::uint32_t>(Le32(p + 12));
  return (type == 1 || type == 2) && words == 9 && (version == 0x0100 || version == 0x0300) &&
         std::uint64_t(largestRecord) * 2 <= fileSize - offset;
}

bool IsPlaceableWmf(std::string_view bytes, std::uint64_t fileSize) {
  return bytes.size() >= 22 && static_cast<std::uint32_t>(Le32(Bytes(bytes))) == kPlaceableKey &&
         StandardWmfHeaderAt(bytes, 22, fileSize);
}

bool IsStandardWmf(std::string_view bytes, std::uint64_t fileSize) { return StandardWmfHeaderAt(bytes, 0, fileSize); }

bool IsEmf(std::string_view bytes) {
  if (bytes.size() < 88) return false;
  const unsigned char* p = Bytes(bytes);
  return Le32(p) == 1 && static_cast<std::uint32_t>(Le32(p + 40)) == kEmfSignature;
}

// The page of a WMF: its size in screen pixels, and its rectangle in
// libwmf's device units (the metafile's units scaled by 72 / units per
// inch, so points for a placeable file).
struct TWmfPage {
  int Width = 0, Height = 0;
  float Left = 0, Top = 0, Right = 0, Bottom = 0;
};

bool PageFromUnits(int left, int top, int right, int bottom, int inch, TWmfPage& page) {
  if (inch <= 0) return false;
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  const std::int64_t w = (std::int64_t(right - left) * kScreenDpi + inch / 2) / inch;
  const std::int64_t h = (std::int64_t(bottom - top) * kScreenDpi + inch / 2) / inch;
  if (w <= 0 || h <= 0) return false;
  page.Width = static_cast<int>(w);
  page.Height = static_cast<int>(h);
  const float scale = 72.0f / static_cast<float>(inch);
  page.Left = static_cast<float>(left) * scale;
  page.Top = static_cast<float>(top) * scale;
  page.Right = static_cast<float>(right) * scale;
  page.Bottom = static_cast<float>(bottom) * scale;
  return true;
}

// A placeable WMF gives its page in its header. One without that header is
// read as Windows draws it by default, one unit to the pixel: its page is
// the window its first records set (origin and extent), looked for in the
// records the bytes hold.
bool WmfPageOf(std::string_view bytes, std::uint64_t fileSize, TWmfPage& page) {
  const unsigned char* p = Bytes(bytes);
  if (IsPlaceableWmf(bytes, fileSize))
    return PageFromUnits(Le16s(p + 6), Le16s(p + 8), Le16s(p + 10), Le16s(p + 12), Le16(p + 14), page);
  if (!IsStandardWmf(bytes, fileSize)) return false;
  int originX = 0, originY = 0, extentX = 0, extentY = 0;
  std::size_t at = 18;
  for (int records = 0; records < 64 && at + 6 <= bytes.size(); ++records) {
    const std::uint64_t words = static_cast<std::uint32_t>(Le32(p + at));
    const std::uint16_t function = Le16(p + at + 4);
    if (words < 3 || function == 0) break;
    if ((function == 0x020B || function == 0x020C) && at + 10 <= bytes.size()) {
      (function == 0x020B ? originY : extentY) = Le16s(p + at + 6);
      (function == 0x020B ? originX : extentX) = Le16s(p + at + 8);
    }
    if (extentX != 0 && extentY != 0 && function == 0x020C) break;
    at += static_cast<std::size_t>(std::min<std::uint64_t>(words * 2, bytes.size()));
  }
  if (extentX == 0 || extentY == 0) return false;
  if (!PageFromUnits(originX, originY, originX + extentX, originY + extentY, kScreenDpi, page)) return false;
  // Without a placeable header libwmf's device unit is the metafile's unit.
  page.Left = static_cast<float>(std::min(originX, originX + extentX));
  page.Top = static_cast<float>(std::min(originY, originY + extentY));
  page.Right = static_cast<float>(std::max(originX, originX + extentX));
  page.Bottom = static_cast<float>(std::max(originY, originY + extentY));
  return true;
}

}  // namespace

TMetafileKind MetafileKindOf(std::string_view bytes, std::uint64_t fileSize) {
  if (IsEmf(bytes)) return TMetafileKind::Emf;
  if (IsPlaceableWmf(bytes, fileSize) || IsStandardWmf(bytes, fileSize)) return TMetafileKind::Wmf;
  return TMetafileKind::None;
}

bool ReadMetafileHeaderSize(std::string_view bytes, std::uint64_t fileSize, int& width, int& height) {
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
  TWmfPage page;
  if (!WmfPageOf(bytes, fileSize, page)) return false;
  width = page.Width;
  height = page.Height;
  return true;
}

void FitMetafileSize(int& width, int& height) {
  if (width <= kMaxMetafileSide && height <= kMaxMetafileSide) return;
  const double scale = std::min(double(kMaxMetafileSide) / width, double(kMaxMetafileSide) / height);
  width = std::max(1, static_cast<int>(std::lround(width * scale)));
  height = std::max(1, static_cast<int>(std::lround(height * scale)));
}

namespace {

// The standard PostScript font names and the free fonts that stand for
// them, by family: sans serif, serif, monospace, symbols.
std::vector<wmfMapping> PostScriptFontFiles() {
  static const char* const kFolders[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/truetype/liberation/",
                                         "/usr/share/fonts/truetype/freefont/"};
  struct TFamily {
    std::vector<const char*> names;
    std::vector<const char*> files;  // regular, oblique, bold, bold oblique
  };
  static const TFamily kFamilies[] = {
      {{"Helvetica", "Helvetica-Oblique", "Helvetica-Bold", "Helvetica-BoldOblique"},
       {"DejaVuSans.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-BoldOblique.ttf"}},
      {{"Times-Roman", "Times-Italic", "Times-Bold", "Times-BoldItalic"},
       {"DejaVuSerif.ttf", "DejaVuSerif-Italic.ttf", "DejaVuSerif-Bold.ttf", "DejaVuSerif-BoldItalic.ttf"}},
      {{"Courier", "Courier-Oblique", "Courier-Bold", "Courier-BoldOblique"},
       {"DejaVuSansMono.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-BoldOblique.ttf"}},
      {{"Symbol", "ZapfDingbats"}, {"DejaVuSans.ttf", "DejaVuSans.ttf"}},
  };
  static std::vector<std::string> paths;  // kept for the mapping's pointers
  static std::vector<wmfMapping> mapping;
  if (mapping.empty()) {
    auto find = [](const char* file) -> std::string {
      for (const char* folder : kFolders)
        if (FileExists(std::string(folder) + file)) return std::string(folder) + file;
      return {};
    };
    const std::string fallback = find("DejaVuSans.ttf");
    paths.reserve(32);
    for (const TFamily& family : kFamilies)
      for (std::size_t i = 0; i < family.names.size(); ++i) {
        std::string path = find(family.files[i]);
        if (path.empty()) path = fallback;
        if (path.empty()) continue;
        paths.push_back(path);
        mapping.push_back(wmfMapping{const_cast<char*>(family.names[i]), paths.back().data(), FT_ENCODING_NONE});
      }
    mapping.push_back(wmfMapping{nullptr, nullptr, FT_ENCODING_NONE});
  }
  return mapping;
}

// The WMF as SVG through libwmf's SVG device; empty when libwmf reports an
// error. `width` and `height` receive the picture's own size in pixels.
std::string WmfToSvg(std::string_view bytes, int& width, int& height) {
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  // libwmf measures text with the PostScript fonts of Ghostscript, which a
  // desktop may lack: its standard font names are mapped to the free fonts
  // found instead (the SVG names the family; Qt draws it).
  std::vector<wmfMapping> fonts = PostScriptFontFiles();
  options.font.ps = fonts.data();
  wmfAPI* api = nullptr;
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_FONTMAP | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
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
    // The page, not the extent of what is drawn on it, when the metafile
    // says where its page is.
    TWmfPage page;
    if (WmfPageOf(bytes, bytes.size(), page)) {
      fw = page.Width;
      fh = page.Height;
      bbox.TL.x = page.Left;
      bbox.TL.y = page.Top;
      bbox.BR.x = page.Right;
      bbox.BR.y = page.Bottom;
    }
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

// libemf2svg (with libuemf) is loaded with the first EMF picture, not with
// the program; its one entry point is looked up. Loaded by the process that
// converts in a child: the loader's locks are not to be taken after fork().
using TEmf2Svg = decltype(&emf2svg);

// nullptr when the library cannot be loaded (the picture is not drawn then).
TEmf2Svg Emf2Svg() {
  static const TEmf2Svg entry = [] {
    TEmf2Svg found = nullptr;
    TSharedLibrary library;
    if (library.Open(VARNEL_EMF2SVG_LIBRARY)) library.Find("emf2svg", found);
    return found;
  }();
  return entry;
}

// The EMF as SVG through libemf2svg's `convert`; empty when it fails.
std::string EmfToSvg(TEmf2Svg convert, std::string_view bytes) {
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  std::string copy(bytes);
  char* out = nullptr;
  size_t length = 0;
  const int ok = convert(copy.data(), copy.size(), &out, &length, &options);
  std::string svg;
  if (ok != 0 && out != nullptr) svg.assign(out, length);
  std::free(out);
  return svg;
}

// libwmf and libemf2svg are C code that trusts the files it reads: a hostile
// metafile can make them read out of bounds, crash or ask for gigabytes. They
// therefore convert in a child process of their own, which hands back the
// SVG text (and the size libwmf found) through a pipe; Qt draws the SVG here.
// A child that crashes, fails or takes longer than kConversionSeconds gives
// no picture.
constexpr int kConversionSeconds = 5;
// Memory a conversion may take, beyond which the child fails (no limit under
// AddressSanitizer).
[[maybe_unused]] constexpr rlim_t kConversionMemory = rlim_t(1) << 30;

struct TConversion {
  std::string Svg;
  int Width = 0, Height = 0;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

TConversion ConvertInChild(const std::function<TConversion()>& convert) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return {};
  }
  if (child == 0) {
    ::close(fds[0]);
    // A library that crashes ends the child quietly, whatever handlers the
    // program installed.
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) ::signal(sig, SIG_DFL);
#ifndef VARNEL_ADDRESS_SANITIZER
    const rlimit limit{kConversionMemory, kConversionMemory};
    ::setrlimit(RLIMIT_AS, &limit);
#endif
    const TConversion result = convert();
    const std::int32_t size[2] = {result.Width, result.Height};
    const bool written = WriteAll(fds[1], reinterpret_cast<const char*>(size), sizeof size) &&
                         WriteAll(fds[1], result.Svg.data(), result.Svg.size());
    ::_exit(written && !result.Svg.empty() ? 0 : 1);
  }
  ::close(fds[1]);
  std::string received;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kConversionSeconds);
  bool complete = false;
  char buffer[65536];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      complete = n == 0;
      break;
    }
    received.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  if (!complete) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || received.size() < 8) return {};
  TConversion result;
  std::int32_t size[2];
  std::memcpy(size, received.data(), sizeof size);
  result.Width = size[0];
  result.Height = size[1];
  result.Svg = received.substr(8);
  return result;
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
  const TMetafileKind kind = MetafileKindOf(bytes);
  if (kind == TMetafileKind::None) return {};
  int width = 0, height = 0;
  const bool sized = ReadMetafileHeaderSize(bytes, width, height);
  if (kind == TMetafileKind::Emf && !sized) return {};
  const TEmf2Svg emf = kind == TMetafileKind::Emf ? Emf2Svg() : nullptr;
  if (kind == TMetafileKind::Emf && emf == nullptr) return {};
  const std::string copy(bytes);
  const TConversion converted = ConvertInChild([&copy, kind, emf]() {
    TConversion result;
    if (kind == TMetafileKind::Emf)
      result.Svg = EmfToSvg(emf, copy);
    else
      result.Svg = WmfToSvg(copy, result.Width, result.Height);
    return result;
  });
  // A placeable header's size is the picture's; libwmf's own answers for a
  // metafile without one.
  if (!sized) {
    width = converted.Width;
    height = converted.Height;
  }
  if (width <= 0 || height <= 0) return {};
  FitMetafileSize(width, height);
  return DrawSvg(converted.Svg, width, height);
}
