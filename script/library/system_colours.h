#pragma once
// System colours as scripts see them: a negative colour value stands for the
// desktop colour of its low byte's index, whether its high byte is 0x80 (as
// scripts number them) or 0xFF (the class library's constants).
#include "platform/vcl/graphics.h"

// The colour's current RGB value: a system colour through the palette of the
// running application (the class library's fixed scheme without one); any
// other colour unchanged.
TColor SystemColorToRgb(TColor colour);
