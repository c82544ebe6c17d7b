#pragma once
// The program's rounded panel drawn without a window: a rounded rectangle
// with a border, an optional gradient and a centred caption, painted into any
// picture. Callout bubbles are drawn with it; the panel control of the user
// interface draws its frame the same way.
#include <QImage>
#include <string>

#include "platform/vcl/graphics.h"

enum class TRbGradientType { Horizontal, Vertical, FromTopLeft, FromTopRight, Radial, DoubleHorz, DoubleVert };
enum class TRbCaptionPos {
  TopLeft, TopCenter, TopRight, MiddleLeft, MiddleCenter, MiddleRight, BottomLeft, BottomCenter, BottomRight,
  // The caption sits in a gap of the frame's top line, which is lowered by
  // half the caption's height.
  GroupBox
};

// The look of a panel, with the panel control's defaults.
struct TRoundedPanelLook {
  std::string Caption;
  TRbCaptionPos CaptionPosition = TRbCaptionPos::TopLeft;
  int Width = 185, Height = 105;
  int CornerWidth = 5;
  int BorderWidth = 2;
  TColor BorderColor = 0x808080;
  TColor Color = 0xE3DFDF;
  TColor OuterColor = clBtnFace;
  bool Gradient = false;
  TColor DefaultFrom = clWhite, DefaultTo = 0xE3DFDF;
  TRbGradientType GradientType = TRbGradientType::Vertical;
  bool Antialiased = true;
  std::string FontName = "Tahoma";
  int FontSize = 8;
  bool FontBold = false;
  TColor FontColor = 0xCE0000;
  bool TextShadow = true;
  TColor TextShadowColor = clWhite;
  bool ShowCaption = true;
  // A disabled caption is embossed in the system's 3D highlight and shadow.
  bool Enabled = true;
};

// The numbered bullet of callout pictures: 24 high, a bold 14-point Tahoma
// caption in the middle without shadow, no gradient (its end colour kept),
// 32 wide, or 36 plus half the corner width for a caption above 9.
void StyleAsNumberedBullet(TRoundedPanelLook& look, TColor colour, TColor border, TColor font, TColor gradientEnd,
                           int cornerWidth);

// Paints the panel onto the target at (x, y): what lies under the panel in
// the target shows outside its rounded corners (else the outer colour when
// `background` is null), then the frame and the caption. The rest of the
// target is untouched.
void DrawRoundedPanel(QImage& target, int x, int y, const TRoundedPanelLook& look, const QImage* background);
