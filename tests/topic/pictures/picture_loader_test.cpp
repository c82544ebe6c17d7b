// The picture loader: every format a topic may use, the metafiles' sizes, bad
// files, the sizes read from headers, and the program's own pictures.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <zlib.h>

#include "common/test_support.h"
#include "metafile_fixtures.h"
#include "services/files/paths.h"
#include "topic/pictures/metafiles.h"
#include "topic/pictures/picture_cache.h"
#include "topic/pictures/picture_loader.h"
#include "topic/pictures/program_pictures.h"

namespace {

// A picture w x h: red on the left half, blue on the right.
QImage TwoColours(int w, int h) {
  // The image is filled blue first, then its left w/2 columns are painted red. For an odd w the
  // middle column stays blue: w 5 gives red columns 0 and 1.
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::blue);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w / 2; ++x) image.setPixel(x, y, qRgb(255, 0, 0));
  return image;
}

std::string Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // A failed save is reported with the format's name, but the bytes written so far are still
  // returned.
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes.toStdString();
}

// A GIF of two colours written by hand (Qt writes none): LZW codes of three
// bits, a clear code before every two pixels so the code width never grows.
std::string MakeGif(int w, int h) {
  std::string out = "GIF89a";
  auto put16 = [&out](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  // Logical screen width and height, little-endian like every GIF number.
  put16(w);
  put16(h);
  out += static_cast<char>(0x80);  // global table of 2 colours
  out += '\0';
  out += '\0';
  out += std::string("\xFF\x00\x00\x00\x00\xFF", 6);  // red, blue
  out += ',';
  put16(0);
  put16(0);
  put16(w);
  put16(h);
  out += '\0';
  // With a minimum code size of 2 the clear code is 4 and the end code is 5, codes start 3 bits
  // wide, and colour indexes 0 and 1 are literal codes.
  out += '\2';  // minimum code size
  std::vector<int> codes;
  int pending = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A clear code opens each pair of pixels, so the decoder's table never grows enough to widen
      // codes past 3 bits. pending is not reset per row, so w 4 gives 4,0,0,4,1,1 for its first
      // row.
      if (pending == 0) codes.push_back(4);
      codes.push_back(x < w / 2 ? 0 : 1);
      pending = (pending + 1) % 2;
    }
  // The end code closes the stream.
  codes.push_back(5);
  std::string data;
  unsigned bits = 0, count = 0;
  for (int code : codes) {
    // Codes are packed least significant bit first: each 3-bit code goes above the bits still
    // pending, whole bytes are flushed, and leftover bits pad the last byte.
    bits |= static_cast<unsigned>(code) << count;
    count += 3;
    while (count >= 8) {
      data += static_cast<char>(bits & 0xFF);
      bits >>= 8;
      count -= 8;
    }
  }
  if (count > 0) data += static_cast<char>(bits & 0xFF);
  // The data goes out in sub-blocks of at most 255 bytes, each preceded by its length. A
  // zero-length block then ends the image, and ";" ends the file.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    out += static_cast<char>(block.size());
    out += block;
  }
  out += '\0';
  out += ';';
  return out;
}

// Thresholds instead of exact colours, since JPEG is lossy and metafiles are drawn and scaled.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
bool IsBlue(QRgb c) { return qBlue(c) > 200 && qRed(c) < 60 && qGreen(c) < 60; }

}  // namespace

TEST(PictureLoader, ReadsEachRasterFormatWhateverTheCaseOfItsExtension) {
  TempDir dir;
  const QImage source = TwoColours(40, 30);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"a.bmp", Encode(source, "BMP")},  {"b.PnG", Encode(source, "PNG")},
      {"c.JPEG", Encode(source, "JPG")}, {"d.jpg", Encode(source, "JPG")},
      {"e.gif", MakeGif(40, 30)},        {"f.Gif", MakeGif(40, 30)},
      // A PNG under a GIF name is still read: the content decides.
      {"g.gif", Encode(source, "PNG")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / c.name, c.bytes);
    const TOPicture picture(dir / c.name);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_TRUE(picture.Valid());
    EXPECT_EQ(picture.Width(), 40);
    EXPECT_EQ(picture.Height(), 30);
    // (5, 15) lies in the red left half and (35, 15) in the blue right half of the 40 x 30 source.
    EXPECT_TRUE(IsRed(picture.Picture().pixel(5, 15)));
    EXPECT_TRUE(IsBlue(picture.Picture().pixel(35, 15)));
  }
}

