#pragma once
// What the image button, animation, division and banner forms edit, without a
// widget: each object's values read from its parameter text and written back
// as its code, the checks that refuse a text which would shift the fields on
// reading, and the arithmetic of the previews and of the palette picker.
#include <string>

// ---------------------------------------------------------------- DBT
struct TImageButtonValues {
  std::string Bitmap;       // file name, in the case written (folders are case-sensitive here)
  std::string Tooltip;      // no commas; may be a sound file name
  std::string Macro;        // empty for none (written ";")
  int Type = 0;             // 0..4, without the 100 of the mouse-over
  bool OnMouseOver = false;
  int FrameColour = 1;      // position 1..16 of the fixed palette
  int Thickness = 0;
  bool Zone = false;        // "Zone particulière"
  int X = 0, Y = 0, L = 0, H = 0;
  bool operator==(const TImageButtonValues&) const = default;
};
// `params` null for a new button.
TImageButtonValues ImageButtonValuesFromParams(const std::string* params);
// The code; empty when no bitmap is named. The zone is written only when
// chosen.
std::string BuildImageButtonCode(const TImageButtonValues& values);

// ---------------------------------------------------------------- ANI
struct TAnimationValues {
  std::string Bitmap;  // as given; the code keeps only the file name
  int Phases = 1;
  int Frequency = 0;   // milliseconds between frames
  int Delay = 0;       // in frequencies; 0: the macro runs on a click
  std::string Macro;
  int StopAfter = 0;   // 0: never stop
  bool operator==(const TAnimationValues&) const = default;
};
TAnimationValues AnimationValuesFromParams(const std::string* params);
// Every field is written, whatever the old code held.
std::string BuildAnimationCode(const TAnimationValues& values);
// The French reason the values cannot be written, empty when they can.
std::string AnimationValuesProblem(const TAnimationValues& values);
// The preview's frame width: the bitmap's width over the phases, no phase
// read as one.
int AnimationFrameWidth(int bitmapWidth, int phases);
// The preview timer's interval for a frequency: a frequency of 0 would spin
// the timer, so it runs at the form's first 50 ms.
int AnimationTimerInterval(int frequency);
// The frame after `frame`, back to 0 past the last one.
int NextAnimationFrame(int frame, int phases);

// ---------------------------------------------------------------- DIV
inline constexpr const char* kDefaultDivBox = "500,100,16777215,,0,16777215,0";
struct TDivValues {
  std::string HeaderText;   // an expandable box when not empty
  std::string HeaderClass;
  bool OpenAtStart = false; // "Ouvert par défaut"
  bool ShowSign = true;     // "+ - en tête"
  std::string Class;
  int Width = 500;
  int Height = 100;
  int Background = 16777215;
  std::string Picture;      // as shown; the code keeps only the file name
  bool Mosaic = false;
  int BorderColour = 16777215;
  int Border = 0;           // without the 100 of the 3D border
  bool Border3D = false;
  bool operator==(const TDivValues&) const = default;
};
// False for "END" (in any case) and for an empty text: nothing to edit.
bool DivValuesFromParams(const std::string& params, TDivValues& values);
// The short form (the class alone) when the box has its defaults, the header
// then dropped; else the full form.
std::string BuildDivCode(const TDivValues& values);
std::string DivValuesProblem(const TDivValues& values);

// ---------------------------------------------------------------- BAN
inline constexpr int kButtonFaceColour = -2147483633;  // the system's button face
struct TBannerValues {
  int Width = 50;
  int Height = 50;
  int Style = 0;             // 0 "Nerveux", 1 "Vague"
  std::string Text = "Texte";
  std::string Font = "Arial";
  int Size = 8;
  bool Bold = false;
  bool Italic = false;
  int TextColour = 0;        // palette index from 0
  int ShadowColour = -1;     // palette index from 0; -1: no shadow
  int Background = kButtonFaceColour;
  std::string Picture;       // as shown; the code keeps only the file name
  int X = 5;
  int Y = 5;
  int ShadowOffset = 2;
  int Spacing = 10;
  int Gradient = 0;          // 0 "Normal", 1 "Dégradé sombre", 2 "Dégradé clair"
  bool operator==(const TBannerValues&) const = default;
};
TBannerValues BannerValuesFromParams(const std::string* params);
std::string BuildBannerCode(const TBannerValues& values);
std::string BannerValuesProblem(const TBannerValues& values);

// ---------------------------------------------------------------- palette picker
// The zero-based palette index under (x, y) of the picker's picture; -1
// outside the swatch area and below the palette's 176 entries.
int PalettePickerIndex(int x, int y);
