// What the writer adds after the last page: images, resources, link
// annotations, named destinations and the outline, and the page look-ups
// that scripts use.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/test_support.h"
#include "pdf_test_support.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_jpeg.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {

// A picture with some structure, so that encoders have work to do.
QImage TestPicture(int w, int h) {
  // Each channel steps at a different rate along x and y, so neither JPEG nor PNG gets a flat
  // picture.
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256));
  return img;
}

// With a quality of -1, Qt uses the format's default; a failed save is a non-fatal failure, and
// the path is returned so callers can pass the call inline.
std::string SaveAs(const QImage& img, const std::string& path, const char* format, int quality = -1) {
  EXPECT_TRUE(img.save(QString::fromStdString(path), format, quality)) << path;
  return path;
}

// The global PDF context is cleared before and after each test, so a hook installed by one test
// cannot reach the next; every test writes into its own temporary directory.
class PdfObjects : public ::testing::Test {
 protected:
  void SetUp() override { SetPdfContext(nullptr); }
  void TearDown() override { SetPdfContext(nullptr); }
  std::string File(const std::string& name = "out.pdf") { return dir_ / name; }
  // A writer with its header written and one page begun.
  void Begin(TPdf& pdf, bool annotations = false, const std::string& name = "P1") {
    pdf.BeginDocument(File());
    pdf.WriteHeader();
    pdf.NewPage(name, annotations);
  }
  // Checks that the cross-reference offsets land on their objects and that qpdf's check exits with
  // 0; qpdf's output is printed if it does not.
  void ExpectSound(const std::string& file) {
    EXPECT_EQ(CheckXrefOffsets(ReadBytes(file)), "");
    const TCommandResult check = QpdfCheck(file);
    EXPECT_EQ(check.exitCode, 0) << check.output;
  }
  TempDir dir_;
};

// ---------------------------------------------------------------- images

TEST_F(PdfObjects, JpegFilesAreCarriedOverAndOtherPicturesReencoded) {
  // This file is drawn twice below, but the progress callback is expected to report it only once.
  const std::string jpg = SaveAs(TestPicture(64, 48), dir_ / "photo.jpg", "JPG", 90);
  const std::string png = SaveAs(TestPicture(30, 20), dir_ / "dessin.png", "PNG");
  std::vector<std::string> progress;
  TPdf pdf;
  pdf.OnProgress = [&](TPdf&, const std::string& name, int total, int index) {
    progress.push_back(name + " " + std::to_string(index) + "/" + std::to_string(total));
  };
  Begin(pdf);
  pdf.DrawImage(jpg, 10, 48, 64, 100);
  pdf.DrawImage(png, 10, 20, 30, 200);
  pdf.DrawImage(jpg, 100, 24, 32, 100);
  pdf.MergeDrawing();
  pdf.EndPage();
  pdf.Save();
  // Indices start at 0 and the total counts distinct files, so two files give "0/2" and "1/2".
  EXPECT_EQ(progress, (std::vector<std::string>{"photo.jpg 0/2", "dessin.png 1/2"}));

  const std::string bytes = ReadBytes(File());
  const int first = pdf.ResourcesObj() + 4;  // after the page, its content and its length
  const std::string image0 = ObjectText(bytes, first);
  // The header is compared only up to the word "stream"; /Length is an indirect reference to the
  // next object, which holds the byte count.
  EXPECT_EQ(image0.substr(0, image0.find("stream")),
            std::to_string(first) + " 0 obj\r<<\r/Type/XObject\r/Subtype/Image\r/Name/I0\r/Width 64\r/Height 48\r"
            "/BitsPerComponent 8\r/ColorSpace/DeviceRGB\r/Filter/DCTDecode\r/Length " + std::to_string(first + 1) +
            " 0 R\r>>\r");
  // The JPEG data is the file's, followed by the counted CR.
  EXPECT_EQ(StreamData(bytes, first), ReadBytes(jpg) + "\r");
  // The length object counts the file plus its closing CR, for example a 3000-byte file gives
  // 3001.
  EXPECT_EQ(ObjectText(bytes, first + 1), std::to_string(first + 1) + " 0 obj\r" +
                                              std::to_string(ReadBytes(jpg).size() + 1) + "\rendobj");
  // The PNG became a JPEG of its size.
  const std::string data1 = StreamData(bytes, first + 2);
  TJpegInfo info;
  // ASSERT stops the test here, so Width and Height are never read after a failed parse.
  ASSERT_TRUE(ReadJpegInfo(data1, info));
  EXPECT_EQ(info.Width, 30);
  EXPECT_EQ(info.Height, 20);
  // Each image takes two objects, its stream and its length, so the second picture sits at first +
  // 2.
  EXPECT_NE(ObjectText(bytes, first + 2).find("/Name/I1\r/Width 30\r/Height 20\r"), std::string::npos);
  // Each resource entry starts and ends with a blank.
  EXPECT_NE(ObjectText(bytes, pdf.ResourcesObj())
                .find("/XObject << /I0 " + std::to_string(first) + " 0 R  /I1 " + std::to_string(first + 2) +
                      " 0 R >>\r/ProcSet [/PDF/Text/ImageC]\r>>"),
            std::string::npos);
  ExpectSound(File());
  const std::vector<std::string> images = PdfImagesList(File());
  // Three placements share two image objects, since both draws of the JPEG point at I0.
  ASSERT_EQ(images.size(), 3u);  // the JPEG is shown twice
  for (const std::string& line : images) EXPECT_NE(line.find(" jpeg "), std::string::npos) << line;
  // The first listed image is the carried-over 64 x 48 JPEG; the padded columns are matched as the
  // listing prints them.
  EXPECT_NE(images[0].find("   64    48  rgb"), std::string::npos) << images[0];
  EXPECT_NE(images[1].find("   30    20  rgb"), std::string::npos) << images[1];
}

