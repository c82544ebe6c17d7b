/*
 * Measures topic text for PDF output from the writer's standard fonts: widths come from
 * GetPdfTextWidth on a canvas built from the topic font, and line heights come from fixed ascender
 * and descender figures.
 */
#include "publish/pdf/pdf_text_measurer.h"

#include "publish/pdf/pdf_fonts.h"

namespace {

TPdfCanvas CanvasOf(const TTopicFont& font) {
  TPdfCanvas canvas;
  canvas.Font.Name = MapPdfFontName(font.Name);
  canvas.Font.Size = font.Size;
  canvas.Font.Bold = font.Bold;
  canvas.Font.Italic = font.Italic;
  return canvas;
}

}  // namespace

int TPdfTextMeasurer::TextWidth(const TTopicFont& font, std::string_view text) {
  return GetPdfTextWidth(CanvasOf(font), text);
}

TTextMetrics TPdfTextMeasurer::Metrics(const TTopicFont& font) {
  // Ascender and descender of the standard fonts, in thousandths of an em.
  const std::string family = MapPdfFontName(font.Name);
  // Any family other than courier or times new roman keeps these; at 12 points they give 8.616 and
  // 2.484 before rounding.
  int ascender = 718, descender = 207;  // Helvetica
  if (family == "courier") {
    ascender = 629;
    descender = 157;
  } else if (family == "times new roman") {
    ascender = 683;
    descender = 217;
  }
  TTextMetrics m;
  m.Ascent = PdfRound(font.Size * ascender / 1000.0);
  m.Descent = PdfRound(font.Size * descender / 1000.0);
  m.Height = m.Ascent + m.Descent;
  // The width of "x" stands in for the average character width.
  m.AverageCharWidth = TextWidth(font, "x");
  return m;
}
