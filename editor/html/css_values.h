#pragma once
// Reading CSS values for the style dialogs and the style-sheet model: colours
// written "#RGB" / "#RRGGBB", the sixteen HTML colour names, the CSS2 system
// colour names and the two region colours of the topic window, and lengths cut
// into a number and the unit names of the style dialogs' unit lists.
#include <string>

#include "platform/vcl/graphics.h"
#include "services/toolbox/colour_routines.h"

// The current colours of the scrolling and fixed (non-scrolling) regions of the
// project's first window definition, which "vrScroll" and "vrFixe" name. The
// project level implements it; until one is installed (SetCssRegionColours)
// both answer white, the colour of a new project's main window.
class TCssRegionColours {
 public:
  virtual ~TCssRegionColours() = default;
  virtual TColor ScrollColour() { return clWhite; }
  virtual TColor FixedColour() { return clWhite; }
};
// The installed colours, else white.
TCssRegionColours& CssRegionColours();
// Installs the colours (nullptr puts the default back); not owned.
void SetCssRegionColours(TCssRegionColours* colours);

// "#RGB" (each digit doubled) or "#RRGGBB" as a colour value (red in the low
// byte); 0 for any other length or without the "#". A text of the right length
// holding other characters than hexadecimal digits raises EConvertError.
TColor HexColorToColor(const std::string& text);

// A "#" text through HexColorToColor; "vrScroll" and "vrFixe" the region
// colours; a CSS2 system colour name (any case) its system colour; 0 otherwise.
// A "#" text that is no colour gives 0 here instead of an error.
TColor CssSystemColorToColor(const std::string& text);
// The same, telling whether the text named a colour; false and 0 when not.
// A "#" text counts only when it is a well-formed "#RGB" or "#RRGGBB".
bool TryCssColorToColor(const std::string& text, TColor& colour);

// "#RRGGBB" of one of the sixteen HTML 4.01 colour names (any case); a text
// starting with "#" comes back in lower case; anything else gives "".
std::string HtmlColorNameToHex(const std::string& name);

// Cuts a trimmed CSS length into its number and the name of its unit: "%" for a
// final "%"; else the last two characters (any case) name the unit: "in", "mn",
// "cm", "ems", "exs", "pixels", "points" or "picas". Keywords ("normal", the
// font-size and vertical-align keywords) and values with any other ending give
// the whole value and no unit. A value shorter than two characters leaves both
// outputs unchanged.
void SplitCssLength(const std::string& value, std::string& number, std::string& unitName);
// The CSS suffix of a unit name: "pixels" and "" give "px", "points" "pt",
// "picas" "pc", "ems" "em", "exs" "ex"; any other name unchanged.
std::string CssUnitSuffix(const std::string& unitName);

// Cuts a rule "selector { body }" into its trimmed selector and its body, cut
// before the first "}" and trimmed when there is one. Without "{" both outputs
// are left unchanged.
void SplitCssRule(const std::string& rule, std::string& selector, std::string& body);

// The six capital hexadecimal digits "RRGGBB" of a colour value (red from the
// low byte), without "#".
inline std::string ColorToHexDigits(TColor colour) { return ColorToHtmlHex(colour); }