// A JPEG whose frame claims more pixels than the picture budget is neither
// carried over (a reader of the document would decode it) nor decoded: the
// page shows the one white pixel of an unreadable picture.
TEST_F(PdfObjects, AJpegClaimingTooManyPixelsIsNotCarriedOver) {
  // The bytes hold only markers and headers, with no image data after them.
  const unsigned char claim[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0xEA, 0x60, 0xEA, 0x60,
                                 0x03, 0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01,
                                 0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00};
  const std::string jpg = dir_ / "geante.jpg";
  WriteBytes(jpg, std::string(reinterpret_cast<const char*>(claim), sizeof claim));
  TPdf pdf;
  Begin(pdf);
  pdf.DrawImage(jpg, 10, 48, 64, 100);
  pdf.MergeDrawing();
  pdf.EndPage();
  pdf.Save();
  const std::string bytes = ReadBytes(File());
  // The sole image object sits at ResourcesObj() + 4, as in the first test.
  const std::string image = ObjectText(bytes, pdf.ResourcesObj() + 4);
  EXPECT_NE(image.find("/Width 1\r/Height 1\r"), std::string::npos) << image.substr(0, 200);
  // The claimed width must appear nowhere in the output, not even in an unused object.
  EXPECT_EQ(bytes.find("/Width 60000"), std::string::npos);
  ExpectSound(File());
}

TEST_F(PdfObjects, BitmapQualityFollowsTheSourceFileSize) {
  // Below the threshold (10240 bytes) the small-image quality applies, above it the large one.
  const std::string small = SaveAs(TestPicture(40, 40), dir_ / "small.bmp", "BMP");
  const std::string large = SaveAs(TestPicture(80, 80), dir_ / "large.bmp", "BMP");
  // If either file fell on the wrong side of the threshold, these ASSERTs end the test instead of
  // checking the wrong quality branch.
  ASSERT_LT(ReadBytes(small).size(), 10240u);
  ASSERT_GT(ReadBytes(large).size(), 10240u);
  TPdf pdf;
  Begin(pdf);
  pdf.DrawImage(small, 0, 40, 40, 50);
  pdf.DrawImage(large, 0, 80, 80, 150);
  pdf.EndPage();
  pdf.Save();
  const std::string bytes = ReadBytes(File());
  const int first = pdf.ResourcesObj() + 4;
  std::string at75, at100;
  // The checks below compare bytes exactly, which only works if EncodeJpeg gives the same bytes
  // for the same picture and quality.
  ASSERT_TRUE(EncodeJpeg(QImage(QString::fromStdString(small)), 75, at75));
  ASSERT_TRUE(EncodeJpeg(QImage(QString::fromStdString(large)), 100, at100));
  EXPECT_EQ(StreamData(bytes, first), at75 + "\r");
  EXPECT_EQ(StreamData(bytes, first + 2), at100 + "\r");
  ExpectSound(File());
}

