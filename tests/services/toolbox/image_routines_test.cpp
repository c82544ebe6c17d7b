/*
 * Tests the image routines of the toolbox. These cover finding pictures across the project, work
 * and linked folders, listing and keyword queries, saving in 256 colours, thumbnails with their
 * size limits and reuse, resampling, gradients and JPEG settings. A fake links object stands for
 * the project, and the fixture points the work folder at a temporary folder for each test. Pixel
 * output is compared through a PSNR helper, and two tests call ImageMagick's identify and convert
 * as outside references.
 */
#include "services/toolbox/image_routines.h"

#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <QBuffer>
#include <zlib.h>

#include <cmath>
#include <cstdint>

#include "common/test_support.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/string_lists.h"
#include "services/toolbox/image_resampling.h"

namespace {
// A project with a folder and a path cache, and nothing else.
class TFakeImageLinks : public TImageRoutinesLinks {
 public:
  // Root folder of the project: FindImageFile and the list routines look in its IMAGES.VRN
  // subfolder.
  std::string Folder;
  std::vector<std::string> Linked;
  // Remembers the paths found by FindImageFile. It stays sorted so that lookups by name work.
  TFastStringList Cache;
  // Maps each keyword to its pictures in a set order. The keyword tests depend on that order for
  // intersections.
  std::map<std::string, std::vector<std::string>> Keywords;  // keyword -> pictures
  std::map<std::string, std::string> Variables;
  bool Dither = true;
  TFakeImageLinks() { Cache.SetSorted(true); }
  std::string ProjectFolder() override { return Folder; }
  std::vector<std::string> LinkedProjectFolders() override { return Linked; }
  TFastStringList* PathCache() override { return &Cache; }
  // Unknown keyword: returns false and leaves the caller's list as it was.
  bool KeywordPictures(const std::string& keyword, std::vector<std::string>& pictures) override {
    auto it = Keywords.find(keyword);
    if (it == Keywords.end()) return false;
    pictures = it->second;
    return true;
  }
  bool PictureHasKeyword(const std::string& picture, const std::string& keyword) override {
    auto it = Keywords.find(keyword);
    return it != Keywords.end() && std::find(it->second.begin(), it->second.end(), picture) != it->second.end();
  }
  std::string ProjectVariable(const std::string& name) override {
    auto it = Variables.find(name);
    return it == Variables.end() ? std::string() : it->second;
  }
  // Defaults to true, so every reduction made by these tests dithers unless a test changes it.
  bool DitherReductions() override { return Dither; }
};

// A project folder and a work folder in a temporary folder, with the links
// installed and the work folder set for the test's duration.
class ImageRoutines : public ::testing::Test {
 protected:
  TempDir dir;
  TFakeImageLinks links;
  // Read when the fixture is built, before SetUp changes the work folder, so TearDown can put the
  // caller's folder back.
  std::string savedWork = WorkFolder();
  // Declared after links, so it is built after the fake it points to and is destroyed before it.
  TInstalled<TImageRoutinesLinks> installed{ImageRoutinesLinks, SetImageRoutinesLinks, &links};
  void SetUp() override {
    links.Folder = dir / "projet/";
    ForceFolder(dir / "projet/IMAGES.VRN");
    ForceFolder(dir / "travail/IMAGES.VRN");
    SetWorkFolder(dir / "travail/");
    // Saves made once per project are forgotten in both SetUp and TearDown. Without this, a file
    // written by one test would be skipped in the next.
    ClearSavedOnceList();
  }
  void TearDown() override {
    SetWorkFolder(savedWork);
    ClearSavedOnceList();
  }
};

// Runs ImageMagick's identify; empty when it is missing or fails.
std::string Identify(const std::string& format, const std::string& file) {
  QProcess process;
  process.start("identify", {"-format", QString::fromStdString(format), QString::fromStdString(file)});
  // A missing program or a timeout both make waitForFinished false, so both return empty, like a
  // non-zero exit.
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput().toStdString();
}

// A picture with many colours: smooth shades crossed by a fine texture.
QImage PhotoLike(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // Fixed seed: the same picture on every run, so the PSNR thresholds stay reproducible.
  QRandomGenerator random(7);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
      // A texture of up to ±40 and noise from -12 to 11 give many distinct colours. Clamping keeps
      // each channel within 0 to 255.
      const int texture = static_cast<int>(40 * std::sin(x * 0.9) * std::cos(y * 0.7));
      const int noise = static_cast<int>(random.bounded(24)) - 12;
      image.setPixel(x, y, qRgb(std::clamp(static_cast<int>(255 * u) + texture + noise, 0, 255),
                                std::clamp(static_cast<int>(255 * v) - texture + noise, 0, 255),
                                std::clamp(static_cast<int>(128 + 100 * std::sin(6 * u + 4 * v)) + noise, 0, 255)));
    }
  return image;
}

