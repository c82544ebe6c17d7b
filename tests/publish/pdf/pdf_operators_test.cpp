// Text, font, colour and drawing operators as they reach the content and
// drawing buffers of a page.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "pdf_test_support.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_writer.h"
#include "services/text/encoding.h"

namespace {

class PdfOperators : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPdfContext(nullptr);
    pdf_.Compress = false;
    pdf_.BeginDocument(dir_ / "ops.pdf");
    pdf_.WriteHeader();
    pdf_.NewPage("Page", false);
  }
  void TearDown() override { SetPdfContext(nullptr); }
  // What the content buffer gained since the last call.
  std::string Content() {
    std::string r = pdf_.ContentBuffer.substr(seenContent_);
    seenContent_ = pdf_.ContentBuffer.size();
    return r;
  }
  // Unlike Content, this empties DrawingBuffer, so each call yields only what was drawn since the
  // previous one.
  std::string Drawing() {
    std::string r = pdf_.DrawingBuffer;
    pdf_.DrawingBuffer.clear();
    return r;
  }
  TempDir dir_;
  TPdf pdf_;
  std::size_t seenContent_ = 0;
};

TEST_F(PdfOperators, WriteTrimsAndSeparatesPieces) {
  pdf_.Write("  q");
  pdf_.Write("\r 1 w");
  pdf_.WriteLn("Q");
  pdf_.Write("BT ");
  pdf_.Write("ET");
  // Each piece is trimmed and joined to the last by one space, except after WriteLn's trailing
  // "\r": "  q" and "\r 1 w" become "q 1 w", then "Q\r", then "BT ET".
  EXPECT_EQ(Content(), "q 1 w Q\rBT ET");
  // Outside a page the text goes to the body unchanged.
  pdf_.EndPage();
  const std::int64_t before = pdf_.BodyPosition();
  // The returned position counts the untrimmed six characters, since body text is written as
  // given.
  EXPECT_EQ(pdf_.Write("  % x\r"), before + 6);
}

TEST_F(PdfOperators, FontSelectionWritesOnlyChanges) {
  pdf_.SetFont("arial", "gi", 12);
  EXPECT_EQ(Content(), "/F8 12 Tf 14 TL ");
  // Upper-case style letters select the same font as "gi", so the unchanged state writes nothing.
  pdf_.SetFont("arial", "GI", 12);
  EXPECT_EQ(Content(), "");
  pdf_.SetFont("courier", "g", 0);  // size 0 keeps the last size part
  EXPECT_EQ(Content(), "/F2 12 Tf 14 TL ");
  pdf_.SetFont("times new roman", "i", 36);
  EXPECT_EQ(Content(), "/F12 36 Tf 44 TL ");
  // Only the exact lower-cased family selects Times; anything else is Helvetica.
  pdf_.SetFont("Times", "", 10);
  EXPECT_EQ(Content(), "/F5 10 Tf 12 TL ");
  // The canvas keeps the family as passed, even though the resource chosen is Helvetica's.
  EXPECT_EQ(pdf_.GetCanvas().Font.Name, "Times");
  EXPECT_EQ(pdf_.GetCanvas().Font.Size, 10);
}

TEST_F(PdfOperators, EveryFontResourceNamedIsDefined) {
  // Verdana has no font object in the file: it is set in Helvetica.
  const std::pair<const char*, const char*> verdana[] = {{"", "/F5 "}, {"g", "/F6 "}, {"i", "/F7 "}, {"gi", "/F8 "}};
  for (const auto& [style, resource] : verdana) {
    pdf_.SetFont("verdana", style, 11);
    EXPECT_EQ(Content(), std::string(resource) + "11 Tf 13 TL ");
  }
}

// Plain TEST: each TPdf here starts with no font written, which the fixture's page already has
// too, but a second fresh writer is needed for the size-first case.
TEST(PdfFontEdges, FirstFontWithoutSizeStillHasOne) {
  TempDir dir;
  TPdf pdf;
  pdf.BeginDocument(dir / "a.pdf");
  pdf.WriteHeader();
  pdf.NewPage("", false);
  // A font operator needs its size operand; the default size stands in.
  pdf.SetFont("arial", "", 0);
  EXPECT_EQ(pdf.ContentBuffer, "/F5 10 Tf 12 TL ");
  pdf.ContentBuffer.clear();
  // A size change before any font names the default font.
  TPdf fresh;
  fresh.BeginDocument(dir / "b.pdf");
  fresh.WriteHeader();
  fresh.NewPage("", false);
  fresh.SetFontSize(20);
  EXPECT_EQ(fresh.ContentBuffer, "/F5 20 Tf 24 TL ");
}

TEST_F(PdfOperators, FontSizeChangeIsFollowedByTheNextFont) {
  pdf_.SetFont("arial", "g", 12);
  // A size change rewrites the current resource, /F6, with the new size.
  pdf_.SetFontSize(20);
  EXPECT_EQ(Content(), "/F6 12 Tf 14 TL /F6 20 Tf 24 TL ");
  // Back to the first font and size: it must be written again.
  pdf_.SetFont("arial", "g", 12);
  // The remembered state is the last one written (size 20), so returning to 12 must emit the
  // operator again.
  EXPECT_EQ(Content(), "/F6 12 Tf 14 TL ");
}