TEST_F(PdfObjects, GreyImagesHaveEqualComponents) {
  const std::string jpg = SaveAs(TestPicture(16, 16), dir_ / "c.jpg", "JPG", 95);
  const std::string png = SaveAs(TestPicture(16, 16), dir_ / "c.png", "PNG");
  TPdf pdf;
  // The flag is set before any drawing; it is expected to reach both the carried-over JPEG (+4)
  // and the re-encoded PNG (+6).
  pdf.GreyImages = true;
  Begin(pdf);
  pdf.DrawImage(jpg, 0, 16, 16, 20);
  pdf.DrawImage(png, 0, 16, 16, 40);
  pdf.EndPage();
  pdf.Save();
  const std::string bytes = ReadBytes(File());
  for (int obj : {pdf.ResourcesObj() + 4, pdf.ResourcesObj() + 6}) {
    QImage decoded;
    const std::string data = StreamData(bytes, obj);
    // The stream's trailing CR is cut off before decoding.
    ASSERT_TRUE(DecodeJpegToRgb(data.substr(0, data.size() - 1), decoded));
    int spread = 0;
    for (int y = 0; y < decoded.height(); ++y)
      for (int x = 0; x < decoded.width(); ++x) {
        const QRgb p = decoded.pixel(x, y);
        // The spread is the largest gap between red and green or green and blue over all pixels.
        spread = std::max({spread, std::abs(qRed(p) - qGreen(p)), std::abs(qGreen(p) - qBlue(p))});
      }
    EXPECT_LE(spread, 2) << obj;  // JPEG rounding may leave a unit or two
  }
  ExpectSound(File());
}

TEST_F(PdfObjects, PicturesThatCannotBeReadStillGiveAValidImage) {
  WriteBytes(dir_ / "broken.jpg", "not a picture at all");
  const std::string grey = dir_ / "grey.jpg";
  // A one-component JPEG must not be declared as RGB data as it is.
  QImage g = TestPicture(8, 8).convertToFormat(QImage::Format_Grayscale8);
  SaveAs(g, grey, "JPG", 90);
  TPdf pdf;
  Begin(pdf);
  // A file that does not exist, bytes that are no picture, and a one-component JPEG are all drawn
  // on one page.
  pdf.DrawImage(dir_ / "missing.png", 0, 10, 10, 20);
  pdf.DrawImage(dir_ / "broken.jpg", 0, 10, 10, 40);
  pdf.DrawImage(grey, 0, 8, 8, 60);
  pdf.MergeDrawing();
  pdf.EndPage();
  pdf.Save();
  ExpectSound(File());
  const std::vector<std::string> images = PdfImagesList(File());
  ASSERT_EQ(images.size(), 3u);
  // Both unreadable pictures come out as 1 x 1 with three components; the grey JPEG keeps its 8 x
  // 8 size but is listed with three components.
  EXPECT_NE(images[0].find("    1     1  rgb     3"), std::string::npos) << images[0];
  EXPECT_NE(images[1].find("    1     1  rgb     3"), std::string::npos) << images[1];
  EXPECT_NE(images[2].find("    8     8  rgb     3"), std::string::npos) << images[2];
  // poppler renders the page without complaint.
  const TCommandResult render = RunCapture("pdftoppm -r 10 -png " + ShellQuote(File()) + " " + ShellQuote(dir_ / "r"));
  EXPECT_EQ(render.exitCode, 0);
  EXPECT_EQ(render.output, "");
}