// Black lines and text on white.
QImage LineArt(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // Hard-edged lines keep the drawing to a few flat colours, unlike the photo-like picture.
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < 60; ++i) {
    painter.setPen(QPen(i % 3 == 0 ? Qt::black : QColor(30, 60, 200), 1 + i % 3));
    painter.drawLine(i * 13 % width, 0, width - i * 29 % width, height - 1);
    painter.drawEllipse(QPoint(i * 37 % width, i * 23 % height), 10 + i, 6 + i / 2);
  }
  QFont font;
  font.setPixelSize(18);
  painter.setFont(font);
  painter.setPen(Qt::black);
  for (int y = 20; y < height; y += 40) painter.drawText(10, y, "Ligne de texte 0123456789 abcdefghij");
  return image;
}

// Peak signal-to-noise ratio in dB over the three colour channels; higher means closer.
double Psnr(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  // Pictures of different sizes score 0, so any "greater than" check on them fails.
  if (x.size() != y.size()) return 0;
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) sum += d * d;
    }
  const double mse = sum / (3.0 * x.width() * x.height());
  // Identical pictures would give a log of infinity, so they score a fixed 99. Example: a mean
  // squared error of 6.5 gives 10·log10(65025 / 6.5) ≈ 40 dB, and the 25 dB threshold allows an
  // error of about 206.
  return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

QImage LoadImage(const std::string& path) {
  QImage image;
  const std::string bytes = ReadBytes(path);
  // No format is passed, so the decoder is chosen from the bytes and not from the extension. This
  // lets the tests check the real depth of a file.
  image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  return image;
}
}  // namespace

// Search order is project, then work folder, then linked projects. So logo.png, present in both
// the project and the work folder, comes from the project.
TEST_F(ImageRoutines, FindImageFileSearchesProjectWorkAndLinkedFoldersAndCachesEvenAMiss) {
  WriteBytes(dir / "travail/IMAGES.VRN/commun.png", "x");
  ForceFolder(dir / "lie/IMAGES.VRN");
  WriteBytes(dir / "lie/IMAGES.VRN/lie.png", "x");
  WriteBytes(dir / "projet/IMAGES.VRN/logo.png", "x");
  WriteBytes(dir / "travail/IMAGES.VRN/logo.png", "x");
  links.Linked = {dir / "lie/"};
  EXPECT_EQ(FindImageFile("logo.png"), dir / "projet/IMAGES.VRN/logo.png");
  EXPECT_EQ(FindImageFile("commun.png"), dir / "travail/IMAGES.VRN/commun.png");
  EXPECT_EQ(FindImageFile("lie.png"), dir / "lie/IMAGES.VRN/lie.png");
  // Found nowhere: the last candidate tried, kept even once the file exists
  // elsewhere.
  EXPECT_EQ(FindImageFile("absent.png"), dir / "lie/IMAGES.VRN/absent.png");
  // The miss was cached, so the file now written in the project is not seen by the next call.
  WriteBytes(dir / "projet/IMAGES.VRN/absent.png", "x");
  EXPECT_EQ(FindImageFile("absent.png"), dir / "lie/IMAGES.VRN/absent.png");
  // An existing file named with its folder is itself, and is not cached.
  WriteBytes(dir / "ailleurs/photo.png", "x");
  EXPECT_EQ(FindImageFile(dir / "ailleurs/photo.png"), dir / "ailleurs/photo.png");
  // An empty value shows that no cache entry was made for a full path.
  EXPECT_EQ(links.Cache.GetValue(dir / "ailleurs/photo.png"), "");
}

TEST_F(ImageRoutines, FindImageFileWithoutLinkedProjectsFallsBackOnTheWorkFolder) {
  // With no linked folders, the last candidate for a missing picture is in the work folder. It
  // stays the answer after the file is written there.
  EXPECT_EQ(FindImageFile("rien.png"), dir / "travail/IMAGES.VRN/rien.png");
  WriteBytes(dir / "travail/IMAGES.VRN/rien.png", "x");
  EXPECT_EQ(FindImageFile("rien.png"), dir / "travail/IMAGES.VRN/rien.png");
  EXPECT_EQ(GetProjectImagePath("dessin.png"), dir / "projet/IMAGES.VRN/dessin.png");
  // Only the file name is kept: the subfolder "sous/" is dropped for a system picture.
  EXPECT_EQ(GetSystemImagePath("sous/dessin.png"), dir / "travail/IMAGES.VRN/dessin.png");
}

