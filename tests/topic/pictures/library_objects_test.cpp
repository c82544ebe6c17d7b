// Entries of the object library and their thumbnails.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/test_support.h"
#include "services/files/work_folder.h"
#include "topic/markup/markup_grammar.h"
#include "topic/pictures/library_objects.h"

namespace {

// Points the work folder at a test directory for the scope and restores the previous one on
// destruction. saved is initialised before the constructor body runs, so it holds the folder from
// before the switch.
struct TWorkFolder {
  std::string saved = WorkFolder();
  explicit TWorkFolder(const std::string& folder) { SetWorkFolder(folder); }
  ~TWorkFolder() { SetWorkFolder(saved); }
};

void SavePicture(const std::string& path, int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  WriteBytes(path, "");
  // ASSERT_TRUE in a void helper only returns from the helper, so the calling test carries on
  // after a failed save.
  ASSERT_TRUE(image.save(QString::fromStdString(path)));
}

}  // namespace

TEST(LibraryObjects, TheLibrarysOwnPictureIsTheThumbnailAndTheMarkupIsNotDrawn) {
  TempDir work;
  TWorkFolder use(work.Path());
  SavePicture(work / "SYSTEM.VRN/BIBLIOTHEQUES/Boutons/ok.bmp", 20, 10, qRgb(0, 128, 0));
  // The library folder has its own ok.bmp, so the thumbnail comes from that file and the markup's
  // absent PNG is never loaded: the kind stays 0 and there is no full picture.
  TImageTagVRN entry("Boutons", 0xFFFFFF, 64, 64, "ok", "<<BMP(C,absente.png)>>");
  int w = 0, h = 0;
  entry.GetThumbnailSize(w, h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 10);
  EXPECT_EQ(entry.Thumbnail().pixel(5, 5), qRgb(0, 128, 0));
  EXPECT_EQ(entry.GetKind(), 0);
  EXPECT_TRUE(entry.FullPicture().isNull());
}

TEST(LibraryObjects, APictureLargerThanTheThumbnailIsSqueezedToIt) {
  TempDir work;
  TWorkFolder use(work.Path());
  const std::string picture = work / "grande.png";
  SavePicture(picture, 300, 200, qRgb(255, 0, 0));
  TImageTagVRN entry("Images", 0x00FFFF, 50, 100, "grande", "<<BMP(C," + picture + ")>>");
  int w = 0, h = 0;
  entry.GetThumbnailSize(w, h);
  EXPECT_EQ(entry.GetKind(), mk::BMP);
  EXPECT_EQ(entry.FullPicture().size(), QSize(300, 200));
  // The 300 x 200 picture is squeezed into the 100 x 50 box set by the entry's size arguments,
  // without keeping its 3:2 shape.
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(entry.Thumbnail().pixel(50, 25), qRgb(255, 0, 0));
  // Drawn where asked.
  QImage canvas(120, 60, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  // The thumbnail's top-left corner lands at (10, 5), so (12, 7) lies inside it and (5, 2) lies
  // above and left of it, still white.
  entry.DrawThumbnail(painter, 10, 5);
  painter.end();
  EXPECT_EQ(canvas.pixel(12, 7), qRgb(255, 0, 0));
  EXPECT_EQ(canvas.pixel(5, 2), qRgb(255, 255, 255));
}

TEST(LibraryObjects, ChangingTheMarkupDrawsTheThumbnailAgain) {
  TempDir work;
  TWorkFolder use(work.Path());
  SavePicture(work / "petite.png", 16, 12, qRgb(0, 0, 255));
  SavePicture(work / "autre.png", 30, 8, qRgb(0, 0, 255));
  TImageTagVRN entry("Images", 0xFFFFFF, 100, 100, "p", "<<BMP(C," + work / "petite.png" + ")>>");
  int w = 0, h = 0;
  entry.GetThumbnailSize(w, h);
  EXPECT_EQ(QSize(w, h), QSize(16, 12));
  // New markup redraws the thumbnail, so the size read again follows autre.png.
  entry.SetObjectText("<<BMP(C," + work / "autre.png" + ")>>");
  entry.GetThumbnailSize(w, h);
  EXPECT_EQ(QSize(w, h), QSize(30, 8));
  EXPECT_EQ(entry.GetObjectText(), "<<BMP(C," + work / "autre.png" + ")>>");
}