TEST_F(PdfObjects, PicturesOfOtherFormatsComeThroughTheLoaderHook) {
  WriteBytes(dir_ / "plan.wmf", "metafile bytes");
  // The topics' own loader reads the metafile; it knows no other picture.
  struct : TPdfContext {
    QImage LoadPicture(const std::string& path) override {
      // Any other path gets a null QImage, as an unreadable picture would.
      return path.size() > 4 && path.substr(path.size() - 4) == ".wmf" ? TestPicture(12, 9) : QImage();
    }
  } loader;
  // The loader is installed as the PDF context for the rest of this test, through its getter and
  // setter.
  TInstalled<TPdfContext> use(PdfContext, SetPdfContext, &loader);
  TPdf pdf;
  Begin(pdf);
  pdf.DrawImage(dir_ / "plan.wmf", 0, 9, 12, 20);
  pdf.MergeDrawing();
  pdf.EndPage();
  pdf.Save();
  ExpectSound(File());
  const std::vector<std::string> images = PdfImagesList(File());
  ASSERT_EQ(images.size(), 1u);
  // The 12 x 9 picture from the hook is written as an 8-bit, three-component JPEG.
  EXPECT_NE(images[0].find("   12     9  rgb     3   8  jpeg"), std::string::npos) << images[0];
}

// ---------------------------------------------------------------- links and destinations

TEST_F(PdfObjects, LinksPointAtPagesDestinationsAddressesAndFiles) {
  TPdf pdf;
  // Only this page accepts annotations; the page begun later passes false.
  Begin(pdf, true, "Accueil");
  // The third argument selects a file launch and the fourth a web address; with both false, the
  // target is a page name or a destination.
  pdf.AddLink(10, 100, false, false, "Suite", 12, 40);
  // The destination is only added on the next page, yet the link still resolves, so names are
  // looked up after all pages exist.
  pdf.AddLink(10, 120, false, false, "SIGNET", 12, 40);  // destinations ignore case
  // In the URI, parentheses and backslashes gain a backslash and "é" becomes octal 351.
  pdf.AddLink(10, 140, false, true, "https://example.org/a(b)?q=\\é"_a, 12, 40);
  // Backslashes in the launched file's path become forward slashes.
  pdf.AddLink(10, 160, true, false, "docs\\annexe (1).pdf", 12, 40);
  pdf.AddLink(10, 180, false, false, "nulle part", 12, 40);
  pdf.EndPage();
  pdf.NewPage("Suite", false);
  pdf.AddDestination("signet", 300);
  pdf.AddLink(0, 0, false, true, "https://lost.example", 1, 1);  // the page takes no annotations
  pdf.EndPage();
  pdf.Save();

  const std::string bytes = ReadBytes(File());
  const int suite = pdf.Page(1).PageObj;
  const TPdfPage& home = pdf.Page(0);
  const std::string array = ObjectText(bytes, home.AnnotsObj);
  // Four links written; the one to an unknown name is left out.
  const int l = pdf.ResourcesObj() + 8;  // after the array, both pages and their contents and lengths
  EXPECT_EQ(array, std::to_string(home.AnnotsObj) + " 0 obj\r[" + std::to_string(l) + " 0 R " +
                       std::to_string(l + 1) + " 0 R " + std::to_string(l + 2) + " 0 R " +
                       std::to_string(l + 3) + " 0 R ]\rendobj");
  const std::string head = "<<\r/Type /Annot\r/Subtype /Link\r/Border [0 0 0]\r";
  // A link to a named page points at its top-left corner, XYZ 0 792.
  EXPECT_EQ(ObjectText(bytes, l), std::to_string(l) + " 0 obj\r" + head + "/Rect [10 682 50 694]\r/Dest [" +
                                      std::to_string(suite) + " 0 R /XYZ 0 792 null]\r>>\rendobj");
  // The destination added at 300 gives 792 - 300 = 492, with null for left, which leaves the
  // horizontal position unchanged.
  EXPECT_NE(ObjectText(bytes, l + 1).find("/Rect [10 662 50 674]\r/Dest [" + std::to_string(suite) +
                                          " 0 R /XYZ null 492 null]\r>>"),
            std::string::npos);
  EXPECT_NE(ObjectText(bytes, l + 2).find("/A <<\r/Type /Action\r/S /URI\r/URI (https://example.org/a\\(b\\)?q=\\\\\\351)\r>>\r>>"),
            std::string::npos)
      << ObjectText(bytes, l + 2);
  EXPECT_NE(ObjectText(bytes, l + 3).find("/A <<\r/Type /Action\r/S /Launch\r/F (docs/annexe \\(1\\).pdf)\r>>\r>>"),
            std::string::npos);
  EXPECT_EQ(bytes.find("lost.example"), std::string::npos);
  // The unknown name produced no link to object 0.
  EXPECT_EQ(bytes.find("/Dest [0 0 R"), std::string::npos);
  ExpectSound(File());
  const std::vector<std::string> urls = PdfUrls(File());
  ASSERT_FALSE(urls.empty());
  // The extracted address shows the parentheses unescaped, so the escaping is undone on reading.
  EXPECT_EQ(urls[0].substr(0, 25), "https://example.org/a(b)?");
}

