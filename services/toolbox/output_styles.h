#pragma once
// Named text styles and the fonts of tags in web output. The styles live in
// the "STYLES" section and the tag fonts in "Web Options" of the application
// INI; until the project object gives that INI these use the defaults.
#include <functional>
#include <string>
#include <string_view>

#include "platform/vcl/graphics.h"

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

// ---------------------------------------------------------------- styles and roles
class TStringList;

// Writes one key of "STYLES" of the application INI.
void WriteStyle(const std::string& name, const std::string& value);
// The six page roles, in order: "Titre Matières", "Texte Matières", "Titre
// Chapitre", "Texte Chapitre", "Titre Page", "Texte Page".
inline constexpr int kRoleStyleCount = 6;
extern const char* const kRoleStyleNames[kRoleStyleCount];
// A role's value: the project's value for the role (from its project
// file), looked up in "STYLES" (default "-,-,-,-") when it is a name without a
// comma; empty for a name that is not a role.
std::string GetRoleStyle(const std::string& role);
// Inserts the six role names at the top of the list, in the order above.
void InsertRoleStyleNames(TStringList& list);

// ---------------------------------------------------------------- web options
struct THeadingStyle {
  std::string FontName;
  int Size = 0;
  TColor Colour = 0;
  int Style = 0;  // 0 plain, 1 bold, 2 italic, 3 both
};
// The "Web Options" font of a tag (upper-cased), with the defaults of the
// program: "H1" "Arial,20,0,0,G" ... others "Arial,10,0,0,0". The two last
// fields are the bold and italic flags ("1" set); the defaults of "H1" to "H3"
// end in "0,G", which reads as plain.
THeadingStyle GetHeadingStyle(const std::string& tag);
// Scripts may turn list prefixes off; each publication start turns them on again.
extern bool ListPrefixesOff;
// The bullet markup of the level ("Puce 1" .. "Puce 3", deeper levels use
// "Puce 3") for a bulleted item, else the number and "."; empty while list
// prefixes are off.
std::string GetListItemPrefix(bool bulleted, int level, int number);
struct TWebPageColors {
  std::string Background, Text, Link, ActiveLink, VisitedLink;  // "RRGGBB"
};
// The page colours of "Web Options"; the background is the WinHelp main
// window's when "BGCOLORLIKEHLP" is on and the project defines a window.
TWebPageColors GetWebPageColors();
// Below 9 -> 1; 9-10 -> 2; 11-12 -> 3; 13-14 -> 4; 15-18 -> 5; 19-24 -> 6; else 7.
int PointSizeToHtmlFontSize(int points);

// ---------------------------------------------------------------- image names
struct TImageOutputSettings {
  std::string Folder;     // "Bmp Relatif": relative to the output folder
  std::string Extension;  // ".jpg", ".gif", ".png", ".bmp", or "?" (by size)
};
// The open project's image folder and extension ("Bmp Format", default 2: ".png").
TImageOutputSettings GetImageOutputSettings();
// The picture's lower-cased file name -> the extension it was given when
// converted; the image conversions fill it.
TStringList& ImageExtensionCache();
// How a picture's base name is made safe for output: the publication's
// renderers install SafeImageNames() when the program is wired; the default
// keeps the name as it is.
class TImageNameSanitizer {
 public:
  virtual ~TImageNameSanitizer() = default;
  virtual std::string SanitizedName(const std::string& base) { return base; }
};
TImageNameSanitizer& ImageNameSanitizer();
// Installs the sanitizer (nullptr puts the default back); not owned.
void SetImageNameSanitizer(TImageNameSanitizer* sanitizer);
// The output path of a picture, relative to the output folder, lower-cased.
// Two pictures whose names fold to one output name get distinct names: the
// first keeps it, later ones take "_2", "_3", ... (noted in the compile log);
// the choice holds until ClearOutputImageNames.
std::string GetOutputImageName(const std::string& path);
void ClearOutputImageNames();
// src="name" width="w" height="h" of the picture.
std::string GetImageSrcAttributes(const std::string& path);
// The bullet picture "vrn" + n + ".gif" in the image folder ("html/" for
// compiled HTML Help), lower-cased.
std::string GetBulletImageName(int number);
// Copies the source folder's bullet picture into the output's image folder.
void CopyBulletImage(const std::string& sourceFolder, int number);
// Creates base/a, base/a/b, ... for each component of the relative path.
void CreateSubfolders(const std::string& base, const std::string& relative);
// The picture-list entry whose file name is the given one, resolved; ".SHG"
// becomes ".BMP"; "ERR" when none matches or its file does not exist.
std::string GetPicturePathByName(const std::string& fileName);
