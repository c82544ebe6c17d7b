#pragma once
// Fonts of a parsed topic and the one interface through which item sizes are
// measured. The screen measures with Qt's font metrics (QtTextMeasurer); tests,
// benchmarks and any caller without a display use the fixed-advance measurer,
// whose answers depend on nothing but the font and the text.
#include <string>
#include <string_view>

#include "platform/vcl/graphics.h"

// A font of the topic's font table, and the measuring font of a holder.
struct TTopicFont {
  std::string Name = "Arial";
  int Size = 12;  // points
  TColor Color = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TTopicFont&) const = default;
};

struct TTextMetrics {
  int Height = 0;  // ascent + descent, pixels
  int Ascent = 0;
  int Descent = 0;
  int ExternalLeading = 0;
  int AverageCharWidth = 0;
};

class TTextMeasurer {
 public:
  virtual ~TTextMeasurer() = default;
  // Width in pixels of a Windows-1252 text on one line (tabs measured as the
  // font measures them; tab stops are the caller's business).
  virtual int TextWidth(const TTopicFont& font, std::string_view text) = 0;
  virtual TTextMetrics Metrics(const TTopicFont& font) = 0;
  // Height in pixels of a line of text.
  virtual int TextHeight(const TTopicFont& font, std::string_view text) { return Metrics(font).Height; }
};

// Every character of a font of size S points (S * 4 / 3 pixels high, at least
// 1) advances half that height, one more when bold; the ascent is four fifths
// of the height. Deterministic and independent of installed fonts.
class TFixedTextMeasurer : public TTextMeasurer {
 public:
  int TextWidth(const TTopicFont& font, std::string_view text) override;
  TTextMetrics Metrics(const TTopicFont& font) override;
};

// The measurer holders use unless they are given one: the fixed measurer
// until the program installs the screen's (SetDefaultTextMeasurer).
TTextMeasurer& DefaultTextMeasurer();
void SetDefaultTextMeasurer(TTextMeasurer* measurer);