TEST_F(PdfObjects, PageLookUpsFollowTheNamedPages) {
  TPdf pdf;
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  // An empty name continues the topic before it, so "A" covers three pages and "B" covers two; "b"
  // stays a separate topic, since page names are matched with case.
  for (const char* name : {"A", "", "", "B", "", "C", "b"}) {
    pdf.NewPage(name, false);
    pdf.EndPage();
  }
  // The current topic is the name of the last page begun.
  EXPECT_EQ(pdf.CurrentTopic(), "b");
  const struct {
    const char* name;
    int index, count, after1;
  } cases[] = {
      {"A", 0, 3, 1}, {"B", 3, 2, 4}, {"C", 5, 1, 6}, {"b", 6, 1, -1}, {"X", 0, 0, -1}, {"", 0, 0, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pdf.PageIndexOf(c.name), c.index) << c.name;
    EXPECT_EQ(pdf.PageCountOf(c.name), c.count) << c.name;
    // An offset counts pages from the topic's first page and may run past the topic: "C" plus 1
    // lands on page 6, which belongs to "b".
    EXPECT_EQ(pdf.PageObjAfter(c.name, 1), c.after1 < 0 ? 0 : pdf.Page(c.after1).PageObj) << c.name;
    const bool named = c.count > 0;
    EXPECT_EQ(pdf.PageObjOf(c.name), named ? pdf.Page(c.index).PageObj : 0) << c.name;
  }
  // An offset of 0 gives the topic's own first page; offset 7 from page 0 passes the seventh and
  // last page, so it yields 0.
  EXPECT_EQ(pdf.PageObjAfter("A", 0), pdf.Page(0).PageObj);
  EXPECT_EQ(pdf.PageObjAfter("A", 7), 0);
  // A negative offset reaches back into the topic before, here the second page of "B".
  EXPECT_EQ(pdf.PageObjAfter("C", -1), pdf.Page(4).PageObj);
}

TEST_F(PdfObjects, DestinationsAreFoundWithoutRegardToCase) {
  TPdf pdf;
  Begin(pdf);
  pdf.AddDestination("Étape"_a, 100);
  pdf.EndPage();
  pdf.NewPage("", false);
  pdf.AddDestination("étape"_a, 50);
  int page = 0, y = 0;
  // Case folding covers the accented capital; the first of the two names that match without regard
  // to case is the one found, on page 0.
  ASSERT_TRUE(pdf.FindDestination("ÉTAPE"_a, page, y));
  EXPECT_EQ(page, pdf.Page(0).PageObj);
  // The destination added at 100 gives 792 - 100 = 692.
  EXPECT_EQ(y, 692);
  EXPECT_FALSE(pdf.FindDestination("autre", page, y));
  // Before the first page there is no page to name.
  TPdf early;
  early.BeginDocument(dir_ / "early.pdf");
  early.WriteHeader();
  // A destination added before any page is never found.
  early.AddDestination("tôt", 10);
  EXPECT_FALSE(early.FindDestination("tôt", page, y));
}

