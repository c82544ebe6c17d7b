// Fonts, text measurement, escapes and colour operands of the PDF writer.
#include <gtest/gtest.h>

#include "publish/pdf/pdf_fonts.h"
#include "publish/pdf/pdf_writer.h"
#include "services/text/encoding.h"

namespace {

// Returns a default canvas with only its font's family, size and style set, so each case below
// differs from the others in these four fields alone.
TPdfCanvas CanvasWith(const std::string& family, int size, bool bold = false, bool italic = false) {
  TPdfCanvas c;
  c.Font.Name = family;
  c.Font.Size = size;
  c.Font.Bold = bold;
  c.Font.Italic = italic;
  return c;
}

// Monospace-like names go to courier, "TIMES" shows that the times match ignores case, and an
// unknown family, the empty one included, is expected to fall back to arial.
TEST(PdfFonts, FamiliesMapToTheThreeBaseFamilies) {
  const std::pair<const char*, const char*> cases[] = {
      {"Courier New", "courier"}, {"FixedSys", "courier"},       {"System", "courier"},
      {"monospace", "courier"},   {"Times New Roman", "times new roman"}, {"TIMES", "times new roman"},
      {"Verdana", "arial"},       {"", "arial"},                 {"Arial", "arial"},
  };
  // The family is streamed into the failure message, so a failing case names itself.
  for (const auto& [family, mapped] : cases) EXPECT_EQ(MapPdfFontName(family), mapped) << family;
}

TEST(PdfFonts, WidthTablesHoldTheStandardMetrics) {
  // Measured at 1000 points a text's width is the sum of its advance widths.
  struct Case {
    const char* family;
    bool bold, italic;
    std::string text;
    int width;
  };
  // Proportional families get four style tables each, while Courier's "iW" gives 2 x 600 since
  // every glyph there is equally wide; codes 128 and 7 are expected to measure 667, the same as
  // "A".
  const Case cases[] = {
      {"arial", false, false, " ", 278},
      {"arial", false, false, "a", 556},
      {"arial", false, false, "A", 667},
      {"arial", false, false, "'", 222},  // code 39 is the right quote in the metrics' encoding
      {"arial", false, false, "@", 1015},
      {"arial", true, false, "a", 556},
      {"arial", true, false, "i", 278},
      {"arial", false, true, "m", 833},
      {"arial", true, true, "W", 944},
      {"times new roman", false, false, " ", 250},
      {"times new roman", false, false, "a", 444},
      {"times new roman", false, false, "A", 722},
      {"times new roman", true, false, "A", 722},
      {"times new roman", false, true, "a", 500},
      {"times new roman", true, true, "a", 500},
      {"arial", false, false, "\xA9", 500},  // code 169: 500 in every table
      {"times new roman", true, false, "\xA9", 500},
      {"arial", false, false, "\x80", 667},  // not encoded by the metrics
      {"arial", false, false, "\x07", 667},
      {"courier", false, false, "iW", 1200},
  };
  // Bold and italic print as 0 or 1, so a failure reads, for example, "arial 11 [W]".
  for (const Case& c : cases)
    EXPECT_EQ(GetPdfTextWidth(CanvasWith(c.family, 1000, c.bold, c.italic), c.text), c.width)
        << c.family << " " << c.bold << c.italic << " [" << c.text << "]";
}

TEST(PdfFonts, MeasurementFoldsAccentsAndRounds) {
  // The exact value is 13.9, which rounds to 14.
  EXPECT_EQ(GetPdfTextWidth(CanvasWith("Arial", 10), "été"_a), 14);  // 10 x (556 + 278 + 556) / 1000
  // "Æ" is measured as "AE"; Courier counts characters as written.
  EXPECT_EQ(GetPdfTextWidth(CanvasWith("Arial", 1000), "Æ"_a), 667 + 667);
  // Three characters are counted, not the four that folding "Æ" to "AE" would give.
  EXPECT_EQ(GetPdfTextWidth(CanvasWith("Courier New", 12), "Ææé"_a), 22);  // 3 x 600 x 12 / 1000 = 21.6
  // Halves go to the even neighbour: 10 x 250 / 1000 = 2.5 gives 2, 10 x 350 / 1000 = 3.5 gives 4.
  EXPECT_EQ(GetPdfTextWidth(CanvasWith("Times", 10), " "), 2);
  // Here 10 x 500 / 1000 is exactly 5, so no rounding is involved.
  EXPECT_EQ(GetPdfTextWidth(CanvasWith("Times", 10), " ,"), 5);  // 250 + 250
  // An empty string measures zero whatever the size.
  EXPECT_EQ(GetPdfTextWidth(CanvasWith("Arial", 10), ""), 0);
  // "Æ" and "æ" expand to two letters, while "ß", "÷" and "þ" become "B", a blank and "b", so the
  // result is two characters longer than the input.
  EXPECT_EQ(FoldAccentsForMetrics("ÀÆÇÐÑ×ØÞßæ÷ÿþ"_a), "AAECDNxOPBae yb");
}

// Courier is expected to take table 0 whatever its style; arial takes 1 to 4 and times 6 to 9, in
// the order plain, bold, italic, bold italic; Verdana reaches 1 through the arial fallback, and no
// case here yields 5.
TEST(PdfFonts, CanvasFontPicksTheTable) {
  const struct {
    const char* family;
    bool bold, italic;
    int index;
  } cases[] = {
      {"Courier", true, true, 0}, {"Arial", false, false, 1}, {"Arial", true, false, 2},
      {"Arial", false, true, 3},  {"Arial", true, true, 4},    {"Times New Roman", false, false, 6},
      {"times", true, false, 7},  {"Times", false, true, 8},   {"Times", true, true, 9},
      {"Verdana", false, false, 1},
  };
  for (const auto& c : cases) {
    TPdfCanvasFont f;
    f.Name = c.family;
    f.Bold = c.bold;
    f.Italic = c.italic;
    EXPECT_EQ(GetCanvasMetricsIndex(f), c.index) << c.family;
  }
}

// Parentheses and backslashes gain a backslash, bytes from 128 up and control characters become
// three-digit octal escapes, and byte 0x92 becomes a plain apostrophe.
TEST(PdfFonts, StringsAreEscapedForLiteralStrings) {
  const std::pair<std::string, std::string> cases[] = {
      {"a(b)c\\d", "a\\(b\\)c\\\\d"},
      {"été"_a, "\\351t\\351"},
      {"\x80\xFF", "\\200\\377"},
      {"l\x92un", "l'un"},  // right single quotation mark
      {"))((", "\\)\\)\\(\\("},
      {std::string("a\0b\r\n\t", 6), "a\\000b\\015\\012\\011"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(EscapePdfString(in), out) << in;
}

// Each component is its value over 255, kept to at most two decimals with the leading zero dropped
// (51 gives .2, 128 gives .5, 240 gives .94); lowercase operators fill, uppercase ones stroke, and
// every result ends with a blank.
TEST(PdfFonts, ColourOperandsUseOneGreyWhenEqual) {
  const struct {
    TColor color;
    const char* fill;
    const char* stroke;
  } cases[] = {
      {clBlack, "0 g ", "0 G "},
      {clWhite, "1 g ", "1 G "},
      {RGB(128, 128, 128), ".5 g ", ".5 G "},
      {RGB(0, 0, 255), "0 0 1 rg ", "0 0 1 RG "},
      {RGB(0, 0, 128), "0 0 .5 rg ", "0 0 .5 RG "},
      {RGB(255, 0, 0), "1 0 0 rg ", "1 0 0 RG "},
      {RGB(51, 102, 153), ".2 .4 .6 rg ", ".2 .4 .6 RG "},
      {clBtnFace, ".94 g ", ".94 G "},  // a system colour is resolved first (240, 240, 240)
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PdfColorOperator(c.color, true), c.fill);
    EXPECT_EQ(PdfColorOperator(c.color, false), c.stroke);
  }
  // Only a zero in front of a decimal point is dropped, so a lone "0" stays as it is.
  EXPECT_EQ(StripLeadingZero("0.5"), ".5");
  EXPECT_EQ(StripLeadingZero("1"), "1");
  EXPECT_EQ(StripLeadingZero("0"), "0");
}

TEST(PdfFonts, LeadingRoundsHalvesToEven) {
  // Size 0 is expected to get leading 12, the same as size 10.
  const std::pair<int, int> cases[] = {{12, 14}, {0, 12}, {10, 12}, {14, 17}, {36, 44}, {24, 29}};
  for (const auto& [size, leading] : cases) EXPECT_EQ(TPdf::GetLeading(size), leading) << size;
}

}  // namespace
