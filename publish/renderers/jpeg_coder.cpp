#include "publish/renderers/jpeg_coder.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/image_routines.h"

namespace {

int WholeNumber(const std::string& text) {
  const std::string t = Trim(text);
  return StrToInt(t);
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
  QImage image;
  switch (parameters.Colours) {
    case 0: image = picture.convertToFormat(QImage::Format_RGB32); break;
    case 1: image = QuantizeTo256Colors(picture.convertToFormat(QImage::Format_RGB32), true); break;
    default: image = picture.convertToFormat(QImage::Format_Grayscale8); break;
  }
  const int quality = 100 - std::clamp(parameters.Rate, 0, 100);
  return EncodeJpeg(image, quality, parameters.Progressive);
}
