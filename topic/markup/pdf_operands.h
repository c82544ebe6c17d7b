#pragma once
// The colour operands of PDF page contents. The table model writes the
// colours of its cells with them, the PDF writer every other colour of a page.
#include <string>
#include <string_view>

#include "platform/vcl/graphics.h"

// ".5" for "0.5": a text starting with "0." loses its first character.
std::string StripLeadingZero(std::string_view number);

// Colour operators: the components as fractions of 255, one grey operand when
// all three are equal. `fill` chooses " g " / " rg ", else " G " / " RG ".
std::string PdfColorOperator(TColor color, bool fill);