TEST_F(PdfOperators, TextColourAndStateAreRemembered) {
  pdf_.SetTextColor(RGB(128, 128, 128));
  pdf_.SetTextColor(RGB(128, 128, 128));
  // 128/255 is written as ".5", and the second identical call adds nothing.
  EXPECT_EQ(Content(), ".5 g ");
  EXPECT_EQ(pdf_.TextColor, RGB(128, 128, 128));
  pdf_.SetFont("arial", "", 12);
  pdf_.SetLineWidth(2);
  pdf_.SetStrokeColor(clRed);
  Drawing();
  Content();
  // The saved state covers font, text colour, line width and stroke colour; restoring writes all
  // four into the content buffer, although SetLineWidth and SetStrokeColor normally write to the
  // drawing buffer.
  pdf_.SaveTextState();
  pdf_.SetFont("courier", "", 8);
  pdf_.SetTextColor(clBlue);
  pdf_.SetLineWidth(3);
  Content();
  Drawing();
  pdf_.RestoreTextState();
  EXPECT_EQ(Content(), "/F5 12 Tf 14 TL .5 g 2 w 1 0 0 RG ");
  // The restored operators are remembered again.
  pdf_.SetTextColor(RGB(128, 128, 128));
  pdf_.SetLineWidth(2);
  EXPECT_EQ(Content(), "");
  EXPECT_EQ(Drawing(), "");
}

TEST_F(PdfOperators, TextIsPlacedFromThePageOrTheBodyTop) {
  pdf_.TextAt("Titre (1)", 30, 40);
  EXPECT_EQ(Content(), "1 0 0 1 30 752 Tm (Titre \\(1\\)) Tj \r");
  pdf_.TextLineAt("ligne", 30, 0, 40);
  EXPECT_EQ(Content(), "1 0 0 1 30 742 Tm (ligne) Tj \r");
  EXPECT_EQ(pdf_.LastBaseline(), 742);
  pdf_.TextLineAt("espacé"_a, 30, 3, 40);
  // Word spacing goes out as "3 Tw" before the matrix, and the accented letter is written as its
  // octal escape.
  EXPECT_EQ(Content(), "3 Tw 1 0 0 1 30 742 Tm (espac\\351) Tj \r");
  pdf_.TextAt("", 1, 1);
  pdf_.TextLineAt("", 1, 5, 1);
  // Empty text writes nothing, not even the word-spacing operator.
  EXPECT_EQ(Content(), "");
  pdf_.SetOrigin(10, 20);
  pdf_.TextAt("o", 0, 0);
  // With origin (10, 20), x gains 10 and y is measured 20 further down: 792 - 20 = 772.
  EXPECT_EQ(Content(), "1 0 0 1 10 772 Tm (o) Tj \r");
}

TEST_F(PdfOperators, LineWidthAndStrokeColourAreWrittenOncePerPage) {
  pdf_.SetLineWidth(2);
  pdf_.SetLineWidth(2);
  pdf_.SetStrokeColor(clRed);
  pdf_.SetStrokeColor(clRed);
  EXPECT_EQ(Drawing(), "2 w\r1 0 0 RG \r");
  // After ForgetStrokeColor the next stroke colour is written again even when it is unchanged.
  pdf_.ForgetStrokeColor();
  pdf_.SetStrokeColor(clRed);
  EXPECT_EQ(Drawing(), "1 0 0 RG \r");
  pdf_.EndPage();
  // A new page clears the remembered width and colour, so both are written again, while the
  // LineWidth field still reads 2.
  pdf_.NewPage("", false);
  pdf_.SetLineWidth(2);
  pdf_.SetStrokeColor(clRed);
  EXPECT_EQ(Drawing(), "2 w\r1 0 0 RG \r");
  EXPECT_EQ(pdf_.LineWidth, 2);
  // The fill colour of drawings is always written.
  pdf_.SetFillColor(clWhite);
  pdf_.SetFillColor(clWhite);
  EXPECT_EQ(Drawing(), "1 g \r1 g \r");
}

TEST_F(PdfOperators, OriginMovesLinesAndRectangles) {
  pdf_.Line(0, 0, 100, 0);
  pdf_.FillRect(0, 0, clRed, clRed, 10, 50);
  const std::string at00 = Drawing();
  // Page y runs down from the top at 792; FillRect takes height before width, so the rectangle's
  // lower edge is 792 - 10 = 772 and "re" gets width 50, height 10.
  EXPECT_EQ(at00, "0 792 m\r100 792 l S\r1 0 0 rg 1 0 0 RG 0 772 50 10 re f\r");
  pdf_.SetOrigin(10, 20);
  pdf_.Line(0, 0, 100, 0);
  pdf_.FillRect(0, 0, clRed, clRed, 10, 50);
  EXPECT_EQ(Drawing(), "10 772 m\r110 772 l S\r1 0 0 rg 1 0 0 RG 10 752 50 10 re f\r");
  pdf_.SetOrigin(0, 0);
  // Page-top and body-top rectangles differ by the top margin.
  pdf_.FillRectAbs(5, 100, clWhite, clBlack, 20, 30);
  pdf_.FillRectBody(5, 100, clWhite, clBlack, 20, 30);
  // The page-top rectangle's lower edge is 792 - 100 - 20 = 672.
  EXPECT_EQ(Drawing(), "1 g 0 G 5 672 30 20 re f\r1 g 0 G 5 662 30 20 re f\r");
  // The rectangle's stroke colour is remembered.
  pdf_.SetStrokeColor(clBlack);
  EXPECT_EQ(Drawing(), "");
}