TEST_F(ImageRoutines, ProjectPicturesLeaveOutGeneratedFilesAndCaseDuplicates) {
  // Ten files are written. The thumbnail- and puce-legende- files, notes.txt and one of logo.png /
  // Logo.PNG are left out, leaving 6.
  for (const char* name : {"zebre.png", "logo.png", "Logo.PNG", "plan.wmf", "anim.gif", "photo.jpeg", "vieux.bmp",
                           "thumbnail-50-photo.bmp", "puce-legende-plan.bmp", "notes.txt"})
    WriteBytes(dir / "projet/IMAGES.VRN/" + name, "x");
  TStringList list;
  list.Add("ancien");
  // The count returned matches the list, and "ancien" is gone, so the list is emptied first.
  EXPECT_EQ(ListProjectImages(&list, ""), 6);
  ASSERT_EQ(list.Count(), 6);
  EXPECT_EQ(list[0], "anim.gif");
  // Sorting ignores case. Either spelling of the duplicate may be kept, so both are accepted.
  EXPECT_EQ(ExtractFileName(list[1]) == "logo.png" || ExtractFileName(list[1]) == "Logo.PNG", true);
  EXPECT_EQ(list[2], "photo.jpeg");
  EXPECT_EQ(list[3], "plan.wmf");
  EXPECT_EQ(list[4], "vieux.bmp");
  EXPECT_EQ(list[5], "zebre.png");
  // A null list gives a count of 0.
  EXPECT_EQ(ListProjectImages(nullptr, ""), 0);
}

TEST_F(ImageRoutines, KeywordExpressions) {
  // "carte + mer" keeps the pictures of mer that carte also has, in mer's order, c.png then a.png.
  // "carte - nuit" removes b.png.
  links.Keywords = {{"carte", {"a.png", "b.png", "c.png"}}, {"mer", {"c.png", "d.png", "a.png"}}, {"nuit", {"b.png"}}};
  struct Case {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"carte", "a.png,b.png,c.png"},
      {"carte + mer", "c.png,a.png"},   // in the order of the second keyword
      {"carte - nuit", "a.png,c.png"},  // pictures of the first without the second
      {"carte, nuit", "a.png,b.png,c.png,b.png"},  // no duplicate test
      {"inconnu", ""},
      {"carte+inconnu", ""},
      {"carte-inconnu", "a.png,b.png,c.png"},
  };
  for (const Case& c : cases) {
    TStringList list;
    GetTopicsForKeywordExpression(&list, c.expression);
    std::string got;
    for (int i = 0; i < list.Count(); ++i) got += (i ? "," : "") + list[i];
    EXPECT_EQ(got, c.expected) << c.expression;
  }
  TStringList sorted;
  // With a keyword, the list holds that keyword's three pictures, sorted, so a.png comes first and
  // not c.png.
  EXPECT_EQ(ListProjectImages(&sorted, "mer"), 3);
  EXPECT_EQ(sorted[0], "a.png");
}

TEST_F(ImageRoutines, BmpAndGifOutputsHoldAtMost256ColoursForAnIndependentReader) {
  const QImage photo = PhotoLike(120, 90);
  SaveBitmapAsImage(photo, dir / "sortie/photo.gif", clNone);
  // The picture is written as photo.bmp, and no file is written at the .jpg path.
  SaveBitmapAsImage(photo, dir / "sortie/photo.jpg", clNone);  // any other extension: a BMP
  ASSERT_TRUE(FileExists(dir / "sortie/photo.gif"));
  ASSERT_TRUE(FileExists(dir / "sortie/photo.bmp"));
  EXPECT_FALSE(FileExists(dir / "sortie/photo.jpg"));
  EXPECT_EQ(ReadBytes(dir / "sortie/photo.gif").substr(0, 4), "GIF8");
  for (const char* name : {"photo.gif", "photo.bmp"}) {
    // Format, width, height and count of distinct colours, read by a decoder other than Qt's.
    const std::string out = Identify("%m %w %h %k", dir / "sortie/" + name);
    ASSERT_FALSE(out.empty()) << name << ": identify is missing or cannot read the file";
    int w = 0, h = 0, colours = 0;
    char format[16] = {};
    ASSERT_EQ(std::sscanf(out.c_str(), "%15s %d %d %d", format, &w, &h, &colours), 4) << out;
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 90);
    EXPECT_LE(colours, 256) << name;
    // More than 16 colours shows a real 256-colour palette and not a coarse fixed one.
    EXPECT_GT(colours, 16) << name;
  }
  // The BMP is an 8-bit paletted file, and reads back close to the picture.
  const QImage back = LoadImage(dir / "sortie/photo.bmp");
  EXPECT_EQ(back.depth(), 8);
  // Above 25 dB: the reduced picture stays close to the original.
  EXPECT_GT(Psnr(back, photo), 25);
  EXPECT_GT(Psnr(LoadImage(dir / "sortie/photo.gif"), photo), 25);
}