TEST(PictureLoader, BadFilesGiveTheErrorPictureAndNeverACrash) {
  TempDir dir;
  const std::string png = Encode(TwoColours(40, 30), "PNG");
  std::string absurdBmp = Encode(TwoColours(4, 4), "BMP");
  absurdBmp.replace(18, 8, std::string("\xA0\x86\x01\x00\xA0\x86\x01\x00", 8));  // 100000 x 100000
  std::string absurdPng = png;
  // The PNG's width and height fields at offset 16 are overwritten while the chunk checksum is
  // left as it was.
  absurdPng.replace(16, 8, std::string("\x7F\xFF\xFF\xFF\x7F\xFF\xFF\xFF", 8));
  const std::string wmf = MakeWmf(100, 50), emf = MakeEmf(100, 50);
  const struct {
    const char* name;
    std::string bytes;
    bool write;
  } cases[] = {
      {"absent.png", "", false},
      {"vide.png", "", true},
      {"vide.bmp", "", true},
      {"tronque.png", png.substr(0, 40), true},
      {"tronque.jpg", Encode(TwoColours(40, 30), "JPG").substr(0, 30), true},
      {"enorme.bmp", absurdBmp, true},
      {"enorme.png", absurdPng, true},
      {"texte.gif", "GIF89a ce n'est pas une image", true},
      {"vide.wmf", "", true},
      {"faux.wmf", "ceci n'est pas un metafichier", true},
      {"tronque.wmf", wmf.substr(0, 30), true},
      {"faux.emf", std::string(100, '\x01'), true},
      {"tronque.emf", emf.substr(0, 60), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // absent.png is never written, so a missing file is covered as well.
    if (c.write) WriteBytes(dir / c.name, c.bytes);
    const TOPicture picture(dir / c.name);
    EXPECT_FALSE(picture.Loaded());
    // A failed load still keeps the file name it was given.
    EXPECT_EQ(picture.FileName(), dir / c.name);
    // Every case falls back to the one shared error picture.
    EXPECT_EQ(LoadPictureOrError(dir / c.name), ErrorPicture());
  }
}

TEST(PictureLoader, MetafilesLoadAtTheirSizeAndLargeOnesFit1024KeepingTheirShape) {
  TempDir dir;
  // Expected sizes are fitted to 1024 on the longer side: 1200 x 300 gives 1024 x 300*1024/1200 =
  // 256. pouces.wmf, at 1440 units per inch, still comes out as 150 x 75 pixels.
  const struct {
    const char* name;
    std::string bytes;
    int width, height;
  } cases[] = {
      {"petit.wmf", MakeWmf(200, 100), 200, 100},
      {"pouces.wmf", MakeWmf(150, 75, 1440), 150, 75},
      {"large.wmf", MakeWmf(1200, 300), 1024, 256},
      {"haut.WMF", MakeWmf(500, 2000), 256, 1024},
      {"petit.emf", MakeEmf(192, 96), 192, 96},
      {"large.EMF", MakeEmf(2048, 1024), 1024, 512},
      // A WMF written without its placeable header.
      {"simple.wmf", MakeStandardWmf(120, 80), 120, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / c.name, c.bytes);
    const TOPicture picture(dir / c.name);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_TRUE(picture.Valid());
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height);
    // The red rectangle covers the left half; the right half stays white.
    const QImage& image = picture.Picture();
    // A quarter of the width falls in the red left half and three quarters in the white right
    // half, whatever the size.
    EXPECT_TRUE(IsRed(image.pixel(c.width / 4, c.height / 2))) << std::hex << image.pixel(c.width / 4, c.height / 2);
    EXPECT_EQ(image.pixel(c.width * 3 / 4, c.height / 2), qRgb(255, 255, 255));
    int w = 0, h = 0;
    // Reading the size from the file must give the same fitted size as loading the picture.
    ASSERT_TRUE(GetImageFileSize(dir / c.name, w, h));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

TEST(PictureLoader, MetafileSizesFitTheLargestSide) {
  // Only a side above 1024 shrinks. The longer side becomes 1024 and the other is scaled by the
  // same ratio and rounded: 1025 x 10 gives 9.99, kept as 10, and 3 x 4000 gives 0.77, which
  // becomes 1.
  const struct {
    int w, h, fitW, fitH;
  } cases[] = {{1024, 1024, 1024, 1024}, {1025, 10, 1024, 10}, {5000, 2500, 1024, 512},
               {3, 4000, 1, 1024},       {100, 200, 100, 200}};
  for (const auto& c : cases) {
    int w = c.w, h = c.h;
    FitMetafileSize(w, h);
    EXPECT_EQ(w, c.fitW) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.fitH) << c.w << "x" << c.h;
  }
}

TEST(PictureLoader, FileSizeFromHeadersAgreesWithQtsReader) {
  TempDir dir;
  // Odd sizes 37 x 23, so a swapped or off-by-one width or height shows.
  const QImage source = TwoColours(37, 23);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"a.png", Encode(source, "PNG")},
               {"b.bmp", Encode(source, "BMP")},
               {"c.jpg", Encode(source, "JPG")},
               {"d.gif", MakeGif(37, 23)},
               {"e.ppm", Encode(source, "PPM")},
               {"f.xpm", Encode(source, "XPM")}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / c.name, c.bytes);
    int w = 0, h = 0;
    ASSERT_TRUE(GetImageFileSize(dir / c.name, w, h));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 23);
  }
  int w = 1, h = 1;
  // Missing files, empty files, files that are not images and an empty path all return false.
  EXPECT_FALSE(GetImageFileSize(dir / "absent.png", w, h));
  WriteBytes(dir / "vide.png", "");
  EXPECT_FALSE(GetImageFileSize(dir / "vide.png", w, h));
  WriteBytes(dir / "faux.emf", "pas un metafichier");
  EXPECT_FALSE(GetImageFileSize(dir / "faux.emf", w, h));
  EXPECT_FALSE(GetImageFileSize("", w, h));
}