TEST_F(PdfOperators, PathsAndDashedLines) {
  pdf_.MoveTo(10, 20);
  pdf_.LineTo(30, 40);
  pdf_.CurveTo(1.5, 2, 3.25, 4, 5, 6);
  pdf_.CloseStroke();
  pdf_.CloseFillStroke();
  // Every y operand is flipped as 792 - y, e.g. 2 becomes 790; "s" closes and strokes, "b" closes,
  // fills and strokes.
  EXPECT_EQ(Drawing(), "10 772 m\r30 752 l\r1.5 790 3.25 788 5 786 c\rs\rb\r");
  pdf_.DashLineAbs(10, 20, 2, 0, 20, 110);
  // The dash pattern sits between "q" and "Q", so it does not carry over to later drawing.
  EXPECT_EQ(Drawing(), " q [0 2] 0 d\r10 772 m\r110 772 l \rS Q\r");
  pdf_.DashLine(10, 20, 4, 2, 30, 100);
  EXPECT_EQ(Drawing(), " q 0 g 1 w\r[2 4] 0 d\r10 762 m\r110 752 l\rS\rQ\r");
  // PDF has no exponent form: tiny and huge reals are written in full.
  pdf_.CurveTo(1e-20, 0, 123456789012345678.0, 0, 0.5, 0);
  const std::string curve = Drawing();
  EXPECT_EQ(curve.find('E'), std::string::npos) << curve;
  EXPECT_EQ(curve.find('e'), std::string::npos) << curve;
  // The starting point (0, 0) reaches 792 through the same flip, and 1e-20 comes out without an
  // exponent.
  EXPECT_EQ(curve.substr(0, 6), "0 792 ");
}

TEST_F(PdfOperators, CircleIsOneMoveAndFourCurves) {
  pdf_.Circle(100, 100, 10);
  // Four Bézier quarter arcs start at (x + r, centre): the centre y is 792 - 100 = 692, and each
  // control point lies 10 * 0.55228475 = 5.52284749 from an end.
  EXPECT_EQ(Drawing(),
            "110 692 m\r"
            "110 686.47715251 105.52284749 682 100 682 c\r"
            "94.47715251 682 90 686.47715251 90 692 c\r"
            "90 697.52284749 94.47715251 702 100 702 c\r"
            "105.52284749 702 110 697.52284749 110 692 c\r");
}

TEST_F(PdfOperators, ImagesArePlacedFromTheirLowerEdge) {
  pdf_.DrawImage("/x/a.jpg", 20, 50, 80, 100);
  pdf_.DrawImage("/x/b.png", 20, 50, 80, 100);
  pdf_.DrawImage("/x/a.jpg", 0, 5, 8, 10);
  pdf_.DrawImageAbs("/x/b.png", 3, 5, 8, 400);
  // A path gets its resource name on first use, /I0 then /I1, and reuses it after; the matrix is
  // width, 0, 0, height, x, y, with y = 792 - 10 - 100 = 682 for the body, the same 10 points as
  // FillRectBody.
  EXPECT_EQ(Drawing(),
            "q 80 0 0 50 20 682 cm /I0 Do Q\r"
            "q 80 0 0 50 20 682 cm /I1 Do Q\r"
            "q 8 0 0 5 0 772 cm /I0 Do Q\r"
            "q 8 0 0 5 3 400 cm /I1 Do Q\r");
  // DrawImageAbs takes its y as a PDF coordinate unchanged and records it as the last baseline.
  EXPECT_EQ(pdf_.LastBaseline(), 400);
  EXPECT_EQ(pdf_.ImageFiles(), (std::vector<std::string>{"/x/a.jpg", "/x/b.png"}));
}

TEST_F(PdfOperators, MergeDrawingPutsDrawingsUnderTheText) {
  pdf_.BeginText();
  pdf_.TextAt("t", 0, 0);
  pdf_.EndText();
  pdf_.Line(0, 0, 1, 1);
  // Each merge puts the drawing buffer in front of the content and empties it, so the later line
  // (2 790) ends up before the earlier one, and both come before the text.
  pdf_.MergeDrawing();
  pdf_.Line(2, 2, 3, 3);
  pdf_.MergeDrawing();
  EXPECT_EQ(pdf_.ContentBuffer, "2 790 m\r3 789 l S\r0 792 m\r1 791 l S\rBT\r1 0 0 1 0 792 Tm (t) Tj \rET");
  EXPECT_EQ(pdf_.DrawingBuffer, "");
}

}  // namespace