// ---------------------------------------------------------------- outline

class PdfOutline : public PdfObjects {
 protected:
  // Pages named after the given names, one each.
  void MakePages(TPdf& pdf, std::initializer_list<const char*> names) {
    pdf.BeginDocument(File());
    pdf.WriteHeader();
    for (const char* n : names) {
      pdf.NewPage(n, false);
      pdf.BeginText();
      pdf.SetFont("arial", "", 12);
      pdf.TextAt(*n ? n : "suite", 20, 40);
      pdf.EndText();
      pdf.EndPage();
    }
  }
};

TEST_F(PdfOutline, TopicsAndTheThreeSpecialEntries) {
  // Node "B" has no page, so its child "B1" is listed at the top level in its place; "C1" and
  // "C1a" are excluded.
  TPdfOutlineTree tree;
  TPdfOutlineNode* root = tree.AddRoot("Projet");
  root->AddChild("A");
  TPdfOutlineNode* b = root->AddChild("B");  // has no page
  b->AddChild("B1");
  TPdfOutlineNode* c = root->AddChild("C");
  c->AddChild("C1")->Tag = 777;  // left out with what lies below it
  c->Child(0)->AddChild("C1a");
  c->AddChild("C2");
  TPdf pdf(&tree);
  // The translated title of "A" is cut at the separator, leaving "Alpha " with its trailing blank.
  pdf.TitleSeparator = '|';
  struct : TPdfContext {
    std::string TranslatedTopicTitle(const std::string& name) override { return name == "A" ? "Alpha | détail"_a : name; }
  } translated;
  TInstalled<TPdfContext> use(PdfContext, SetPdfContext, &translated);
  // Page indices run from 0: A 0, a continuation page 1, B1 2, C 3, C1 4, C1a 5, C2 6, Glossaire
  // 7, Index 8, Sommaire 9.
  MakePages(pdf, {"A", "", "B1", "C", "C1", "C1a", "C2", "Glossaire", "Index", "Sommaire"});
  pdf.GlossaryWanted = true;
  pdf.GlossaryPage = 7;
  pdf.IndexPresent = true;
  pdf.IndexPage = 8;
  pdf.ContentsPresent = true;
  pdf.ContentsPage = 9;
  pdf.Save();
  ExpectSound(File());
  // Page numbers as shown: the contents page opens the document.
  EXPECT_EQ(QpdfOutline(File()), "Sommaire@1;Glossaire@9;Index@10;Alpha @2;B1@4;C@5{C2@8}");

  const std::string bytes = ReadBytes(File());
  // The index entry names the glossary entry as its previous one.
  const int first = pdf.ResourcesObj() + 3 * 10 + 1;
  // The third top-level item is Index, after Sommaire and Glossaire; object 4 is the outline root,
  // and "/Prev" follows "/Next" with no separator.
  EXPECT_NE(ObjectText(bytes, first + 2).find("/Title (Index) /Dest [" + std::to_string(pdf.Page(8).PageObj) +
                                              " 0 R /XYZ null 792 null] /Parent 4 0 R /Next " +
                                              std::to_string(first + 3) + " 0 R/Prev " + std::to_string(first + 1) +
                                              " 0 R\r>>"),
            std::string::npos)
      << ObjectText(bytes, first + 2);
  // The six top-level items are numbered one after another, from first to first + 5, before any
  // child entry.
  EXPECT_EQ(ObjectText(bytes, 4), "4 0 obj <<\r/Count 6\r/First " + std::to_string(first) + " 0 R\r/Last " +
                                      std::to_string(first + 5) + " 0 R\r>>\rendobj");
}