TEST(PictureLoader, JpegSizeIsFoundAfterLongSegments) {
  // An application segment of 60,000 bytes before the frame header, as
  // cameras write their thumbnails.
  TempDir dir;
  std::string jpeg = Encode(TwoColours(21, 13), "JPG");
  // An APP1 marker followed by its big-endian length, which counts its own two bytes: 60000
  // payload bytes plus 2 gives 60002.
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>(60002 >> 8);
  segment += static_cast<char>(60002 & 0xFF);
  segment += std::string(60000, 'x');
  // Inserted at offset 2, just after the start-of-image marker, so the frame header now lies
  // beyond the 60000-byte segment.
  jpeg.insert(2, segment);
  WriteBytes(dir / "photo.jpg", jpeg);
  int w = 0, h = 0;
  ASSERT_TRUE(GetImageFileSize(dir / "photo.jpg", w, h));
  EXPECT_EQ(w, 21);
  EXPECT_EQ(h, 13);
  // The full loader must agree with the header reading on this file.
  EXPECT_EQ(TOPicture(dir / "photo.jpg").Width(), 21);
}

TEST(PictureCache, TheLoaderTakesACachedPictureAndClearEmptiesTheTable) {
  TempDir dir;
  const std::string file = dir / "dans-le-cache.png";
  // The picture exists only in the cache; no file is ever written at that path.
  PictureCache().Add(file, TwoColours(8, 6));
  EXPECT_EQ(TOPicture(file).Width(), 8);  // no file needed
  PictureCache().Clear();
  EXPECT_EQ(PictureCache().Count(), 0);
  // Once the cache is cleared, the missing file makes the load fail.
  EXPECT_FALSE(TOPicture(file).Loaded());
}

