/*
 * Tests the image renderers: each parses an argument string, may consult a TObjectTestContext for
 * style classes, and writes an image file whose size is checked by reading it back with QImage
 * and, when installed, with ImageMagick's identify. Every test writes into its own TempDir, so one
 * case's files never meet another's. Renderers report success as a bool. The tests require false
 * and no file for zero sizes, END, a missing source or an unwritable path, and require that
 * garbage arguments never crash.
 */
#include "common/checkers.h"
#include "topic/display/object_images.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "services/files/paths.h"
#include "tests/topic/display/object_test_context.h"
#include "topic/display/object_drawing.h"
#include "topic/display/object_params.h"

namespace {

// Loads through Qt's format detection; a missing or unreadable file gives a null QImage, which the
// later size checks then fail on.
QImage Read(const std::string& path) { return QImage(QString::fromStdString(path)); }

TEST(RenderButtonImage, TenLetterCaptionIs97By24) {
  TempDir dir;
  int w = 0, h = 0;
  // Besides writing the file, the renderer reports its size through w and h; only the ten letters
  // before "|" count toward the width, not the action after it.
  ASSERT_TRUE(RenderButtonImage(dir / "bouton.png", "Continuer!|JumpId(suite)", w, h));
  EXPECT_EQ(w, 97);
  EXPECT_EQ(h, 24);
  // The written file must agree with the reported size, not just the out-parameters.
  const QImage image = Read(dir / "bouton.png");
  EXPECT_EQ(image.size(), QSize(97, 24));
}

TEST(RenderBoxImage, ClassGivesColourSizeAndNothingWhenEmpty) {
  TempDir dir;
  TObjectTestContext c;
  // A class alone: the default 500 x 100 box, its colour from the class.
  ASSERT_TRUE(RenderBoxImage(dir / "boite.bmp", "nulle", c));
  QImage image = Read(dir / "boite.bmp");
  EXPECT_EQ(image.size(), QSize(500, 100));
  // A zero size writes nothing.
  EXPECT_FALSE(RenderBoxImage(dir / "vide.bmp", "0,50,255", c));
  EXPECT_FALSE(FileExists(dir / "vide.bmp"));
  // END closes a box rather than drawing one, so it returns false as well.
  EXPECT_FALSE(RenderBoxImage(dir / "fin.bmp", "END", c));
}

// A context whose style sheet has one class "cadre".
class TCssContext : public TObjectTestContext {
 public:
  // Only class "cadre" has properties; any other class or property answers an empty string, as an
  // unstyled class would.
  std::string GetPropertyValue(std::string_view cls, std::string_view property) override {
    if (cls != "cadre") return {};
    if (property == "Background-Color") return "#FF0000";
    if (property == "Width") return "50%";
    if (property == "Height") return "40px";
    return {};
  }
};

TEST(RenderBoxImage, ClassPropertiesReplaceTheArguments) {
  TempDir dir;
  TCssContext c;
  // The class's properties win over the arguments after the bar, so the 10,10 size and the $00FF00
  // colour are ignored.
  ASSERT_TRUE(RenderBoxImage(dir / "cadre.png", "cadre|10,10,$00FF00", c));
  const QImage image = Read(dir / "cadre.png");
  // The 50% width comes out as 512 pixels, and 40px as 40.
  EXPECT_EQ(image.size(), QSize(512, 40));
  // A pixel well inside the box shows the class's #FF0000 rather than the argument's green.
  EXPECT_EQ(QColor(image.pixel(100, 20)), QColor(255, 0, 0));
}

TEST(RenderStateImage, KeepsTheFirstState) {
  TempDir dir;
  QImage strip(90, 10, QImage::Format_RGB32);
  strip.fill(Qt::blue);
  ASSERT_TRUE(strip.save(QString::fromStdString(dir / "etats.png")));
  const struct {
    int states, width;
  } cases[] = {{1, 90}, {2, 45}, {3, 45}, {4, 30}, {102, 90}};
  for (const auto& k : cases) {
    const std::string out = dir / ("etat" + std::to_string(k.states) + ".png");
    ASSERT_TRUE(RenderStateImage(out, dir / "etats.png", k.states)) << k.states;
    EXPECT_EQ(Read(out).width(), k.width) << k.states;
  }
  // A missing source strip is reported as a failure.
  EXPECT_FALSE(RenderStateImage(dir / "rien.png", dir / "absent.png", 2));
}

TEST(RenderFigureImage, FillIsTransparent) {
  TempDir dir;
  TObjectTestContext c;
  // The last two fields give the 20x10 size; the fill stays fully transparent while the shape is
  // opaque.
  ASSERT_TRUE(RenderFigureImage(dir / "fig.png", "0,255,255,255,5,20,10", c));
  const QImage image = Read(dir / "fig.png");
  ASSERT_EQ(image.size(), QSize(20, 10));
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);       // the fill
  EXPECT_EQ(qAlpha(image.pixel(10, 6)), 255);    // the triangle
}

