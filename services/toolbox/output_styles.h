#pragma once
// Named text styles and the fonts of tags in web output. The styles live in
// the "STYLES" section and the tag fonts in "Web Options" of the application
// INI; until the project object gives that INI these use the defaults.
#include <string>
#include <string_view>

class TIniFile32;

// Writes each default style ("_KEYWORD_" ... "Titre 3") that the "STYLES"
// section lacks, leaving the others as they are; one rewrite of the file at
// most. The main window calls it once when it starts. Nothing without an INI.
void InitDefaultStyles(TIniFile32* ini);
// The same on the application INI.
void InitDefaultStyles();

// "name:text" with a style name gives that style's font fields, ":" and
// the text; the input unchanged when the name part holds "," or ".". Unknown
// names give "-,-,-,-".
std::string ResolveStyleReference(std::string_view text);

// The four font fields (face, size, colour, style: the part before ":") with an
// empty or "-" face and size taken from the given font, and an empty colour written "-".
std::string CompleteFontSpec(std::string_view font, const std::string& fontName, int fontSize);

// The font of a tag in web output: the class (class="...") or the lower-cased
// tag name, ".", then font, size, colour and "GI", "G", "I" or "-".
std::string GetTagFontSpec(std::string_view tag);