TEST_F(ImageRoutines, ReduceBitmapTo256ColorsRewritesOnlyFilesOfMoreThan8Bits) {
  // A missing file is not created.
  ReduceBitmapTo256Colors(dir / "absent.bmp");
  EXPECT_FALSE(FileExists(dir / "absent.bmp"));
  // Bytes that start like a BMP but do not decode are left unchanged.
  WriteBytes(dir / "abime.bmp", "BM pas une image");
  ReduceBitmapTo256Colors(dir / "abime.bmp");
  EXPECT_EQ(ReadBytes(dir / "abime.bmp"), "BM pas une image");

  ASSERT_TRUE(PhotoLike(64, 48).save(QString::fromStdString(dir / "vraies.bmp"), "BMP"));
  EXPECT_EQ(LoadImage(dir / "vraies.bmp").depth(), 32);
  ReduceBitmapTo256Colors(dir / "vraies.bmp");
  const QImage reduced = LoadImage(dir / "vraies.bmp");
  EXPECT_EQ(reduced.depth(), 8);
  EXPECT_EQ(reduced.size(), QSize(64, 48));
  const std::string before = ReadBytes(dir / "vraies.bmp");
  ReduceBitmapTo256Colors(dir / "vraies.bmp");
  // An 8-bit file is not rewritten: its bytes stay the same on a second call.
  EXPECT_EQ(ReadBytes(dir / "vraies.bmp"), before);
}

TEST_F(ImageRoutines, QuantizationDithersAsTheProgramChooses) {
  // A smooth ramp of many colours: dithering breaks the bands into mixed
  // neighbours, a plain reduction keeps runs of equal indexes.
  QImage ramp(256, 16, QImage::Format_RGB32);
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 16; ++y) ramp.setPixel(x, y, qRgb(x, (x * 7) % 256, 255 - x));
  const auto changes = [](const QImage& image) {
    int n = 0;
    // Counts the palette index changes between neighbours along row 8. Dithering mixes indexes, so
    // it gives at least as many changes as a plain reduction.
    for (int x = 1; x < image.width(); ++x) n += image.pixelIndex(x, 8) != image.pixelIndex(x - 1, 8);
    return n;
  };
  const QImage plain = QuantizeTo256Colors(ramp, false), dithered = QuantizeTo256Colors(ramp, true);
  EXPECT_EQ(plain.format(), QImage::Format_Indexed8);
  EXPECT_LE(plain.colorCount(), 256);
  EXPECT_LE(dithered.colorCount(), 256);
  EXPECT_GE(changes(dithered), changes(plain));
}

TEST_F(ImageRoutines, SaveBitmapAsImageOnceWritesEachFileOncePerOpenProject) {
  QImage red(10, 10, QImage::Format_RGB32), blue(10, 10, QImage::Format_RGB32);
  red.fill(Qt::red);
  blue.fill(Qt::blue);
  // The second save to the same path is ignored until the list is cleared.
  SaveBitmapAsImageOnce(red, dir / "objet.png");
  SaveBitmapAsImageOnce(blue, dir / "objet.png");
  // Small PNG: the bottom-left colour is transparent.
  QImage back = LoadImage(dir / "objet.png");
  // The whole picture is red, so the bottom-left colour is red, and a middle pixel reads back
  // fully transparent.
  EXPECT_EQ(qAlpha(back.pixel(5, 5)), 0);
  SaveBitmapAsImageOnce(red, dir / "objet.bmp");
  SaveBitmapAsImageOnce(blue, dir / "objet.bmp");
  EXPECT_EQ(LoadImage(dir / "objet.bmp").pixel(3, 3), qRgb(255, 0, 0));
  // After clearing, the same path is written again, now in blue.
  ClearSavedOnceList();  // a project opened again
  SaveBitmapAsImageOnce(blue, dir / "objet.bmp");
  EXPECT_EQ(LoadImage(dir / "objet.bmp").pixel(3, 3), qRgb(0, 0, 255));
}

