/*
 * Supplies the program's own pictures: the error, library, video, bookmark, frame and no-bitmap
 * pictures, two glyph strips, textures and index icons. Each is loaded on first use into a
 * function-local static, from the first BMP folder that holds NOBITMAP.BMP. When no folder is
 * found or the file does not load, a drawn square with a cross in the given size and colour stands
 * in. Strips are cut into squares by index.
 */
#include "topic/pictures/program_pictures.h"

#include <QPainter>

#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/files/work_folder.h"
#include "topic/pictures/picture_loader.h"

namespace {

// A picture of the program that is missing from its folder: a framed square
// with a cross, so that a broken installation still shows where pictures go.
QImage DrawnStandIn(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(colour);
  // With a one-pixel pen, drawRect to width-1 and height-1 reaches the last column and row, so the
  // frame lies on the image's edge.
  painter.drawRect(0, 0, width - 1, height - 1);
  painter.drawLine(0, 0, width - 1, height - 1);
  painter.drawLine(0, height - 1, width - 1, 0);
  return image;
}

QImage LoadProgramPicture(const char* name, int width, int height, QColor colour) {
  // An empty folder means that no candidate held NOBITMAP.BMP.
  const std::string folder = ProgramPictureFolder();
  if (!folder.empty()) {
    TOPicture picture(folder + name);
    if (picture.Loaded()) return picture.Picture();
  }
  return DrawnStandIn(width, height, colour);
}

const QImage& GlyphStrip(int list) {
  static const QImage first = LoadProgramPicture("GLYPHES1.PNG", kGlyphSide, kGlyphSide, Qt::gray);
  static const QImage second = LoadProgramPicture("GLYPHES2.PNG", kGlyphSide, kGlyphSide, Qt::gray);
  // Any list other than 1 returns the second strip; the public callers check the list first.
  return list == 1 ? first : second;
}

}  // namespace

std::string ProgramPictureFolder() {
  // The candidates are tried in order: the work folder's BMP, the program folder's BMP, then the
  // source data folder when the build defines it. An empty work folder gives an empty entry, which
  // is skipped.
  std::string candidates[] = {WorkFolder().empty() ? std::string() : WorkFolder() + "BMP/", ProgramFolder() + "BMP/",
#ifdef VARNEL_SOURCE_DATA_DIR
                              std::string(VARNEL_SOURCE_DATA_DIR) + "BMP/"
#endif
  };
  for (const std::string& folder : candidates)
    if (!folder.empty() && FileExists(folder + "NOBITMAP.BMP")) return folder;
  return {};
}

const QImage& ErrorPicture() {
  static const QImage image = LoadProgramPicture("ERREUR.PNG", 32, 32, Qt::red);
  return image;
}
const QImage& LibraryPicture() {
  static const QImage image = LoadProgramPicture("BIBLIO.PNG", 32, 32, Qt::darkBlue);
  return image;
}
const QImage& VideoPicture() {
  static const QImage image = LoadProgramPicture("VIDEO.PNG", 64, 48, Qt::black);
  return image;
}
const QImage& BookmarkPicture() {
  static const QImage image = LoadProgramPicture("SIGNET.PNG", 12, 16, Qt::darkGreen);
  return image;
}
const QImage& FramePicture() {
  static const QImage image = LoadProgramPicture("CADRE.PNG", 136, 124, Qt::gray);
  return image;
}
const QImage& NoBitmapPicture() {
  static const QImage image = LoadProgramPicture("NOBITMAP.BMP", 32, 32, Qt::gray);
  return image;
}

int GlyphListCount(int list) {
  if (list != 1 && list != 2) return 0;
  return GlyphStrip(list).width() / kGlyphSide;
}

QImage GlyphListImage(int list, int index) {
  // A list other than 1 or 2 gives a count of 0, so every index is refused and the result is a
  // null image.
  if (index < 0 || index >= GlyphListCount(list)) return {};
  return GlyphStrip(list).copy(index * kGlyphSide, 0, kGlyphSide, kGlyphSide);
}

QImage TextureImage(int index) {
  static const QImage strip = LoadProgramPicture("TEXTURES.PNG", kTextureSide * kTextureCount, kTextureSide, Qt::gray);
  if (index < 0 || index >= kTextureCount) return {};
  return strip.copy(index * kTextureSide, 0, kTextureSide, kTextureSide);
}

QImage IndexIconImage(int index) {
  static const QImage strip = LoadProgramPicture("INDEXICONS.PNG", kGlyphSide * kIndexIconCount, kGlyphSide, Qt::gray);
  if (index < 0 || index >= kIndexIconCount) return {};
  return strip.copy(index * kGlyphSide, 0, kGlyphSide, kGlyphSide);
}
