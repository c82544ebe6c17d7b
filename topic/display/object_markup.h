#pragma once
// The markup of the objects the main window's builders write, from the
// values their dialogs hold, and those values read back from an old code's
// arguments. No dialog here: the builders copy these fields into their forms
// and back, so the rules are the same whichever form shows them.
#include <string>
#include <string_view>

#include "platform/vcl/graphics.h"
#include "topic/markup/topic_context.h"

// ---------------------------------------------------------------- FIG
// Shape digits: 0 triangle up, 1 rectangle, 2 triangle right, 3 triangle
// down, 4 triangle left, 5 horizontal bar, 6 vertical bar.
struct TFigureFields {
  int Shape = 1;
  TColor Fill = 0xFFFFFF;  // fields 2 to 4, red green blue
  int ColourItem = 0;      // the colour list's item: palette position - 1
  int Width = 0;           // without the 1024 that marks the colour order
  int Height = 0;
};
TFigureFields FigureFieldsFromArgs(std::string_view args);
std::string FigureMarkup(const TFigureFields& f);

// ---------------------------------------------------------------- BMP, 256, MAP
struct TPictureFields {
  std::string File;             // as the picture list shows it
  std::string Letter = "C";     // "C", "D" or "G"
  std::string Css;              // after the position's first "."
  std::string Align, Alt, IsMap;
  std::string Rows = "1", Columns = "1";
  bool Bmp256 = false;
  int Effect = 0;               // the effect list's item
  bool Copy = false;            // "Copie autorisée": +2000
  bool Copyright = false;       // +3000
  bool Map = false;
  std::string Macro;
};
// `kind` 109 or 111 (fields of the picture code) or 148 (MAP: position, file).
TPictureFields PictureFieldsFromArgs(int kind, std::string_view args);
// The picture code ("<<MAP(", "<<256(", "<<BMP(", the last wrapped in its
// macro link when one is given) for the image name.
std::string PictureMarkup(const TPictureFields& f, const std::string& imageName);

// ---------------------------------------------------------------- BTN, CBT
struct TButtonFields {
  bool Btn = false;
  bool Cbt = false;
  std::string Caption;
  std::string Tooltip;
  std::string Macro;
  std::string Dll;              // empty: the program's own glyphs
  std::string Bitmap = "#0";
  int Width = 50;               // without the 10000 of a flat button
  int Height = 25;
  int Border = 2;
  bool W95 = false;
  bool Shadow = false;
  int Position = 0;             // 0, 1 or 3
  int PenPosition = 0;          // palette position of the pen colour
  TColor Face = 0xC0C0C0;
};
// Kind 105 reads "caption|macro", 107 the custom button; 106 and 0 nothing.
TButtonFields ButtonFieldsFromArgs(int kind, std::string_view args);
// The BTN or CBT code; empty when neither is chosen or when a CBT would hold
// more than 254 characters before its closing brackets.
std::string ButtonMarkup(const TButtonFields& f);

// ---------------------------------------------------------------- WDG
struct TWingdingsFields {
  std::string Character;
  TColor Background = 0xFFFFFF;
  TColor TextColor = 0;
  bool Bold = false;
  int Size = 0;
};
TWingdingsFields WingdingsFieldsFromArgs(std::string_view args, TTopicContext& context = DefaultTopicContext());
std::string WingdingsMarkup(const TWingdingsFields& f);

// ---------------------------------------------------------------- DLL, INP
// The upper-cased base name (no folder, up to the first ".") of a DLL file.
std::string DllBaseName(std::string_view dllFile);
std::string DllMarkup(std::string_view dllFile, std::string_view window, std::string_view command);
// Existing arguments: "name.ext,window,command".
void DllFieldsFromArgs(std::string_view args, std::string& dll, std::string& window, std::string& command);
std::string InputFieldMarkup(std::string_view name, int width);

// ---------------------------------------------------------------- FNT
// The direct font of a run: font, size, colour and attributes.
struct TFontSpecFields {
  std::string Css;
  std::string Font;
  bool DefaultFont = true;
  int Size = 10;
  bool DefaultSize = true;
  TColor Color = 0;
  bool DefaultColor = true;
  bool Bold = false, Italic = false, Underline = false, Strike = false;
};
// Reads a specification (text after its ":" ignored); a class and "." in
// front of the font name give the class. Palette positions read as colours.
TFontSpecFields FontFieldsFromSpec(std::string_view spec, TTopicContext& context = DefaultTopicContext());
// "font,size,colour,attributes" as the dialog writes it: "-" for defaults,
// the colour "$" and six hex digits, the attributes in the order G I U S;
// the first field (class, "." and font) kept to 32 characters.
std::string FontSpecFromFields(const TFontSpecFields& f);
// The CSS declarations ("name=value" lines) of a direct font, to find or add
// the class that styles it.
std::string FontCssDeclarations(const TFontSpecFields& f);
// Cuts a dialog's answer "spec:text" into FNT codes of at most 240
// characters between their brackets; every line of the text gives its runs
// followed by CR LF (an empty line its CR LF alone); the last piece is
// written even empty when `inputPassed`. A cut never falls inside a
// "<<...>>" code or a "[#...]" field, and every run holds at least one
// character of text, however long the head.
std::string CutFontRuns(std::string_view answer, bool inputPassed);

// ---------------------------------------------------------------- cutting
// Where to cut `line` so that at most `room` characters go first, moved back
// to the start of a "<<...>>" code or "[#...]" field the cut would split (or
// past its end when it starts the line); at least 1.
std::size_t SafeCut(std::string_view line, std::size_t room);
