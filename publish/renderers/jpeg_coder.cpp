/*
 * Reads the two JPEG parameter sets from the application INI and encodes a QImage with libjpeg
 * into an in-memory byte string. EncodeJpegPicture checks the picture, turns the rate into a
 * quality and converts the pixels to the format the colour mode needs. CodeJpeg then writes the
 * lines one by one, and any libjpeg error comes back to it through a longjmp and gives an empty
 * string.
 */
#include "publish/renderers/jpeg_coder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "platform/vcl/sysutils.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/image_routines.h"

namespace {

// StrToInt gets the trimmed text, so surrounding blanks are accepted, while any other non-digit
// raises EConvertError out of ReadJpegSettings.
int WholeNumber(const std::string& text) {
  const std::string t = Trim(text);
  return StrToInt(t);
}

struct TJpegError {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
};

// Replaces libjpeg's default error exit, which ends the process, with a jump back to the setjmp in
// CodeJpeg; the cast holds because the manager is the first member of TJpegError.
void JumpOnError(j_common_ptr info) {
  auto* error = reinterpret_cast<TJpegError*>(info->err);
  std::longjmp(error->Jump, 1);
}

// Codes 8-bit grey or 24-bit colour lines with libjpeg-turbo: the quality,
// the progressive scans and, for grey, one component.
std::string CodeJpeg(const QImage& image, int quality, bool progressive, bool grey) {
  jpeg_compress_struct info{};
  TJpegError error{};
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = JumpOnError;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  std::vector<unsigned char> line(static_cast<std::size_t>(image.width()) * (grey ? 1 : 3));
  // Reached again through JumpOnError when libjpeg fails: the compressor and any output buffer
  // already allocated are released, and the empty result signals the failure.
  if (setjmp(error.Jump) != 0) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return {};
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.width());
  info.image_height = static_cast<JDIMENSION>(image.height());
  info.input_components = grey ? 1 : 3;
  info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, std::clamp(quality, 1, 100), TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    const int y = static_cast<int>(info.next_scanline);
    if (grey) {
      const uchar* source = image.constScanLine(y);
      std::copy(source, source + image.width(), line.begin());
    } else {
      // The caller passes Format_RGB32, so each pixel is one QRgb, unpacked into three bytes in
      // the R, G, B order that JCS_RGB expects.
      const auto* source = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        line[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(qRed(source[x]));
        line[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(qGreen(source[x]));
        line[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(qBlue(source[x]));
      }
    }
    JSAMPROW row = line.data();
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

}  // namespace

TJpegSettings ReadJpegSettings() {
  TJpegSettings s;
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr) return s;
  s.ThresholdKb = WholeNumber(ini->ReadString("JPEG", "Si superieur", "50"));
  s.Large.Rate = WholeNumber(ini->ReadString("JPEG", "Taux 1", "40"));
  s.Large.Colours = ini->ReadInteger("JPEG", "Couleurs 1", 1);
  s.Large.Progressive = ini->ReadBool("JPEG", "Progessif 1", true);
  s.Small.Rate = WholeNumber(ini->ReadString("JPEG", "Taux 2", "10"));
  s.Small.Colours = ini->ReadInteger("JPEG", "Couleurs 2", 1);
  s.Small.Progressive = ini->ReadBool("JPEG", "Progessif 2", false);
  return s;
}

std::string EncodeJpegPicture(const QImage& picture, const TJpegParameters& parameters) {
  if (picture.isNull()) return {};
  // Empty pictures, and pictures beyond 65500 pixels on a side (the largest libjpeg accepts), give
  // an empty result.
  if (picture.width() <= 0 || picture.height() <= 0 || picture.width() > 65500 || picture.height() > 65500) return {};
  // Rate 40 gives quality 60; the rate is clamped to 0..100 first, so 120 gives quality 0, which
  // CodeJpeg then raises to 1.
  const int quality = 100 - std::clamp(parameters.Rate, 0, 100);
  // "256 couleurs": the picture is reduced to 256 colours, then coded as a
  // colour JPEG (JPEG has no palette); grey levels are coded on one component.
  switch (parameters.Colours) {
    case 0: return CodeJpeg(picture.convertToFormat(QImage::Format_RGB32), quality, parameters.Progressive, false);
    case 1: {
      const QImage reduced = QuantizeTo256Colors(picture.convertToFormat(QImage::Format_RGB32), true);
      return CodeJpeg(reduced.convertToFormat(QImage::Format_RGB32), quality, parameters.Progressive, false);
    }
    default:
      return CodeJpeg(picture.convertToFormat(QImage::Format_Grayscale8), quality, parameters.Progressive, true);
  }
}
