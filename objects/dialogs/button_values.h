#pragma once
// What the button form edits, without a widget: the values of a standard
// button ("<<BTN(" caption "|" action ")>>") or of a custom button
// ("<<CBT(" ... ")>>"), read from an old code and written back as a code; and
// the cells of the glyph chooser's three pages.
#include <string>

#include "platform/vcl/graphics.h"

// The object kinds of a button code.
inline constexpr int kButtonKindNew = 0;
inline constexpr int kButtonKindBtn = 105;
inline constexpr int kButtonKindChk = 106;
inline constexpr int kButtonKindCbt = 107;

struct TButtonValues {
  bool Custom = false;            // "Bouton &Custom", else "Bouton &Standard"
  std::string Caption;
  std::string Action;             // empty for none (written ";")
  std::string Tooltip;            // custom only, after "^" in the caption
  int Width = 50;                 // without the 10000 of the smooth style
  int Height = 25;
  int Border = 1;
  bool Smooth = false;
  TColor Background = RGB(192, 192, 192);
  bool Shadow = true;
  int TextColour = 1;             // position 1..16 of the fixed palette
  int GlyphPosition = 0;          // 0 left of the text, 1 above it, 3 texture
  std::string Dll = "TEBRIX";
  std::string Glyph = "#0";

  bool operator==(const TButtonValues&) const = default;
};

// The form's values for an object of `kind` (105 BTN, 106 CHK, 107 CBT, 0 a
// new standard button) and its parameter text (`params` null for a new
// object). A CHK code and a new object start from the defaults with an empty
// caption; only a new CBT chooses the custom button.
TButtonValues ButtonValuesFromCode(int kind, const std::string* params);
// The complete code; empty when a custom code is longer than 254 characters
// before its closing ")>>".
std::string BuildButtonCode(const TButtonValues& values);
// The glyph number named by a glyph text: the digits after "#" (at most 20
// characters, trimmed); 0 for "#0", an empty name, a bitmap name or a
// negative number.
int ButtonGlyphNumber(const std::string& glyph);
// Every comma of a caption or tooltip as a blank.
std::string CommasToBlanks(std::string text);

// The glyph chooser's pages: "Mini" (1..39), "Moyen" (100..138) and
// "Textures" (3000..3023).
struct TGlyphPage {
  const char* Name;
  int First;
  int Count;
  int Columns;
  int Rows;
  int CellWidth;
  int CellHeight;
};
inline constexpr TGlyphPage kGlyphPages[3] = {
    {"Mini", 1, 39, 8, 5, 40, 49},
    {"Moyen", 100, 39, 7, 6, 50, 50},
    {"Textures", 3000, 24, 4, 6, 48, 38},
};
// The number of the cell under (x, y) of page `page` (0..2); 0 outside the
// grid or past the last cell of the last row.
int GlyphCellNumber(int page, int x, int y);
