// The conversion of a picture folder into JPEG files with the "JPEG"
// settings: the parameter set chosen by size, the source's date, files that
// vanish or do not decode, settings that are not numbers. The JPEG files are
// read back by ImageMagick's identify when it is installed.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "publish/engine/jpeg_conversion.h"
#include "publish/renderers/jpeg_coder.h"
#include "services/toolbox/image_routines.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "common/test_support.h"
#include "topic/pictures/metafile_fixtures.h"
#include "platform/vcl/sysutils.h"

namespace {

// A 24-bit bitmap of a colour gradient, padded with zeros to `bytes`.
void WriteBitmap(const std::string& path, int width, int height, std::int64_t bytes) {
  QImage image(width, height, QImage::Format_RGB888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
  ASSERT_TRUE(image.save(QString::fromStdString(FsPath(path).string()), "BMP"));
  std::string data = ReadFileBytes(path);
  ASSERT_LE(static_cast<std::int64_t>(data.size()), bytes);
  data.resize(static_cast<std::size_t>(bytes), '\0');
  WriteBytes(path, data);
}

// identify's "quality interlace colourspace", or "" without ImageMagick.
std::string Identify(const std::string& file) {
  const QString program = QStandardPaths::findExecutable("identify");
  if (program.isEmpty()) return {};
  QProcess p;
  p.start(program, {"-format", "%Q %[interlace] %[colorspace]", QString::fromStdString(FsPath(file).string())});
  p.waitForFinished(30000);
  return p.readAllStandardOutput().toStdString();
}

bool Progressive(const std::string& jpeg) { return jpeg.find("\xFF\xC2", 0, 2) != std::string::npos; }

class JpegConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = GetAppIni();
    ini_ = std::make_unique<TIniFile32>(dir / "app.ini");
    SetAppIni(ini_.get());
  }
  void TearDown() override { SetAppIni(previous_); }
  TempDir dir;
  std::unique_ptr<TIniFile32> ini_;
  TIniFile32* previous_ = nullptr;
};

TEST_F(JpegConversion, SizeChoosesTheParameterSet) {
  struct Case {
    const char* name;
    std::int64_t bytes;
    bool progressive;
    const char* quality;  // with the defaults: set 1 rate 40, set 2 rate 10
  };
  const Case cases[] = {{"grand.bmp", 60 * 1024, true, "60"},
                        {"petit.bmp", 40 * 1024, false, "90"},
                        {"sous/limite.BMP", 51200, false, "90"}};  // not above the threshold
  for (const Case& c : cases) {
    ForceFolder(ExtractFilePath(dir / c.name));
    WriteBitmap(dir / c.name, 120, 100, c.bytes);
    SetFileAge(dir / c.name, EncodeDate(2020, 5, 17));
  }
  WriteBytes(dir / "notes.bmp.txt", "pas une image");
  WriteBytes(dir / "casse.bmp", "BM pas une image");
  ASSERT_TRUE(ConvertImagesToJpeg(dir.Path()));
  for (const Case& c : cases) {
    const std::string jpg = ChangeFileExt(dir / c.name, ".jpg");
    ASSERT_TRUE(FileExists(jpg)) << c.name;
    EXPECT_TRUE(FileExists(dir / c.name)) << "the source stays";
    EXPECT_EQ(Progressive(ReadFileBytes(jpg)), c.progressive) << c.name;
    TDateTime source, target;
    ASSERT_TRUE(FileAge(dir / c.name, source));
    ASSERT_TRUE(FileAge(jpg, target));
    EXPECT_DOUBLE_EQ(source, target) << c.name;
    const std::string seen = Identify(jpg);
    if (!seen.empty()) { EXPECT_EQ(seen.rfind(std::string(c.quality) + " ", 0), 0u) << c.name << ": " << seen; }
  }
  EXPECT_FALSE(FileExists(dir / "notes.bmp.jpg"));
  EXPECT_FALSE(FileExists(dir / "casse.jpg"));
}

TEST_F(JpegConversion, GreyLevelsAndMillionsOfColours) {
  ini_->WriteString("JPEG", "Couleurs 2", "2");
  WriteBitmap(dir / "gris.bmp", 64, 64, 20000);
  ASSERT_TRUE(ConvertImagesToJpeg(dir.Path()));
  const QImage grey(QString::fromStdString(FsPath(dir / "gris.jpg").string()));
  ASSERT_FALSE(grey.isNull());
  EXPECT_TRUE(grey.isGrayscale());
  const std::string seen = Identify(dir / "gris.jpg");
  if (!seen.empty()) { EXPECT_NE(seen.find("Gray"), std::string::npos) << seen; }
}