TEST_F(PdfOutline, CoverPageMovesTheContentsEntry) {
  struct : TPdfContext {
    // Only the variable PDF_COUVERTURE returns "1"; every other name gets an empty string.
    std::string CompileVariable(const std::string& name) override { return name == "PDF_COUVERTURE" ? "1" : ""; }
  } cover;
  TInstalled<TPdfContext> use(PdfContext, SetPdfContext, &cover);
  TPdf pdf;
  // No tree is given, so the contents entry is the only entry in the outline.
  MakePages(pdf, {"T", "Sommaire", ""});
  pdf.ContentsPresent = true;
  pdf.ContentsPage = 1;
  pdf.Save();
  ExpectSound(File());
  // The contents page at index 1 is expected at displayed page 2.
  EXPECT_EQ(QpdfOutline(File()), "Sommaire@2");
}

TEST_F(PdfOutline, EmptyOutlineNamesNoEntry) {
  TPdfOutlineTree tree;
  tree.AddRoot("Projet")->AddChild("sans page");
  TPdf pdf(&tree);
  MakePages(pdf, {"T"});
  pdf.Save();
  // With no entry to list, the outline root carries /Count 0 and neither /First nor /Last.
  EXPECT_EQ(ObjectText(ReadBytes(File()), 4), "4 0 obj <<\r/Count 0\r>>\rendobj");
  ExpectSound(File());
  EXPECT_EQ(QpdfOutline(File()), "");
}

TEST_F(PdfOutline, DeepTreesKeepTheirShape) {
  TPdfOutlineTree tree;
  TPdfOutlineNode* n = tree.AddRoot("Projet");
  std::vector<std::string> names;
  // Each new node is added under the one before it, giving a chain 30 levels deep; "Z" hangs
  // directly under the root.
  for (int i = 0; i < 30; ++i) {
    names.push_back("N" + std::to_string(i));
    n = n->AddChild(names.back());
  }
  tree.Root(0)->AddChild("Z");
  TPdf pdf(&tree);
  pdf.BeginDocument(File());
  pdf.WriteHeader();
  for (const std::string& name : names) {
    pdf.NewPage(name, false);
    pdf.EndPage();
  }
  pdf.NewPage("Z", false);
  pdf.EndPage();
  pdf.Save();
  ExpectSound(File());
  std::string expected = "N29@30";
  // The expected text is built from the innermost entry outward: "N0@1{N1@2{ ... N29@30}}".
  for (int i = 28; i >= 0; --i) expected = "N" + std::to_string(i) + "@" + std::to_string(i + 1) + "{" + expected + "}";
  EXPECT_EQ(QpdfOutline(File()), expected + ";Z@31");
}

TEST(PdfOutlineTitle, CutBeforeTheSeparatorWithoutRegardToCase) {
  // This test has no fixture, so it clears the context itself.
  SetPdfContext(nullptr);
  TPdf pdf;
  const struct {
    char separator;
    const char* title;
    const char* shown;
  } cases[] = {{'|', "Menu|Sous", "Menu"}, {'x', "BoXe", "Bo"}, {'X', "boxe", "bo"}, {0, "a|b", "a|b"}, {'#', "a", "a"}};
  for (const auto& c : cases) {
    pdf.TitleSeparator = c.separator;
    EXPECT_EQ(pdf.OutlineTitle(c.title), c.shown) << c.title;
  }
}

}  // namespace

// The writer's own JPEG decoder keeps the loader's pixel budget: a frame
// header claiming 60000 x 60000 is refused without allocating the picture.
TEST(PdfJpeg, DecoderRefusesAFramePastThePixelBudget) {
  const std::string jpeg = ReadBytes(TestDataDir() + "topic/huge_frame.jpg");
  ASSERT_FALSE(jpeg.empty());
  TJpegInfo info;
  // The header can still be read; only the decoding is refused.
  ASSERT_TRUE(ReadJpegInfo(jpeg, info));
  EXPECT_EQ(info.Width, 60000);
  QImage decoded;
  EXPECT_FALSE(DecodeJpegToRgb(jpeg, decoded));
  // A refused decode leaves the output picture null.
  EXPECT_TRUE(decoded.isNull());
}
