/*
 * Resolves system colours to fixed RGB values and converts colours to and from the names of the
 * platform's colour constants. Names and values share one table, searched from its start in both
 * directions. Numbers without a name go through StrToInt and IntToHex, so the text ColorToString
 * writes reads back to the same value.
 */
#include "platform/vcl/graphics.h"

#include <array>
#include <utility>

#include "platform/vcl/sysutils.h"

TColor ColorToRGB(TColor color) {
  // Only a high byte of exactly 0xFF marks a system colour; clNone, clDefault and every plain RGB
  // value are returned as they are.
  if ((static_cast<std::uint32_t>(color) & 0xFF000000u) != 0xFF000000u) return color;
  static const TColor kSystem[31] = {
      RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
      RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
      RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
      RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
      RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(0, 120, 215),
      RGB(240, 240, 240)};
  // Only the low byte picks the entry and the middle bytes are ignored, so 0xFF00AB05 reads entry
  // 5; numbers from 31 up give black.
  unsigned n = static_cast<std::uint32_t>(color) & 0xFFu;
  return n < 31 ? kSystem[n] : RGB(0, 0, 0);
}

namespace {
// Each constant with its name, in one list that both lookups use; built once, on first use.
const std::array<std::pair<const char*, TColor>, 52>& ColourNames() {
  static const std::array<std::pair<const char*, TColor>, 52> kNames{{
      {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
      {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
      {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
      {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
      {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue}, {"clCream", clCream}, {"clMedGray", clMedGray},
      {"clNone", clNone}, {"clDefault", clDefault}, {"clScrollBar", clScrollBar}, {"clBackground", clBackground},
      {"clActiveCaption", clActiveCaption}, {"clInactiveCaption", clInactiveCaption}, {"clMenu", clMenu},
      {"clWindow", clWindow}, {"clWindowFrame", clWindowFrame}, {"clMenuText", clMenuText},
      {"clWindowText", clWindowText}, {"clCaptionText", clCaptionText}, {"clActiveBorder", clActiveBorder},
      {"clInactiveBorder", clInactiveBorder}, {"clAppWorkSpace", clAppWorkSpace}, {"clHighlight", clHighlight},
      {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace}, {"clBtnShadow", clBtnShadow},
      {"clGrayText", clGrayText}, {"clBtnText", clBtnText}, {"clInactiveCaptionText", clInactiveCaptionText},
      {"clBtnHighlight", clBtnHighlight}, {"cl3DDkShadow", cl3DDkShadow}, {"cl3DLight", cl3DLight},
      {"clInfoText", clInfoText}, {"clInfoBk", clInfoBk}, {"clHotLight", clHotLight},
      {"clGradientActiveCaption", clGradientActiveCaption},
      {"clGradientInactiveCaption", clGradientInactiveCaption}, {"clMenuHighlight", clMenuHighlight},
      {"clMenuBar", clMenuBar}}};
  return kNames;
}
}  // namespace

TColor StringToColor(const std::string& text) {
  // SameText folds ASCII case only, so "CLRED" finds clRed.
  for (const auto& [name, colour] : ColourNames())
    if (SameText(text, name)) return colour;
  // Otherwise StrToInt: decimal, or "$" or "0x" with up to eight hexadecimal digits read as signed
  // 32 bits; any other text raises EConvertError.
  return StrToInt(text);
}

std::string ColorToString(TColor color) {
  for (const auto& [name, colour] : ColourNames())
    if (colour == color) return name;
  // Eight digits of the unsigned value, so system colour 25, which has no name here, gives
  // "$FF000019", and StringToColor reads that back to the same negative value.
  return "$" + IntToHex(static_cast<std::uint32_t>(color), 8);
}
