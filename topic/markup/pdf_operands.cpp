/*
 * Turns a colour into a PDF fill or stroke colour operator, writing each component fraction such
 * as "0.5" as ".5".
 */
#include "topic/markup/pdf_operands.h"

#include "services/text/string_routines.h"

std::string StripLeadingZero(std::string_view number) {
  if (number.substr(0, 2) == "0.") return std::string(number.substr(1));
  return std::string(number);
}

std::string PdfColorOperator(TColor color, bool fill) {
  const TColor c = ColorToRGB(color);
  const std::string r = StripLeadingZero(FloatToPdfText(GetRValue(c) / 255.0));
  const std::string g = StripLeadingZero(FloatToPdfText(GetGValue(c) / 255.0));
  const std::string b = StripLeadingZero(FloatToPdfText(GetBValue(c) / 255.0));
  // Equal components, such as 128, 128, 128, need only one operand with g or G instead of three
  // with rg or RG.
  if (r == g && g == b) return r + (fill ? " g " : " G ");
  return r + " " + g + " " + b + (fill ? " rg " : " RG ");
}