TEST_F(ImageRoutines, ThumbnailSizesDatesAndReuse) {
  ASSERT_TRUE(PhotoLike(101, 51).save(QString::fromStdString(dir / "projet/IMAGES.VRN/carte.png"), "PNG"));
  // The percent applies to each side and the fraction is dropped. 101 × 51 at 50 % gives 50.5 ×
  // 25.5, expected as 50 × 25.
  TThumbnail t = MakeThumbnail("carte.png", "", 50, false, 0, 0);
  EXPECT_EQ(t.FileName, dir / "projet/IMAGES.VRN/thumbnail-50-carte.bmp");
  EXPECT_EQ(t.Width, 50);
  EXPECT_EQ(t.Height, 25);
  EXPECT_EQ(t.SourceWidth, 101);
  EXPECT_EQ(t.SourceHeight, 51);
  EXPECT_EQ(LoadImage(t.FileName).size(), QSize(50, 25));
  EXPECT_FALSE(FileDatesDiffer(t.FileName, dir / "projet/IMAGES.VRN/carte.png"));
  // Dated as its picture: not made again.
  const std::string kept = ReadBytes(t.FileName);
  WriteBytes(t.FileName, kept + "marque");
  // The thumbnail now has the date of its picture, so the next call keeps it as it is. The
  // appended marker shows that it was not rewritten.
  CopyFileDate(t.FileName, dir / "projet/IMAGES.VRN/carte.png");
  TThumbnail again = MakeThumbnail("carte.png", "", 50, false, 0, 0);
  EXPECT_EQ(again.Width, 50);
  EXPECT_EQ(again.SourceHeight, 51);
  EXPECT_EQ(ReadBytes(t.FileName), kept + "marque");
  // Reduced to 256 colours on request.
  TThumbnail reduced = MakeThumbnail("carte.png", "", 80, true, 0, 0);
  // At 80 %, 80.8 × 40.8 gives 80 × 40, and the request for 256 colours gives an 8-bit file.
  EXPECT_EQ(LoadImage(reduced.FileName).depth(), 8);
  EXPECT_EQ(LoadImage(reduced.FileName).size(), QSize(80, 40));
}

TEST_F(ImageRoutines, ThumbnailsOfEveryKindOfPictureAgree) {
  // RGB pictures are decoded while they are resampled, the others by the
  // picture loader first: both ways give the same thumbnail.
  const QImage photo = PhotoLike(203, 101);
  // One transparent pixel makes the picture carry alpha.
  QImage transparent = photo.convertToFormat(QImage::Format_ARGB32);
  transparent.setPixel(0, 0, qRgba(0, 0, 0, 0));
  QImage grey = photo.convertToFormat(QImage::Format_Grayscale8);
  // Two JPEG decoders may upsample the colour planes differently: closeness
  // there, sameness for the lossless formats.
  struct Case {
    const char* name;
    QImage picture;
    const char* format;
    double psnr;
  } cases[] = {{"rgb.png", photo, "PNG", 40},   {"alpha.png", transparent, "PNG", 40}, {"gris.png", grey, "PNG", 40},
               {"photo.bmp", photo, "BMP", 40}, {"photo.jpg", photo, "JPEG", 30}};
  for (const Case& c : cases) {
    ASSERT_TRUE(c.picture.save(QString::fromStdString(dir / "projet/IMAGES.VRN/" + c.name), c.format)) << c.name;
    // 30 % of 203 × 101 gives 60.9 × 30.3, expected as 60 × 30.
    const TThumbnail t = MakeThumbnail(c.name, "", 30, false, 0, 0);
    EXPECT_EQ(t.SourceWidth, 203) << c.name;
    EXPECT_EQ(t.SourceHeight, 101) << c.name;
    EXPECT_EQ(t.Width, 60) << c.name;
    EXPECT_EQ(t.Height, 30) << c.name;
    const QImage made = LoadImage(t.FileName);
    ASSERT_EQ(made.size(), QSize(60, 30)) << c.name;
    // The reference is the same resampling applied to the source as Qt decodes it.
    const QImage expected = ResampleLanczos3(LoadImage(dir / "projet/IMAGES.VRN/" + c.name), 60, 30);
    EXPECT_GT(Psnr(made, expected), c.psnr) << c.name;
  }
}

