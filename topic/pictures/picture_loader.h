#pragma once
// The picture loader: one picture file of any format a topic may use (BMP,
// PNG, JPEG, GIF, and the other formats Qt's image reader knows, Windows
// metafiles WMF and EMF) read into a QImage.
//
// A metafile is drawn at its own size, scaled down to fit 1024 pixels both
// ways when it is larger, its proportions kept. The format is chosen from the
// file name (".PNG", ".WMF", ".EMF", ".JP", ".GIF" anywhere in it, without
// regard to case); other names are read by content.
//
// A picture whose width x height passes kMaxPicturePixels is treated as
// unreadable before anything is allocated for it (and a log line says so): a
// small crafted header must not claim gigabytes.
//
// Nothing here raises: a file that is missing or cannot be decoded gives a
// null picture, and callers that must draw something take the program's error
// picture (LoadPictureOrError).
#include <QImage>
#include <string>

// kMaxPicturePixels and WithinPixelBudget: one budget for every decoder.
#include "services/toolbox/picture_budget.h"

class TOPicture {
 public:
  // Reads the file, or takes the picture the program-wide cache holds for it.
  explicit TOPicture(const std::string& fileName);

  const std::string& FileName() const { return fileName_; }
  // True unless a metafile failed to load (its picture is then null).
  bool Valid() const { return valid_; }
  // True when a picture was read.
  bool Loaded() const { return !picture_.isNull(); }
  // The picture; null when the file is missing or cannot be decoded.
  const QImage& Picture() const { return picture_; }
  int Width() const { return picture_.width(); }
  int Height() const { return picture_.height(); }

 private:
  std::string fileName_;
  bool valid_ = true;
  QImage picture_;
};

// The picture of a file, or the program's error picture when the file is
// missing or cannot be decoded; never null.
QImage LoadPictureOrError(const std::string& fileName);

// The width and height of a picture file, read from its header where the
// format allows; metafiles follow the loader's 1024-pixel rule. False when
// the file is missing or cannot be read.
bool GetImageFileSize(const std::string& fileName, int& width, int& height);

// The largest width and height a metafile is drawn at; a larger one is
// scaled down to fit, keeping its proportions.
inline constexpr int kMaxMetafileSide = 1024;