TEST(ProgramPictures, EveryPictureAndBothGlyphListsAreInstalled) {
  const std::string folder = ProgramPictureFolder();
  ASSERT_FALSE(folder.empty());
  for (const char* name : {"ERREUR.PNG", "BIBLIO.PNG", "VIDEO.PNG", "SIGNET.PNG", "CADRE.PNG", "NOBITMAP.BMP",
                           "GLYPHES1.PNG", "GLYPHES2.PNG"}) {
    SCOPED_TRACE(name);
    // Folder and name are joined with +, so this relies on the folder string ending with its
    // separator.
    const TOPicture picture(folder + name);
    EXPECT_TRUE(picture.Loaded());
  }
  // The pictures come from the files, not from the drawn stand-ins.
  EXPECT_EQ(ErrorPicture(), TOPicture(folder + "ERREUR.PNG").Picture());
  EXPECT_EQ(FramePicture().size(), QSize(136, 124));
  EXPECT_EQ(VideoPicture().size(), QSize(64, 48));
  EXPECT_FALSE(LibraryPicture().isNull());
  EXPECT_FALSE(BookmarkPicture().isNull());
  EXPECT_FALSE(NoBitmapPicture().isNull());
  // List 1 holds 99 glyphs and list 2 holds 45. Index 99 of list 1 is one past the end and yields
  // a null image, as do a negative index and the unknown list 3.
  EXPECT_EQ(GlyphListCount(1), 99);
  EXPECT_EQ(GlyphListCount(2), 45);
  EXPECT_EQ(GlyphListImage(1, 0).size(), QSize(kGlyphSide, kGlyphSide));
  EXPECT_EQ(GlyphListImage(2, 35).size(), QSize(kGlyphSide, kGlyphSide));
  EXPECT_TRUE(GlyphListImage(1, 99).isNull());
  EXPECT_TRUE(GlyphListImage(2, -1).isNull());
  EXPECT_TRUE(GlyphListImage(3, 0).isNull());
  // Glyph 1 is a red disc: red in the middle, transparent in the corner.
  const QImage first = GlyphListImage(1, 0).convertToFormat(QImage::Format_ARGB32);
  EXPECT_TRUE(IsRed(first.pixel(8, 8)));
  EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0);
}

// Headers that claim more pixels than the budget are refused before any
// allocation, whatever the format; the kept fixture is a 159-byte JPEG whose
// frame header says 60000 x 60000.
TEST(PictureLoader, PicturesPastThePixelBudgetAreUnreadable) {
  // The budget is a pixel count: 10000 x 10000 passes, one row more fails, and a zero side fails
  // too.
  EXPECT_TRUE(WithinPixelBudget(10000, 10000));
  EXPECT_FALSE(WithinPixelBudget(10000, 10001));
  EXPECT_FALSE(WithinPixelBudget(60000, 60000));
  EXPECT_FALSE(WithinPixelBudget(0, 10));

  TempDir dir;
  std::string widePng = Encode(TwoColours(4, 4), "PNG");
  widePng.replace(16, 8, std::string("\x00\x00\x27\x11\x00\x00\x27\x10", 8));  // 10001 x 10000
  // The header's checksum made right again, so that only its size is wrong.
  const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(widePng.data() + 12), 17);
  for (int i = 0; i < 4; ++i) widePng[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xFF);
  std::string hugeGif = MakeGif(4, 4);
  hugeGif.replace(6, 4, std::string("\xFF\xFF\xFF\xFF", 4));  // 65535 x 65535
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cadre.jpg", ReadBytes(TestDataDir() + "topic/huge_frame.jpg")},
      {"large.png", widePng},
      {"enorme.gif", hugeGif},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty fixture would fail to load for the wrong reason, so the kept JPEG must actually
    // have been read.
    ASSERT_FALSE(c.bytes.empty());
    WriteBytes(dir / c.name, c.bytes);
    EXPECT_FALSE(TOPicture(dir / c.name).Loaded());
    EXPECT_EQ(LoadPictureOrError(dir / c.name), ErrorPicture());
  }
}
