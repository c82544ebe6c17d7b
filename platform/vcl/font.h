#pragma once
// A font as the platform's drawing code describes it: face name, size in
// points, colour and a set of styles. Engines fill it; the painting side turns
// it into a QFont and a pen colour.
#include <cstdint>
#include <string>

#include "platform/vcl/graphics.h"

enum class TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFontStyles {
 public:
  bool Contains(TFontStyle s) const { return (bits_ & static_cast<std::uint8_t>(s)) != 0; }
  void Include(TFontStyle s) { bits_ = static_cast<std::uint8_t>(bits_ | static_cast<std::uint8_t>(s)); }
  void Exclude(TFontStyle s) { bits_ = static_cast<std::uint8_t>(bits_ & ~static_cast<std::uint8_t>(s)); }
  void Clear() { bits_ = 0; }
  bool Empty() const { return bits_ == 0; }
  bool operator==(const TFontStyles&) const = default;

 private:
  std::uint8_t bits_ = 0;
};

class TFont {
 public:
  std::string Name = "Arial";
  int Size = 8;  // points
  TColor Color = clWindowText;
  TFontStyles Style;
};
