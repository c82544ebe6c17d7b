#pragma once
// The one JPEG coder of the publication: bitmaps and metafiles that a web or
// HTML Help output asks for as ".jpg" are written with the two parameter
// sets of section "JPEG" of the application INI. Files larger than the
// threshold ("Si superieur", kilobytes) take set 1, the others set 2.
#include <QImage>
#include <cstdint>
#include <string>

struct TJpegParameters {
  int Rate = 40;         // compression rate in percent: quality = 100 - rate
  int Colours = 1;       // 0 millions, 1 256 colours, 2 grey levels
  bool Progressive = true;
};

struct TJpegSettings {
  int ThresholdKb = 50;
  TJpegParameters Large{40, 1, true};
  TJpegParameters Small{10, 1, false};
  // The set for a source file of that many bytes.
  const TJpegParameters& For(std::int64_t sourceBytes) const {
    return static_cast<std::int64_t>(ThresholdKb) * 1024 < sourceBytes ? Large : Small;
  }
};

// The settings of the application INI (the defaults without one). A rate or
// threshold that is not a whole number raises EConvertError.
TJpegSettings ReadJpegSettings();

// The picture as JPEG bytes with these parameters; empty when it cannot be
// encoded.
std::string EncodeJpegPicture(const QImage& picture, const TJpegParameters& parameters);