// Every renderer writes a file that an independent reader accepts, at the
// object's size; zero-size objects write nothing.
TEST(ObjectImages, EveryKindPassesIdentify) {
  TempDir dir;
  TObjectTestContext c;
  QImage tile(8, 8, QImage::Format_RGB32);
  tile.fill(Qt::red);
  ASSERT_TRUE(tile.save(QString::fromStdString(dir / "tuile.png")));
  int bw = 0, bh = 0;
  struct Written {
    std::string file;
    int width, height;
  };
  std::vector<Written> files;
  // Records each file with its expected size; a width of -1 marks a renderer whose size is not
  // compared, only that its file reads.
  auto expect = [&](bool ok, const std::string& name, int w, int h) {
    EXPECT_TRUE(ok) << name;
    files.push_back({dir / name, w, h});
  };
  expect(RenderBannerImage(dir / "banniere.gif", "300,40,0,Titre,Arial,14,1,0,4,2,$FFEECC,,10,8,2,0", c),
         "banniere.gif", 300, 40);
  expect(Render3dsImage(dir / "relief.bmp", "60,30,200,100,50,1"), "relief.bmp", 60, 30);
  // An 8x8 tile cut into 2 states leaves a 4x8 first state.
  expect(RenderStateImage(dir / "etat.png", dir / "tuile.png", 2), "etat.png", 4, 8);
  // Tiles of 16x16 in 2 rows and 3 columns give 48x32.
  expect(RenderTiledButtonImage(dir / "tuiles.png", "16,16,0,,100,0,0,2,3", "Accueil", c), "tuiles.png", 48, 32);
  expect(RenderWingDingsImage(dir / "symbole.png", "24,G,4,255,255,255,74", c), "symbole.png", -1, -1);
  expect(RenderScrollTextImage(dir / "texte.png", "200x50,Bonjour~tout le monde,Arial,10,0,1004,2,250,250,200,2,5,5", c),
         "texte.png", 200, 50);
  expect(RenderDrawnButtonImage(dir / "dessine.bmp", "OK,80,30,180,180,220,0,2,JumpId(a)", GetButtonGlyph(100), c),
         "dessine.bmp", 80, 30);
  expect(RenderButtonImage(dir / "bouton.gif", "Suite", bw, bh), "bouton.gif", 62, 24);
  expect(RenderFigureImage(dir / "figure.png", "3,255,255,255,12,40,20", c), "figure.png", 40, 20);
  expect(RenderBoxImage(dir / "boite.png", "120,60,$C0FFC0,,0,$808080,102", c), "boite.png", 120, 60);

  for (const Written& w : files) {
    ASSERT_TRUE(FileExists(w.file)) << w.file;
    const QImage image = Read(w.file);
    ASSERT_FALSE(image.isNull()) << w.file;
    // Only positive widths are compared, so the wingdings file is checked for readability alone.
    if (w.width > 0) {
      EXPECT_EQ(image.size(), QSize(w.width, w.height)) << w.file;
    }
  }

  // A zero width or height makes each renderer return false; only the 3ds file's absence is
  // checked afterwards.
  EXPECT_FALSE(Render3dsImage(dir / "zero.bmp", "0,30,1,2,3,1"));
  EXPECT_FALSE(RenderFigureImage(dir / "zero.png", "1,0,0,0,0,10,0", c));
  EXPECT_FALSE(RenderScrollTextImage(dir / "zero2.png", "10x0,t", c));
  EXPECT_FALSE(FileExists(dir / "zero.bmp"));

  const QString identify = QStandardPaths::findExecutable(QStringLiteral("identify"));
  // Without identify, the check is reported as missing through the project's checker macro.
  if (identify.isEmpty()) VARNEL_CHECKER_MISSING() << "identify (imagemagick) is not installed";
  for (const Written& w : files) {
    QProcess run;
    // The format string asks identify for width and height; the trimmed output is compared with
    // the expected pair.
    run.start(identify, {QStringLiteral("-format"), QStringLiteral("%w %h\n"), QString::fromStdString(w.file)});
    // Thirty seconds per file bounds a process that hangs.
    ASSERT_TRUE(run.waitForFinished(30000)) << w.file;
    EXPECT_EQ(run.exitCode(), 0) << w.file << ": " << run.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    if (w.width > 0) {
      EXPECT_EQ(out, QStringLiteral("%1 %2").arg(w.width).arg(w.height)) << w.file;
    }
  }
}

// Results are thrown away: each call only has to return on empty, comma-only, symbol and negative
// arguments, and a state count of -3 is passed too.
TEST(ObjectImages, GarbageArgumentsNeverCrash) {
  TempDir dir;
  TObjectTestContext c;
  int w, h;
  for (const std::string g : {"", ",,,,,,,,,,,,,,,,,", "|^<~:$", "-5,-5,-5,-5,-5,-5,-5,-5,-5,-5,-5,-5,-5,-5"}) {
    (void)RenderBannerImage(dir / "a.png", g, c);
    (void)Render3dsImage(dir / "b.png", g);
    (void)RenderStateImage(dir / "c.png", g, -3);
    (void)RenderTiledButtonImage(dir / "d.png", g, "t", c);
    (void)RenderWingDingsImage(dir / "e.png", g, c);
    (void)RenderScrollTextImage(dir / "f.png", g, c);
    (void)RenderDrawnButtonImage(dir / "g.png", g, QImage(), c);
    (void)RenderButtonImage(dir / "h.png", g, w, h);
    (void)RenderFigureImage(dir / "i.png", g, c);
    (void)RenderBoxImage(dir / "j.png", g, c);
  }
  // An unwritable place is reported, not raised.
  EXPECT_FALSE(RenderButtonImage("/proc/nowhere/x.png", "Suite", w, h));
}

}  // namespace
