#pragma once
// The support scripts a page may need, kept in the project's script file
// ("<project>.js"): the image swaps of rollovers, the stepping of animated
// pictures and the opening of expandable paragraphs; the style block and
// script of a fixed zone; and the page's own picture-preload script.
#include <string>
#include <vector>

// Each adds its functions to the project script unless they are there
// already; true when the script changed.
bool AddRolloverScript(std::string& projectScript);
bool AddAnimationScript(std::string& projectScript);
bool AddExpandScript(std::string& projectScript);

// The style block of a page with a fixed zone (its colour RRGGBB) and the
// element of its script "nonscroll.js".
std::string FixedZoneStyleBlock(const std::string& colour);

// The per-page zone rules: the fixed zone's colour and padding, the main
// body's colour, each unless its topic property ("#nsr2-background-color",
// "#nsr2-padding", "#mainbody-background-color") is "false". Empty when all
// three are off.
struct TZoneRules {
  bool FixedColour = true, FixedPadding = true, MainBodyColour = true;
  std::string FixedZoneColour, MainBodyColourValue;  // RRGGBB
};
std::string ZoneStyleText(const TZoneRules& rules);

// "function LoadImg(){", the preload statements, a line break, the page's
// load statements, "}", then the page's script functions.
std::string LoadImgScriptText(const std::vector<std::string>& preload, const std::vector<std::string>& statements,
                              const std::vector<std::string>& functions);