TEST_F(ImageRoutines, ThumbnailOfAnUnreadablePictureWritesNothingAndSaysSoInFrench) {
  // PNG signature bytes followed by truncated content.
  WriteBytes(dir / "projet/IMAGES.VRN/casse.png", "\x89PNG tronque");
  for (const char* name : {"casse.png", "absente.png"}) {
    try {
      MakeThumbnail(name, "", 25, true, 0, 0);
      ADD_FAILURE() << name << ": no error";
    } catch (const EImageError& e) {
      EXPECT_NE(std::string(e.what()).find("Impossible de lire l'image"), std::string::npos);
    }
  }
  EXPECT_FALSE(FileExists(dir / "projet/IMAGES.VRN/thumbnail-25-casse.bmp"));
  // A missing picture's thumbnail would go to the work folder, the last candidate, and none is
  // written there either.
  EXPECT_FALSE(FileExists(dir / "travail/IMAGES.VRN/thumbnail-25-absente.bmp"));
}

// A JPEG of 31 bytes whose frame header claims 60000 x 60000 pixels.
std::string ClaimingJpeg() {
  // The frame claims a size far beyond the pixel budget, while the file is only a few bytes.
  const unsigned char bytes[] = {0xFF, 0xD8,                                            // start
                                 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60,  // frame: 60000 x 60000
                                 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01,
                                 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// A PNG whose header alone claims 60000 x 60000 pixels.
std::string ClaimingPng() {
  // A real 4 × 4 PNG is encoded first, so that every chunk other than the header stays valid.
  QImage small(4, 4, QImage::Format_RGB32);
  small.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  small.save(&buffer, "PNG");
  std::string bytes(png.constData(), static_cast<std::size_t>(png.size()));
  // Per the PNG format, width and height sit at offsets 16 and 20, right after the 8-byte
  // signature, the length and the "IHDR" type.
  for (int at : {16, 20}) bytes.replace(static_cast<std::size_t>(at), 4, std::string("\x00\x00\xEA\x60", 4));
  // The header's checksum follows the new size.
  const std::uint32_t crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + 12), 17));
  // The CRC covers the chunk type and its 13 data bytes (17 bytes from offset 12) and is written
  // big-endian at offset 29. Without it, a decoder would reject the header before checking the
  // size.
  for (int k = 0; k < 4; ++k) bytes[29 + static_cast<std::size_t>(k)] = static_cast<char>((crc >> (24 - 8 * k)) & 0xFF);
  return bytes;
}

TEST_F(ImageRoutines, ThumbnailOfAPictureClaimingTooManyPixelsIsRefusedBeforeDecoding) {
  // A picture within the budget whose thumbnail would not be is refused too.
  ASSERT_TRUE(PhotoLike(200, 200).save(QString::fromStdString(dir / "projet/IMAGES.VRN/petite.png"), "PNG"));
  WriteBytes(dir / "projet/IMAGES.VRN/geante.jpg", ClaimingJpeg());
  WriteBytes(dir / "projet/IMAGES.VRN/geante.png", ClaimingPng());
  const struct {
    const char* name;
    int percent;
    const char* said;
  } cases[] = {{"geante.jpg", 10, "(60000 x 60000 pixels)"},
               {"geante.png", 10, "(60000 x 60000 pixels)"},
               {"geante.png", 1, "(60000 x 60000 pixels)"},
               {"petite.png", 10000, "(20000 x 20000 pixels)"}};
  for (const auto& c : cases) {
    // The path the thumbnail would take if it were made. It is checked afterwards to make sure
    // nothing was written.
    const std::string thumbnail =
        dir / ("projet/IMAGES.VRN/thumbnail-" + std::to_string(c.percent) + "-" + ChangeFileExt(c.name, ".bmp"));
    try {
      MakeThumbnail(c.name, "", c.percent, false, 0, 0);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const EImageError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("Image trop grande"), std::string::npos) << text;
      EXPECT_NE(text.find(c.said), std::string::npos) << text;
      // For the small picture, the error names the thumbnail, 200 × 200 at 10000 % giving 20000 ×
      // 20000. For the others it names the picture, even at 1 %, where the thumbnail would be
      // small.
      EXPECT_NE(text.find(c.percent == 10000 ? std::string("thumbnail-10000-petite") : std::string(c.name)),
                std::string::npos)
          << text;
    }
    EXPECT_FALSE(FileExists(thumbnail)) << c.name;
  }
  // The picture loader of the links refuses them the same way.
  EXPECT_TRUE(links.LoadPicture(dir / "projet/IMAGES.VRN/geante.jpg").isNull());
  EXPECT_TRUE(links.LoadPicture(dir / "projet/IMAGES.VRN/geante.png").isNull());
  EXPECT_FALSE(links.LoadPicture(dir / "projet/IMAGES.VRN/petite.png").isNull());
}

