#pragma once
// The fourteen standard Type 1 fonts of the PDF writer, their built-in width
// tables, and the text and colour pieces that go into page contents (the
// colour operands come from pdf_operands.h, which the table model shares).
//
// The fonts are never embedded, so a page is laid out with these widths rather
// than with the screen's fonts: the topic layout measures every run with
// GetPdfTextWidth and maps every family with MapPdfFontName while a PDF is
// being published.
#include <array>
#include <string>
#include <string_view>

#include "platform/vcl/graphics.h"
#include "topic/markup/pdf_operands.h"

// The font a measuring canvas holds. Only what measurement reads.
struct TPdfCanvasFont {
  std::string Name = "Arial";
  int Size = 10;  // points
  bool Bold = false;
  bool Italic = false;
};

// The writer's measuring canvas: a page-sized surface whose current font is
// the one measured. Layout code sets its font and asks GetPdfTextWidth.
struct TPdfCanvas {
  int Width = 0;
  int Height = 0;
  TPdfCanvasFont Font;
};

struct TPdfBaseFont {
  const char* Resource;  // "F1" .. "F14"
  const char* BaseFont;  // the standard font's name
};
// /F1 .. /F14 in resource order.
extern const std::array<TPdfBaseFont, 14> PdfBaseFonts;

// "courier" for families holding "courier", "fixed", "system" or "monospace",
// else "times new roman" for those holding "times", else "arial".
std::string MapPdfFontName(std::string_view family);

// Codes 192..255 folded to plain letters for measurement ("Æ" gives "AE").
std::string FoldAccentsForMetrics(std::string_view text);
// 0 courier; 1..4 Helvetica regular, bold, italic, bold italic; 6..9 Times in
// the same order.
int GetCanvasMetricsIndex(const TPdfCanvasFont& font);
// Advance width in thousandths of an em of a code in the table of an index
// (0, 1..4 or 6..9).
int PdfCharWidth(int tableIndex, unsigned char code);
// Width in points of the text in the canvas's current font, rounded.
int GetPdfTextWidth(const TPdfCanvas& canvas, std::string_view text);

// The inside of a PDF literal string: "(", ")" and "\" escaped, code 146 as an
// apostrophe, the other codes from 128 and the control codes below 32 as "\"
// and three octal digits.
std::string EscapePdfString(std::string_view text);

// Nearest integer, halves to the even neighbour, as every rounding of the
// PDF writer and its layout does.
int PdfRound(double value);
