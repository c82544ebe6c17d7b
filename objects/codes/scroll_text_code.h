#pragma once
// The parameters of a special text code ("<<SCR(" ... ")>>") as the special
// text form shows them, and the code built from them. Widget-free, so that the
// reading and writing are tested without a form.
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/graphics.h"

class TTopicContext;

struct TSpecialTextValues {
  int Width = 100;  // 0: the screen's width
  int Height = 0;   // 0: computed from the text, and not written
  std::vector<std::string> Lines;
  std::string Bitmap;  // lower case; empty for "( vide )"
  std::string CssClass;
  std::string FontName = "Arial";
  std::string FontSize = "8";  // as typed in the size list
  bool NegativeOffset = false;
  int Offset = 0;  // 0 to 127
  bool Bold = false;
  bool Italic = false;
  bool Shadow = false;
  bool Scrolling = false;
  int Placement = 0;  // 0 left, 2 centred, 3 right (a fixed text only)
  bool Tiled = false;
  // The text colour: a palette index of the grid, or a colour of its own
  // ("autre...", or the colour a class gave).
  bool OwnColor = false;
  int PaletteIndex = 1;
  TColor TextColor = 0;
  int BackgroundStyle = 0;  // 0 plain, 1 dark gradient, 2 light gradient
  TColor Background = 0xFFFFFF;
  // The frame, for a fixed text only.
  int FrameThickness = 0;
  int FrameKind = 0;  // 0 standard, 1 full, 2 sunken
  int LeftTopColor = 16;  // palette indexes, 0 when none is chosen
  int RightBottomColor = 9;
  bool DrawTop = true, DrawBottom = true, DrawRight = true, DrawLeft = true;
  std::string Link;
};

// Reads the parameter text of a code. A width equal to `screenWidth` is shown
// as 0, as it stands for "the width of the screen".
TSpecialTextValues ReadSpecialTextParams(std::string_view params, int screenWidth, TTopicContext& context);

// Builds the whole code into `code`. Returns an empty text, or the French
// message of what stops it (the code is then left empty): a size that is not a
// whole number, or a text that holds what would cut the code when read again.
std::string BuildSpecialTextCode(const TSpecialTextValues& values, std::string& code);

// The frame colour codes of fields 12 and 13 and their reading back.
int FrameEdgeCode(int kind, int paletteIndex, bool firstEdge, bool secondEdge);
void ReadFrameEdgeCode(int code, int& kind, int& paletteIndex, bool& firstEdge, bool& secondEdge);
