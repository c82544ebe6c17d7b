#pragma once
// The decoders of the drawn objects of a topic: each turns the comma-separated
// arguments of an object code into typed values, for the painters, the
// publishers that draw the same objects into image files, the object dialogs
// and the main window.
//
// Shared rules:
// - Fields are cut one at a time at the first comma of what remains; the last
//   field is the whole remainder.
// - Numbers are read after trimming blanks and control characters; anything
//   that is not an integer reads as 0 ("$" reads hexadecimal).
// - The decoders never fail: a missing field gives an empty text or 0 unless
//   a default is stated beside the field.
// - `scale` multiplies the sizes that say so (1 for the screen; the
//   publishers pass their own).
// - "Packed" fields hold high * 256 + low; both parts are truncated toward
//   zero, so a negative value gives a negative remainder.
// - The project (its ".INI" file, palette, pictures, window colours, class
//   fonts) is reached through the topic context given, by default the
//   installed one.
#include <array>
#include <string>
#include <string_view>

#include <QImage>

#include "platform/vcl/graphics.h"
#include "topic/markup/topic_context.h"

// ---------------------------------------------------------------- FIG
// Shapes: 0 triangle up, 1 rectangle, 2 triangle right, 3 triangle down,
// 4 triangle left, 5 horizontal bar, 6 vertical bar; others draw the fill only.
struct TFigureParams {
  int Shape = 0;
  TColor FillColor = 0;   // the whole area (RGB fields 2-4)
  TColor ShapeColor = 0;  // the shape (palette index, field 5)
  int Width = 0;          // a written width above 1024 swaps the colours and loses 1024
  int Height = 0;
};
TFigureParams DecodeFigureParams(std::string_view args, int scale = 1, TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- SCR
// Background modes: 0 plain, 1 gradient left to right, 2 right to left.
// Alignment: 2 centre, 3 right, anything else left.
struct TScrollTextParams {
  int Width = 0;
  int Height = 0;         // computed from the text when the size field gives none
  bool HeightGiven = false;
  std::string Text;       // as written, "<" and the background picture included
  std::string FontClass;  // the class of a "class.font" field, empty without one
  std::string FontName;
  int FontSize = 0;
  bool Bold = false;
  bool Italic = false;
  int TextOffset = 0;     // vertical offset of the text
  TColor TextColor = 0;   // a class font sets it too
  int BackgroundMode = 0;
  bool Shadow = false;
  int Alignment = 0;
  bool TileBackground = false;  // the alignment had 50 added
  TColor BackgroundColor = 0;
  int BorderWidth = 0;
  int BorderColorB = 0;   // field 12: palette index with side flags, or negative
  int BorderColorA = 0;   // field 13
  std::string Rest;       // what follows field 13
  std::string BackgroundPicture;  // after the first "<" of the text, upper-cased
};
TScrollTextParams DecodeScrollTextParams(std::string_view args, int scale = 1,
                                         TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- WDG
struct TWingDingsParams {
  std::string Character;  // one character, from the code in field 7
  TColor BackgroundColor = 0;
  TColor TextColor = 0;
  bool Bold = false;
  int Size = 0;
};
TWingDingsParams DecodeWingDingsParams(std::string_view args, int scale = 1,
                                       TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- 3DS
struct T3dsParams {
  int Width = 0;
  int Height = 0;
  TColor Color = 0;
  bool Raised = false;
};
T3dsParams Decode3dsParams(std::string_view args, int scale = 1);

// ---------------------------------------------------------------- BTN
// The text before the first "|" is the caption, after it the action.
void SplitCaptionAndAction(std::string_view args, std::string& caption, std::string& action);

// ---------------------------------------------------------------- CHK
struct TCheckParams {
  std::string Caption;
  std::string GlyphName;  // looked up in "Boutons Bi-Etats" of the project's ".INI"
  TColor Color = 0;
  int GlyphNumber = 0;    // the base from the ".INI" plus 1000, or plus field 11
  int Width = 0;
  int Height = 0;
  int CaptionX = 0;
  int CaptionY = 0;
  std::string GlyphSource;
};
TCheckParams DecodeCheckParams(std::string_view args, int scale = 1, TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- CBT
// Layouts: 0 glyph at the left, 1 caption at the bottom with the glyph above,
// 2 glyph above, 3 glyph tiled as background.
struct TButtonParams {
  std::string Caption;    // as written; "^" and what follows are not shown
  int Width = 0;          // without the 10000 of a flat button
  bool Flat = false;
  int Height = 0;
  TColor ButtonColor = 0;
  TColor CaptionColor = 0;
  int Layout = 0;
  int Bevel = 0;
  int Shadow = 0;         // shadow offset of the caption
  std::string Action;
  std::string GlyphSource;
  std::string GlyphNumber;  // as written (a leading "#" is ignored by the painters)
};
TButtonParams DecodeButtonParams(std::string_view args, int scale = 1, TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- INP
struct TInputParams {
  std::string Text;
  int Width = 0;
  int Height = 0;  // 24 * scale
};
TInputParams DecodeInputParams(std::string_view args, int scale = 1);

// ---------------------------------------------------------------- BMP, BSP, 256, MAP
struct TPictureParams {
  std::string Position = "C";  // first letter "C", "D" or "G", suffixes kept
  std::string File;            // upper-cased when found, else as written
  std::string Alignment;       // field 3
  std::string AltText;         // field 4
  std::string MapFlag;         // field 5
  int Rows = 1;                // times repeated down
  int Columns = 1;             // times repeated across each row
  int Border = 0;
};
TPictureParams DecodePictureParams(std::string_view args, TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- BSP tiles
struct TTiledButtonParams {
  int TileWidth = 0;
  int TileHeight = 0;
  TColor BackgroundColor = 0xFFFFFF;  // the topic window's fixed or scrolling zone
  std::string GlyphSource;
  int GlyphNumber = 0;
  int Number6 = 0;
  int Number7 = 0;
  int Rows = 1;
  int Columns = 1;
};
TTiledButtonParams DecodeTiledButtonParams(std::string_view args, const std::string& topicName, int scale = 1,
                                           TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- TXT
struct TTextObjectParams {
  std::string Text;
  std::string Section;
  std::string Key;  // "Texte" when empty
  std::string FontName = "System";
  int Size = 0;
  bool Bold = false;
  bool Italic = false;
  int Shadow = 0;
  TColor BackgroundColor = 0;
  TColor TextColor = 0;
};
TTextObjectParams DecodeTextObjectParams(std::string_view args, int scale = 1,
                                         TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- DBT
struct TImageButtonParams {
  std::string Image;  // resolved, upper-cased, then "^" and the macro when one is given
  std::string Label;
  int StateCount = 1;  // 1 to 4 (a written 100 is removed)
  std::array<int, 2> Numbers{};
  bool HasMore = false;
  std::array<int, 4> More{};
};
TImageButtonParams DecodeImageButtonParams(std::string_view args, TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- ANI
struct TAnimationParams {
  std::string Image;  // resolved, upper-cased
  int FrameCount = 0;
  int Value3 = 0;
  int Value4 = 0;
  std::string Text5;  // field 5 before "@"
  int Value5 = 0;     // the number after "@"
};
TAnimationParams DecodeAnimationParams(std::string_view args, TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- BAN
struct TBannerParams {
  int Width = 0;
  int Height = 0;
  int Number3 = 0;
  std::string Text;
  std::string FontName;
  int FontSize = 0;
  bool Bold = false;
  bool Italic = false;
  int TextColor = 0;    // palette index counted from 0
  int ShadowColor = -1; // palette index counted from 0; -1 for no shadow
  TColor BackgroundColor = 0;
  std::string BackgroundPicture;
  int TextX = 0;
  int TextY = 0;
  int ShadowOffset = 0;
  int Number16 = 0;
  int Number17 = 0;
  bool HasNumber17 = false;
};
TBannerParams DecodeBannerParams(std::string_view args);

// ---------------------------------------------------------------- DIV, BKG
struct TDivParams {
  bool End = false;  // the closing "END"
  std::string Class;
  int Width = 0;
  int Height = 0;
  TColor BackgroundColor = 0;
  std::string Image;  // resolved
  bool Mosaic = false;
  TColor BorderColor = 0;
  int BorderWidth = 0;  // above 100: bevelled with BorderWidth - 100 lines
};
TDivParams DecodeDivParams(std::string_view args, TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- AVI
struct TAviParams {
  int Width = 0;
  int Height = 0;
  std::string File;  // lower case
  std::array<bool, 4> Flags{};
};
TAviParams DecodeAviParams(std::string_view args);

// ---------------------------------------------------------------- FNT
struct TFontParams {
  std::string Text;
  std::string FontName;  // empty: unchanged
  int Size = 0;          // 0: unchanged
  TColor Color = -1;     // -1: unchanged
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
};
TFontParams DecodeFontParams(std::string_view args, TTopicContext& context = DefaultTopicContext());

// ---------------------------------------------------------------- pictures
// The position letter and the file of picture arguments; the file is found as
// written or through the shared picture list, returned upper-cased, empty when
// not found.
void SplitPicturePosition(std::string_view args, std::string& position, std::string& file,
                          TTopicContext& context = DefaultTopicContext());
// Also the picture's width and height when its file exists (0 otherwise).
void GetPictureFileAndSize(std::string_view args, std::string& file, std::string& position, int& width,
                           int& height, TTopicContext& context = DefaultTopicContext());
std::string GetSecondParamUpperCase(std::string_view args);

// ---------------------------------------------------------------- glyphs
// Glyph n of the main window: none for n <= 0, image n - 1 of the first list
// for 1..99, image n - 100 of the second list from 100 on, texture n - 3000
// from 3000 on. A null image when the list has no such entry.
QImage GetButtonGlyph(int n);

// ---------------------------------------------------------------- merging
// The arguments that give object B the look of object A: kind 4 (font code)
// keeps A's specification and B's text; kind 102 (special text) keeps B's
// text and its fields from 14 on, the rest from A. Other kinds give B.
std::string MergeObjectParams(std::string_view first, std::string_view second, int kind);
