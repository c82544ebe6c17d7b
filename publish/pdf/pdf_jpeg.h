#pragma once
// JPEG through libjpeg-turbo for the PDF writer: reading a file's frame
// header without decoding it, decoding to RGB, and encoding RGB pictures.
#include <QImage>
#include <string>
#include <string_view>

struct TJpegInfo {
  int Width = 0;
  int Height = 0;
  int Components = 0;  // 1 grey, 3 colour, 4 CMYK
};

// False when the bytes do not start a readable JPEG frame.
bool ReadJpegInfo(std::string_view bytes, TJpegInfo& info);
// Decodes grey and colour JPEG data to an RGB888 picture; false on a codec error.
bool DecodeJpegToRgb(std::string_view bytes, QImage& picture);
// Encodes a picture (any format; converted to RGB888) at a quality 0..100 and
// appends the JPEG data to `out`; false on a codec error, `out` unchanged.
bool EncodeJpeg(const QImage& picture, int quality, std::string& out);
// Each pixel the integer mean of its three components, in 24-bit RGB.
QImage ToGrey24(const QImage& picture);