// "256 couleurs" reduces the picture to 256 colours, then codes it as a
// colour JPEG (three components, JPEG having no palette): the file is the
// one the reduced picture gives when coded in millions of colours, and not
// the one the picture itself gives.
TEST_F(JpegConversion, TwoHundredFiftySixColoursAreReducedThenCodedInColour) {
  ini_->WriteString("JPEG", "Taux 2", "0");
  ini_->WriteBool("JPEG", "Progessif 2", false);
  // Far more than 256 colours.
  QImage image(96, 80, QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 255 / 95, y * 3, (x * y) % 256));
  ASSERT_TRUE(image.save(QString::fromStdString(FsPath(dir / "c.bmp").string()), "BMP"));
  const QImage source(QString::fromStdString(FsPath(dir / "c.bmp").string()));
  ASSERT_FALSE(source.isNull());
  const TJpegParameters millions{0, 0, false};
  const QImage reduced = QuantizeTo256Colors(source.convertToFormat(QImage::Format_RGB32), true);
  ASSERT_LE(reduced.colorCount(), 256);
  ASSERT_GT(reduced.colorCount(), 16);
  struct Case {
    int colours;
    QImage codedInMillions;
  };
  const Case cases[] = {{1, reduced}, {0, source}};
  for (const Case& c : cases) {
    ini_->WriteInteger("JPEG", "Couleurs 2", c.colours);
    DeleteFile(dir / "c.jpg");
    ASSERT_TRUE(ConvertImagesToJpeg(dir.Path()));
    const std::string written = ReadFileBytes(dir / "c.jpg");
    EXPECT_EQ(written, EncodeJpegPicture(c.codedInMillions, millions)) << c.colours;
    const QImage decoded(QString::fromStdString(FsPath(dir / "c.jpg").string()));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_FALSE(decoded.isGrayscale()) << c.colours;
    const std::string seen = Identify(dir / "c.jpg");
    if (!seen.empty()) {
      EXPECT_NE(seen.find("sRGB"), std::string::npos) << seen;
    }
  }
  EXPECT_NE(EncodeJpegPicture(reduced, millions), EncodeJpegPicture(source, millions));
}

// A Windows metafile is drawn by the picture loader, then coded like a
// bitmap, with the metafile's date; the metafile stays.
TEST_F(JpegConversion, MetafilesAreDrawnThenCoded) {
  ini_->WriteString("JPEG", "Couleurs 2", "0");
  ini_->WriteString("JPEG", "Taux 2", "0");
  WriteBytes(dir / "plan.wmf", MakeWmf(80, 40));
  SetFileAge(dir / "plan.wmf", EncodeDate(2019, 3, 4));
  ASSERT_TRUE(ConvertImagesToJpeg(dir.Path()));
  EXPECT_TRUE(FileExists(dir / "plan.wmf"));
  const QImage jpeg(QString::fromStdString(FsPath(dir / "plan.jpg").string()));
  ASSERT_FALSE(jpeg.isNull());
  EXPECT_EQ(jpeg.size(), QSize(80, 40));
  // The left half red, the right half white.
  const QRgb left = jpeg.pixel(20, 20), right = jpeg.pixel(60, 20);
  EXPECT_GT(qRed(left), 200);
  EXPECT_LT(qGreen(left), 60);
  EXPECT_GT(qGreen(right), 200);
  TDateTime source, target;
  ASSERT_TRUE(FileAge(dir / "plan.wmf", source));
  ASSERT_TRUE(FileAge(dir / "plan.jpg", target));
  EXPECT_DOUBLE_EQ(source, target);
}

TEST_F(JpegConversion, EmptyFolderAndSettingsThatAreNotNumbers) {
  EXPECT_TRUE(ConvertImagesToJpeg(dir / "vide"));
  WriteBitmap(dir / "a.bmp", 10, 10, 1000);
  for (const char* key : {"Si superieur", "Taux 1", "Taux 2"}) {
    ini_->EraseSection("JPEG");
    ini_->WriteString("JPEG", key, "dix");
    EXPECT_THROW(ConvertImagesToJpeg(dir.Path()), std::exception) << key;
    EXPECT_FALSE(FileExists(dir / "a.jpg")) << key;
  }
  ini_->EraseSection("JPEG");
  ini_->WriteString("JPEG", "Taux 2", " 20 ");  // blanks around a number are fine
  EXPECT_TRUE(ConvertImagesToJpeg(dir.Path()));
  EXPECT_TRUE(FileExists(dir / "a.jpg"));
}

}  // namespace
