// CSS boxes of laid-out items, and the pictures drawn for objects.
#include <gtest/gtest.h>

#include <QImage>
#include <map>

#include "common/test_support.h"
#include "pdf_test_support.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_object_pictures.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/text_conversions.h"

namespace {

class PdfCssBox : public ::testing::Test {
 protected:
  // The run's style sheet is the test's rules; the project folder its folder.
  class TSheetContext : public TPdfContext {
   public:
    // Keeps only a reference to the fixture, so every lookup sees the rules added so far,
    // including rules added between two draws of one test.
    explicit TSheetContext(PdfCssBox& test) : test_(test) {}
    // The key has the same "selector/property" shape that Rule writes, matched exactly and with
    // case kept, so "Background-Color" and "padding-left" must be spelled here as the writer asks
    // for them; an unknown pair gives an empty string.
    std::string CssPropertyValue(const std::string& selector, const std::string& property) override {
      auto it = test_.sheet_.find(selector + "/" + property);
      return it == test_.sheet_.end() ? std::string() : it->second;
    }
    std::string ProjectFolder() override { return test_.dir_.Path(); }

   private:
    PdfCssBox& test_;
  };

  // The context is installed before the document is begun, and one page is opened, so every test
  // can call DrawCssBox at once.
  void SetUp() override {
    SetPdfContext(&context_);
    pdf_.BeginDocument(dir_ / "box.pdf");
    pdf_.WriteHeader();
    pdf_.NewPage("Page", false);
  }
  // The global context points at a member of this fixture, so it is cleared before the fixture is
  // destroyed.
  void TearDown() override { SetPdfContext(nullptr); }
  void Rule(const std::string& cls, const std::string& property, const std::string& value) {
    sheet_[cls + "/" + property] = value;
  }
  // ReferenceWidth is what a percentage width is taken of: "50%" against 400 gives the 200-wide
  // box expected in BackgroundDependsOnKindAndPageColour.
  TPdfBoxItem Item(const std::string& cls, int kind = 143) {
    TPdfBoxItem item;
    item.Kind = kind;
    item.Width = 100;
    item.CssClass = cls;
    item.ReferenceWidth = 400;
    return item;
  }
  // Taking the buffer and clearing it means each expectation sees only the drawing made since the
  // previous call.
  std::string Drawing() {
    std::string r = pdf_.DrawingBuffer;
    pdf_.DrawingBuffer.clear();
    return r;
  }
  // Declared first so it is destroyed last, after the writer that may still hold files in it.
  TempDir dir_;
  std::map<std::string, std::string> sheet_;
  TPdf pdf_;
  TSheetContext context_{*this};
};

TEST_F(PdfCssBox, BackgroundDependsOnKindAndPageColour) {
  Rule("fond", "Background-Color", "#FF0000");
  TPdfBoxItem text = Item("fond", 143);
  pdf_.DrawCssBox(50, 100, text, 500, 20, 80);
  // The class colour is set for both fill (rg) and stroke (RG), and the rectangle is 80 wide and
  // 20 high, as the last two arguments give.
  EXPECT_EQ(Drawing(), "1 0 0 rg 1 0 0 RG 50 662 80 20 re f\r");
  // Drawing the box leaves the item's DrawY at the y it was given.
  EXPECT_EQ(text.DrawY, 100);
  TPdfBoxItem paragraph = Item("fond", 142);
  pdf_.DrawCssBox(50, 100, paragraph, 500, 20, 80);
  // The same call with another kind moves and shrinks the rectangle (48 665 80 16 instead of 50
  // 662 80 20).
  EXPECT_EQ(Drawing(), "1 0 0 rg 1 0 0 RG 48 665 80 16 re f\r");
  // The page's own colour draws nothing; neither does an invisible or empty item.
  pdf_.PageColor = clRed;
  pdf_.DrawCssBox(50, 100, text, 500, 20, 80);
  pdf_.PageColor = clWhite;
  TPdfBoxItem hidden = Item("fond");
  hidden.Visible = false;
  pdf_.DrawCssBox(50, 100, hidden, 500, 20, 80);
  TPdfBoxItem empty = Item("fond");
  empty.Width = 0;
  pdf_.DrawCssBox(50, 100, empty, 500, 20, 80);
  EXPECT_EQ(Drawing(), "");
  // A box left of the margin is moved inside it; the class's size replaces the given one.
  Rule("fond", "Width", "50%");
  Rule("fond", "Height", "30px");
  Rule("fond", "padding-left", "6pt");
  // The class's Height of 30px replaces the given 20.
  pdf_.DrawCssBox(0, 100, text, 500, 20, 80);
  EXPECT_EQ(Drawing(), "1 0 0 rg 1 0 0 RG 14 652 200 30 re f\r");
  // "6pt" is stored in the item as the number 6.
  EXPECT_EQ(text.PaddingLeft, 6);
}

TEST_F(PdfCssBox, BordersFollowTheirStyle) {
  TPdfBoxItem item = Item("cadre");
  item.BorderWidth[0] = 2;  // top
  item.BorderColor[0] = clRed;
  item.BorderWidth[2] = 1;  // bottom
  item.BorderColor[2] = clBlue;
  item.BorderWidth[1] = 3;  // left, without colour: not drawn
  Rule("cadre", "border-style", "solid");
  pdf_.DrawCssBox(20, 100, item, 500, 10, 60);
  // Each border sets its own line width and stroke colour; the top runs at 682 and the bottom at
  // 672, 10 apart as the height argument gives, both from x 20 to 80 (20 plus the width 60).
  EXPECT_EQ(Drawing(), "2 w\r1 0 0 RG \r20 682 m\r80 682 l S\r1 w\r0 0 1 RG \r20 672 m\r80 672 l S\r");
  Rule("cadre", "border-style", "dotted");
  pdf_.DrawCssBox(20, 100, item, 500, 10, 60);
  // Dots as long as the border is wide, as far apart (a dash of no length shows nothing).
  EXPECT_EQ(Drawing(), "2 w\r1 0 0 RG \r q [2 2] 0 d\r20 682 m\r80 682 l \rS Q\r1 w\r0 0 1 RG \r q [1 1] 0 d\r20 672 m\r80 672 l \rS Q\r");
  Rule("cadre", "border-style", "dashed");
  pdf_.DrawCssBox(20, 100, item, 500, 10, 60);
  // A dashed border gets dashes as long as its width and gaps twice that: [2 4] for the 2-wide
  // top. Only the start of the output is compared.
  EXPECT_EQ(Drawing().rfind("2 w\r1 0 0 RG \r q [2 4] 0 d\r20 682 m\r", 0), 0u);
  Rule("cadre", "border-style", "double");
  pdf_.DrawCssBox(20, 100, item, 500, 10, 60);
  // A "double" style draws no border at all.
  EXPECT_EQ(Drawing(), "");
}

TEST_F(PdfCssBox, TextDecorationForTextRuns) {
  Rule("deco", "text-decoration", "underline line-through");
  Rule("deco", "font-weight", "bold");
  Rule("deco", "Color", "#0000ff");
  TPdfBoxItem item = Item("deco", 4);
  item.Ascent = 3;
  pdf_.DrawCssBox(20, 100, item, 500, 10, 60);
  // The stroke colour is set once for both lines; the underline at 672 is drawn 1 wide and the
  // line-through at 674 is drawn 2 wide.
  EXPECT_EQ(Drawing(), "1 w\r0 0 1 RG \r20 672 m\r80 672 l S\r2 w\r20 674 m\r80 674 l S\r");
  // Other kinds carry no decoration.
  TPdfBoxItem link = Item("deco", 5);
  pdf_.DrawCssBox(20, 100, link, 500, 10, 60);
  EXPECT_EQ(Drawing(), "");
}

TEST_F(PdfCssBox, BackgroundPictureIsPlacedOnceWithItsCornerColourTransparent) {
  // A 4 x 3 picture whose top-left colour (green) shows the box colour.
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(qRgb(0, 255, 0));
  picture.setPixel(2, 1, qRgb(0, 0, 255));
  ForceFolder(dir_ / "IMAGES.VRN/");
  ASSERT_TRUE(picture.save(QString::fromStdString(dir_ / "IMAGES.VRN/motif.png"), "PNG"));
  Rule("img", "Background-Image", "url('motif.png')");
  Rule("img", "Background-Repeat", "no-repeat");
  Rule("img", "Background-Color", "#808080");
  Rule("img", "Background-Position", "bottom right");
  TPdfBoxItem item = Item("img", 142);
  pdf_.DrawCssBox(20, 100, item, 500, 30, 60);
  // The bitmap is written next to the source picture and named after the class.
  const std::string made = dir_ / "IMAGES.VRN/pdf-css-img.bmp";
  ASSERT_TRUE(FileExists(made));
  QImage bitmap(QString::fromStdString(made));
  ASSERT_EQ(bitmap.size(), QSize(4, 3));
  // The green corner colour became the box's #808080, and the blue pixel kept its colour.
  EXPECT_EQ(bitmap.pixel(0, 0), qRgb(128, 128, 128));
  EXPECT_EQ(bitmap.pixel(2, 1), qRgb(0, 0, 255));
  // Placed once, at the bottom right of the box.
  EXPECT_EQ(Drawing(), ".5 g .5 G 18 655 60 26 re f\rq 4 0 0 3 76 652 cm /I0 Do Q\r");
  // The list holds the bitmap made, not the source .png.
  EXPECT_EQ(pdf_.ImageFiles(), (std::vector<std::string>{made}));
}

TEST_F(PdfCssBox, RepeatedBackgroundFillsTheBoxAndEachSizeKeepsItsOwnFile) {
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(qRgb(255, 255, 255));
  picture.setPixel(1, 1, qRgb(255, 0, 0));
  ForceFolder(dir_ / "IMAGES.VRN/");
  ASSERT_TRUE(picture.save(QString::fromStdString(dir_ / "IMAGES.VRN/tuile.png"), "PNG"));
  Rule("t", "Background-Image", "url(tuile.png)");
  Rule("t", "Background-Repeat", "repeat-x");
  TPdfBoxItem item = Item("t", 142);
  pdf_.DrawCssBox(20, 100, item, 500, 30, 10);
  pdf_.DrawCssBox(20, 200, item, 500, 30, 10);  // same box again: same file
  pdf_.DrawCssBox(20, 300, item, 500, 30, 7);   // another width: a file of its own
  ASSERT_EQ(pdf_.ImageFiles().size(), 2u);
  QImage first(QString::fromStdString(pdf_.ImageFiles()[0]));
  QImage second(QString::fromStdString(pdf_.ImageFiles()[1]));
  // repeat-x widens the tile to the box width (10 and 7) and keeps its height of 4.
  EXPECT_EQ(first.size(), QSize(10, 4));
  EXPECT_EQ(second.size(), QSize(7, 4));
  // With tiles 4 wide, x 5 is x 1 of the second tile, where the red pixel is.
  EXPECT_EQ(first.pixel(5, 1), qRgb(255, 0, 0));  // the second tile
  EXPECT_EQ(ExtractFileName(pdf_.ImageFiles()[0]), "pdf-css-t.bmp");
  EXPECT_NE(pdf_.ImageFiles()[1], pdf_.ImageFiles()[0]);
  // A missing picture draws nothing.
  Rule("t", "Background-Image", "url(absent.png)");
  const std::string before = pdf_.DrawingBuffer;
  pdf_.DrawCssBox(20, 100, item, 500, 30, 10);
  EXPECT_EQ(pdf_.DrawingBuffer, before);
  // The document with the pictures reads back.
  pdf_.MergeDrawing();
  pdf_.EndPage();
  pdf_.Save();
  EXPECT_EQ(QpdfCheck(dir_ / "box.pdf").exitCode, 0);
  // Three images are listed, for the three draws that found the picture, although only two files
  // back them.
  EXPECT_EQ(PdfImagesList(dir_ / "box.pdf").size(), 3u);
}

TEST(PdfObjectPictures, DifferentArgumentsNeverShareAFile) {
  TempDir dir;
  // Two argument texts with the same 16-bit checksum.
  std::map<unsigned, std::string> seen;
  std::string a, b;
  // Any 65537 texts must contain two with the same 16-bit checksum, so the loop stops; it stops at
  // the first repeat, and a keeps the earlier text.
  for (int i = 0; a.empty(); ++i) {
    const std::string text = "FIG(" + std::to_string(i) + ",$FF0000)";
    auto [it, added] = seen.emplace(TextCrc16(text), text);
    if (!added) {
      a = it->second;
      b = text;
    }
  }
  TPdfObjectPictures pictures(dir.Path());
  bool isNew = false;
  const std::string fa = pictures.FileFor(a, isNew);
  EXPECT_TRUE(isNew);
  // The first text with a given checksum gets the plain name "tmp<checksum>.bmp" in the folder
  // given.
  EXPECT_EQ(fa, dir.Path() + "tmp" + std::to_string(TextCrc16(a)) + ".bmp");
  const std::string fb = pictures.FileFor(b, isNew);
  EXPECT_TRUE(isNew);
  EXPECT_NE(fa, fb);
  // Asking again for a text already seen returns its own file and reports it as not new.
  EXPECT_EQ(pictures.FileFor(a, isNew), fa);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(pictures.FileFor(b, isNew), fb);
  EXPECT_FALSE(isNew);
  // Files lists each file once, in the order it was first handed out, and DeleteFiles removes
  // every one of them.
  EXPECT_EQ(pictures.Files(), (std::vector<std::string>{fa, fb}));
  WriteBytes(fa, "x");
  WriteBytes(fb, "y");
  pictures.DeleteFiles();
  EXPECT_FALSE(FileExists(fa));
  EXPECT_FALSE(FileExists(fb));
}

}  // namespace