TEST_F(ImageRoutines, ThumbnailOverlayIsDrawnAtItsPlace) {
  QImage white(40, 40, QImage::Format_RGB32);
  white.fill(Qt::white);
  ASSERT_TRUE(white.save(QString::fromStdString(dir / "projet/IMAGES.VRN/blanc.png"), "PNG"));
  QImage mark(4, 4, QImage::Format_ARGB32);
  mark.fill(QColor(0, 0, 0));
  ASSERT_TRUE(mark.save(QString::fromStdString(dir / "projet/IMAGES.VRN/marque.png"), "PNG"));
  // 40 × 40 at 50 % gives 20 × 20, with the 4 × 4 black mark placed at 10, 12.
  TThumbnail t = MakeThumbnail("blanc.png", "marque.png", 50, false, 10, 12);
  const QImage thumb = LoadImage(t.FileName);
  // Inside the mark, pixels are black. Away from it, the white picture shows.
  EXPECT_EQ(thumb.pixel(11, 13), qRgb(0, 0, 0));
  EXPECT_EQ(thumb.pixel(2, 2), qRgb(255, 255, 255));
}

TEST_F(ImageRoutines, LanczosThumbnailsAreCloserToImageMagickThanQtSmoothScaling) {
  struct Case {
    const char* name;
    QImage picture;
  } cases[] = {{"photo", PhotoLike(800, 600)}, {"traits", LineArt(800, 600)}};
  for (const Case& c : cases) {
    const std::string source = dir / std::string(c.name) + ".png";
    const std::string reference = dir / std::string(c.name) + "-im.png";
    ASSERT_TRUE(c.picture.save(QString::fromStdString(source), "PNG"));
    QProcess convert;
    // Four times smaller: 800 × 600 at 25 % gives the 200 × 150 reference.
    convert.start("/usr/bin/convert", {QString::fromStdString(source), "-filter", "Lanczos", "-resize", "25%",
                                       QString::fromStdString(reference)});
    // The test fails, rather than being skipped, when convert is missing.
    ASSERT_TRUE(convert.waitForFinished(60000) && convert.exitCode() == 0) << "ImageMagick's convert is missing";
    const QImage im = LoadImage(reference);
    ASSERT_EQ(im.size(), QSize(200, 150));
    const QImage ours = ResampleLanczos3(c.picture, 200, 150);
    const QImage qt = c.picture.scaled(200, 150, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const double psnrOurs = Psnr(ours, im), psnrQt = Psnr(qt, im);
    // Lanczos-3 must be closer to ImageMagick than Qt's smooth scaling, and above 30 dB. The
    // printed values are for reading only.
    EXPECT_GT(psnrOurs, psnrQt) << c.name;
    EXPECT_GT(psnrOurs, 30) << c.name;
    std::printf("[ PSNR     ] %s: Lanczos-3 %.2f dB, Qt smooth %.2f dB against ImageMagick\n", c.name, psnrOurs, psnrQt);
  }
}

TEST_F(ImageRoutines, ThumbnailFrameSqueezesThePictureIntoItsWindow) {
  QImage picture(300, 50, QImage::Format_RGB32);
  picture.fill(QColor(200, 30, 40));
  MakeThumbnailFrame(picture);
  // Whatever the source size, the result is 136 × 124.
  ASSERT_EQ(picture.size(), QSize(136, 124));
  EXPECT_EQ(picture.pixel(0, 0), qRgb(0, 0, 1));          // no frame picture: the key colour
  EXPECT_EQ(picture.pixel(9, 9), qRgb(200, 30, 40));      // the picture, aspect not kept
  EXPECT_EQ(picture.pixel(125, 113), qRgb(200, 30, 40));
  // The picture fills 9..125 × 9..113, that is 117 × 105 pixels. The black border is one pixel
  // beyond that, and the key colour lies outside it.
  EXPECT_EQ(picture.pixel(126, 114), qRgb(0, 0, 0));      // the black window beyond 117 x 105
  EXPECT_EQ(picture.pixel(127, 115), qRgb(0, 0, 1));
}

TEST(ImageRoutinesPure, FitSizeKeepingAspect) {
  struct Case {
    int w, h, bw, bh, ew, eh;
  } cases[] = {{200, 400, 100, 100, 100, 200}, {50, 400, 100, 100, 13, 100}, {80, 60, 100, 100, 80, 60},
               {300, 150, 100, 100, 100, 50}};
  for (const Case& c : cases) {
    // 80 × 60 already fits the box and is left as is. 50 × 400 brought to a height of 100 has a
    // width of 12.5, expected as 13.
    int w = c.w, h = c.h;
    FitSizeKeepingAspect(w, h, c.bw, c.bh);
    EXPECT_EQ(w, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.eh) << c.w << "x" << c.h;
  }
}

TEST(ImageRoutinesPure, SanitizeImageName) {
  // Hyphens, spaces, "+" and the other punctuation become underscores, and the \xE9 bytes become
  // "e".
  EXPECT_EQ(SanitizeImageName("mon-image \xE9t\xE9+1"), "mon_image_ete_1");
  EXPECT_EQ(SanitizeImageName("a.b/c\\d*e\x92" "f\"g"), "a_b_c_d_e_f_g");
}

TEST(ImageRoutinesPure, GradientBandsAndSmallDifferences) {
  QImage band(10, 260, QImage::Format_RGB32);
  band.fill(Qt::magenta);
  QPainter painter(&band);
  // Red differs by 255, green by 40 (each step under one half: it never moves).
  PaintGradient(painter, 10, RGB(255, 40, 0), false, false, RGB(0, 0, 0));
  painter.end();
  // The gradient starts at the second colour, black, at the top, and two rows share each colour.
  EXPECT_EQ(band.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(band.pixel(9, 1), qRgb(0, 0, 0));
  EXPECT_EQ(qGreen(band.pixel(0, 200)), 0);
  EXPECT_GT(qRed(band.pixel(0, 128)), 100);
  EXPECT_EQ(band.pixel(0, 258), qRgb(255, 0, 255));  // 129 double lines: up to 257
  QImage flipped(300, 10, QImage::Format_RGB32);
  flipped.fill(Qt::magenta);
  QPainter vertical(&flipped);
  PaintGradient(vertical, 10, RGB(0, 0, 200), true, true, RGB(0, 0, 10));
  vertical.end();
  EXPECT_EQ(flipped.pixel(256, 5), qRgb(0, 0, 10));   // reversed: the start at the far end
  // The channels are held as whole numbers: a step of 1.48 rounds to 1 each
  // time, so 128 steps from 10 reach 138, not 200.
  EXPECT_EQ(flipped.pixel(0, 5), qRgb(0, 0, 138));
  // In a vertical band every column is one colour, so its top and bottom rows are equal.
  EXPECT_EQ(flipped.pixel(5, 10 - 1), flipped.pixel(5, 0));
}

TEST(ImageRoutinesPure, JpegCompressionTakesAtMostAHundredPercent) {
  const QImage photo = PhotoLike(64, 64);
  // The number is a compression percent, so 0 gives the closest picture and higher values give a
  // worse one.
  const QImage best = CompressImageToJpeg(photo, 0);
  const QImage worst = CompressImageToJpeg(photo, 150);
  ASSERT_FALSE(worst.isNull());
  EXPECT_EQ(worst.size(), photo.size());
  EXPECT_GT(Psnr(best, photo), Psnr(worst, photo));
  // Out-of-range values are clamped to 0..100: -20 encodes as 0, and 150 as 100.
  EXPECT_EQ(EncodeJpeg(photo, 0, true), EncodeJpeg(photo, -20, true));
  EXPECT_EQ(CompressImageToJpeg(photo, 150), CompressImageToJpeg(photo, 100));
  const std::string progressive = EncodeJpeg(photo, 50, true);
  // A progressive JPEG carries a start-of-frame 2 marker.
  EXPECT_NE(progressive.find("\xFF\xC2"), std::string::npos);
}

TEST(ImageRoutinesPure, ResamplingGivesTheExactSizeAskedFor) {
  // An odd height, 375, tests sizes that do not divide evenly.
  const QImage photo = PhotoLike(4000 / 8, 3001 / 8);
  for (const QSize size : {QSize(125, 93), QSize(1, 1), QSize(117, 105), QSize(700, 20)}) {
    EXPECT_EQ(ResampleLanczos3(photo, size.width(), size.height()).size(), size);
    EXPECT_EQ(ResampleTriangle(photo, size.width(), size.height()).size(), size);
  }
  // A null picture resamples to a null picture, whatever size is asked for.
  EXPECT_TRUE(ResampleLanczos3(QImage(), 10, 10).isNull());
}
